// The scan operations protocol both ways: the real proxy, through a tap that
// records each request, into the real stub of a service double.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Descriptors.h"
#include "FieldPairs.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "ScanDouble.h"
#include "ScanFacadeOps.h"
#include "StdoutCapture.h"
#include "TapBinder.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::ProxyThrough;
using lumo::test::Reply;
using lumo::test::requestBytes;
using scantest::ScanDouble;

namespace {

using Body = std::function<void(Parcel&)>;

// The lambda owns a copy of the values, so a Body can sit in the static table and be replayed on
// one parcel after another. An empty list writes nothing, which describes an operation without
// arguments.
Body words(std::vector<int32_t> w) {
    return [w](Parcel& p) {
        for (int32_t v : w) p.writeInt32(v);
    };
}

// The proxy prints its line before the transaction and the stub prints its own while handling it,
// so Send comes first. Rows whose two sides print different text, or where one side is silent,
// spell the lines out instead.
std::string both(const std::string& name) { return "Send " + name + "\nReceive " + name + "\n"; }

// A record with unlike, often negative values, so that a swapped, dropped or wrongly widened field
// shows up. The bools can't be told apart by value alone; atvWithFlags covers them. Any change
// here has to be repeated in writeSampleAtv and in writeAtvWithFlags.
AtvProgramData sampleAtv() {
    AtvProgramData d{};
    d.finetune = -3;
    // Signs alternate and the size grows with k: -11, 12, -13, 14, -15. A page read from a
    // neighbouring slot therefore differs from the expected one.
    for (int k = 0; k < 5; ++k) d.listPage[k] = int16_t(k % 2 ? 11 + k : -11 - k);
    d.name = String8("ARD");
    d.pll = 0x12345678;
    d.sort = -2;
    d.misc.bIsAutoColorSystem = true;
    d.misc.eAudioMode = -1;
    d.misc.eAudioStandard = 4;
    d.misc.eMedium = false;
    d.misc.eVideoStandard = 6;
    d.misc.eVolumeCompensation = -5;
    d.misc.isAutoFrequencyTuning = true;
    d.misc.isDirectTuned = false;
    d.misc.isDualAudioSelected = 8;
    d.misc.isHide = true;
    d.misc.isLock = false;
    d.misc.isRealtimeAudioDetectionEnabled = true;
    d.misc.isSkip = false;
    d.misc.u8AutoFrequencyTuningOffset = -300;
    d.misc.u8ChannelNumber = 300;
    d.misc.u8Favorite = -9;
    d.misc.unused = 7;
    return d;
}

// The wire order of an AtvProgramData, written value by value.
void writeSampleAtv(Parcel& p) {
    // The first word is finetune, the other five are listPage in index order. The name follows as
    // a string, between two runs of plain words.
    for (int32_t v : {-3, -11, 12, -13, 14, -15}) p.writeInt32(v);
    p.writeString8(String8("ARD"));
    // First pll and sort, then the 17 misc values in the order in which sampleAtv assigns them.
    // Bools travel as full words of 0 or 1.
    for (int32_t v : {0x12345678, -2, 1, -1, 4, 0, 6, -5, 1, 0, 8, 1, 0, 1, 0, -300, 300, -9, 7}) {
        p.writeInt32(v);
    }
}

// Compares field by field with non-fatal checks, so one run lists each field that went wrong. A
// field added to the record has to be added here too, or its loss in transit would go unnoticed.
void expectSameAtv(const AtvProgramData& a, const AtvProgramData& b) {
    EXPECT_EQ(a.finetune, b.finetune);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(a.listPage[k], b.listPage[k]);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pll, b.pll);
    EXPECT_EQ(a.sort, b.sort);
    EXPECT_EQ(a.misc.bIsAutoColorSystem, b.misc.bIsAutoColorSystem);
    EXPECT_EQ(a.misc.eAudioMode, b.misc.eAudioMode);
    EXPECT_EQ(a.misc.eAudioStandard, b.misc.eAudioStandard);
    EXPECT_EQ(a.misc.eMedium, b.misc.eMedium);
    EXPECT_EQ(a.misc.eVideoStandard, b.misc.eVideoStandard);
    EXPECT_EQ(a.misc.eVolumeCompensation, b.misc.eVolumeCompensation);
    EXPECT_EQ(a.misc.isAutoFrequencyTuning, b.misc.isAutoFrequencyTuning);
    EXPECT_EQ(a.misc.isDirectTuned, b.misc.isDirectTuned);
    EXPECT_EQ(a.misc.isDualAudioSelected, b.misc.isDualAudioSelected);
    EXPECT_EQ(a.misc.isHide, b.misc.isHide);
    EXPECT_EQ(a.misc.isLock, b.misc.isLock);
    EXPECT_EQ(a.misc.isRealtimeAudioDetectionEnabled, b.misc.isRealtimeAudioDetectionEnabled);
    EXPECT_EQ(a.misc.isSkip, b.misc.isSkip);
    EXPECT_EQ(a.misc.u8AutoFrequencyTuningOffset, b.misc.u8AutoFrequencyTuningOffset);
    EXPECT_EQ(a.misc.u8ChannelNumber, b.misc.u8ChannelNumber);
    EXPECT_EQ(a.misc.u8Favorite, b.misc.u8Favorite);
    EXPECT_EQ(a.misc.unused, b.misc.unused);
}

