// The real lumoautotest program against tvsim, each in its own process: the
// order of the connections and disconnections, the stop at the first failed
// connection, the binder thread pool, and tvsim dying under a connected run.
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include "ProgramRun.h"
#include "TvsimFixture.h"

using namespace android;

namespace {

using Lines = std::vector<std::string>;

const std::string kRunEnd = "[TestCaseCount]:0 \n[KEMT][Testend]\n";

class Connection : public tvsimtest::TvsimTest {
protected:
    // tvsim's traces ending in `suffix` (" CONNECT", " DISCONNECT").
    Lines tracesEndingIn(const std::string& suffix) const {
        Lines out;
        for (const std::string& l : traces()) {
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }
    // The connection steps as tvsim saw them: CONNECTs and the listener-ready command.
    Lines connectSteps() const {
        Lines out;
        for (const std::string& l : traces()) {
            if (l.find(" CONNECT") != std::string::npos || l.find("TVEventListenerReady") != std::string::npos) {
                out.push_back(l);
            }
        }
        return out;
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

const Lines kAllConnects = {
    "PipManager CONNECT",      "ScanManagerImpl CONNECT", "TvManager CONNECT",
    "TvManager TVEventListenerReady",                     "PlayerImpl CONNECT",
    "ChannelManager CONNECT",  "TimerManager CONNECT",    "PictureManager CONNECT",
    "DatabaseManager CONNECT", "ParentalcontrolManager CONNECT", "AudioManager CONNECT",
    "SubtitleManager CONNECT",
};

TEST_F(Connection, FullStartConnectsInOrderStartsThePoolAndStopsInOrder) {
    start({"--greet-scan-clients", "100"});
    auto run = connectiontest::ProgramRun::held(env.dir());
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(lumo::test::waitUntil([&] { return traceCount("SubtitleManager CONNECT") == 1; }))
        << run->err();
    EXPECT_EQ(connectSteps(), kAllConnects);
    EXPECT_TRUE(lumo::test::waitUntil([&] { return run->hasPoolThread(); }));
    EXPECT_TRUE(lumo::test::waitUntil([&] { return traceCount("ScanManagerImpl event delivered") == 1; }));

    // A scan started from here reports through the player service to the
    // program's player listener, on a thread of its pool.
    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(scan->setAutoTuningStart(100, 48250, 876250, 0));
    EXPECT_TRUE(lumo::test::waitUntil([&] { return contains(run->out(), "u8Percent = 100\n"); }, 10000))
        << run->out();

    ASSERT_TRUE(run->release());
    EXPECT_EQ(run->wait(), 0) << run->err();
    const std::string out = run->out();
    EXPECT_TRUE(std::regex_search(out, std::regex("^(pPictureManager connect:[^\n]+ int initIPC\\(\\) [0-9]+\n){2}")))
        << out;
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), kRunEnd.size())), kRunEnd);
    EXPECT_TRUE(lumo::test::waitUntil([&] { return tracesEndingIn(" DISCONNECT").size() == 11; }));
    EXPECT_EQ(tracesEndingIn(" DISCONNECT"),
              (Lines{"ScanManagerImpl DISCONNECT", "TvManager DISCONNECT", "PlayerImpl DISCONNECT",
                     "ChannelManager DISCONNECT", "TimerManager DISCONNECT", "PictureManager DISCONNECT",
                     "DatabaseManager DISCONNECT", "ParentalcontrolManager DISCONNECT",
                     "SubtitleManager DISCONNECT", "AudioManager DISCONNECT", "PipManager DISCONNECT"}));
    scan->disconnect();
}

TEST_F(Connection, WithoutTheTvServiceStopsAfterScanWithoutPoolAndStillRunsAndStops) {
    start({"--without", "TvManager", "--greet-scan-clients", "100"});
    auto run = connectiontest::ProgramRun::held(env.dir());
    ASSERT_NE(run, nullptr);
    // The run's notices come once initIPC has given up.
    ASSERT_TRUE(lumo::test::waitUntil([&] { return contains(run->err(), "TestsuitName:"); }, 10000))
        << run->err();
    usleep(500 * 1000);  // the greeting to the scan client is due by now
    EXPECT_EQ(connectSteps(), (Lines{"PipManager CONNECT", "ScanManagerImpl CONNECT"}));
    EXPECT_FALSE(run->hasPoolThread());
    EXPECT_EQ(traceCount("ScanManagerImpl event delivered"), 0u);

    ASSERT_TRUE(run->release());
    EXPECT_EQ(run->wait(), 0) << run->err();
    EXPECT_EQ(run->out(), "Fail to connect to TvManager service." + kRunEnd);
    EXPECT_TRUE(lumo::test::waitUntil([&] { return tracesEndingIn(" DISCONNECT").size() == 2; }));
    EXPECT_EQ(tracesEndingIn(" DISCONNECT"), (Lines{"ScanManagerImpl DISCONNECT", "PipManager DISCONNECT"}));
    // The greeting waited for a thread that never came; it fails once the program is gone.
    EXPECT_TRUE(lumo::test::waitUntil([&] { return traceCount("ScanManagerImpl event not delivered") == 1; }));
    EXPECT_EQ(traceCount("ScanManagerImpl event delivered"), 0u);
}

