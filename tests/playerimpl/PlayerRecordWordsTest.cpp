// The player records whose fields both ends list once, against the words the
// protocol fixes: every field distinct and filling its width, each reply
// checked word by word from the real stub and each request from the real
// proxy, then the record as the other end read it.
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <playerimpl/PlayerImplWire.h>

#include "PlayerTestSupport.h"
#include "RecordingBinder.h"
#include "SharedRecords.h"

using namespace android;
using player::test::FakePlayer;
using player::test::playerTokenSize;
using player::test::RelayedPlayer;
using player::test::wordsOf;

namespace {

// The words a parcel body comes to, written value by value.
std::vector<int32_t> words(const std::function<void(Parcel&)>& body) {
    // An empty function stands for an empty body: the parcel stays empty and the result has no
    // words. Records whose request carries nothing after the token rely on this.
    Parcel p;
    if (body) body(p);
    return wordsOf(std::vector<uint8_t>(p.data(), p.data() + p.dataSize()));
}

// The list is 64 bits wide so that signed and unsigned 32-bit values can stand side by side. The
// cast keeps the low 32 bits: 4000000001 goes out as -294967295, the same bit pattern.
void int32s(Parcel& p, std::initializer_list<int64_t> values) {
    for (int64_t v : values) p.writeInt32(static_cast<int32_t>(v));
}

MwAtscEasInfo easSample() {
    MwAtscEasInfo e;
    // Starting from zeros gives a known value to whatever the assignments below do not reach.
    std::memset(&e, 0, sizeof e);
    // The values sit near the ends of their types, so a field narrowed or read with the wrong sign
    // changes visibly. Despite their prefixes, several of these fields hold negative numbers.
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
    // The loop fills the whole array, whatever the count above says. easWords() writes the whole
    // array as well, so the two must keep the same bound and the same formulas.
    for (int i = 0; i < kEasLocationCodes; ++i) {
        e.astLocationCode[i] = {static_cast<int8_t>(-(i + 11)), static_cast<int8_t>(i + 50),
                                static_cast<int16_t>(-(1000 + i))};
    }
    e.u8ExceptionCount = 29;
    for (int i = 0; i < kEasExceptions; ++i) {
        // The flag alternates, starting with true, so neighbouring entries differ in it. 40000 and
        // 50000 lie above 32767 and would turn negative if read as signed 16-bit numbers.
        e.astException[i] = {i % 2 == 0, static_cast<uint16_t>(40000 + i),
                             static_cast<uint16_t>(50000 + i), static_cast<int16_t>(-(2000 + i))};
    }
    for (int i = 0; i < 5; ++i) e.au8EAS_EventCode[i] = static_cast<uint8_t>(0xE0 + i);
    // The two texts run in opposite directions, 1 up to 128 here and 255 down to 56 below, where
    // the pattern starts again after 200 bytes. A shifted or exchanged text therefore fails the
    // comparison.
    for (int i = 0; i < 128; ++i) e.au8NatActText[i] = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < 512; ++i) e.au8AlertText[i] = static_cast<uint8_t>(0xFF - i % 200);
    return e;
}

// Every field of `e` against easSample(), padding aside.
void expectEas(const MwAtscEasInfo& e) {
    // This copy serves just the byte arrays at the end. The numbers are spelled out again below,
    // so their check does not lean on easSample().
    const MwAtscEasInfo w = easSample();
    // Widening to 64 bits keeps the sign each field really has. If u16EAS_EventID were read as
    // unsigned, -30002 would show up as 35534 and fail.
    EXPECT_EQ((std::vector<int64_t>{e.u8VerNum, e.u16EAS_EventID, e.u8AlertTimeRemain,
                                    e.u32EventStartTime, e.u16EventDuration, e.u8AlertPriority,
                                    e.u16DetailsMajorNum, e.u16DetailsMinorNum,
                                    e.u8LocationCodeCount, e.u8ExceptionCount}),
              (std::vector<int64_t>{-101, -30002, -104, -2000000005, -30006, -107, 65008, 65009,
                                    30, 29}));
    for (int i = 0; i < kEasLocationCodes; ++i) {
        const KapiPsipEasLocationCode& c = e.astLocationCode[i];
        // The expected values repeat the formulas of easSample(), so entry 0 must be -11, 50 and
        // -1000. The index goes into the message because the entries are otherwise alike.
        EXPECT_EQ((std::vector<int64_t>{c.u8StateCode, c.u8CountySubdivision, c.u16CountyCode}),
                  (std::vector<int64_t>{-(i + 11), i + 50, -(1000 + i)}))
            << "location code " << i;
    }
    for (int i = 0; i < kEasExceptions; ++i) {
        const KapiPsipEasExcetion& x = e.astException[i];
        EXPECT_EQ((std::vector<int64_t>{x.bInBandRef, x.u16ExcMajorNum, x.u16ExcMinorNum,
                                        x.u16ExcOOB_SrcID}),
                  (std::vector<int64_t>{i % 2 == 0, 40000 + i, 50000 + i, -(2000 + i)}))
            << "exception " << i;
    }
    // The lengths 3, 5, 128 and 512 are those that easWords() writes.
    EXPECT_EQ(std::memcmp(e.au8EAS_OriginatorCode, w.au8EAS_OriginatorCode, 3), 0);
    EXPECT_EQ(std::memcmp(e.au8EAS_EventCode, w.au8EAS_EventCode, 5), 0);
    EXPECT_EQ(std::memcmp(e.au8NatActText, w.au8NatActText, 128), 0);
    EXPECT_EQ(std::memcmp(e.au8AlertText, w.au8AlertText, 512), 0);
}

