// The scan records that one codec writes and reads, checked against their
// raw words in protocol order, both ways.
#include <gtest/gtest.h>

#include "Descriptors.h"
#include "RawWords.h"
#include "RecordingBinder.h"
#include "ScanDouble.h"
#include "FieldPairs.h"
#include "SharedRecords.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::capturedStdout;
using lumo::test::holdsExactly;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::requestOf;
using lumo::test::sendRaw;
using lumo::test::Words;
using scantest::ScanDouble;
namespace d = lumo::test::descriptor;

namespace {

// Compares records with the words they occupy in a parcel, so a codec whose writer and reader
// share the same mistake still fails. A record sent by the client is caught from the proxy by a
// recording binder, and one it receives is fed in as a prepared reply. For the service side raw
// words go to a ScanDouble, whose reply or recorded call is checked. Fields get differing values,
// so swapped fields show up, and words on the reading side are often wider than their field, to
// show how they are narrowed.
constexpr uint32_t kGetAtvProgramMiscInfo = 19;
// The codes are written out as numbers, so renumbering the interface makes these tests fail.
constexpr uint32_t kSetAtvProgramMiscInfo = 20;
constexpr uint32_t kGetRegionNetworks = 23;
constexpr uint32_t kSelectLcnByBasicServicelistInfo = 52;

LUMO_RAW_WORDS_TEST(AtvProgramData, Written) {
    ProxyOver<IScanManagerImpl> over;
    AtvProgramData atv{};
    // No two number fields of this record share a value, and many are near the limits of their
    // type or negative. The flags have just two values to choose from, so the flag test further
    // down tells them apart.
    atv.finetune = -128;
    atv.listPage[0] = 0x7FF2;
    atv.listPage[1] = -0x7FF3;
    atv.listPage[2] = 0x7FF4;
    atv.listPage[3] = -0x7FF5;
    atv.listPage[4] = 0x7FF6;
    atv.name = String8("Atv Nine");
    atv.pll = 0x71000008;
    atv.sort = -0x7FF9;
    AtvMisc& m = atv.misc;
    m.bIsAutoColorSystem = true;
    m.eAudioMode = -113;
    m.eAudioStandard = 114;
    m.eMedium = false;
    m.eVideoStandard = -115;
    m.eVolumeCompensation = 116;
    m.isAutoFrequencyTuning = true;
    m.isDirectTuned = false;
    m.isDualAudioSelected = -119;
    m.isHide = true;
    m.isLock = false;
    m.isRealtimeAudioDetectionEnabled = true;
    m.isSkip = false;
    m.u8AutoFrequencyTuningOffset = -0x7F0E;
    m.u8ChannelNumber = 0x7F0F;
    m.u8Favorite = -112;
    m.unused = 125;
    // The first argument goes ahead of the record and needs more than 16 bits, so a narrowed one
    // would be noticed.
    over.proxy->setAtvProgramMiscInfo(0x31000001, atv);
    // Narrow fields travel as whole words with their sign kept: -128 stays -128. Flags are written
    // as 1 or 0, and the name stands between the fifth page number and pll.
    EXPECT_TRUE(isCall(over.binder->lastCall(), kSetAtvProgramMiscInfo,
                       requestOf(d::kScanManagerImpl,
                                 Words{0x31000001, -128, 0x7FF2, -0x7FF3, 0x7FF4, -0x7FF5, 0x7FF6}
                                     .str8("Atv Nine")
                                     .add({0x71000008, -0x7FF9, 1, -113, 114, 0, -115, 116, 1, 0,
                                           -119, 1, 0, 1, 0, -0x7F0E, 0x7F0F, -112, 125}))));
}

LUMO_RAW_WORDS_TEST(AtvProgramData, Read) {
    ProxyOver<IScanManagerImpl> over;
    // Several words have bits above the width of their field: 0x1FF81 must be cut to 0x81, which
    // is -127 as a signed byte, and 0x17FE5 to 0x7FE5. The true flags come as 2, 3, -1 and 4.
    over.binder->setReply(kGetAtvProgramMiscInfo, Reply::with([](Parcel& p) {
        Words{0x1FF81, -0x7FE1, 0x7FE2, -0x7FE3, 0x7FE4, 0x17FE5}
            .str8("Read Atv")
            .add({0x61000008, 0x27FE9, 0, 0x1FF9D, 100, 2, -101, 102, 0, 3, 97, 0, -1, 0, 4, 0x37FEA,
                  -0x7FEB, 0x160, -95})
            .writeTo(p);
    }));
    AtvProgramData atv{};
    capturedStdout([&] { over.proxy->getAtvProgramMiscInfo(3, atv); });  // the proxy traces
    EXPECT_EQ(atv.finetune, -127) << "low 8 bits";
    EXPECT_EQ(atv.listPage[0], -0x7FE1);
    EXPECT_EQ(atv.listPage[1], 0x7FE2);
    EXPECT_EQ(atv.listPage[2], -0x7FE3);
    EXPECT_EQ(atv.listPage[3], 0x7FE4);
    EXPECT_EQ(atv.listPage[4], 0x7FE5) << "low 16 bits";
    EXPECT_EQ(atv.name, String8("Read Atv"));
    // Takes up the whole word, so nothing is cut here, unlike sort below, where 0x27FE9 becomes
    // 0x7FE9.
    EXPECT_EQ(atv.pll, 0x61000008);
    EXPECT_EQ(atv.sort, 0x7FE9);
    const AtvMisc& m = atv.misc;
    EXPECT_FALSE(m.bIsAutoColorSystem);
    // The word was 0x1FF9D; its low byte 0x9D is 157, or -99 when signed.
    EXPECT_EQ(m.eAudioMode, -99);
    EXPECT_EQ(m.eAudioStandard, 100);
    EXPECT_TRUE(m.eMedium) << "2 is true";
    EXPECT_EQ(m.eVideoStandard, -101);
    EXPECT_EQ(m.eVolumeCompensation, 102);
    EXPECT_FALSE(m.isAutoFrequencyTuning);
    EXPECT_TRUE(m.isDirectTuned);
    EXPECT_EQ(m.isDualAudioSelected, 97);
    EXPECT_FALSE(m.isHide);
    EXPECT_TRUE(m.isLock);
    EXPECT_FALSE(m.isRealtimeAudioDetectionEnabled);
    EXPECT_TRUE(m.isSkip);
    EXPECT_EQ(m.u8AutoFrequencyTuningOffset, 0x7FEA);
    EXPECT_EQ(m.u8ChannelNumber, -0x7FEB);
    // 0x160 loses its ninth bit and leaves 0x60.
    EXPECT_EQ(m.u8Favorite, 0x60);
    EXPECT_EQ(m.unused, -95);
}

LUMO_RAW_WORDS_TEST(DtvNetworkRegionInfo, Written) {
    // This record travels in the reply, so the writing side is the service stub, called here with
    // raw words.
    sp<ScanDouble> scan = new ScanDouble();
    scan->region.networkRegionsCount = 3;
    scan->region.dtvNetworkRegion[0] = {String8("Net A"), -0x7FF1};
    scan->region.dtvNetworkRegion[1] = {String8("Net B"), 0x7FF2};
    scan->region.dtvNetworkRegion[2] = {String8("Net C"), -3};
    scan->region.dtvNetworkRegion[3] = {String8("Net D"), 4};  // past the count: not sent
    Parcel reply;
    capturedStdout([&] {
        ASSERT_EQ(sendRaw(scan, kGetRegionNetworks, d::kScanManagerImpl, {}, &reply), NO_ERROR);
    });
    // The count comes first, then a name and a number for each entry. The match is exact, so a
    // fourth entry in the reply would fail.
    EXPECT_TRUE(holdsExactly(
        reply, Words{3}.str8("Net A").add({-0x7FF1}).str8("Net B").add({0x7FF2}).str8("Net C").add({-3})));
}

LUMO_RAW_WORDS_TEST(DtvNetworkRegionInfo, Read) {
    ProxyOver<IScanManagerImpl> over;
    over.binder->setReply(kGetRegionNetworks, Reply::with([](Parcel& p) {
        // 0x10002 must be cut to 2 before it is used as a count, as taken whole it would ask for
        // 65538 entries.
        Words{0x10002}.str8("R1").add({0x18005}).str8("R2").add({0x7006}).writeTo(p);
    }));
    DtvNetworkRegionInfo got{};
    // Lies past the count that arrives, so reading must leave it as it is.
    got.dtvNetworkRegion[2] = {String8("kept"), 9};
    capturedStdout([&] { over.proxy->getRegionNetworks(got); });
    EXPECT_EQ(got.networkRegionsCount, 2) << "low 16 bits";
    EXPECT_EQ(got.dtvNetworkRegion[0].NetworkName, String8("R1"));
    // 0x18005 is cut to 0x8005, which is 32773, or -32763 as a signed 16-bit number.
    EXPECT_EQ(got.dtvNetworkRegion[0].NetworkID, -32763);
    EXPECT_EQ(got.dtvNetworkRegion[1].NetworkName, String8("R2"));
    EXPECT_EQ(got.dtvNetworkRegion[1].NetworkID, 0x7006);
    EXPECT_EQ(got.dtvNetworkRegion[2].NetworkName, String8("kept")) << "no third entry came";
}

LUMO_RAW_WORDS_TEST(ST_SI_SGT_BASIC_SERVICE_LIST_INFO, Written) {
    ProxyOver<IScanManagerImpl> over;
    ST_SI_SGT_BASIC_SERVICE_LIST_INFO info{};
    info.ServiceListName = String8("List 5");
    // An unsigned field with its top bit set. It must go out as 65526; extending the sign would
    // send -10.
    info.u16ServiceListID = 0xFFF6;
    info.stCountryAvailInfo.CountryCode = String8("GBR");
    info.stCountryAvailInfo.bIsCountryAvailability = true;
    over.proxy->selectLcnByBasicServicelistInfo(info);
    EXPECT_TRUE(isCall(over.binder->lastCall(), kSelectLcnByBasicServicelistInfo,
                       requestOf(d::kScanManagerImpl, Words().str8("List 5").add({0xFFF6}).str8("GBR").add({1}))));
}

LUMO_RAW_WORDS_TEST(ST_SI_SGT_BASIC_SERVICE_LIST_INFO, Read) {
    sp<ScanDouble> scan = new ScanDouble();
    Parcel reply;
    ASSERT_EQ(sendRaw(scan, kSelectLcnByBasicServicelistInfo, d::kScanManagerImpl,
                      Words().str8("List R").add({0x1FFF7}).str8("DEU").add({2}), &reply),
              NO_ERROR);
    // 0x1FFF7 is cut to 0xFFF7, which is 65527 and stays positive, and the flag word 2 counts as
    // true.
    EXPECT_EQ(scan->last(), "selectLcnByBasicServicelistInfo(\"List R\",65527,\"DEU\",true)");
}

// The eight flags of AtvMisc, set by the rows of flagPatterns(8): four rows
// in which every two flags differ once, written by the proxy and read back.
struct MiscFlag {
    const char* name;
    // A pointer to the member lets one loop set and read the flags by table row.
    bool AtvMisc::*field;
    // Counted from 0 at the first word after sort. eMedium is at 3, for example, because the
    // colour flag and two audio numbers come before it.
    size_t word;  // position among the misc words
};
// The number of rows sets the width of the patterns, so a flag added to AtvMisc needs a row here
// to be covered.
const MiscFlag kMiscFlags[] = {
    {"bIsAutoColorSystem", &AtvMisc::bIsAutoColorSystem, 0},
    {"eMedium", &AtvMisc::eMedium, 3},
    {"isAutoFrequencyTuning", &AtvMisc::isAutoFrequencyTuning, 6},
    {"isDirectTuned", &AtvMisc::isDirectTuned, 7},
    {"isHide", &AtvMisc::isHide, 9},
    {"isLock", &AtvMisc::isLock, 10},
    {"isRealtimeAudioDetectionEnabled", &AtvMisc::isRealtimeAudioDetectionEnabled, 11},
    {"isSkip", &AtvMisc::isSkip, 12},
};

TEST(RawWords, AtvMiscFlagsEachApartFromEveryOtherBothWays) {
    std::vector<lumo::test::FieldRow> rows;
    // Two flags that hold the same value can be swapped unnoticed. Over all the patterns any two
    // differ at least once, and in that row a swap shows.
    for (const std::vector<bool>& pattern : lumo::test::flagPatterns(std::size(kMiscFlags))) {
        AtvProgramData atv{};
        atv.finetune = -128;
        atv.name = String8("Atv Nine");
        atv.pll = 0x71000008;
        atv.sort = -0x7FF9;
        AtvMisc& m = atv.misc;
        m.eAudioMode = -113;
        m.eAudioStandard = 114;
        m.eVideoStandard = -115;
        m.eVolumeCompensation = 116;
        m.isDualAudioSelected = -119;
        m.u8AutoFrequencyTuningOffset = -0x7F0E;
        m.u8ChannelNumber = 0x7F0F;
        m.u8Favorite = -112;
        m.unused = 125;
        // The 17 misc words in protocol order, with 0 in the places of the flags. The loop below
        // fills those places through the word column of the table.
        std::vector<int64_t> misc = {0, -113, 114, 0, -115, 116, 0, 0, -119, 0, 0, 0, 0, -0x7F0E, 0x7F0F, -112, 125};
        lumo::test::FieldRow row;
        for (size_t f = 0; f < pattern.size(); ++f) {
            // Record and expected words are set from the same bit but by separate routes, the
            // member pointer and the word position, so a wrong pairing in the codec fails.
            m.*kMiscFlags[f].field = pattern[f];
            misc[kMiscFlags[f].word] = pattern[f] ? 1 : 0;
            row.emplace_back(kMiscFlags[f].name, bool(pattern[f]));
        }
        rows.push_back(row);
        // pll and sort stand between the name and the misc words, so the tail starts with them.
        Words tail{0x71000008, -0x7FF9};
        for (int64_t w : misc) tail.add({w});
        ProxyOver<IScanManagerImpl> over;
        over.proxy->setAtvProgramMiscInfo(0x31000001, atv);
        EXPECT_TRUE(isCall(over.binder->lastCall(), kSetAtvProgramMiscInfo,
                           requestOf(d::kScanManagerImpl,
                                     Words{0x31000001, -128, 0, 0, 0, 0, 0}.str8("Atv Nine").then(tail))));

        // Read back from words whose true flags are each a different non-zero value.
        for (size_t f = 0; f < pattern.size(); ++f) misc[kMiscFlags[f].word] = pattern[f] ? int64_t(f) + 2 : 0;
        // The true flags now carry their index plus 2, from 2 for the first to 9 for the last.
        // None is 1, so a reader that tests for exactly 1 fails.
        Words readTail{0x61000008, 0x27FE9};
        for (int64_t w : misc) readTail.add({w});
        ProxyOver<IScanManagerImpl> in;
        // The words are captured by value, so the reply owns its copy for whenever the proxy asks
        // for it.
        in.binder->setReply(kGetAtvProgramMiscInfo, Reply::with([readTail](Parcel& p) {
            Words{0x1FF81, 1, 2, 3, 4, 5}.str8("Read Atv").then(readTail).writeTo(p);
        }));
        AtvProgramData got{};
        capturedStdout([&] { in.proxy->getAtvProgramMiscInfo(3, got); });
        for (size_t f = 0; f < pattern.size(); ++f) {
            EXPECT_EQ(got.misc.*kMiscFlags[f].field, pattern[f]) << kMiscFlags[f].name;
        }
        // Two number fields as a check on position: one follows a flag and the other is the last
        // word, so a word skipped or read twice would shift them.
        EXPECT_EQ(got.misc.eVideoStandard, -115);
        EXPECT_EQ(got.misc.unused, 125);
    }
    // Checks the patterns themselves: if two flags were equal in all the rows, the comparisons
    // above could not tell them apart.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(rows));
}

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("scanmanagerimpl");

}  // namespace
