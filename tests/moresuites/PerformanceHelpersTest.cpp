// The channel helpers of the performance suite in-process against tvsim:
// the pair each pick takes, the selections and reads it sends, and the
// average and criterion lines of each direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ServiceConnection.h"
#include "TestSuite_DTV_ATSC_LUMO.h"
#include "TestSuite_Performance_LUMO.h"

namespace moresuites {
namespace {

using Strings = std::vector<std::string>;

// Returns one service's logged calls of one operation, in log order, counted from the last mark().
// A bare name or a name followed by a space matches, so a longer operation name with the same
// beginning is left out.
Strings callsOf(const char* service, const std::string& op) {
    Strings out;
    for (const std::string& c : tvsimCalls().calls(service)) {
        // rfind with position 0 is a prefix test: it looks at the start of the entry and nowhere
        // else, so an operation name among the arguments does not count.
        if (c == op || c.rfind(op + " ", 0) == 0) out.push_back(c);
    }
    return out;
}

// Five timed changes each way after the end program was selected once.
Strings fiveRounds(const std::string& end, const std::string& start) {
    // The untimed selection comes first, so the result holds 1 + 5 * 2 = 11 entries and both
    // begins and ends with the end program.
    Strings out = {end};
    for (int i = 0; i < 5; ++i) out.insert(out.end(), {start, end});
    return out;
}

// The scanned lists are shared by every case of the suite and are made once, before the first one.
// The cases spell out the program numbers and indexes of these lists, so none of them may change
// the lists.
class PerformanceHelpers : public ::testing::Test {
protected:
    // Both lists scanned: four analogue programs (NTSC-M and PAL-M by turns)
    // and seven digital ones.
    static void SetUpTestSuite() {
        OutputCapture quiet;
        // All suites of this binary use one tvsim, so channels left by an earlier one would shift
        // the numbers and indexes expected below.
        pChannelManager->deleteAllMainList();
        TestSuite_DTV_ATSC_LUMO().StartDTV_ATSC_AutoTuning();
        TestSuite_Performance_LUMO().autoScan(EN_AT_INPUT_SOURCE_ATV);
    }
    // Without a new mark the exact call lists would also hold the scans' calls and those of the
    // case before.
    void SetUp() override { tvsimCalls().mark(); }
    std::string notice(const std::string& text) const { return noticeLine(text); }
};

// NTSC to PAL: entry 0 of the NTSC list (2) and entry 1 of the PAL list (5).
TEST_F(PerformanceHelpers, AnaloguePickTakesTheStandardsListsEntries) {
    OutputCapture out;
    const bool passed = TestSuite_Performance_LUMO().changeATVChannel(E_KAPI_VIDEOSTANDARD_NTSC_M,
                                                                       E_KAPI_VIDEOSTANDARD_PAL_M);
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    EXPECT_EQ(callsOf("PlayerImpl", "setAntennaType"), (Strings{"setAntennaType 1"}));
    // Source 1 is ATV in the suite's source titles, and 28, seen in the digital cases, is DTV.
    EXPECT_EQ(callsOf("TvManager", "isSignalStable"), (Strings{"isSignalStable 1"}));
    // The switch resumes the current channel (2), then the sort selects each.
    Strings selections = {"selectProgram 2 0 0", "selectProgram 2 0 0", "selectProgram 3 0 1", "selectProgram 4 0 2",
                          "selectProgram 5 0 3"};
    // The end program is the first argument: 5 at index 3, then 2 at index 0. The middle 0 is the
    // analogue type; digital selections have 1 there.
    const Strings rounds = fiveRounds("selectProgram 5 0 3", "selectProgram 2 0 0");
    selections.insert(selections.end(), rounds.begin(), rounds.end());
    // The whole list is compared, 5 + 11 = 16 selections, so an extra, missing or reordered one
    // fails.
    EXPECT_EQ(callsOf("ChannelManager", "selectProgram"), selections);
    // Four reads fit the four analogue programs of the sort; the selection that resumes channel 2
    // adds none.
    EXPECT_EQ(callsOf("PlayerImpl", "getVideoStandard").size(), 4u);
    const std::string atv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_ATV]";
    // Both notices form one search string, so they must stand next to each other and in this
    // order. The misspelt word is part of the output and has to match as it is.
    EXPECT_NE(out.err().find(notice(" [PRGORAM 0][2.0]\n") + notice(" [PRGORAM 1][5.0]\n")), std::string::npos);
    // The line about program 0 describes the change back into it, so the titles run from PAL to
    // NTSC although the pick asked for NTSC to PAL.
    EXPECT_NE(out.err().find(notice(atv + "[E_KAPI_VIDEOSTANDARD_PAL_M TO E_KAPI_VIDEOSTANDARD_NTSC_M][PROGRAM 0][Criteria][5000]\n")),
              std::string::npos)
        << out.err();
    EXPECT_NE(out.err().find(notice(atv + "[E_KAPI_VIDEOSTANDARD_NTSC_M TO E_KAPI_VIDEOSTANDARD_PAL_M][PROGRAM 1][Criteria][5000]\n")),
              std::string::npos);
    EXPECT_NE(out.err().find(notice(atv + "[Start to End][Success]\n")), std::string::npos);
}

// H.264 on different multiplexes: 10-1 on RF 23 and 11-1 on RF 24.
TEST_F(PerformanceHelpers, DigitalPickTakesTwoProgramsOfTheVideoTypeOnDifferentMultiplexes) {
    OutputCapture out;
    const bool passed = TestSuite_Performance_LUMO().changeDTVChannel(E_DIFFERENT_MUTS, E_VIDEOTYPE_H264,
                                                                       E_NO_SCRAMBLE);
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    EXPECT_EQ(callsOf("TvManager", "isSignalStable"), (Strings{"isSignalStable 28"}));
    Strings selections;
    // The sort selects each of the seven digital programs once, and these calls are logged without
    // an index. The timed ones carry it: number less 7, so 10 has index 3 and 11 has index 4.
    for (int n = 7; n <= 13; ++n) selections.push_back("selectProgram " + std::to_string(n) + " 1");
    const Strings rounds = fiveRounds("selectProgram 11 1 4", "selectProgram 10 1 3");
    selections.insert(selections.end(), rounds.begin(), rounds.end());
    EXPECT_EQ(callsOf("ChannelManager", "selectProgram"), selections);
    const std::string dtv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_DTV]";
    // Both programs are of the requested video type, so the same title stands on each side of TO.
    EXPECT_NE(out.err().find(notice(dtv + "[E_DIFFERENT_MUTS][E_VIDEOTYPE_H264 TO E_VIDEOTYPE_H264][PROGRAM 1][Criteria][5000]\n")),
              std::string::npos)
        << out.err();
}

