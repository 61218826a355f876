// The performance suite's criteria file and limit lookups, with the TV
// service of tvsim answering the source table.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tvmanager/TvManager.h>

#include "TestSuite_Performance_LUMO.h"
#include "TvsimFixture.h"

namespace {

using Suite = TestSuite_Performance_LUMO;

// The field is a pointer to member, so one loop can read any limit of a suite as suite.*field, and
// the same pointer serves as the key for distinct().
struct Limit {
    const char* key;
    uint32_t Suite::*field;
};
// Every limit key of the file, with the field it fills.
const Limit kLimits[] = {
    {"autoturning:Criteria_AT_ATVAUTOTURNING", &Suite::m_uint32CriteriaATVScanTime},
    {"autoturning:Criteria_AT_DTVAUTOTURNING", &Suite::m_uint32CriteriaDTVScanTime},
    {"sourcechange:Criteria_SC_ATV2DTV", &Suite::m_uint32CriteriaATV2DTV},
    {"sourcechange:Criteria_SC_DTV2ATV", &Suite::m_uint32CriteriaDTV2ATV},
    {"sourcechange:Criteria_SC_HDMI2DTV", &Suite::m_uint32CriteriaHDMI2DTV},
    {"sourcechange:Criteria_SC_DTV2HDMI", &Suite::m_uint32CriteriaDTV2HDMI},
    {"sourcechange:Criteria_SC_VGA2DTV", &Suite::m_uint32CriteriaVGA2DTV},
    {"sourcechange:Criteria_SC_DTV2VGA", &Suite::m_uint32CriteriaDTV2VGA},
    {"sourcechange:Criteria_SC_HDMI2ATV", &Suite::m_uint32CriteriaHDMI2ATV},
    {"sourcechange:Criteria_SC_ATV2HDMI", &Suite::m_uint32CriteriaATV2HDMI},
    {"sourcechange:Criteria_SC_CVBS2ATV", &Suite::m_uint32CriteriaCVBS2ATV},
    {"sourcechange:Criteria_SC_ATV2CVBS", &Suite::m_uint32CriteriaATV2CVBS},
    {"sourcechange:Criteria_SC_HDMI2YPBPR", &Suite::m_uint32CriteriaHDMI2YPBPR},
    {"sourcechange:Criteria_SC_YPBPR2HDMI", &Suite::m_uint32CriteriaYPBPR2HDMI},
    {"channelchange:Criteria_CC_ATVNTSC2NTSC", &Suite::m_uint32CriteriaATVNTSC2NTSC},
    {"channelchange:Criteria_CC_ATVPAL2PAL", &Suite::m_uint32CriteriaATVPAL2PAL},
    {"channelchange:Criteria_CC_ATVNTSC2PAL", &Suite::m_uint32CriteriaATVNTSC2PAL},
    {"channelchange:Criteria_CC_ATVPAL2NTSC", &Suite::m_uint32CriteriaATVPAL2NTSC},
    {"scramble:Criteria_CC_DTVSCRAMBLE2SCRAMBLE", &Suite::m_uint32CriteriaDTVScramble2Scramble},
    {"scramble:Criteria_CC_DTVSCRAMBLE2NONSCRAMBLE", &Suite::m_uint32CriteriaDTVScramble2NonScramble},
    {"scramble:Criteria_CC_DTVNONSCRAMBLE2SCRAMBLE", &Suite::m_uint32CriteriaDTVNonScramble2Scramble},
    {"channelchange:Criteria_CC_DTVSAMEMUTSMPEG", &Suite::m_uint32CriteriaDTVSameMutsMPEG},
    {"channelchange:Criteria_CC_DTVSAMEMUTSH264", &Suite::m_uint32CriteriaDTVSameMutsH264},
    {"channelchange:Criteria_CC_DTVSAMEMUTSDEFAULT", &Suite::m_uint32CriteriaDTVSameMutsDefault},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSMPEG", &Suite::m_uint32CriteriaDTVDiffMutsMPEG},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSH264", &Suite::m_uint32CriteriaDTVDiffMutsH264},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSDEFAULT", &Suite::m_uint32CriteriaDTVDiffMutsDefault},
};

