// Operations that pass caller-built parcels through, and those whose reply
// carries a list: logos and emergency-warning area codes.
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "RecordingBinder.h"

using namespace android;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using player::test::playerTokenSize;
using player::test::RelayedPlayer;
using player::test::wordsOf;

namespace {

// A caller's request: the player token, then `words`.
void buildRequest(Parcel& p, std::vector<int32_t> words, bool token = true) {
    // The reader on the other side expects the token ahead of the words. Passing false leaves it
    // out, so the parcel starts straight at the words and the stub has something to refuse.
    if (token) p.writeInterfaceToken(IPlayerImpl::descriptor);
    for (int32_t w : words) p.writeInt32(w);
}

// Both loops over the table use `code` twice: to check the transaction that went out and to pick
// the expected result, since the operations report success in different ways.
struct PassRow {
    const char* op;
    uint32_t code;
    // True when the caller's parcel travels as the request. False when the proxy sends nothing
    // after the token, so the caller's own words stay behind.
    bool sendsCallersRequest;
    // Calls the proxy; returns its result as a number (0 for none).
    std::function<int64_t(IPlayerImpl&, const Parcel&, Parcel*)> call;
};

// The lambdas bring three kinds of return to one number: a bool becomes 1 or 0, a status keeps its
// value, and a void operation yields 0.
const PassRow kPassRows[] = {
    {"getEWSInfo", 151, true,
     [](IPlayerImpl& p, const Parcel& q, Parcel* r) { return int64_t{p.getEWSInfo(q, r)}; }},
    {"getGingaApps", 101, true,
     [](IPlayerImpl& p, const Parcel& q, Parcel* r) { p.getGingaApps(q, r); return int64_t{0}; }},
    {"getRrtInformation", 88, false,
     [](IPlayerImpl& p, const Parcel& q, Parcel* r) { return int64_t{p.getRrtInformation(q, r)}; }},
    {"getVChipRatingInfo", 107, true,
     [](IPlayerImpl& p, const Parcel& q, Parcel* r) { return int64_t{p.getVChipRatingInfo(q, r)}; }},
    {"getAllBISSProgramInfo", 160, false,
     [](IPlayerImpl& p, const Parcel&, Parcel* r) { p.getAllBISSProgramInfo(r); return int64_t{0}; }},
};

TEST(PlayerParcelOps, TheServiceAnswerLandsInTheCallersReply) {
    for (const PassRow& row : kPassRows) {
        SCOPED_TRACE(row.op);
        RelayedPlayer rp;
        rp.service->result = 1;
        // An integer followed by a string shows that the reply arrives whole and in order, not
        // just its first word.
        rp.service->passThrough = [](const Parcel&, Parcel* reply) {
            reply->writeInt32(0x1234);
            reply->writeString8(String8("answer"));
        };
        Parcel request, reply;
        buildRequest(request, {7, 8});
        const int64_t result = row.call(*rp.proxy, request, &reply);

        const auto x = rp.relay->last();
        EXPECT_EQ(x.code, row.code);
        // Skipping the token leaves the body: {7, 8} for getEWSInfo, nothing for
        // getRrtInformation.
        const std::vector<int32_t> after = wordsOf(x.request, playerTokenSize());
        const std::vector<int32_t> expected =
            row.sendsCallersRequest ? std::vector<int32_t>{7, 8} : std::vector<int32_t>{};
        EXPECT_EQ(after, expected);
        EXPECT_EQ(rp.service->lastCall().op, row.op);
        // Reading must start at the front, wherever the call left the position.
        reply.setDataPosition(0);
        EXPECT_EQ(reply.readInt32(), 0x1234);
        EXPECT_EQ(reply.readString8(), String8("answer"));
        // Results report the transport: success, whatever the service's bool.
        if (row.code == 151) {
            EXPECT_EQ(result, 1);
        } else {
            // 0 is NO_ERROR for the operations that return a status, and the placeholder for the
            // void ones.
            EXPECT_EQ(result, 0);
        }
    }
}

TEST(PlayerParcelOps, ARequestWithoutTheTokenIsRefused) {
    for (const PassRow& row : kPassRows) {
        // These rows never send the caller's parcel, so a token missing from it cannot make the
        // stub refuse them.
        if (!row.sendsCallersRequest) continue;
        SCOPED_TRACE(row.op);
        RelayedPlayer rp;
        Parcel request, reply;
        buildRequest(request, {7}, /*token=*/false);
        const int64_t result = row.call(*rp.proxy, request, &reply);
        // The refusal shows in three places: the transaction status is -1, the service is not
        // called, and the reply stays empty. getGingaApps returns nothing, so its row has no
        // result to check.
        EXPECT_EQ(rp.relay->last().status, -1);
        EXPECT_TRUE(rp.service->calls().empty());
        EXPECT_EQ(reply.dataSize(), 0u);
        if (row.code == 151) {
            EXPECT_EQ(result, 0) << "a refused request is not success";
        } else if (row.code == 107) {
            EXPECT_EQ(result, -1);
        }
    }
}

// One failing transport, two ways of reporting it: getEWSInfo folds the error into false, while
// getRrtInformation hands back the status itself.
TEST(PlayerParcelOps, EwsInfoIsFalseWhenTheTransportFails) {
    ProxyOver<IPlayerImpl> over;
    over.binder->setReply(Reply::failing(DEAD_OBJECT));
    Parcel request, reply;
    buildRequest(request, {});
    EXPECT_FALSE(over.proxy->getEWSInfo(request, &reply));
    EXPECT_EQ(over.proxy->getRrtInformation(request, &reply), DEAD_OBJECT);
}

TEST(PlayerParcelOps, ChannelLogoReadsExactlyTheAskedWords) {
    for (uint32_t words : {0u, 3u}) {
        SCOPED_TRACE(words);
        RelayedPlayer rp;
        rp.service->result = 1;
        rp.service->outInts = {64, 36};
        // One word more than asked for, preset to 7. It must still be 7 afterwards, which shows
        // that the proxy stops at `words`; with 0 asked, the very first element is that guard.
        std::vector<uint32_t> image(words + 1, 7);
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(rp.proxy->getChannelLogoARGB(image.data(), words, w, h));
        const auto x = rp.relay->last();
        EXPECT_EQ(x.code, 143u);
        EXPECT_EQ(wordsOf(x.request, playerTokenSize()), std::vector<int32_t>{static_cast<int32_t>(words)});
        // Three words go with the pixels: the two sizes and the result. Asking for 3 pixels gives
        // 6 words, asking for 0 gives 3.
        EXPECT_EQ(wordsOf(x.reply).size(), words + 3);
        for (uint32_t i = 0; i < words; ++i) EXPECT_EQ(image[i], 0xA0000000u + i);
        EXPECT_EQ(image[words], 7u);
        EXPECT_EQ(w, 64u);
        EXPECT_EQ(h, 36u);
    }
}

TEST(PlayerParcelOps, ChannelLogoStubRefusesAnOversizedBuffer) {
    sp<player::test::FakePlayer> service = new player::test::FakePlayer();
    Parcel data, reply;
    // The request goes straight to the stub, without a proxy, so the limit tested is the stub's
    // own. One word above the maximum is enough to be refused before the service is called.
    buildRequest(data, {static_cast<int32_t>(BnPlayerImpl::kMaxChannelLogoWords + 1)});
    EXPECT_EQ(service->transact(143, data, &reply), BAD_VALUE);
    EXPECT_TRUE(service->calls().empty());
    Parcel negative;
    // A count of -1 has to be refused too; as an unsigned number it would be 4294967295 words.
    buildRequest(negative, {-1});
    EXPECT_EQ(service->transact(143, negative, &reply), BAD_VALUE);
}

TEST(PlayerParcelOps, LogoDataIsOneRawBlockThenTheSizes) {
    RelayedPlayer rp;
    rp.service->result = 1;
    rp.service->outInts = {48, 27};
    rp.service->bytes.assign(kDtvLogoDataSize, 0x42);
    // The extra last byte is a guard: it starts at 0 and must stay 0 while the bytes before it
    // become 0x42.
    std::vector<uint8_t> buf(kDtvLogoDataSize + 1, 0);
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(rp.proxy->getLogoData(buf.data(), w, h));
    EXPECT_EQ(rp.relay->last().code, 106u);
    // 2596 bytes of logo, then 12 bytes for three words: width, height and result. 2596 is a
    // multiple of four, so the raw block needs no padding.
    EXPECT_EQ(rp.relay->last().reply.size(), 2596u + 12u);
    EXPECT_EQ(buf[0], 0x42);
    EXPECT_EQ(buf[kDtvLogoDataSize - 1], 0x42);
    EXPECT_EQ(buf[kDtvLogoDataSize], 0);
    EXPECT_EQ(w, 48u);
    EXPECT_EQ(h, 27u);
    EXPECT_EQ(rp.service->lastCall().ints, (std::vector<int64_t>{0, 0}));
}

TEST(PlayerParcelOps, EwbsCodesAreAppendedAfterTheCallersOwn) {
    RelayedPlayer rp;
    rp.service->result = E_EWBS_LUMO_FUN_OK;
    rp.service->outInts = {E_EWBS_LUMO_PH_REGION_NCR, E_EWBS_LUMO_PH_REGION_CAR,
                           E_EWBS_LUMO_PH_CITY_TAWITAWI};
    EN_EWBS_MENU_NAME_LUMO menu = E_EWBS_LUMO_MENU_CITY;
    // The list starts with two codes and the service supplies three, so five are expected, with
    // the caller's two still in front. The menu is overwritten, from city to region.
    std::vector<EN_EWBS_AREA_CODE_LUMO> codes = {E_LUMO_ROOT_PH_MENU, E_EWBS_LUMO_PH_NW_LUZON};
    EXPECT_EQ(rp.proxy->getEWBSInfo(E_EWBS_LUMO_PH_NW_LUZON, menu, codes), E_EWBS_LUMO_FUN_OK);
    EXPECT_EQ(rp.relay->last().code, 156u);
    EXPECT_EQ(menu, E_EWBS_LUMO_MENU_REGION);
    EXPECT_EQ(codes, (std::vector<EN_EWBS_AREA_CODE_LUMO>{
                         E_LUMO_ROOT_PH_MENU, E_EWBS_LUMO_PH_NW_LUZON, E_EWBS_LUMO_PH_REGION_NCR,
                         E_EWBS_LUMO_PH_REGION_CAR, E_EWBS_LUMO_PH_CITY_TAWITAWI}));
    // The service gets an empty list, whatever the caller holds.
    EXPECT_EQ(rp.service->lastCall().ints, (std::vector<int64_t>{256, 0}));
}

TEST(PlayerParcelOps, EwbsCountFromTheReplyIsBounded) {
    struct Row {
        const char* what;
        std::vector<int32_t> reply;  // menu, count, codes..., result
        size_t appended;
        int32_t result;
    };
    std::vector<int32_t> many = {1, 200};
    // The 200 codes run from 768 to 784 and repeat, so duplicates count towards the limit like
    // other codes.
    for (int i = 0; i < 200; ++i) many.push_back(768 + i % 17);
    many.push_back(2);
    // With -5 no code is read, so the next word, 768, is taken as the result. With 1000000 the two
    // codes present are appended, and the result, read past the end, is 0. With 200 the first 139
    // are kept and the other 61 are read past, so the closing 2 is still found.
    const Row rows[] = {
        {"negative count appends none", {1, -5, 768, 0}, 0, 768},
        {"zero count", {1, 0, 1}, 0, 1},
        {"count beyond the reply", {1, 1000000, 768, 769}, 2, 0},
        {"count above the enumeration is cut, the result still lands", many, 139, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProxyOver<IPlayerImpl> over;
        over.binder->setReply(Reply::int32s(row.reply));
        EN_EWBS_MENU_NAME_LUMO menu = E_EWBS_LUMO_MENU_ZONE;
        std::vector<EN_EWBS_AREA_CODE_LUMO> codes;
        EXPECT_EQ(over.proxy->getEWBSInfo(0, menu, codes), row.result);
        EXPECT_EQ(codes.size(), row.appended);
    }
}

TEST(PlayerParcelOps, BissKeyBytesArriveAsSent) {
    RelayedPlayer rp;
    rp.service->result = 1;
    // Each byte travels as a word of its own after the two numbers and the length. 0x80 and 0xFF
    // must arrive as 128 and 255; sign extension would turn them into -128 and -1.
    const uint8_t key[] = {0x00, 0x80, 0xFF, 0x7F};
    EXPECT_TRUE(rp.proxy->setProgramBISSKeyByNumber(65535, 255, key, 4));
    EXPECT_EQ(wordsOf(rp.relay->last().request, playerTokenSize()),
              (std::vector<int32_t>{65535, 255, 4, 0x00, 0x80, 0xFF, 0x7F}));
    EXPECT_EQ(rp.service->bytes, (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0x7F}));
}

}  // namespace
