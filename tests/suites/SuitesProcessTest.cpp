// lumoautotest runs the TV and performance suites against the tvsim program:
// result lines, key case lines, tvsim's failure cues, criteria limits on the
// simulated switch delay, and the bounded scan wait.
#include <unistd.h>

#include <algorithm>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "TvsimFixture.h"

namespace {

// The outcome of one lumoautotest run. The status starts at -1, so a run that was not waited for
// cannot be taken for the expected 0.
struct SuiteRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Returns the whole file as one string. A file that cannot be opened gives an empty string, so the
// fault shows up where the caller looks for an expected line.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The exact bytes of a coloured notice, ending in a reset, a space and a newline. The newline
// inside `text` comes before the reset: "Start ATV Test\n" becomes the colour code, "[KEMT]Start
// ATV Test", a newline, then "\33[m \n". Searches need that ending too.
std::string notice(const std::string& text) { return "\33[1;33m[KEMT]" + text + "\33[m \n"; }

// An error line of `func` with `text`; line and source path are left open.
std::string errorPattern(const std::string& func, const std::string& text) {
    // The expected texts are full of brackets, which a regex would read as character classes. The
    // replacement puts a backslash before the matched character, so "[1 s]" becomes "\[1 s\]" and
    // matches literally.
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    auto esc = [](const std::string& s) { return std::regex_replace(s, special, R"(\$&)"); };
    // The function name sits between "[Error][" and a colon, so a longer name that merely contains
    // `func` does not match. The open part takes digits and then a parenthesised path that may not
    // cross a ")" or a newline, which keeps the match within one error header.
    return esc("\33[0;32;31m[KEMT][Error][" + func + ":") + "[0-9]+ \\([^)\n]*\\)\\]" +
           esc(text + "\33[m \n");
}

using Strings = std::vector<std::string>;
using tvsimtest::callCount;
using tvsimtest::callsInOrder;
using tvsimtest::only;

// Counts occurrences of a non-empty `needle`. The search resumes one character after each hit, so
// overlapping hits count as well.
size_t count(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// Counts error lines by walking the regex matches. The regex needs a name of its own because
// sregex_iterator keeps a pointer to it while the distance is computed.
size_t countErrors(const std::string& err, const std::string& func, const std::string& text) {
    const std::regex re(errorPattern(func, text));
    return static_cast<size_t>(std::distance(std::sregex_iterator(err.begin(), err.end(), re),
                                             std::sregex_iterator()));
}

// The numbers of "[TIME][n]" in the lines that contain `direction`.
std::vector<unsigned long> times(const std::string& err, const std::string& direction) {
    // Values are kept in the order of the output, one for each matching line. For example, a line
    // with "[TIME][203]" adds 203.
    std::vector<unsigned long> out;
    const std::regex re(R"(\[TIME\]\[([0-9]+)\])");
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        // The direction is looked up as plain text, so its brackets need no escaping. Both
        // conditions must hold on the same line, which keeps a time of the other direction out of
        // the result.
        if (line.find(direction) != std::string::npos && std::regex_search(line, m, re)) {
            out.push_back(std::stoul(m[1]));
        }
    }
    return out;
}

// The measurement switches that criteria() writes. A key that is missing here is silently left out
// of the file even when a test asks for it, so a new measurement has to be added to this list
// first.
const char* const kSwitches[] = {
    "Config_TurnATVAutoTurning", "Config_TurnDTVAutoTurning", "Config_TurnOnNTSC",
    "Config_TurnOnPAL",          "Config_TurnOnATV",          "Config_TurnOnDTV",
    "Config_TurnOnHDMI",         "Config_TurnOnVGA",          "Config_TurnOnCVBS",
    "Config_TurnOnYPBPR",        "Config_TurnOnScrambleDTV",  "Config_TurnOnMPEGDTV",
    "Config_TurnOnH264DTV",
};

// A criteria file that switches on only `on`, followed by `limits`.
std::string criteria(const std::vector<std::string>& on, const std::string& limits) {
    // Each switch is written out, as 1 or 0, so that a test does not depend on what the program
    // assumes for an absent key. `limits` comes after the [config] keys and therefore has to open
    // its own section.
    std::string text = "[config]\n";
    for (const char* key : kSwitches) {
        bool enabled = false;
        for (const std::string& k : on) enabled = enabled || k == key;
        text += std::string(key) + " = " + (enabled ? "1" : "0") + "\n";
    }
    return text + limits;
}

// Shared base of the suite tests. A test calls start() with tvsim's options, then runSuite(), and
// reads `callLog` last, when the calls of the finished run are in it.
class Suites : public tvsimtest::TvsimTest {
protected:
    // Runs lumoautotest with one suite name; `criteriaText` goes into the
    // file that LUMO_CRITERIA_FILE names.
    SuiteRun runSuite(const std::string& suite, const std::string& criteriaText,
                 const std::map<std::string, std::string>& env = {}) {
        // The process id and this counter together keep the file names apart, both between several
        // runs in one test process and between test processes that share the directory.
        static int n = 0;
        const std::string base = this->env.dir() + "/suite-" + std::to_string(getpid()) + "-" +
                                 std::to_string(n++);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child is started and can read it.
        std::ofstream(base + ".ini") << criteriaText;
        lumo::test::ChildIo io{{"LUMO_CRITERIA_FILE=" + base + ".ini"}, base + ".out",
                               base + ".err"};
        // Extra variables are appended after LUMO_CRITERIA_FILE, as the "KEY=value" strings that
        // an environment block consists of.
        for (const auto& [k, v] : env) io.env.push_back(k + "=" + v);
        auto child = lumo::test::ChildProcess::exec(LUMOAUTOTEST_BIN, {suite}, io);
        SuiteRun r;
        // The output files are read after this wait, since the child may write to them until it
        // ends.
        r.status = child->wait(170 * 1000);
        r.out = readFile(base + ".out");
        r.err = readFile(base + ".err");
        return r;
    }
};

// Result lines of the TV suite, compared byte for byte. The owner field belongs to the failing
// result line and is absent from the passing one.
const std::string kTvStart = "[KEMT][TestSuite_TV_LUMO][Test Case 1][NoSettingUser][Start]\n";
const std::string kTvPass = "[KEMT][TestSuite_TV_LUMO][Test Case 1][Pass][Result]\n";
const std::string kTvFail =
    "[KEMT][TestSuite_TV_LUMO][Test Case 1][Fail][Result][Owner:NoSettingUser]\n";

// A full TV run with an empty criteria file, checked from three sides: the result lines on stdout,
// the notices on stderr, and the calls that reached each service.
TEST_F(Suites, TvSuitePassesAgainstTvsim) {
    start();
    const SuiteRun r = runSuite("TestSuite_TV_LUMO", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(kTvStart), std::string::npos) << r.out;
    // Joining the pieces into one string requires the count and the end line to follow the result
    // directly, with nothing printed in between.
    EXPECT_NE(r.out.find(kTvPass + "[TestCaseCount]:0 \n[KEMT][Testend]\n"), std::string::npos);
    // The wait is armed before the scan starts; its lines keep their order.
    const size_t before = r.out.find("[KEMT]###before lock\n");
    // A missing line gives npos, the largest size_t, which would satisfy the EXPECT_LT below if
    // the second line were absent. The two ASSERTs rule that out first.
    const size_t after = r.out.find("[KEMT]###after lock\n");
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(before, after);
    EXPECT_NE(r.out.find("[KEMT]serviceNum=4\n"), std::string::npos);
    EXPECT_NE(r.out.find("\33[0;35m[KEMT] u32ChannelChange_ATV_End_Index = 1 \33[0m\n"),
              std::string::npos);
    // Two passes of ten zaps give 20 lines, and the same number of "programUp 1" calls is expected
    // from the channel service further down.
    EXPECT_EQ(count(r.out, "[KEMT] i:"), 20u) << "ten zaps, twice";
    for (const char* text : {"Start ATV Test\n", "[KEMT] ATVret:1 \n", "iServiceCount = 4",
                             "[test case] wq_us_atv_005 : ATV Clean Channel Pass\n",
                             "[test case] wq_option_005 : Option Country Pass\n"}) {
        EXPECT_NE(r.err.find(notice(text)), std::string::npos) << text;
    }

    // ATV on every switch of the ATV case, DTV for the country case.
    EXPECT_EQ(only(callLog.calls("TvManager"), {"setInputSource"}),
              (Strings{"setInputSource 1", "setInputSource 1", "setInputSource 1", "setInputSource 1",
                       "setInputSource 1", "setInputSource 28"}));
    // only() reduces the log to the named calls, so these comparisons fix their number, arguments
    // and order while other calls may come in between.
    EXPECT_EQ(only(callLog.calls("PlayerImpl"), {"setCountry", "getCountryCode"}),
              (Strings{"setCountry 52", "setCountry 52", "getCountryCode"}));
    // Start and end must alternate: the second tuning may not begin before the first one has been
    // ended.
    EXPECT_EQ(only(callLog.calls("ScanManagerImpl"), {"setAutoTuningStart", "setAutoTuningEnd"}),
              (Strings{"setAutoTuningStart 800000 45000 860000 0", "setAutoTuningEnd",
                       "setAutoTuningStart 800000 45000 860000 0", "setAutoTuningEnd"}));
    const Strings channel = callLog.calls("ChannelManager");
    EXPECT_EQ(callCount(channel, "programUp 1"), 20u);
    // This count is a lower bound, unlike the exact zap count above, so extra reads do not fail
    // the test. Reads with argument 2 must not occur at all.
    EXPECT_GE(callCount(channel, "getProgramCount 1"), 5u);
    EXPECT_EQ(callCount(channel, "getProgramCount 2"), 0u);
    // The first analogue program after the tuning, read again by index.
    EXPECT_TRUE(callsInOrder(channel, {"getProgramInfo 3 0 0 0", "getProgramInfo 0", "selectProgram 2 0 0"}));
}

TEST_F(Suites, TvSuiteFailsOnAWrongCountryCode) {
    // tvsim now answers with a country code that the suite does not accept after its "setCountry
    // 52", which fails the country case and with it the whole suite.
    start({"--country-code", "BR"});
    const SuiteRun r = runSuite("TestSuite_TV_LUMO", "");
    EXPECT_EQ(r.status, 0) << "a failed suite still ends the program normally";
    // The exit status is 0 for a pass and a failure alike, so the verdict has to be taken from the
    // result line.
    EXPECT_NE(r.out.find(kTvFail), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(notice("[test case] wq_option_005 : Option Country Fail\n")),
              std::string::npos);
    EXPECT_NE(r.err.find(notice("[KEMT] ATVret:1 \n")), std::string::npos)
        << "tuning and zapping are only printed";
}

// One source change (HDMI <-> YPbPr) timed against the simulated switch delay.
struct SourceCase {
    // Doubles as the gtest case name, so it may hold only letters and digits.
    const char* what;
    int switchMs;
    int hdmiToYpbpr;  // limits, ms
    int ypbprToHdmi;
    // Expected verdicts, which must agree with the numbers above: a direction passes when
    // `switchMs` plus the program's own overhead stays within its limit. Forward is HDMI to YPbPr.
    bool forwardPasses;
    bool backwardPasses;
};

// gtest finds this overload by argument lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.what; }

class SourceChange : public Suites, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceChange, AveragesAgainstTheirLimits) {
    const SourceCase& c = GetParam();
    start({"--switch-ms", std::to_string(c.switchMs)});
    // Both sources are switched on because the measurement needs the pair; each direction gets a
    // limit of its own.
    const SuiteRun r = runSuite(
        "TestSuite_Performance_LUMO",
        criteria({"Config_TurnOnHDMI", "Config_TurnOnYPBPR"},
                 "[sourcechange]\nCriteria_SC_HDMI2YPBPR = " + std::to_string(c.hdmiToYpbpr) +
                     "\nCriteria_SC_YPBPR2HDMI = " + std::to_string(c.ypbprToHdmi) + "\n"));
    const std::string hdmi = "EN_AT_INPUT_SOURCE_HDMI";
    const std::string ypbpr = "EN_AT_INPUT_SOURCE_YPBPR";
    const std::string fwd = hdmi + " TO " + ypbpr;
    const std::string back = ypbpr + " TO " + hdmi;
    // One slow direction is enough to fail the whole test case.
    const bool passes = c.forwardPasses && c.backwardPasses;

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.err, "[START]\n"), 1u) << "only the enabled measurement runs";
    EXPECT_NE(r.err.find(notice("[PERFORMANCE][SOURCECHANGE][HDMI SWITCH YPBPR][START]\n")),
              std::string::npos);
    for (const std::string& dir : {fwd, back}) {
        // Including "[TIME]" in the searched text selects the timing lines and leaves out the
        // limit and verdict lines of the same direction.
        const std::vector<unsigned long> t = times(r.err, "[SOURCECHANGE][" + dir + "][TIME]");
        ASSERT_EQ(t.size(), 5u) << dir;
        for (unsigned long ms : t) {
            // No measured time may be shorter than the simulated delay, and the overhead must stay
            // under one second. With a delay of 200 the accepted range is 200 to 1199 ms.
            EXPECT_GE(ms, static_cast<unsigned long>(c.switchMs)) << dir << ": same clock as tvsim";
            EXPECT_LT(ms, static_cast<unsigned long>(c.switchMs) + 1000) << dir;
        }
    }
    // A forward failure is written as a notice, just like a pass, so one search with two endings
    // covers both outcomes.
    EXPECT_NE(r.err.find(notice("[PERFORMANCE][SOURCECHANGE][" + fwd +
                                (c.forwardPasses ? "][PASS]\n" : "][OVERCRITERIA][FAILED]\n"))),
              std::string::npos);
    if (c.backwardPasses) {
        EXPECT_NE(r.err.find(notice("[PERFORMANCE][SOURCECHANGE][" + back + "][PASS]\n")),
                  std::string::npos);
    } else {
        // A backward failure is written as an error line from changeSource instead, and its text
        // repeats the [KEMT] tag after the error header. That is why it goes through
        // countErrors().
        EXPECT_EQ(countErrors(r.err, "changeSource",
                              "[KEMT][PERFORMANCE][SOURCECHANGE][" + back + "][OVERCRITERIA][FAILED]\n"),
                  1u);
    }
    // The limit is printed whether or not the direction passed.
    EXPECT_NE(r.err.find(notice("[PERFORMANCE][SOURCECHANGE][" + fwd + "][CRITERIA][" +
                                std::to_string(c.hdmiToYpbpr) + "]\n")),
              std::string::npos);
    EXPECT_NE(r.err.find(notice(std::string("[TestSuite_Performance_LUMO][SOURCECHANGE:HDMI_SWITCH_YPBPR]") +
                                "[Result][" + (passes ? "Pass" : "OverCriteria") + "]\n")),
              std::string::npos);
    EXPECT_NE(r.out.find(passes ? "[KEMT][TestSuite_Performance_LUMO][Test Case 1][Pass][Result]\n"
                                : "[KEMT][TestSuite_Performance_LUMO][Test Case 1][Fail][Result]"
                                  "[Owner:NoSettingUser]\n"),
              std::string::npos)
        << r.out;
    // The count of 10 equals five timed rounds in each of the two directions.
    EXPECT_NE(r.out.find("[TestCaseCount]:10 \n[KEMT][Testend]\n"), std::string::npos);

    // The pair: HDMI first, then five rounds of YPbPr and back to HDMI, each
    // switch's signal checked on its own source.
    Strings switches = {"setInputSource 23"};
    // Source 23 is HDMI and 16 is YPbPr. The opening switch to HDMI has no signal check, so eleven
    // switches go with ten checks.
    Strings signals;
    for (int round = 0; round < 5; ++round) {
        switches.insert(switches.end(), {"setInputSource 16", "setInputSource 23"});
        signals.insert(signals.end(), {"isSignalStable 16", "isSignalStable 23"});
    }
    const Strings tv = callLog.calls("TvManager");
    EXPECT_EQ(only(tv, {"setInputSource"}), switches);
    EXPECT_EQ(only(tv, {"isSignalStable"}), signals);
}