// Held as pointers to members so that one loop can check the default of every switch listed here.
const std::vector<bool Suite::*> kSwitches = {
    &Suite::m_bIsTurnATVAutoTurning, &Suite::m_bIsTurnDTVAutoTurning, &Suite::m_bIsTurnOnATV,
    &Suite::m_bIsTurnOnDTV,          &Suite::m_bIsTurnOnHDMI,         &Suite::m_bIsTurnOnVGA,
    &Suite::m_bIsTurnOnCVBS,         &Suite::m_bIsTurnOnYPBPR,        &Suite::m_bIsTurnOnScrambleDTV,
    &Suite::m_bIsTurnOnMPEGDTV,      &Suite::m_bIsTurnOnH264DTV,      &Suite::m_bIsTurnOnNTSCATV,
    &Suite::m_bIsTurnOnPALATV,
};

// Limit i of the file is 1000 + i, so every lookup names its own field.
uint32_t distinct(uint32_t Suite::*field) {
    // The position in kLimits decides the value: ATV2DTV is at index 2, so its limit is 1002.
    // distinctFile() numbers its lines the same way, and a change in the order of the table
    // therefore needs no change to the expectations.
    for (size_t i = 0; i < std::size(kLimits); ++i) {
        if (kLimits[i].field == field) return 1000 + static_cast<uint32_t>(i);
    }
    // Zero lies outside the values written, which start at 1000, so a field absent from kLimits
    // fails its comparison and does not pass by accident.
    return 0;
}

// Builds the file from kLimits itself, in table order. The channelchange keys stand on both sides
// of the scramble keys, so that section header is written twice, and the test depends on the
// parser taking keys from both parts.
std::string distinctFile() {
    std::string section;
    std::string text;
    for (size_t i = 0; i < std::size(kLimits); ++i) {
        const std::string key = kLimits[i].key;
        const std::string sec = key.substr(0, key.find(':'));
        // The assignment inside the expression remembers the new section and also yields its name
        // for the header. Keys that follow in the same section add no header.
        if (sec != section) text += "[" + (section = sec) + "]\n";
        // The part after the colon is the key. The first lines come out as [autoturning] and
        // Criteria_AT_ATVAUTOTURNING = 1000.
        text += key.substr(key.find(':') + 1) + " = " + std::to_string(1000 + i) + "\n";
    }
    return text;
}

// The defaults describe an unscrambled programme on the same multiplex without a video type.
// Analogue rows need just the standard, and digital rows name what differs from that.
ProgramInfoExt program(KAPI_AVD_VideoStandardType standard, bool scrambled = false,
                       EN_DTV_MUT_TYPES muts = E_SAME_MUTS, VIDEO_TYPE video = E_VIDEOTYPE_NONE) {
    ProgramInfoExt p;
    p.eVideoStandardType = standard;
    p.isScramble = scrambled;
    p.eDTVMutsType = muts;
    p.eVideoType = video;
    return p;
}

