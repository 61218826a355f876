// The TV records that one codec writes and reads, checked against their raw
// words in protocol order: the stub's reply words and the proxy's request
// words as written, and the fields taken from hand-written words as read.
#include <cstring>

#include <gtest/gtest.h>
#include <tvmanager/ITvManager.h>

#include "Descriptors.h"
#include "FieldPairs.h"
#include "RawWords.h"
#include "RecordingBinder.h"
#include "SharedRecords.h"
#include "TvDouble.h"

using namespace android;
using lumo::test::holdsExactly;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::requestOf;
using lumo::test::sendRaw;
using lumo::test::Words;
namespace d = lumo::test::descriptor;

namespace {

// Transaction codes as plain numbers, kept apart from the interface's own definitions. If the stub
// or the proxy renumbered an operation, the code here would no longer match and the test of that
// record would fail.
constexpr uint32_t kGetTvInfo = 16;
constexpr uint32_t kResetForUsbUpgrade = 40;
constexpr uint32_t kGetCurrentProgramSpecificInfo = 88;
constexpr uint32_t kGetProfileValue = 104;

// Answers the record operations with the records it holds and keeps the
// upgrade record it was sent.
class RecordTv : public tvtest::TvDouble {
public:
    // Every record starts zeroed, so a test fills in just the one it is about.
    TvTypeInfo tvInfo{};
    DTV_SPECIFIC_PROGINFO prog{};
    ST_PROFILE_CONTAINER profile{};
    TvUsbUpgradeCfg upgrade{};

    void getTvInfo(TvTypeInfo& info) override { info = tvInfo; }
    void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* info) override { *info = prog; }
    bool getProfileValue(ST_PROFILE_CONTAINER* p) override {
        *p = profile;
        // The result goes out as a word 1 ahead of the block, which is why the Written test of
        // this record expects Words{1} before the 29 values.
        return true;
    }
    bool resetForUsbUpgrade(TvUsbUpgradeCfg cfg) override {
        // The configuration arrives by value, so the copy kept here can still be checked after the
        // transaction has ended.
        upgrade = cfg;
        return true;
    }
};

// The expected words of a profile block: base, base + 1 and so on up to base + 28. They must
// follow the same numbering as fillProfile, because the tests compare one against the other.
Words profileWords(uint32_t base) {
    Words w;
    for (uint32_t i = 0; i < 29; ++i) w.add({int64_t(base + i)});
    return w;
}

// Numbers the fields upward from base in protocol order: 17 named fields take base to base + 16,
// the ten reserved ones base + 17 to base + 26, and the last two base + 27 and base + 28. A field
// moved within the record lands on another word and breaks the comparison. A new field needs a
// place here and a larger count in profileWords.
void fillProfile(ST_PROFILE_CONTAINER& p, uint32_t base) {
    uint32_t v = base;
    for (UINT32* f : {&p.m_u32CC_begin, &p.m_u32CC_end, &p.m_u32DC_begin, &p.m_u32DC_SI_Stop,
                      &p.m_u32DC_VDecStop, &p.m_u32DC_videoMute, &p.m_u32DC_end, &p.m_u32EC_begin,
                      &p.m_u32_VDecSetVdecType, &p.m_u32_audPlay, &p.m_u32_SPS, &p.m_u32_setWindow,
                      &p.m_u32_picOn, &p.m_u32_videoUnmute, &p.m_u32_VE_On, &p.DoSetCount, &p.cur_vpid}) {
        *f = v++;
    }
    for (UINT32& r : p.m_u32_reserved_checkpoint) r = v++;
    p.m_u32SC_setinputsourcestart = v++;
    p.m_u32SC_unmute = v++;
}

LUMO_RAW_WORDS_TEST(TvTypeInfo, Written) {
    sp<RecordTv> tv = new RecordTv();
    // The route path values include both ends of the 16-bit range. The stub has to widen them with
    // their sign: -32768 must leave as the word -32768, not as 32768.
    tv->tvInfo = TvTypeInfo{101, 102, 103, 104, 105, 106, {-2, 32767, -32768, 109}};
    Parcel reply;
    ASSERT_EQ(sendRaw(tv, kGetTvInfo, d::kTvManager, {}, &reply), NO_ERROR);
    EXPECT_TRUE(holdsExactly(reply, {101, 102, 103, 104, 105, 106, -2, 32767, -32768, 109}));
}