// The sample with its eight misc flags set by a pattern, and its words.
constexpr size_t kMiscFlagWords[] = {0, 3, 6, 7, 9, 10, 11, 12};  // among the misc words
// Entry i of f goes to the flag at position i of the pointer array below, so f may hold at most
// eight entries. With fewer, the remaining flags keep their sample values.
AtvProgramData atvWithFlags(const std::vector<bool>& f) {
    AtvProgramData a = sampleAtv();
    // The order must match kMiscFlagWords, which gives the wire position of the same flags. If one
    // of the two were reordered alone, the record and its expected words would disagree.
    bool* flags[] = {&a.misc.bIsAutoColorSystem, &a.misc.eMedium, &a.misc.isAutoFrequencyTuning,
                     &a.misc.isDirectTuned, &a.misc.isHide, &a.misc.isLock,
                     &a.misc.isRealtimeAudioDetectionEnabled, &a.misc.isSkip};
    for (size_t i = 0; i < f.size(); ++i) *flags[i] = f[i];
    return a;
}
// Writes the words expected for atvWithFlags(f). They are built here by hand and not taken from
// the record, so the test has a source for the wire order that is independent of the code under
// test.
void writeAtvWithFlags(Parcel& p, const std::vector<bool>& f) {
    for (int32_t v : {-3, -11, 12, -13, 14, -15}) p.writeInt32(v);
    p.writeString8(String8("ARD"));
    // The same words as the second run in writeSampleAtv, kept in a vector so that single flags
    // can be replaced before writing.
    std::vector<int32_t> tail = {0x12345678, -2, 1, -1, 4, 0, 6, -5, 1, 0, 8, 1, 0, 1, 0, -300, 300, -9, 7};
    // The 2 skips pll and sort, which precede the misc words. For i = 1 the table gives 3, so
    // tail[5] is replaced, which is the word of eMedium.
    for (size_t i = 0; i < f.size(); ++i) tail[2 + kMiscFlagWords[i]] = f[i] ? 1 : 0;
    for (int32_t v : tail) p.writeInt32(v);
}

// The id is a uint16_t, so 65535 is a valid value and shows whether the wire code widens it
// without a sign.
ST_SI_SGT_BASIC_SERVICE_LIST_INFO lcnEntry(const char* name, uint16_t id, const char* country,
                                           bool available) {
    ST_SI_SGT_BASIC_SERVICE_LIST_INFO e;
    e.ServiceListName = String8(name);
    e.u16ServiceListID = id;
    e.stCountryAvailInfo.CountryCode = String8(country);
    e.stCountryAvailInfo.bIsCountryAvailability = available;
    return e;
}

// Needed for the operations that take a ready request parcel: the proxy forwards such a parcel as
// it stands and adds no token of its own. Returning the pointer lets callers fill the parcel
// inside the call expression.
Parcel* tokenRequest(Parcel& p, int32_t word) {
    p.writeInterfaceToken(IScanManagerImpl::descriptor);
    p.writeInt32(word);
    return &p;
}

// One operation seen from both ends. The act calls the proxy and checks what comes back, while the
// strings and bodies state what must have passed in between. Several rows may share a code, as 28,
// 37 and 51 do, when one operation has more than one case worth showing.
struct Row {
    const char* name;
    uint32_t code;
    // The comparison puts the interface token in front, so a row must not write it itself.
    Body request;  // after the token
    std::function<void(IScanManagerImpl&, ScanDouble&)> act;
    std::string seen;  // the call the service saw
    std::string out;   // trace lines of proxy and stub
    // An empty function tests false, and the reply bytes are then not compared. Such rows rely on
    // the values that act reads back.
    Body reply = {};   // when set: the reply the stub wrote
};

// Runs the body on a fresh parcel, so that expected and recorded data are compared as raw bytes,
// including string lengths and padding.
std::vector<uint8_t> bytesOf(const Body& body) {
    Parcel p;
    body(p);
    return lumo::test::parcelBytes(p);
}

