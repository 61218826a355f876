/*
 * Starts one tvsim child for the whole test binary and connects this process to it, so that suites
 * can be called directly. The call log is bound to the child's output file, which lets tests check
 * what a suite sent. The sleep defined here replaces the library's: it calls the test's hook
 * first, then pauses briefly.
 */
#include "InProcessTvsim.h"

#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "HarnessTestSupport.h"
#include "ProcessHarness.h"
#include "ServiceConnection.h"

namespace {
std::function<void(unsigned int)> gSleepHook;
}  // namespace

// The suites' pauses in whole seconds last 5 ms each here, after the hook.
extern "C" unsigned int sleep(unsigned int seconds) {
    if (gSleepHook) gSleepHook(seconds);
    timespec ts{0, long(seconds) * 5 * 1000000L};
    // A signal can cut the pause short; ts then holds the time left, and the loop sleeps for that.
    while (nanosleep(&ts, &ts) != 0) {
    }
    return 0;
}

namespace moresuites {

namespace {

tvsimtest::CallLogFile gCalls;

class Services : public ::testing::Environment {
public:
    void SetUp() override {
        lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
        const std::string file = env.dir() + "/tvsim-inprocess-" + std::to_string(getpid());
        std::vector<std::string> args{"--log-calls"};
        args.insert(args.end(), std::begin(kTvsimArgs), std::end(kTvsimArgs));
        sim = lumo::test::ChildProcess::exec(TVSIM_PATH, args, {{}, file, {}});
        gCalls = tvsimtest::CallLogFile(file);
        ASSERT_TRUE(env.waitForService("tarvo.subtitlemanager"));
        OutputCapture quiet;
        ASSERT_EQ(initIPC(), 0);
    }
    void TearDown() override {
        // The clients disconnect while tvsim is still running to answer them.
        finalizeIPC();
        sim.reset();
    }
    std::unique_ptr<lumo::test::ChildProcess> sim;
};
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Services);

}  // namespace

tvsimtest::CallLogFile& tvsimCalls() { return gCalls; }

void setSleepHook(std::function<void(unsigned int)> hook) { gSleepHook = std::move(hook); }

std::string noticeLine(const std::string& text) { return "\33[1;33m[KEMT]" + text + "\33[m \n"; }

}  // namespace moresuites