// The body in wire order, with each count directly before its array. The byte arrays go in raw,
// and Parcel pads each to a multiple of four: the 3-byte code takes 4 bytes, the 5-byte code takes
// 8, and the texts need no padding.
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

// The last two digits of each number give the field's place after the name: 65001 is first, 212
// twelfth, 220 twentieth. The one exception is the flag in place eighteen, which can hold just
// true. A failure thus tells which field strayed. The 200s do not fit a signed byte, nor the
// 65000s a signed 16-bit number.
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

// Name first, then twenty words. The reply of getSatelliteInfo and the requests that update or add
// a satellite share this layout. The numbers are literals, so an error in satelliteSample() cannot
// cancel itself out here.
void satelliteWords(Parcel& p) {
    p.writeString8(String8("Hotbird 13E"));
    int32s(p, {65001, 65002, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 65013, 65014, 215,
               216, 65017, 1, 219, 220});
}

void expectSatellite(const Dtv_DVBS_Satellite_Info& s) {
    const Dtv_DVBS_Satellite_Info w = satelliteSample();
    EXPECT_EQ(s.sSatName, w.sSatName);
    // The fields are listed in wire order, so a mismatch at index n points to word n after the
    // name.
    const std::vector<int64_t> got = {s.u16LoLOF, s.u16HiLOF, s.eLNBType, s.eLNBTypeReal,
                                      s.eDiseqcLevel, s.eToneburstType, s.eSwt10Port,
                                      s.eSwt11Port, s.e22KOnOff, s.eLNBPwrOnOff, s.e0V12VOnOff,
                                      s.u8Position, s.u16Angle, s.u16NumberOfTP, s.u8SatID,
                                      s.u8ChannelId, s.u16IFreq, s.bMDU, s.u8PasswordPIN,
                                      s.u8SingleCableLNBIdx};
    EXPECT_EQ(got, (std::vector<int64_t>{65001, 65002, 203, 204, 205, 206, 207, 208, 209, 210, 211,
                                         212, 65013, 65014, 215, 216, 65017, 1, 219, 220}));
}

// The frequency lies above the signed 32-bit maximum and must come back positive. bPolarity
// carries 203, so its full value has to survive, not just zero or nonzero.
const Dtv_DVBS_Transponder_Info kTransponder = {4000000001u, 65002, 203, 204, 205, 65006};

// Shared by the reply and the requests, like the satellite words, so both directions are held to
// one layout.
void transponderWords(Parcel& p) { int32s(p, {4000000001LL, 65002, 203, 204, 205, 65006}); }

void expectTransponder(const Dtv_DVBS_Transponder_Info& t) {
    EXPECT_EQ((std::vector<int64_t>{t.u32Frequency, t.u16SymbolRate, t.bPolarity, t.u8SatID,
                                    t.u8RF, t.u16TpID}),
              (std::vector<int64_t>{4000000001LL, 65002, 203, 204, 205, 65006}));
}


// A record in the reply of one operation: what the service answers, the
// proxy call that checks every field it read, and the words of the reply.
struct ReplyRecord {
    // One record feeds two checks. expectStubWrites() uses `fill` to make the service answer and
    // compares the bytes with `reply`; expectProxyReads() sends `reply` back as it is. Both run
    // `callAndCheck`, so it must make exactly one call.
    uint32_t code;
    std::function<void(FakePlayer&)> fill;
    std::function<void(IPlayerImpl&)> callAndCheck;
    // May be empty, which means that the request ends with the token.
    std::function<void(Parcel&)> request;  // after the token
    std::function<void(Parcel&)> reply;
    // Byte offsets counted from the start of the reply. Offsets within a raw record can be used
    // unchanged because such a record comes first in its reply.
    std::vector<size_t> padding = {};  // reply bytes that carry no meaning
};

// The bytes are taken by value, so zeroing them leaves the recorded reply untouched. An offset
// past the end is skipped; a reply that is too short then still fails on its length instead of
// being written out of bounds.
std::vector<int32_t> withoutPadding(std::vector<uint8_t> bytes, const std::vector<size_t>& padding) {
    for (size_t at : padding) {
        if (at < bytes.size()) bytes[at] = 0;
    }
    return wordsOf(bytes);
}

// Written: the real stub writes the service's record; the reply's words.
void expectStubWrites(const ReplyRecord& r) {
    RelayedPlayer rp;
    // Where an operation returns a bool, this 1 becomes the last word of its reply. Operations
    // without a result, such as getAspectRatio, have no such word in their records.
    rp.service->result = 1;
    // The filler has to be in place before the call, since the service uses it while answering.
    r.fill(*rp.service);
    r.callAndCheck(*rp.proxy);
    // A second exchange would make last() describe a different call from the one the record is
    // about, so the check stops here.
    ASSERT_EQ(rp.relay->exchanges().size(), 1u);
    const auto x = rp.relay->last();
    EXPECT_EQ(x.code, r.code);
    EXPECT_EQ(wordsOf(x.request, playerTokenSize()), words(r.request));
    Parcel want;
    r.reply(want);
    // Padding is cleared on both sides, so leftover bytes there cannot decide the outcome while
    // the field bytes are still compared exactly.
    EXPECT_EQ(withoutPadding(x.reply, r.padding),
              withoutPadding(std::vector<uint8_t>(want.data(), want.data() + want.dataSize()),
                             r.padding));
}

