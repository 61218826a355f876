/*
 * Times auto scans, channel changes and input source changes, and compares the average of several
 * rounds with limits in milliseconds. The constructor reads limits and on/off switches from an ini
 * file through tables of member pointers, and run() turns the switches into a table of
 * measurements. Each channel change measurement scans first, sorts the programs it finds, picks a
 * start and an end, and times the way in both directions. Switch times run from a clock reading
 * just before the request to the unmute stamp of the TV manager. A measurement that cannot be set
 * up is logged and returns true, so only an average above its limit fails.
 */
#include "TestSuite_Performance_LUMO.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "AT_Print_LUMO.h"
#include "ServiceConnection.h"

using android::ProgramInfo;
using android::TvManager;

namespace {

using Suite = TestSuite_Performance_LUMO;

constexpr const char* kDefaultCriteriaPath = "/config/criteria.ini";
// Also the divisor in average(), so a loop that feeds it must add exactly this many times.
constexpr int kRounds = 5;
// In milliseconds, the unit of getSysTime(): 5 seconds for a switch and 90 seconds for a scan.
constexpr uint32_t kDefaultCriteria = 5000;
constexpr uint32_t kDefaultScanCriteria = 90000;
// Length of srcTable. getSourceList() fills the table without being told its size, and
// changeSource() checks indexes against this value.
constexpr int kSourceTableSize = 38;

// Titles of the enumerations in output lines; "UNKNOWN" outside a table.
template <size_t N>
const char* titleOf(const char* const (&table)[N], int value) {
    return (value >= 0 && static_cast<size_t>(value) < N) ? table[value] : "UNKNOWN";
}
// Entries are looked up by enumeration value, so their order has to follow the enumeration; a
// title put in the wrong place would mislabel the output without any error. The same holds for the
// three tables below.
const char* const kVideoStandardTitles[] = {
    "E_KAPI_VIDEOSTANDARD_PAL_BGHI", "E_KAPI_VIDEOSTANDARD_NTSC_M",
    "E_KAPI_VIDEOSTANDARD_SECAM",    "E_KAPI_VIDEOSTANDARD_NTSC_44",
    "E_KAPI_VIDEOSTANDARD_PAL_M",    "E_KAPI_VIDEOSTANDARD_PAL_N",
    "E_KAPI_VIDEOSTANDARD_PAL_60",   "E_KAPI_VIDEOSTANDARD_NOTSTANDARD",
    "E_KAPI_VIDEOSTANDARD_AUTO",
};
const char* const kVideoTypeTitles[] = {
    "E_VIDEOTYPE_NONE", "E_VIDEOTYPE_MPEG", "E_VIDEOTYPE_H264",
    "E_VIDEOTYPE_AVS",  "E_VIDEOTYPE_VC1",  "E_VIDEOTYPE_HEVC",
};
const char* const kScrambleTitles[] = {"E_NO_SCRAMBLE", "E_SINGLE_SCRAMBLE", "E_MULTIPLE_SCRAMBLE"};
const char* const kMutsTitles[] = {"E_SAME_MUTS", "E_DIFFERENT_MUTS"};
// Six, from the table above. It also sets the number of lists in changeDTVChannel(), so a new
// title adds a list for that video type.
constexpr int kVideoTypes = static_cast<int>(sizeof(kVideoTypeTitles) / sizeof(kVideoTypeTitles[0]));

// Ties an ini key, written as section:name, to the limit it fills. The pointer to member lets one
// loop in loadCriteria() set all these fields.
struct CriteriaKey {
    const char* key;
    uint32_t Suite::*field;
    uint32_t fallback;
};
// loadCriteria() sets only the fields named here, so a new limit needs a row as well as a member.
// The two scan limits fall back to 90000, the others to 5000.
const CriteriaKey kCriteriaKeys[] = {
    {"autoturning:Criteria_AT_ATVAUTOTURNING", &Suite::m_uint32CriteriaATVScanTime, kDefaultScanCriteria},
    {"autoturning:Criteria_AT_DTVAUTOTURNING", &Suite::m_uint32CriteriaDTVScanTime, kDefaultScanCriteria},
    {"sourcechange:Criteria_SC_ATV2DTV", &Suite::m_uint32CriteriaATV2DTV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_DTV2ATV", &Suite::m_uint32CriteriaDTV2ATV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_HDMI2DTV", &Suite::m_uint32CriteriaHDMI2DTV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_DTV2HDMI", &Suite::m_uint32CriteriaDTV2HDMI, kDefaultCriteria},
    {"sourcechange:Criteria_SC_VGA2DTV", &Suite::m_uint32CriteriaVGA2DTV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_DTV2VGA", &Suite::m_uint32CriteriaDTV2VGA, kDefaultCriteria},
    {"sourcechange:Criteria_SC_HDMI2ATV", &Suite::m_uint32CriteriaHDMI2ATV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_ATV2HDMI", &Suite::m_uint32CriteriaATV2HDMI, kDefaultCriteria},
    {"sourcechange:Criteria_SC_CVBS2ATV", &Suite::m_uint32CriteriaCVBS2ATV, kDefaultCriteria},
    {"sourcechange:Criteria_SC_ATV2CVBS", &Suite::m_uint32CriteriaATV2CVBS, kDefaultCriteria},
    {"sourcechange:Criteria_SC_HDMI2YPBPR", &Suite::m_uint32CriteriaHDMI2YPBPR, kDefaultCriteria},
    {"sourcechange:Criteria_SC_YPBPR2HDMI", &Suite::m_uint32CriteriaYPBPR2HDMI, kDefaultCriteria},
    {"channelchange:Criteria_CC_ATVNTSC2NTSC", &Suite::m_uint32CriteriaATVNTSC2NTSC, kDefaultCriteria},
    {"channelchange:Criteria_CC_ATVPAL2PAL", &Suite::m_uint32CriteriaATVPAL2PAL, kDefaultCriteria},
    {"channelchange:Criteria_CC_ATVNTSC2PAL", &Suite::m_uint32CriteriaATVNTSC2PAL, kDefaultCriteria},
    {"channelchange:Criteria_CC_ATVPAL2NTSC", &Suite::m_uint32CriteriaATVPAL2NTSC, kDefaultCriteria},
    {"scramble:Criteria_CC_DTVSCRAMBLE2SCRAMBLE", &Suite::m_uint32CriteriaDTVScramble2Scramble,
     kDefaultCriteria},
    {"scramble:Criteria_CC_DTVSCRAMBLE2NONSCRAMBLE", &Suite::m_uint32CriteriaDTVScramble2NonScramble,
     kDefaultCriteria},
    {"scramble:Criteria_CC_DTVNONSCRAMBLE2SCRAMBLE", &Suite::m_uint32CriteriaDTVNonScramble2Scramble,
     kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVSAMEMUTSMPEG", &Suite::m_uint32CriteriaDTVSameMutsMPEG, kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVSAMEMUTSH264", &Suite::m_uint32CriteriaDTVSameMutsH264, kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVSAMEMUTSDEFAULT", &Suite::m_uint32CriteriaDTVSameMutsDefault,
     kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSMPEG", &Suite::m_uint32CriteriaDTVDiffMutsMPEG,
     kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSH264", &Suite::m_uint32CriteriaDTVDiffMutsH264,
     kDefaultCriteria},
    {"channelchange:Criteria_CC_DTVDIFFERENTMUTSDEFAULT", &Suite::m_uint32CriteriaDTVDiffMutsDefault,
     kDefaultCriteria},
};

// Works like CriteriaKey for the bool switches. There is no fallback column because a missing key
// always means on.
struct SwitchKey {
    const char* key;
    bool Suite::*field;
};
const SwitchKey kSwitchKeys[] = {
    {"config:Config_TurnATVAutoTurning", &Suite::m_bIsTurnATVAutoTurning},
    {"config:Config_TurnDTVAutoTurning", &Suite::m_bIsTurnDTVAutoTurning},
    {"config:Config_TurnOnNTSC", &Suite::m_bIsTurnOnNTSCATV},
    {"config:Config_TurnOnPAL", &Suite::m_bIsTurnOnPALATV},
    {"config:Config_TurnOnATV", &Suite::m_bIsTurnOnATV},
    {"config:Config_TurnOnDTV", &Suite::m_bIsTurnOnDTV},
    {"config:Config_TurnOnHDMI", &Suite::m_bIsTurnOnHDMI},
    {"config:Config_TurnOnVGA", &Suite::m_bIsTurnOnVGA},
    {"config:Config_TurnOnCVBS", &Suite::m_bIsTurnOnCVBS},
    {"config:Config_TurnOnYPBPR", &Suite::m_bIsTurnOnYPBPR},
    {"config:Config_TurnOnScrambleDTV", &Suite::m_bIsTurnOnScrambleDTV},
    {"config:Config_TurnOnMPEGDTV", &Suite::m_bIsTurnOnMPEGDTV},
    {"config:Config_TurnOnH264DTV", &Suite::m_bIsTurnOnH264DTV},
};

// Source-change limits by (start, end); other pairs take the default.
struct SourcePair {
    EN_AT_INPUT_SOURCE_TYPE start;
    EN_AT_INPUT_SOURCE_TYPE end;
    uint32_t Suite::*field;
};
// Each direction has its own row: DTV to VGA and VGA to DTV may have different limits. HDMI to
// CVBS, which run() measures, has no row in either direction and so gets 5000.
const SourcePair kSourcePairs[] = {
    {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_VGA, &Suite::m_uint32CriteriaDTV2VGA},
    {EN_AT_INPUT_SOURCE_CVBS, EN_AT_INPUT_SOURCE_ATV, &Suite::m_uint32CriteriaCVBS2ATV},
    {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_ATV, &Suite::m_uint32CriteriaHDMI2ATV},
    {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_ATV, &Suite::m_uint32CriteriaDTV2ATV},
    {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_CVBS, &Suite::m_uint32CriteriaATV2CVBS},
    {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_YPBPR, &Suite::m_uint32CriteriaHDMI2YPBPR},
    {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_HDMI, &Suite::m_uint32CriteriaATV2HDMI},
    {EN_AT_INPUT_SOURCE_YPBPR, EN_AT_INPUT_SOURCE_HDMI, &Suite::m_uint32CriteriaYPBPR2HDMI},
    {EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_HDMI, &Suite::m_uint32CriteriaDTV2HDMI},
    {EN_AT_INPUT_SOURCE_VGA, EN_AT_INPUT_SOURCE_DTV, &Suite::m_uint32CriteriaVGA2DTV},
    {EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_DTV, &Suite::m_uint32CriteriaATV2DTV},
    {EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_DTV, &Suite::m_uint32CriteriaHDMI2DTV},
};

// A program 0.0 counts as an empty record. The channel change methods use this to see whether a
// start and an end were really chosen, as both begin as default records.
bool numbered(const ProgramInfo& p) { return p.majorNum != 0 || p.minorNum != 0; }
bool numbered(const ProgramInfoExt& p) { return p.majorNum != 0 || p.minorNum != 0; }

// Copies only what the service reports. Video standard, scramble, mux and video types, program
// number, limit and average are filled in later by the callers. A field added to ProgramInfo
// reaches the measurements only if it is copied here too.
ProgramInfoExt extOf(const ProgramInfo& p) {
    ProgramInfoExt x;
    x.antennaType = p.antennaType;
    x.favorite = p.favorite;
    x.frequency = p.frequency;
    x.isDelete = p.isDelete;
    x.isHide = p.isHide;
    x.isLock = p.isLock;
    x.isScramble = p.isScramble;
    x.isSkip = p.isSkip;
    x.isVisible = p.isVisible;
    x.number = p.number;
    x.majorNum = p.majorNum;
    x.minorNum = p.minorNum;
    x.progId = p.progId;
    x.queryIndex = p.queryIndex;
    x.serviceId = p.serviceId;
    x.serviceType = p.serviceType;
    x.screenMuteStatus = p.screenMuteStatus;
    x.serviceName = p.serviceName;
    x.transportStreamId = p.transportStreamId;
    return x;
}

void printProgram(const ProgramInfo& p) {
    AT_NOTICE(" ============================ \n");
    AT_NOTICE(" xProgramInfo.antennaType = %d \n", p.antennaType);
    AT_NOTICE(" xProgramInfo.frequency = %d \n", p.frequency);
    AT_NOTICE(" xProgramInfo.queryIndex = %d \n", p.queryIndex);
    AT_NOTICE(" xProgramInfo.number = %d \n", p.number);
    AT_NOTICE(" xProgramInfo.majorNum = %d \n", p.majorNum);
    AT_NOTICE(" xProgramInfo.minorNum = %d \n", p.minorNum);
    AT_NOTICE(" xProgramInfo.progId = %d \n", p.progId);
    AT_NOTICE(" xProgramInfo.serviceType = %d \n", p.serviceType);
    AT_NOTICE(" xProgramInfo.isScramble = %d \n", p.isScramble ? 1 : 0);
}

// Entry 1 of a candidate list, or entry 0 when it holds only one.
const ProgramInfoExt& second(const std::vector<ProgramInfoExt>& list) {
    // The list must not be empty, which both callers check first.
    return list.size() >= 2 ? list[1] : list[0];
}

void selectByIndex(const ProgramInfoExt& p) {
    pChannelManager->selectProgram(p.number, static_cast<int8_t>(p.serviceType),
                                   static_cast<int16_t>(p.queryIndex));
}

// The unmute stamp of the last switch; a failed read leaves the record
// zeroed, so the time taken from it is huge and fails its limit.
uint32_t unmuteStamp() {
    ST_PROFILE_CONTAINER profile;
    memset(&profile, 0, sizeof(profile));
    TvManager::getProfileValue(&profile);
    // Callers subtract a getSysTime() reading from this, so both must count milliseconds on the
    // same clock. With a zeroed record and a start of 100000 the unsigned result is 4294867296.
    return profile.m_u32SC_unmute;
}

// The sum is 64 bits wide because several huge times from failed reads would overflow 32 bits. The
// division drops the rest: a total of 25004 gives 5000, which still meets a limit of 5000.
uint32_t average(uint64_t total) { return static_cast<uint32_t>(total / kRounds); }

}  // namespace

const char* TestSuite_Performance_LUMO::CriteriaPath() {
    // A variable that is set but empty counts as unset and leads to the default path.
    const char* env = getenv("LUMO_CRITERIA_FILE");
    return (env != nullptr && *env != '\0') ? env : kDefaultCriteriaPath;
}

// The dictionary pointer has to be null before loadCriteria(), because reloadCriteriaFile() frees
// whatever it points to.
TestSuite_Performance_LUMO::TestSuite_Performance_LUMO() : m_pCriteriaini(nullptr) {
    testSuiteName = "TestSuite_Performance_LUMO";
    // The trailing parentheses zero the table, so sources that getSourceList() does not write read
    // as absent.
    srcTable = new int[kSourceTableSize]();
    loadCriteria();
    loadConfig();
    TvManager::getSourceList(srcTable);
    Count = 10;
}

TestSuite_Performance_LUMO::~TestSuite_Performance_LUMO() {
    // The object owns both the dictionary and srcTable, and this is where the last loaded
    // dictionary is released.
    if (m_pCriteriaini != nullptr) iniparser_freedict(m_pCriteriaini);
    delete[] srcTable;
}

// Frees the old dictionary before loading the next, so repeated loads do not leak.
// iniparser_load() returns null when the file cannot be read; both loaders test for that and use
// their defaults.
void TestSuite_Performance_LUMO::reloadCriteriaFile() {
    if (m_pCriteriaini != nullptr) iniparser_freedict(m_pCriteriaini);
    m_pCriteriaini = iniparser_load(CriteriaPath());
}

void TestSuite_Performance_LUMO::loadCriteria() {
    reloadCriteriaFile();
    for (const CriteriaKey& k : kCriteriaKeys) {
        const int fallback = static_cast<int>(k.fallback);
        // The fallback applies both when the file is missing and when only this key is. A negative
        // value turns into a very large limit in the cast below: -1 becomes 4294967295.
        const int v = m_pCriteriaini != nullptr ? iniparser_getint(m_pCriteriaini, k.key, fallback)
                                                : fallback;
        this->*k.field = static_cast<uint32_t>(v);
    }
}

// Reads the file again, so the switches reflect its content at this moment. Any nonzero value
// turns a switch on, and without a file or key it is on.
void TestSuite_Performance_LUMO::loadConfig() {
    reloadCriteriaFile();
    for (const SwitchKey& k : kSwitchKeys) {
        const int v = m_pCriteriaini != nullptr ? iniparser_getint(m_pCriteriaini, k.key, 1) : 1;
        this->*k.field = v != 0;
    }
}

// Monotonic, so setting the wall clock during a test does not disturb the times. The count wraps
// after about 49.7 days, but unsigned differences stay right across it: from 4294967290 to 10
// gives 16.
unsigned int TestSuite_Performance_LUMO::getSysTime() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint32_t ms = static_cast<uint32_t>(ts.tv_sec) * 1000u +
                        static_cast<uint32_t>(ts.tv_nsec / 1000000);
    // Never returns 0, so a reading cannot be mistaken for an unset time; the cost is at most one
    // millisecond.
    return ms == 0 ? 1 : ms;
}

// Used for output only. Sources without a case, such as SCART, print as "NONE".
const char* TestSuite_Performance_LUMO::getSourceInputTitle(EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    switch (eInputSource) {
        case EN_AT_INPUT_SOURCE_VGA: return "EN_AT_INPUT_SOURCE_VGA";
        case EN_AT_INPUT_SOURCE_ATV: return "EN_AT_INPUT_SOURCE_ATV";
        case EN_AT_INPUT_SOURCE_CVBS: return "EN_AT_INPUT_SOURCE_CVBS";
        case EN_AT_INPUT_SOURCE_YPBPR: return "EN_AT_INPUT_SOURCE_YPBPR";
        case EN_AT_INPUT_SOURCE_HDMI: return "EN_AT_INPUT_SOURCE_HDMI";
        case EN_AT_INPUT_SOURCE_DTV: return "EN_AT_INPUT_SOURCE_DTV";
        default: return "NONE";
    }
}

// Limit for an auto scan. A wrong test case type is only logged, and the lookup goes on as if it
// were right; the two overloads below behave the same way.
unsigned int TestSuite_Performance_LUMO::getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType,
                                                     EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    if (eTestCaseType != E_TESTCASESUIT_AUTOTUNING_TYPE) {
        AT_ERROR("Wrong  getCriteria(%s, ...), Not %d, \n", "E_TESTCASESUIT_AUTOTUNING_TYPE",
                 eTestCaseType);
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) return m_uint32CriteriaATVScanTime;
    if (eInputSource == EN_AT_INPUT_SOURCE_DTV) return m_uint32CriteriaDTVScanTime;
    return kDefaultScanCriteria;
}

unsigned int TestSuite_Performance_LUMO::getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType,
                                                     EN_AT_INPUT_SOURCE_TYPE eInputSourceStart,
                                                     EN_AT_INPUT_SOURCE_TYPE eInputSourceEnd) {
    if (eTestCaseType != E_TESTCASESUIT_SOURCECHANGE_TYPE) {
        AT_ERROR("Wrong  getCriteria(%s, ...), Not %d, \n", "E_TESTCASESUIT_SOURCECHANGE_TYPE",
                 eTestCaseType);
    }
    // The pair must match in order, so callers have to pass the source being left first and the
    // one being entered second.
    for (const SourcePair& p : kSourcePairs) {
        if (p.start == eInputSourceStart && p.end == eInputSourceEnd) return this->*p.field;
    }
    return kDefaultCriteria;
}

