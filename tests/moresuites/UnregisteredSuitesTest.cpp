// The suites that the program builds but does not register, in-process
// against one tvsim (ATSC route): the input-block masks, the others' cases.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <databasemanager/DatabaseSetting.h>

#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ProcessHarness.h"
#include "ServiceConnection.h"
#include "TestSuite_ATSC_InputBlock_LUMO.h"
#include "TestSuite_ATSC_VChip_LUMO.h"
#include "TestSuite_ATV_LUMO.h"
#include "TestSuite_ChannelChange_PIP_POP_LUMO.h"
#include "TestSuite_DTV_ATSC_LUMO.h"
#include "TestSuite_DTV_ISDB_LUMO.h"
#include "TestSuite_InputSourceChange_LUMO.h"
#include "TestSuite_Video_LUMO.h"

namespace moresuites {
// The list is empty, so this program asks for no tvsim arguments beyond the defaults.
const std::vector<std::string> kTvsimArgs = {};
}

namespace {

using android::Parcel;
using moresuites::tvsimCalls;

// Fetches the whole V-Chip block through the database manager's parcel interface, not through the
// suite under test, so the tests have an independent view of what was stored. The query names the
// block and its size, and the reply must decode to exactly the struct's size. EXPECT is used
// because gtest's fatal assertions work only in functions that return void.
ST_VCHIP_SETTING readBlock() {
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingQuery(request, E_VCHIP_SETTING_MODE, android::kVChipSettingSize);
    pDatabaseManager->getDatabaseSetting(request, &reply);
    ST_VCHIP_SETTING block;
    EXPECT_TRUE(android::readDatabaseSettingReply(reply, &block, sizeof block));
    return block;
}

// Stores the whole block at once, so a test that wants to change one field reads the block first,
// edits its copy and writes that back. The reply is not looked at; a write that did not take shows
// only in a later readBlock.
void writeBlock(const ST_VCHIP_SETTING& block) {
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingBlock(request, E_VCHIP_SETTING_MODE, &block, sizeof block);
    pDatabaseManager->setDatabaseSetting(request, &reply);
}

// Each source's bit in both masks, and nothing else of the block changes.
TEST(InputBlock, SetsAndClearsTheSourceBitInBothMasksOnly) {
    ST_VCHIP_SETTING seeded;
    // A non-zero pattern in every byte makes a stray write to any other field show in the memcmp
    // checks below. Zeros would hide code that clears too much.
    memset(&seeded, 0x5A, sizeof seeded);
    // The item mask starts with every bit of the table clear and only the unowned bit set. That
    // bit must survive each set and each clear, which a plain assignment of the mask would not
    // manage.
    seeded.u16InputBlockItem = 0x0040;       // bit 6 belongs to no source
    seeded.u16InputBlockItem_Loop = 0x0001;  // DTV only in the loop mask
    writeBlock(seeded);

    TestSuite_ATSC_InputBlock_LUMO suite;
    // Pairs a source with the single bit it is expected to own in both 16-bit masks.
    struct Row {
        EN_AT_INPUT_SOURCE_TYPE source;
        uint16_t mask;
    };
    // The rows share one stored block, so each starts from what the previous one left. For DTV the
    // item mask goes 0x0040, 0x0041, 0x0040, while the loop mask goes 0x0001, 0x0001, 0x0000:
    // setting leaves its bit as it was, and clearing removes it.
    for (const Row& row : {Row{EN_AT_INPUT_SOURCE_DTV, 0x0001}, Row{EN_AT_INPUT_SOURCE_YPBPR, 0x0002},
                           Row{EN_AT_INPUT_SOURCE_VGA, 0x0004}, Row{EN_AT_INPUT_SOURCE_HDMI, 0x0008},
                           Row{EN_AT_INPUT_SOURCE_HDMI2, 0x0010}, Row{EN_AT_INPUT_SOURCE_HDMI3, 0x0020},
                           Row{EN_AT_INPUT_SOURCE_CVBS, 0x0080}}) {
        SCOPED_TRACE(row.source);
        const ST_VCHIP_SETTING before = readBlock();
        // The answer must follow the item mask alone. In the DTV row the loop mask already holds
        // 0x0001, but the item bit is clear, so false is expected.
        EXPECT_EQ(suite.getInputBlock(row.source), (before.u16InputBlockItem & row.mask) != 0);
        // Fatal on failure, since the comparisons that follow mean nothing if the block was not
        // written.
        ASSERT_TRUE(suite.setInputBlock(true, row.source));
        // Starting from the block as read, only the two masks are changed, so the memcmp demands
        // that every other byte stays the same.
        ST_VCHIP_SETTING expected = before;
        expected.u16InputBlockItem |= row.mask;
        expected.u16InputBlockItem_Loop |= row.mask;
        ST_VCHIP_SETTING after = readBlock();
        EXPECT_EQ(memcmp(&after, &expected, sizeof after), 0);
        EXPECT_TRUE(suite.getInputBlock(row.source));

        ASSERT_TRUE(suite.setInputBlock(false, row.source));
        // The complement is computed as an int, so the cast brings it back to 16 bits: for mask
        // 0x0008 it gives 0xFFF7. The expectation goes on from the set state, not from the earlier
        // reading, because a loop bit that was set beforehand must be cleared too.
        expected.u16InputBlockItem &= uint16_t(~row.mask);
        expected.u16InputBlockItem_Loop &= uint16_t(~row.mask);
        after = readBlock();
        EXPECT_EQ(memcmp(&after, &expected, sizeof after), 0);
        EXPECT_FALSE(suite.getInputBlock(row.source));
    }
    // The loop mask alone does not block.
    ST_VCHIP_SETTING loopOnly = readBlock();
    // Writes a state that setInputBlock does not leave behind, as it moves both masks together:
    // the HDMI bit 0x0008 is set in the loop mask and clear in the item mask.
    loopOnly.u16InputBlockItem_Loop |= 0x0008;
    loopOnly.u16InputBlockItem &= uint16_t(~0x0008);
    writeBlock(loopOnly);
    EXPECT_FALSE(suite.getInputBlock(EN_AT_INPUT_SOURCE_HDMI));
}

// ATV stands for a source without a bit. The block may hold anything at the start, since it is
// only compared with itself before and after.
TEST(InputBlock, RejectsASourceOutsideTheTableAndWritesNothing) {
    TestSuite_ATSC_InputBlock_LUMO suite;
    const ST_VCHIP_SETTING before = readBlock();
    OutputCapture out;
    EXPECT_FALSE(suite.setInputBlock(true, EN_AT_INPUT_SOURCE_ATV));
    // False is also the normal answer for a source that is not blocked, so the refusal can be told
    // apart only by the error line checked below.
    EXPECT_FALSE(suite.getInputBlock(EN_AT_INPUT_SOURCE_ATV));
    // The run is expected to return 1 even though it writes an error line of its own, so the
    // return value does not show the refusal.
    EXPECT_EQ(suite.run(), 1);
    // The capture ends before the expectations, so the text searched below is complete and gtest's
    // own messages stay out of it.
    out.stop();
    const ST_VCHIP_SETTING after = readBlock();
    EXPECT_EQ(memcmp(&after, &before, sizeof after), 0);
    const std::string line = " unknown test input source type ![FAIL] \n\33[m \n";
    EXPECT_NE(out.err().find("[Error][setInputBlock:"), std::string::npos) << out.err();
    EXPECT_NE(out.err().find("[Error][getInputBlock:"), std::string::npos) << out.err();
    // Source path and message are matched as one piece, which ties the text to the suite's file.
    // The other searches stop after the function name and leave out what follows the colon.
    EXPECT_NE(out.err().find("TestSuite/src/TestSuite_ATSC_InputBlock_LUMO.cpp)]" + line), std::string::npos) << out.err();
    EXPECT_NE(out.err().find("[Error][run:"), std::string::npos) << out.err();
}

// The ratio is read after both suites have run, so the check also needs the V-Chip suite to leave
// it alone. It is seen from two sides: the value held by the picture manager and the number that
// the video suite printed.
TEST(Unregistered, VideoAndVChipPassAndTheVideoSuiteLeavesRatio8) {
    OutputCapture out;
    EXPECT_EQ(TestSuite_Video_LUMO().run(), 1);
    EXPECT_EQ(TestSuite_ATSC_VChip_LUMO().run(), 1);
    out.stop();
    EXPECT_EQ(pPictureManager->getAspectRatio(), E_AR_14x9);
    EXPECT_NE(out.err().find("[KEMT][TestSuite_ATSC_VChip_LUMO][run][Result][Pass] \n"), std::string::npos);
    EXPECT_NE(out.out().find("aspect Ratio:8 TestSuite/src/TestSuite_Video_LUMO.cpp virtual int TestSuite_Video_LUMO::run() "),
              std::string::npos)
        << out.out();
}

// The present sources of the table are switched to (SCART is not there), and
// the run ends on DTV.
TEST(Unregistered, InputSourceChangeVisitsThePresentSourcesAndEndsOnDtv) {
    OutputCapture out;
    EXPECT_EQ(TestSuite_InputSourceChange_LUMO().run(), 1);
    out.stop();
    // Asks the TV manager itself, so the end state does not rest on what the suite printed.
    EXPECT_EQ(android::TvManager::getCurrentInputSource(), EN_AT_INPUT_SOURCE_DTV);
    for (int source : {28, 1, 2, 16, 24}) {
        // The trailing space ends the number: without it, a search for source 1 would also be met
        // by "Inputsource:16", and one for 2 by "Inputsource:24" or "Inputsource:28".
        EXPECT_NE(out.out().find("Inputsource:" + std::to_string(source) + " "), std::string::npos) << source;
    }
    // 20 is the number of the source that is skipped, so its line must not appear at all.
    EXPECT_EQ(out.out().find("Inputsource:20 "), std::string::npos);
    EXPECT_NE(out.out().find("Switching input:\n1080P\n"), std::string::npos) << out.out();
    EXPECT_NE(out.out().find("==============VerifySwitchInput pass========================\n"), std::string::npos);
}

TEST(Unregistered, AtscRunsItsEightCases) {
    OutputCapture out;
    TestSuite_DTV_ATSC_LUMO suite;
    // The result is kept in a variable so that the capture can be stopped first; the captured
    // error text is then ready to go with a failure.
    const int32_t result = suite.run();
    out.stop();
    EXPECT_EQ(result, 1) << out.err();
    for (const char* title : {"[test case] wq_atsc-air_001 : ATSC-Air Auto Tuning",
                              "[test case] wq_atsc-air_002 : ATSC-Air Clean Channel",
                              "[test case] wq_atsc-air_003 : ATSC-Air Manual Tuning",
                              "[test case] wq_atsc-air_004 : ATSC-Air Channel Change",
                              "[test case] wq_atsc-cable_011 : ATSC-Cable Channel Change"}) {
        // The title is searched together with its " Pass" ending, so a case that ran but failed
        // does not satisfy the check.
        EXPECT_NE(out.err().find(std::string(title) + " Pass\n"), std::string::npos) << title;
    }
    // This line goes to standard output, unlike the case results above, which are looked for in
    // the error stream.
    EXPECT_NE(out.out().find("\33[0;35m[KEMT] xProgramInfo.number = 8 \33[0m\n"), std::string::npos);
}

// Brazil's captioned service 5.1 is not in tvsim's list: the caption case
// walks the list once more than its length and fails; the scan case passes.
TEST(Unregistered, IsdbScanPassesAndTheCaptionCaseMissesItsService) {
    OutputCapture out;
    TestSuite_DTV_ISDB_LUMO suite;
    // The whole run comes first and returns 1; the cases are then called singly on the same suite,
    // so that each one's own result can be seen.
    EXPECT_EQ(suite.run(), 1);
    EXPECT_TRUE(suite.isdbt_001_Run());
    EXPECT_FALSE(suite.dtv_isdb_cc_001_Run());
    EXPECT_TRUE(suite.isdbt_004_Run());
    out.stop();
    EXPECT_NE(out.out().find("[KEMT][dtv_isdb_cc_001_Run] Find GloboHD Fail\n"), std::string::npos) << out.out();
    // The tag is spelled "isndb" here and "isdb" in the line above. Both must match the suite's
    // output letter for letter.
    EXPECT_NE(out.out().find("[KEMT][dtv_isndb_cc_001_Run]CC start is OK\n"), std::string::npos) << out.out();
    // No failed channel change may be logged: the caption case fails because its search finds
    // nothing, not because a step to another channel went wrong.
    EXPECT_EQ(out.out().find("change channel fail"), std::string::npos) << out.out();
}

// With the digital list empty the ATSC route's listing counts right.
TEST(Unregistered, AtvTunesZapsAndStepsTheVolume) {
    // Programs left by earlier tests would be counted as analogue ones, so the lists are emptied
    // first. The assertion is fatal because the counts in the cases depend on it.
    ASSERT_TRUE(pChannelManager->deleteAllMainList());
    OutputCapture out;
    // One suite object serves all three cases, because its counter adds up across them and is
    // expected to reach 3.
    TestSuite_ATV_LUMO suite;
    EXPECT_TRUE(suite.UK_ATV_001_Run());
    EXPECT_TRUE(suite.UK_ATV_002_Run());
    EXPECT_TRUE(suite.ATV_001_003_Run());
    out.stop();
    EXPECT_EQ(suite.getCount(), 3);
    EXPECT_NE(out.err().find("UK_ATV_001_Run Test End. Result=1 =======================  \33[0m\n\n"),
              std::string::npos)
        << out.err();
    EXPECT_NE(out.err().find("[KEMT][TestSuite_ATV_LUMO][ATV_001_003_Run][Result][Pass] \n"), std::string::npos)
        << out.err();
}

// On the ATSC route the listing reads the current program for every index:
// with digital programs in the lists the UK tuning case counts them all as
// analogue and fails.
TEST(Unregistered, AtvListingOnTheAtscRouteReadsTheCurrentProgramForEveryIndex) {
    OutputCapture out;
    pChannelManager->deleteAllMainList();
    // Fills the emptied lists with digital programs, which sets up the condition for the wrong
    // count.
    TestSuite_DTV_ATSC_LUMO().StartDTV_ATSC_AutoTuning();
    TestSuite_ATV_LUMO suite;
    // The mark is set after the scan, so the calls counted below are those of the tuning case and
    // not those of the set-up.
    tvsimCalls().mark();
    const bool passed = suite.UK_ATV_001_Run();
    out.stop();
    EXPECT_FALSE(passed);
    EXPECT_NE(out.err().find("[Error][UK_ATV_001_Run:"), std::string::npos) << out.err();
    // The case wants 4 programs and counts 11. The same 11 returns below as the number of
    // getProgramInfo calls, one for each index of the list.
    EXPECT_NE(out.err().find(")]There is supposed 4 ATV programs in list, but 11 programs only. "), std::string::npos)
        << out.err();
    const std::vector<std::string> channel = tvsimCalls().calls("ChannelManager");
    EXPECT_EQ(moresuites::callCount(channel, "getProgramInfo 2"), 11u) << "by index, the current number 2";
    // A listing that asked for its entries by number would have produced this call for program 3.
    // Its absence, together with 11 calls for number 2, shows that the index had no effect.
    EXPECT_EQ(moresuites::callCount(channel, "getProgramInfo 3 0 0 0"), 0u);
}

// The US tuning case lists the same way and fails for the same reason, with
// its own fail line.
TEST(Unregistered, UsAtvTuningOnTheAtscRouteFailsWhileDigitalProgramsExist) {
    OutputCapture out;
    pChannelManager->deleteAllMainList();
    TestSuite_DTV_ATSC_LUMO().StartDTV_ATSC_AutoTuning();
    TestSuite_ATV_LUMO suite;
    tvsimCalls().mark();
    const bool passed = suite.US_ATV_004_Run();
    out.stop();
    EXPECT_FALSE(passed);
    EXPECT_NE(out.err().find("[Error][US_ATV_004_Run:"), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(")]There is supposed 4 ATV programs in list, but 11 programs only. "), std::string::npos)
        << out.err();
    // The summary line carries the reason for the failure, so a failure on some other ground would
    // not match.
    EXPECT_NE(out.err().find("[KEMT][TestSuite_ATV_LUMO][US_ATV_004_Run][Result][Fail:number of ATV programs not "
                             "correct][NoSettingUser] \n"),
              std::string::npos)
        << out.err();
    // Makes sure that the case does not go on to report a pass after its fail line.
    EXPECT_EQ(out.err().find("[KEMT][TestSuite_ATV_LUMO][US_ATV_004_Run][Result][Pass]"), std::string::npos);
    const std::vector<std::string> channel = tvsimCalls().calls("ChannelManager");
    EXPECT_EQ(moresuites::callCount(channel, "getProgramInfo 2"), 11u) << "by index, the current number 2";
    EXPECT_EQ(moresuites::callCount(channel, "getProgramInfo 3 0 0 0"), 0u);
    // The country is set exactly once, and the call is recorded under the player, not under the
    // channel manager.
    EXPECT_EQ(moresuites::callCount(tvsimCalls().calls("PlayerImpl"), "setCountry 52"), 1u);
}

// The PIP and POP cases that the channel-change run leaves out: each window
// opens and closes (PIP twice, on DTV and on HDMI), and the channel steps run
// in it.
TEST(Unregistered, PipAndPopCasesOpenTheirWindowsAndZap) {
    OutputCapture out;
    // All cases share one suite and the same tvsim, and their order matters: CH_011 passes
    // straight after CH_010 and again after CH_012, but fails once CH_013 to CH_015 have run.
    TestSuite_ChannelChange_PIP_POP_LUMO suite;
    EXPECT_TRUE(suite.CH_010_RUN());
    EXPECT_TRUE(suite.CH_011_RUN());
    EXPECT_TRUE(suite.CH_012_RUN());
    EXPECT_TRUE(suite.CH_011_RUN());
    EXPECT_TRUE(suite.CH_013_RUN());
    EXPECT_TRUE(suite.CH_014_RUN());
    EXPECT_TRUE(suite.CH_015_RUN());
    EXPECT_FALSE(suite.CH_011_RUN());  // POP is open, not PIP
    out.stop();
    for (const char* num : {"010", "011", "012", "013", "014", "015"}) {
        // The search proves at least one pass for each number. CH_011 therefore meets it through
        // its earlier calls, and its last, failing call is checked by the FAIL line further down.
        EXPECT_NE(out.err().find(std::string("CH_") + num + " Test End. Result: PASS =================== \n"),
                  std::string::npos)
            << num;
    }
    EXPECT_NE(out.err().find("Set POP main/sub source successfully\n"), std::string::npos);
    EXPECT_NE(out.err().find(")]Disable PIP Fail\n\33[m \n"), std::string::npos);
    EXPECT_NE(out.err().find(")]CH_011 Test End. Result: FAIL ======================\33[m \n"), std::string::npos);
}

}  // namespace
