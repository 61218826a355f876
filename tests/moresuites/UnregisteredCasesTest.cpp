// Every case of the ATSC, ISDB, input-source, video, V-chip and input-block
// suites and the channel-change suite's PIP, POP and HDMI checks, in-process
// against tvsim (ATSC route): each case's verdict and the arguments it sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ServiceConnection.h"
#include "TestSuite_ATSC_InputBlock_LUMO.h"
#include "TestSuite_ATSC_VChip_LUMO.h"
#include "TestSuite_ChannelChange_PIP_POP_LUMO.h"
#include "TestSuite_DTV_ATSC_LUMO.h"
#include "TestSuite_DTV_ISDB_LUMO.h"
#include "TestSuite_InputSourceChange_LUMO.h"
#include "TestSuite_TV_LUMO.h"
#include "TestSuite_Video_LUMO.h"

namespace moresuites {
namespace {

using Strings = std::vector<std::string>;

// What one service was sent since the last mark(), in order and with the arguments in the text, as
// in "setAntennaType 1". Each test marks first, so that calls of earlier tests in this process
// stay out of its lists.
Strings calls(const char* service) { return tvsimCalls().calls(service); }

// The calls of `service` whose operation is one of `ops`.
Strings only(const char* service, const Strings& ops) {
    // Order and repeats survive the filter, so a comparison with a full list also fails on an
    // extra, missing or swapped call. Operations not named in ops go unchecked.
    return tvsimtest::only(calls(service), ops);
}

// For example, "air_001 : ATSC-Air Auto Tuning" gives "[test case] wq_atsc-air_001 : ATSC-Air Auto
// Tuning"; the callers add " Pass\n" and the notice colours.
std::string atscTitle(const char* which) { return std::string("[test case] wq_atsc-") + which; }

// The eight ATSC cases in the order of run, air then cable: the antenna,
// the manual RF channel and the count types of each.
TEST(AtscSuite, RunsItsEightCasesWithTheirAntennasAndChannels) {
    tvsimCalls().mark();
    OutputCapture out;
    const int32_t result = TestSuite_DTV_ATSC_LUMO().run();
    out.stop();
    EXPECT_EQ(result, 1) << out.err();
    // Each title is searched for in the whole output, so this shows that all eight passed but not
    // in which order. The order shows in the player and scan lists below.
    for (const char* title : {"air_001 : ATSC-Air Auto Tuning", "air_004 : ATSC-Air Channel Change",
                              "air_002 : ATSC-Air Clean Channel", "air_003 : ATSC-Air Manual Tuning",
                              "cable_008 : ATSC-Cable Auto Tuning", "cable_011 : ATSC-Cable Channel Change",
                              "cable_009 : ATSC-Cable Clean Channel", "cable_010 : ATSC-Cable Manual Tuning"}) {
        EXPECT_NE(out.err().find(noticeLine(atscTitle(title) + " Pass\n")), std::string::npos) << title;
    }
    // Antenna 1 is air and 2 is cable. Each has four cases but only three setAntennaType calls, so
    // not every case sets the antenna. The RF channel, 24 for air and 10 for cable, goes to
    // setManualTuneByRf first and then to changeManualScanRF.
    EXPECT_EQ(only("PlayerImpl", {"setAntennaType", "setManualTuneByRf", "changeManualScanRF"}),
              (Strings{"setAntennaType 1", "setAntennaType 1", "setAntennaType 1", "setManualTuneByRf 24",
                       "changeManualScanRF 24", "setAntennaType 2", "setAntennaType 2", "setAntennaType 2",
                       "setManualTuneByRf 10", "changeManualScanRF 10"}));
    const Strings channel = calls("ChannelManager");
    EXPECT_EQ(callCount(channel, "deleteAllMainList"), 2u);
    EXPECT_EQ(callCount(channel, "changeProgramList"), 2u);
    // Three kinds of case on two antennas give the 6. The count of type 2 below has only a lower
    // bound, so further reads of it do not fail the test.
    EXPECT_EQ(callCount(channel, "getProgramCount 6"), 6u) << "auto, clean and manual cases";
    EXPECT_GE(callCount(channel, "getProgramCount 2"), 2u) << "the channel-change cases";
    EXPECT_TRUE(callsInOrder(channel, {"changeToFirstService 1 1", "genMixProgList 0", "changeProgramList",
                                       "getProgramCount 6", "getProgramInfo 0"}));
    // A channel-change case steps the whole loop, then selects back in reverse.
    EXPECT_TRUE(callsInOrder(channel, {"programUp 0", "programUp 0", "selectProgram 13 1 0",
                                       "selectProgram 12 1 0", "selectProgram 7 1 0"}));
    // Each antenna has two automatic scans and then a manual one. Every start is followed by its
    // own stopScan, so no scan is still running when the next begins.
    EXPECT_EQ(only("ScanManagerImpl", {"startAutoScan", "startManualScan", "stopScan"}),
              (Strings{"startAutoScan", "stopScan", "startAutoScan", "stopScan", "startManualScan", "stopScan",
                       "startAutoScan", "stopScan", "startAutoScan", "stopScan", "startManualScan",
                       "stopScan"}));
}

// The ISDB run passes without a call; the cases run on their own.
TEST(IsdbSuite, EachCaseWithItsCountryAntennaFrequencyAndCaptionModes) {
    TestSuite_DTV_ISDB_LUMO suite;
    tvsimCalls().mark();
    // The recording is checked right after run() and before the table, because the cases below do
    // call these services.
    EXPECT_EQ(suite.run(), 1);
    for (const char* service : {"TvManager", "PlayerImpl", "ScanManagerImpl", "ChannelManager"}) {
        EXPECT_EQ(calls(service), Strings{}) << service;
    }
    struct Case {
        const char* name;
        bool (TestSuite_DTV_ISDB_LUMO::*run)();
        bool passes;
        // The exact sequence of these six operations. An operation that a case does not send is
        // simply absent from its row, which proves that it was not sent.
        Strings player;  // setCountry, setAntennaType, setManualTuneByFreq, setCcMode, startCc, stopCc
        Strings counts;  // getProgramCount
        // A part of the standard output, not all of it; it may be left empty, and then the output
        // is not searched.
        std::string line;
    };
    // The caption case fails only because its service is not found: it still starts and stops the
    // captions, so its player row is complete. The 689143 of isdbt_003 is the frequency it hands
    // to the player before its manual scan, after which it reports 7 programs.
    const Case cases[] = {
        // tvsim's list has no service 5.1: walked n + 1 times, not found.
        {"dtv_isdb_cc_001", &TestSuite_DTV_ISDB_LUMO::dtv_isdb_cc_001_Run, false,
         {"setCountry 52", "setCcMode 1", "startCc", "setCcMode 0", "stopCc"}, {"getProgramCount 0"},
         "[KEMT][dtv_isdb_cc_001_Run] Find GloboHD Fail\n"},
        {"isdbt_001", &TestSuite_DTV_ISDB_LUMO::isdbt_001_Run, true, {"setCountry 52"}, {"getProgramCount 2"},
         "[KEMT][isdbt_001_Run] ###before lock\n"},
        {"isdbt_002", &TestSuite_DTV_ISDB_LUMO::isdbt_002_Run, true, {"setCountry 52"}, {"getProgramCount 6"},
         ""},
        {"isdbt_003", &TestSuite_DTV_ISDB_LUMO::isdbt_003_Run, true,
         {"setCountry 52", "setAntennaType 1", "setManualTuneByFreq 689143"}, {"getProgramCount 2"},
         "\33[1;33m[KEMT][isdbt_003_Run] Program Count = 7 \33[0m\n"},
        {"isdbt_004", &TestSuite_DTV_ISDB_LUMO::isdbt_004_Run, true, {"setCountry 52"}, {"getProgramCount 2"},
         "[KEMT][isdbt_004_Run] ###before lock\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marked again for each row, since all rows share one suite object and one recording;
        // otherwise a row would also see the calls of the rows before it.
        tvsimCalls().mark();
        OutputCapture out;
        const bool passed = (suite.*c.run)();
        out.stop();
        // Compared with the row's own verdict rather than with true, because one row is expected
        // to fail.
        EXPECT_EQ(passed, c.passes) << out.out();
        EXPECT_EQ(only("PlayerImpl", {"setCountry", "setAntennaType", "setManualTuneByFreq", "setCcMode", "startCc",
                                      "stopCc"}),
                  c.player);
        EXPECT_EQ(only("ChannelManager", {"getProgramCount"}), c.counts);
        if (!c.line.empty()) {
            EXPECT_NE(out.out().find(c.line), std::string::npos) << out.out();
        }
        EXPECT_EQ(out.err(), "") << "every line goes to standard output";
    }
}

// The present sources of the table in its order (SCART is absent), then
// DTV again; the analogue input selects its first analogue program.
TEST(InputSourceSuite, VisitsThePresentSourcesInTableOrderAndEndsOnDtv) {
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_EQ(TestSuite_InputSourceChange_LUMO().run(), 1);
    out.stop();
    // The list is read once, before the first switch. Source 28 is both first and last, so the run
    // leaves the TV on the input it started with, and an absent source shows as a missing switch.
    EXPECT_EQ(only("TvManager", {"getSourceList", "setInputSource"}),
              (Strings{"getSourceList", "setInputSource 28", "setInputSource 1", "setInputSource 2",
                       "setInputSource 16", "setInputSource 24", "setInputSource 0", "setInputSource 28"}));
    // The seven getVideoInfo calls match the seven switches above, and the two playCurrentProgram
    // calls match the two switches to 28.
    EXPECT_EQ(callCount(calls("PlayerImpl"), "playCurrentProgram"), 2u);
    EXPECT_EQ(callCount(calls("PlayerImpl"), "getVideoInfo"), 7u);
    EXPECT_NE(out.out().find("Inputsource:0 "), std::string::npos) << out.out();
}

// The aspect ratios 1 to 8, in this order, none read back.
TEST(VideoSuite, StepsTheAspectRatioFromOneToEight) {
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_EQ(TestSuite_Video_LUMO().run(), 1);
    out.stop();
    Strings expected;
    // Gives "setAspectRatio 1" to "setAspectRatio 8". The comparison is with every call the
    // picture service got, so a read-back or any other picture call would fail it.
    for (int r = 1; r <= 8; ++r) expected.push_back("setAspectRatio " + std::to_string(r));
    EXPECT_EQ(calls("PictureManager"), expected);
    EXPECT_NE(out.err().find("[KEMT][TestSuite_Video_LUMO][run][Result][Pass] \n"), std::string::npos);
}

// The V-chip run and the input-block run only report.
TEST(VChipAndInputBlockSuites, TheirRunsReportWithoutACall) {
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_EQ(TestSuite_ATSC_VChip_LUMO().run(), 1);
    // Returns 1 like a pass although it prints "Not Supported!", so the verdict alone does not
    // tell that nothing was tested; the text is checked as well.
    EXPECT_EQ(TestSuite_ATSC_InputBlock_LUMO().run(), 1);
    out.stop();
    EXPECT_NE(out.err().find("[KEMT][TestSuite_ATSC_VChip_LUMO][run][Result][Pass] \n"), std::string::npos);
    // The error line is looked for in two pieces, its start here and its end from the source path
    // on below, which leaves the text between them open.
    EXPECT_NE(out.err().find("[Error][run:"), std::string::npos) << out.err();
    EXPECT_NE(out.err().find("TestSuite/src/TestSuite_ATSC_InputBlock_LUMO.cpp)] Not Supported! \n"),
              std::string::npos)
        << out.err();
    for (const char* service : {"TvManager", "DatabaseManager"}) EXPECT_EQ(calls(service), Strings{}) << service;
}

// Blocking reads and writes the V-chip block (mode 2, 320 bytes) and locks
// the source in the TV service; reading the block back locks nothing.
TEST(VChipAndInputBlockSuites, InputBlockSendsTheSettingModeSizeAndTheSourceLock) {
    TestSuite_ATSC_InputBlock_LUMO suite;
    tvsimCalls().mark();
    ASSERT_TRUE(suite.setInputBlock(true, EN_AT_INPUT_SOURCE_HDMI3));
    EXPECT_TRUE(suite.getInputBlock(EN_AT_INPUT_SOURCE_HDMI3));
    ASSERT_TRUE(suite.setInputBlock(false, EN_AT_INPUT_SOURCE_YPBPR));
    // The first two calls belong to the block of HDMI3, the third to its read-back and the last
    // two to the unblocking of YPBPR. Each change reads the block before writing it, since the
    // same block holds the bits of the other sources too.
    EXPECT_EQ(calls("DatabaseManager"),
              (Strings{"getDatabaseSetting 2 320", "setDatabaseSetting 2 320", "getDatabaseSetting 2 320",
                       "getDatabaseSetting 2 320", "setDatabaseSetting 2 320"}));
    // Two locks for three operations: the read-back adds none. The first number is 1 to lock and 0
    // to unlock, the second is the source, 25 for HDMI3 and 16 for YPBPR.
    EXPECT_EQ(calls("TvManager"), (Strings{"setInputSourceLock 1 25", "setInputSourceLock 0 16"}));
}

// The PIP and POP windows with their sources, window and focus steps; the
// HDMI check reads the video timing.
TEST(ChannelChangeSuite, PipAndPopCasesSendTheirSourcesWindowAndFocus) {
    TestSuite_ChannelChange_PIP_POP_LUMO suite;
    tvsimCalls().mark();
    OutputCapture out;
    // The order matters: CH_011 follows each PIP case and CH_014 each POP case to close the window
    // just opened, so that the next case starts without one. That is why these two run twice.
    EXPECT_TRUE(suite.CH_010_RUN());
    EXPECT_TRUE(suite.CH_011_RUN());
    EXPECT_TRUE(suite.CH_012_RUN());
    EXPECT_TRUE(suite.CH_011_RUN());
    EXPECT_TRUE(suite.CH_013_RUN());
    EXPECT_TRUE(suite.CH_014_RUN());
    EXPECT_TRUE(suite.CH_015_RUN());
    EXPECT_TRUE(suite.CH_014_RUN());
    out.stop();
    // The second PIP and the second POP case swap the two sources, 28 23 becoming 23 28, and send
    // no focus steps. Only PIP passes a window, 200 200 800 800; POP passes just the sources.
    EXPECT_EQ(calls("PipManager"),
              (Strings{"isPipSupported 28 23", "enablePipTv 28 23 200 200 800 800", "isPipModeEnabled",
                       "setPipDisplayFocusWindow 1", "setPipDisplayFocusWindow 0", "disablePip 0",
                       "isPipSupported 23 28", "enablePipTv 23 28 200 200 800 800", "isPipModeEnabled",
                       "disablePip 0", "isPopSupported 28 23", "enablePopTv 28 23", "setPipDisplayFocusWindow 1",
                       "setPipDisplayFocusWindow 0", "disablePop 0", "isPopSupported 23 28", "enablePopTv 23 28",
                       "disablePop 0"}));
    // One switch for each window opened, always to the source that comes first in the matching
    // enable call.
    EXPECT_EQ(only("TvManager", {"setInputSource"}),
              (Strings{"setInputSource 28", "setInputSource 23", "setInputSource 28", "setInputSource 23"}));
    const Strings steps = only("ChannelManager", {"programUp", "programDown"});
    EXPECT_EQ(callCount(steps, "programUp 2"), 8u);
    EXPECT_EQ(callCount(steps, "programDown 2"), 8u);
    // 8 up and 8 down make the 16, so no step went out with an argument other than 2.
    EXPECT_EQ(steps.size(), 16u);

    // A fresh mark keeps the player calls of the window cases out of the exact list below.
    tvsimCalls().mark();
    EXPECT_TRUE(suite.checkHDMIResolution()) << "1080 lines at frame-rate value 500";
    EXPECT_EQ(calls("PlayerImpl"), (Strings{"getVideoInfo"}));
}

// The TV service's current program and the player describe one picture, in
// one unit: 1920x1080 progressive at frame-rate value 500 (50 Hz in tenths).
TEST(Unregistered, TvProgramAndPlayerGiveOnePictureInOneFrameRateUnit) {
    // Both records start as zeros, so a call that fills in nothing leaves a frame rate of 0 and
    // fails the check for 500, instead of letting two empty records agree.
    DTV_SPECIFIC_PROGINFO program{};
    android::TvManager::getCurrentProgramSpecificInfo(&program);
    VideoInfo video{};
    pPlayerImpl->getVideoInfo(video);
    EXPECT_EQ(program.m_u16FrameRate, 500);
    EXPECT_EQ(int32_t(program.m_u16FrameRate), video.u32FrameRate);
    EXPECT_EQ(int32_t(program.m_u16Width), video.u16HResolution);
    EXPECT_EQ(int32_t(program.m_u16Height), video.u16VResolution);
    // The two sides describe the scan differently: a flag here, a scan type there, of which 0
    // stands for progressive.
    EXPECT_EQ(program.m_bInterlace, video.enScanType != 0);
}

// The TV suite's operations that its run does not call.
TEST(TvSuiteUncalled, IsdbTunesBrazilAndZapsTheDigitalList) {
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_TRUE(TestSuite_TV_LUMO().ISDB_Run());
    out.stop();
    EXPECT_NE(out.out().find("[KEMT] DTVret:1 \n"), std::string::npos) << out.out();
    EXPECT_NE(out.err().find(noticeLine("End ISDB Test && DTV channel TRUE \n")), std::string::npos);
    // Play on the first switch only: the zaps' switch is the TV client's own.
    EXPECT_EQ(only("PlayerImpl", {"setCountry", "playCurrentProgram"}),
              (Strings{"playCurrentProgram", "setCountry 52"}));
    EXPECT_EQ(only("TvManager", {"setInputSource"}),
              (Strings{"setInputSource 28", "setInputSource 28", "setInputSource 28"}));
    // startFullScan and setScanParam are named only to show that they are not sent: the tuning is
    // one automatic scan, stopped once.
    EXPECT_EQ(only("ScanManagerImpl", {"startAutoScan", "startFullScan", "setScanParam", "stopScan"}),
              (Strings{"startAutoScan", "stopScan"}));
    const Strings channel = calls("ChannelManager");
    EXPECT_TRUE(callsInOrder(channel, {"changeToFirstService 1 1", "genMixProgList 0", "getProgramCount 2"}));
    EXPECT_EQ(callCount(channel, "programUp 2"), 10u);
}

// Seven programs after the tuning and none after the clean: the two m_nServiceNum lines give the
// counts, and the channel calls below give the order.
TEST(TvSuiteUncalled, AtscRunsItsAirTuningAndClean) {
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_TRUE(TestSuite_TV_LUMO().ATSC_Run());
    out.stop();
    for (const char* text : {"[test case] wq_atsc-air_001 : ATSC-Air Auto Tuning Pass\n",
                             "[test case] wq_atsc-air_002 : ATSC-Air Clean Channel Pass\n", "m_nServiceNum = 7",
                             "m_nServiceNum = 0\n"}) {
        EXPECT_NE(out.err().find(noticeLine(text)), std::string::npos) << text << out.err();
    }
    EXPECT_EQ(only("PlayerImpl", {"setAntennaType", "setCountry"}), (Strings{"setAntennaType 1", "setCountry 25"}));
    const Strings channel = calls("ChannelManager");
    // Indexes 0 and 6 are the first and the last of the seven programs listed. The second
    // getProgramCount 6 comes after the deletion, so it is the one that reads the emptied list.
    EXPECT_TRUE(callsInOrder(channel, {"changeProgramList", "getProgramCount 6", "getProgramInfo 0", "getProgramInfo 6",
                                       "deleteAllMainList", "getProgramCount 6"}));
    EXPECT_EQ(only("ScanManagerImpl", {"startAutoScan", "stopScan"}),
              (Strings{"startAutoScan", "stopScan", "startAutoScan", "stopScan"}));
}

TEST(TvSuiteUncalled, CountRouteSwitchAndRouteQueries) {
    TestSuite_TV_LUMO suite;
    // A value no count here is expected to have: if the first call succeeded without writing its
    // result, 1234 would reach the comparison below and fail it.
    unsigned int n = 1234;
    tvsimCalls().mark();
    OutputCapture out;
    EXPECT_TRUE(suite.GetTVChannelCount(EN_AT_COUNT_ATV, &n));
    // Kept aside because the next call writes to the same variable.
    const unsigned int atv = n;
    EXPECT_TRUE(suite.GetTVChannelCount(EN_AT_COUNT_DTV, &n));
    const unsigned int dtv = n;
    EXPECT_FALSE(suite.GetTVChannelCount(EN_AT_COUNT_DTV_TV, &n));
    // Route types to the slot of tvsim's route paths {8, 2, 16, 0} that holds them.
    EXPECT_TRUE(suite.SwitchDTVRoute(EN_AT_ROUTE_ISDB));
    // The slots count from 0: ISDB finds its 16 in slot 2 and DVB-C its 2 in slot 1. The next two
    // types are in no slot and are refused before anything is sent, so the player sees only
    // switchDtvRoute 2 and 1.
    EXPECT_TRUE(suite.SwitchDTVRoute(EN_AT_ROUTE_DVBC));
    EXPECT_FALSE(suite.SwitchDTVRoute(EN_AT_ROUTE_DVBT));
    EXPECT_FALSE(suite.SwitchDTVRoute(static_cast<EN_AT_TV_ROUTE_TYPE>(3)));
    // Starts as a real route, so that finding EN_AT_ROUTE_NONE afterwards proves that the failed
    // query overwrote it.
    EN_AT_TV_ROUTE_TYPE route = EN_AT_ROUTE_DTMB;
    EXPECT_FALSE(suite.GetDTVRoute(&route)) << "slot 0 is none of DVB-T, DVB-C, DTMB";
    out.stop();
    // Taken before the direct getProgramCount calls below, which would be recorded too and make
    // four entries of the expected two. The refused count type adds none.
    const Strings counts = only("ChannelManager", {"getProgramCount"});
    EXPECT_EQ(route, EN_AT_ROUTE_NONE);
    EXPECT_EQ(atv, unsigned(pChannelManager->getProgramCount(1)));
    EXPECT_EQ(dtv, unsigned(pChannelManager->getProgramCount(2)));
    EXPECT_NE(out.out().find("[KEMT]SourceType 1 not support \n"), std::string::npos) << out.out();
    EXPECT_NE(out.out().find("[KEMT]fail to switchDtvRoute(-1)"), std::string::npos);
    EXPECT_NE(out.out().find("[KEMT]not correct type"), std::string::npos);
    EXPECT_EQ(counts, (Strings{"getProgramCount 1", "getProgramCount 2"}));
    EXPECT_EQ(only("PlayerImpl", {"switchDtvRoute"}), (Strings{"switchDtvRoute 2", "switchDtvRoute 1"}));
}

}  // namespace
}  // namespace moresuites
