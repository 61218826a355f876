// The player records whose fields both ends list once, against the words the
// protocol fixes: every field distinct and filling its width, each reply
// checked word by word from the real stub and each request from the real
// proxy, then the record as the other end read it.
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

using namespace android;
using player::test::FakePlayer;
using player::test::playerTokenSize;
using player::test::RelayedPlayer;
using player::test::wordsOf;

namespace {

// The words a parcel body comes to, written value by value.
std::vector<int32_t> words(const std::function<void(Parcel&)>& body) {
    Parcel p;
    if (body) body(p);
    return wordsOf(std::vector<uint8_t>(p.data(), p.data() + p.dataSize()));
}

void int32s(Parcel& p, std::initializer_list<int64_t> values) {
    for (int64_t v : values) p.writeInt32(static_cast<int32_t>(v));
}

struct RecordRow {
    const char* what;
    uint32_t code;
    std::function<void(FakePlayer&)> fill;       // what the service answers
    std::function<void(IPlayerImpl&)> callAndCheck;
    std::function<void(Parcel&)> request;        // after the token
    std::function<void(Parcel&)> reply;
};

void runRows(const std::vector<RecordRow>& rows) {
    for (const RecordRow& row : rows) {
        SCOPED_TRACE(row.what);
        RelayedPlayer rp;
        rp.service->result = 1;
        if (row.fill) row.fill(*rp.service);
        row.callAndCheck(*rp.proxy);
        ASSERT_EQ(rp.relay->exchanges().size(), 1u);
        const auto x = rp.relay->last();
        EXPECT_EQ(x.code, row.code);
        EXPECT_EQ(wordsOf(x.request, playerTokenSize()), words(row.request));
        EXPECT_EQ(wordsOf(x.reply), words(row.reply));
    }
}

MwAtscEasInfo easSample() {
    MwAtscEasInfo e;
    std::memset(&e, 0, sizeof e);
    e.u8VerNum = -101;
    e.u16EAS_EventID = -30002;
    e.au8EAS_OriginatorCode[0] = 'W';
    e.au8EAS_OriginatorCode[1] = 'X';
    e.au8EAS_OriginatorCode[2] = 'R';
    e.u8AlertTimeRemain = -104;
    e.u32EventStartTime = -2000000005;
    e.u16EventDuration = -30006;
    e.u8AlertPriority = -107;
    e.u16DetailsMajorNum = 65008;
    e.u16DetailsMinorNum = 65009;
    e.u8LocationCodeCount = 30;
    for (int i = 0; i < kEasLocationCodes; ++i) {
        e.astLocationCode[i] = {static_cast<int8_t>(-(i + 11)), static_cast<int8_t>(i + 50),
                                static_cast<int16_t>(-(1000 + i))};
    }
    e.u8ExceptionCount = 29;
    for (int i = 0; i < kEasExceptions; ++i) {
        e.astException[i] = {i % 2 == 0, static_cast<uint16_t>(40000 + i),
                             static_cast<uint16_t>(50000 + i), static_cast<int16_t>(-(2000 + i))};
    }
    for (int i = 0; i < 5; ++i) e.au8EAS_EventCode[i] = static_cast<uint8_t>(0xE0 + i);
    for (int i = 0; i < 128; ++i) e.au8NatActText[i] = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < 512; ++i) e.au8AlertText[i] = static_cast<uint8_t>(0xFF - i % 200);
    return e;
}

void easWords(Parcel& p, const MwAtscEasInfo& e) {
    int32s(p, {-101, -30002});
    p.write(e.au8EAS_OriginatorCode, 3);
    int32s(p, {-104, -2000000005, -30006, -107, 65008, 65009, 30});
    for (int i = 0; i < kEasLocationCodes; ++i) int32s(p, {-(i + 11), i + 50, -(1000 + i)});
    int32s(p, {29});
    for (int i = 0; i < kEasExceptions; ++i) {
        int32s(p, {i % 2 == 0 ? 1 : 0, 40000 + i, 50000 + i, -(2000 + i)});
    }
    p.write(e.au8EAS_EventCode, 5);
    p.write(e.au8NatActText, 128);
    p.write(e.au8AlertText, 512);
}

