// The registered channel-change, option and picture suites, run by the real
// program against tvsim: start and result lines and the key case lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SuiteRun.h"

namespace moresuites {
namespace {

using Registered = SuiteProgramTest;
using Strings = std::vector<std::string>;
using tvsimtest::callCount;
using tvsimtest::only;

// The three line builders give complete lines with their newline, so a test can join one to the
// text that must follow it directly.
std::string startLine(const std::string& suite) {
    return "[KEMT][" + suite + "][Test Case 1][NoSettingUser][Start]\n";
}
std::string passLine(const std::string& suite) { return "[KEMT][" + suite + "][Test Case 1][Pass][Result]\n"; }
// Unlike the pass line, the fail line also names the owner after the result.
std::string failLine(const std::string& suite) {
    return "[KEMT][" + suite + "][Test Case 1][Fail][Result][Owner:NoSettingUser]\n";
}

// Empty lists at start: the first DTV and ATV cases scan them, then every
// step and selection is checked by the channel number.
TEST_F(Registered, ChannelChangeScansEmptyListsAndPasses) {
    // tvsim has to be started before the suite is run, and its options are chosen here; with none
    // given it offers all services and ends its scans normally.
    start();
    const SuiteRun r = runSuite("TestSuite_ChannelChange_PIP_POP_LUMO");
    EXPECT_EQ(r.status, 0);
    const std::string suite = "TestSuite_ChannelChange_PIP_POP_LUMO";
    EXPECT_TRUE(r.outHas(startLine(suite))) << r.out;
    // The count and the end line must follow the result line with nothing between them.
    EXPECT_TRUE(r.outHas(passLine(suite) + "[TestCaseCount]:0 \n[KEMT][Testend]\n")) << r.out;
    for (const char* num : {"003", "004", "005", "006", "007", "008", "009"}) {
        EXPECT_TRUE(r.errHas(notice(std::string("CH_") + num + " Test End. Result: PASS =================== \n")))
            << num << r.err;
    }
    // The counts 7 and 4 are the digital and analogue programs found by the scans. The numbers 9
    // and 5 are read back after a selection, so these lines show that the channel really changed.
    for (const char* line : {"No any service count, do DTV scan\n", "No any service count, do ATV scan\n",
                             "Auto scan done\n", "Service Count: 7\n", "Service Count: 4\n",
                             "select Channel to 9 (current:9) Pass\n", "select Channel to 5 (current:5) Pass\n",
                             "Change Source to ATV Pass\n", "Sleep 5 Second for part3\n"}) {
        EXPECT_TRUE(r.errHas(notice(line))) << line << r.err;
    }
    // The case matters: the step lines end in Pass or Fail, while the case results use capitals.
    // This search therefore catches a single failed step.
    EXPECT_FALSE(r.errHas("Fail")) << r.err;

    // Every switch sets the air antenna; each scan gives Brazil first.
    const Strings player = only(callLog.calls("PlayerImpl"), {"setAntennaType", "setCountry"});
    EXPECT_EQ(callCount(player, "setAntennaType 1"), 8u) << "seven cases, CH_009 switches twice";
    EXPECT_EQ(callCount(player, "setCountry 52"), 2u);
    // The 8 antenna and 2 country calls make up all ten, so no call with another value can hide
    // among them.
    EXPECT_EQ(player.size(), 10u);
    // The digital scan runs to its stop before the analogue tuning starts. Each appears once,
    // since the later cases find the lists already filled.
    EXPECT_EQ(only(callLog.calls("ScanManagerImpl"), {"startAutoScan", "stopScan", "setAutoTuningStart", "setAutoTuningEnd"}),
              (Strings{"startAutoScan", "stopScan", "setAutoTuningStart 800000 45000 860000 0", "setAutoTuningEnd"}));
    // Eight switches, as many as the antenna settings above: three to DTV (28), four to ATV (1),
    // and one back to DTV at the end.
    EXPECT_EQ(only(callLog.calls("TvManager"), {"setInputSource"}),
              (Strings{"setInputSource 28", "setInputSource 28", "setInputSource 28", "setInputSource 1",
                       "setInputSource 1", "setInputSource 1", "setInputSource 1", "setInputSource 28"}));
    const Strings channel = callLog.calls("ChannelManager");
    // The order counts here: the first service is selected before the first step, and the mixed
    // list is built before the steps of each source. Each step up is paired with a step down of
    // the same type.
    EXPECT_EQ(only(channel, {"programUp", "programDown", "changeToFirstService", "genMixProgList"}),
              (Strings{"changeToFirstService 1 1", "genMixProgList 0", "programUp 2", "programDown 2",
                       "genMixProgList 0", "programUp 1", "programDown 1", "programUp 2", "programDown 2"}));
    // The select cases walk the database indexes by type 3 and select each
    // program with its number, type and index.
    for (const char* call : {"getProgramInfo 3 0 6 0", "selectProgram 13 1 6", "selectProgram 5 0 3"}) {
        // Index 6 exists only in the digital list of seven, and the two selections are the last
        // entries of the digital and the analogue list. Each walk reaches them once, which makes
        // two.
        EXPECT_EQ(callCount(channel, call), 2u) << call;
    }
    // Index 3 exists in both lists, so two walks of each read it four times, where index 6 gives
    // only two.
    EXPECT_EQ(callCount(channel, "getProgramInfo 3 0 3 0"), 4u) << "both walks of both lists";
    // Only a lower limit is set, because the count may be read more often without changing what
    // the cases do.
    for (const char* call : {"getProgramCount 2", "getProgramCount 1"}) EXPECT_GE(callCount(channel, call), 4u) << call;
}

// The end event arrives before the scan's start call returns: the wait was
// armed first, so it is not lost and no wait runs out.
TEST_F(Registered, ChannelChangeKeepsAScanEndThatComesBeforeTheStartReturns) {
    start({"--scan-end-first"});
    // The short wait serves the check below: if the early end event were lost, the wait would run
    // out after 2 s and print its timeout line.
    const SuiteRun r = runSuite("TestSuite_ChannelChange_PIP_POP_LUMO", {"LUMO_SCAN_WAIT_S=2"});
    const std::string suite = "TestSuite_ChannelChange_PIP_POP_LUMO";
    EXPECT_TRUE(r.outHas(passLine(suite))) << r.out;
    EXPECT_TRUE(r.errHas(notice("Auto scan done\n"))) << r.err;
    EXPECT_FALSE(r.errHas("SCAN WAIT TIMEOUT")) << r.err;
}

// A scan whose end never comes: the bounded wait gives up, the case fails and
// the run goes on to its result line.
TEST_F(Registered, ChannelChangeFailsWhenTheScanNeverEnds) {
    start({"--withhold-scan-end"});
    // The limit is taken from the environment, so the wait that must fail lasts 3 s here, and the
    // same number appears in the timeout line.
    const SuiteRun r = runSuite("TestSuite_ChannelChange_PIP_POP_LUMO", {"LUMO_SCAN_WAIT_S=3"});
    // A failed case does not change the exit status. The program still ends with 0, and the
    // failure is seen in the result line alone.
    EXPECT_EQ(r.status, 0);
    const std::string suite = "TestSuite_ChannelChange_PIP_POP_LUMO";
    EXPECT_TRUE(r.outHas(failLine(suite))) << r.out;
    EXPECT_TRUE(r.errHas("[SCAN WAIT TIMEOUT][3 s]\n")) << r.err;
    EXPECT_TRUE(r.errHas(notice("CH_003 Test End. Result: FAIL =================== \n"))) << r.err;
    // The suite does not stop at the timeout: it still tries to step the channel, and that step
    // reports its own failure.
    EXPECT_TRUE(r.errHas("Change Channel+ Fail\n")) << r.err;
}

// The count printed is 6 although three cases run, and the test fixes that number. The log checks
// then show what each case set and read back.
TEST_F(Registered, OptionPassesItsThreeCasesAndCountsSix) {
    start();
    const SuiteRun r = runSuite("TestSuite_WQ_Option_LUMO");
    const std::string suite = "TestSuite_WQ_Option_LUMO";
    EXPECT_TRUE(r.outHas(startLine(suite))) << r.out;
    EXPECT_TRUE(r.outHas(passLine(suite) + "[TestCaseCount]:6 \n")) << r.out;
    for (const char* c : {"wq_option_002_Run", "wq_option_003_Run", "wq_option_004_Run"}) {
        EXPECT_TRUE(r.errHas("[KEMT][" + suite + "][" + c + "][Start] \n")) << c;
        EXPECT_TRUE(r.errHas("[KEMT][" + suite + "][" + c + "][Result][Pass] \n")) << c << r.err;
    }
    // The pair of sixes agrees with the last language set in the log below, setLanguage 6.
    EXPECT_TRUE(r.outHas("\33[0;37m[KEMT][wq_option_002_Run]6 ,6\33[0;37m\n")) << r.out;
    EXPECT_TRUE(r.outHas("\33[0;37m[KEMT][wq_option_003] rfNumber= 27 \33[0;37m\n")) << r.out;
    EXPECT_TRUE(r.outHas("\33[0;37m[KEMT][wq_option_003] networkName=\"TV Lumo Brasil\"\33[0;37m\n")) << r.out;
    // The path of the source file and the signature of the method are part of the matched text, so
    // a change in how either is printed needs a change here. Ratio 14 is the last of the table.
    EXPECT_TRUE(r.outHas("aspect Ratio:14 TestSuite/src/TestSuite_WQ_Option_LUMO.cpp "
                         "bool TestSuite_WQ_Option_LUMO::wq_option_004_Run() "))
        << r.out;
    EXPECT_TRUE(r.outHas("VerifyTestSuite_WQ_Option_LUMO pass")) << r.out;

    // Each setLanguage is followed by a read of the index, which is how the case verifies it. The
    // first read comes before anything has been set.
    EXPECT_EQ(only(callLog.calls("TvManager"), {"setInputSource", "setLanguage", "getCurrentLanguageIndex"}),
              (Strings{"setInputSource 28", "getCurrentLanguageIndex", "setLanguage 17", "getCurrentLanguageIndex",
                       "setLanguage 6", "getCurrentLanguageIndex", "getCurrentLanguageIndex"}));
    // The log is not filtered here, so this is the only call the player service may receive in the
    // whole run.
    EXPECT_EQ(callLog.calls("PlayerImpl"), (Strings{"getCurrentSignalInformation"}));
    // The six ratios in the table's order, each read back and reset to 0.
    Strings picture;
    // The order is that of the suite's table and not numerical. Six ratios of three calls give 18
    // entries, and the last ratio is the 14 printed above.
    for (int ratio : {1, 2, 18, 15, 16, 14}) {
        picture.insert(picture.end(), {"setAspectRatio " + std::to_string(ratio), "getAspectRatio", "setAspectRatio 0"});
    }
    EXPECT_EQ(callLog.calls("PictureManager"), picture);
}

// Without the picture service the aspect-ratio case fails at its first
// entry; the other two cases still run and the count is still six.
TEST_F(Registered, OptionFailsWithoutThePictureService) {
    start({"--without", "PictureManager"});
    const SuiteRun r = runSuite("TestSuite_WQ_Option_LUMO");
    const std::string suite = "TestSuite_WQ_Option_LUMO";
    // The count is joined to the fail line, so the number of cases is the same as in the passing
    // run.
    EXPECT_TRUE(r.outHas(failLine(suite) + "[TestCaseCount]:6 \n")) << r.out;
    // Case 003 does not use the picture service and must still pass, which shows that the failure
    // stays within case 004.
    EXPECT_TRUE(r.errHas("[KEMT][" + suite + "][wq_option_003_Run][Result][Pass] \n")) << r.err;
    EXPECT_TRUE(r.errHas("[KEMT][" + suite + "][wq_option_004_Run][Result][Fail:Check AspectRatio fail][NoSettingUser] \n"))
        << r.err;
    EXPECT_TRUE(r.outHas("aspect Ratio:1 ")) << r.out;
    // The second ratio of the table is 2, so its absence shows that the loop stopped at the first
    // failure. The space after the number matters: without it the search for 1 above would also
    // match 14, 15, 16 or 18.
    EXPECT_FALSE(r.outHas("aspect Ratio:2 ")) << r.out;
}

// The resolution comes from a single getVideoInfo call, and the test compares both the printed
// text and that call.
TEST_F(Registered, PicturePrintsTheResolutionAndPasses) {
    start();
    const SuiteRun r = runSuite("TestSuite_WQ_Picture_LUMO");
    const std::string suite = "TestSuite_WQ_Picture_LUMO";
    EXPECT_TRUE(r.outHas(startLine(suite))) << r.out;
    // The four lines are one string, so the resolution, the case result, the suite's own verdict
    // and the result line must follow each other directly.
    EXPECT_TRUE(r.outHas("\33[0;37m[KEMT][wq_Picture_001] 1080P \33[0;37m\n"
                         "\33[0;35m[KEMT][wq_Picture_001]PASS\33[0;35m\n"
                         "\33[1;37m[KEMT]==============VerifyTestSuite_WQ_Picture_LUMO pass========================\33[1;37m\n" +
                         passLine(suite)))
        << r.out;
    EXPECT_EQ(callLog.calls("PlayerImpl"), (Strings{"getVideoInfo"}));
}

// Each setting is written and then read back through the service, and the log at the end fixes
// every call with its values.
TEST_F(Registered, AudioReadsBackItsThreeSettings) {
    start();
    const SuiteRun r = runSuite("TestSuite_TV_Audio");
    const std::string suite = "TestSuite_TV_Audio";
    EXPECT_TRUE(r.outHas(startLine(suite) + "Run Audio test\n\n")) << r.out;
    EXPECT_TRUE(r.outHas(passLine(suite) + "[TestCaseCount]:3 \n")) << r.out;
    // Result=1 stands for a pass. The volume case has a second step at 0 after the one at 100, and
    // this line shows that the second was reached.
    EXPECT_TRUE(r.outHas("[DZU][Audio] Audio_001_Run Test volume 0 End. Result=1 ======================= \n\n")) << r.out;
    EXPECT_TRUE(r.outHas("[DZU][Audio] Audio_003_Run Test End. Result=1 ======================= \n\n")) << r.out;
    // Only the second and third cases are looked for here; the volume case is covered by its own
    // end line above.
    for (const char* c : {"Audio_002_Run", "Audio_003_Run"}) {
        EXPECT_TRUE(r.errHas("[KEMT][" + suite + "][" + c + "][Result][Pass] \n")) << c << r.err;
    }
    // Sound path 1, language 17, effect 3 with a record whose only non-zero
    // word is the balance (word 3) at 1.
    EXPECT_EQ(callLog.calls("AudioManager"),
              (Strings{"setAudioVolume 1 100", "getAudioVolume 1", "setAudioVolume 1 0", "getAudioVolume 1",
                       "setAudioLanguage1 17", "getAudioLanguage1", "enableBasicSoundEffect 3 1",
                       "setBasicSoundEffect 3 3=1", "getBasicSoundEffect 3"}));
}

// Without the audio service every read gives the client's default 0: the
// volume-100 step and the other two cases fail, and all three still run.
TEST_F(Registered, AudioFailsEveryCaseWithoutTheAudioService) {
    start({"--without", "AudioManager"});
    const SuiteRun r = runSuite("TestSuite_TV_Audio");
    const std::string suite = "TestSuite_TV_Audio";
    // The count stays at 3, so a failing case does not keep the later ones from running.
    EXPECT_TRUE(r.outHas(failLine(suite) + "[TestCaseCount]:3 \n")) << r.out;
    for (const char* line : {"[KEMT][TestSuite_TV_Audio][Audio_001_Run][Result][Fail:volume 100 fail][NoSettingUser] \n",
                             "[KEMT][TestSuite_TV_Audio][Audio_002_Run][Result][Fail:setAudioLanguage1  fail][NoSettingUser] \n",
                             "[KEMT][TestSuite_TV_Audio][Audio_003_Run][Result][Fail:getBasicSoundEffect  fail][NoSettingUser] \n"}) {
        EXPECT_TRUE(r.errHas(line)) << line << r.err;
    }
    // A volume of 0 would match the default of 0 and look like a pass. The case must therefore
    // stop at the failed 100 step and never start this one.
    EXPECT_FALSE(r.outHas("volume 0 Test Start")) << r.out;
}

// The whole performance run: the measurements in order, each pair picked
// from what the scans found, the records' kinds in the alert lines, and the
// source pairs switched in order.
TEST_F(Registered, PerformanceRunsEveryMeasurementOnItsPairs) {
    start({"--switch-ms", "20"});
    // The criteria path names a file that does not exist, so no limits from a local file can enter
    // the run. The lines below then show the default of 5000.
    const SuiteRun r = runSuite("TestSuite_Performance_LUMO", {"LUMO_CRITERIA_FILE=/nonexistent/criteria.ini"});
    EXPECT_EQ(r.status, 0);
    // The position of the last heading found. Each search starts from it, so a heading that is
    // printed too early is not found and the order is tested along with the presence.
    size_t at = 0;
    for (const char* head : {"[AUTOTUNING][ATV SCAN TIME]", "[CHANNELCHANGE][ATV][ATV SWITCH ATV]",
                             "[CHANNELCHANGE][ATV][NTSC SWITCH NTSC]", "[CHANNELCHANGE][ATV][PAL SWITCH PAL]",
                             "[CHANNELCHANGE][ATV][NTSC SWITCH PAL]", "[AUTOTUNING][DTV SCAN TIME]",
                             "[CHANNELCHANGE][DTV][SAME MUTS]", "[CHANNELCHANGE][DTV][DIFFERENT MUTS]",
                             "[CHANNELCHANGE][DTV][MPEG2 SWITCH MPEG2][SAME MUTS]",
                             "[CHANNELCHANGE][DTV][MPEG2 SWITCH MPEG2][DIFFERENT MUTS]",
                             "[CHANNELCHANGE][DTV][H264 SWITCH H264][DIFFERENT MUTS]",
                             "[CHANNELCHANGE][DTV][SCRAMBLE][SCRAMBLE SWITCH SCRAMBLE][SAME MUTS]",
                             "[CHANNELCHANGE][DTV][SCRAMBLE][SCRAMBLE SWITCH NONSCRAMBLE][DIFFERENT MUTS]",
                             "[SOURCECHANGE][ATV SWITCH DTV]", "[SOURCECHANGE][DTV SWITCH HDMI]",
                             "[SOURCECHANGE][DTV SWITCH VGA]", "[SOURCECHANGE][ATV SWITCH HDMI]",
                             "[SOURCECHANGE][ATV SWITCH AV]", "[SOURCECHANGE][HDMI SWITCH YPBPR]",
                             "[SOURCECHANGE][HDMI SWITCH AV]"}) {
        const size_t found = r.err.find(notice(std::string("[PERFORMANCE]") + head + "[START]\n"), at);
        EXPECT_NE(found, std::string::npos) << head << r.err.substr(at, 400);
        // A missing heading leaves the position where it was, so the ones after it are still
        // searched for and reported separately.
        if (found != std::string::npos) at = found;
    }
    // The pairs, program by program: all analogue (2, 3), NTSC (2, 4), PAL
    // (3, 5), NTSC to PAL (2, 5); one multiplex (7, 8), two (7, 9), MPEG on
    // one and on two, H.264 on two (10, 11), scrambled (12, 13), scrambled to
    // free (12, 8).
    std::string pairs;
    // Collects each pair as "first>second ". The 13 is the length of the text searched for, up to
    // and including its second opening bracket, so " [PRGORAM 0][2.0]" gives 2.0.
    for (size_t p = r.err.find(" [PRGORAM 0]["); p != std::string::npos; p = r.err.find(" [PRGORAM 0][", p + 1)) {
        const size_t second = r.err.find(" [PRGORAM 1][", p);
        pairs += r.err.substr(p + 13, r.err.find(']', p + 13) - p - 13) + ">" +
                 r.err.substr(second + 13, r.err.find(']', second + 13) - second - 13) + " ";
    }
    // Eleven pairs, one for each channel-change heading above: four analogue and seven digital.
    // The major and minor numbers are printed with a dot between them.
    EXPECT_EQ(pairs, "2.0>3.0 2.0>4.0 3.0>5.0 2.0>5.0 7.1>8.1 7.1>9.1 7.1>8.1 7.1>9.1 10.1>11.1 12.1>13.1 12.1>8.1 ");
    const std::string dtv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_DTV]";
    // The lines carry the kind that was asked for, not what the programs are: 7 and 8 are MPEG,
    // yet they show NONE when no video type was requested.
    for (const char* kind : {"[E_SAME_MUTS][E_VIDEOTYPE_NONE TO E_VIDEOTYPE_NONE]",
                             "[E_DIFFERENT_MUTS][E_VIDEOTYPE_NONE TO E_VIDEOTYPE_NONE]",
                             "[E_SAME_MUTS][E_VIDEOTYPE_MPEG TO E_VIDEOTYPE_MPEG]",
                             "[E_DIFFERENT_MUTS][E_VIDEOTYPE_MPEG TO E_VIDEOTYPE_MPEG]",
                             "[E_DIFFERENT_MUTS][E_VIDEOTYPE_H264 TO E_VIDEOTYPE_H264]", "[E_MULTIPLE_SCRAMBLE][1 TO 1]",
                             "[E_SINGLE_SCRAMBLE][1 TO 0]"}) {
        EXPECT_TRUE(r.errHas(notice(dtv + kind + "[PROGRAM 1][Criteria][5000]\n"))) << kind;
    }
    const std::string atv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_ATV]";
    EXPECT_TRUE(r.errHas(notice(atv + "[E_KAPI_VIDEOSTANDARD_NTSC_M TO E_KAPI_VIDEOSTANDARD_PAL_M][PROGRAM 1][Criteria][5000]\n")));