// Read: the real proxy takes every field from a reply of exactly these words.
void expectProxyReads(const ReplyRecord& r) {
    // No stub takes part here. A round trip would hide a mistake made the same way by writer and
    // reader; a reply spelled out by hand does not.
    lumo::test::ProxyOver<IPlayerImpl> over;
    over.binder->setReply(r.code, lumo::test::Reply::with(r.reply));
    r.callAndCheck(*over.proxy);
    EXPECT_EQ(over.binder->callCount(), 1u);
}

// Seven fields, seven words. The signs alternate between neighbours, so an exchanged pair of
// adjustments is noticed, and the flag travels as a whole word with the value 1.
const ReplyRecord kArc = {
    5,
    [](FakePlayer& s) {
        s.setFiller<VideoArcInfo>([](VideoArcInfo& v) {
            v = VideoArcInfo{-2000000001, 2000000002, -30003, 30004, -30005, 30006, true};
        });
    },
    [](IPlayerImpl& p) {
        VideoArcInfo v{};
        p.getAspectRatio(v);
        EXPECT_EQ((std::vector<int64_t>{v.enARCType, v.en3DARCType, v.s16Adj_ARC_Left,
                                        v.s16Adj_ARC_Right, v.s16Adj_ARC_Up, v.s16Adj_ARC_Down,
                                        v.bSetCusWin}),
                  (std::vector<int64_t>{-2000000001, 2000000002, -30003, 30004, -30005, 30006, 1}));
    },
    {},
    [](Parcel& p) { int32s(p, {-2000000001, 2000000002, -30003, 30004, -30005, 30006, 1}); }};

// enScanType travels before u8ModeIndex.
const ReplyRecord kVideo = {
    7,
    [](FakePlayer& s) {
        s.setFiller<VideoInfo>([](VideoInfo& v) {
            // The initializer gives -104 fourth and 2000000005 fifth, while the reply has them the
            // other way round. Values this far apart make it plain if either end falls back to the
            // order of the struct.
            v = VideoInfo{-30001, 30002, 2000000003, -104, 2000000005, -2000000006, 2000000007,
                          -2000000008};
        });
    },
    [](IPlayerImpl& p) {
        VideoInfo v{};
        p.getVideoInfo(v);
        EXPECT_EQ((std::vector<int64_t>{v.u16HResolution, v.u16VResolution, v.u32FrameRate,
                                        v.u8ModeIndex, v.enScanType, v.s32ArcDescriptionType,
                                        v.s32ArcType, v.s32AfdAspectRatio}),
                  (std::vector<int64_t>{-30001, 30002, 2000000003, -104, 2000000005, -2000000006,
                                        2000000007, -2000000008}));
    },
    {},
    [](Parcel& p) {
        int32s(p, {-30001, 30002, 2000000003, 2000000005, -104, -2000000006, 2000000007,
                   -2000000008});
    }};

// The request carries 71 and 72, two different numbers, so arguments passed in the wrong order are
// caught. The reply has three words and then the name as a string.
const ReplyRecord kRf = {
    46,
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
    }};

// Twenty words, again with the field's place in the last digits. bLPCoding is a true flag and
// travels as 1, but bPolarity, bPilots and bReserved hold 218, 219 and 220 and must not be reduced
// to 0 or 1.
const ReplyRecord kMux = {
    54,
    [](FakePlayer& s) {
        s.setFiller<DvbMuxInfo>([](DvbMuxInfo& m) {
            m = DvbMuxInfo{65001, 65002, 65003, 65004, 65005, 65006, 65007, 208, 4000000009u,
                           4000000010u, 4000000011u, 4000000012u, 213, 65014, true, 216, 217,
                           218, 219, 220};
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
                                        4000000009LL, 4000000010LL, 4000000011LL, 4000000012LL,
                                        213, 65014, 1, 216, 217, 218, 219, 220}));
    },
    {},
    [](Parcel& p) {
        int32s(p, {65001, 65002, 65003, 65004, 65005, 65006, 65007, 208, 4000000009LL,
                   4000000010LL, 4000000011LL, 4000000012LL, 213, 65014, 1, 216, 217, 218, 219,
                   220});
    }};

// The string closes the record, so it reads correctly only if exactly six words were taken before
// it.
const ReplyRecord kSignal = {
    70,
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
    }};