TEST_F(Connection, WithoutThePictureServiceTheLaterServicesAreNeverContacted) {
    start({"--without", "PictureManager"});
    // A configuration that enables no suite: only the connection runs.
    const std::string config = env.dir() + "/no-suites.ini";
    { std::ofstream(config) << "[TSEnable]\n"; }
    connectiontest::ProgramRun run(env.dir(), {config, "1"});
    EXPECT_EQ(run.wait(), 0) << run.err();
    EXPECT_TRUE(std::regex_match(run.out(), std::regex("pPictureManager connect:[^\n]+ int initIPC\\(\\) [0-9]+\n"
                                                       "Fail to connect to PictureManager service\\."
                                                       "\\[TestCaseCount\\]:0 \n\\[KEMT\\]\\[Testend\\]\n")))
        << run.out();
    for (const char* name : {"tarvo.databasemanager", "tarvo.parentalcontrolmanager", "tarvo.AudioManager",
                             "tarvo.subtitlemanager"}) {
        EXPECT_EQ(env.lookupCount(name), 0) << name;
    }
    EXPECT_EQ(connectSteps(), (Lines{kAllConnects.begin(), kAllConnects.begin() + 7}));
    EXPECT_TRUE(lumo::test::waitUntil([&] { return tracesEndingIn(" DISCONNECT").size() == 6; }));
    EXPECT_EQ(tracesEndingIn(" DISCONNECT"),
              (Lines{"ScanManagerImpl DISCONNECT", "TvManager DISCONNECT", "PlayerImpl DISCONNECT",
                     "ChannelManager DISCONNECT", "TimerManager DISCONNECT", "PipManager DISCONNECT"}));
}

// Each connection step left without its service: that step's text, without
// a line break, right after the debug lines printed before it, and no later
// connection.
struct FailedStep {
    const char* without;  // tvsim's short name of the missing service
    const char* text;
    int debugLines;        // "pPictureManager connect:" lines printed before the step
    size_t stepsBefore;    // connection steps that tvsim saw before it
};

void PrintTo(const FailedStep& s, std::ostream* os) { *os << s.without; }

class ConnectionFailure : public Connection, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(ConnectionFailure, PrintsTheStepsTextAndConnectsNoFurther) {
    const FailedStep& step = GetParam();
    start({"--without", step.without});
    const std::string config = env.dir() + "/no-suites.ini";
    { std::ofstream(config) << "[TSEnable]\n"; }
    connectiontest::ProgramRun run(env.dir(), {config, "1"});
    EXPECT_EQ(run.wait(), 0) << run.err();
    std::string debug;
    for (int i = 0; i < step.debugLines; ++i) debug += "pPictureManager connect:[^\n]+ int initIPC\\(\\) [0-9]+\n";
    const std::string text = std::regex_replace(step.text, std::regex(R"([.])"), R"(\.)");
    EXPECT_TRUE(std::regex_match(run.out(), std::regex(debug + text + "\\[TestCaseCount\\]:0 \n\\[KEMT\\]\\[Testend\\]\n")))
        << run.out();
    Lines steps = connectSteps();
    // Before the TV step, the performance suite's source list connects the TV
    // facade on its own (its operations connect the singleton on first use).
    if (step.stepsBefore < 2 && !steps.empty() && steps.back() == "TvManager CONNECT") steps.pop_back();
    EXPECT_EQ(steps, (Lines{kAllConnects.begin(), kAllConnects.begin() + step.stepsBefore}));
}