Dtv_DVBS_Satellite_Info satelliteSample() {
    Dtv_DVBS_Satellite_Info s;
    s.sSatName = String8("Hotbird 13E");
    s.u16LoLOF = 65001;
    s.u16HiLOF = 65002;
    s.eLNBType = 203;
    s.eLNBTypeReal = 204;
    s.eDiseqcLevel = 205;
    s.eToneburstType = 206;
    s.eSwt10Port = 207;
    s.eSwt11Port = 208;
    s.e22KOnOff = 209;
    s.eLNBPwrOnOff = 210;
    s.e0V12VOnOff = 211;
    s.u8Position = 212;
    s.u16Angle = 65013;
    s.u16NumberOfTP = 65014;
    s.u8SatID = 215;
    s.u8ChannelId = 216;
    s.u16IFreq = 65017;
    s.bMDU = true;
    s.u8PasswordPIN = 219;
    s.u8SingleCableLNBIdx = 220;
    return s;
}

void satelliteWords(Parcel& p) {
    p.writeString8(String8("Hotbird 13E"));
    int32s(p, {65001, 65002, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 65013, 65014, 215,
               216, 65017, 1, 219, 220});
}

void expectSatellite(const Dtv_DVBS_Satellite_Info& s) {
    const Dtv_DVBS_Satellite_Info w = satelliteSample();
    EXPECT_EQ(s.sSatName, w.sSatName);
    const std::vector<int64_t> got = {s.u16LoLOF, s.u16HiLOF, s.eLNBType, s.eLNBTypeReal,
                                      s.eDiseqcLevel, s.eToneburstType, s.eSwt10Port,
                                      s.eSwt11Port, s.e22KOnOff, s.eLNBPwrOnOff, s.e0V12VOnOff,
                                      s.u8Position, s.u16Angle, s.u16NumberOfTP, s.u8SatID,
                                      s.u8ChannelId, s.u16IFreq, s.bMDU, s.u8PasswordPIN,
                                      s.u8SingleCableLNBIdx};
    EXPECT_EQ(got, (std::vector<int64_t>{65001, 65002, 203, 204, 205, 206, 207, 208, 209, 210, 211,
                                         212, 65013, 65014, 215, 216, 65017, 1, 219, 220}));
}

const Dtv_DVBS_Transponder_Info kTransponder = {4000000001u, 65002, 203, 204, 205, 65006};

void transponderWords(Parcel& p) { int32s(p, {4000000001LL, 65002, 203, 204, 205, 65006}); }

void expectTransponder(const Dtv_DVBS_Transponder_Info& t) {
    EXPECT_EQ((std::vector<int64_t>{t.u32Frequency, t.u16SymbolRate, t.bPolarity, t.u8SatID,
                                    t.u8RF, t.u16TpID}),
              (std::vector<int64_t>{4000000001LL, 65002, 203, 204, 205, 65006}));
}