// Scrambled to free: scrambled entry 0 (12-1), free entry 1 (8-1).
TEST_F(PerformanceHelpers, ScrambledToFreePickAndItsLines) {
    OutputCapture out;
    const bool passed = TestSuite_Performance_LUMO().changeDTVChannel(E_DIFFERENT_MUTS, E_VIDEOTYPE_NONE,
                                                                       E_SINGLE_SCRAMBLE);
    out.stop();
    EXPECT_TRUE(passed) << out.err();
    const Strings selections = callsOf("ChannelManager", "selectProgram");
    // This has to be an ASSERT: with fewer than 7 entries the iterator begin() + 7 below would lie
    // past the end. The sort gives 7 selections and the rounds give 11.
    ASSERT_EQ(selections.size(), 7u + 11u);
    // Only the part after the sort is compared. The free program 8 is the end, so it is selected
    // first and last.
    EXPECT_EQ(Strings(selections.begin() + 7, selections.end()),
              fiveRounds("selectProgram 8 1 1", "selectProgram 12 1 5"));
    const std::string dtv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_DTV]";
    // Both records carry the requested scramble type.
    EXPECT_NE(out.err().find(notice(dtv + "[E_SINGLE_SCRAMBLE][1 TO 0][PROGRAM 1][Criteria][5000]\n")),
              std::string::npos)
        << out.err();
    // The change back into the scrambled program turns the flags round to 0 TO 1, while the
    // scramble title stays the same.
    EXPECT_NE(out.err().find(notice(dtv + "[E_SINGLE_SCRAMBLE][0 TO 1][PROGRAM 0][Criteria][5000]\n")),
              std::string::npos)
        << out.err();
}

// Makes an analogue program by hand, so that switchChannel can be called without a pick. The
// number and index come back as the first and third arguments of the logged selectProgram.
ProgramInfoExt record(int32_t number, int32_t index, KAPI_AVD_VideoStandardType standard, uint8_t no) {
    ProgramInfoExt p;
    p.number = number;
    p.majorNum = uint16_t(number);
    p.queryIndex = index;
    p.serviceType = 0;
    p.eVideoStandardType = standard;
    p.u8ProgramNo = no;
    return p;
}

