// The picture records that one codec writes and reads, against the words the
// protocol fixes, every field distinct and filling its width: Written checks
// what the real proxy or stub puts on the wire, Read what the real stub or
// proxy takes from exactly those words.
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PictureDoubles.h"
#include "FieldPairs.h"
#include "SharedRecords.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::WireTap;

namespace {

// Turns raw bytes into the int32 words they hold in host byte order, filling up the last word with
// zero bytes. Five bytes grow to (5 + 3) / 4 * 4 = 8 and give two words. Empty input gives no
// words and skips memcpy, whose pointers could then be null.
std::vector<int32_t> wordsOfBytes(std::vector<uint8_t> bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    std::vector<int32_t> words(bytes.size() / 4);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// A record in a reply: the service's out-values and result, the proxy call
// that checks every field it got, and the reply's words.
struct ReplyRecord {
    uint32_t code;
    std::vector<int32_t> outs;
    // Appears in reply only where the operation sends a result: kUltraBlackWhiteGet answers 0, and
    // its reply is just the two levels.
    int32_t answer;
    std::function<void(IPictureManager&)> callAndCheck;
    // The whole reply, so a stub that adds or drops a word fails the comparison too.
    std::vector<int32_t> reply;
};

// Sends the call through a real proxy and the tap into the real stub, then compares the reply
// bytes the tap kept. The double must have its out-values and result before the call. callAndCheck
// tests the fields as well, so a wrong word can fail in both places.
void expectStubWrites(const ReplyRecord& r) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    service->outs = r.outs;
    service->answer = r.answer;
    sp<WireTap> tap = new WireTap(service);
    r.callAndCheck(*interface_cast<IPictureManager>(tap));
    // Ends the helper when the call count is wrong, before lastCall and lastReplyBytes are used.
    ASSERT_EQ(tap->callCount(), 1u);
    EXPECT_EQ(tap->lastCall().code, r.code);
    EXPECT_EQ(wordsOfBytes(tap->lastReplyBytes()), r.reply);
}

// The canned reply keeps the stub out of the path. A field order that proxy and stub both got
// wrong in the same way would survive a round trip but fails here.
void expectProxyReads(const ReplyRecord& r) {
    ProxyOver<IPictureManager> over;
    over.binder->setReply(r.code, Reply::int32s(r.reply));
    r.callAndCheck(*over.proxy);
    EXPECT_EQ(over.binder->callCount(), 1u);
}

// A record in a request: the proxy call, its words after the token, and the
// values the service gets from exactly those words.
struct RequestRecord {
    uint32_t code;
    std::function<void(IPictureManager&)> call;
    std::vector<int32_t> request;
    std::vector<int32_t> seen;
};

// No reply is set and the call's result is ignored, as only the request matters here.
void expectProxyWrites(const RequestRecord& r) {
    ProxyOver<IPictureManager> over;
    r.call(*over.proxy);
    EXPECT_TRUE(isCall(over.binder->lastCall(), r.code, IPictureManager::descriptor, r.request));
}

// Builds the request by hand, so no proxy can make up for a stub's mistake. The token goes first,
// ahead of the argument words, because the stub checks it before it serves the call.
void expectStubReads(const RequestRecord& r) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(IPictureManager::descriptor);
    for (int32_t w : r.request) data.writeInt32(w);
    ASSERT_EQ(service->transact(r.code, data, &reply), NO_ERROR);
    EXPECT_EQ(service->args, r.seen);
}

// Six distinct values above 127 show both a swap and a wrong sign: 0xF1 read as a signed byte
// would arrive as -15 instead of 241.
const RequestRecord kColorTemp = {
    22,
    [](IPictureManager& p) {
        PQL_COLOR_TEMP_DATA t = {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6};
        p.setColorTemperature(t);
    },
    {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6},
    {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6}};

// Values near the top of 16 bits show a field read too narrow or with a sign: 65001 would become
// 233 as a byte and -535 as an int16.
const RequestRecord kColorTempEx = {
    103,
    [](IPictureManager& p) {
        PQL_COLOR_TEMPEX_DATA t = {65001, 65002, 65003, 65004, 65005, 65006};
        p.setColorTemperatureEX(t);
    },
    {65001, 65002, 65003, 65004, 65005, 65006},
    {65001, 65002, 65003, 65004, 65005, 65006}};