TEST(PlayerRecordWords, RepliesCarryEachFieldInWireOrder) {
    runRows({
        {"VideoArcInfo: seven fields", 5,
         [](FakePlayer& s) {
             s.setFiller<VideoArcInfo>([](VideoArcInfo& v) {
                 v = VideoArcInfo{-2000000001, 2000000002, -30003, 30004, -30005, 30006, true};
             });
         },
         [](IPlayerImpl& p) {
             VideoArcInfo v{};
             p.getAspectRatio(v);
             EXPECT_EQ((std::vector<int64_t>{v.enARCType, v.en3DARCType, v.s16Adj_ARC_Left,
                                             v.s16Adj_ARC_Right, v.s16Adj_ARC_Up,
                                             v.s16Adj_ARC_Down, v.bSetCusWin}),
                       (std::vector<int64_t>{-2000000001, 2000000002, -30003, 30004, -30005,
                                             30006, 1}));
         },
         {},
         [](Parcel& p) { int32s(p, {-2000000001, 2000000002, -30003, 30004, -30005, 30006, 1}); }},
        {"RfInfo: three numbers, then the name", 46,
         [](FakePlayer& s) {
             s.setFiller<RfInfo>([](RfInfo& r) {
                 r.rfPhyNum = -30001;
                 r.frequency = 2000000002;
                 r.isVHF = true;
                 r.rfName = String8("UHF 63");
             });
         },
         [](IPlayerImpl& p) {
             RfInfo r;
             p.getRfInfo(71, 72, r);
             EXPECT_EQ(r.rfPhyNum, -30001);
             EXPECT_EQ(r.frequency, 2000000002);
             EXPECT_TRUE(r.isVHF);
             EXPECT_EQ(r.rfName, String8("UHF 63"));
         },
         [](Parcel& p) { int32s(p, {71, 72}); },
         [](Parcel& p) {
             int32s(p, {-30001, 2000000002, 1});
             p.writeString8(String8("UHF 63"));
         }},
        {"DvbMuxInfo: twenty fields, zero-extended", 54,
         [](FakePlayer& s) {
             s.setFiller<DvbMuxInfo>([](DvbMuxInfo& m) {
                 m = DvbMuxInfo{65001, 65002, 65003, 65004, 65005, 65006, 65007, 208,
                                4000000009u, 4000000010u, 4000000011u, 4000000012u, 213, 65014,
                                true, 216, 217, 218, 219, 220};
             });
         },
         [](IPlayerImpl& p) {
             DvbMuxInfo m{};
             p.getCurrentMuxInfo(m);
             EXPECT_EQ((std::vector<int64_t>{m.m_u16SatTableID, m.m_u16NetworkTableID, m.m_u16RefCnt,
                                             m.u16TransportStream_ID, m.u16OriginalNetwork_ID,
                                             m.u16Network_ID, m.u16CellID, m.u8RfNumber,
                                             m.u32Frequency, m.u32LossSignal_Frequency,
                                             m.u32LossSignal_StartTime, m.u32SymbRate,
                                             m.u8ModulationMode, m.u16PlpID, m.bLPCoding, m.u8SatID,
                                             m.u8Bandwidth, m.bPolarity, m.bPilots, m.bReserved}),
                       (std::vector<int64_t>{65001, 65002, 65003, 65004, 65005, 65006, 65007, 208,
                                             4000000009LL, 4000000010LL, 4000000011LL,
                                             4000000012LL, 213, 65014, 1, 216, 217, 218, 219,
                                             220}));
         },
         {},
         [](Parcel& p) {
             int32s(p, {65001, 65002, 65003, 65004, 65005, 65006, 65007, 208, 4000000009LL,
                        4000000010LL, 4000000011LL, 4000000012LL, 213, 65014, 1, 216, 217, 218,
                        219, 220});
         }},
        {"ProgramSignalInfo: six numbers, then the network name", 70,
         [](FakePlayer& s) {
             s.setFiller<ProgramSignalInfo>([](ProgramSignalInfo& g) {
                 g.rfNumber = -30001;
                 g.modulationMode = 2000000002;
                 g.amMode = -30003;
                 g.quality = 2000000004;
                 g.strength = -2000000005;
                 g.symbolRate = 2000000006;
                 g.networkName = String8("Net 7");
             });
         },
         [](IPlayerImpl& p) {
             ProgramSignalInfo g{};
             p.getCurrentSignalInformation(g);
             EXPECT_EQ((std::vector<int64_t>{g.rfNumber, g.modulationMode, g.amMode, g.quality,
                                             g.strength, g.symbolRate}),
                       (std::vector<int64_t>{-30001, 2000000002, -30003, 2000000004, -2000000005,
                                             2000000006}));
             EXPECT_EQ(g.networkName, String8("Net 7"));
         },
         {},
         [](Parcel& p) {
             int32s(p, {-30001, 2000000002, -30003, 2000000004, -2000000005, 2000000006});
             p.writeString8(String8("Net 7"));
         }},
        {"DtvAudioInfo: header, then eleven words per track", 41,
         [](FakePlayer& s) {
             s.setFiller<DtvAudioInfo>([](DtvAudioInfo& a) {
                 a.audLangNum = 2;
                 a.currentAudioIndex = -30002;
                 a.currentChannelMode = 30003;
                 a.audInfo[0] = AudioInfo{-30011, 30012, 2000000013, -30014, true,
                                          LangIso639{-30015, 30016, {'e', 'n', -3}, false}};
                 a.audInfo[1] = AudioInfo{-30021, 30022, -2000000023, 30024, false,
                                          LangIso639{-30025, 30026, {'p', 't', -4}, true}};
             });
         },
         [](IPlayerImpl& p) {
             DtvAudioInfo a{};
             p.getAudioInfo(a);
             EXPECT_EQ((std::vector<int64_t>{a.audLangNum, a.currentAudioIndex,
                                             a.currentChannelMode}),
                       (std::vector<int64_t>{2, -30002, 30003}));
             const AudioInfo& t = a.audInfo[1];
             EXPECT_EQ((std::vector<int64_t>{t.audPid, t.audType, t.broadcastMixAd, t.aacType,
                                             t.aacProfileAndLevel, t.isoLangInfo.isoLangInfo[0],
                                             t.isoLangInfo.isoLangInfo[1],
                                             t.isoLangInfo.isoLangInfo[2], t.isoLangInfo.audMode,
                                             t.isoLangInfo.audType, t.isoLangInfo.u8IsValid}),
                       (std::vector<int64_t>{-2000000023, 30024, 0, 30022, -30021, 'p', 't', -4,
                                             -30025, 30026, 1}));
             EXPECT_TRUE(a.audInfo[0].broadcastMixAd);
             EXPECT_FALSE(a.audInfo[0].isoLangInfo.u8IsValid);
         },
         {},
         [](Parcel& p) {
             int32s(p, {2, -30002, 30003});
             int32s(p, {2000000013, -30014, 1, 30012, -30011, 'e', 'n', -3, -30015, 30016, 0});
             int32s(p, {-2000000023, 30024, 0, 30022, -30021, 'p', 't', -4, -30025, 30026, 1});
         }},
        {"MwAtscEasInfo: all location codes and exceptions, then the texts", 111,
         [](FakePlayer& s) {
             s.setFiller<MwAtscEasInfo>([](MwAtscEasInfo& e) { e = easSample(); });
         },
         [](IPlayerImpl& p) {
             MwAtscEasInfo e;
             std::memset(&e, 0, sizeof e);
             EXPECT_TRUE(p.getEASInProgress(&e));
             const MwAtscEasInfo w = easSample();
             EXPECT_EQ(std::memcmp(&e, &w, sizeof e), 0) << "the record as the service sent it";
         },
         {},
         [](Parcel& p) {
             easWords(p, easSample());
             int32s(p, {1});
         }},
        {"Dtv_DVBS_Satellite_Info: the name, then twenty fields", 115,
         [](FakePlayer& s) {
             s.setFiller<Dtv_DVBS_Satellite_Info>(
                 [](Dtv_DVBS_Satellite_Info& v) { v = satelliteSample(); });
         },
         [](IPlayerImpl& p) {
             Dtv_DVBS_Satellite_Info s;
             EXPECT_TRUE(p.getSatelliteInfo(77, s));
             expectSatellite(s);
         },
         [](Parcel& p) { int32s(p, {77}); },
         [](Parcel& p) {
             satelliteWords(p);
             int32s(p, {1});
         }},
        {"Dtv_DVBS_Transponder_Info: six fields", 121,
         [](FakePlayer& s) {
             s.setFiller<Dtv_DVBS_Transponder_Info>(
                 [](Dtv_DVBS_Transponder_Info& t) { t = kTransponder; });
         },
         [](IPlayerImpl& p) {
             Dtv_DVBS_Transponder_Info t{};
             EXPECT_TRUE(p.getTransponderInfo(81, 82, t));
             expectTransponder(t);
         },
         [](Parcel& p) { int32s(p, {81, 82}); },
         [](Parcel& p) {
             transponderWords(p);
             int32s(p, {1});
         }},
        {"Dtv_DVBS_Location_Info: the name, then longitude and latitude", 135,
         [](FakePlayer& s) {
             s.setFiller<Dtv_DVBS_Location_Info>([](Dtv_DVBS_Location_Info& l) {
                 l.locationName = String8("Lisboa");
                 l.longitude = -30002;
                 l.latitude = 30003;
             });
         },
         [](IPlayerImpl& p) {
             Dtv_DVBS_Location_Info l;
             EXPECT_TRUE(p.getUserLocationInfo(91, l));
             EXPECT_EQ(l.locationName, String8("Lisboa"));
             EXPECT_EQ(l.longitude, -30002);
             EXPECT_EQ(l.latitude, 30003);
         },
         [](Parcel& p) { int32s(p, {91}); },
         [](Parcel& p) {
             p.writeString8(String8("Lisboa"));
             int32s(p, {-30002, 30003, 1});
         }},
    });
}