// Built on first use and kept for the whole run, so the returned reference stays valid. The rows
// count on a double that answers true, -7 and "TV1"; a row that needs other answers sets them
// through its second argument before the call. The -7 proves that an int came from the service,
// since a failed read would give 0.
const std::vector<Row>& scanRows() {
    static const std::vector<Row> rows = {
        {"disconnect", 1, words({}), [](auto& s, auto&) { s.disconnect(); }, "disconnect()", ""},
        {"getSmartScanMode", 2, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.getSmartScanMode()); },
         "getSmartScanMode()", both("SCANMANAGER_GET_SMART_SCAN_MODE")},
        {"isScanning", 3, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.isScanning()); },
         "isScanning()", both("SCANMANAGER_IS_SCANNING")},
        {"setSmartScanMode", 4, words({1}), [](auto& s, auto&) { s.setSmartScanMode(true); },
         "setSmartScanMode(true)", both("SCANMANAGER_SET_SMART_SCAN_MODE")},
        {"UpdateSameProgram", 44, words({1}),
         [](auto& s, auto&) { EXPECT_TRUE(s.UpdateSameProgram(true)); }, "UpdateSameProgram(true)",
         both("DVBSCANMANAGER_UPDATE_SAME_PROGRAM")},
        {"setAutoTuningEnd", 5, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.setAutoTuningEnd()); },
         "setAutoTuningEnd()", both("ATVSCANMANAGER_AUTO_TUNING_END")},
        {"setAutoTuningPause", 6, words({}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setAutoTuningPause()); }, "setAutoTuningPause()",
         both("ATVSCANMANAGER_AUTO_TUNING_PAUSE")},
        {"setAutoTuningResume", 7, words({}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setAutoTuningResume()); }, "setAutoTuningResume()",
         both("ATVSCANMANAGER_AUTO_TUNING_RESUME")},
        {"setAutoTuningStart", 8, words({100, 45000, 860000, 2}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setAutoTuningStart(100, 45000, 860000, 2)); },
         "setAutoTuningStart(100,45000,860000,2)", both("ATVSCANMANAGER_AUTO_TUNING_START")},
        {"setManualTuningEnd", 9, words({}), [](auto& s, auto&) { s.setManualTuningEnd(); },
         "setManualTuningEnd()", both("ATVSCANMANAGER_MANUAL_TUNING_END")},
        {"setManualTuningStart", 10, words({50, 175250, -1}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setManualTuningStart(50, 175250, -1)); },
         "setManualTuningStart(50,175250,-1)", both("ATVSCANMANAGER_MANUAL_TUNING_START")},
        {"startNtscDirectTune", 11, words({7, 2}), [](auto& s, auto&) { s.startNtscDirectTune(7, 2); },
         "startNtscDirectTune(7,2)", both("ATVSCANMANAGER_START_NTSC_DIRECT_TUNE")},
        {"getCurrentFrequency", 12, words({}),
         [](auto& s, auto&) { EXPECT_EQ(s.getCurrentFrequency(), -7); }, "getCurrentFrequency()",
         both("ATVSCANMANAGER_GET_CURRENT_FREQ")},
        {"getAtvProgramInfo", 13, words({3, 4}),
         [](auto& s, auto&) { EXPECT_EQ(s.getAtvProgramInfo(3, 4), -7); }, "getAtvProgramInfo(3,4)",
         both("ATVSCANMANAGER_GET_PROG_INFO")},
        {"setAtvProgramInfo", 14, words({3, 4, 5}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setAtvProgramInfo(3, 4, 5)); },
         "setAtvProgramInfo(3,4,5)", both("ATVSCANMANAGER_SET_PROG_INFO")},
        {"getAtvStationName replaces the caller's string", 15, words({6}),
         [](auto& s, auto&) {
             // Starts non-empty to show that the reply replaces the text instead of adding to it.
             // The old text isn't sent: the request holds just the 6, and the service therefore
             // sees an empty string.
             String8 name("previous");
             s.getAtvStationName(6, name);
             EXPECT_EQ(name, String8("TV1"));
         },
         "getAtvStationName(6,\"\")", both("ATVSCANMANAGER_GET_STATION_NAME"),
         [](Parcel& p) { p.writeString8(String8("TV1")); }},
        {"setAtvStationName", 16,
         [](Parcel& p) {
             p.writeInt32(6);
             p.writeString8(String8("ZDF"));
         },
         [](auto& s, auto&) {
             // A named variable shows that the text travels in the request, after the index word,
             // and arrives in the call text quoted.
             String8 name("ZDF");
             EXPECT_TRUE(s.setAtvStationName(6, name));
         },
         "setAtvStationName(6,\"ZDF\")", both("ATVSCANMANAGER_SET_STATION_NAME")},
        {"getProgramControl", 17, words({9, 4, 5}),
         [](auto& s, auto&) { EXPECT_EQ(s.getProgramControl(9, 4, 5), -7); },
         "getProgramControl(9,4,5)", both("ATVSCANMANAGER_GET_PROG_CTRL")},
        {"setProgramControl", 18, words({1, 2, 3}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setProgramControl(1, 2, 3)); },
         "setProgramControl(1,2,3)", both("ATVSCANMANAGER_SET_PROG_CTRL")},
        {"commondCmd", 43, words({1, 2, 3}), [](auto& s, auto&) { EXPECT_EQ(s.commondCmd(1, 2, 3), -7); },
         "commondCmd(1,2,3)", both("ATVSCANMANAGER_COMMOND_CMD")},
        {"getAtvProgramMiscInfo", 19, words({2}),
         [](auto& s, auto& d) {
             // The double is loaded first, because the stub writes its reply during the call. The
             // record passes two checks: act compares the fields after the proxy's reading, and
             // the reply column compares the bytes the stub wrote.
             d.atv = sampleAtv();
             AtvProgramData got{};
             s.getAtvProgramMiscInfo(2, got);
             expectSameAtv(got, sampleAtv());
         },
         "getAtvProgramMiscInfo(2)", both("ATVSCANMANAGER_GET_PROG_MISC_INFO"), writeSampleAtv},
        {"setAtvProgramMiscInfo sends misc last", 20,
         [](Parcel& p) {
             // The index word precedes the record. Its layout is the same as in the reply of code
             // 19, so one writer serves both directions.
             p.writeInt32(2);
             writeSampleAtv(p);
         },
         [](auto& s, auto& d) {
             AtvProgramData in = sampleAtv();
             EXPECT_TRUE(s.setAtvProgramMiscInfo(2, in));
             // The double keeps the record it was given, so this checks the stub's reading, while
             // the recorded request checks the proxy's writing.
             expectSameAtv(d.atv, sampleAtv());
         },
         "setAtvProgramMiscInfo(2,\"ARD\")", both("ATVSCANMANAGER_SET_PROG_MISC_INFO")},
        {"getNtscAntenna passes the value through", 21, words({}),
         [](auto& s, auto& d) {
             // Replaces the standard -7 with another number, so a proxy or stub that turned the
             // result into a bool would return 1 and fail.
             d.i = 2;
             EXPECT_EQ(s.getNtscAntenna(), 2);
         },
         "getNtscAntenna()", both("ATVSCANMANAGER_GETNTSCANTENNA")},
        {"setNtscAntenna", 22, words({1}), [](auto& s, auto&) { EXPECT_TRUE(s.setNtscAntenna(1)); },
         "setNtscAntenna(1)", both("ATVSCANMANAGER_SETNTSCANTENNA")},
        {"connectDatabase", 42, words({3}), [](auto& s, auto&) { EXPECT_TRUE(s.connectDatabase(3)); },
         "connectDatabase(3)", both("ATVSCANMANAGER_CONNECTDATABASE")},
        {"getAtvSoundSystem", 46, words({}), [](auto& s, auto&) { EXPECT_EQ(s.getAtvSoundSystem(), -7); },
         "getAtvSoundSystem()", both("ATVSCANMANAGER_GET_SOUND_SYSTEM")},
        {"getRegionNetworks", 23, words({}),
         [](auto& s, auto& d) {
             // Two of the table's slots are in use, and the reply below ends after them. The ids
             // -1 and 300 show that sign and width survive.
             d.region.networkRegionsCount = 2;
             d.region.dtvNetworkRegion[0] = {String8("North"), -1};
             d.region.dtvNetworkRegion[1] = {String8("South"), 300};
             DtvNetworkRegionInfo got{};
             s.getRegionNetworks(got);
             // Fatal, but it leaves just this lambda; the loop that runs the rows goes on with its
             // own checks.
             ASSERT_EQ(got.networkRegionsCount, 2);
             EXPECT_EQ(got.dtvNetworkRegion[0].NetworkName, String8("North"));
             EXPECT_EQ(got.dtvNetworkRegion[0].NetworkID, -1);
             EXPECT_EQ(got.dtvNetworkRegion[1].NetworkName, String8("South"));
             EXPECT_EQ(got.dtvNetworkRegion[1].NetworkID, 300);
         },
         "getRegionNetworks()", both("DTVSCANMANAGER_GET_REGION_NETWORKS"),
         [](Parcel& p) {
             // The count comes first, then a name and an id for each region: 2, "North", -1,
             // "South", 300. The count tells the reader where to stop.
             p.writeInt32(2);
             p.writeString8(String8("North"));
             p.writeInt32(-1);
             p.writeString8(String8("South"));
             p.writeInt32(300);
         }},
        {"pauseScan", 24, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.pauseScan()); }, "pauseScan()",
         both("DTVSCANMANAGER_PAUSE_SCAN")},
        {"resumeScan", 25, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.resumeScan()); },
         "resumeScan()", both("DTVSCANMANAGER_RESUME_SCAN")},
        {"setBandwidth", 26, words({8}), [](auto& s, auto&) { EXPECT_TRUE(s.setBandwidth(8)); },
         "setBandwidth(8)", both("DTVSCANMANAGER_SET_BANDWIDTH")},
        {"startAutoScan", 27, words({}), [](auto& s, auto&) { s.startAutoScan(); }, "startAutoScan()",
         both("DTVSCANMANAGER_START_AUTO_SCAN")},
        {"startAutoUpdateScan sends type 0 on code 28", 28, words({0}),
         [](auto& s, auto&) { s.startAutoUpdateScan(); }, "startAutoUpdateScanWithType(0)",
         both("DTVSCANMANAGER_START_AUTO_UPDATE_SCAN")},
        {"startAutoUpdateScanWithType", 28, words({5}),
         [](auto& s, auto&) { EXPECT_TRUE(s.startAutoUpdateScanWithType(5)); },
         "startAutoUpdateScanWithType(5)", "Receive DTVSCANMANAGER_START_AUTO_UPDATE_SCAN\n"},
        {"startFullScan", 29, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.startFullScan()); },
         "startFullScan()", both("DTVSCANMANAGER_START_FULL_SCAN")},
        {"startManualScan", 30, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.startManualScan()); },
         "startManualScan()", both("DTVSCANMANAGER_START_MANUAL_SCAN")},
        {"startStandbyScan", 31, words({}), [](auto& s, auto&) { s.startStandbyScan(); },
         "startStandbyScan()", both("DTVSCANMANAGER_START_STANDBY_SCAN")},
        {"stopScan", 32, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.stopScan()); }, "stopScan()",
         both("DTVSCANMANAGER_STOP_SCAN")},
        {"_getRegionInfo passes the caller's parcels", 33, words({42}),
         [](auto& s, auto&) {
             // The returned status and the service's answer are separate things here: NO_ERROR
             // reports the transaction, and the -7 lies in the caller's own reply parcel, still
             // unread.
             Parcel request, reply;
             EXPECT_EQ(s._getRegionInfo(*tokenRequest(request, 42), &reply), NO_ERROR);
             EXPECT_EQ(reply.readInt32(), -7);
         },
         "_getRegionInfo(42)", both("DTVSCANMANAGER_GET_REGION_INFO")},
        {"_getRegionChannellistInfo", 47, words({43}),
         [](auto& s, auto&) {
             // Uses 43 where the previous operation used 42, so a request that went to the wrong
             // one of these two similar calls would show in the text the service recorded.
             Parcel request, reply;
             EXPECT_EQ(s._getRegionChannellistInfo(*tokenRequest(request, 43), &reply), NO_ERROR);
             EXPECT_EQ(reply.readInt32(), -7);
         },
         "_getRegionChannellistInfo(43)",
         "Send DTVSCANMANAGER_GET_REGION_CHANNELLIST_INFO\n"
         "Receive DTVSCANMANAGER_GET_REGION_CHANNELLISTINFO\n"},
        {"getDefaultHomingChannelFrequency", 34, words({}),
         [](auto& s, auto&) { EXPECT_EQ(s.getDefaultHomingChannelFrequency(), -7); },
         "getDefaultHomingChannelFrequency()", both("DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ")},
        {"getDefaultNetworkId", 35, words({}),
         [](auto& s, auto&) { EXPECT_EQ(s.getDefaultNetworkId(), -7); }, "getDefaultNetworkId()",
         both("DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID")},
        {"setCableOperator", 36, words({4}), [](auto& s, auto&) { s.setCableOperator(4); },
         "setCableOperator(4)", both("DVBSCANMANAGER_SET_CABLE_OPERATOR")},
        {"setScanParam", 37, words({6875, 3, 177000, 862000, 5, 0}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setScanParam(6875, 3, 177000, 862000, 5, false)); },
         "setScanParam(6875,3,177000,862000,5,false)", both("DVBSCANMANAGER_SET_SCAN_PARAM")},
        {"setScanParam sign-extends int16", 37, words({-1, 2, 474000, 858000, -2, 1}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setScanParam(-1, 2, 474000, 858000, -2, true)); },
         "setScanParam(-1,2,474000,858000,-2,true)", both("DVBSCANMANAGER_SET_SCAN_PARAM")},
        {"startQuickScan", 38, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.startQuickScan()); },
         "startQuickScan()", both("DVBSCANMANAGER_START_QUICK_SCAN")},
        {"resolveConflictLcn", 39, words({}), [](auto& s, auto&) { EXPECT_TRUE(s.resolveConflictLcn()); },
         "resolveConflictLcn()", both("DVBSCANMANAGER_RESOLVE_CONFLICT_LCN")},
        {"setRegion", 40,
         [](Parcel& p) {
             // The string comes first, then the three numbers as signed words. The -1 shows that a
             // negative argument arrives unchanged.
             p.writeString8(String8("GBR"));
             for (int32_t v : {-1, 2, 4}) p.writeInt32(v);
         },
         [](auto& s, auto&) { EXPECT_TRUE(s.setRegion(String8("GBR"), -1, 2, 4)); },
         "setRegion(\"GBR\",-1,2,4)", both("DVBSCANMANAGER_SET_REGION")},
        {"setDebugMode prints nothing", 41, words({1}), [](auto& s, auto&) { s.setDebugMode(true); },
         "setDebugMode(true)", ""},
        {"setRegionalChannelListID sign-extends", 48, words({-1}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setRegionalChannelListID(-1)); },
         "setRegionalChannelListID(-1)",
         "Send DVBSCANMANAGER_SET Regional ChannelListID\n"
         "Receive DVBSCANMANAGER_SET_REGION CHANNELLISTID\n"},
        {"setSkipMinorChannel", 55, words({1}), [](auto& s, auto&) { s.setSkipMinorChannel(true); },
         "setSkipMinorChannel(true)", "Send SETSKIPMINORCHANNEL\n"},
        {"setDvbsScanParam reads the service's reply", 45, words({44}),
         [](auto& s, auto&) {
             // The result says that the transaction went through; what the service answered has to
             // be read from the reply, here the -7.
             Parcel request, reply;
             EXPECT_TRUE(s.setDvbsScanParam(*tokenRequest(request, 44), &reply));
             EXPECT_EQ(reply.readInt32(), -7);
         },
         "setDvbsScanParam(44)", both("DVBSCANMANAGER_SET_DVBS_SCAN_PARAM")},
        {"getLcnNameListSize", 50, words({}), [](auto& s, auto&) { EXPECT_EQ(s.getLcnNameListSize(), -7); },
         "getLcnNameListSize()", both("DVBSCANMANAGER_GET_LCN_NAME_LIST_SIZE")},
        {"getLcnNameList fills listnumber entries", 51, words({2}),
         [](auto& s, auto& d) {
             // The two entries differ in each field, and 65535 would come back as -1 if the id
             // were widened with a sign before being compared as an int.
             d.lcn = {lcnEntry("Freeview", 65535, "GBR", true), lcnEntry("Local", 7, "IRL", false)};
             // One entry more than the count of 2. The third one is marked, so a proxy that wrote
             // past the requested number would be caught.
             ST_SI_SGT_BASIC_SERVICE_LIST_INFO got[3];
             got[2].ServiceListName = String8("untouched");
             ASSERT_TRUE(s.getLcnNameList(2, got));
             EXPECT_EQ(got[0].ServiceListName, String8("Freeview"));
             EXPECT_EQ(got[0].u16ServiceListID, 65535);
             EXPECT_EQ(got[0].stCountryAvailInfo.CountryCode, String8("GBR"));
             EXPECT_TRUE(got[0].stCountryAvailInfo.bIsCountryAvailability);
             EXPECT_EQ(got[1].ServiceListName, String8("Local"));
             EXPECT_EQ(got[1].u16ServiceListID, 7);
             EXPECT_FALSE(got[1].stCountryAvailInfo.bIsCountryAvailability);
             EXPECT_EQ(got[2].ServiceListName, String8("untouched"));
         },
         "getLcnNameList(2)", both("DVBSCANMANAGER_GET_LCN_NAME_LIST"),
         [](Parcel& p) {
             // The leading 1 is the service's bool result. Then each entry follows as name, id,
             // country and availability, with no count in front, since the caller already knows
             // how many it asked for.
             p.writeInt32(1);
             p.writeString8(String8("Freeview"));
             p.writeInt32(65535);
             p.writeString8(String8("GBR"));
             p.writeInt32(1);
             p.writeString8(String8("Local"));
             p.writeInt32(7);
             p.writeString8(String8("IRL"));
             p.writeInt32(0);
         }},
        {"getLcnNameList false leaves the caller's entries", 51, words({1}),
         [](auto& s, auto& d) {
             // The double holds an entry as well, so it is the false result, not an empty list,
             // that keeps the caller's array unchanged.
             d.b = false;
             d.lcn = {lcnEntry("Freeview", 1, "GBR", true)};
             ST_SI_SGT_BASIC_SERVICE_LIST_INFO got[1];
             got[0].ServiceListName = String8("mine");
             EXPECT_FALSE(s.getLcnNameList(1, got));
             EXPECT_EQ(got[0].ServiceListName, String8("mine"));
         },
         "getLcnNameList(1)", both("DVBSCANMANAGER_GET_LCN_NAME_LIST")},
        {"selectLcnByBasicServicelistInfo zero-extends the id", 52,
         [](Parcel& p) {
             // The same field order as one entry of the list reply, without the leading result
             // word.
             p.writeString8(String8("Freeview"));
             p.writeInt32(65535);
             p.writeString8(String8("GBR"));
             p.writeInt32(1);
         },
         [](auto& s, auto&) {
             EXPECT_TRUE(s.selectLcnByBasicServicelistInfo(lcnEntry("Freeview", 65535, "GBR", true)));
         },
         "selectLcnByBasicServicelistInfo(\"Freeview\",65535,\"GBR\",true)",
         both("DVBSCANMANAGER_SELECT_LCN_BY_BASIC_SERVICELIST_INFO")},
        {"getDefaultFocusIndexOfLcnNameList", 53, words({}),
         [](auto& s, auto&) { EXPECT_EQ(s.getDefaultFocusIndexOfLcnNameList(), -7); },
         "getDefaultFocusIndexOfLcnNameList()",
         both("DVBSCANMANAGER_GET_DEFAULT_FOCUS_INDEX_OF_LCN_NAME_LIST")},
        {"getConflictProgramList", 54, words({}),
         [](auto& s, auto&) {
             // No request parcel is passed in, so the proxy builds the request with its token by
             // itself; the caller supplies just the parcel for the answer.
             Parcel reply;
             EXPECT_TRUE(s.getConflictProgramList(&reply));
             EXPECT_EQ(reply.readInt32(), -7);
         },
         "getConflictProgramList()", both("DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST")},
        {"setConflictLCNServiceListIndex zero-extends", 56, words({255, 254}),
         [](auto& s, auto&) { EXPECT_TRUE(s.setConflictLCNServiceListIndex(255, 254)); },
         "setConflictLCNServiceListIndex(255,254)",
         both("DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX")},
    };
    return rows;
}