// Two tracks whose two flags differ from each other and between the tracks.
const ReplyRecord kAudio = {
    41,
    [](FakePlayer& s) {
        s.setFiller<DtvAudioInfo>([](DtvAudioInfo& a) {
            // The reply carries as many tracks as this count says: 3 words for the head and 11 for
            // each of the two tracks, 25 in all.
            a.audLangNum = 2;
            a.currentAudioIndex = -30002;
            a.currentChannelMode = 30003;
            // The order here is that of the struct, not of the wire. -30011 and 30012 come first
            // in the initializer but travel fifth and fourth, after the pid, the type and the mix
            // flag.
            a.audInfo[0] = AudioInfo{-30011, 30012, 2000000013, -30014, true,
                                     LangIso639{-30015, 30016, {'e', 'n', -3}, false}};
            a.audInfo[1] = AudioInfo{-30021, 30022, -2000000023, 30024, false,
                                     LangIso639{-30025, 30026, {'p', 't', -4}, true}};
        });
    },
    [](IPlayerImpl& p) {
        DtvAudioInfo a{};
        p.getAudioInfo(a);
        EXPECT_EQ((std::vector<int64_t>{a.audLangNum, a.currentAudioIndex, a.currentChannelMode}),
                  (std::vector<int64_t>{2, -30002, 30003}));
        // Lists the fields in wire order, so the expected rows match the reply words below one for
        // one. Two different members are called audType, one in the track and one in its language
        // part; 30016 and -30014 tell them apart in the first track.
        auto fieldsOf = [](const AudioInfo& t) {
            return std::vector<int64_t>{t.audPid, t.audType, t.broadcastMixAd, t.aacType,
                                        t.aacProfileAndLevel, t.isoLangInfo.isoLangInfo[0],
                                        t.isoLangInfo.isoLangInfo[1], t.isoLangInfo.isoLangInfo[2],
                                        t.isoLangInfo.audMode, t.isoLangInfo.audType,
                                        t.isoLangInfo.u8IsValid};
        };
        EXPECT_EQ(fieldsOf(a.audInfo[0]), (std::vector<int64_t>{2000000013, -30014, 1, 30012,
                                                                -30011, 'e', 'n', -3, -30015,
                                                                30016, 0}));
        EXPECT_EQ(fieldsOf(a.audInfo[1]), (std::vector<int64_t>{-2000000023, 30024, 0, 30022,
                                                                -30021, 'p', 't', -4, -30025,
                                                                30026, 1}));
    },
    {},
    [](Parcel& p) {
        int32s(p, {2, -30002, 30003});
        // Each language character takes a whole word, and -3 keeps its sign. The flags are 1 and 0
        // in this track and 0 and 1 in the next, so reading one in place of the other fails.
        int32s(p, {2000000013, -30014, 1, 30012, -30011, 'e', 'n', -3, -30015, 30016, 0});
        int32s(p, {-2000000023, 30024, 0, 30022, -30021, 'p', 't', -4, -30025, 30026, 1});
    }};

// Location codes and exceptions have no operation of their own here, so their tests run this same
// record.
const ReplyRecord kEas = {
    111,
    [](FakePlayer& s) { s.setFiller<MwAtscEasInfo>([](MwAtscEasInfo& e) { e = easSample(); }); },
    [](IPlayerImpl& p) {
        MwAtscEasInfo e;
        // Cleared first, so a field the proxy fails to set shows up as 0 instead of holding a
        // chance value that might match.
        std::memset(&e, 0, sizeof e);
        EXPECT_TRUE(p.getEASInProgress(&e));
        expectEas(e);
    },
    {},
    [](Parcel& p) {
        easWords(p, easSample());
        int32s(p, {1});
    }};

// The index 77 is the whole request. The bool result follows the record, so it is read correctly
// only after the name and twenty words have been consumed.
const ReplyRecord kSatellite = {
    115,
    [](FakePlayer& s) {
        s.setFiller<Dtv_DVBS_Satellite_Info>([](Dtv_DVBS_Satellite_Info& v) { v = satelliteSample(); });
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
    }};

// 81 and 82 differ, so the two indexes cannot change places unnoticed. After the six words of the
// record comes the result.
const ReplyRecord kTransponderReply = {
    121,
    [](FakePlayer& s) {
        s.setFiller<Dtv_DVBS_Transponder_Info>([](Dtv_DVBS_Transponder_Info& t) { t = kTransponder; });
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
    }};

// The name leads, then longitude before latitude. Opposite signs, -30002 and 30003, would reveal
// the two being exchanged.
const ReplyRecord kLocation = {
    135,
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
    }};

// A raw record: every byte but its padding its own value; bool bytes 1 and 0.
template <typename T>
struct RawSample {
    // The bytes of the record as they lie in memory and, since it travels raw, also as they lie in
    // the reply. T must be a type that may be copied with memcpy.
    uint8_t bytes[sizeof(T)];
    std::vector<size_t> padding;

    // `pad` has to match the real layout of T. An offset listed by mistake would hide a field byte
    // from the comparison, so the lists below must change whenever a struct does.
    RawSample(std::vector<size_t> pad, std::initializer_list<size_t> trueBytes = {},
              std::initializer_list<size_t> falseBytes = {})
        : padding(std::move(pad)) {
        // Byte 0 gets 0xA1, byte 1 gets 0xA2, byte 27 would get 0xBC. The later loops overwrite
        // some of these, so they have to come after.
        for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(0xA1 + i);
        for (size_t i : padding) bytes[i] = 0;
        // A bool may hold just 1 or 0 in memory. Leaving a byte such as 0xA9 there would make
        // reading the flag undefined.
        for (size_t i : trueBytes) bytes[i] = 1;
        for (size_t i : falseBytes) bytes[i] = 0;
    }
    void to(T& v) const { std::memcpy(&v, bytes, sizeof(T)); }
    std::vector<int32_t> fieldBytesOf(const T& v) const {
        std::vector<uint8_t> b(sizeof(T));
        std::memcpy(b.data(), &v, sizeof(T));
        // Padding may hold anything once a struct has been copied, so it is cleared before two
        // records are compared.
        for (size_t i : padding) b[i] = 0;
        return std::vector<int32_t>(b.begin(), b.end());
    }
};