TEST(PlayerRecordWords, RequestsCarryEachFieldInWireOrder) {
    struct Row {
        const char* what;
        uint32_t code;
        std::function<bool(IPlayerImpl&)> call;
        std::function<void(Parcel&)> request;
    };
    const Row rows[] = {
        {"updateSatelliteInfo", 122,
         [](IPlayerImpl& p) {
             Dtv_DVBS_Satellite_Info s = satelliteSample();
             return p.updateSatelliteInfo(101, s);
         },
         [](Parcel& p) {
             int32s(p, {101});
             satelliteWords(p);
         }},
        {"addSatelliteInfo", 124,
         [](IPlayerImpl& p) {
             Dtv_DVBS_Satellite_Info s = satelliteSample();
             return p.addSatelliteInfo(s);
         },
         satelliteWords},
        {"updateTransponderInfo", 123,
         [](IPlayerImpl& p) {
             Dtv_DVBS_Transponder_Info t = kTransponder;
             return p.updateTransponderInfo(111, 112, t);
         },
         [](Parcel& p) {
             int32s(p, {111, 112});
             transponderWords(p);
         }},
        {"addTransponderInfo", 125,
         [](IPlayerImpl& p) {
             Dtv_DVBS_Transponder_Info t = kTransponder;
             return p.addTransponderInfo(121, t);
         },
         [](Parcel& p) {
             int32s(p, {121});
             transponderWords(p);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RelayedPlayer rp;
        rp.service->result = 1;
        EXPECT_TRUE(row.call(*rp.proxy));
        const auto x = rp.relay->last();
        EXPECT_EQ(x.code, row.code);
        EXPECT_EQ(wordsOf(x.request, playerTokenSize()), words(row.request));
        EXPECT_EQ(rp.service->lastCall().op, row.what);
    }
}

// What the stub hands the service of a request record: each field from its
// own word.
TEST(PlayerRecordWords, StubReadsRequestRecordsInWireOrder) {
    RelayedPlayer rp;
    rp.service->result = 1;
    Dtv_DVBS_Satellite_Info s = satelliteSample();
    EXPECT_TRUE(rp.proxy->addSatelliteInfo(s));
    EXPECT_EQ(rp.service->lastCall().strings, std::vector<std::string>{"Hotbird 13E"});
    EXPECT_EQ(rp.service->lastCall().ints,
              (std::vector<int64_t>{65001, 65002, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
                                    65013, 65014, 215, 216, 65017, 1, 219, 220}));
    Dtv_DVBS_Transponder_Info t = kTransponder;
    EXPECT_TRUE(rp.proxy->addTransponderInfo(121, t));
    EXPECT_EQ(rp.service->lastCall().ints,
              (std::vector<int64_t>{121, 4000000001LL, 65002, 203, 204, 205, 65006}));
}

}  // namespace