// Each direction's average against its own criterion: the change into the
// end program is judged by (start, end), the one back by (end, start).
TEST_F(PerformanceHelpers, SwitchChannelJudgesEachDirectionByItsOwnCriterion) {
    TestSuite_Performance_LUMO suite;
    // The two limits are set to opposite extremes, so a suite that mixed up the directions would
    // swap both verdicts and fail below.
    suite.m_uint32CriteriaATVNTSC2PAL = 4000000000u;  // never exceeded
    suite.m_uint32CriteriaATVPAL2NTSC = 1;            // always exceeded
    const ProgramInfoExt ntsc = record(4, 2, E_KAPI_VIDEOSTANDARD_NTSC_M, 0);
    const ProgramInfoExt pal = record(3, 1, E_KAPI_VIDEOSTANDARD_PAL_M, 1);
    OutputCapture out;
    const bool passed = suite.switchChannel(EN_AT_INPUT_SOURCE_ATV, ntsc, pal);
    out.stop();
    EXPECT_FALSE(passed);
    // Called directly, switchChannel does no sort, so the log holds nothing but the 11 selections
    // of the rounds.
    EXPECT_EQ(callsOf("ChannelManager", "selectProgram"), fiveRounds("selectProgram 3 0 1", "selectProgram 4 0 2"));
    // Each timed switch reads the profile value once: five rounds of two changes. The first
    // selection of the end program is not timed and reads nothing.
    EXPECT_EQ(callsOf("TvManager", "getProfileValue").size(), 10u);
    const std::string atv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_ATV]";
    EXPECT_NE(out.err().find(notice(atv + "[End to Start][Failed]\n")), std::string::npos) << out.err();
    EXPECT_NE(out.err().find(notice(atv + "[Start to End][Success]\n")), std::string::npos);
    EXPECT_NE(out.err().find(notice(atv + "[E_KAPI_VIDEOSTANDARD_PAL_M TO E_KAPI_VIDEOSTANDARD_NTSC_M][PROGRAM 0][Criteria][1]\n")),
              std::string::npos);
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so this also shows that the
    // limit is printed as unsigned.
    EXPECT_NE(out.err().find(notice(atv + "[E_KAPI_VIDEOSTANDARD_NTSC_M TO E_KAPI_VIDEOSTANDARD_PAL_M][PROGRAM 1][Criteria][4000000000]\n")),
              std::string::npos);
    // 4294967295 is what unsigned 32-bit subtraction gives for a result of -1, such as a stamp one
    // below its start time.
    EXPECT_EQ(out.err().find("[TIME][" + std::to_string(0xFFFFFFFFu)), std::string::npos) << "stamped times";
}

// The two lines about the change into `to`, by source and kind of pair.
TEST_F(PerformanceHelpers, AlertNamesTheChangeIntoTheSecondProgram) {
    TestSuite_Performance_LUMO suite;
    ProgramInfoExt from;
    ProgramInfoExt to;
    // The two records get different values, so a title taken from the wrong side would show. The
    // time 321 and the limit 654 differ for the same reason.
    from.eVideoType = E_VIDEOTYPE_MPEG;
    to.eVideoType = E_VIDEOTYPE_H264;
    to.eDTVMutsType = E_SAME_MUTS;
    to.eScrambleType = E_MULTIPLE_SCRAMBLE;
    to.u8ProgramNo = 1;
    to.u32AVGTime = 321;
    to.u32Criteria = 654;
    from.eVideoStandardType = E_KAPI_VIDEOSTANDARD_SECAM;
    to.eVideoStandardType = E_KAPI_VIDEOSTANDARD_PAL_N;
    const std::string head = "[PERFORMANCE][CHANNELCHANGE]";
    struct Row {
        const char* what;
        EN_AT_INPUT_SOURCE_TYPE source;
        bool fromScrambled, toScrambled;
        std::string middle;  // between the source title and "[PROGRAM"
    };
    // With either scramble flag set, a digital line names the scramble type and both flags; with
    // neither set, it names the multiplex type and both video types.
    const Row rows[] = {
        {"analogue", EN_AT_INPUT_SOURCE_ATV, false, false,
         "[E_KAPI_VIDEOSTANDARD_SECAM TO E_KAPI_VIDEOSTANDARD_PAL_N]"},
        {"free digital", EN_AT_INPUT_SOURCE_DTV, false, false, "[E_SAME_MUTS][E_VIDEOTYPE_MPEG TO E_VIDEOTYPE_H264]"},
        {"into a scrambled one", EN_AT_INPUT_SOURCE_DTV, false, true, "[E_MULTIPLE_SCRAMBLE][0 TO 1]"},
        {"out of a scrambled one", EN_AT_INPUT_SOURCE_DTV, true, false, "[E_MULTIPLE_SCRAMBLE][1 TO 0]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Only the flags change from row to row; the other fields keep their values, so the row's
        // source and flags alone decide which titles are printed.
        from.isScramble = r.fromScrambled;
        to.isScramble = r.toScrambled;
        OutputCapture out;
        suite.alertCCMessage(r.source, from, to);
        out.stop();
        const std::string title = r.source == EN_AT_INPUT_SOURCE_ATV ? "[EN_AT_INPUT_SOURCE_ATV]" : "[EN_AT_INPUT_SOURCE_DTV]";
        // Equality on the whole output allows exactly two lines, the average before the criterion.
        EXPECT_EQ(out.err(), notice(head + title + r.middle + "[PROGRAM 1][AVGTime][321]\n") +
                                 notice(head + title + r.middle + "[PROGRAM 1][Criteria][654]\n"));
    }
    OutputCapture out;
    suite.alertCCMessage(EN_AT_INPUT_SOURCE_HDMI, from, to);
    out.stop();
    EXPECT_EQ(out.err(), "") << "other sources print nothing";
}

}  // namespace
}  // namespace moresuites