// Limit for a channel change from the first record to the second. On ATV the two video standards
// decide; on DTV scrambling is looked at first, and mux and video type count only when both
// programs are free.
unsigned int TestSuite_Performance_LUMO::getCriteria(EN_TESTCASESUIT_TYPE eTestCaseType,
                                                     EN_AT_INPUT_SOURCE_TYPE eInputSource,
                                                     ProgramInfoExt xProgramInfoStart,
                                                     ProgramInfoExt xProgramInfoEnd) {
    if (eTestCaseType != E_TESTCASESUIT_CHANNELCHANGE_TYPE) {
        AT_ERROR("Wrong  getCriteria(%s, ...), Not %d, \n", "E_TESTCASESUIT_CHANNELCHANGE_TYPE",
                 eTestCaseType);
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        // Only NTSC_M and PAL_M are recognised here. changeATVChannel() stores the standard as
        // read, so a change between two PAL_BGHI channels, for instance, gets the default of 5000.
        const bool ntscStart = xProgramInfoStart.eVideoStandardType == E_KAPI_VIDEOSTANDARD_NTSC_M;
        const bool palStart = xProgramInfoStart.eVideoStandardType == E_KAPI_VIDEOSTANDARD_PAL_M;
        const bool ntscEnd = xProgramInfoEnd.eVideoStandardType == E_KAPI_VIDEOSTANDARD_NTSC_M;
        const bool palEnd = xProgramInfoEnd.eVideoStandardType == E_KAPI_VIDEOSTANDARD_PAL_M;
        if (ntscStart && ntscEnd) return m_uint32CriteriaATVNTSC2NTSC;
        if (palStart && ntscEnd) return m_uint32CriteriaATVPAL2NTSC;
        if (ntscStart && palEnd) return m_uint32CriteriaATVNTSC2PAL;
        if (palStart && palEnd) return m_uint32CriteriaATVPAL2PAL;
        return kDefaultCriteria;
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        const bool fromScrambled = xProgramInfoStart.isScramble;
        const bool toScrambled = xProgramInfoEnd.isScramble;
        // The order of these tests replaces longer conditions: past the first line, fromScrambled
        // means the end is free, and past the second, toScrambled means the start is free.
        if (fromScrambled && toScrambled) return m_uint32CriteriaDTVScramble2Scramble;
        if (fromScrambled) return m_uint32CriteriaDTVScramble2NonScramble;
        if (toScrambled) return m_uint32CriteriaDTVNonScramble2Scramble;
        // Only the end record is examined. changeDTVChannel() puts the requested video and mux
        // types in both records, so they are the same on either side.
        const VIDEO_TYPE video = xProgramInfoEnd.eVideoType;
        if (xProgramInfoEnd.eDTVMutsType == E_SAME_MUTS) {
            if (video == E_VIDEOTYPE_MPEG) return m_uint32CriteriaDTVSameMutsMPEG;
            if (video == E_VIDEOTYPE_H264) return m_uint32CriteriaDTVSameMutsH264;
            return m_uint32CriteriaDTVSameMutsDefault;
        }
        if (xProgramInfoEnd.eDTVMutsType == E_DIFFERENT_MUTS) {
            if (video == E_VIDEOTYPE_MPEG) return m_uint32CriteriaDTVDiffMutsMPEG;
            if (video == E_VIDEOTYPE_H264) return m_uint32CriteriaDTVDiffMutsH264;
            return m_uint32CriteriaDTVDiffMutsDefault;
        }
    }
    return kDefaultCriteria;
}