class Criteria : public tvsimtest::TvsimTest {
protected:
    void SetUp() override { start(); }
    // The environment belongs to the whole process, so a path left set here would be picked up by
    // a suite built in a later test.
    void TearDown() override {
        unsetenv("LUMO_CRITERIA_FILE");
        tvsimtest::TvsimTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        // The process id keeps two test processes that share a directory from writing over each
        // other's file.
        const std::string path = env.dir() + "/" + name + "-" + std::to_string(getpid()) + ".ini";
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before its path is handed to a suite.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(Criteria, FileValuesDefaultsAndLookups) {
    // Without the file: 90000 for the scans, 5000 for the rest, every switch on.
    setenv("LUMO_CRITERIA_FILE", (env.dir() + "/no-such-criteria.ini").c_str(), 1);
    {
        // The path is read while the suite is constructed, so each setenv comes before its Suite,
        // and the inner scopes let one test build several under different files.
        Suite suite;
        EXPECT_EQ(suite.m_pCriteriaini, nullptr);
        for (const Limit& l : kLimits) {
            // rfind with position 0 can match at the start alone, which makes this a prefix test:
            // the two autoturning keys expect 90000 and the other limits 5000.
            const bool scan = std::string(l.key).rfind("autoturning:", 0) == 0;
            EXPECT_EQ(suite.*l.field, scan ? 90000u : 5000u) << l.key;
        }
        for (bool Suite::*s : kSwitches) EXPECT_TRUE(suite.*s);
        EXPECT_EQ(suite.getCount(), 10);
        // These entries come from the TV service and not from the criteria file, so they are
        // filled even though no file was found. Index 3 is checked as one that stays 0.
        for (int s : {0, 1, 2, 16, 23, 28}) EXPECT_NE(suite.srcTable[s], 0) << s;
        EXPECT_EQ(suite.srcTable[3], 0);
    }

    // Switches: 0 turns off, any other integer on; a negative limit wraps.
    setenv("LUMO_CRITERIA_FILE",
           write("switches", "[config]\nConfig_TurnOnVGA = 0\nConfig_TurnOnHDMI = 7\n"
                             "[sourcechange]\nCriteria_SC_HDMI2YPBPR = -1\n")
               .c_str(),
           1);
    {
        Suite suite;
        EXPECT_NE(suite.m_pCriteriaini, nullptr);
        EXPECT_FALSE(suite.m_bIsTurnOnVGA);
        EXPECT_TRUE(suite.m_bIsTurnOnHDMI);
        // This switch and the YPBPR2HDMI limit below are not in the file, which shows that a file
        // with some keys missing keeps the defaults for the others.
        EXPECT_TRUE(suite.m_bIsTurnOnDTV);
        // The file holds -1, and storing it in 32 unsigned bits gives 4294967295. It is neither
        // refused nor replaced by the default of 5000.
        EXPECT_EQ(suite.m_uint32CriteriaHDMI2YPBPR, 4294967295u);
        EXPECT_EQ(suite.m_uint32CriteriaYPBPR2HDMI, 5000u);
    }

    setenv("LUMO_CRITERIA_FILE", write("distinct", distinctFile()).c_str(), 1);
    Suite suite;
    // Checks the loading first: if a key filled the wrong field, the lookups below would fail for
    // a reason that has nothing to do with getCriteria().
    for (const Limit& l : kLimits) EXPECT_EQ(suite.*l.field, distinct(l.field)) << l.key;

    // The suite type picks which group of limits getCriteria() searches, and thereby what its
    // other arguments mean: two sources, one source, or a source with two programmes.
    const auto sc = E_TESTCASESUIT_SOURCECHANGE_TYPE;
    // All twelve pairs of the table, each with its own limit.
    struct SourcePair {
        EN_AT_INPUT_SOURCE_TYPE from, to;
        uint32_t expected;
    };
    const SourcePair pairs[] = {
        {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_DTV, distinct(&Suite::m_uint32CriteriaATV2DTV)},
        {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_ATV, distinct(&Suite::m_uint32CriteriaDTV2ATV)},
        {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_VGA, distinct(&Suite::m_uint32CriteriaDTV2VGA)},
        {EN_AT_INPUT_SOURCE_VGA, EN_AT_INPUT_SOURCE_DTV, distinct(&Suite::m_uint32CriteriaVGA2DTV)},
        {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_YPBPR, distinct(&Suite::m_uint32CriteriaHDMI2YPBPR)},
        {EN_AT_INPUT_SOURCE_YPBPR, EN_AT_INPUT_SOURCE_HDMI, distinct(&Suite::m_uint32CriteriaYPBPR2HDMI)},
        {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_CVBS, distinct(&Suite::m_uint32CriteriaATV2CVBS)},
        {EN_AT_INPUT_SOURCE_CVBS, EN_AT_INPUT_SOURCE_ATV, distinct(&Suite::m_uint32CriteriaCVBS2ATV)},
        {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_DTV, distinct(&Suite::m_uint32CriteriaHDMI2DTV)},
        {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_HDMI, distinct(&Suite::m_uint32CriteriaDTV2HDMI)},
        {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_ATV, distinct(&Suite::m_uint32CriteriaHDMI2ATV)},
        {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_HDMI, distinct(&Suite::m_uint32CriteriaATV2HDMI)},
        // Pairs outside the table, each way.
        {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_VGA, 5000},
        {EN_AT_INPUT_SOURCE_YPBPR, EN_AT_INPUT_SOURCE_DTV, 5000},
        {EN_AT_INPUT_SOURCE_CVBS, EN_AT_INPUT_SOURCE_HDMI, 5000},
        {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_CVBS, 5000},
    };
    // Direction matters: ATV to DTV gives 1002 and DTV to ATV gives 1003, so swapped arguments
    // would be caught. A pair without its own limit, such as HDMI to VGA, gets the plain 5000.
    for (const SourcePair& p : pairs) {
        EXPECT_EQ(suite.getCriteria(sc, p.from, p.to), p.expected) << p.from << " -> " << p.to;
    }

    const auto at = E_TESTCASESUIT_AUTOTUNING_TYPE;
    EXPECT_EQ(suite.getCriteria(at, EN_AT_INPUT_SOURCE_ATV), distinct(&Suite::m_uint32CriteriaATVScanTime));
    EXPECT_EQ(suite.getCriteria(at, EN_AT_INPUT_SOURCE_DTV), distinct(&Suite::m_uint32CriteriaDTVScanTime));
    // HDMI has no scan limit of its own, so the fallback is the 90000 used for scans and not the
    // 5000 of the other groups.
    EXPECT_EQ(suite.getCriteria(at, EN_AT_INPUT_SOURCE_HDMI), 90000u);

    const auto cc = E_TESTCASESUIT_CHANNELCHANGE_TYPE;
    const auto ntsc = E_KAPI_VIDEOSTANDARD_NTSC_M;
    const auto pal = E_KAPI_VIDEOSTANDARD_PAL_M;
    // The digital rows all use this one standard, so their different results must come from
    // scrambling, multiplex and video type.
    const auto dtvStd = E_KAPI_VIDEOSTANDARD_AUTO;
    // A channel change: the source decides which properties of the two programmes count, and what
    // names the row when it fails.
    struct ChannelPair {
        const char* what;
        EN_AT_INPUT_SOURCE_TYPE source;
        ProgramInfoExt from, to;
        uint32_t expected;
    };
    const ChannelPair channels[] = {
        {"NTSC to NTSC", EN_AT_INPUT_SOURCE_ATV, program(ntsc), program(ntsc),
         distinct(&Suite::m_uint32CriteriaATVNTSC2NTSC)},
        {"PAL to NTSC", EN_AT_INPUT_SOURCE_ATV, program(pal), program(ntsc),
         distinct(&Suite::m_uint32CriteriaATVPAL2NTSC)},
        {"NTSC to PAL", EN_AT_INPUT_SOURCE_ATV, program(ntsc), program(pal),
         distinct(&Suite::m_uint32CriteriaATVNTSC2PAL)},
        {"PAL to PAL", EN_AT_INPUT_SOURCE_ATV, program(pal), program(pal),
         distinct(&Suite::m_uint32CriteriaATVPAL2PAL)},
        {"NTSC-44 is not NTSC", EN_AT_INPUT_SOURCE_ATV, program(E_KAPI_VIDEOSTANDARD_NTSC_44),
         program(E_KAPI_VIDEOSTANDARD_NTSC_44), 5000},
        {"PAL-BGHI is not PAL", EN_AT_INPUT_SOURCE_ATV, program(E_KAPI_VIDEOSTANDARD_PAL_BGHI),
         program(pal), 5000},
        {"scrambled to free", EN_AT_INPUT_SOURCE_DTV, program(dtvStd, true), program(dtvStd),
         distinct(&Suite::m_uint32CriteriaDTVScramble2NonScramble)},
        {"free to scrambled", EN_AT_INPUT_SOURCE_DTV, program(dtvStd), program(dtvStd, true),
         distinct(&Suite::m_uint32CriteriaDTVNonScramble2Scramble)},
        {"scrambled to scrambled", EN_AT_INPUT_SOURCE_DTV, program(dtvStd, true),
         program(dtvStd, true), distinct(&Suite::m_uint32CriteriaDTVScramble2Scramble)},
        {"same multiplex MPEG", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_SAME_MUTS, E_VIDEOTYPE_MPEG),
         distinct(&Suite::m_uint32CriteriaDTVSameMutsMPEG)},
        {"same multiplex H.264", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_SAME_MUTS, E_VIDEOTYPE_H264),
         distinct(&Suite::m_uint32CriteriaDTVSameMutsH264)},
        {"same multiplex HEVC", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_SAME_MUTS, E_VIDEOTYPE_HEVC),
         distinct(&Suite::m_uint32CriteriaDTVSameMutsDefault)},
        {"other multiplex MPEG", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_DIFFERENT_MUTS, E_VIDEOTYPE_MPEG),
         distinct(&Suite::m_uint32CriteriaDTVDiffMutsMPEG)},
        {"other multiplex H.264", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_DIFFERENT_MUTS, E_VIDEOTYPE_H264),
         distinct(&Suite::m_uint32CriteriaDTVDiffMutsH264)},
        {"other multiplex, no video type", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, E_DIFFERENT_MUTS, E_VIDEOTYPE_NONE),
         distinct(&Suite::m_uint32CriteriaDTVDiffMutsDefault)},
        {"unknown multiplex type", EN_AT_INPUT_SOURCE_DTV, program(dtvStd),
         program(dtvStd, false, static_cast<EN_DTV_MUT_TYPES>(2), E_VIDEOTYPE_MPEG), 5000},
        {"other source", EN_AT_INPUT_SOURCE_HDMI, program(ntsc), program(ntsc), 5000},
    };
    // For ATV both standards must be one of the two exact values, so PAL-BGHI to PAL falls back to
    // 5000. For DTV scrambling is decided first: scrambled to free gives 1019, although its target
    // would otherwise match the same-multiplex default, 1023. Between two free programmes the
    // target decides: every from has the default multiplex and no video type, yet a target on
    // another multiplex with MPEG gives 1024. An unlisted video type such as HEVC takes the
    // default of its multiplex group, while an unlisted multiplex type gets 5000.
    for (const ChannelPair& c : channels) {
        EXPECT_EQ(suite.getCriteria(cc, c.source, c.from, c.to), c.expected) << c.what;
    }
}