INSTANTIATE_TEST_SUITE_P(
    EachService, ConnectionFailure,
    ::testing::Values(
        FailedStep{"PipManager", "Fail to connect to PipManager service.", 0, 0},
        FailedStep{"ScanManagerImpl", "Fail to connect to ScanManagerImpl service.", 0, 1},
        FailedStep{"TvManager", "Fail to connect to TvManager service.", 0, 2},
        FailedStep{"PlayerImpl", "Fail to connect to pPlayerImpl service.", 0, 4},
        FailedStep{"ChannelManager", "Fail to connect to atvplayer service.", 0, 5},
        FailedStep{"TimerManager", "Fail to connect to TimerManager service.", 0, 6},
        FailedStep{"PictureManager", "Fail to connect to PictureManager service.", 1, 7},
        FailedStep{"DatabaseManager", "Fail to connect to DatabaseManager service.", 2, 8},
        FailedStep{"ParentalcontrolManager", "Fail to connect to ParentalcontrolManager service.", 2, 9},
        FailedStep{"AudioManager", "Fail to connect to AudioManager service.", 2, 10},
        FailedStep{"SubtitleManager", "Fail to connect to SubtitleManager service.", 2, 11}),
    [](const ::testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.without); });

// initIPC on its own with each service missing in turn, and with none
// missing: its result, the handles it filled (in connection order) and the
// binder thread pool, started only after the eleventh connection.
const char* const kConnectionOrder[] = {
    "PipManager",      "ScanManagerImpl",        "TvManager",    "PlayerImpl",
    "ChannelManager",  "TimerManager",           "PictureManager", "DatabaseManager",
    "ParentalcontrolManager", "AudioManager",    "SubtitleManager",
};

std::string probeInitIpc(const std::string& dir) {
    const std::string file = dir + "/initipc-" + std::to_string(getpid()) + ".err";
    auto child = lumo::test::ChildProcess::exec(INITIPC_PROBE, {}, {{}, "/dev/null", file});
    EXPECT_EQ(child->wait(20000), 0);
    std::ifstream in(file);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (line.rfind("initIPC ", 0) == 0) last = line;
    }
    return last;
}

TEST_P(ConnectionFailure, InitIpcGivesMinusOneFillsOnlyTheEarlierHandlesAndStartsNoPool) {
    const FailedStep& step = GetParam();
    start({"--without", step.without});
    size_t index = 0;
    while (index < std::size(kConnectionOrder) && std::string(kConnectionOrder[index]) != step.without) ++index;
    ASSERT_LT(index, std::size(kConnectionOrder));
    const std::string held = std::string(index, '1') + std::string(std::size(kConnectionOrder) - index, '0');
    EXPECT_EQ(probeInitIpc(env.dir()), "initIPC -1 held " + held + " pool 0");
}

TEST_F(Connection, InitIpcWithEveryServiceGivesZeroFillsEveryHandleAndStartsThePool) {
    start();
    EXPECT_EQ(probeInitIpc(env.dir()), "initIPC 0 held 11111111111 pool 1");
}

TEST_F(Connection, TvsimKilledUnderAConnectedRunNeitherCrashesNorHangsTheProgram) {
    start();
    auto run = connectiontest::ProgramRun::held(env.dir());
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(lumo::test::waitUntil([&] { return traceCount("SubtitleManager CONNECT") == 1; }));
    ASSERT_TRUE(lumo::test::waitUntil([&] { return run->hasPoolThread(); }));
    killTvsim();
    usleep(300 * 1000);  // the death notices reach the program's pool
    ASSERT_TRUE(run->release());
    EXPECT_EQ(run->wait(), 0) << run->err();
    const std::string out = run->out();
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), kRunEnd.size())), kRunEnd) << out;
}

// tvsim exits while the TV suite tunes and zaps, or the audio suite sets its
// sound: the facades lose their services under the run, which completes.
TEST_F(Connection, TvsimDyingDuringASuiteRunNeitherCrashesNorHangsTheProgram) {
    start({"--exit-after", "1500"});
    const std::string ini = env.dir() + "/tv-suite-" + std::to_string(getpid()) + ".ini";
    {
        std::ofstream(ini) << "[TSEnable]\nTestSuite_TV_LUMO = 1\nTestSuite_TV_Audio = 1\n";
    }
    connectiontest::ProgramRun run(env.dir(), {ini, "1"}, {"LUMO_SCAN_WAIT_S=3"});
    EXPECT_EQ(run.wait(60000), 0) << run.err();
    const std::string out = run.out();
    EXPECT_TRUE(std::regex_search(out, std::regex("\\[TestCaseCount\\]:[0-9]+ \n\\[KEMT\\]\\[Testend\\]\n$"))) << out;
    EXPECT_EQ(run.err().find("Sanitizer"), std::string::npos) << run.err();
}

}  // namespace