// Builds the list of measurements and runs the enabled ones in order. Returns 0 when a service is
// missing or a limit was exceeded, and 1 otherwise, also when every switch is off.
int32_t TestSuite_Performance_LUMO::run() {
    if (!ServicesConnected()) return 0;
    using E = EN_AT_INPUT_SOURCE_TYPE;
    const E atv = EN_AT_INPUT_SOURCE_ATV;
    const E dtv = EN_AT_INPUT_SOURCE_DTV;
    // Returns a closure that scans and then measures. The parameters are captured by value because
    // the closure is called long after this outer lambda has returned. The scan's result is not
    // used: changeATVChannel() works with whatever channels are listed.
    auto atvChange = [this, atv](KAPI_AVD_VideoStandardType from, KAPI_AVD_VideoStandardType to) {
        return [this, atv, from, to] {
            autoScan(atv);
            return changeATVChannel(from, to);
        };
    };
    auto dtvChange = [this, dtv](EN_DTV_MUT_TYPES mut, VIDEO_TYPE video, EN_SCRAMBLE_TYPE scramble) {
        return [this, dtv, mut, video, scramble] {
            autoScan(dtv);
            return changeDTVChannel(mut, video, scramble);
        };
    };
    // Unlike the two above, this one does not scan. Source changes run on the channels already
    // stored.
    auto sourceChange = [this](E from, E to) { return [this, from, to] { return changeSource(from, to); }; };

    // head marks the start and end lines and tag names the result line; steps stays uncalled until
    // its turn in the loop below.
    struct Measurement {
        bool enabled;
        const char* head;
        const char* tag;
        std::function<bool()> steps;
    };
    const bool onAtv = m_bIsTurnOnATV;
    const bool onDtv = m_bIsTurnOnDTV;
    const bool onHdmi = m_bIsTurnOnHDMI;
    const KAPI_AVD_VideoStandardType ntsc = E_KAPI_VIDEOSTANDARD_NTSC_M;
    const KAPI_AVD_VideoStandardType pal = E_KAPI_VIDEOSTANDARD_PAL_M;
    const KAPI_AVD_VideoStandardType autoStd = E_KAPI_VIDEOSTANDARD_AUTO;
    // Scans and channel changes come before the source changes, first ATV and then DTV. Each
    // enabled flag joins the switches a row depends on, so a row that needs both ATV and HDMI
    // drops out if either is off. The scramble argument also tells how many of the two programs
    // must be scrambled: multiple means both, single means only the start.
    const Measurement measurements[] = {
        {m_bIsTurnATVAutoTurning, "[PERFORMANCE][AUTOTUNING][ATV SCAN TIME]",
         "AUTOTUNING:ATV_SCAN_TIME", [this, atv] { return autoTuningTest(atv); }},
        {onAtv, "[PERFORMANCE][CHANNELCHANGE][ATV][ATV SWITCH ATV]", "CHANNELCHANGE:ATV_SWITCH_ATV",
         atvChange(autoStd, autoStd)},
        {onAtv && m_bIsTurnOnNTSCATV, "[PERFORMANCE][CHANNELCHANGE][ATV][NTSC SWITCH NTSC]",
         "CHANNELCHANGE:NTSC_SWITCH_NTSC", atvChange(ntsc, ntsc)},
        {onAtv && m_bIsTurnOnPALATV, "[PERFORMANCE][CHANNELCHANGE][ATV][PAL SWITCH PAL]",
         "CHANNELCHANGE:PAL_SWITCH_PAL", atvChange(pal, pal)},
        {m_bIsTurnOnNTSCATV && m_bIsTurnOnPALATV, "[PERFORMANCE][CHANNELCHANGE][ATV][NTSC SWITCH PAL]",
         "CHANNELCHANGE:NTSC_SWITCH_PAL", atvChange(ntsc, pal)},
        {m_bIsTurnDTVAutoTurning, "[PERFORMANCE][AUTOTUNING][DTV SCAN TIME]",
         "AUTOTUNING:DTV_SCAN_TIME", [this, dtv] { return autoTuningTest(dtv); }},
        {onDtv, "[PERFORMANCE][CHANNELCHANGE][DTV][SAME MUTS]", "CHANNELCHANGE:DTV_SAME_MUXS_SWITCH",
         dtvChange(E_SAME_MUTS, E_VIDEOTYPE_NONE, E_NO_SCRAMBLE)},
        {onDtv, "[PERFORMANCE][CHANNELCHANGE][DTV][DIFFERENT MUTS]",
         "CHANNELCHANGE:DTV_DIFFERENT_MUXS_SWITCH",
         dtvChange(E_DIFFERENT_MUTS, E_VIDEOTYPE_NONE, E_NO_SCRAMBLE)},
        {m_bIsTurnOnMPEGDTV && onDtv, "[PERFORMANCE][CHANNELCHANGE][DTV][MPEG2 SWITCH MPEG2][SAME MUTS]",
         "CHANNELCHANGE:DTV_SAME_MUX_MPEG2_SWITCH_MPEG2",
         dtvChange(E_SAME_MUTS, E_VIDEOTYPE_MPEG, E_NO_SCRAMBLE)},
        {m_bIsTurnOnMPEGDTV && onDtv,
         "[PERFORMANCE][CHANNELCHANGE][DTV][MPEG2 SWITCH MPEG2][DIFFERENT MUTS]",
         "CHANNELCHANGE:DTV_DIFFERENT_MUX_MPEG2_SWITCH_MPEG2",
         dtvChange(E_DIFFERENT_MUTS, E_VIDEOTYPE_MPEG, E_NO_SCRAMBLE)},
        {m_bIsTurnOnH264DTV && onDtv, "[PERFORMANCE][CHANNELCHANGE][DTV][H264 SWITCH H264][DIFFERENT MUTS]",
         "CHANNELCHANGE:DTV_DIFFERENT_MUX_H264_SWITCH_H264",
         dtvChange(E_DIFFERENT_MUTS, E_VIDEOTYPE_H264, E_NO_SCRAMBLE)},
        {m_bIsTurnOnScrambleDTV && onDtv,
         "[PERFORMANCE][CHANNELCHANGE][DTV][SCRAMBLE][SCRAMBLE SWITCH SCRAMBLE][SAME MUTS]",
         "CHANNELCHANGE:DTV_SAME_MUX_SCRAMBLE_SWITCH_SCRAMBLE",
         dtvChange(E_SAME_MUTS, E_VIDEOTYPE_NONE, E_MULTIPLE_SCRAMBLE)},
        {m_bIsTurnOnScrambleDTV && onDtv,
         "[PERFORMANCE][CHANNELCHANGE][DTV][SCRAMBLE][SCRAMBLE SWITCH NONSCRAMBLE][DIFFERENT MUTS]",
         "CHANNELCHANGE:DTV_DIFFERENT_MUX_SCRAMBLE_SWITCH_NONSCRAMBLE",
         dtvChange(E_DIFFERENT_MUTS, E_VIDEOTYPE_NONE, E_SINGLE_SCRAMBLE)},
        {onAtv && onDtv, "[PERFORMANCE][SOURCECHANGE][ATV SWITCH DTV]", "SOURCECHANGE:ATV_SWITCH_DTV",
         sourceChange(atv, dtv)},
        {onDtv && onHdmi, "[PERFORMANCE][SOURCECHANGE][DTV SWITCH HDMI]", "SOURCECHANGE:DTV_SWITCH_HDMI",
         sourceChange(dtv, EN_AT_INPUT_SOURCE_HDMI)},
        {onDtv && m_bIsTurnOnVGA, "[PERFORMANCE][SOURCECHANGE][DTV SWITCH VGA]",
         "SOURCECHANGE:DTV_SWITCH_VGA", sourceChange(dtv, EN_AT_INPUT_SOURCE_VGA)},
        {onAtv && onHdmi, "[PERFORMANCE][SOURCECHANGE][ATV SWITCH HDMI]", "SOURCECHANGE:ATV_SWITCH_HDMI",
         sourceChange(atv, EN_AT_INPUT_SOURCE_HDMI)},
        {onAtv && m_bIsTurnOnCVBS, "[PERFORMANCE][SOURCECHANGE][ATV SWITCH AV]",
         "SOURCECHANGE:ATV_SWITCH_AV", sourceChange(atv, EN_AT_INPUT_SOURCE_CVBS)},
        {onHdmi && m_bIsTurnOnYPBPR, "[PERFORMANCE][SOURCECHANGE][HDMI SWITCH YPBPR]",
         "SOURCECHANGE:HDMI_SWITCH_YPBPR", sourceChange(EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_YPBPR)},
        {onHdmi && m_bIsTurnOnCVBS, "[PERFORMANCE][SOURCECHANGE][HDMI SWITCH AV]",
         "SOURCECHANGE:HDMI_SWITCH_AV", sourceChange(EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_CVBS)},
    };

    bool result = true;
    for (const Measurement& m : measurements) {
        if (!m.enabled) continue;
        AT_NOTICE("%s[START]\n", m.head);
        // Called outside any && so that a failed measurement does not stop the ones after it.
        const bool passed = m.steps();
        AT_NOTICE("[TestSuite_Performance_LUMO][%s][Result][%s]\n", m.tag,
                  passed ? "Pass" : "OverCriteria");
        AT_NOTICE("%s[END][%s]\n", m.head, passed ? "SUCCESS" : "FAILED");
        result = result && passed;
    }
    return result ? 1 : 0;
}

