// Performance suite: auto-tuning, channel-change and source-change times,
// five rounds each, against the limits of the criteria file.
#pragma once

#include <cstdint>

#include <iniparser.h>

#include "TestSuite_TV_LUMO.h"

// Builds on the TV suite's input-switch and tuning steps. The inherited m_bScanTimedOut tells
// whether the last tuning wait ran out, so a scan that hit the wait limit can be told from one
// that ended by itself.
class TestSuite_Performance_LUMO : public TestSuite_TV_LUMO {
public:
    TestSuite_Performance_LUMO();
    ~TestSuite_Performance_LUMO() override;

    int32_t run() override;

    // Monotonic milliseconds in 32 bits (wrapping); never 0. Virtual so that
    // a test can run the measurements on a scripted clock.
    virtual unsigned int getSysTime();
    void loadCriteria();
    void loadConfig();
    // The three overloads differ in what picks the limit: one source, an ordered pair of sources,
    // or one source with the programs before and after the change.
    unsigned int getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType, EN_AT_INPUT_SOURCE_TYPE eInputSource);
    unsigned int getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType,
                             EN_AT_INPUT_SOURCE_TYPE eInputSourceStart,
                             EN_AT_INPUT_SOURCE_TYPE eInputSourceEnd);
    unsigned int getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType, EN_AT_INPUT_SOURCE_TYPE eInputSource,
                             ProgramInfoExt xProgramInfoStart, ProgramInfoExt xProgramInfoEnd);
    const char* getSourceInputTitle(EN_AT_INPUT_SOURCE_TYPE eInputSource);

    bool autoTuningTest(EN_AT_INPUT_SOURCE_TYPE eInputSource);
    bool autoScan(EN_AT_INPUT_SOURCE_TYPE eInputSource);
    bool changeATVChannel(KAPI_AVD_VideoStandardType eVideoTypeStart,
                          KAPI_AVD_VideoStandardType eVideoTypeEnd);
    bool changeDTVChannel(EN_DTV_MUT_TYPES eMutType, VIDEO_TYPE eVideoType,
                          EN_SCRAMBLE_TYPE eScrambleType);
    bool switchChannel(EN_AT_INPUT_SOURCE_TYPE eInputSource, ProgramInfoExt xProgramInfoStart,
                       ProgramInfoExt xProgramInfoEnd);
    void alertCCMessage(EN_AT_INPUT_SOURCE_TYPE eInputSource, ProgramInfoExt xProgramInfoStart,
                        ProgramInfoExt xProgramInfoEnd);
    bool changeSource(EN_AT_INPUT_SOURCE_TYPE eInputSourceStart,
                      EN_AT_INPUT_SOURCE_TYPE eInputSourceEnd);
    // Differences of getSysTime values have to be taken in unsigned 32 bits, which keeps them
    // right across a wrap: a start of 4294967290 and an end of 10 give 16.
    bool calculateSourceChangeTime(EN_AT_INPUT_SOURCE_TYPE eInputSource, uint32_t* uint32Result,
                                   int int32currentnumber);

    // The criteria file: LUMO_CRITERIA_FILE when set, else "/config/criteria.ini".
    static const char* CriteriaPath();

    // An iniparser dictionary is released with iniparser_freedict, and strings read from it point
    // into it, so none may be kept across reloadCriteriaFile.
    dictionary* m_pCriteriaini;
    // The source-change limits come in pairs, one for each direction. The fields are unsigned, so
    // a negative number stored here would become a huge limit: -1 turns into 4294967295.
    uint32_t m_uint32CriteriaATV2DTV;
    uint32_t m_uint32CriteriaDTV2ATV;
    uint32_t m_uint32CriteriaHDMI2DTV;
    uint32_t m_uint32CriteriaDTV2HDMI;
    uint32_t m_uint32CriteriaVGA2DTV;
    uint32_t m_uint32CriteriaDTV2VGA;
    uint32_t m_uint32CriteriaHDMI2ATV;
    uint32_t m_uint32CriteriaATV2HDMI;
    uint32_t m_uint32CriteriaCVBS2ATV;
    uint32_t m_uint32CriteriaATV2CVBS;
    uint32_t m_uint32CriteriaHDMI2YPBPR;
    uint32_t m_uint32CriteriaYPBPR2HDMI;
    uint32_t m_uint32CriteriaATVNTSC2NTSC;
    uint32_t m_uint32CriteriaATVPAL2PAL;
    uint32_t m_uint32CriteriaATVNTSC2PAL;
    uint32_t m_uint32CriteriaATVPAL2NTSC;
    uint32_t m_uint32CriteriaDTVScramble2Scramble;
    uint32_t m_uint32CriteriaDTVScramble2NonScramble;
    uint32_t m_uint32CriteriaDTVNonScramble2Scramble;
    uint32_t m_uint32CriteriaDTVSameMutsMPEG;
    uint32_t m_uint32CriteriaDTVSameMutsH264;
    uint32_t m_uint32CriteriaDTVSameMutsDefault;
    uint32_t m_uint32CriteriaDTVDiffMutsMPEG;
    uint32_t m_uint32CriteriaDTVDiffMutsH264;
    uint32_t m_uint32CriteriaDTVDiffMutsDefault;
    uint32_t m_uint32CriteriaATVScanTime;
    uint32_t m_uint32CriteriaDTVScanTime;
    // These switches have no initial value here, unlike the private fields below, so each one has
    // to be set before it is read.
    bool m_bIsTurnATVAutoTurning;
    bool m_bIsTurnDTVAutoTurning;
    bool m_bIsTurnOnATV;
    bool m_bIsTurnOnDTV;
    bool m_bIsTurnOnHDMI;
    bool m_bIsTurnOnVGA;
    bool m_bIsTurnOnCVBS;
    bool m_bIsTurnOnYPBPR;
    bool m_bIsTurnOnScrambleDTV;
    bool m_bIsTurnOnMPEGDTV;
    bool m_bIsTurnOnH264DTV;
    bool m_bIsTurnOnNTSCATV;
    bool m_bIsTurnOnPALATV;
    // A bare pointer carries no length, so code that walks the table has to know its size from
    // elsewhere.
    int* srcTable;

private:
    // Replaces the held dictionary with a fresh load of the criteria file.
    void reloadCriteriaFile();
    // The channel number of the first source change, kept for the later ones.
    bool m_bSourceChannelKept = false;
    // Holds a channel only once m_bSourceChannelKept is true; before that the 0 is just a starting
    // value.
    int32_t m_i32SourceChannel = 0;
};