// After the test above: the TV facade stays without its service once the
// tvsim of that test is gone, which leaves only the source table empty.
// Each limit and switch at the edges of what the file can hold: the value
// as iniparser_getint reads it (strtol with base 0, then int), stored in 32
// bits unsigned; a switch is on when that value is not 0.
TEST_F(Criteria, ValuesAtZeroNegativeLargestPastTheLargestAndNotANumber) {
    // Past the int range strtol saturates where long has 32 bits (the
    // device) and the cast to int wraps where it has 64.
    const uint32_t pastLargest = sizeof(long) == 4 ? 2147483647u : 2147483648u;
    // The text is kept as written in the file because its form is what is tested: 0x10 is read as
    // hexadecimal 16, 010 as octal 8, and 12abc stops at the first letter and gives 12. A key
    // whose value is abc counts as present, so it gives 0 and not the default 5000.
    const struct {
        const char* section;
        const char* key;
        uint32_t Suite::*field;
        const char* text;
        uint32_t value;
    } limits[] = {
        {"autoturning", "Criteria_AT_ATVAUTOTURNING", &Suite::m_uint32CriteriaATVScanTime, "0", 0},
        {"autoturning", "Criteria_AT_DTVAUTOTURNING", &Suite::m_uint32CriteriaDTVScanTime, "-1", 4294967295u},
        {"sourcechange", "Criteria_SC_ATV2DTV", &Suite::m_uint32CriteriaATV2DTV, "2147483647", 2147483647u},
        {"sourcechange", "Criteria_SC_DTV2ATV", &Suite::m_uint32CriteriaDTV2ATV, "-2147483648", 2147483648u},
        {"sourcechange", "Criteria_SC_HDMI2DTV", &Suite::m_uint32CriteriaHDMI2DTV, "2147483648", pastLargest},
        {"sourcechange", "Criteria_SC_DTV2HDMI", &Suite::m_uint32CriteriaDTV2HDMI, "abc", 0},
        {"sourcechange", "Criteria_SC_VGA2DTV", &Suite::m_uint32CriteriaVGA2DTV, "0x10", 16},
        {"sourcechange", "Criteria_SC_DTV2VGA", &Suite::m_uint32CriteriaDTV2VGA, "010", 8},
        {"sourcechange", "Criteria_SC_HDMI2ATV", &Suite::m_uint32CriteriaHDMI2ATV, "12abc", 12},
        {"sourcechange", "Criteria_SC_ATV2HDMI", &Suite::m_uint32CriteriaATV2HDMI, "1", 1},
    };
    // Each switch is on by default, so the rows expecting false prove that the file was read. The
    // text abc becomes 0 and turns its switch off, while -1 and the largest int turn theirs on.
    const struct {
        const char* key;
        bool Suite::*field;
        const char* text;
        bool on;
    } switches[] = {
        {"Config_TurnOnATV", &Suite::m_bIsTurnOnATV, "0", false},
        {"Config_TurnOnDTV", &Suite::m_bIsTurnOnDTV, "-1", true},
        {"Config_TurnOnHDMI", &Suite::m_bIsTurnOnHDMI, "2147483647", true},
        {"Config_TurnOnVGA", &Suite::m_bIsTurnOnVGA, "abc", false},
        {"Config_TurnOnCVBS", &Suite::m_bIsTurnOnCVBS, "1", true},
        {"Config_TurnOnYPBPR", &Suite::m_bIsTurnOnYPBPR, "0x0", false},
    };
    std::string text;
    std::string section;
    // Rows of one section stand together in the table, so a header is written when the name
    // changes and autoturning and sourcechange appear once each.
    for (const auto& l : limits) {
        if (section != l.section) text += "[" + (section = l.section) + "]\n";
        text += std::string(l.key) + " = " + l.text + "\n";
    }
    // The switches share one section, so a single header is enough and their table carries no
    // section name.
    text += "[config]\n";
    for (const auto& w : switches) text += std::string(w.key) + " = " + w.text + "\n";
    // The file must be complete and the variable set before the suite below is built, since later
    // changes would not reach its fields.
    setenv("LUMO_CRITERIA_FILE", write("edges", text).c_str(), 1);
    Suite suite;
    // The raw text goes into the failure message because the stored number alone does not tell
    // which spelling was misread.
    for (const auto& l : limits) EXPECT_EQ(suite.*l.field, l.value) << l.key << " = " << l.text;
    for (const auto& w : switches) EXPECT_EQ(suite.*w.field, w.on) << w.key << " = " << w.text;
    // Keys left out keep their defaults.
    EXPECT_EQ(suite.m_uint32CriteriaCVBS2ATV, 5000u);
    // None of the six switches written above is this one, so it must still be on.
    EXPECT_TRUE(suite.m_bIsTurnOnPALATV);
}

// The file's path: LUMO_CRITERIA_FILE when set and not empty.
TEST(CriteriaPath, SetOrEmptyOrUnset) {
    // The variable may be inherited from the shell that started the tests, so it is cleared before
    // the default path is checked. CriteriaPath() is static, so no suite and no tvsim are needed
    // here.
    unsetenv("LUMO_CRITERIA_FILE");
    EXPECT_STREQ(Suite::CriteriaPath(), "/config/criteria.ini");
    setenv("LUMO_CRITERIA_FILE", "", 1);
    EXPECT_STREQ(Suite::CriteriaPath(), "/config/criteria.ini");
    // The path comes back exactly as set; this call asks for the name and does not depend on such
    // a file being there.
    setenv("LUMO_CRITERIA_FILE", "/x/y.ini", 1);
    EXPECT_STREQ(Suite::CriteriaPath(), "/x/y.ini");
    // This test has no fixture to clean up after it, so it removes the variable itself before
    // other tests in the process run.
    unsetenv("LUMO_CRITERIA_FILE");
}

}  // namespace
