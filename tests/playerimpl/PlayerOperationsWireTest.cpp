// Every player operation through its real proxy and the real stub: the code
// and request words it sends, the values the service reads, and the result
// that comes back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldPairs.h"
#include "PlayerTestSupport.h"
#include "RecordingBinder.h"

using namespace android;
using player::test::RelayedPlayer;
using player::test::playerTokenSize;
using player::test::wordsOf;

namespace {

// One operation and all that is expected of it, from the words it sends to the number it returns.
// The tables below are lists of these, run by runRows.
struct OpRow {
    // The text before the first space must equal the name that the fake service records; anything
    // after it is free text for the failure message. This lets two rows test one operation under
    // different titles.
    const char* op;  // the operation's name, then what the row shows
    uint32_t code;
    // Takes the interface, not the proxy class, so a row can use nothing but what callers of
    // IPlayerImpl have.
    std::function<int64_t(IPlayerImpl&)> call;  // result as a number, 0 for none
    std::vector<int32_t> request;               // words after the token
    // Left empty when the service sees the same numbers as the request words. Needed when a value
    // takes two words, when it is unsigned and above the int32 range, or when the service does not
    // record everything that was sent.
    std::vector<int64_t> seen;                  // values the service read
    // What the fake service is told to answer. Kept apart from the expected value so that a row
    // can show a conversion on the way back.
    int64_t serviceResult = 0;
    int64_t expected = 0;
};

// Lets the ROW macro wrap void, bool, enumeration and integer operations alike: a void call is
// made and counted as 0, and other results are widened to int64_t.
template <typename F>
int64_t number(F&& f) {
    using R = decltype(f());
    // The test is made at compile time, because a void expression could not be cast in the other
    // branch.
    if constexpr (std::is_void_v<R>) {
        f();
        return 0;
    } else {
        return static_cast<int64_t>(f());
    }
}

// A row whose service reads back exactly the request words.
#define ROW(OP, CODE, EXPR, WORDS, SVC, EXPECT)                                     \
    OpRow {                                                                          \
        OP, CODE, [](IPlayerImpl& p) { return number([&] { return p.EXPR; }); },    \
            std::vector<int32_t> WORDS, {}, SVC, EXPECT                              \
    }

// Runs each row over a proxy, relay and fake service of its own, and compares in turn the code,
// the status, the request words, the values read by the service and the returned number. Takes the
// table by value, so a test can pass a braced list.
void runRows(std::vector<OpRow> rows) {
    {
        // Before a call is made, the request words of the whole table go through the FieldPairs
        // check, labelled by code. It is an EXPECT, so a failure is reported but the rows still
        // run.
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (OpRow& row : rows) {
        SCOPED_TRACE(row.op);
        // New for each row, so that "one exchange" and "last call" below can only mean this row's
        // operation and no result is left over from the row before.
        RelayedPlayer rp;
        // Has to be set before the call, since the stub answers within it.
        rp.service->result = row.serviceResult;
        const int64_t got = row.call(*rp.proxy);
        // An operation must cost exactly one transaction. On failure the ASSERT leaves runRows, so
        // the remaining rows of the table are not tried.
        ASSERT_EQ(rp.relay->exchanges().size(), 1u);
        const auto x = rp.relay->last();
        EXPECT_EQ(x.code, row.code);
        EXPECT_EQ(x.status, NO_ERROR);
        // The token is skipped by its size in bytes; what follows must match word for word, so an
        // extra or missing trailing word fails as well.
        EXPECT_EQ(wordsOf(x.request, playerTokenSize()), row.request);
        const auto seen = rp.service->lastCall();
        const std::string op(row.op);
        // Without a space find() gives npos and substr keeps the whole text; "setHDMIGPIO sends
        // four entries" is cut down to "setHDMIGPIO".
        EXPECT_EQ(seen.op, op.substr(0, op.find(' ')));
        if (row.seen.empty()) {
            // Widening keeps the sign: the word -1 becomes -1 as int64_t. An unsigned value such
            // as 0x80000001 would turn into -2147483647 here, while the service reads 2147483649,
            // so such a row lists its seen values itself.
            std::vector<int64_t> asWords(row.request.begin(), row.request.end());
            EXPECT_EQ(seen.ints, asWords);
        } else {
            EXPECT_EQ(seen.ints, row.seen);
        }
        EXPECT_EQ(got, row.expected);
    }
}

// Argument values are picked to show the width and sign of a parameter. setCcMode(255) and the
// answer 200 from getCcMode do not fit a signed byte, and setManualTuneByRf(-1) and
// setDtvRoute(-2) must keep their sign.
TEST(PlayerOperations, VideoCaptionsTuningRouteAndCountry) {
    // The answer 1 stands for true in the bool rows. setCountry appears twice, with the answers 1
    // and 0, so that both outcomes are seen to come back from the service and not from a constant.
    runRows({
        ROW("disconnect", 1, disconnect(), ({}), 0, 0),
        ROW("stopCc", 4, stopCc(), ({}), 1, 1),
        ROW("getVideoStandard", 8, getVideoStandard(), ({}), 2, 2),
        ROW("getVideoStandardDetectionState", 9, getVideoStandardDetectionState(), ({}), 3, 3),
        ROW("doesCcExist", 10, doesCcExist(), ({}), 1, 1),
        ROW("isHdmiMode", 11, isHdmiMode(), ({}), 1, 1),
        ROW("isSignalStable", 12, isSignalStable(), ({}), 1, 1),
        ROW("startCc", 23, startCc(), ({}), 1, 1),
        ROW("setCcMode", 92, setCcMode(255), ({255}), 0, 0),
        ROW("getCcMode", 93, getCcMode(), ({}), 200, 200),
        ROW("exitPreviewCC", 96, exitPreviewCC(), ({}), 1, 1),
        ROW("createPreviewCCWindow", 97, createPreviewCCWindow(), ({}), 1, 1),
        ROW("disableAft", 33, disableAft(), ({}), 1, 1),
        ROW("enableAft", 34, enableAft(), ({}), 1, 1),
        ROW("initAtvVif", 35, initAtvVif(), ({}), 0, 0),
        ROW("isAftEnabled", 36, isAftEnabled(), ({}), 1, 1),
        ROW("saveAtvProgram", 37, saveAtvProgram(7), ({7}), 1, 1),
        ROW("setChannelChangeFreezeMode", 38, setChannelChangeFreezeMode(true), ({1}), 0, 0),
        ROW("StartAutoStandardDetection", 39, StartAutoStandardDetection(), ({}), 0, 0),
        ROW("ForceVideoStandard", 40, ForceVideoStandard(3), ({3}), 0, 0),
        ROW("playCurrentProgram", 49, playCurrentProgram(), ({}), 1, 1),
        ROW("setManualTuneByFreq", 50, setManualTuneByFreq(474000), ({474000}), 1, 1),
        ROW("setManualTuneByRf", 51, setManualTuneByRf(-1), ({-1}), 1, 1),
        ROW("changeManualScanRF", 112, changeManualScanRF(30), ({30}), 1, 1),
        ROW("getDtvRouteCount", 55, getDtvRouteCount(), ({}), 3, 3),
        ROW("setDtvRoute", 57, setDtvRoute(-2), ({-2}), 0, 0),
        ROW("switchDtvRoute", 59, switchDtvRoute(2), ({2}), 1, 1),
        ROW("setCountry", 62, setCountry(52), ({52}), 1, 1),
        ROW("setCountry", 62, setCountry(25), ({25}), 0, 0),
    });
}

// Records passed by reference for output add nothing to the request: getRfInfo sends its two
// inputs, 1 and 30, and the others send no words after the token.
TEST(PlayerOperations, OutRecordsOfTheFirstQuarterSendNothing) {
    // These calls return nothing, so the lambdas give back a literal 0. The rows cover the request
    // side; what arrives in the records is not compared here.
    runRows({
        {"getAspectRatio", 5, [](IPlayerImpl& p) { VideoArcInfo v{}; p.getAspectRatio(v); return int64_t{0}; }, {}, {}, 0, 0},
        {"getVideoInfo", 7, [](IPlayerImpl& p) { VideoInfo v{}; p.getVideoInfo(v); return int64_t{0}; }, {}, {}, 0, 0},
        {"getRfInfo", 46, [](IPlayerImpl& p) { RfInfo v{}; p.getRfInfo(1, 30, v); return int64_t{0}; }, {1, 30}, {}, 0, 0},
        {"getCountryCode", 61, [](IPlayerImpl& p) { String8 s; p.getCountryCode(s); return int64_t{0}; }, {}, {}, 0, 0},
    });
}

// getStatus is answered with all 32 bits set and must return 4294967295, not -1, so its result has
// to stay unsigned on the way to int64_t. Negative arguments, as in setHPosition(-5) or
// setTimeZone(-3), show the signed side.
TEST(PlayerOperations, SecondQuarter) {
    // In the setHDMIGPIO row the array has a fifth entry, 99, which must not appear among the
    // words: the proxy sends four entries and no count. A caller's array therefore needs at least
    // four. getMuxInfoByProgramNumber shows two inputs keeping their order, 12 before -1, with the
    // output record left out.
    runRows({
        ROW("startPcModeAtuoTune", 2, startPcModeAtuoTune(), ({}), 1, 1),
        ROW("closeTeletext", 3, closeTeletext(), ({}), 1, 1),
        ROW("getPhaseRange", 6, getPhaseRange(), ({}), 12, 12),
        ROW("hasTeletextSignal", 13, hasTeletextSignal(), ({}), 1, 1),
        ROW("hasTeletextClockSignal", 14, hasTeletextClockSignal(), ({}), 1, 1),
        ROW("isTeletextDisplayed", 15, isTeletextDisplayed(), ({}), 1, 1),
        ROW("isTeletextSubtitleChannel", 16, isTeletextSubtitleChannel(), ({}), 1, 1),
        ROW("openTeletext", 17, openTeletext(4), ({4}), 1, 1),
        ROW("sendTeletextCommand", 18, sendTeletextCommand(9), ({9}), 1, 1),
        ROW("setTeletextLanguageGroup", 152, setTeletextLanguageGroup(2), ({2}), 1, 1),
        ROW("openPAT", 94, openPAT(1), ({1}), 1, 1),
        ROW("setHPosition", 19, setHPosition(-5), ({-5}), 1, 1),
        ROW("setPhase", 20, setPhase(33), ({33}), 1, 1),
        ROW("setSize", 21, setSize(1344), ({1344}), 1, 1),
        ROW("setVPosition", 22, setVPosition(6), ({6}), 1, 1),
        ROW("setMirror", 24, setMirror(true), ({1}), 1, 1),
        ROW("disableAutoScartOut", 25, disableAutoScartOut(), ({}), 1, 1),
        ROW("enableAutoScartOut", 26, enableAutoScartOut(), ({}), 1, 1),
        ROW("sendMheg5Command", 28, sendMheg5Command(-3), ({-3}), 1, 1),
        ROW("sendMheg5IcsCommand", 29, sendMheg5IcsCommand(5, -2), ({5, -2}), 1, 1),
        ROW("isMheg5Running", 113, isMheg5Running(), ({}), 1, 1),
        ROW("initOfflineDetection", 30, initOfflineDetection(), ({}), 0, 0),
        ROW("detectInputSource", 31, detectInputSource(3, true), ({3, 1}), 1, 1),
        ROW("getAirChannelType", 100, getAirChannelType(), ({}), 2, 2),
        ROW("getStatus", 95, getStatus(7), ({7}), 0xFFFFFFFF, 4294967295LL),
        ROW("SetRegStatus", 163, SetRegStatus(10, 20), ({10, 20}), 0, 0),
        ROW("switchAudioTrack", 52, switchAudioTrack(1), ({1}), 0, 0),
        ROW("setAudioMode", 53, setAudioMode(2), ({2}), 1, 1),
        ROW("setFavoriteRegion", 58, setFavoriteRegion(4), ({4}), 0, 0),
        ROW("unlockChannel", 60, unlockChannel(), ({}), 1, 1),
        ROW("setParental", 63, setParental(-1), ({-1}), 0, 0),
        ROW("enableAutoClock", 65, enableAutoClock(), ({}), 0, 0),
        ROW("disableAutoClock", 66, disableAutoClock(), ({}), 0, 0),
        ROW("setTimeZone", 67, setTimeZone(-3), ({-3}), 0, 0),
        ROW("setDebugMode", 69, setDebugMode(true), ({1}), 0, 0),
        {"setHDMIGPIO sends four entries", 32,
         [](IPlayerImpl& p) { int32_t g[5] = {1, 2, 3, 4, 99}; return int64_t{p.setHDMIGPIO(g)}; },
         {1, 2, 3, 4}, {}, 1, 1},
        {"getAudioInfo", 41, [](IPlayerImpl& p) { DtvAudioInfo a{}; p.getAudioInfo(a); return int64_t{0}; }, {}, {}, 0, 0},
        {"getAudioInfo_ex", 155, [](IPlayerImpl& p) { DtvAudioInfo a{}; p.getAudioInfo_ex(a); return int64_t{0}; }, {}, {}, 0, 0},
        {"getCurrentMuxInfo", 54, [](IPlayerImpl& p) { DvbMuxInfo m{}; p.getCurrentMuxInfo(m); return int64_t{0}; }, {}, {}, 0, 0},
        {"getMuxInfoByProgramNumber", 56, [](IPlayerImpl& p) { DvbMuxInfo m{}; p.getMuxInfoByProgramNumber(12, -1, m); return int64_t{0}; }, {12, -1}, {}, 0, 0},
        {"getLanguageCode", 64, [](IPlayerImpl& p) { String8 s; p.getLanguageCode(s); return int64_t{0}; }, {}, {}, 0, 0},
        {"getMheg5PfgContent", 68, [](IPlayerImpl& p) { String8 s; p.getMheg5PfgContent(s); return int64_t{0}; }, {}, {}, 0, 0},
    });
}

// Holds the operations whose values are wider than one word. An int64 takes two words, the low one
// first: 5000000000 is 0x12A05F200, so startApplication sends 0x2A05F200 and then 1. The second
// argument, -2, is sign-extended and becomes the words -2 and -1.
TEST(PlayerOperations, ThirdQuarter) {
    // An unsigned keycode or source is widened without a sign: 4294967295 travels as the words -1
    // and 0, and the service reads 4294967295 again. Had it been widened as a signed number, the
    // second word would be -1. setUserLocationCode stays a single word instead, with the same bits
    // as -2147483647, and getUserLocationCode must bring back 4000000000, which is above the int32
    // range.
    runRows({
        ROW("getChinaDvbcRegion", 72, getChinaDvbcRegion(), ({}), 5, 5),
        ROW("setChinaDvbcRegion", 73, setChinaDvbcRegion(6), ({6}), 0, 0),
        ROW("changeSetting", 140, changeSetting(1), ({1}), 0, 0),
        ROW("rearrangeNumber", 141, rearrangeNumber(), ({}), 0, 0),
        ROW("setAutoUpdateDisable", 142, setAutoUpdateDisable(true), ({1}), 0, 0),
        {"setUserLocationCode", 149, [](IPlayerImpl& p) { p.setUserLocationCode(0x80000001u); return int64_t{0}; },
         {static_cast<int32_t>(0x80000001u)}, {0x80000001LL}, 0, 0},
        ROW("getUserLocationCode", 150, getUserLocationCode(), ({}), 4000000000LL, 4000000000LL),
        ROW("changeTuningFrequency", 154, changeTuningFrequency(474000), ({474000}), 1, 1),
        ROW("setDynamicRescanOff", 159, setDynamicRescanOff(false), ({0}), 0, 0),
        ROW("getAntennaType", 91, getAntennaType(), ({}), 2, 2),
        ROW("autostartApplication", 74, autostartApplication(), ({}), 1, 1),
        {"startApplication sends two int64", 75, [](IPlayerImpl& p) { return int64_t{p.startApplication(5000000000LL, -2)}; },
         {0x2A05F200, 1, -2, -1}, {5000000000LL, -2}, 1, 1},
        ROW("stopApplication", 76, stopApplication(), ({}), 1, 1),
        ROW("enableGinga", 77, enableGinga(), ({}), 1, 1),
        ROW("disableGigna", 78, disableGigna(), ({}), 1, 1),
        ROW("isGingaEnabled", 79, isGingaEnabled(), ({}), 1, 1),
        ROW("isGingaRunning", 80, isGingaRunning(), ({}), 1, 1),
        {"processKey sends the keycode as int64", 81, [](IPlayerImpl& p) { return int64_t{p.processKey(4294967295u, true)}; },
         {-1, 0, 1}, {4294967295LL, 1}, 1, 1},
        ROW("setCurrentEventStatus", 102, setCurrentEventStatus(7, true), ({7, 1}), 0, 0),
        ROW("getCurrentEventStatus", 103, getCurrentEventStatus(7), ({7}), 9, 9),
        ROW("setEWBSOpInfo", 157, setEWBSOpInfo(1, 2), ({1, 2}), 0, 0),
        ROW("setVChipGuideline", 82, setVChipGuideline(1, -2, 3, 4), ({1, -2, 3, 4}), 1, 1),
        ROW("setEasProgressDone", 108, setEasProgressDone(), ({}), 0, 0),
        ROW("setEasAudioDesired", 110, setEasAudioDesired(true), ({1}), 0, 0),
        ROW("getEasProgressSatus", 109, getEasProgressSatus(), ({}), 1, 1),
        ROW("enterPassToUnlockUnratedByUser", 84, enterPassToUnlockUnratedByUser(true), ({1}), 1, 1),
        ROW("enterPassToUnlockByUser", 87, enterPassToUnlockByUser(false), ({0}), 1, 1),
        {"setAudioMute sends the source as int64", 86, [](IPlayerImpl& p) { return int64_t{p.setAudioMute(3, 4294967295u)}; },
         {3, -1, 0}, {3, 4294967295LL}, 1, 1},
        ROW("ResetRrtInformation", 153, ResetRrtInformation(), ({}), 1, 1),
        ROW("setAntennaType", 89, setAntennaType(65535), ({65535}), 0, 0),
        {"getCurrentSignalInformation", 70, [](IPlayerImpl& p) { ProgramSignalInfo s{}; p.getCurrentSignalInformation(s); return int64_t{0}; }, {}, {}, 0, 0},
        {"getNitFrequencyByDtvRegion", 71, [](IPlayerImpl& p) { uint32_t a = 1, b = 1; return int64_t{p.getNitFrequencyByDtvRegion(2, a, b)}; }, {2}, {}, 1, 1},
        {"getEWBSOpInfo", 158, [](IPlayerImpl& p) { int32_t v = 0; return int64_t{p.getEWBSOpInfo(1, v)}; }, {1}, {}, 2, 2},
        {"getEASInProgress", 111, [](IPlayerImpl& p) { MwAtscEasInfo e{}; return int64_t{p.getEASInProgress(&e)}; }, {}, {}, 1, 1},
        {"getCurrentVChipBlockStatus", 83, [](IPlayerImpl& p) { bool l = false; return int64_t{p.getCurrentVChipBlockStatus(&l)}; }, {}, {}, 1, 1},
        {"getCurrentRatingInformation", 85, [](IPlayerImpl& p) { return int64_t(p.getCurrentRatingInformation().size()); }, {}, {}, 0, 0},
        {"getDTVDemodVersion", 90, [](IPlayerImpl& p) { Dtv_Demod_Version v{}; return int64_t{p.getDTVDemodVersion(E_DEMOD_DVB_T2, &v)}; }, {4}, {}, 1, 1},
    });
}

// hbbtvKeyHandler follows the same rule as processKey: the unsigned keycode is sent as an int64,
// so 4294967295 becomes the words -1 and 0. In setDiSEqCSwitchPort the 255 must arrive as 255,
// which a signed byte would turn into -1.
TEST(PlayerOperations, FourthQuarter) {
    // The BISS key is sent as a count followed by one whole word per byte, so the bytes AB 01 FF
    // give 3, 0xAB, 0x01, 0xFF, with no sign extension of the high ones. The service's integer
    // list holds the three numbers but not the key bytes, hence the separate seen values. A null
    // key with length 0 sends the count 0 and nothing after it.
    runRows({
        ROW("setAutoSync", 99, setAutoSync(true), ({1}), 1, 1),
        ROW("getCurrentSatelliteCount", 114, getCurrentSatelliteCount(), ({}), 3, 3),
        ROW("getCurrentSatelliteNumber", 116, getCurrentSatelliteNumber(), ({}), 1, 1),
        ROW("setCurrentSatelliteNumber", 117, setCurrentSatelliteNumber(2), ({2}), 1, 1),
        ROW("getTransponderCount", 118, getTransponderCount(2), ({2}), 40, 40),
        ROW("getCurrentTransponderNumber", 119, getCurrentTransponderNumber(), ({}), 7, 7),
        ROW("setCurrentTransponderNumber", 120, setCurrentTransponderNumber(8), ({8}), 1, 1),
        ROW("deleteSatelliteInfo", 126, deleteSatelliteInfo(3), ({3}), 1, 1),
        ROW("deleteTransponderInfo", 127, deleteTransponderInfo(3, 4), ({3, 4}), 1, 1),
        ROW("verifySlotFrequency", 128, verifySlotFrequency(), ({}), 1, 1),
        ROW("setDishLNBPowerMode", 129, setDishLNBPowerMode(1), ({1}), 1, 1),
        ROW("setDish22KMode", 130, setDish22KMode(0), ({0}), 1, 1),
        ROW("setDishToneburstMode", 131, setDishToneburstMode(2), ({2}), 1, 1),
        ROW("setDiSEqCSwitchPort", 132, setDiSEqCSwitchPort(255, 1), ({255, 1}), 1, 1),
        ROW("sendDiSEqCMotorCommand", 133, sendDiSEqCMotorCommand(5), ({5}), 1, 1),
        ROW("getUserLocationCount", 134, getUserLocationCount(), ({}), 2, 2),
        ROW("setProgramSortByType", 146, setProgramSortByType(1), ({1}), 1, 1),
        ROW("isHbbTVEnabled", 136, isHbbTVEnabled(), ({}), 1, 1),
        ROW("isAnyHbbTVApplicationRunning", 137, isAnyHbbTVApplicationRunning(), ({}), 1, 1),
        {"hbbtvKeyHandler sends the keycode as int64", 138, [](IPlayerImpl& p) { return int64_t{p.hbbtvKeyHandler(4294967295u)}; },
         {-1, 0}, {4294967295LL}, 1, 1},
        ROW("setCookiesEnabledAttribute", 139, setCookiesEnabledAttribute(), ({}), 0, 0),
        ROW("setHbbTVOnOff", 144, setHbbTVOnOff(true), ({1}), 1, 1),
        ROW("getHdmiEdidVersionBySource", 147, getHdmiEdidVersionBySource(2), ({2}), 2, 2),
        ROW("setHdmiEdidVersionBySource", 148, setHdmiEdidVersionBySource(2, 1), ({2, 1}), 1, 1),
        ROW("clearProgramBISSKeyByNumber", 162, clearProgramBISSKeyByNumber(9, 1), ({9, 1}), 0, 0),
        ROW("setLcnOnOff", 164, setLcnOnOff(true), ({1}), 1, 1),
        {"GetDemodDVBTInfo", 104, [](IPlayerImpl& p) { Dtv_Demod_DVBT_info d{}; return int64_t{p.GetDemodDVBTInfo(&d)}; }, {}, {}, 1, 1},
        {"GetDemodDVBCInfo", 105, [](IPlayerImpl& p) { Dtv_Demod_DVBC_info d{}; return int64_t{p.GetDemodDVBCInfo(&d)}; }, {}, {}, 1, 1},
        {"getSatelliteInfo", 115, [](IPlayerImpl& p) { Dtv_DVBS_Satellite_Info s{}; return int64_t{p.getSatelliteInfo(2, s)}; }, {2}, {}, 1, 1},
        {"getTransponderInfo", 121, [](IPlayerImpl& p) { Dtv_DVBS_Transponder_Info t{}; return int64_t{p.getTransponderInfo(1, 2, t)}; }, {1, 2}, {}, 1, 1},
        {"getUserLocationInfo", 135, [](IPlayerImpl& p) { Dtv_DVBS_Location_Info l{}; return int64_t{p.getUserLocationInfo(1, l)}; }, {1}, {}, 1, 1},
        {"getHbbTVOnOff", 145, [](IPlayerImpl& p) { bool on = false; return int64_t{p.getHbbTVOnOff(&on)}; }, {}, {}, 1, 1},
        {"getLcnOnOff", 165, [](IPlayerImpl& p) { bool on = false; return int64_t{p.getLcnOnOff(&on)}; }, {}, {}, 1, 1},
        {"setProgramBISSKeyByNumber", 161,
         [](IPlayerImpl& p) { const uint8_t key[] = {0xAB, 0x01, 0xFF}; return int64_t{p.setProgramBISSKeyByNumber(0x1234, 2, key, 3)}; },
         {0x1234, 2, 3, 0xAB, 0x01, 0xFF}, {0x1234, 2, 3}, 1, 1},
        {"setProgramBISSKeyByNumber without a key", 161,
         [](IPlayerImpl& p) { return int64_t{p.setProgramBISSKeyByNumber(1, 0, nullptr, 0)}; },
         {1, 0, 0}, {}, 1, 1},
    });
}

// Calls the stub directly, as the proxy writes the right token and has no operation for an unused
// code. The two loops separate the two refusals: -1 for a known code with a foreign token,
// UNKNOWN_TRANSACTION for a code the stub does not handle.
TEST(PlayerOperations, StubRefusesAWrongTokenAndLeavesUnusedCodesToTheBase) {
    sp<player::test::FakePlayer> service = new player::test::FakePlayer();
    for (uint32_t code : {1u, 8u, 62u, 143u, 151u, 161u}) {
        SCOPED_TRACE(code);
        Parcel data, reply;
        // The callback interface's descriptor, which begins with the same text as the right one,
        // so a comparison of the beginning alone would let it through.
        data.writeInterfaceToken(String16("tarvo.IPlayerImplClient"));
        data.writeInt32(1);
        EXPECT_EQ(service->transact(code, data, &reply), -1);
        // A refused call must leave the reply empty, so that a caller cannot mistake leftover
        // words for a result.
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    // Gaps between the used codes, plus 0 and 166 at the two ends. The token is correct here, so
    // the answer depends on the code alone. Giving one of these codes to a new operation means
    // taking it out of this list.
    for (uint32_t code : {27u, 42u, 43u, 44u, 45u, 47u, 48u, 0u, 166u}) {
        SCOPED_TRACE(code);
        Parcel data, reply;
        data.writeInterfaceToken(IPlayerImpl::descriptor);
        EXPECT_EQ(service->transact(code, data, &reply), UNKNOWN_TRANSACTION);
    }
    // Covers both loops: no refused transaction may get as far as an operation of the service.
    EXPECT_TRUE(service->calls().empty());
}

// An enumeration is carried as a plain int32 in both directions without a range check. Code that
// switches on such a value therefore has to cope with numbers that have no enumerator.
TEST(PlayerOperations, EnumerationsFromTheWireTakeAnyInt32) {
    sp<player::test::FakePlayer> service = new player::test::FakePlayer();
    Parcel data, reply;
    data.writeInterfaceToken(IPlayerImpl::descriptor);
    // The only argument of code 90, getDTVDemodVersion. The service must receive 144 unchanged,
    // not an error or a replacement value.
    data.writeInt32(144);
    EXPECT_EQ(service->transact(90, data, &reply), NO_ERROR);
    EXPECT_EQ(service->lastCall().ints, std::vector<int64_t>{144});

    // For the other direction a binder with a prepared reply takes the place of the service,
    // because the words must be ones that a well-behaved service would not send.
    lumo::test::ProxyOver<IPlayerImpl> over;
    // The proxy reads the menu, then a count, then that many area codes: -7 is the menu, 1 the
    // count and 99999 the single code.
    over.binder->setReply(lumo::test::Reply::int32s({-7, 1, 99999, 0}));
    // Starts with a real enumerator so that the -7 below can only have come from the reply.
    EN_EWBS_MENU_NAME_LUMO menu = E_EWBS_LUMO_MENU_ZONE;
    std::vector<EN_EWBS_AREA_CODE_LUMO> codes;
    over.proxy->getEWBSInfo(0, menu, codes);
    EXPECT_EQ(static_cast<int32_t>(menu), -7);
    // Stops the test before codes[0] is read from an empty vector.
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(codes[0]), 99999);
}

}  // namespace