// The table with the misc flags of code 20 in further rows, so that every two
// differ once.
const std::vector<Row>& allScanRows() {
    // Copies the base table and appends to the copy, once. The plain sample can't reveal a swap of
    // eMedium and isDirectTuned, for instance, because both are false there; the added patterns
    // set the flags differently.
    static const std::vector<Row> rows = [] {
        std::vector<Row> all = scanRows();
        static const char* const kFlagRowNames[] = {"setAtvProgramMiscInfo flags 1", "setAtvProgramMiscInfo flags 2",
                                                    "setAtvProgramMiscInfo flags 3", "setAtvProgramMiscInfo flags 4"};
        // Walks the names in step with the patterns. There are four names, so flagPatterns(8) may
        // return no more than four patterns; a larger set needs more names first.
        size_t named = 0;
        for (const std::vector<bool>& f : lumo::test::flagPatterns(8)) {
            // Both lambdas capture the pattern by value, because the rows outlive the loop and the
            // vector it runs over. The reply is left out and stays empty.
            all.push_back({kFlagRowNames[named++], 20,
                           [f](Parcel& p) {
                               p.writeInt32(2);
                               writeAtvWithFlags(p, f);
                           },
                           [f](auto& s, auto& d) {
                               AtvProgramData in = atvWithFlags(f);
                               EXPECT_TRUE(s.setAtvProgramMiscInfo(2, in));
                               // Compares with a newly built record instead of the one that was
                               // passed in, so a change made to the argument during the call
                               // couldn't hide an error.
                               expectSameAtv(d.atv, atvWithFlags(f));
                           },
                           "setAtvProgramMiscInfo(2,\"ARD\")", both("ATVSCANMANAGER_SET_PROG_MISC_INFO")});
        }
        return all;
    }();
    return rows;
}