// Times full auto scans on one source and compares their average with the scan limit. It returns
// false only for an average above the limit; an average equal to it passes.
bool TestSuite_Performance_LUMO::autoTuningTest(EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    const char* title = getSourceInputTitle(eInputSource);
    AT_NOTICE("----------[ModuleTest][Auto Turning][%s]  ----------\n\n", title);
    const uint32_t criteria = getCriteria(E_TESTCASESUIT_AUTOTUNING_TYPE, eInputSource);
    uint64_t total = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const uint32_t t0 = getSysTime();
        // A scan that never reported its end is timed like any other round.
        if (!autoScan(eInputSource) && !m_bScanTimedOut) {
            AT_ERROR("[PERFORMANCE][AUTOTUNING][autoScan][FAILED]\n");
            return true;
        }
        // One second is taken off each round: from 10000 to 71000 counts as 60000. A round has to
        // last at least that second, because the subtraction is unsigned; 400 milliseconds would
        // come out as 4294966696.
        const uint32_t t = getSysTime() - (t0 + 1000u);
        total += t;
        AT_NOTICE("[PERFORMANCE][AUTOTUNING][%s][%d][%u]\n", title, round, t);
    }
    const uint32_t avg = average(total);
    AT_NOTICE("[PERFORMANCE][AUTOTUNING][%s][AVGTIME][%u]\n", title, avg);
    AT_NOTICE("[PERFORMANCE][AUTOTUNING][%s][CRITERIA][%u]\n", title, criteria);
    if (criteria < avg) {
        AT_ERROR("[PERFORMANCE][AUTOTUNING][OVERCRITERIA][FAILED]\n");
        return false;
    }
    return true;
}