const RequestRecord kUltraBlackWhiteSet = {
    139, [](IPictureManager& p) { p.setUltraBlackWhite(ST_ULTRA_BLACK_WHITE{0xF1, 0xE2}); },
    {0xF1, 0xE2}, {0xF1, 0xE2}};

const ReplyRecord kUltraBlackWhiteGet = {
    138, {0xF1, 0xE2}, 0,
    [](IPictureManager& p) {
        ST_ULTRA_BLACK_WHITE bw = p.getUltraBlackWhite();
        EXPECT_EQ(bw.u8UltraBlackLevel, 0xF1);
        EXPECT_EQ(bw.u8UltraWhiteLevel, 0xE2);
    },
    {0xF1, 0xE2}};

// Two entries after the count; the double serves its own list (below).
const ReplyRecord kTimings = {
    107, {}, 2,
    [](IPictureManager& p) {
        // The capacity of 3 is one more than the reply holds, so the returned 2 has to come from
        // the reply's count.
        St_Timing_Info list[3] = {};
        EXPECT_EQ(p.GetSupportedTimingList(list, 3), 2);
        auto fieldsOf = [](const St_Timing_Info& t) {
            return std::vector<int64_t>{t.u16HResolution, t.u16VResolution, t.u16FrameRate,
                                        t.bProgressiveMode, t.u16TimingID};
        };
        EXPECT_EQ(fieldsOf(list[0]), (std::vector<int64_t>{65001, 65002, 65003, 1, 65005}));
        EXPECT_EQ(fieldsOf(list[1]), (std::vector<int64_t>{65011, 65012, 65013, 0, 65015}));
    },
    {2, 65001, 65002, 65003, 1, 65005, 65011, 65012, 65013, 0, 65015}};

// These values lie above the int32 range. As a word 4000000001 is 4000000001 - 4294967296 =
// -294967295, and the unsigned field has to give the large number back.
const ReplyRecord kRgb = {
    59, {int32_t(4000000001u), int32_t(4000000002u), int32_t(4000000003u)}, 0,
    [](IPictureManager& p) {
        // The starting values differ from the reply's, so a component the proxy leaves alone fails
        // the check.
        GET_RGB_DATA rgb = {11, 12, 13};
        p.getPixelRgb(PIXEL_STAGE_AFTER_OSD, -2, 3, 1, rgb);
        EXPECT_EQ((std::vector<int64_t>{rgb.u32r, rgb.u32g, rgb.u32b}),
                  (std::vector<int64_t>{4000000001LL, 4000000002LL, 4000000003LL}));
    },
    {int32_t(4000000001u), int32_t(4000000002u), int32_t(4000000003u)}};

// One word per field in field order, with the flag last. This vector must stay defined above
// kPixelInfo, which copies it while the namespace-scope objects are being initialised from top to
// bottom.
const std::vector<int32_t> kPixelInfoWords = {
    int32_t(4000000001u), 65002, PIXEL_STAGE_AFTER_OSD, 65004, 65005, 65006, 65007, 65008, 65009,
    65010, 65011, 65012, 65013, 65014, int32_t(4000000015u), int32_t(4000000016u),
    int32_t(4000000017u), 1};

// Joins two word lists end to end, not element by element. The left side is a copy, so the shared
// lists keep their contents.
std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ReplyRecord kPixelInfo = {
    74, kPixelInfoWords, 1,
    [](IPictureManager& p) {
        Screen_Pixel_Info i{};
        // The window sent differs from the 65005 to 65008 that come back, so a proxy that keeps
        // the caller's window fails.
        i.u16XStart = 21;
        i.u16XEnd = 23;
        i.u16YStart = 22;
        i.u16YEnd = 24;
        EXPECT_TRUE(p.getPixelInfo(&i));
        EXPECT_EQ((std::vector<int64_t>{i.u32ReportPixelInfo_Version, i.u16ReportPixelInfo_Length,
                                        i.enStage, i.u16RepWinColor, i.u16XStart, i.u16XEnd,
                                        i.u16YStart, i.u16YEnd, i.u16RCrMin, i.u16RCrMax,
                                        i.u16GYMin, i.u16GYMax, i.u16BCbMin, i.u16BCbMax,
                                        i.u32RCrSum, i.u32GYSum, i.u32BCbSum, i.bShowRepWin}),
                  (std::vector<int64_t>{4000000001LL, 65002, PIXEL_STAGE_AFTER_OSD, 65004, 65005,
                                        65006, 65007, 65008, 65009, 65010, 65011, 65012, 65013,
                                        65014, 4000000015LL, 4000000016LL, 4000000017LL, 1}));
    },
    kPixelInfoWords + std::vector<int32_t>{1}};

