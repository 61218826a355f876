// The channel records that one codec writes and reads, checked against their
// raw words in protocol order, both ways.
#include <gtest/gtest.h>

#include "ChannelDouble.h"
#include "Descriptors.h"
#include "RawWords.h"
#include "RecordingBinder.h"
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

constexpr uint32_t kGetProgramInfo = 6;
constexpr uint32_t kGetCurrentChannelInfo = 31;

LUMO_RAW_WORDS_TEST(ProgramInfoQueryCriteria, Written) {
    ProxyOver<IChannelManager> over;
    ProgramInfoQueryCriteria q{};
    q.number = 0x70000001;
    q.queryIndex = 0x70000002;
    q.serviceType = -3;
    q.u16Onid = 0x7FF4;
    q.u16Tsid = -32763;
    q.u16Sid = -1;
    ProgramInfo out{};
    over.proxy->getProgramInfo(q, 0x70000007, &out);
    EXPECT_TRUE(isCall(over.binder->lastCall(), kGetProgramInfo,
                       requestOf(d::kChannelManager,
                                 {0x70000001, 0x70000002, -3, 0x7FF4, -32763, -1, 0x70000007})));
}

LUMO_RAW_WORDS_TEST(ProgramInfoQueryCriteria, Read) {
    sp<ChannelDouble> channel = new ChannelDouble();
    Parcel reply;
    ASSERT_EQ(sendRaw(channel, kGetProgramInfo, d::kChannelManager,
                      {0x60000001, 0x60000002, 0x2FFF3, 0x37FF4, 0x48005, 0x5FFFF, 0x60000007}, &reply),
              NO_ERROR);
    // The 16-bit fields keep the low 16 bits of their words.
    EXPECT_EQ(channel->last(),
              "getProgramInfo(1610612737,1610612738,-13,32756,-32763,-1,1610612743)");
}

LUMO_RAW_WORDS_TEST(ChannelInfo, Written) {
    sp<ChannelDouble> channel = new ChannelDouble();
    channel->channel = ChannelInfo{0x50000001, 0x50000002, -3, 0x50000004, 0x50000005};
    Parcel reply;
    ASSERT_EQ(sendRaw(channel, kGetCurrentChannelInfo, d::kChannelManager, {}, &reply), NO_ERROR);
    EXPECT_TRUE(holdsExactly(reply, {0x50000001, 0x50000002, -3, 0x50000004, 0x50000005}));
}

LUMO_RAW_WORDS_TEST(ChannelInfo, Read) {
    ProxyOver<IChannelManager> over;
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

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("channelmanager");

}  // namespace
