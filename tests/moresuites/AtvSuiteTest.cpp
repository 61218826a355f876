// Every case of the ATV suite in-process against tvsim on its cable route
// (slot 1), with digital programs in the lists: each case's verdict and what
// it sent. Also the suite details that need a refused country: the error
// lines of the ATSC cases and the performance suite's pair picks name their
// operations.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ServiceConnection.h"
#include "TestSuite_ATV_LUMO.h"
#include "TestSuite_DTV_ATSC_LUMO.h"
#include "TestSuite_Performance_LUMO.h"
#include "TestSuite_TV_LUMO.h"

namespace moresuites {
const std::vector<std::string> kTvsimArgs = {"--dtv-route", "1", "--fail-set-country"};

namespace {

using Strings = std::vector<std::string>;

class AtvSuite : public ::testing::Test {
protected:
    // Digital programs first, from a scan of their own.
    static void SetUpTestSuite() {
        OutputCapture quiet;
        pChannelManager->deleteAllMainList();
        TestSuite_DTV_ATSC_LUMO().StartDTV_ATSC_AutoTuning();
    }
    void SetUp() override {
        ASSERT_EQ(pChannelManager->getProgramCount(E_COUNT_DTV), 7);
        tvsimCalls().mark();
    }
    static Strings calls(const char* service) { return tvsimCalls().calls(service); }
    static std::string endLine(const std::string& name, int result) {
        return noticeLine(name + " Test End. Result=" + std::to_string(result) + " =======================  \33[0m\n\n");
    }
    static std::string passLine(const std::string& name) {
        return "[KEMT][TestSuite_ATV_LUMO][" + name + "][Result][Pass] \n";
    }
    static std::string failLine(const std::string& name, const std::string& reason) {
        return "[KEMT][TestSuite_ATV_LUMO][" + name + "][Result][Fail:" + reason + "][NoSettingUser] \n";
    }
    TestSuite_ATV_LUMO suite;
};

const std::string kAutoTuning = "setAutoTuningStart 800000 45000 860000 0";

// The UK pair: a clear leaves no analogue program, a tuning lists exactly the
// analogue ones among all database indexes, the digital ones left out.
TEST_F(AtvSuite, UkClearAndTuneCountTheAnalogueProgramsAmongAll) {
    OutputCapture out;
    const bool cleared = suite.UK_ATV_002_Run();
    const int32_t afterClear = pChannelManager->getProgramCount(E_COUNT_ATV);
    const bool tuned = suite.UK_ATV_001_Run();
    out.stop();
    EXPECT_TRUE(cleared) << out.err();
    EXPECT_EQ(afterClear, 0);
    EXPECT_TRUE(tuned) << out.err();
    EXPECT_NE(out.err().find(endLine("UK_ATV_002_Run", 1)), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(endLine("UK_ATV_001_Run", 1)), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(noticeLine("ATV Program Count = 4 ")), std::string::npos);
    EXPECT_NE(out.err().find(noticeLine("DTV Program Count = 7 ")), std::string::npos);
    EXPECT_EQ(suite.getCount(), 2);
    EXPECT_EQ(calls("TvManager"), (Strings{"setInputSource 1", "getTvInfo", "getCurrentDtvRoute",
                                           "setInputSource 1", "getTvInfo", "getCurrentDtvRoute"}));
    EXPECT_EQ(calls("PlayerImpl"), (Strings{"setCountry 25", "setCountry 25"}));
    const Strings scan = calls("ScanManagerImpl");
    ASSERT_GE(scan.size(), 4u);
    // The clear ends the tuning at once; the tuning polls until its end.
    EXPECT_EQ((Strings(scan.begin(), scan.begin() + 3)),
              (Strings{kAutoTuning, "getCurrentFrequency", "setAutoTuningEnd"}));
    EXPECT_TRUE(callsInOrder(scan, {kAutoTuning, "getCurrentFrequency", "isScanning", "setAutoTuningEnd"}));
    const Strings channel = calls("ChannelManager");
    EXPECT_TRUE(callsInOrder(channel, {"genMixProgList 0", "changeToFirstService 2 4", "getProgramCount 1",
                                       "getProgramCount 2", "getCurrChannelNumber", "genMixProgList 0",
                                       "changeToFirstService 2 4", "getProgramCount 1", "getProgramCount 2",
                                       "getCurrChannelNumber", "getProgramInfo 3 0 0 0",
                                       "getProgramInfo 3 0 10 0"}));
    EXPECT_EQ(callCount(channel, "getProgramInfo 3 0 11 0"), 0u) << "indexes 0 to 10: 4 + 7 programs";
}

TEST_F(AtvSuite, UkManualTuningReadsBackTheCurrentProgram) {
    OutputCapture out;
    const bool passed = suite.UK_ATV_003_Run();
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    EXPECT_NE(out.err().find(endLine("UK_ATV_003_Run", 1)), std::string::npos) << out.err();
    EXPECT_NE(out.err().find("[KEMT]AntennaType = 1 "), std::string::npos) << out.err();
    EXPECT_EQ(calls("ScanManagerImpl"), (Strings{"setManualTuningStart 800000 224250 0", "setManualTuningEnd"}));
    EXPECT_EQ(calls("PlayerImpl"), (Strings{"setCountry 25", "saveAtvProgram 0"}));
    EXPECT_TRUE(callsInOrder(calls("ChannelManager"), {"getProgramCount 1", "getProgramInfo 0 0 0 0"}));
}

// The US cases, each on the cable antenna and with its own country; the
// first failing check would end a case at once.
TEST_F(AtvSuite, UsCasesTuneClearAndTuneByHand) {
    struct Case {
        const char* name;
        bool (TestSuite_ATV_LUMO::*run)();
        Strings player;
        Strings scan;  // in order
        int32_t atvAfter;
        size_t listings;  // reads of database index 0
    };
    const Case cases[] = {
        {"US_ATV_001_Run", &TestSuite_ATV_LUMO::US_ATV_001_Run, {"setAntennaType 2", "setCountry 55"},
         {kAutoTuning, "isScanning", "setAutoTuningEnd"}, 4, 0},
        {"US_ATV_002_Run", &TestSuite_ATV_LUMO::US_ATV_002_Run, {"setAntennaType 2", "setCountry 55"},
         {kAutoTuning, "setAutoTuningEnd"}, 0, 1},
        {"US_ATV_004_Run", &TestSuite_ATV_LUMO::US_ATV_004_Run, {"setAntennaType 2", "setCountry 52"},
         {kAutoTuning, "isScanning", "setAutoTuningEnd"}, 4, 1},
        // The program tuned by hand at 45000 kHz is saved beside the four.
        {"US_ATV_003_Run", &TestSuite_ATV_LUMO::US_ATV_003_Run,
         {"setAntennaType 2", "setCountry 55", "saveAtvProgram 0"},
         {"setManualTuningStart 800000 45000 0", "setManualTuningEnd"}, 5, 0},
        {"US_ATV_005_Run", &TestSuite_ATV_LUMO::US_ATV_005_Run, {"setAntennaType 2", "setCountry 52"},
         {kAutoTuning, "setAutoTuningEnd"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvsimCalls().mark();
        OutputCapture out;
        const bool passed = (suite.*c.run)();
        out.stop();
        EXPECT_TRUE(passed) << out.err();
        EXPECT_NE(out.err().find(passLine(c.name) + endLine(c.name, 1)), std::string::npos) << out.err();
        EXPECT_EQ(calls("PlayerImpl"), c.player);
        EXPECT_TRUE(callsInOrder(calls("ScanManagerImpl"), c.scan));
        EXPECT_EQ(pChannelManager->getProgramCount(E_COUNT_ATV), c.atvAfter);
        EXPECT_EQ(callCount(calls("ChannelManager"), "getProgramInfo 3 0 0 0"), c.listings);
    }
    EXPECT_EQ(suite.getCount(), 5);
}

// Direct tuning from the lowest to the highest channel stops at the first
// stable signal and saves it.
TEST_F(AtvSuite, UsDirectTuningSavesTheFirstStableChannel) {
    {
        OutputCapture quiet;
        suite.US_ATV_004_Run();
    }
    tvsimCalls().mark();
    OutputCapture out;
    const bool passed = suite.US_ATV_006_Run();
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    EXPECT_NE(out.err().find(noticeLine("iChannelMinValue=2 iChannelMaxValue=5 ")), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(passLine("US_ATV_006_Run") + endLine("US_ATV_006_Run", 1)), std::string::npos);
    EXPECT_EQ(calls("ScanManagerImpl"),
              (Strings{"getProgramControl 9 0 0", "getProgramControl 10 0 0", "startNtscDirectTune 2 0"}));
    EXPECT_EQ(calls("PlayerImpl"), (Strings{"setAntennaType 2", "isSignalStable", "isSignalStable", "saveAtvProgram 2"}));
    EXPECT_TRUE(callsInOrder(calls("ChannelManager"), {"genMixProgList 0", "getProgramCount 1",
                                                       "getCurrChannelNumber", "getProgramInfo 0 0 0 0"}));
}

// Ten selections over the analogue numbers (from the head again), ten steps
// up and ten down on the loop of all programs, then the volume of source 0
// ten steps up and ten down.
TEST_F(AtvSuite, ZappingAndVolumeSteps) {
    pAudioManager->setAudioVolume(0, 40);
    tvsimCalls().mark();
    OutputCapture out;
    const bool passed = suite.ATV_001_003_Run();
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    EXPECT_NE(out.err().find(noticeLine("After volume up. Volume = 50 ")), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(noticeLine("After volume down. Volume = 40 ")), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(passLine("ATV_001_003_Run") + endLine("ATV_001_003_Run", 1)), std::string::npos);
    const Strings channel = calls("ChannelManager");
    EXPECT_TRUE(callsInOrder(channel, {"changeToFirstService 2 4", "selectProgram 2 0 0", "selectProgram 3 0 0",
                                       "selectProgram 4 0 0", "selectProgram 5 0 0", "selectProgram 2 0 0",
                                       "selectProgram 3 0 0", "selectProgram 4 0 0", "selectProgram 5 0 0",
                                       "selectProgram 2 0 0", "selectProgram 3 0 0"}));
    EXPECT_EQ(callCount(channel, "programUp 0"), 10u);
    EXPECT_EQ(callCount(channel, "programDown 0"), 10u);
    Strings volume;
    for (const std::string& c : calls("AudioManager")) {
        if (c.rfind("setAudioVolume", 0) == 0 || c.rfind("getAudioVolume", 0) == 0) volume.push_back(c);
    }
    Strings expected = {"getAudioVolume 0"};
    for (int v = 41; v <= 50; ++v) expected.push_back("setAudioVolume 0 " + std::to_string(v));
    expected.push_back("getAudioVolume 0");
    for (int v = 49; v >= 40; --v) expected.push_back("setAudioVolume 0 " + std::to_string(v));
    expected.push_back("getAudioVolume 0");
    EXPECT_EQ(volume, expected);
    EXPECT_EQ(callCount(calls("PlayerImpl"), "getVideoStandard"), 30u);
}

// tvsim's analogue programs lie on none of the test frequencies: every
// sub-case is 0, and the first case goes on to its result.
TEST_F(AtvSuite, FrequencyPresenceFindsNoneOfItsFrequencies) {
    {
        OutputCapture quiet;
        suite.UK_ATV_001_Run();
    }
    tvsimCalls().mark();
    OutputCapture out;
    const bool first = suite.ATV_006_007_008_009_010_Run();
    const bool second = suite.ATV_012_013_014_015_Run();
    out.stop();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    for (const char* sub : {"ATV_006", "ATV_007", "ATV_008", "ATV_009", "ATV_010", "ATV_012", "ATV_013",
                            "ATV_014", "ATV_015"}) {
        EXPECT_NE(out.err().find(noticeLine(std::string(sub) + " Result=0 =======================  \33[0m\n\n")),
                  std::string::npos)
            << sub;
    }
    EXPECT_NE(out.err().find(failLine("ATV_006_007_008_009_010_Run", "NO freq exit")), std::string::npos);
    EXPECT_NE(out.err().find(failLine("ATV_012_013_014_015_Run", "NO freq exit")), std::string::npos);
    const Strings scan = calls("ScanManagerImpl");
    EXPECT_EQ(callCount(scan, "getCurrentFrequency"), 8u) << "one per analogue program, in each case";
    EXPECT_EQ(callCount(calls("ChannelManager"), "programUp 0"), 8u);
    EXPECT_EQ(callCount(calls("AudioManager"), "getAtvSoundMode"), 0u);
}

TEST_F(AtvSuite, RunPassesItsFourCasesInOrder) {
    OutputCapture out;
    const int32_t result = suite.run();
    out.stop();
    EXPECT_EQ(result, 1) << out.err();
    EXPECT_EQ(suite.getCount(), 4);
    size_t at = 0;
    for (const char* name : {"UK_ATV_001_Run", "UK_ATV_002_Run", "UK_ATV_003_Run", "ATV_001_003_Run"}) {
        const size_t end = out.err().find(endLine(name, 1), at);
        EXPECT_NE(end, std::string::npos) << name << out.err();
        if (end != std::string::npos) at = end;
    }
}

// Error lines name the operation they come from, lambdas included: the
// ATSC cases of the TV suite (the country is refused) and the analogue pair
// pick of the performance suite (no analogue program left).
TEST_F(AtvSuite, ErrorLinesFromLambdasNameTheirOperation) {
    OutputCapture out;
    const bool atsc = TestSuite_TV_LUMO().ATSC_Run();
    suite.UK_ATV_002_Run();
    const bool pick = TestSuite_Performance_LUMO().changeATVChannel(E_KAPI_VIDEOSTANDARD_NTSC_M,
                                                                     E_KAPI_VIDEOSTANDARD_PAL_M);
    out.stop();
    EXPECT_FALSE(atsc);
    EXPECT_TRUE(pick) << "too few programs is a setup shortfall";
    const std::string err = out.err();
    EXPECT_NE(err.find("[Error][StartDTVAutoTuning:"), std::string::npos) << err;
    EXPECT_NE(err.find("[Error][ATSC_Run:"), std::string::npos) << err;
    EXPECT_NE(err.find("TestSuite/src/TestSuite_TV_LUMO.cpp)]StartDTVAutoTuning Fail!\n"), std::string::npos) << err;
    for (const char* standard : {"PAL", "NTSC"}) {
        EXPECT_NE(err.find(std::string("[Error][changeATVChannel:")), std::string::npos);
        EXPECT_NE(err.find(std::string("Performance_LUMO.cpp)][START ATV CHANNEL CHANGE FAILED][Not enough ATV "
                                       "Channel][E_KAPI_VIDEOSTANDARD_") + standard + "]"),
                  std::string::npos)
            << standard << err;
    }
    EXPECT_EQ(err.find("operator()"), std::string::npos) << err;
}

// The TV suite's channel change switches with the TV client's own call:
// no pause, no check of the current source, no program selected.
TEST_F(AtvSuite, TvChannelChangeSwitchesWithTheTvClientsCall) {
    {
        OutputCapture quiet;
        suite.UK_ATV_001_Run();
    }
    tvsimCalls().mark();
    OutputCapture out;
    const bool passed = TestSuite_TV_LUMO().TVChannelChange(EN_AT_INPUT_SOURCE_ATV, 1);
    out.stop();
    EXPECT_TRUE(passed);
    EXPECT_EQ(out.out().find("[KEMT]SetInputSource Fail"), std::string::npos);
    EXPECT_NE(out.out().find("[KEMT]ATV serviceNum=4\n"), std::string::npos) << out.out();
    EXPECT_EQ(calls("TvManager"), (Strings{"setInputSource 1"}));
    Strings channel;
    for (const std::string& c : calls("ChannelManager")) {
        if (c.rfind("getProgramInfo", 0) != 0) channel.push_back(c);
    }
    Strings expected = {"getProgramCount 1"};
    for (int i = 0; i < 10; ++i) expected.push_back("programUp 1");
    EXPECT_EQ(channel, expected);
}

// A hostile count cannot make the listing loop without bound.
TEST_F(AtvSuite, ListingIsBoundedWhateverTheCount) {
    OutputCapture quiet;
    const int listed = suite.getATVServiceCountInList(INT_MAX);
    quiet.stop();
    // Indexes past the lists read as zeroed (analogue) programs; the seven
    // digital ones do not count.
    EXPECT_EQ(listed, kAtMaxListedPrograms - 7);
    EXPECT_EQ(callCount(calls("ChannelManager"), "getProgramInfo 3 0 4095 0"), 1u);
    EXPECT_EQ(callCount(calls("ChannelManager"), "getProgramInfo 3 0 4096 0"), 0u);
}

}  // namespace
}  // namespace moresuites