// Reads the record as an array of bool. That holds only while T has nothing but bool members and a
// bool takes one byte, which makes sizeof(T) the number of flags.
template <typename T>
std::vector<int32_t> flagsOf(const T& record) {
    const bool* b = reinterpret_cast<const bool*>(&record);
    return std::vector<int32_t>(b, b + sizeof(T));
}

// Rows of a record of n flags: one per pattern of lumo::test::flagPatterns,
// so that every two flags differ in some row; each row's words are its flags
// in field order, then the result.
template <typename T>
std::vector<ReplyRecord> flagRows(uint32_t code, bool (IPictureManager::*get)(T*)) {
    std::vector<ReplyRecord> rows;
    std::vector<lumo::test::FieldRow> seen;
    for (const std::vector<bool>& pattern : lumo::test::flagPatterns(sizeof(T))) {
        const std::vector<int32_t> flags(pattern.begin(), pattern.end());
        // The lambda keeps its own copies of get and flags, because the row is called long after
        // this loop has ended.
        rows.push_back({code, flags, 1,
                        [get, flags](IPictureManager& p) {
                            T s{};
                            EXPECT_TRUE((p.*get)(&s));
                            EXPECT_EQ(flagsOf(s), flags);
                        },
                        flags + std::vector<int32_t>{1}});
        lumo::test::FieldRow row;
        for (size_t i = 0; i < flags.size(); ++i) row.emplace_back(("flag " + std::to_string(i)).c_str(), flags[i] != 0);
        seen.push_back(row);
    }
    // Checks that the patterns do their job: if two flags matched in every row, swapping them on
    // the wire would go unseen.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(seen));
    return rows;
}

// Built on first use and then shared, so the expectation inside flagRows runs within the test that
// first asks for the rows and not during start-up.
const std::vector<ReplyRecord>& advancedColorRows() {
    static const std::vector<ReplyRecord> rows = flagRows(129, &IPictureManager::getAdvanceColorIniSetting);
    return rows;
}
const std::vector<ReplyRecord>& ireRows() {
    static const std::vector<ReplyRecord> rows = flagRows(136, &IPictureManager::getGammaIniSetting);
    return rows;
}

// Fills three arrays that start at 0, 0x80 and 0xFF, with the last one counting down, so swapped
// arrays show. Indexes past 255 wrap: element 256 of NormalGammaR is 0 again. The loop must cover
// all 386 elements, as the table starts uninitialised.
GAMMA_TABLE gammaSample() {
    GAMMA_TABLE t;
    for (size_t i = 0; i < 386; ++i) {
        t.NormalGammaR[i] = uint8_t(i);
        t.NormalGammaG[i] = uint8_t(0x80 + i);
        t.NormalGammaB[i] = uint8_t(0xFF - i);
    }
    return t;
}

std::vector<uint8_t> bytesOf(const GAMMA_TABLE& t) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&t);
    return std::vector<uint8_t>(b, b + sizeof t);
}

}  // namespace

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("picturemanager")

LUMO_RAW_WORDS_TEST(PQL_COLOR_TEMP_DATA, Written) { expectProxyWrites(kColorTemp); }
LUMO_RAW_WORDS_TEST(PQL_COLOR_TEMP_DATA, Read) { expectStubReads(kColorTemp); }
LUMO_RAW_WORDS_TEST(PQL_COLOR_TEMPEX_DATA, Written) { expectProxyWrites(kColorTempEx); }
LUMO_RAW_WORDS_TEST(PQL_COLOR_TEMPEX_DATA, Read) { expectStubReads(kColorTempEx); }