// Switches to the source and scans it. On ATV a failed scan returns false, while on DTV it is only
// logged and the result stays true, so false there means the source could not be set. Sources
// other than these two return false at once.
bool TestSuite_Performance_LUMO::autoScan(EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    // Cleared first, so a timeout from an earlier scan cannot be taken for one in this scan;
    // autoTuningTest() reads it right after the call.
    m_bScanTimedOut = false;
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        if (!SetInputSource(EN_AT_INPUT_SOURCE_ATV)) return false;
        if (!StartATVAutoTuning(E_BRAZIL)) {
            AT_ERROR("[ATV AUTOTUNING FAILED]\n");
            return false;
        }
        return true;
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        if (!SetInputSource(EN_AT_INPUT_SOURCE_DTV)) return false;
        if (!StartDTVAutoTuning(E_BRAZIL)) AT_ERROR("[START DTV AUTOTUNING FAILED]\n");
        return true;
    }
    return false;
}

// Visits the ATV channels to learn their video standards, picks a start and an end that fit the
// requested pair, and hands them to switchChannel(). No source, no signal or too few channels are
// logged and return true, so a missing setup does not count as too slow.
bool TestSuite_Performance_LUMO::changeATVChannel(KAPI_AVD_VideoStandardType eVideoTypeStart,
                                                  KAPI_AVD_VideoStandardType eVideoTypeEnd) {
    const EN_AT_INPUT_SOURCE_TYPE atv = EN_AT_INPUT_SOURCE_ATV;
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_AIR);
    if (!SetInputSource(atv)) {
        AT_ERROR("[START ATV CHANNEL CHANGE FAILED][SetInputSource enough failed]\n");
        return true;
    }
    sleep(5);
    // Checked after the five second pause, as the input needs time to lock after the switch.
    if (!TvManager::isSignalStable(atv)) {
        AT_ERROR("[NO SIGNAL FAILED][%s][%d]", getSourceInputTitle(atv), atv);
        return true;
    }

    const int32_t count = pChannelManager->getProgramCount(E_COUNT_ATV);
    AT_NOTICE("serviceNum = %d\n", count);
    const int32_t listed = AT_ListLength(count);
    std::vector<ProgramInfoExt> ntscList;
    std::vector<ProgramInfoExt> palList;
    std::vector<ProgramInfoExt> allList;
    for (int32_t i = 0; i < listed; ++i) {
        const ProgramInfo info = AT_ProgramAt(i);
        // The standard can only be read from the channel being shown, so each one is selected and
        // given five seconds before getVideoStandard() is asked.
        pChannelManager->selectProgram(info.number, static_cast<int8_t>(info.serviceType),
                                       static_cast<int16_t>(info.queryIndex));
        sleep(5);
        // Keeps only service type 0 entries that have a number; one without a number would later
        // look like an unfilled start or end.
        if (info.serviceType != 0 || !numbered(info)) continue;
        printProgram(info);
        const int32_t standard = pPlayerImpl->getVideoStandard();
        AT_NOTICE("VideoStandard = %s \n", titleOf(kVideoStandardTitles, standard));
        ProgramInfoExt x = extOf(info);
        x.eVideoStandardType = static_cast<KAPI_AVD_VideoStandardType>(standard);
        // These three have no meaning for an analogue channel and get fixed values so that the
        // record is complete.
        x.eScrambleType = E_NO_SCRAMBLE;
        x.eDTVMutsType = E_SAME_MUTS;
        x.eVideoType = E_VIDEOTYPE_NONE;
        // Sorts by family, so NTSC_44 joins NTSC and four PAL variants join PAL. Other standards,
        // such as SECAM, end up only in allList.
        switch (standard) {
            case E_KAPI_VIDEOSTANDARD_NTSC_M:
            case E_KAPI_VIDEOSTANDARD_NTSC_44:
                ntscList.push_back(x);
                break;
            case E_KAPI_VIDEOSTANDARD_PAL_BGHI:
            case E_KAPI_VIDEOSTANDARD_PAL_M:
            case E_KAPI_VIDEOSTANDARD_PAL_N:
            case E_KAPI_VIDEOSTANDARD_PAL_60:
                palList.push_back(x);
                break;
            default:
                break;
        }
        allList.push_back(x);
    }

    // Folds a requested standard into its family, matching the sorting above. AUTO passes through
    // unchanged and so leads to the branch that takes any two channels.
    auto normalised = [](KAPI_AVD_VideoStandardType s) {
        switch (s) {
            case E_KAPI_VIDEOSTANDARD_NTSC_M:
            case E_KAPI_VIDEOSTANDARD_NTSC_44:
                return E_KAPI_VIDEOSTANDARD_NTSC_M;
            case E_KAPI_VIDEOSTANDARD_PAL_BGHI:
            case E_KAPI_VIDEOSTANDARD_PAL_M:
            case E_KAPI_VIDEOSTANDARD_PAL_N:
            case E_KAPI_VIDEOSTANDARD_PAL_60:
                return E_KAPI_VIDEOSTANDARD_PAL_M;
            default:
                return s;
        }
    };
    const KAPI_AVD_VideoStandardType from = normalised(eVideoTypeStart);
    const KAPI_AVD_VideoStandardType to = normalised(eVideoTypeEnd);
    const bool fromNtsc = from == E_KAPI_VIDEOSTANDARD_NTSC_M;
    const bool fromPal = from == E_KAPI_VIDEOSTANDARD_PAL_M;
    const bool toNtsc = to == E_KAPI_VIDEOSTANDARD_NTSC_M;
    const bool toPal = to == E_KAPI_VIDEOSTANDARD_PAL_M;
    // Kept outside the lambdas because __func__ inside one names its call operator, not this
    // method.
    const char* const func = __func__;
    auto ntscShort = [func] {
        AT_ERROR_IN(func,
                    "[START ATV CHANNEL CHANGE FAILED][Not enough ATV Channel][E_KAPI_VIDEOSTANDARD_NTSC] "
                    "VideoType = %d, \n",
                    E_KAPI_VIDEOSTANDARD_NTSC_M);
    };
    auto palShort = [func] {
        AT_ERROR_IN(func,
                    "[START ATV CHANNEL CHANGE FAILED][Not enough ATV Channel][E_KAPI_VIDEOSTANDARD_PAL] "
                    "VideoType = %d, \n",
                    E_KAPI_VIDEOSTANDARD_PAL_M);
    };

    // Both stay default records when the lists are too short, and the check on their numbers
    // further down notices that.
    ProgramInfoExt start;
    ProgramInfoExt end;
    if ((fromNtsc && toNtsc) || (fromPal && toPal)) {
        const std::vector<ProgramInfoExt>& list = fromNtsc ? ntscList : palList;
        // A change within one family needs two channels from the same list.
        if (list.size() >= 2) {
            start = list[0];
            end = list[1];
        } else if (fromNtsc) {
            ntscShort();
        } else {
            palShort();
        }
    } else if ((fromNtsc && toPal) || (fromPal && toNtsc)) {
        if (!ntscList.empty() && !palList.empty()) {
            // Start and end come from different lists, so one channel in each is enough. With two
            // PAL channels an NTSC to PAL change ends on the second, with one it ends on that one.
            start = (fromNtsc ? ntscList : palList)[0];
            end = second(toNtsc ? ntscList : palList);
        } else {
            if (palList.empty()) palShort();
            if (ntscList.empty()) ntscShort();
        }
    } else if (allList.size() >= 2) {
        // For a request that names no NTSC or PAL pair, such as AUTO to AUTO, the first two
        // channels are taken whatever their standards.
        start = allList[0];
        end = allList[1];
    } else {
        AT_ERROR("[START ATV CHANNEL CHANGE FAILED][Not enough ATV Channel][vProgramInfoAutoList]\n");
    }

    if (numbered(start) && numbered(end)) {
        // Labels for the output of alertCCMessage(); they do not affect the tuning.
        start.u8ProgramNo = 0;
        end.u8ProgramNo = 1;
        return switchChannel(atv, start, end);
    }
    AT_ERROR("[START ATV CHANNEL CHANGE FAILED][Not enough ATV Channel] eVideoTypeStart = %d, "
             "eVideoTypeEnd = %d\n",
             from, to);
    return true;
}