// The delay is set against the limits: 200 is within 1000 both ways; 200 exceeds the 100 allowed
// on the way back, so that direction alone fails; 1200 exceeds 1000 both ways.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceChange,
    ::testing::Values(SourceCase{"LimitsAboveTheDelayPass", 200, 1000, 1000, true, true},
                      SourceCase{"ALimitBelowTheDelayFailsItsDirection", 200, 1000, 100, true, false},
                      SourceCase{"ASwitchSlowerThanTheLimitsFails", 1200, 1000, 1000, false, false}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.what; });

// Auto-tuning measurements: the scan wait's bound and tvsim's scan cues.
struct TuningCase {
    // The test name again, so letters and digits only.
    const char* what;
    std::vector<std::string> tvsimArgs;
    const char* switchKey;
    std::string limits;
    std::string title;  // source title in the measurement lines
    std::vector<std::pair<std::string, std::string>> errors;  // (function, text), five each
    // Texts that must not appear anywhere on stderr.
    std::vector<std::string> absent;
    bool passes;
    // Exact totals over the whole run, not per round: 10 means twice in each of the five rounds,
    // and 0 means the call must not happen.
    std::vector<std::tuple<std::string, std::string, size_t>> calls;  // (service, call, times)
};

void PrintTo(const TuningCase& c, std::ostream* os) { *os << c.what; }

