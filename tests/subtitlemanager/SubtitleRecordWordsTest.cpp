// The subtitle records that one codec writes and reads, checked against their
// raw words in protocol order, both ways.
#include <cstring>

#include <gtest/gtest.h>

#include "Descriptors.h"
#include "RawWords.h"
#include "RecordingBinder.h"
#include "SharedRecords.h"
#include "SubtitleDoubles.h"

using namespace android;
using lumo::test::holdsExactly;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::sendRaw;
using lumo::test::Words;
using subtest::OpsDouble;
namespace d = lumo::test::descriptor;

namespace {

// The stub is sent this code and the proxy's reply is registered under it, so both directions test
// the same operation.
constexpr uint32_t kGetSubtitleInfo = 4;

// Starting from zero gives every field a test leaves alone a known value, such as the 0 expected
// for the on flag when only index and count are set.
DtvSubtitleInfo zeroed() {
    DtvSubtitleInfo info;
    memset(&info, 0, sizeof info);
    return info;
}

// The stub's reply for a record holding `info` is exactly `words`.
::testing::AssertionResult stubReplies(const DtvSubtitleInfo& info, const Words& words) {
    sp<OpsDouble> ops = new OpsDouble();
    // The double answers from its info member, so the record has to be in place before the request
    // is sent.
    ops->info = info;
    Parcel reply;
    if (sendRaw(ops, kGetSubtitleInfo, d::kSubtitleManager, {}, &reply) != NO_ERROR) {
        return ::testing::AssertionFailure() << "the stub refused the request";
    }
    return holdsExactly(reply, words);
}

DtvSubtitleInfo proxyRead(const Words& replyWords) {
    ProxyOver<ISubtitleManager> over;
    // The lambda holds its own copy of the words, so the reply does not depend on the caller's
    // argument when the transaction runs.
    over.binder->setReply(kGetSubtitleInfo, Reply::with([replyWords](Parcel& p) { replyWords.writeTo(p); }));
    // The proxy fills a zeroed record, which is why an entry that did not come can be checked as 0
    // afterwards.
    DtvSubtitleInfo info = zeroed();
    over.proxy->getSubtitleInfo(info);
    return info;
}

LUMO_RAW_WORDS_TEST(MenuSubtitleService, Written) {
    DtvSubtitleInfo info = zeroed();
    info.currentSubtitleIndex = 7;
    info.subtitleServiceNumber = 1;
    // Each field has its own value, so two swapped fields would show. The byte fields have their
    // top bit set: 0xF3 must travel as the word 0xF3, where a sign-extended byte would be
    // 0xFFFFFFF3.
    info.m_pSubtitle_services[0] = {0xC1000001u, 0xC1000002u, 0xF3, {0xF4, 0xF5, 0xF6, 0xF7}};
    EXPECT_TRUE(stubReplies(info, {7, 0, 1, 0xC1000001, 0xC1000002, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}));
}

LUMO_RAW_WORDS_TEST(MenuSubtitleService, Read) {
    // The last five words hold more than eight bits, to show that the proxy narrows them: 0x1E3 is
    // stored as 0xE3 and 0x5E7 as 0xE7.
    const DtvSubtitleInfo info =
        proxyRead({8, 0, 1, 0xD1000001, 0xD1000002, 0x1E3, 0x2E4, 0x3E5, 0x4E6, 0x5E7});
    const MenuSubtitleService& e = info.m_pSubtitle_services[0];
    EXPECT_EQ(e.eLanguage, 0xD1000001u);
    EXPECT_EQ(e.enSubtitleType, 0xD1000002u);
    EXPECT_EQ(e.u8RefCount, 0xE3) << "low 8 bits";
    EXPECT_EQ(e.StringCodes[0], 0xE4);
    EXPECT_EQ(e.StringCodes[1], 0xE5);
    EXPECT_EQ(e.StringCodes[2], 0xE6);
    EXPECT_EQ(e.StringCodes[3], 0xE7);
}

// Index, on flag and count travel in this order, not in the record's.
LUMO_RAW_WORDS_TEST(DtvSubtitleInfo, Written) {
    DtvSubtitleInfo info = zeroed();
    info.currentSubtitleIndex = 0x41000001;
    info.subtitleOn = true;
    info.subtitleServiceNumber = 2;
    info.m_pSubtitle_services[0] = {11, 12, 13, {14, 15, 16, 17}};
    info.m_pSubtitle_services[1] = {21, 22, 23, {24, 25, 26, 27}};
    info.m_pSubtitle_services[2] = {31, 32, 33, {34, 35, 36, 37}};  // past the count: not sent
    // Three leading words and seven for each of two entries make 17. The third entry is filled in
    // so that sending it by mistake would add 31 to 37 to the reply.
    EXPECT_TRUE(stubReplies(info, {0x41000001, 1, 2, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25,
                                   26, 27}));
}

LUMO_RAW_WORDS_TEST(DtvSubtitleInfo, Read) {
    // The on flag comes as 3 to show that it is not compared with 1. The count of 2 matches the
    // two groups of seven words that follow.
    const DtvSubtitleInfo info =
        proxyRead({0x51000001, 3, 2, 41, 42, 43, 44, 45, 46, 47, 51, 52, 53, 54, 55, 56, 57});
    EXPECT_EQ(info.currentSubtitleIndex, 0x51000001);
    EXPECT_TRUE(info.subtitleOn) << "3 is true";
    EXPECT_EQ(info.subtitleServiceNumber, 2);
    EXPECT_EQ(info.m_pSubtitle_services[0].eLanguage, 41u);
    EXPECT_EQ(info.m_pSubtitle_services[0].StringCodes[3], 47);
    EXPECT_EQ(info.m_pSubtitle_services[1].eLanguage, 51u);
    EXPECT_EQ(info.m_pSubtitle_services[1].u8RefCount, 53);
    EXPECT_EQ(info.m_pSubtitle_services[1].StringCodes[3], 57);
    EXPECT_EQ(info.m_pSubtitle_services[2].eLanguage, 0u) << "no third entry came";
}

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("subtitlemanager");

}  // namespace