// Builds the record for an operation that answers with a raw struct and a bool. The lambdas hold
// `sample` and `call` by value because they run long after this function has returned.
template <typename T>
ReplyRecord rawReply(uint32_t code, std::function<bool(IPlayerImpl&, T*)> call, RawSample<T> sample,
                     std::function<void(Parcel&)> request = {}) {
    return {code,
            [sample](FakePlayer& s) { s.setFiller<T>([sample](T& v) { sample.to(v); }); },
            [call, sample](IPlayerImpl& p) {
                // Zeroed before the call, so bytes the proxy does not copy differ from the sample,
                // whose pattern starts at 0xA1.
                T got;
                std::memset(&got, 0, sizeof got);
                EXPECT_TRUE(call(p, &got));
                T want;
                sample.to(want);
                EXPECT_EQ(sample.fieldBytesOf(got), sample.fieldBytesOf(want));
            },
            request,
            [sample](Parcel& p) {
                // Parcel pads the raw block to a multiple of four, so the result that follows
                // starts on a word boundary.
                p.write(sample.bytes, sizeof(T));
                int32s(p, {1});
            },
            sample.padding};
}

// This struct has no padding, so each of its bytes is compared. The request names the demodulator
// kind as a single word.
const ReplyRecord kDemodVersion = rawReply<Dtv_Demod_Version>(
    90, [](IPlayerImpl& p, Dtv_Demod_Version* v) { return p.getDTVDemodVersion(E_DEMOD_DTMB, v); },
    RawSample<Dtv_Demod_Version>({}), [](Parcel& p) { int32s(p, {E_DEMOD_DTMB}); });
// Offsets 3 and 27 are padding, and the request is empty by default. There are no bool bytes to
// set, so the other bytes keep the running pattern.
const ReplyRecord kDemodDvbt = rawReply<Dtv_Demod_DVBT_info>(
    104, [](IPlayerImpl& p, Dtv_Demod_DVBT_info* v) { return p.GetDemodDVBTInfo(v); },
    RawSample<Dtv_Demod_DVBT_info>({3, 27}));
// Eight padding bytes, and two flags with opposite values: bSpecInv is 1 and bSerialTS is 0. The
// flag offsets come from offsetof and follow the struct, while the padding offsets are written by
// hand and do not.
const ReplyRecord kDemodDvbc = rawReply<Dtv_Demod_DVBC_info>(
    105, [](IPlayerImpl& p, Dtv_Demod_DVBC_info* v) { return p.GetDemodDVBCInfo(v); },
    RawSample<Dtv_Demod_DVBC_info>({5, 6, 7, 15, 21, 26, 27, 37},
                                   {offsetof(Dtv_Demod_DVBC_info, bSpecInv)},
                                   {offsetof(Dtv_Demod_DVBC_info, bSerialTS)}));
// The two flags the other way round: a flag lost on the way shows in one of the two.
const ReplyRecord kDemodDvbcFlagsExchanged = rawReply<Dtv_Demod_DVBC_info>(
    105, [](IPlayerImpl& p, Dtv_Demod_DVBC_info* v) { return p.GetDemodDVBCInfo(v); },
    RawSample<Dtv_Demod_DVBC_info>({5, 6, 7, 15, 21, 26, 27, 37},
                                   {offsetof(Dtv_Demod_DVBC_info, bSerialTS)},
                                   {offsetof(Dtv_Demod_DVBC_info, bSpecInv)}));

// A record in a request: the real proxy's call and the words after the
// token; what the real stub hands the service of exactly these words.
struct RequestRecord {
    // The name the fake service records for the call. It also labels the failures.
    const char* op;
    uint32_t code;
    std::function<bool(IPlayerImpl&)> call;
    // Used in both directions: as the bytes the proxy is expected to send, and as the body handed
    // to the stub.
    std::function<void(Parcel&)> request;
    // Numbers and strings are recorded apart, so a satellite's name appears in `seenStrings` and
    // leaves no gap among the numbers.
    std::vector<int64_t> seenInts;
    std::vector<std::string> seenStrings;
};

void expectProxyWrites(const RequestRecord& r) {
    SCOPED_TRACE(r.op);
    lumo::test::ProxyOver<IPlayerImpl> over;
    // The single word 1 is the result the proxy reads back; it makes the call return true.
    over.binder->setReply(lumo::test::Reply::int32s({1}));
    EXPECT_TRUE(r.call(*over.proxy));
    // The whole request is compared, token included, together with the transaction code.
    EXPECT_TRUE(lumo::test::isCall(over.binder->lastCall(), r.code,
                                   lumo::test::requestBytes(IPlayerImpl::descriptor, r.request)));
}

void expectStubReads(const RequestRecord& r) {
    SCOPED_TRACE(r.op);
    sp<FakePlayer> service = new FakePlayer();
    service->result = 1;
    Parcel data, reply;
    // The body is written by hand instead of by the proxy, so the token must be put in front here
    // for the stub to accept it.
    data.writeInterfaceToken(IPlayerImpl::descriptor);
    r.request(data);
    // Stops the check if the stub refuses, since there might then be no recorded call for
    // lastCall() to return.
    ASSERT_EQ(service->transact(r.code, data, &reply), NO_ERROR);
    const auto seen = service->lastCall();
    EXPECT_EQ(seen.op, r.op);
    EXPECT_EQ(seen.ints, r.seenInts);
    EXPECT_EQ(seen.strings, r.seenStrings);
}

