// Every row of the performance suite's title tables, as its lines print
// them: source titles, video standards, video types, scramble and
// multiplex types, each title in the place of the value it names.
#include <gtest/gtest.h>

#include <string>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "TestSuite_Performance_LUMO.h"

namespace moresuites {
namespace {

// A plain substring test, for the checks that look at just one of the two lines a call prints.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The row number is the enum value: the test casts the index to the enum and expects the title of
// that row. The order must therefore follow the enum, and a new value belongs at its own position.
const char* const kStandards[] = {
    "E_KAPI_VIDEOSTANDARD_PAL_BGHI", "E_KAPI_VIDEOSTANDARD_NTSC_M",      "E_KAPI_VIDEOSTANDARD_SECAM",
    "E_KAPI_VIDEOSTANDARD_NTSC_44",  "E_KAPI_VIDEOSTANDARD_PAL_M",       "E_KAPI_VIDEOSTANDARD_PAL_N",
    "E_KAPI_VIDEOSTANDARD_PAL_60",   "E_KAPI_VIDEOSTANDARD_NOTSTANDARD", "E_KAPI_VIDEOSTANDARD_AUTO",
};
// Indexed by the VIDEO_TYPE value in the same way, from 0 for none to 5 for HEVC.
const char* const kVideoTypes[] = {"E_VIDEOTYPE_NONE", "E_VIDEOTYPE_MPEG", "E_VIDEOTYPE_H264",
                                   "E_VIDEOTYPE_AVS",  "E_VIDEOTYPE_VC1",  "E_VIDEOTYPE_HEVC"};
const char* const kScrambles[] = {"E_NO_SCRAMBLE", "E_SINGLE_SCRAMBLE", "E_MULTIPLE_SCRAMBLE"};
// Index 0 is the same multiplex and 1 a different one, which lets the test write the other value
// as 1 - m.
const char* const kMuts[] = {"E_SAME_MUTS", "E_DIFFERENT_MUTS"};

TEST(PerformanceTitles, SourceTitlesOfEverySource) {
    TestSuite_Performance_LUMO suite;
    // The range starts below zero and runs past the highest known source, 28, so it also covers
    // the gaps between the six known values. Every other number has to give NONE.
    for (int s = -1; s <= 40; ++s) {
        std::string expected = "NONE";
        switch (s) {
            case 0: expected = "EN_AT_INPUT_SOURCE_VGA"; break;
            case 1: expected = "EN_AT_INPUT_SOURCE_ATV"; break;
            case 2: expected = "EN_AT_INPUT_SOURCE_CVBS"; break;
            case 16: expected = "EN_AT_INPUT_SOURCE_YPBPR"; break;
            case 23: expected = "EN_AT_INPUT_SOURCE_HDMI"; break;
            case 28: expected = "EN_AT_INPUT_SOURCE_DTV"; break;
            default: break;
        }
        EXPECT_EQ(suite.getSourceInputTitle(static_cast<EN_AT_INPUT_SOURCE_TYPE>(s)), expected) << s;
    }
}

// The change into `to` from `from`, printed: each value once as the start
// and once as the end of a change, beside a different neighbour.
TEST(PerformanceTitles, EveryStandardVideoTypeScrambleAndMultiplexTitle) {
    TestSuite_Performance_LUMO suite;
    const std::string atv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_ATV]";
    const std::string dtv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_DTV]";
    // The loop bounds come from the tables, so an added row is tested without a change here.
    const int nStd = int(std::size(kStandards));
    for (int v = 0; v < nStd; ++v) {
        SCOPED_TRACE(kStandards[v]);
        ProgramInfoExt from;
        ProgramInfoExt to;
        from.eVideoStandardType = static_cast<KAPI_AVD_VideoStandardType>(v);
        // The modulo wraps the last row to the first: v = 8 pairs AUTO with PAL_BGHI. No title
        // ever stands beside itself, so a swap of start and end is noticed.
        to.eVideoStandardType = static_cast<KAPI_AVD_VideoStandardType>((v + 1) % nStd);
        to.u8ProgramNo = 1;
        // The time and the limit differ from each other and from row to row, for example 104 and
        // 204 for v = 4, so neither can be printed in the other's place.
        to.u32AVGTime = uint32_t(100 + v);
        to.u32Criteria = uint32_t(200 + v);
        OutputCapture out;
        suite.alertCCMessage(EN_AT_INPUT_SOURCE_ATV, from, to);
        out.stop();
        const std::string pair = atv + "[" + kStandards[v] + " TO " + kStandards[(v + 1) % nStd] + "][PROGRAM 1]";
        EXPECT_EQ(out.err(), noticeLine(pair + "[AVGTime][" + std::to_string(100 + v) + "]\n") +
                                 noticeLine(pair + "[Criteria][" + std::to_string(200 + v) + "]\n"));
    }
    const int nType = int(std::size(kVideoTypes));
    for (int v = 0; v < nType; ++v) {
        // Each of the six video type pairs is printed with both multiplex types, twelve
        // combinations in all. The scramble flags stay at their defaults, which selects the video
        // type form of the line.
        for (int m = 0; m < 2; ++m) {
            SCOPED_TRACE(::testing::Message() << kVideoTypes[v] << " " << kMuts[m]);
            ProgramInfoExt from;
            ProgramInfoExt to;
            from.eVideoType = static_cast<VIDEO_TYPE>(v);
            to.eVideoType = static_cast<VIDEO_TYPE>((v + 1) % nType);
            to.eDTVMutsType = static_cast<EN_DTV_MUT_TYPES>(m);
            from.eDTVMutsType = static_cast<EN_DTV_MUT_TYPES>(1 - m);  // only the end's is printed
            to.u32AVGTime = uint32_t(300 + v);
            OutputCapture out;
            suite.alertCCMessage(EN_AT_INPUT_SOURCE_DTV, from, to);
            out.stop();
            // The program number was not set, so the line shows the default 0. Only the average
            // line is checked here.
            EXPECT_TRUE(has(out.err(), noticeLine(dtv + "[" + kMuts[m] + "][" + kVideoTypes[v] + " TO " +
                                                  kVideoTypes[(v + 1) % nType] + "][PROGRAM 0][AVGTime][" +
                                                  std::to_string(300 + v) + "]\n")))
                << out.err();
        }
    }
    for (int v = 0; v < int(std::size(kScrambles)); ++v) {
        // Exactly one side is scrambled in each pass, which is enough to select the scramble form
        // of the line.
        for (const bool fromScrambled : {false, true}) {
            SCOPED_TRACE(::testing::Message() << kScrambles[v] << " from scrambled " << fromScrambled);
            ProgramInfoExt from;
            ProgramInfoExt to;
            from.isScramble = fromScrambled;
            to.isScramble = !fromScrambled;
            // The flags choose the form of the line and this value only supplies its title. With v
            // = 0 the line therefore reads E_NO_SCRAMBLE although one of the programs is
            // scrambled.
            to.eScrambleType = static_cast<EN_SCRAMBLE_TYPE>(v);
            from.eScrambleType = static_cast<EN_SCRAMBLE_TYPE>((v + 1) % 3);  // only the end's is printed
            to.u32Criteria = uint32_t(400 + v);
            OutputCapture out;
            suite.alertCCMessage(EN_AT_INPUT_SOURCE_DTV, from, to);
            out.stop();
            const std::string flags = fromScrambled ? "[1 TO 0]" : "[0 TO 1]";
            EXPECT_TRUE(has(out.err(), noticeLine(dtv + "[" + kScrambles[v] + "]" + flags + "[PROGRAM 0][Criteria][" +
                                                  std::to_string(400 + v) + "]\n")))
                << out.err();
        }
    }
    // Values outside the tables, and a source with no lines.
    ProgramInfoExt from;
    ProgramInfoExt to;
    // The nearest values outside the table on each side, -1 and 9. Both must give UNKNOWN rather
    // than index past the table.
    from.eVideoStandardType = static_cast<KAPI_AVD_VideoStandardType>(-1);
    to.eVideoStandardType = static_cast<KAPI_AVD_VideoStandardType>(nStd);
    OutputCapture out;
    suite.alertCCMessage(EN_AT_INPUT_SOURCE_ATV, from, to);
    // This call shares the capture with the one before it, so the equality below also proves that
    // HDMI printed nothing.
    suite.alertCCMessage(EN_AT_INPUT_SOURCE_HDMI, from, to);
    out.stop();
    // The time and the limit were never set on this record and show their default of 0.
    EXPECT_EQ(out.err(), noticeLine(atv + "[UNKNOWN TO UNKNOWN][PROGRAM 0][AVGTime][0]\n") +
                             noticeLine(atv + "[UNKNOWN TO UNKNOWN][PROGRAM 0][Criteria][0]\n"));
}

}  // namespace
}  // namespace moresuites
