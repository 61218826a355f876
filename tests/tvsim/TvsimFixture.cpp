/*
 * Runs tvsim as a child process and reads back what it did from the trace file given to it at
 * launch. start() has to come first, since it names that file, points the call log at it and keeps
 * the TV service's binder that killTvsim() later watches. The "tvsim: " lines are split in two:
 * those with the "call " prefix go to CallLogFile, the rest to traces(). Each query parses the
 * file again from its beginning, so results grow while the child runs. TearDown() ends a child
 * that is still running before it restarts the service manager.
 */
#include "TvsimFixture.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

using namespace android;

namespace tvsimtest {

namespace {

// `died` is atomic because binderDied() can run on a binder thread while killTvsim() polls the
// flag.
class DeathProbe : public IBinder::DeathRecipient {
public:
    void binderDied(const wp<IBinder>&) override { died = true; }
    std::atomic<bool> died{false};
};

}  // namespace

// The cut to 32 bits wraps after about 49.7 days of clock time, so compare two values by their
// uint32_t difference. For example, 2 s and 345678901 ns give 2345.
uint32_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

std::vector<std::pair<std::string, std::string>> CallLogFile::read() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(mFile);
    std::string line;
    const std::string prefix = "tvsim: call ";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        // The search starts behind the prefix, so this space ends the service name: "tvsim: call
        // PictureManager setAspectRatio 8" becomes ("PictureManager", "setAspectRatio 8").
        const size_t space = line.find(' ', prefix.size());
        if (space == std::string::npos) continue;
        out.emplace_back(line.substr(prefix.size(), space - prefix.size()), line.substr(space + 1));
    }
    return out;
}

std::vector<std::string> CallLogFile::calls(const std::string& service) const {
    const std::vector<std::pair<std::string, std::string>> all = read();
    std::vector<std::string> out;
    // `mMark` is an index into the calls of all services together, so filtering by service has to
    // happen after the skip, not before.
    for (size_t i = mMark; i < all.size(); ++i) {
        if (all[i].first == service) out.push_back(all[i].second);
    }
    return out;
}

std::vector<std::string> CallLogFile::calls(const std::vector<std::string>& services) const {
    const std::vector<std::pair<std::string, std::string>> all = read();
    std::vector<std::string> out;
    for (size_t i = mMark; i < all.size(); ++i) {
        if (std::find(services.begin(), services.end(), all[i].first) != services.end()) {
            out.push_back(all[i].first + " " + all[i].second);
        }
    }
    return out;
}

void CallLogFile::mark() { mMark = read().size(); }

void TvsimTest::SetUpTestSuite() {
    lumo::test::BinderEnv::shared();
    ProcessState::self()->startThreadPool();  // events and death notices
}

void TvsimTest::start(const std::vector<std::string>& args) {
    // The process id and this counter give every run its own file, so lines of an earlier run
    // can't satisfy the wait for "ready".
    static int run = 0;
    traceFile = env.dir() + "/tvsim-" + std::to_string(getpid()) + "-" + std::to_string(run++);
    std::vector<std::string> words{"--trace", "--log-calls"};
    bool withTv = true;
    for (size_t i = 0; i < args.size(); ++i) {
        words.push_back(args[i]);
        // The bound check keeps a trailing "--without" from reading past the end. The words are
        // passed on to tvsim either way.
        if (args[i] == "--without" && i + 1 < args.size() && args[i + 1] == "TvManager") {
            withTv = false;
        }
    }
    callLog = CallLogFile(traceFile);
    sim = lumo::test::ChildProcess::exec(TVSIM_PATH, words, {{}, traceFile, {}});
    // A failed ASSERT leaves only start(); the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(lumo::test::waitUntil([this] { return traceCount("ready") == 1; }))
        << "tvsim did not start";
    if (withTv) {
        ASSERT_TRUE(env.waitForService("tarvo.TvManager"));
        published = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
    }
}

std::vector<std::string> TvsimTest::traces() const {
    std::vector<std::string> lines;
    std::ifstream in(traceFile);
    std::string line;
    while (std::getline(in, line)) {
        // Call lines share the shorter prefix, so they need the second test; substr(7) then drops
        // "tvsim: ".
        if (line.rfind("tvsim: ", 0) == 0 && line.rfind("tvsim: call ", 0) != 0) {
            lines.push_back(line.substr(7));
        }
    }
    return lines;
}

size_t TvsimTest::traceCount(const std::string& line) const {
    size_t n = 0;
    for (const std::string& l : traces()) n += (l == line);
    return n;
}

void TvsimTest::killTvsim() {
    sp<DeathProbe> probe = new DeathProbe();
    // The link is made before the kill so that the death can't slip by unseen. Without a published
    // TV service there is nothing to link, and only the exit of the process is waited for.
    bool linked = published != nullptr && published->linkToDeath(probe) == NO_ERROR;
    sim->kill();
    sim->wait();
    if (linked) {
        // The facade's notices come with the same report.
        EXPECT_TRUE(lumo::test::waitUntil([&] { return probe->died.load(); }));
        usleep(50 * 1000);
    }
    published = nullptr;
}

void TvsimTest::TearDown() {
    // `sim` is null when start() never launched a child, and no longer running when the test
    // killed it itself.
    if (sim != nullptr && sim->running()) killTvsim();
    sim.reset();
    env.restartServiceManager();
}

std::vector<std::string> only(const std::vector<std::string>& calls,
                              const std::vector<std::string>& ops) {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        for (const std::string& op : ops) {
            // The added space keeps "setInputSource" from matching "setInputSourceLock 1 24"; the
            // equality covers calls without arguments, such as "getAspectRatio".
            if (c == op || c.rfind(op + " ", 0) == 0) {
                out.push_back(c);
                break;
            }
        }
    }
    return out;
}

size_t callCount(const std::vector<std::string>& calls, const std::string& call) {
    return size_t(std::count(calls.begin(), calls.end(), call));
}

::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                        const std::vector<std::string>& expected) {
    // `at` is one past the last match, so one call can't serve two expected entries: with calls A,
    // B, A, expecting A, A matches indexes 0 and 2, while B, B fails.
    size_t at = 0;
    for (const std::string& e : expected) {
        auto it = std::find(calls.begin() + long(at), calls.end(), e);
        if (it == calls.end()) {
            std::string all;
            for (const std::string& c : calls) all += "\n  " + c;
            return ::testing::AssertionFailure() << "\"" << e << "\" missing (in order) from:" << all;
        }
        at = size_t(it - calls.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tvsimtest
