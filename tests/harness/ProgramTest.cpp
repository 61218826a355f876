// The real lumoautotest program: command line, output lines, exit statuses,
// run against tvsim under a private service manager, and once without services.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "HarnessTestSupport.h"
#include "ProcessHarness.h"

#ifndef LUMOAUTOTEST_BIN
#error "LUMOAUTOTEST_BIN must name the program under test"
#endif

namespace {

// The performance suite with every measurement switched off.
const char kQuietCriteria[] =
    "[config]\nConfig_TurnATVAutoTurning = 0\nConfig_TurnDTVAutoTurning = 0\n"
    "Config_TurnOnNTSC = 0\nConfig_TurnOnPAL = 0\nConfig_TurnOnATV = 0\nConfig_TurnOnDTV = 0\n"
    "Config_TurnOnHDMI = 0\nConfig_TurnOnVGA = 0\nConfig_TurnOnCVBS = 0\nConfig_TurnOnYPBPR = 0\n"
    "Config_TurnOnScrambleDTV = 0\nConfig_TurnOnMPEGDTV = 0\nConfig_TurnOnH264DTV = 0\n";

// The services of every run but the one that has none.
class Services : public ::testing::Environment {
public:
    void SetUp() override {
        lumo::test::BinderEnv::shared();
        setenv("LUMO_CRITERIA_FILE", dir.write("criteria.ini", kQuietCriteria).c_str(), 1);
        sim = lumo::test::ChildProcess::exec(TVSIM_PATH);
        ASSERT_TRUE(lumo::test::BinderEnv::shared().waitForService("tarvo.subtitlemanager"));
    }
    void TearDown() override { sim.reset(); }
    std::unique_ptr<lumo::test::ChildProcess> sim;
    TempDir dir;
};
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Services);

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// `binderDir`, when given, replaces the private service manager's directory.
Result runProgram(const std::vector<std::string>& args, const std::string& binderDir = "") {
    char outName[] = "/tmp/harness_prog_out_XXXXXX";
    char errName[] = "/tmp/harness_prog_err_XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    unlink(outName);
    unlink(errName);
    Result r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (!binderDir.empty()) setenv("LUMO_BINDER_DIR", binderDir.c_str(), 1);
        // The suites' pauses in whole seconds shortened.
        setenv("LD_PRELOAD", FASTSLEEP_PATH, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS, 1);
        lumo::test::ProgramExec(LUMOAUTOTEST_BIN, args, environ).exec();
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = readFd(outFd);
    r.err = readFd(errFd);
    close(outFd);
    close(errFd);
    return r;
}

std::string escape(const std::string& s) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(s, special, R"(\$&)");
}
std::string notice(const std::string& text) {
    return escape("\33[1;33m[KEMT]" + text + "\33[m \n");
}
std::string notices(const std::string& config, const std::string& m, const std::string& name) {
    return notice("ConfigName:" + config + "\n") + notice("mode:" + m + " \n") + notice("TestsuitName:" + name + "\n");
}
// Line number and source path are left open.
std::string errorLine(const std::string& func, const std::string& text) {
    return escape("\33[0;32;31m[KEMT][Error][" + func + ":") + "[0-9]+ \\([^)\n]*\\)\\]" + escape(text + "\33[m \n");
}

// System-log lines of the client libraries ("Tag W 12-21 06:44:02 pid tid
// text", then the blank line of the text's own break) are left out.
std::string withoutLogLines(const std::string& err) {
    static const std::regex logLine(R"([A-Za-z]+ [VDIWEF] \d\d-\d\d \d\d:\d\d:\d\d +\d+ +\d+ [^\n]*\n\n?)");
    return std::regex_replace(err, logLine, "");
}

std::string testName(const std::string& what) {
    std::string n;
    for (char ch : what) n += isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
}

// The notices of a loaded configuration, one per registered suite.
const std::string kConfigLines = "(" + escape("\33[1;33m[KEMT]TSEnable:") + "[A-Za-z_]+ -?[0-9]+ \n" +
                                 escape("\33[m \n") + ")*";

const std::string kEmptyRun = "[TestCaseCount]:0 \n[KEMT][Testend]\n";
// The end of a run of all six registered suites: their cases add up to 19.
const std::string kAllSuitesEnd = "[TestCaseCount]:19 \n[KEMT][Testend]\n";
// The configuration's one suite: the performance suite, its measurements off.
const std::string kPerformanceRun = "[KEMT][TestSuite_Performance_LUMO][Test Case 1][NoSettingUser][Start]\n"
                                    "[KEMT][TestSuite_Performance_LUMO][Test Case 1][Pass][Result]\n"
                                    "[TestCaseCount]:10 \n[KEMT][Testend]\n";
// The two lines of a connection that gets past the timer service.
const std::string kConnected =
    "(pPictureManager connect:[^ \n]+ int initIPC\\(\\) [0-9]+\n){2}";