// The numbers of satelliteWords() as the service should see them. This list must be defined before
// the tables that use it, because objects in one source file are initialized in the order they are
// written.
const std::vector<int64_t> kSatelliteFields = {65001, 65002, 203, 204, 205, 206, 207,
                                               208,   209,   210, 211, 212, 65013, 65014,
                                               215,   216,   65017, 1,  219, 220};
// 64-bit values keep 4000000001 positive, although it crosses the wire as a negative 32-bit word.
const std::vector<int64_t> kTransponderFields = {4000000001LL, 65002, 203, 204, 205, 65006};

// Joins the leading arguments to the field list, so {101} + kSatelliteFields gives 21 numbers. `a`
// is a copy, so the shared list stays unchanged.
std::vector<int64_t> operator+(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An update sends the index 101 ahead of the record; an add sends the record alone. That
// difference is the one thing separating the two bodies.
const RequestRecord kSatelliteRequests[] = {
    {"updateSatelliteInfo", 122,
     [](IPlayerImpl& p) {
         Dtv_DVBS_Satellite_Info s = satelliteSample();
         return p.updateSatelliteInfo(101, s);
     },
     [](Parcel& p) {
         int32s(p, {101});
         satelliteWords(p);
     },
     std::vector<int64_t>{101} + kSatelliteFields, {"Hotbird 13E"}},
    {"addSatelliteInfo", 124,
     [](IPlayerImpl& p) {
         Dtv_DVBS_Satellite_Info s = satelliteSample();
         return p.addSatelliteInfo(s);
     },
     satelliteWords, kSatelliteFields, {"Hotbird 13E"}},
};

// Here the update takes two indexes, 111 and 112, and the add takes one, 121. Using different
// numbers in each row shows which call a stray value came from. The records have no string, so the
// last list is empty.
const RequestRecord kTransponderRequests[] = {
    {"updateTransponderInfo", 123,
     [](IPlayerImpl& p) {
         Dtv_DVBS_Transponder_Info t = kTransponder;
         return p.updateTransponderInfo(111, 112, t);
     },
     [](Parcel& p) {
         int32s(p, {111, 112});
         transponderWords(p);
     },
     std::vector<int64_t>{111, 112} + kTransponderFields, {}},
    {"addTransponderInfo", 125,
     [](IPlayerImpl& p) {
         Dtv_DVBS_Transponder_Info t = kTransponder;
         return p.addTransponderInfo(121, t);
     },
     [](Parcel& p) {
         int32s(p, {121});
         transponderWords(p);
     },
     std::vector<int64_t>{121} + kTransponderFields, {}},
};

// The event records, sent by the real callback proxy; their reader is the
// listener's, through the same codec.
template <typename T>
T readFrom(const std::function<void(Parcel&)>& body) {
    Parcel p;
    body(p);
    // Writing leaves the position at the end, and without this the read would find nothing.
    p.setDataPosition(0);
    // Value-initialized, so a number the codec does not set reads as zero.
    T v{};
    EXPECT_EQ(lumo::readInto(p, v), NO_ERROR);
    return v;
}

template <typename F>
std::vector<int32_t> sentByCallbackProxy(uint32_t code, F send) {
    // No reply is set up, because the interest lies in what was sent. The callback's code is
    // checked here and the words after the token go back to the caller.
    lumo::test::ProxyOver<IPlayerImplClient> over;
    send(*over.proxy);
    const auto call = over.binder->lastCall();
    EXPECT_EQ(call.code, code);
    return call.wordsAfterToken();
}

// Negative values go into fields prefixed as unsigned; they have to come back with their signs.
const stAtvEventScan kAtvScan = {-101, -2000000002, -30003, 30004, true};
void atvScanWords(Parcel& p) { int32s(p, {-101, -2000000002, -30003, 30004, 1}); }

// Twelve members, of which the first ten travel. The last two, true and "RF", are set to something
// other than empty so that a writer that let them slip through would produce extra words.
const stDtvEventScan kDtvScan = {4000000001u, 202, 203, 65004, 65005, 65006, 65007, 65008,
                                 4000000009u, 4000000010u, true, String8("RF")};
// Ten words, ending with 4000000010. Nothing follows for the flag or the name.
void dtvScanWords(Parcel& p) {
    int32s(p, {4000000001LL, 202, 203, 65004, 65005, 65006, 65007, 65008, 4000000009LL,
               4000000010LL});
}

stHbbtvEventInfo hbbtvSample() {
    stHbbtvEventInfo h;
    h.eEvent = 4000000000u;
    // The values run on from eEvent: 4000000001 in element 0 up to 4000000010 in element 9. No two
    // words are the same, so a shifted array is noticed.
    for (uint32_t i = 0; i < 10; ++i) h.aU32Param[i] = 4000000001u + i;
    return h;
}
// Eleven words: the event, then the ten parameters with no count in front, since the array has a
// constant length.
void hbbtvWords(Parcel& p) {
    int32s(p, {4000000000LL});
    for (int64_t i = 0; i < 10; ++i) int32s(p, {4000000001LL + i});
}

}  // namespace

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("playerimpl")