// Both ways: set sends it, get answers it.
LUMO_RAW_WORDS_TEST(ST_ULTRA_BLACK_WHITE, Written) {
    expectProxyWrites(kUltraBlackWhiteSet);
    expectStubWrites(kUltraBlackWhiteGet);
}
LUMO_RAW_WORDS_TEST(ST_ULTRA_BLACK_WHITE, Read) {
    expectStubReads(kUltraBlackWhiteSet);
    expectProxyReads(kUltraBlackWhiteGet);
}

LUMO_RAW_WORDS_TEST(St_Timing_Info, Written) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    // The entries come from the double's timings and not from outs, which is why this test does
    // not use expectStubWrites.
    service->timings = {{65001, 65002, 65003, true, 65005}, {65011, 65012, 65013, false, 65015}};
    service->answer = 2;
    sp<WireTap> tap = new WireTap(service);
    kTimings.callAndCheck(*interface_cast<IPictureManager>(tap));
    EXPECT_EQ(tap->lastCall().code, kTimings.code);
    EXPECT_EQ(wordsOfBytes(tap->lastReplyBytes()), kTimings.reply);
}
LUMO_RAW_WORDS_TEST(St_Timing_Info, Read) { expectProxyReads(kTimings); }

LUMO_RAW_WORDS_TEST(GET_RGB_DATA, Written) { expectStubWrites(kRgb); }
LUMO_RAW_WORDS_TEST(GET_RGB_DATA, Read) { expectProxyReads(kRgb); }
LUMO_RAW_WORDS_TEST(Screen_Pixel_Info, Written) { expectStubWrites(kPixelInfo); }
LUMO_RAW_WORDS_TEST(Screen_Pixel_Info, Read) { expectProxyReads(kPixelInfo); }
// Sixteen and ten flags: five and four rows tell every two flags apart.
LUMO_RAW_WORDS_TEST(ST_LUMO_ADVANCED_COLOR_SETTING, Written) {
    // Pins the number of rows. An empty list would let the loop below pass without checking
    // anything.
    ASSERT_EQ(advancedColorRows().size(), 5u);
    for (const ReplyRecord& r : advancedColorRows()) expectStubWrites(r);
}
LUMO_RAW_WORDS_TEST(ST_LUMO_ADVANCED_COLOR_SETTING, Read) {
    for (const ReplyRecord& r : advancedColorRows()) expectProxyReads(r);
}
LUMO_RAW_WORDS_TEST(ST_LUMO_IRE_SETTING, Written) {
    ASSERT_EQ(ireRows().size(), 4u);
    for (const ReplyRecord& r : ireRows()) expectStubWrites(r);
}
LUMO_RAW_WORDS_TEST(ST_LUMO_IRE_SETTING, Read) {
    for (const ReplyRecord& r : ireRows()) expectProxyReads(r);
}

// The raw image: 1158 bytes in field order, two zero bytes of padding.
LUMO_RAW_WORDS_TEST(GAMMA_TABLE, Written) {
    const GAMMA_TABLE table = gammaSample();
    std::vector<uint8_t> padded = bytesOf(table);
    // 3 * 386 = 1158 bytes do not fill whole words; 1160 bytes make 290.
    padded.resize(1160, 0);
    ProxyOver<IPictureManager> over;
    GAMMA_TABLE sent = table;
    over.proxy->setScalerGammaTable(&sent);
    EXPECT_TRUE(isCall(over.binder->lastCall(), 97, IPictureManager::descriptor,
                       wordsOfBytes(padded)));
}
LUMO_RAW_WORDS_TEST(GAMMA_TABLE, Read) {
    const GAMMA_TABLE table = gammaSample();
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(IPictureManager::descriptor);
    // Parcel's write pads the block to a multiple of four by itself, so the padding is not added
    // by hand.
    data.write(&table, sizeof table);
    ASSERT_EQ(service->transact(97, data, &reply), NO_ERROR);
    // The service must get the 1158 table bytes without the padding.
    EXPECT_EQ(service->bytes, bytesOf(table));
}