class AutoTuning : public Suites, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(AutoTuning, FiveTimedRounds) {
    const TuningCase& c = GetParam();
    start(c.tvsimArgs);
    // The one-second wait applies to every case. It keeps five unfinished scans short, and it
    // means that a case without a timeout line saw its scan end within that second.
    const SuiteRun r = runSuite("TestSuite_Performance_LUMO", criteria({c.switchKey}, c.limits),
                           {{"LUMO_SCAN_WAIT_S", "1"}});
    EXPECT_EQ(r.status, 0);
    for (int round = 1; round <= 5; ++round) {
        // Every round must report a time under its own number, including rounds whose tuning
        // failed.
        EXPECT_NE(r.err.find("[KEMT][PERFORMANCE][AUTOTUNING][" + c.title + "][" +
                             std::to_string(round) + "]["),
                  std::string::npos)
            << round;
    }
    // Exactly five, one for each round, so an error that is skipped once or printed twice is
    // noticed.
    for (const auto& [func, text] : c.errors) EXPECT_EQ(countErrors(r.err, func, text), 5u) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(r.err.find(text), std::string::npos) << text;
    // The result line uses a short tag instead of the source title; any title other than the ATV
    // one is treated as DTV.
    const std::string tag = c.title == "EN_AT_INPUT_SOURCE_ATV" ? "ATV" : "DTV";
    EXPECT_NE(r.err.find("[TestSuite_Performance_LUMO][AUTOTUNING:" + tag + "_SCAN_TIME][Result][" +
                         (c.passes ? "Pass" : "OverCriteria") + "]"),
              std::string::npos);
    EXPECT_NE(r.out.find(c.passes ? "[Test Case 1][Pass][Result]" : "[Test Case 1][Fail][Result]"),
              std::string::npos);
    for (const auto& [service, call, times] : c.calls) {
        EXPECT_EQ(callCount(callLog.calls(service), call), times) << service << " " << call;
    }
}