LUMO_RAW_WORDS_TEST(VideoArcInfo, Written) { expectStubWrites(kArc); }
// Written and Read share one record throughout this list, so a change to the protocol words is
// made once and both ends are held to it.
LUMO_RAW_WORDS_TEST(VideoArcInfo, Read) { expectProxyReads(kArc); }
LUMO_RAW_WORDS_TEST(VideoInfo, Written) { expectStubWrites(kVideo); }
LUMO_RAW_WORDS_TEST(VideoInfo, Read) { expectProxyReads(kVideo); }
LUMO_RAW_WORDS_TEST(RfInfo, Written) { expectStubWrites(kRf); }
LUMO_RAW_WORDS_TEST(RfInfo, Read) { expectProxyReads(kRf); }
LUMO_RAW_WORDS_TEST(DvbMuxInfo, Written) { expectStubWrites(kMux); }
LUMO_RAW_WORDS_TEST(DvbMuxInfo, Read) { expectProxyReads(kMux); }
LUMO_RAW_WORDS_TEST(ProgramSignalInfo, Written) { expectStubWrites(kSignal); }
LUMO_RAW_WORDS_TEST(ProgramSignalInfo, Read) { expectProxyReads(kSignal); }
LUMO_RAW_WORDS_TEST(DtvAudioInfo, Written) { expectStubWrites(kAudio); }
LUMO_RAW_WORDS_TEST(DtvAudioInfo, Read) { expectProxyReads(kAudio); }
// The track entries travel only inside DtvAudioInfo.
LUMO_RAW_WORDS_TEST(AudioInfo, Written) { expectStubWrites(kAudio); }
// A track has no operation of its own, so its two tests depend on the audio record carrying at
// least one track.
LUMO_RAW_WORDS_TEST(AudioInfo, Read) { expectProxyReads(kAudio); }
LUMO_RAW_WORDS_TEST(MwAtscEasInfo, Written) { expectStubWrites(kEas); }
LUMO_RAW_WORDS_TEST(MwAtscEasInfo, Read) { expectProxyReads(kEas); }
// Location codes and exceptions travel only inside MwAtscEasInfo.
LUMO_RAW_WORDS_TEST(KapiPsipEasLocationCode, Written) { expectStubWrites(kEas); }
LUMO_RAW_WORDS_TEST(KapiPsipEasLocationCode, Read) { expectProxyReads(kEas); }
LUMO_RAW_WORDS_TEST(KapiPsipEasExcetion, Written) { expectStubWrites(kEas); }
LUMO_RAW_WORDS_TEST(KapiPsipEasExcetion, Read) { expectProxyReads(kEas); }
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Location_Info, Written) { expectStubWrites(kLocation); }
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Location_Info, Read) { expectProxyReads(kLocation); }
LUMO_RAW_WORDS_TEST(Dtv_Demod_Version, Written) { expectStubWrites(kDemodVersion); }
LUMO_RAW_WORDS_TEST(Dtv_Demod_Version, Read) { expectProxyReads(kDemodVersion); }
LUMO_RAW_WORDS_TEST(Dtv_Demod_DVBT_info, Written) { expectStubWrites(kDemodDvbt); }
LUMO_RAW_WORDS_TEST(Dtv_Demod_DVBT_info, Read) { expectProxyReads(kDemodDvbt); }
LUMO_RAW_WORDS_TEST(Dtv_Demod_DVBC_info, Written) {
    // Both records are needed: a flag that came out as a constant would match one of them and fail
    // the other.
    for (const ReplyRecord* r : {&kDemodDvbc, &kDemodDvbcFlagsExchanged}) expectStubWrites(*r);
}
LUMO_RAW_WORDS_TEST(Dtv_Demod_DVBC_info, Read) {
    // The same pair for the reading side, where a constant or exchanged flag would likewise pass
    // one record at most.
    for (const ReplyRecord* r : {&kDemodDvbc, &kDemodDvbcFlagsExchanged}) expectProxyReads(*r);
}

// Satellite and transponder records travel in replies and in requests.
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Satellite_Info, Written) {
    // The writer depends on the direction: the stub writes the record into a reply, the proxy
    // writes it into a request. Both have to produce the same words.
    expectStubWrites(kSatellite);
    for (const RequestRecord& r : kSatelliteRequests) expectProxyWrites(r);
}
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Satellite_Info, Read) {
    // The readers are the other way round: the proxy takes the record from a reply and the stub
    // takes it from a request.
    expectProxyReads(kSatellite);
    for (const RequestRecord& r : kSatelliteRequests) expectStubReads(r);
}
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Transponder_Info, Written) {
    expectStubWrites(kTransponderReply);
    // The requests place one or two indexes before the record, so they also show that it is
    // written correctly away from the start of the body.
    for (const RequestRecord& r : kTransponderRequests) expectProxyWrites(r);
}
LUMO_RAW_WORDS_TEST(Dtv_DVBS_Transponder_Info, Read) {
    expectProxyReads(kTransponderReply);
    // The stub must take the indexes first; otherwise 111 would end up as the frequency.
    for (const RequestRecord& r : kTransponderRequests) expectStubReads(r);
}