// The DTV counterpart of changeATVChannel(). It visits the programs, separates scrambled from free
// ones, groups the free ones by video type, and then picks a start and an end by scrambling or by
// frequency. A request that no two programs satisfy is logged and returns true.
bool TestSuite_Performance_LUMO::changeDTVChannel(EN_DTV_MUT_TYPES eMutType, VIDEO_TYPE eVideoType,
                                                  EN_SCRAMBLE_TYPE eScrambleType) {
    const EN_AT_INPUT_SOURCE_TYPE dtv = EN_AT_INPUT_SOURCE_DTV;
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_AIR);
    if (!SetInputSource(dtv)) {
        AT_ERROR("[START DTV CHANNEL CHANGE FAILED][SetInputSource enough failed]\n");
        return true;
    }
    sleep(5);
    if (!TvManager::isSignalStable(dtv)) {
        AT_ERROR("[NO SIGNAL FAILED][%s][%d]", getSourceInputTitle(dtv), dtv);
        return true;
    }
    AT_NOTICE("----------[ModuleTest][Channel Change][DTV]  ----------\n\n");
    const int32_t count = pChannelManager->getProgramCount(E_COUNT_DTV);
    AT_NOTICE("serviceNum = %d\n", count);
    const int32_t listed = AT_ListLength(count);

    std::vector<ProgramInfoExt> scrambled;
    // Index 0 is also the value for no particular video type, so a request with E_VIDEOTYPE_NONE
    // draws on all free programs.
    std::vector<ProgramInfoExt> freeByType[kVideoTypes];  // [0]: every free program
    for (int32_t i = 0; i < listed; ++i) {
        const ProgramInfo info = AT_ProgramAt(i);
        pChannelManager->selectProgram(static_cast<uint16_t>(info.number),
                                       static_cast<uint16_t>(info.serviceType));
        sleep(5);
        if (info.serviceType != 1 || !numbered(info)) continue;
        // Describes the program now playing, which is why the program is selected and given five
        // seconds first.
        DTV_SPECIFIC_PROGINFO current{};
        TvManager::getCurrentProgramSpecificInfo(&current);
        const uint32_t videoType = current.m_eVideoType;
        printProgram(info);
        AT_NOTICE(" Temp_CurrProg_Info.m_eVideoType = %d \n", static_cast<int>(videoType));
        AT_NOTICE(" ============================ \n");
        ProgramInfoExt x = extOf(info);
        x.eVideoStandardType = E_KAPI_VIDEOSTANDARD_AUTO;
        // These three hold what the caller asked for, not what was found on the program.
        // getCriteria() chooses the limit by the mux and video types, and alertCCMessage() prints
        // them.
        x.eScrambleType = eScrambleType;
        x.eDTVMutsType = eMutType;
        x.eVideoType = eVideoType;
        x.u32Criteria = 0;
        x.u32AVGTime = 0;
        if (info.isScramble) {
            scrambled.push_back(x);
            // A scrambled program never reaches the lists of free ones, so those can be used
            // without checking again.
            continue;
        }
        freeByType[0].push_back(x);
        // A video type beyond the table joins only the list of all free programs.
        if (videoType != 0 && videoType < static_cast<uint32_t>(kVideoTypes)) {
            freeByType[videoType].push_back(x);
        }
    }

    ProgramInfoExt start;
    ProgramInfoExt end;
    if (eScrambleType == E_MULTIPLE_SCRAMBLE) {
        // Both scramble branches choose by scrambling alone; frequency and video type play no part
        // in them.
        if (scrambled.size() >= 2) {
            start = scrambled[0];
            end = scrambled[1];
        } else {
            AT_ERROR("[START DTV CHANNEL CHANGE FAILED][Not enough SCRAMBLE Channel][2]\n");
        }
    } else if (eScrambleType == E_SINGLE_SCRAMBLE) {
        if (scrambled.empty()) {
            AT_ERROR("[START DTV CHANNEL CHANGE FAILED][Not enough SCRAMBLE Channel][1]\n");
        } else if (freeByType[0].empty()) {
            AT_ERROR("[START DTV CHANNEL CHANGE FAILED][Not enough NONSCRAMBLE Channel][1]\n");
        } else {
            start = scrambled[0];
            // The start is scrambled and the end free, so they always differ; the second free
            // program is preferred when there is one.
            end = second(freeByType[0]);
        }
    } else {
        // Guards the array index. A type outside the table gets the empty list and is reported as
        // having too few programs.
        const bool known = eVideoType >= 0 && eVideoType < kVideoTypes;
        const std::vector<ProgramInfoExt> none;
        const std::vector<ProgramInfoExt>& list = known ? freeByType[eVideoType] : none;
        if (list.size() < 2) {
            AT_ERROR("[START DTV CHANNEL CHANGE FAILED][Not enough E_VIDEOTYPE][%d]\n", eVideoType);
        } else if (eMutType == E_SAME_MUTS) {
            // Finds two neighbours in the list with the same frequency, where 0 means not chosen
            // yet. On a mismatch the start moves on: 500, 600, 600 picks the second and third.
            // With 500, 600, 500 no end is found and nothing is measured, so programs of one mux
            // have to stand next to each other.
            for (const ProgramInfoExt& p : list) {
                if (end.frequency != 0) break;
                if (start.frequency == 0) {
                    start = p;
                } else if (p.frequency == start.frequency) {
                    end = p;
                } else {
                    start = p;
                }
            }
        } else if (eMutType == E_DIFFERENT_MUTS) {
            // The start stays the first entry and the end is the first later one on another
            // frequency: 500, 500, 600 picks entries 0 and 2. If all share one frequency, the end
            // stays empty.
            start = list[0];
            for (size_t i = 1; i < list.size(); ++i) {
                if (list[i].frequency != start.frequency) {
                    end = list[i];
                    break;
                }
            }
        }
    }

    // An end or start left empty above has the number 0.0 and leads to the error line instead of a
    // measurement.
    if (numbered(start) && numbered(end)) {
        start.u8ProgramNo = 0;
        end.u8ProgramNo = 1;
        return switchChannel(dtv, start, end);
    }
    AT_ERROR("[START DTV CHANNEL CHANGE FAILED][Not enough DTV Channel] eMutType = %d, eVideoType = %d\n",
             eMutType, eVideoType);
    return true;
}