// Drives each row through proxy, tap and stub into a double. The tap shows what went over the wire
// and the double shows what arrived, so an error that both sides make in the same way, such as an
// identical wrong order, is still caught by the expected bytes.
TEST(ScanWire, EveryOperationTravelsBothWays) {
    const std::vector<Row>& all = allScanRows();
    {
        // Checks the table before using it. Two words of an operation that were equal in all its
        // rows could be swapped without a row failing, so the rows must tell them apart.
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : all) {
            Parcel p;
            r.request(p);
            // The label is the code and not the row's name, so rows with the same code carry the
            // same label. The words come without the token, as in the table.
            words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), p));
        }
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const Row& row : all) {
        SCOPED_TRACE(row.name);
        // A new double for each row, so its record of calls starts empty and nothing that an
        // earlier row set carries over.
        sp<ScanDouble> service = new ScanDouble();
        // The standard answers that the rows expect. They are set before act runs, which may then
        // replace them.
        service->b = true;
        service->i = -7;
        service->s = String8("TV1");
        ProxyThrough<IScanManagerImpl> wire(service);
        // Started just before the call, so the text holds the trace of this one operation. A row
        // with an empty expectation, such as disconnect, thereby demands silence.
        lumo::test::StdoutCapture capture;
        row.act(*wire.proxy, *service);
        EXPECT_EQ(capture.take(), row.out);
        // Fatal, because the next check reads the last call. One call per operation also rules out
        // a hidden extra query by the proxy.
        ASSERT_EQ(wire.tap->callCount(), 1u);
        // Compares the code and the full request, token included, byte for byte; a surplus word at
        // the end fails as well.
        EXPECT_TRUE(isCall(wire.tap->lastCall(), row.code,
                           requestBytes(IScanManagerImpl::descriptor, row.request)));
        ASSERT_EQ(service->seen.size(), 1u);
        EXPECT_EQ(service->last(), row.seen);
        // Compares what the stub wrote and not what the proxy made of it, so a layout error can be
        // traced to one side.
        if (row.reply) {
            EXPECT_EQ(wire.tap->lastReplyBytes(), bytesOf(row.reply));
        }
    }
}