struct Case {
    const char* what;
    std::vector<std::string> args;  // "@ini" stands for an INI file, "@missing" for an absent one
    int status;
    bool connects;     // the services are connected before the run
    std::string out;   // what follows the connection on standard output
    std::string errPattern;  // whole standard error, system-log lines left out
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ProgramTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramTest, CommandLine) {
    const Case& c = GetParam();
    TempDir dir;
    const std::string ini = dir.write("config.ini", "[TSEnable]\nTestSuite_Performance_LUMO = 1\n");
    const std::string missing = dir.file("missing.ini");
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@ini" ? ini : a == "@missing" ? missing : a);
    std::string pattern = c.errPattern;
    pattern = std::regex_replace(pattern, std::regex("@ini"), escape(ini));
    pattern = std::regex_replace(pattern, std::regex("@missing"), escape(missing));

    const Result r = runProgram(args);
    EXPECT_EQ(r.status, c.status);
    const std::string out = (c.connects ? kConnected : "") + escape(c.out);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(out))) << "stdout: " << r.out;
    const std::string err = withoutLogLines(r.err);
    EXPECT_TRUE(std::regex_match(err, std::regex(pattern))) << "stderr: " << err << "\npattern: " << pattern;
}

// The registered suites, in registration order.
const std::vector<std::string> kRegistered = {
    "TestSuite_TV_LUMO",
    "TestSuite_Performance_LUMO",
    "TestSuite_ChannelChange_PIP_POP_LUMO",
    "TestSuite_WQ_Option_LUMO",
    "TestSuite_WQ_Picture_LUMO",
    "TestSuite_TV_Audio",
};

// Start and result lines of every registered suite, in order, with case ids
// from 1 (the suites' own lines may come between them), then the case count
// and the end line. Empty when they are all there, else what is missing.
std::string missingSuiteLines(const std::string& out) {
    size_t at = 0;
    int id = 1;
    for (const std::string& name : kRegistered) {
        const std::string head = "[KEMT][" + name + "][Test Case " + std::to_string(id++) + "]";
        const size_t begin = out.find(head + "[NoSettingUser][Start]\n", at);
        if (begin == std::string::npos) return "start of " + name;
        const size_t pass = out.find(head + "[Pass][Result]\n", begin);
        const size_t fail = out.find(head + "[Fail][Result][Owner:NoSettingUser]\n", begin);
        at = std::min(pass, fail);
        if (at == std::string::npos) return "result of " + name;
    }
    const size_t count = out.find("[TestCaseCount]:", at);
    if (count == std::string::npos) return "case count";
    const std::string end = "[KEMT][Testend]\n";
    if (out.size() < end.size() || out.compare(out.size() - end.size(), end.size(), end) != 0) return "end line";
    return "";
}

TEST(ProgramRunsAll, WithNoArgumentOrThree) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b", "c"}}) {
        const Result r = runProgram(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(std::regex_search(r.out, std::regex("^" + kConnected))) << r.out;
        EXPECT_EQ(missingSuiteLines(r.out), "") << r.out;
        EXPECT_TRUE(std::regex_search(r.out, std::regex(escape(kAllSuitesEnd) + "$"))) << r.out;
        EXPECT_TRUE(std::regex_search(withoutLogLines(r.err), std::regex("^" + notices("(null)", "0", "(null)"))))
            << r.err;
    }
}

// Without a service manager the first look-up fails: its text without a line
// break, no later connection, and the run and the stop still complete.
TEST(ProgramWithoutServices, PrintsTheFirstFailureAndRunsOn) {
    TempDir dir;
    const Result r = runProgram({}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Fail to connect to PipManager service.[KEMT][", 0), 0u) << r.out;
    EXPECT_EQ(missingSuiteLines(r.out), "") << r.out;
    EXPECT_NE(r.err.find("Can't get tarvo.PipManager service!"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ScanManagerImplService not published"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramTest,
    ::testing::Values(
        Case{"unknown name", {"TestSuite_Nope"}, 1, true, "",
             notices("(null)", "0", "TestSuite_Nope") + errorLine("testRun", "Can't find TestSuite_Nope, Please check\n")},
        Case{"mode 2", {"@ini", "2"}, 0, true, kPerformanceRun, notices("@ini", "2", "(null)") + kConfigLines},
        Case{"mode 0", {"@ini", "0"}, 0, true, kEmptyRun, notices("@ini", "0", "(null)") + kConfigLines},
        Case{"mode -1", {"@ini", "-1"}, 0, true, kEmptyRun, notices("@ini", "-1", "(null)") + kConfigLines},
        Case{"non-number mode is 0", {"@ini", "abc"}, 0, true, kEmptyRun, notices("@ini", "0", "(null)") + kConfigLines},
        Case{"leading blanks, sign, trailing text", {"@ini", "  +1x"}, 0, true, kPerformanceRun, notices("@ini", "1", "(null)") + kConfigLines},
        Case{"huge negative mode clamps", {"@ini", "-99999999999"}, 0, true, kEmptyRun,
             notices("@ini", "-2147483648", "(null)") + kConfigLines},
        Case{"mode 3 is invalid", {"@ini", "3"}, 0, false, "", errorLine("main", "invalid mode")},
        Case{"huge mode is invalid", {"@ini", "99999999999"}, 0, false, "", errorLine("main", "invalid mode")},
        // Checked before the file is looked at.
        Case{"invalid mode with missing file", {"@missing", "3"}, 0, false, "", errorLine("main", "invalid mode")},
        // iniparser reports the failed open on its own line first.
        Case{"unloadable file", {"@missing", "1"}, 1, true, "",
             notices("@missing", "1", "(null)") + "[^\x1b]*" +
                 errorLine("LoadConfig", "Can't find config file, Please check\n")}),
    [](const ::testing::TestParamInfo<Case>& info) { return testName(info.param.what); });

}  // namespace
