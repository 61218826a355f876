// The cases that look for particular signals, in-process against tvsim with
// --suite-signals (its scans also find the captioned digital service 5.1 and
// analogue programs on the ATV suite's test frequencies): each passes, and
// what it sent shows how it found them. Their answers from the default
// tvsim are in UnregisteredCasesTest.cpp and AtvSuiteTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ServiceConnection.h"
#include "TestSuite_ATV_LUMO.h"
#include "TestSuite_DTV_ISDB_LUMO.h"

namespace moresuites {
const std::vector<std::string> kTvsimArgs = {"--suite-signals"};

namespace {

using Strings = std::vector<std::string>;

Strings calls(const char* service) { return tvsimCalls().calls(service); }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The walk stops on 5.1, the eighth and last digital program (after 7-1 to
// 13-1): eight reads, seven steps, not the n + 1 reads of a miss.
TEST(SuiteSignals, IsdbCaptionCaseFindsServiceFiveOneAndStopsOnIt) {
    ASSERT_TRUE(pChannelManager->deleteAllMainList());
    tvsimCalls().mark();
    OutputCapture out;
    const bool passed = TestSuite_DTV_ISDB_LUMO().dtv_isdb_cc_001_Run();
    out.stop();
    EXPECT_TRUE(passed) << out.out();
    const std::string text = out.out();
    EXPECT_TRUE(has(text, "[KEMT][dtv_isdb_cc_001_Run] Find GloboHD Exist\n")) << text;
    EXPECT_FALSE(has(text, "Find GloboHD Fail")) << text;
    EXPECT_TRUE(has(text, "[KEMT][dtv_isdb_cc_001_Run] xProgramInfo.majorNum = 5 \33[0m\n")) << text;
    EXPECT_TRUE(has(text, "[KEMT][dtv_isndb_cc_001_Run]CC start is OK\n")) << text;
    EXPECT_TRUE(has(text, "[KEMT][dtv_isdb_cc_001_Run] CC stop is OK\n")) << text;
    EXPECT_EQ(out.err(), "");

    const Strings channel = calls("ChannelManager");
    EXPECT_TRUE(callsInOrder(channel, {"changeToFirstService 1 1", "getProgramCount 0", "getCurrentProgramInfo"}));
    EXPECT_EQ(callCount(channel, "getCurrentProgramInfo"), 8u);
    EXPECT_EQ(callCount(channel, "programUp 0"), 7u);
    EXPECT_EQ(calls("PlayerImpl"), (Strings{"setCountry 52", "setCcMode 1", "startCc", "setCcMode 0", "stopCc"}));
    EXPECT_TRUE(callsInOrder(calls("ScanManagerImpl"), {"startAutoScan", "stopScan"}));

    android::ProgramInfo current{};
    pChannelManager->getCurrentProgramInfo(&current);
    EXPECT_EQ(current.majorNum, 5);
    EXPECT_EQ(current.minorNum, 1);
    EXPECT_EQ(pChannelManager->getProgramCount(E_COUNT_DTV), 8);
}

// The first case tunes (the analogue list is empty), the second walks what
// it left: both see every frequency of their own and read the sound mode
// once, at their last frequency.
TEST(SuiteSignals, AtvFrequencyPresenceCasesSeeEveryTestFrequency) {
    ASSERT_TRUE(pChannelManager->deleteAllMainList());
    struct Case {
        const char* name;
        bool (TestSuite_ATV_LUMO::*run)();
        Strings subCases;
        Strings frequencies;
        size_t tunings;
        size_t readsAfterSound;  // the walk's frequency reads after the sound mode's
    };
    const Case cases[] = {
        {"ATV_006_007_008_009_010_Run", &TestSuite_ATV_LUMO::ATV_006_007_008_009_010_Run,
         {"ATV_006", "ATV_007", "ATV_008", "ATV_009", "ATV_010"}, {"55250", "403250", "567250", "747250"}, 1, 1},
        {"ATV_012_013_014_015_Run", &TestSuite_ATV_LUMO::ATV_012_013_014_015_Run,
         {"ATV_012", "ATV_013", "ATV_014", "ATV_015"}, {"48250", "375250", "783250"}, 0, 0},
    };
    TestSuite_ATV_LUMO suite;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvsimCalls().mark();
        OutputCapture out;
        const bool passed = (suite.*c.run)();
        out.stop();
        const std::string err = out.err();
        EXPECT_TRUE(passed) << err;
        for (const std::string& sub : c.subCases) {
            EXPECT_TRUE(has(err, noticeLine(sub + " Result=1 =======================  \33[0m\n\n"))) << sub;
        }
        for (const std::string& f : c.frequencies) {
            EXPECT_TRUE(has(err, noticeLine("Current Frequency = " + f + " "))) << f;
        }
        EXPECT_TRUE(has(err, noticeLine("Program Count = 11 "))) << err;
        EXPECT_TRUE(has(err, "[KEMT][TestSuite_ATV_LUMO][" + std::string(c.name) + "][Result][Pass] \n")) << err;

        EXPECT_EQ(calls("TvManager"), (Strings{"setInputSource 1"}));
        const Strings scan = calls("ScanManagerImpl");
        EXPECT_EQ(callCount(scan, "setAutoTuningStart 800000 45000 860000 0"), c.tunings);
        const Strings channel = calls("ChannelManager");
        EXPECT_TRUE(callsInOrder(channel, {"changeToFirstService 2 4", "getProgramCount 1", "programUp 0"}));
        EXPECT_EQ(callCount(channel, "programUp 0"), 11u) << "four of the default plan, seven on test frequencies";
        EXPECT_EQ(calls("AudioManager"), (Strings{"getAtvSoundMode"}));
        if (c.tunings == 0) {
            EXPECT_EQ(callCount(scan, "getCurrentFrequency"), 11u);
        }
        // The list runs up in frequency: 747250 is the last but one program, 783250 the last.
        const Strings both = tvsimCalls().calls(Strings{"ScanManagerImpl", "AudioManager"});
        const auto sound = std::find(both.begin(), both.end(), "AudioManager getAtvSoundMode");
        ASSERT_NE(sound, both.end());
        EXPECT_EQ(size_t(std::count(sound, both.end(), "ScanManagerImpl getCurrentFrequency")), c.readsAfterSound);
    }
}

}  // namespace
}  // namespace moresuites