LUMO_RAW_WORDS_TEST(TvTypeInfo, Read) {
    ProxyOver<ITvManager> over;
    // Three of the path words carry more than a plain 16-bit value or sit near its limit. 0x2FFF9
    // keeps 0xFFF9, which is -7 as a signed 16-bit number, and 0x18000 keeps 0x8000, which is
    // -32768.
    over.binder->setReply(kGetTvInfo, Reply::int32s({201, 202, 203, 204, 205, 206, 0x2FFF9, 0x7FFE,
                                                     0x18000, 210}));
    TvTypeInfo info;
    // A field the proxy failed to store would show the 0x55 pattern instead of a zero that might
    // look like a real value.
    memset(&info, 0x55, sizeof(info));
    over.proxy->getTvInfo(info);
    EXPECT_EQ(info.eTV_type, 201);
    EXPECT_EQ(info.eATV_type, 202);
    EXPECT_EQ(info.eDTV_type, 203);
    EXPECT_EQ(info.eAUDIO_type, 204);
    EXPECT_EQ(info.eSTB_type, 205);
    EXPECT_EQ(info.eIPEnable_type, 206);
    EXPECT_EQ(info.u8RoutePath[0], -7) << "low 16 bits";
    EXPECT_EQ(info.u8RoutePath[1], 0x7FFE);
    EXPECT_EQ(info.u8RoutePath[2], -32768);
    EXPECT_EQ(info.u8RoutePath[3], 210);
}

LUMO_RAW_WORDS_TEST(TvUsbUpgradeCfg, Written) {
    ProxyOver<ITvManager> over;
    over.binder->setReply(kResetForUsbUpgrade, Reply::int32s({1}));
    TvUsbUpgradeCfg cfg{};
    cfg.IsUpgradeKernel = true;
    cfg.IsUpgradeRootfs = false;
    cfg.IsUpgradeZunlib = true;
    cfg.IsUpgradeApplication = false;
    cfg.IsUpgradeConfig = true;
    cfg.acPath = String8("/usb/up7.img");
    EXPECT_TRUE(over.proxy->resetForUsbUpgrade(cfg));
    // The flags go out as one word each, followed by the path. The whole request is compared, so
    // an extra or missing word fails too.
    EXPECT_TRUE(isCall(over.binder->lastCall(), kResetForUsbUpgrade,
                       requestOf(d::kTvManager, Words{1, 0, 1, 0, 1}.str8("/usb/up7.img"))));
}

LUMO_RAW_WORDS_TEST(TvUsbUpgradeCfg, Read) {
    sp<RecordTv> tv = new RecordTv();
    Parcel reply;
    // The true flags are sent as 7 and -1, neither of them 1, so a reader that compared with 1 or
    // looked only for positive values would lose them.
    ASSERT_EQ(sendRaw(tv, kResetForUsbUpgrade, d::kTvManager, Words{0, 7, 0, -1, 0}.str8("/p/x"), &reply),
              NO_ERROR);
    EXPECT_FALSE(tv->upgrade.IsUpgradeKernel);
    EXPECT_TRUE(tv->upgrade.IsUpgradeRootfs) << "any word but 0 is true";
    EXPECT_FALSE(tv->upgrade.IsUpgradeZunlib);
    EXPECT_TRUE(tv->upgrade.IsUpgradeApplication);
    EXPECT_FALSE(tv->upgrade.IsUpgradeConfig);
    EXPECT_EQ(tv->upgrade.acPath, String8("/p/x"));
    EXPECT_TRUE(holdsExactly(reply, {1}));
}

// The five flags by the patterns that tell every two apart, read by the
// stub from words whose true flags are each a different non-zero value.
TEST(RawWords, TvUsbUpgradeCfgFlagsEachApartFromEveryOther) {
    // Pointers to the flags in wire order, so that index f names both the word sent and the field
    // it must land in.
    bool TvUsbUpgradeCfg::*const flags[] = {&TvUsbUpgradeCfg::IsUpgradeKernel, &TvUsbUpgradeCfg::IsUpgradeRootfs,
                                            &TvUsbUpgradeCfg::IsUpgradeZunlib,
                                            &TvUsbUpgradeCfg::IsUpgradeApplication,
                                            &TvUsbUpgradeCfg::IsUpgradeConfig};
    std::vector<lumo::test::FieldRow> seen;
    for (const std::vector<bool>& pattern : lumo::test::flagPatterns(std::size(flags))) {
        // A new double for each pattern keeps a flag set by an earlier pattern from passing for
        // one that was read now.
        sp<RecordTv> tv = new RecordTv();
        Words words;
        // A true flag f is sent as f + 3, a false one as 0. A pattern with only the third flag set
        // gives the words 0, 0, 5, 0, 0 before the path.
        for (size_t f = 0; f < pattern.size(); ++f) words.add({pattern[f] ? int64_t(f) + 3 : 0});
        Parcel reply;
        ASSERT_EQ(sendRaw(tv, kResetForUsbUpgrade, d::kTvManager, words.str8("/p/f"), &reply), NO_ERROR);
        lumo::test::FieldRow row;
        for (size_t f = 0; f < pattern.size(); ++f) {
            EXPECT_EQ(tv->upgrade.*flags[f], pattern[f]) << f;
            row.emplace_back(("flag " + std::to_string(f)).c_str(), tv->upgrade.*flags[f]);
        }
        seen.push_back(row);
    }
    // Looks at the values read in all the runs together: two flags that were equal in every run
    // could have been swapped without any check above failing.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(seen));
}