// Switches back and forth between two programs, averages each direction separately and checks each
// against its own limit. The records are taken by value, so averages and limits can be stored in
// them without touching the caller's copies.
bool TestSuite_Performance_LUMO::switchChannel(EN_AT_INPUT_SOURCE_TYPE eInputSource,
                                               ProgramInfoExt xProgramInfoStart,
                                               ProgramInfoExt xProgramInfoEnd) {
    ProgramInfoExt& start = xProgramInfoStart;
    ProgramInfoExt& end = xProgramInfoEnd;
    const char* title = getSourceInputTitle(eInputSource);
    AT_NOTICE("----------[ModuleTest][Channel Change][%s]  ----------\n\n", title);
    AT_NOTICE(" [PRGORAM 0][%d.%d]\n", start.majorNum, start.minorNum);
    AT_NOTICE(" [PRGORAM 1][%d.%d]\n", end.majorNum, end.minorNum);

    // Begins on the end program so that the first timed step, to the start program, is a real
    // change.
    selectByIndex(end);
    sleep(8);
    uint64_t startTotal = 0;
    uint64_t endTotal = 0;
    // The clock is read before the request, and the unmute stamp only after five seconds, when the
    // change should be done. The pause is not part of the time: a start at 20000 and a stamp of
    // 21500 give 1500. The unmute has to happen within those five seconds for the stamp to belong
    // to this change.
    auto timedChange = [this, title](const ProgramInfoExt& p, uint64_t& total) {
        const uint32_t t0 = getSysTime();
        selectByIndex(p);
        sleep(5);
        const uint32_t t = unmuteStamp() - t0;
        total += t;
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%d.%d][TIME][%u]\n", title, p.majorNum, p.minorNum,
                  t);
    };
    for (int round = 0; round < kRounds; ++round) {
        timedChange(start, startTotal);
        timedChange(end, endTotal);
        // With the two pauses in timedChange(), each round takes about 18 seconds, and the whole
        // measurement around a minute and a half.
        sleep(8);
    }

    start.u32AVGTime = average(startTotal);
    // The arguments are swapped because the average kept in start is for arriving there, coming
    // from end. The next pair of lines covers the opposite direction.
    start.u32Criteria = getCriteria(E_TESTCASESUIT_CHANNELCHANGE_TYPE, eInputSource, end, start);
    end.u32AVGTime = average(endTotal);
    end.u32Criteria = getCriteria(E_TESTCASESUIT_CHANNELCHANGE_TYPE, eInputSource, start, end);

    bool result = true;
    // Only an average above the limit fails. Either direction can clear the result, and both are
    // always reported.
    if (start.u32Criteria < start.u32AVGTime) {
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][End to Start][Failed]\n", title);
        result = false;
    } else {
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][End to Start][Success]\n", title);
    }
    // Has to come after the averages and limits are stored, because it prints them from the record
    // passed last.
    alertCCMessage(eInputSource, end, start);
    if (end.u32Criteria < end.u32AVGTime) {
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][Start to End][Failed]\n", title);
        result = false;
    } else {
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][Start to End][Success]\n", title);
    }
    alertCCMessage(eInputSource, start, end);
    return result;
}