// Calls the stub directly, without a proxy, because a proxy would write the right token. Each
// refused code must leave both the service and the reply untouched.
TEST(ScanWire, StubRefusesAWrongTokenForEveryCode) {
    for (uint32_t code = 1; code <= 56; ++code) {
        // Code 49 has no case in the stub, so it is refused in another way, which the next test
        // covers.
        if (code == 49) continue;
        SCOPED_TRACE(code);
        sp<ScanDouble> service = new ScanDouble();
        Parcel data, reply;
        // A well-formed token of another interface: the stub must compare the name, not merely
        // find that a token is there.
        data.writeInterfaceToken(String16(lumo::test::descriptor::kScanManagerImplClient));
        data.writeInt32(1);
        lumo::test::StdoutCapture capture2;
        EXPECT_EQ(IInterface::asBinder(sp<IScanManagerImpl>(service))->transact(code, data, &reply), -1);
        // Ends the capture and drops the text. Whether a stub prints before or after its token
        // check is left open here.
        capture2.take();
        EXPECT_TRUE(service->seen.empty());
        EXPECT_EQ(reply.dataSize(), 0u);
    }
}

TEST(ScanWire, CodesWithoutACaseGoToTheBinderBase) {
    // The codes lie just below the range, in its gap and just above it. A new operation on one of
    // them has to be taken out of this list and given a row in the table.
    for (uint32_t code : {0u, 49u, 57u}) {
        SCOPED_TRACE(code);
        sp<ScanDouble> service = new ScanDouble();
        Parcel data, reply;
        // The token is the right one, so the refusal can come from nothing but the code.
        data.writeInterfaceToken(IScanManagerImpl::descriptor);
        lumo::test::StdoutCapture capture3;
        EXPECT_EQ(IInterface::asBinder(sp<IScanManagerImpl>(service))->transact(code, data, &reply),
                  UNKNOWN_TRANSACTION);
        EXPECT_EQ(capture3.take(), "");
        EXPECT_TRUE(service->seen.empty());
    }
}