// Every field its own value; the narrow ones fill their width.
DTV_SPECIFIC_PROGINFO sampleProg() {
    // The low digits follow the field's place among the 29 words after the name. Full-width fields
    // add it to 0xF0000000, 16-bit ones to 0xFF00 and 8-bit ones to 0xE0, so m_u8SubtitleNum, the
    // 26th word, is 0xE0 + 26 = 0xFA. A wrong value in a failure thus points at the field it came
    // from. Flags cannot carry a number, so the six in a row alternate instead.
    DTV_SPECIFIC_PROGINFO p{};
    p.m_sServiceName = String8("Prog Seven");
    p.m_u32Number = 0xF0000001u;
    p.m_u16Width = 0xFF02;
    p.m_u16Height = 0xFF03;
    p.m_u16FrameRate = 0xFF04;
    p.m_bInterlace = true;
    p.m_eServiceType = 0xF0000006u;
    p.aISOLangInfo[0] = 0xE7;
    p.aISOLangInfo[1] = 0xE8;
    p.aISOLangInfo[2] = 0xE9;
    p.aISOLangInfo_AudMode = 0xEA;
    p.aISOLangInfo_AudType = 0xEB;
    p.aISOLangInfo_IsValid = 0xEC;
    p.u16AudPID = 0xFF0D;
    p.u8AudType = 0xEE;
    p.bBroadcastMixAD = true;
    p.u8AACType = 0xF0;
    p.u8AACProfileAndLevel = 0xF1;
    p.m_eVideoType = 0xF0000012u;
    p.m_bMHEG5Service = true;
    p.m_bSubtitleService = false;
    p.m_bTTXService = true;
    p.m_bCCService = false;
    p.m_bHD = true;
    p.m_bAD = false;
    p.m_u8AudioTrackNum = 0xF9;
    p.m_u8SubtitleNum = 0xFA;
    p.m_enAspectRatio = 0xF000001Bu;
    p.m_enGenreType = 0xF000001Cu;
    p.m_u8ParentalRating = 0xFD;
    return p;
}

LUMO_RAW_WORDS_TEST(DTV_SPECIFIC_PROGINFO, Written) {
    sp<RecordTv> tv = new RecordTv();
    tv->prog = sampleProg();
    Parcel reply;
    ASSERT_EQ(sendRaw(tv, kGetCurrentProgramSpecificInfo, d::kTvManager, {}, &reply), NO_ERROR);
    // The narrow fields are unsigned and must be widened with zeros: 0xFF02 stays 0xFF02 and 0xFD
    // stays 0xFD, with no sign bits above them.
    EXPECT_TRUE(holdsExactly(reply, Words().str8("Prog Seven").add({
                                        0xF0000001, 0xFF02, 0xFF03, 0xFF04, 1, 0xF0000006,
                                        0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xFF0D, 0xEE, 1,
                                        0xF0, 0xF1, 0xF0000012, 1, 0, 1, 0, 1, 0, 0xF9, 0xFA,
                                        0xF000001B, 0xF000001C, 0xFD})));
}