// Empty `limits` leave the criteria file without an [autoturning] section, and those cases pass
// even where the tuning could not start. The first case sets 1000, which the one-second wait
// exceeds, and fails.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoTuning,
    ::testing::Values(
        // The wait ends after LUMO_SCAN_WAIT_S; the round still counts with its
        // time, and that time is over the limit.
        TuningCase{"ANeverEndingScanIsBoundedAndTimed",
                   {"--withhold-scan-end"},
                   "Config_TurnATVAutoTurning",
                   "[autoturning]\nCriteria_AT_ATVAUTOTURNING = 1000\n",
                   "EN_AT_INPUT_SOURCE_ATV",
                   {{"WaitForScan", "[SCAN WAIT TIMEOUT][1 s]\n"},
                    {"autoScan", "[ATV AUTOTUNING FAILED]\n"}},
                   {"[autoScan][FAILED]"},
                   false,
                   {{"ScanManagerImpl", "setAutoTuningStart 800000 45000 860000 0", 5},
                    {"PlayerImpl", "setCountry 52", 5},
                    {"TvManager", "setInputSource 1", 10}}},
        // A scan whose end event comes before its start call returns: the
        // event is not lost.
        TuningCase{"AnEarlyScanEndIsSeen",
                   {"--scan-step-ms", "0", "--scan-end-first"},
                   "Config_TurnATVAutoTurning",
                   "",
                   "EN_AT_INPUT_SOURCE_ATV",
                   {},
                   {"SCAN WAIT TIMEOUT", "AUTOTUNING FAILED"},
                   true,
                   {{"ScanManagerImpl", "setAutoTuningStart 800000 45000 860000 0", 5},
                    {"ScanManagerImpl", "setAutoTuningEnd", 5}}},
        // A route slot outside the four route paths is an unsupported route.
        TuningCase{"ARouteSlotOutOfRangeIsUnsupported",
                   {"--dtv-route", "7"},
                   "Config_TurnDTVAutoTurning",
                   "",
                   "EN_AT_INPUT_SOURCE_DTV",
                   {{"StartDTVAutoTuning", "Check GetCurrentDtvRoute Fail"},
                    {"autoScan", "[START DTV AUTOTUNING FAILED]\n"}},
                   {"SCAN WAIT TIMEOUT"},
                   true,
                   {{"ScanManagerImpl", "startAutoScan", 0}, {"PlayerImpl", "setCountry 52", 5},
                    {"TvManager", "setInputSource 28", 10}}},
        // The cable route: the scan parameters, then a full scan.
        TuningCase{"ACableRouteSetsTheScanParametersFirst",
                   {"--dtv-route", "1"},
                   "Config_TurnDTVAutoTurning",
                   "",
                   "EN_AT_INPUT_SOURCE_DTV",
                   {},
                   {"SCAN WAIT TIMEOUT", "AUTOTUNING FAILED"},
                   true,
                   {{"ScanManagerImpl", "setScanParam 6875 2 0 0 0 0", 5},
                    {"ScanManagerImpl", "startFullScan", 5},
                    {"ScanManagerImpl", "startAutoScan", 0},
                    {"ChannelManager", "changeToFirstService 1 1", 5},
                    {"ChannelManager", "genMixProgList 0", 5}}},
        // A refused country is a setup shortfall: timed, and passed.
        TuningCase{"ARefusedCountryStillPasses",
                   {"--fail-set-country"},
                   "Config_TurnDTVAutoTurning",
                   "",
                   "EN_AT_INPUT_SOURCE_DTV",
                   {{"StartDTVAutoTuning", "Set Country Failed\n"},
                    {"autoScan", "[START DTV AUTOTUNING FAILED]\n"}},
                   {"SCAN WAIT TIMEOUT"},
                   true,
                   {{"ScanManagerImpl", "startAutoScan", 0}, {"PlayerImpl", "setCountry 52", 5}}}),
    [](const ::testing::TestParamInfo<TuningCase>& info) { return info.param.what; });

}  // namespace
