// The channel records that one codec writes and reads, checked against their
// raw words in protocol order, both ways.
#include <gtest/gtest.h>

#include "ChannelDouble.h"
#include "Descriptors.h"
#include "RawWords.h"
#include "RecordingBinder.h"
#include "FieldPairs.h"
#include "SharedRecords.h"

using namespace android;
using channeltest::ChannelDouble;
using lumo::test::holdsExactly;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::requestOf;
using lumo::test::sendRaw;
using lumo::test::Words;
namespace d = lumo::test::descriptor;

namespace {

// Checks the criteria, channel and program records against the words they take on the wire, with
// the test playing one end by hand. A proxy over a recording binder shows what a client sends and,
// given a prepared reply, what it reads; raw requests to a ChannelDouble show what the stub reads
// and what it writes back. Fields mostly get values of their own, so that two swapped fields show
// up, and words with extra high bits show where a field is narrowed. The constants are the
// transaction codes of the four look-ups used.
constexpr uint32_t kGetProgramInfo = 6;
constexpr uint32_t kGetCurrentChannelInfo = 31;
constexpr uint32_t kGetProgramInfoByIndex = 24;
constexpr uint32_t kGetCurrentProgramInfo = 25;

LUMO_RAW_WORDS_TEST(ProgramInfoQueryCriteria, Written) {
    ProxyOver<IChannelManager> over;
    ProgramInfoQueryCriteria q{};
    q.number = 0x70000001;
    q.queryIndex = 0x70000002;
    q.serviceType = -3;
    q.u16Onid = 0x7FF4;
    // The u16 fields are signed in spite of their prefix, so a negative value goes out
    // sign-extended: this one travels as -32763 and not as 32773.
    q.u16Tsid = -32763;
    q.u16Sid = -1;
    ProgramInfo out{};
    // The type is not part of the criteria; it follows them as the seventh word. No reply is
    // prepared, so only the request is checked.
    over.proxy->getProgramInfo(q, 0x70000007, &out);
    EXPECT_TRUE(isCall(over.binder->lastCall(), kGetProgramInfo,
                       requestOf(d::kChannelManager,
                                 {0x70000001, 0x70000002, -3, 0x7FF4, -32763, -1, 0x70000007})));
}

LUMO_RAW_WORDS_TEST(ProgramInfoQueryCriteria, Read) {
    sp<ChannelDouble> channel = new ChannelDouble();
    Parcel reply;
    // Each narrowed word has bits above the lowest 16 that must be dropped: 0x2FFF3 leaves 0xFFF3,
    // which is -13 as a signed value, and 0x48005 leaves 0x8005, which is -32763.
    ASSERT_EQ(sendRaw(channel, kGetProgramInfo, d::kChannelManager,
                      {0x60000001, 0x60000002, 0x2FFF3, 0x37FF4, 0x48005, 0x5FFFF, 0x60000007}, &reply),
              NO_ERROR);
    // The 16-bit fields keep the low 16 bits of their words.
    EXPECT_EQ(channel->last(),
              "getProgramInfo(1610612737,1610612738,-13,32756,-32763,-1,1610612743)");
}

LUMO_RAW_WORDS_TEST(ChannelInfo, Written) {
    sp<ChannelDouble> channel = new ChannelDouble();
    // The braces fill the members in declaration order and the expected words follow the same
    // order, so moving a member in the struct changes what this row tests.
    channel->channel = ChannelInfo{0x50000001, 0x50000002, -3, 0x50000004, 0x50000005};
    Parcel reply;
    ASSERT_EQ(sendRaw(channel, kGetCurrentChannelInfo, d::kChannelManager, {}, &reply), NO_ERROR);
    EXPECT_TRUE(holdsExactly(reply, {0x50000001, 0x50000002, -3, 0x50000004, 0x50000005}));
}

LUMO_RAW_WORDS_TEST(ChannelInfo, Read) {
    ProxyOver<IChannelManager> over;
    // The third word, 0x1FFFC, leaves 0xFFFC after narrowing, which is -4. The channel field thus
    // keeps 16 bits and a sign, whatever its prefix says.
    over.binder->setReply(kGetCurrentChannelInfo,
                          Reply::int32s({0x40000001, 0x40000002, 0x1FFFC, 0x40000004, 0x40000005}));
    ChannelInfo got{};
    over.proxy->getCurrentChannelInformation(&got);
    EXPECT_EQ(got.major_num, 0x40000001);
    EXPECT_EQ(got.minor_num, 0x40000002);
    EXPECT_EQ(got.m_u8RFCh, -4) << "low 16 bits";
    EXPECT_EQ(got.m_u32ProgID, 0x40000004);
    EXPECT_EQ(got.m_u32ID, 0x40000005);
}

// One field list serves all three orders, for writing and reading alike.
LUMO_RAW_WORDS_TEST(ProgramInfo, Written) {
    sp<ChannelDouble> channel = new ChannelDouble();
    // This is a reference to the double's own record, so the assignments below set what the stub
    // will write into the reply.
    ProgramInfo& i = channel->info;
    i.queryIndex = 0x7A000001;  // not in this order
    i.number = 0x7A000002;
    // majorNum and minorNum are unsigned and go out zero-extended, so 0xFFF3 is the word 65523.
    // favorite and serviceType are signed and go out as negative words.
    i.majorNum = 0xFFF3;
    i.minorNum = 0xFFF4;
    i.progId = 0x7A000005;
    i.favorite = -0x7FF6;
    i.isLock = true;
    i.isSkip = false;
    i.isScramble = true;
    i.isDelete = false;
    i.isVisible = true;
    i.isHide = false;
    i.isHide_Guide = true;
    i.serviceType = -0x7FF7;
    i.screenMuteStatus = 0x7A00000F;
    i.serviceName = String8("Svc 16");
    i.transportStreamId = 0x7A000011;
    i.frequency = 0x7A000012;
    i.serviceId = 0x7A000013;
    i.antennaType = 0x7A000014;
    Parcel reply;
    // In this order the mute status comes after the name and the stream id: the words there are
    // 0x7A000011, 0x7A00000F, 0x7A000012. The request is a single index, which the double logs in
    // decimal.
    ASSERT_EQ(sendRaw(channel, kGetProgramInfoByIndex, d::kChannelManager, {0x7A000000}, &reply), NO_ERROR);
    EXPECT_EQ(channel->last(), "getProgramInfoByIndex(2046820352)");
    EXPECT_TRUE(holdsExactly(reply, Words{0x7A000002, 0xFFF3, 0xFFF4, 0x7A000005, -0x7FF6, 1, 0, 1, 0,
                                          1, 0, 1, -0x7FF7}
                                        .str8("Svc 16")
                                        .add({0x7A000011, 0x7A00000F, 0x7A000012, 0x7A000013,
                                              0x7A000014})));
}

LUMO_RAW_WORDS_TEST(ProgramInfo, Read) {
    ProxyOver<IChannelManager> over;
    // In the order for the current program the mute status stands before the name instead,
    // directly after the service type. The flag words mix 0 with 2, 3 and -1, because any non-zero
    // word must read as true.
    over.binder->setReply(kGetCurrentProgramInfo, Reply::with([](Parcel& p) {
        Words{0x6B000002, 0x1FFE3, 0x2FFE4, 0x6B000005, 0x38006, 0, 2, 0, 3, 0, -1, 0, 0x47FE9,
              0x6B00000F}
            .str8("Cur 16")
            .add({0x6B000011, 0x6B000012, 0x6B000013, 0x6B000014})
            .writeTo(p);
    }));
    ProgramInfo i{};
    // Set before the call, so that a reader which wrongly filled or cleared this field would be
    // noticed.
    i.queryIndex = 0x55;
    over.proxy->getCurrentProgramInfo(&i);
    EXPECT_EQ(i.queryIndex, 0x55) << "not in this order";
    EXPECT_EQ(i.number, 0x6B000002);
    // The same narrowing gives different signs by field type: 0x1FFE3 becomes 65507 in this
    // unsigned field, while 0x38006 becomes -32762 in favorite.
    EXPECT_EQ(i.majorNum, 0xFFE3) << "low 16 bits";
    EXPECT_EQ(i.minorNum, 0xFFE4);
    EXPECT_EQ(i.progId, 0x6B000005);
    EXPECT_EQ(i.favorite, -32762);
    EXPECT_FALSE(i.isLock);
    EXPECT_TRUE(i.isSkip) << "2 is true";
    EXPECT_FALSE(i.isScramble);
    EXPECT_TRUE(i.isDelete);
    EXPECT_FALSE(i.isVisible);
    EXPECT_TRUE(i.isHide);
    EXPECT_FALSE(i.isHide_Guide);
    EXPECT_EQ(i.serviceType, 0x7FE9);
    EXPECT_EQ(i.screenMuteStatus, 0x6B00000F);
    EXPECT_EQ(i.serviceName, String8("Cur 16"));
    EXPECT_EQ(i.transportStreamId, 0x6B000011);
    EXPECT_EQ(i.frequency, 0x6B000012);
    EXPECT_EQ(i.serviceId, 0x6B000013);
    EXPECT_EQ(i.antennaType, 0x6B000014);
}

// The seven flags of ProgramInfo, in field order, set by the rows of
// flagPatterns(7): three rows in which every two flags differ once.
constexpr bool ProgramInfo::*kProgramFlags[] = {
    &ProgramInfo::isLock,    &ProgramInfo::isSkip, &ProgramInfo::isScramble,  &ProgramInfo::isDelete,
    &ProgramInfo::isVisible, &ProgramInfo::isHide, &ProgramInfo::isHide_Guide,
};
// Must keep the order and length of kProgramFlags, because both arrays are read with the same
// index.
const char* const kProgramFlagNames[] = {"isLock", "isSkip", "isScramble", "isDelete",
                                         "isVisible", "isHide", "isHide_Guide"};

// Pairs each flag's name with its value in field order, which gives the comparison at the end of
// the test one row for each record.
lumo::test::FieldRow flagRowOf(const ProgramInfo& i) {
    lumo::test::FieldRow row;
    for (size_t f = 0; f < std::size(kProgramFlags); ++f) row.emplace_back(kProgramFlagNames[f], i.*kProgramFlags[f]);
    return row;
}

// The alternating flags of the rows above cannot show every swap: isLock and isScramble are both
// true there. Across three patterns each flag has a column of three bits, and three bits give
// eight different columns, enough for seven flags. Two exchanged flags therefore disagree in at
// least one pattern.
TEST(RawWords, ProgramInfoFlagsEachApartFromEveryOtherBothWays) {
    std::vector<lumo::test::FieldRow> written;
    std::vector<lumo::test::FieldRow> read;
    for (const std::vector<bool>& pattern : lumo::test::flagPatterns(std::size(kProgramFlags))) {
        sp<ChannelDouble> channel = new ChannelDouble();
        ProgramInfo& i = channel->info;
        i.number = 0x7A000002;
        i.majorNum = 0xFFF3;
        i.minorNum = 0xFFF4;
        i.progId = 0x7A000005;
        i.favorite = -0x7FF6;
        for (size_t f = 0; f < pattern.size(); ++f) i.*kProgramFlags[f] = pattern[f];
        i.serviceType = -0x7FF7;
        i.screenMuteStatus = 0x7A00000F;
        i.serviceName = String8("Svc 16");
        i.transportStreamId = 0x7A000011;
        i.frequency = 0x7A000012;
        i.serviceId = 0x7A000013;
        i.antennaType = 0x7A000014;
        written.push_back(flagRowOf(i));
        // The expected flag words are built once for each pattern and used for both reply orders,
        // since the flags stand together in the same sequence in each.
        Words flags;
        for (bool b : pattern) flags.add({b ? 1 : 0});
        Parcel reply;
        ASSERT_EQ(sendRaw(channel, kGetProgramInfoByIndex, d::kChannelManager, {0x7A000000}, &reply), NO_ERROR);
        EXPECT_TRUE(holdsExactly(reply, Words{0x7A000002, 0xFFF3, 0xFFF4, 0x7A000005, -0x7FF6}
                                            .then(flags)
                                            .add({-0x7FF7})
                                            .str8("Svc 16")
                                            .add({0x7A000011, 0x7A00000F, 0x7A000012, 0x7A000013, 0x7A000014})));

        // Read back from words whose true flags are each a different non-zero value.
        Words raw;
        // Adding one keeps the first flag from arriving as 0 when it is true. A reader that took
        // only 1 for true would fail for the others, as isScramble arrives as 3.
        for (size_t f = 0; f < pattern.size(); ++f) raw.add({pattern[f] ? int64_t(f) + 1 : 0});
        ProxyOver<IChannelManager> over;
        // raw is captured by value, so the reply builder has its own copy and does not depend on
        // when it runs.
        over.binder->setReply(kGetCurrentProgramInfo, Reply::with([raw](Parcel& p) {
            Words{0x6B000002, 0x1FFE3, 0x2FFE4, 0x6B000005, 0x38006}
                .then(raw)
                .add({0x47FE9, 0x6B00000F})
                .str8("Cur 16")
                .add({0x6B000011, 0x6B000012, 0x6B000013, 0x6B000014})
                .writeTo(p);
        }));
        ProgramInfo got{};
        over.proxy->getCurrentProgramInfo(&got);
        read.push_back(flagRowOf(got));
        for (size_t f = 0; f < pattern.size(); ++f) EXPECT_EQ(got.*kProgramFlags[f], pattern[f]) << kProgramFlagNames[f];
        EXPECT_EQ(got.serviceType, 0x7FE9);

        // The order of a look-up by criteria, which leads with queryIndex, both ways.
        i.queryIndex = 0x7A000001;
        Parcel byCriteria;
        // The seven request words fill the six criteria and the type. Their values do not affect
        // the answer, as the double returns its record for any query. In this order the frequency
        // comes before the stream id and the name closes the record.
        ASSERT_EQ(sendRaw(channel, kGetProgramInfo, d::kChannelManager, {1, 2, 3, 4, 5, 6, 7}, &byCriteria),
                  NO_ERROR);
        EXPECT_TRUE(holdsExactly(byCriteria, Words{0x7A000001, 0x7A000002, 0xFFF3, 0xFFF4, 0x7A000005, -0x7FF6}
                                                 .then(flags)
                                                 .add({-0x7FF7, 0x7A00000F, 0x7A000012, 0x7A000011, 0x7A000013,
                                                       0x7A000014})
                                                 .str8("Svc 16")));
        ProxyOver<IChannelManager> criteria;
        criteria.binder->setReply(kGetProgramInfo, Reply::with([raw](Parcel& p) {
            Words{0x6B000001, 0x6B000002, 0x1FFE3, 0x2FFE4, 0x6B000005, 0x38006}
                .then(raw)
                .add({0x47FE9, 0x6B00000F, 0x6B000012, 0x6B000011, 0x6B000013, 0x6B000014})
                .str8("Cur 16")
                .writeTo(p);
        }));
        ProgramInfo byQuery{};
        ProgramInfoQueryCriteria query{};
        // The query is left at its initial values because the reply is already fixed; only the
        // reading of the record is tested here.
        criteria.proxy->getProgramInfo(query, 3, &byQuery);
        read.push_back(flagRowOf(byQuery));
        for (size_t f = 0; f < pattern.size(); ++f) {
            EXPECT_EQ(byQuery.*kProgramFlags[f], pattern[f]) << "by criteria: " << kProgramFlagNames[f];
        }
        // This is the last word before the name, so its value also shows that the reader stayed in
        // step through the words ahead of it.
        EXPECT_EQ(byQuery.antennaType, 0x6B000014);
    }
    // This can only be asked after the loop: within one pattern many flags are equal, and a pair
    // may differ in just one of the rows.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(written));
    // Each pattern adds two rows here, one for the current program and one for the look-up by
    // criteria, so three patterns leave six.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(read));
}

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("channelmanager");

}  // namespace