LUMO_RAW_WORDS_TEST(DTV_SPECIFIC_PROGINFO, Read) {
    ProxyOver<ITvManager> over;
    over.binder->setReply(kGetCurrentProgramSpecificInfo, Reply::with([](Parcel& p) {
        // The narrow words carry extra bits above the field's width, which the proxy must drop:
        // 0x1FF02 becomes 0xFF02 and 0xDFD becomes 0xFD. The true flags are sent as 2, 3 and -1.
        Words().str8("Read Prog").add({
            0xE0000001, 0x1FF02, 0x2FF03, 0x3FF04, 0, 0xE0000006, 0x1E7, 0x2E8, 0x3E9, 0x4EA,
            0x5EB, 0x6EC, 0x7FF0D, 0x8EE, 0, 0x9F0, 0xAF1, 0xE0000012, 0, 2, 0, 3, 0, -1,
            0xBF9, 0xCFA, 0xE000001B, 0xE000001C, 0xDFD}).writeTo(p);
    }));
    // Starting from the sample gives each flag the opposite of what the reply holds, and each
    // 32-bit number a leading F where the reply has an E, so such a field left unread is noticed.
    DTV_SPECIFIC_PROGINFO p = sampleProg();
    over.proxy->getCurrentProgramSpecificInfo(&p);
    EXPECT_EQ(p.m_sServiceName, String8("Read Prog"));
    EXPECT_EQ(p.m_u32Number, 0xE0000001u);
    EXPECT_EQ(p.m_u16Width, 0xFF02);
    EXPECT_EQ(p.m_u16Height, 0xFF03);
    EXPECT_EQ(p.m_u16FrameRate, 0xFF04);
    EXPECT_FALSE(p.m_bInterlace);
    EXPECT_EQ(p.m_eServiceType, 0xE0000006u);
    EXPECT_EQ(p.aISOLangInfo[0], 0xE7);
    EXPECT_EQ(p.aISOLangInfo[1], 0xE8);
    EXPECT_EQ(p.aISOLangInfo[2], 0xE9);
    EXPECT_EQ(p.aISOLangInfo_AudMode, 0xEA);
    EXPECT_EQ(p.aISOLangInfo_AudType, 0xEB);
    EXPECT_EQ(p.aISOLangInfo_IsValid, 0xEC);
    EXPECT_EQ(p.u16AudPID, 0xFF0D);
    EXPECT_EQ(p.u8AudType, 0xEE);
    EXPECT_FALSE(p.bBroadcastMixAD);
    EXPECT_EQ(p.u8AACType, 0xF0);
    EXPECT_EQ(p.u8AACProfileAndLevel, 0xF1);
    EXPECT_EQ(p.m_eVideoType, 0xE0000012u);
    EXPECT_FALSE(p.m_bMHEG5Service);
    EXPECT_TRUE(p.m_bSubtitleService);
    EXPECT_FALSE(p.m_bTTXService);
    EXPECT_TRUE(p.m_bCCService);
    EXPECT_FALSE(p.m_bHD);
    EXPECT_TRUE(p.m_bAD);
    EXPECT_EQ(p.m_u8AudioTrackNum, 0xF9);
    EXPECT_EQ(p.m_u8SubtitleNum, 0xFA);
    EXPECT_EQ(p.m_enAspectRatio, 0xE000001Bu);
    EXPECT_EQ(p.m_enGenreType, 0xE000001Cu);
    EXPECT_EQ(p.m_u8ParentalRating, 0xFD);
}

// A raw block: the fields' offsets are the wire format.
LUMO_RAW_WORDS_TEST(ST_PROFILE_CONTAINER, Written) {
    sp<RecordTv> tv = new RecordTv();
    fillProfile(tv->profile, 0xA0000000u);
    Parcel reply;
    ASSERT_EQ(sendRaw(tv, kGetProfileValue, d::kTvManager, {}, &reply), NO_ERROR);
    // One word for the result, then the block as it lies in memory, without a length in front of
    // it.
    EXPECT_TRUE(holdsExactly(reply, Words{1}.then(profileWords(0xA0000000u))));
}

LUMO_RAW_WORDS_TEST(ST_PROFILE_CONTAINER, Read) {
    ProxyOver<ITvManager> over;
    over.binder->setReply(kGetProfileValue, Reply::with([](Parcel& p) {
        // The result word is 3 so that any non-zero value has to count as true.
        p.writeInt32(3);
        profileWords(0xB0000000u).writeTo(p);
    }));
    ST_PROFILE_CONTAINER got{};
    EXPECT_TRUE(over.proxy->getProfileValue(&got));
    ST_PROFILE_CONTAINER want{};
    fillProfile(want, 0xB0000000u);
    // The record is 29 words of the same type, so there is no padding between fields and a
    // bytewise comparison is exact.
    EXPECT_EQ(memcmp(&got, &want, sizeof(got)), 0);
    // Fixed values for three places in the block: field 16 is 0x10, the last reserved one is 17 +
    // 9 = 26 = 0x1A, and the final field is 28 = 0x1C.
    EXPECT_EQ(got.cur_vpid, 0xB0000010u);
    EXPECT_EQ(got.m_u32_reserved_checkpoint[9], 0xB000001Au);
    EXPECT_EQ(got.m_u32SC_unmute, 0xB000001Cu);
}

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("tvmanager");

}  // namespace