TEST(ScanWire, RawParcelRequestWithoutTokenIsRefused) {
    sp<ScanDouble> service = new ScanDouble();
    service->b = true;
    ProxyThrough<IScanManagerImpl> wire(service);
    lumo::test::StdoutCapture capture4;
    Parcel bare, reply;
    // A lone word where the token should be. It reaches the stub unchanged, which shows that the
    // proxy doesn't add a missing token.
    bare.writeInt32(42);
    EXPECT_EQ(wire.proxy->_getRegionInfo(bare, &reply), -1);
    EXPECT_EQ(wire.proxy->_getRegionChannellistInfo(bare, &reply), -1);
    EXPECT_FALSE(wire.proxy->setDvbsScanParam(bare, &reply)) << "a refused request is no success";
    capture4.take();
    EXPECT_TRUE(service->seen.empty());
}

// setDvbsScanParam and getConflictProgramList: true when the transaction
// went through, whatever bool the stub turned into its status.
TEST(ScanWire, StatusBoolsReportTheTransaction) {
    // Both answers must give true at the proxy. A bool used as a status is 0 or 1, and neither may
    // be taken for a failed transaction.
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        sp<ScanDouble> service = new ScanDouble();
        service->b = answer;
        ProxyThrough<IScanManagerImpl> wire(service);
        lumo::test::StdoutCapture capture5;
        Parcel request, reply, reply2;
        EXPECT_TRUE(wire.proxy->setDvbsScanParam(*tokenRequest(request, 1), &reply));
        EXPECT_TRUE(wire.proxy->getConflictProgramList(&reply2));
        capture5.take();
    }
    // There is no stub behind this proxy, just a binder with a set reply. An error status must
    // turn both results into false, which separates it from the answers in the loop above.
    ProxyOver<IScanManagerImpl> dead;
    dead.binder->setReply(Reply::failing(DEAD_OBJECT));
    lumo::test::StdoutCapture capture6;
    Parcel request, reply;
    EXPECT_FALSE(dead.proxy->setDvbsScanParam(*tokenRequest(request, 1), &reply));
    EXPECT_FALSE(dead.proxy->getConflictProgramList(&reply));
    capture6.take();
}

// A count above the table's 254 slots is cut to 254: 255 and 300 both arrive as 254. Zero and -3
// pass unchanged, and no entries are read for them.
TEST(ScanWire, RegionCountsAreBoundedOnBothSides) {
    struct Case {
        int16_t serviceCount;
        int16_t clientCount;
    };
    for (Case c : {Case{0, 0}, Case{254, 254}, Case{255, 254}, Case{300, 254}, Case{-3, -3}}) {
        SCOPED_TRACE(c.serviceCount);
        sp<ScanDouble> service = new ScanDouble();
        service->region.networkRegionsCount = c.serviceCount;
        // Fills the whole table, since the largest cases use all of it. Slot k gets the id k + 1,
        // so an unwritten slot, which reads 0, can't pass for a filled one.
        for (int k = 0; k < DtvNetworkRegionInfo::kMaxRegions; ++k) {
            service->region.dtvNetworkRegion[k].NetworkID = int16_t(k + 1);
        }
        ProxyThrough<IScanManagerImpl> wire(service);
        lumo::test::StdoutCapture capture7;
        DtvNetworkRegionInfo got{};
        wire.proxy->getRegionNetworks(got);
        capture7.take();
        EXPECT_EQ(got.networkRegionsCount, c.clientCount);
        // For 0 and -3 the loop doesn't run. The fatal check stops at the first wrong slot instead
        // of reporting a shift up to 254 times.
        for (int k = 0; k < c.clientCount; ++k) ASSERT_EQ(got.dtvNetworkRegion[k].NetworkID, k + 1);
    }
}

// Here the reply itself claims too much, so the proxy must apply the limit on its own and not rely
// on the stub's. A count of 256 would become 0 if it were cut to 8 bits.
TEST(ScanWire, RegionReplyBeyondTheTableStopsAtItsEnd) {
    for (int32_t count : {255, 256, 70000}) {
        SCOPED_TRACE(count);
        ProxyOver<IScanManagerImpl> over;
        over.binder->setReply(Reply::with([count](Parcel& p) {
            p.writeInt32(count);
            // More entries than the table can hold, so data for slot 254 and beyond is really
            // there, and the proxy has to stop because of its limit and not for lack of input.
            for (int32_t k = 0; k < 300; ++k) {
                p.writeString8(String8("n"));
                p.writeInt32(k);
            }
        }));
        lumo::test::StdoutCapture capture8;
        DtvNetworkRegionInfo got{};
        over.proxy->getRegionNetworks(got);
        capture8.take();
        // 70000 cut to 16 bits is 4464, still above the table.
        EXPECT_EQ(got.networkRegionsCount, 254);
        // The last slot holds the last id that fits. Ids here start at 0, so they equal the slot
        // index.
        EXPECT_EQ(got.dtvNetworkRegion[253].NetworkID, 253);
    }
}