    // Source changes: the start, then five rounds of end and start.
    Strings switches = only(callLog.calls("TvManager"), {"setInputSource"});
    Strings expected;
    // The numbers are the suite's sources: 0 VGA, 1 ATV, 2 CVBS, 16 YPBPR, 23 HDMI and 28 DTV. The
    // pairs follow the SOURCECHANGE headings above, with AV as source 2.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 28}, {28, 23}, {28, 0}, {1, 23}, {1, 2},
                                                                    {23, 16}, {23, 2}}) {
        // Each pair starts on its first source and ends there after five rounds, 1 + 5 * 2 = 11
        // switches; the seven pairs give 77.
        expected.push_back("setInputSource " + std::to_string(from));
        for (int i = 0; i < 5; ++i) {
            expected.push_back("setInputSource " + std::to_string(to));
            expected.push_back("setInputSource " + std::to_string(from));
        }
    }
    // This must stop the test on failure, because the subtraction below would otherwise go back
    // past the first entry.
    ASSERT_GE(switches.size(), expected.size());
    // The scans and channel changes switch the source too, so only the last 77 entries are
    // compared. They have to be the very end of the run.
    EXPECT_EQ(Strings(switches.end() - long(expected.size()), switches.end()), expected);
    const Strings scan = callLog.calls("ScanManagerImpl");
    EXPECT_EQ(callCount(scan, "setAutoTuningStart 800000 45000 860000 0"), 9u) << "five timed, four before the changes";
    EXPECT_EQ(callCount(scan, "startAutoScan"), 12u) << "five timed, seven before the changes";
    const Strings player = callLog.calls("PlayerImpl");
    // The country is set once for every scan of either kind: 9 analogue and 12 digital make 21.
    EXPECT_EQ(callCount(player, "setCountry 52"), 21u);
    EXPECT_EQ(callCount(player, "setAntennaType 1"), 11u) << "one per channel-change measurement";
    // The first service is selected once after each digital scan, so the number equals that of
    // startAutoScan.
    EXPECT_EQ(callCount(callLog.calls("ChannelManager"), "changeToFirstService 1 1"), 12u);
}

}  // namespace
}  // namespace moresuites