// Prints average and limit for one direction; both are read from the end record, the program being
// switched to. The line names the video standards on ATV and the scrambling or the mux and video
// types on DTV, and other sources print nothing.
void TestSuite_Performance_LUMO::alertCCMessage(EN_AT_INPUT_SOURCE_TYPE eInputSource,
                                                ProgramInfoExt xProgramInfoStart,
                                                ProgramInfoExt xProgramInfoEnd) {
    const ProgramInfoExt& from = xProgramInfoStart;
    const ProgramInfoExt& to = xProgramInfoEnd;
    const char* title = getSourceInputTitle(eInputSource);
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        const char* a = titleOf(kVideoStandardTitles, from.eVideoStandardType);
        const char* b = titleOf(kVideoStandardTitles, to.eVideoStandardType);
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s TO %s][PROGRAM %d][AVGTime][%u]\n", title, a, b,
                  to.u8ProgramNo, to.u32AVGTime);
        AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s TO %s][PROGRAM %d][Criteria][%u]\n", title, a, b,
                  to.u8ProgramNo, to.u32Criteria);
    } else if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        // One scrambled side is enough for this form, which shows the direction as 1 TO 0, for
        // example, from scrambled to free.
        if (from.isScramble || to.isScramble) {
            const char* kind = titleOf(kScrambleTitles, to.eScrambleType);
            AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s][%d TO %d][PROGRAM %d][AVGTime][%u]\n", title,
                      kind, from.isScramble ? 1 : 0, to.isScramble ? 1 : 0, to.u8ProgramNo,
                      to.u32AVGTime);
            AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s][%d TO %d][PROGRAM %d][Criteria][%u]\n", title,
                      kind, from.isScramble ? 1 : 0, to.isScramble ? 1 : 0, to.u8ProgramNo,
                      to.u32Criteria);
        } else {
            const char* muts = titleOf(kMutsTitles, to.eDTVMutsType);
            const char* a = titleOf(kVideoTypeTitles, from.eVideoType);
            const char* b = titleOf(kVideoTypeTitles, to.eVideoType);
            AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s][%s TO %s][PROGRAM %d][AVGTime][%u]\n", title,
                      muts, a, b, to.u8ProgramNo, to.u32AVGTime);
            AT_NOTICE("[PERFORMANCE][CHANNELCHANGE][%s][%s][%s TO %s][PROGRAM %d][Criteria][%u]\n", title,
                      muts, a, b, to.u8ProgramNo, to.u32Criteria);
        }
    }
}

// Times one switch to a source. False means the switch itself was refused; without a stable signal
// it returns true with a time of 0, and the caller adds that to its sum.
bool TestSuite_Performance_LUMO::calculateSourceChangeTime(EN_AT_INPUT_SOURCE_TYPE eInputSource,
                                                           uint32_t* uint32Result,
                                                           int int32currentnumber) {
    // Read before the switch, so the time SetInputSource() itself takes is included, while the
    // five second pause is not, because the end point is the unmute stamp.
    const uint32_t t0 = getSysTime();
    const bool switched = SetInputSource(eInputSource, int32currentnumber);
    *uint32Result = 0;
    if (!switched) return false;
    sleep(5);
    if (!TvManager::isSignalStable(eInputSource)) {
        AT_ERROR("[NO SIGNAL FAILED][%s][%d]", getSourceInputTitle(eInputSource), eInputSource);
        return true;
    }
    *uint32Result = unmuteStamp() - t0;
    return true;
}

// Switches back and forth between two sources and checks the average of each direction against its
// own limit. A source the hardware lacks or a switch that is refused ends the measurement with
// true, before any limit is looked at.
bool TestSuite_Performance_LUMO::changeSource(EN_AT_INPUT_SOURCE_TYPE eInputSourceStart,
                                              EN_AT_INPUT_SOURCE_TYPE eInputSourceEnd) {
    auto present = [this](EN_AT_INPUT_SOURCE_TYPE s) {
        // The range check comes first, so a source value outside the table counts as absent
        // instead of reading past its end.
        return s >= 0 && s < kSourceTableSize && srcTable[s] != 0;
    };
    const char* from = getSourceInputTitle(eInputSourceStart);
    const char* to = getSourceInputTitle(eInputSourceEnd);
    const bool haveStart = present(eInputSourceStart);
    const bool haveEnd = present(eInputSourceEnd);
    // Both sources are checked before returning, so the log names both if neither is present.
    if (!haveStart) {
        AT_ERROR("[PERFORMANCE][SOURCECHANGE][Hardware not Support][%s][%d]\n", from, eInputSourceStart);
    }
    if (!haveEnd) {
        AT_ERROR("[PERFORMANCE][SOURCECHANGE][Hardware not Support][%s][%d]\n", to, eInputSourceEnd);
    }
    if (!haveStart || !haveEnd) return true;

    if (!SetInputSource(eInputSourceStart)) {
        AT_ERROR("[START SOURCE CHANGE FAILED][SetInputSource enough failed]\n");
        return true;
    }
    // Remembers the channel only on the first call that gets this far; later source pairs on the
    // same object reuse that number. It is read after the switch to the start source and handed
    // back on each return to it.
    if (!m_bSourceChannelKept) {
        m_i32SourceChannel = pChannelManager->getCurrChannelNumber();
        m_bSourceChannelKept = true;
    }
    sleep(5);
    AT_NOTICE("----------[ModuleTest] Source Change %s <-> %s Start ----------\n\n", from, to);

    uint64_t endTotal = 0;
    uint64_t startTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        uint32_t t = 0;
        // A refused switch drops the whole measurement, since the sums would no longer cover all
        // rounds that average() divides by.
        if (!calculateSourceChangeTime(eInputSourceEnd, &t, 0)) {
            AT_ERROR("[SetInputSource FAIL][%s][%d]\n", to, round);
            return true;
        }
        AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][TIME][%u]\n", from, to, t);
        endTotal += t;
        // Starts from the end source reached just above, so each round times one change in each
        // direction and finishes where it began.
        if (!calculateSourceChangeTime(eInputSourceStart, &t, m_i32SourceChannel)) {
            AT_ERROR("[SetInputSource FAIL][%s][%d]\n", from, round);
            return true;
        }
        AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][TIME][%u]\n", to, from, t);
        startTotal += t;
    }

    bool result = true;
    const uint32_t endAvg = average(endTotal);
    // Start and end are given in the order of travel; the return direction below passes them the
    // other way round to get its own limit.
    const uint32_t endCriteria = getCriteria(E_TESTCASESUIT_SOURCECHANGE_TYPE, eInputSourceStart,
                                             eInputSourceEnd);
    if (endCriteria < endAvg) {
        AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][OVERCRITERIA][FAILED]\n", from, to);
        result = false;
    } else {
        AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][PASS]\n", from, to);
    }
    AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][AVGTIME][%u]\n", from, to, endAvg);
    AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][CRITERIA][%u]\n", from, to, endCriteria);

    const uint32_t startAvg = average(startTotal);
    const uint32_t startCriteria = getCriteria(E_TESTCASESUIT_SOURCECHANGE_TYPE, eInputSourceEnd,
                                               eInputSourceStart);
    // Checked even when the first direction already failed, so the log always shows both averages
    // with their limits.
    if (startCriteria < startAvg) {
        AT_ERROR("[KEMT][PERFORMANCE][SOURCECHANGE][%s TO %s][OVERCRITERIA][FAILED]\n", to, from);
        result = false;
    } else {
        AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][PASS]\n", to, from);
    }
    AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][AVGTIME][%u]\n", to, from, startAvg);
    AT_NOTICE("[PERFORMANCE][SOURCECHANGE][%s TO %s][CRITERIA][%u]\n", to, from, startCriteria);
    return result;
}