// The caption options: ten raw bytes in field order, padded to twelve.
LUMO_RAW_WORDS_TEST(DTV_stCaptionSettingOption_Type, Written) {
    DTV_stCaptionSettingOption_Type opt{0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA};
    lumo::test::ProxyOver<IPlayerImpl> over;
    over.binder->setReply(lumo::test::Reply::int32s({1}));
    EXPECT_TRUE(over.proxy->drawPreviewCC(&opt));
    // The words show the bytes in little-endian order: C1 C2 C3 C4 becomes 0xC4C3C2C1. The last
    // two options fill the low half of the third word, and the two padding bytes above them must
    // be zero.
    EXPECT_TRUE(lumo::test::isCall(over.binder->lastCall(), 98, IPlayerImpl::descriptor,
                                   {int32_t(0xC4C3C2C1u), int32_t(0xC8C7C6C5u), 0x0000CAC9}));
}
LUMO_RAW_WORDS_TEST(DTV_stCaptionSettingOption_Type, Read) {
    sp<FakePlayer> service = new FakePlayer();
    service->result = 1;
    Parcel data, reply;
    data.writeInterfaceToken(IPlayerImpl::descriptor);
    // The same three words written by hand, so the reader is checked without the proxy's help.
    int32s(data, {int32_t(0xC4C3C2C1u), int32_t(0xC8C7C6C5u), 0x0000CAC9});
    ASSERT_EQ(service->transact(98, data, &reply), NO_ERROR);
    const DTV_stCaptionSettingOption_Type& c = service->caption;
    // Each option has its own value, 0xC1 to 0xCA, and is widened to int without a sign. Two
    // options read in the wrong order therefore differ from the expected list.
    EXPECT_EQ((std::vector<int>{c.u8CSOptionFGColor, c.u8CSOptionBGColor, c.u8CSOptionFGOpacity,
                                c.u8CSOptionBGOpacity, c.u8CSFontSize, c.u8CSFontStyle,
                                c.u8CSOptionEdgeStyle, c.u8CSOptionEdgeColor,
                                c.u8CSOptionItalicsAttr, c.u8CSOptionUnderlineAttr}),
              (std::vector<int>{0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA}));
}

LUMO_RAW_WORDS_TEST(stAtvEventScan, Written) {
    EXPECT_EQ(sentByCallbackProxy(4, [](IPlayerImplClient& c) {
                  // The cast is valid because the object behind the interface is the real callback
                  // proxy. 77 is a second argument and must follow the five words of the record.
                  static_cast<BpPlayerImplClient&>(c).PostEvent_ManualTuning(kAtvScan, 77);
              }),
              words([](Parcel& p) {
                  atvScanWords(p);
                  int32s(p, {77});
              }));
}
LUMO_RAW_WORDS_TEST(stAtvEventScan, Read) {
    // Reads the record alone, without the trailing 77, since the codec handles just the five
    // fields.
    const stAtvEventScan s = readFrom<stAtvEventScan>(atvScanWords);
    EXPECT_EQ((std::vector<int64_t>{s.u8Percent, s.u32FrequencyKHz, s.u16ScannedChannelNum,
                                    s.u16CurScannedChannel, s.bIsScaningEnable}),
              (std::vector<int64_t>{-101, -2000000002, -30003, 30004, 1}));
}

// Sent by the service as the body of event 5; bIsVHF and sRFName stay home.
LUMO_RAW_WORDS_TEST(stDtvEventScan, Written) {
    Parcel p;
    // The codec is called directly, with no transaction around it, so the parcel holds the record
    // from its first byte and there is no token to skip.
    ASSERT_EQ(lumo::write(p, kDtvScan), NO_ERROR);
    EXPECT_EQ(wordsOf(std::vector<uint8_t>(p.data(), p.data() + p.dataSize())), words(dtvScanWords));
}
LUMO_RAW_WORDS_TEST(stDtvEventScan, Read) {
    const stDtvEventScan s = readFrom<stDtvEventScan>(dtvScanWords);
    // Unsigned fields keep 4000000001 and 4000000009 positive after widening. The two members that
    // do not travel are left out of the comparison.
    EXPECT_EQ((std::vector<int64_t>{s.enScanStatus, s.u8CurrRFCh, s.u8ScanPercentageNum,
                                    s.u16DTVSrvCount, s.u16RadioSrvCount, s.u16DataSrvCount,
                                    s.u16SignalQuality, s.u16SignalStrength, s.u32CurrFrequency,
                                    s.u32UsrData}),
              (std::vector<int64_t>{4000000001LL, 202, 203, 65004, 65005, 65006, 65007, 65008,
                                    4000000009LL, 4000000010LL}));
}

LUMO_RAW_WORDS_TEST(stHbbtvEventInfo, Written) {
    EXPECT_EQ(sentByCallbackProxy(46, [](IPlayerImplClient& c) {
                  // 78 comes after the eleven words of the record, so a missing or extra parameter
                  // would move it.
                  static_cast<BpPlayerImplClient&>(c).PostEvent_HbbtvEvent(hbbtvSample(), 78);
              }),
              words([](Parcel& p) {
                  hbbtvWords(p);
                  int32s(p, {78});
              }));
}
LUMO_RAW_WORDS_TEST(stHbbtvEventInfo, Read) {
    const stHbbtvEventInfo h = readFrom<stHbbtvEventInfo>(hbbtvWords);
    // The expected list is built by the same rule as hbbtvWords(): 4000000000 first, then ten
    // consecutive numbers. As unsigned values they come back positive, though each was sent as a
    // negative 32-bit word.
    std::vector<int64_t> got = {h.eEvent};
    for (uint32_t v : h.aU32Param) got.push_back(v);
    std::vector<int64_t> want = {4000000000LL};
    for (int64_t i = 0; i < 10; ++i) want.push_back(4000000001LL + i);
    EXPECT_EQ(got, want);
}