// The count comes from the request and would set the size of the list, so negative values and 1 <<
// 30, about a thousand million entries, must be turned down before the service is called.
TEST(ScanWire, LcnStubRejectsImplausibleCounts) {
    for (int32_t count : {-1, -100000, 1 << 30}) {
        SCOPED_TRACE(count);
        sp<ScanDouble> service = new ScanDouble();
        service->b = true;
        Parcel data, reply;
        data.writeInterfaceToken(IScanManagerImpl::descriptor);
        data.writeInt32(count);
        lumo::test::StdoutCapture capture9;
        // The transaction itself succeeds. The refusal travels as an ordinary false result, so a
        // caller sees the same answer as when the service says no.
        EXPECT_EQ(IInterface::asBinder(sp<IScanManagerImpl>(service))->transact(51, data, &reply),
                  NO_ERROR);
        capture9.take();
        EXPECT_TRUE(service->seen.empty());
        reply.setDataPosition(0);
        EXPECT_EQ(reply.readInt32(), 0);
        // Nothing follows the 0: a false result carries no entries, and the proxy must not look
        // for them.
        EXPECT_EQ(reply.dataAvail(), 0u);
    }
}

// On a dead binder, getters that fill a whole record overwrite it with zeros and empty strings,
// while getLcnNameList leaves the caller's entries alone because it reads its result first and
// gets false.
TEST(ScanWire, FailedTransactionsReadZeros) {
    ProxyOver<IScanManagerImpl> over;
    over.binder->setReply(Reply::failing(DEAD_OBJECT));
    lumo::test::StdoutCapture capture10;
    // Starts with the filled sample, since the zeros expected afterwards would prove nothing on an
    // empty record.
    AtvProgramData atv = sampleAtv();
    over.proxy->getAtvProgramMiscInfo(1, atv);
    EXPECT_EQ(atv.name, String8());
    EXPECT_EQ(atv.pll, 0);
    EXPECT_EQ(atv.misc.u8ChannelNumber, 0);
    EXPECT_FALSE(atv.misc.isLock);
    DtvNetworkRegionInfo region{};
    // A leftover count of 9 would make the caller walk through entries that weren't delivered, so
    // it has to become 0.
    region.networkRegionsCount = 9;
    over.proxy->getRegionNetworks(region);
    EXPECT_EQ(region.networkRegionsCount, 0);
    ST_SI_SGT_BASIC_SERVICE_LIST_INFO entry;
    entry.ServiceListName = String8("mine");
    EXPECT_FALSE(over.proxy->getLcnNameList(1, &entry));
    EXPECT_EQ(entry.ServiceListName, String8("mine"));
    EXPECT_FALSE(over.proxy->isScanning());
    EXPECT_EQ(over.proxy->getCurrentFrequency(), 0);
    capture10.take();
}

// The reply holds words wider than the fields. Each is cut to the field's width and the sign is
// then taken from what is left.
TEST(ScanWire, RecordReaderNarrowsEachField) {
    ProxyOver<IScanManagerImpl> over;
    over.binder->setReply(Reply::with([](Parcel& p) {
        // 0x1FF is 511; its low 8 bits are 0xFF, which is -1 in a signed field. The five zeros
        // fill listPage.
        for (int32_t v : {0x1FF, 0, 0, 0, 0, 0}) p.writeInt32(v);  // finetune keeps 8 bits
        p.writeString8(String8("x"));
        p.writeInt32(1);
        // The low 16 bits are 0x8000, which a signed 16-bit field reads as -32768.
        p.writeInt32(0x18000);  // sort keeps 16 bits
        p.writeInt32(2);        // a bool of 2 is true
        // Completes the 17 misc words after the bool above. With fewer words the record would run
        // past the end of the parcel.
        for (int k = 0; k < 16; ++k) p.writeInt32(0);
    }));
    lumo::test::StdoutCapture capture11;
    AtvProgramData atv{};
    over.proxy->getAtvProgramMiscInfo(0, atv);
    capture11.take();
    EXPECT_EQ(atv.finetune, -1);
    EXPECT_EQ(atv.sort, -32768);
    EXPECT_TRUE(atv.misc.bIsAutoColorSystem);
}


using ScanService = lumo::test::OpsHandingService<BnScanManagerImplService, IScanManagerImpl, IScanManagerImplClient, ScanDouble>;

// Runs the same table from one layer higher: the calls go through the ScanManagerImpl client
// class, with ScanDouble handed out as the operations object behind the service registered under
// this name.
class ScanFacadeWire : public lumo::test::FacadeFixture<ScanManagerImpl, ScanService> {
protected:
    ScanFacadeWire() : FacadeFixture("tarvo.ScanManagerImpl") {}
};

TEST_F(ScanFacadeWire, EveryRowThroughTheFacade) {
    // Gives the double the same answers as the loop in EveryOperationTravelsBothWays, because the
    // rows' expectations depend on them. The hook has to be in place before the rows run.
    service->prepare = [](ScanDouble& d) {
        d.b = true;
        d.i = -7;
        d.s = String8("TV1");
    };
    // Uses the extended table, so the flag patterns are also checked against the facade, where a
    // field could be lost while being passed on.
    everyRowThroughTheFacade<facadeops::ScanManagerImplOps>(allScanRows(), 1);
}

}  // namespace
