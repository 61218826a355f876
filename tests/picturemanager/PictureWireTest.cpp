// The picture protocol end to end in one process: real proxies over a tap,
// real stubs behind it, service-side doubles answering.
#include <algorithm>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <log/log.h>

#include "FieldPairs.h"
#include "PictureDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

// One call and what must be seen at each stage: the request on the wire, the arguments at the
// service, the reply and the caller's values. Rows fill these fields by position, so the trailing
// ones can be left out but not skipped; a row that needs text writes an empty outs before it.
struct OpRow {
    const char* name;
    uint32_t code;
    // The result the double returns. For an operation without a result the rows put 0.
    int32_t answer;
    std::function<void(IPictureManager&)> callAndCheck;
    // The words after the interface token, compared in full, so an extra or missing argument
    // fails.
    std::vector<int32_t> request;
    // The integer arguments as the double recorded them. They can differ from the request:
    // calGammaTable sends a table and a mode, but only the mode, 7, is listed here.
    std::vector<int32_t> seen;
    std::vector<int32_t> outs = {};  // the service's out-values, in order
    const char* text = nullptr;      // the string the service saw
    std::vector<int32_t> reply = {};  // when given: the words the stub answered
};

// Rounds the length up to whole words with zero bytes, so 1158 bytes become 1160 and 290 words.
// The emptiness test keeps memcpy away from pointers that may be null.
std::vector<int32_t> wordsOfBytes(std::vector<uint8_t> bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    std::vector<int32_t> words(bytes.size() / 4);
    if (!words.empty()) memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// Each row: one call through a real proxy over a tap into the real stub.
void runRows(const std::vector<OpRow>& rows) {
    {
        // Checks the table itself before any call is made. If two words of a request held the same
        // value, swapping the two arguments would still match the row.
        std::vector<lumo::test::FieldRow> words;
        // Blocks (gamma tables and the like) repeat their byte patterns within one
        // array; they are compared byte for byte against their own fill instead.
        for (const auto& r : rows) {
            // The limit of 64 words keeps the 48-word contrast curves in this check and leaves out
            // the gamma tables, which take 290 words or more.
            if (r.request.size() <= 64) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        }
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const OpRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new double and a new tap for each row let the counts below be exactly one and keep
        // recorded arguments from leaking into the next row.
        sp<PictureOpsDouble> service = new PictureOpsDouble();
        service->answer = row.answer;
        service->outs = row.outs;
        // Set for every row but looked at only by the getPanelWidthHeight row, whose numbers come
        // from here and not from outs.
        service->panel = {3840, 2160};
        sp<WireTap> tap = new WireTap(service);
        sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
        // Checks what the caller gets back. The request and the service's side are examined
        // afterwards from what the tap and the double recorded.
        row.callAndCheck(*proxy);
        // A failed ASSERT leaves runRows altogether, so the remaining rows of the table do not
        // run. The EXPECT lines below let the loop go on.
        ASSERT_EQ(tap->callCount(), 1u);
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IPictureManager::descriptor, row.request));
        // Tells a served call from one the stub turned down, which matters for rows whose expected
        // result is 0 or false and would look the same to the caller.
        EXPECT_EQ(service->calls, 1);
        EXPECT_EQ(service->args, row.seen);
        if (row.text != nullptr) {
            EXPECT_EQ(service->text, row.text);
        }
        // An empty list means "not checked", so a row cannot use this field to demand an empty
        // reply.
        if (!row.reply.empty()) {
            EXPECT_EQ(wordsOfBytes(tap->lastReplyBytes()), row.reply);
        }
    }
}

// Copies the parcel's contents from its start, whatever its read position is, so the parcel can
// still be read afterwards. Bytes beyond the last whole word are dropped.
std::vector<int32_t> wordsIn(const Parcel& p) {
    std::vector<int32_t> words(p.dataSize() / 4);
    if (!words.empty()) memcpy(words.data(), p.data(), words.size() * 4);
    return words;
}

// The int32 words a parcel body comes to.
std::vector<int32_t> wordsOf(const std::function<void(Parcel&)>& body) {
    // The parcel encodes the body itself, which lets the string rows state their expected words
    // without spelling out how a string is laid out.
    Parcel p;
    body(p);
    return wordsIn(p);
}

// Appends b to a copy of a. The rows use it to put the result word behind a list of fields.
std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// true, false, true, ... for n flags.
std::vector<int32_t> alternatingFlags(size_t n) {
    std::vector<int32_t> v(n);
    // Even positions are 1 and odd ones 0, so an even n ends on a 0: flag 15 of sixteen and flag 9
    // of ten are both false.
    for (size_t i = 0; i < n; ++i) v[i] = i % 2 == 0;
    return v;
}

// The bool fields of a record of n flags, as 0 or 1.
std::vector<int32_t> flagsOf(const void* record, size_t n) {
    // The caller must pass a record made of bool members alone and an n no larger than its size;
    // nothing here checks either.
    const bool* b = static_cast<const bool*>(record);
    return std::vector<int32_t>(b, b + n);
}

// Counts up from the first value. The second argument is a length and not an end: iota(100, 16)
// runs from 100 to 115.
std::vector<int32_t> iota(int32_t from, size_t n) {
    std::vector<int32_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = from + int32_t(i);
    return v;
}

// The operation codes are written as plain numbers, so renumbering an operation fails here even
// when proxy and stub still agree with each other.
TEST(PictureWire, WindowOverscanFreezeAndAspectRatioCarryTheirValues) {
    // Arguments in one row differ from each other to show swaps, as in setCropWindow with 1080,
    // 1920, 20, 10. isOverscanEnabled answers 5 and must still read as true. setOsdWindow mixes a
    // signed -2 with 16-bit values above 32767, which have to travel as 65535 and 32768 and not as
    // negative words.
    const OpRow rows[] = {
        {"disconnect", 1, 0, [](IPictureManager& p) { p.disconnect(); }, {}, {}},
        {"disableOverScan", 3, 0, [](IPictureManager& p) { p.disableOverScan(); }, {}, {}},
        {"disableWindow", 4, 0, [](IPictureManager& p) { p.disableWindow(); }, {}, {}},
        {"enableOverScan", 6, 0, [](IPictureManager& p) { p.enableOverScan(); }, {}, {}},
        {"enableWindow", 7, 0, [](IPictureManager& p) { p.enableWindow(); }, {}, {}},
        {"freezeImage", 8, 1, [](IPictureManager& p) { EXPECT_TRUE(p.freezeImage()); }, {}, {}},
        {"getPanelWidthHeight",
         14,
         0,
         [](IPictureManager& p) {
             // Starts at 1 by 1, so a panel size the proxy fails to store is noticed.
             PanelProperty panel{1, 1};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 3840u);
             EXPECT_EQ(panel.height, 2160u);
         },
         {},
         {}},
        {"IsImageFreezed",
         16,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.IsImageFreezed()); },
         {},
         {}},
        {"isOverscanEnabled",
         17,
         5,
         [](IPictureManager& p) { EXPECT_TRUE(p.isOverscanEnabled()); },
         {},
         {}},
        {"scaleWindow", 18, 1, [](IPictureManager& p) { EXPECT_TRUE(p.scaleWindow()); }, {}, {}},
        {"selectWindow",
         19,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.selectWindow(2)); },
         {2},
         {2}},
        {"setAspectRatio", 20, 0, [](IPictureManager& p) { p.setAspectRatio(64); }, {64}, {64}},
        {"getAspectRatio",
         80,
         12,
         [](IPictureManager& p) { EXPECT_EQ(p.getAspectRatio(), 12); },
         {},
         {}},
        {"setCropWindow",
         23,
         0,
         [](IPictureManager& p) { p.setCropWindow(1080, 1920, 20, 10); },
         {1080, 1920, 20, 10},
         {1080, 1920, 20, 10}},
        {"setDisplayWindow",
         25,
         0,
         [](IPictureManager& p) { p.setDisplayWindow(720, 1280, -1, 7); },
         {720, 1280, -1, 7},
         {720, 1280, -1, 7}},
        {"setOverscan",
         32,
         0,
         [](IPictureManager& p) { p.setOverscan(1, 2, 3, 4); },
         {1, 2, 3, 4},
         {1, 2, 3, 4}},
        {"setWindowInvisible", 41, 0, [](IPictureManager& p) { p.setWindowInvisible(); }, {}, {}},
        {"setWindowVisible", 42, 0, [](IPictureManager& p) { p.setWindowVisible(); }, {}, {}},
        {"unFreezeImage",
         43,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.unFreezeImage()); },
         {},
         {}},
        {"disableOsdWindow",
         45,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.disableOsdWindow(3)); },
         {3},
         {3}},
        {"disableAllOsdWindow",
         46,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.disableAllOsdWindow()); },
         {},
         {}},
        {"setOsdWindow zero-extends its 16-bit values",
         47,
         1,
         [](IPictureManager& p) { EXPECT_TRUE(p.setOsdWindow(-2, 65535, 1920, 0, 32768)); },
         {-2, 65535, 1920, 0, 32768},
         {-2, 65535, 1920, 0, 32768}},
        {"moveWindow", 52, 1, [](IPictureManager& p) { EXPECT_TRUE(p.moveWindow()); }, {}, {}},
    };
    // The two pointers select vector's range constructor, which copies the array's rows; a pointer
    // cannot turn into an OpRow.
    runRows({std::begin(rows), std::end(rows)});
}

using P = IPictureManager;

// Signed picture values must keep their sign in the 32-bit word, while colour temperatures are
// unsigned and must not gain one. The rows use negative numbers for the former and values with the
// top bit set for the latter.
TEST(PictureWire, PictureModeColourAndHdmiCarryTheirValues) {
    // The two brightness setters differ in code and width: code 33 takes one 16-bit value, and
    // code 34 takes a location and a value of 70000, which would not fit into 16 bits.
    runRows({
        {"brightness, 16-bit",
         33,
         0,
         [](P& p) { p.setPictureModeBrightness(int16_t(-5)); },
         {-5},
         {-5}},
        {"brightness by location",
         34,
         0,
         [](P& p) { p.setPictureModeBrightness(3, 70000); },
         {3, 70000},
         {3, 70000}},
        {"GetPictureModeBrightness",
         75,
         1,
         [](P& p) {
             // The getters return the value through a pointer and their success as the result. The
             // 1 here is neither the expected value nor zero, so both a skipped store and a failed
             // read show.
             int16_t v = 1;
             EXPECT_TRUE(p.GetPictureModeBrightness(&v));
             EXPECT_EQ(v, -300);
         },
         {},
         {},
         {-300}},
        {"setPictureModeColor", 35, 0, [](P& p) { p.setPictureModeColor(100); }, {100}, {100}},
        {"saturation is stored even when false",
         76,
         0,
         [](P& p) {
             // The service answers false but still supplies 42. The proxy must store the value
             // without looking at the result.
             int16_t v = 1;
             EXPECT_FALSE(p.GetPictureModeSaturation(&v));
             EXPECT_EQ(v, 42);
         },
         {},
         {},
         {42}},
        {"setPictureModeContrast", 36, 0, [](P& p) { p.setPictureModeContrast(-1); }, {-1}, {-1}},
        {"GetPictureModeContrast",
         77,
         1,
         [](P& p) {
             // 32767 is the largest int16, so it passes only if the value is not cut any further.
             int16_t v = 0;
             EXPECT_TRUE(p.GetPictureModeContrast(&v));
             EXPECT_EQ(v, 32767);
         },
         {},
         {},
         {32767}},
        {"setPictureModeSharpness", 37, 0, [](P& p) { p.setPictureModeSharpness(7); }, {7}, {7}},
        {"GetPictureModeSharpness",
         78,
         1,
         [](P& p) {
             int16_t v = 0;
             EXPECT_TRUE(p.GetPictureModeSharpness(&v));
             EXPECT_EQ(v, 12);
         },
         {},
         {},
         {12}},
        {"setPictureModeTint", 38, 0, [](P& p) { p.setPictureModeTint(-50); }, {-50}, {-50}},
        {"GetPictureModeHue",
         79,
         1,
         [](P& p) {
             // A negative out-value has to come back negative after travelling as a full word.
             int16_t v = 0;
             EXPECT_TRUE(p.GetPictureModeHue(&v));
             EXPECT_EQ(v, -20);
         },
         {},
         {},
         {-20}},
        {"setPictureModeInputSource",
         39,
         0,
         [](P& p) { p.setPictureModeInputSource(28); },
         {28},
         {28}},
        {"setColorTemperature",
         22,
         0,
         [](P& p) {
             // 255 and 128 have the top bit of a byte set. Sent with a sign they would appear on
             // the wire as -1 and -128.
             PQL_COLOR_TEMP_DATA t = {255, 1, 2, 3, 4, 128};
             p.setColorTemperature(t);
         },
         {255, 1, 2, 3, 4, 128},
         {255, 1, 2, 3, 4, 128}},
        {"setColorTemperatureEX zero-extends",
         103,
         0,
         [](P& p) {
             // The same check at 16 bits: 65535 and 32768 must stay positive words.
             PQL_COLOR_TEMPEX_DATA t = {65535, 1, 2, 3, 4, 32768};
             p.setColorTemperatureEX(t);
         },
         {65535, 1, 2, 3, 4, 32768},
         {65535, 1, 2, 3, 4, 32768}},
        {"setColorRange", 48, 0, [](P& p) { p.setColorRange(true); }, {1}, {1}},
        {"autoHDMIColorRange", 73, 1, [](P& p) { EXPECT_TRUE(p.autoHDMIColorRange()); }, {}, {}},
        {"getHDMIColorFormat", 102, 2, [](P& p) { EXPECT_EQ(p.getHDMIColorFormat(), 2); }, {}, {}},
        {"setHdmiPc", 92, 1, [](P& p) { EXPECT_TRUE(p.setHdmiPc(true)); }, {1}, {1}},
        {"getHdmiPc", 93, 1, [](P& p) { EXPECT_TRUE(p.getHdmiPc()); }, {}, {}},
        {"getCustomerPqRuleNumber",
         49,
         3,
         [](P& p) { EXPECT_EQ(p.getCustomerPqRuleNumber(), 3); },
         {},
         {}},
        {"getStatusNumberByCustomerPqRule",
         50,
         4,
         [](P& p) { EXPECT_EQ(p.getStatusNumberByCustomerPqRule(2), 4); },
         {2},
         {2}},
        {"setStatusByCustomerPqRule",
         51,
         1,
         [](P& p) { EXPECT_TRUE(p.setStatusByCustomerPqRule(1, 2)); },
         {1, 2},
         {1, 2}},
    });
}

// Besides single values this covers the two curve operations, which move blocks of fixed size
// whose length is not sent in the request.
TEST(PictureWire, BacklightDlcNoiseReductionAndPatternCarryTheirValues) {
    // Static, so the captureless lambda in the table can use them. Each array has one element more
    // than the 16 that are sent; the last ones, 16, 116 and -17, must not appear in the request.
    static int32_t normal[17], light[17], dark[17];
    for (int i = 0; i < 17; ++i) {
        normal[i] = i;
        light[i] = 100 + i;
        dark[i] = -(i + 1);
    }
    // The expected block is 3 * 16 = 48 words: 0 to 15, then 100 to 115, then -1 to -16. The three
    // ranges do not overlap, so a curve sent in the wrong place shows at once.
    std::vector<int32_t> curves = iota(0, 16);
    for (int i = 0; i < 16; ++i) curves.push_back(100 + i);
    for (int i = 0; i < 16; ++i) curves.push_back(-(i + 1));
    // The output pattern row passes int16_t(40000), which is 40000 - 65536 = -25536, and that is
    // the word expected on the wire. A minimum backlight of 0 is also what a failed call reads, so
    // there it is the service's call count that proves the call arrived.
    runRows({
        {"getBacklight", 9, 70, [](P& p) { EXPECT_EQ(p.getBacklight(), 70); }, {}, {}},
        {"getBacklightMaxValue",
         10,
         100,
         [](P& p) { EXPECT_EQ(p.getBacklightMaxValue(), 100); },
         {},
         {}},
        {"getBacklightMinValue",
         11,
         0,
         [](P& p) { EXPECT_EQ(p.getBacklightMinValue(), 0); },
         {},
         {}},
        {"setBacklight", 21, 0, [](P& p) { p.setBacklight(55); }, {55}, {55}},
        {"enableBacklight", 53, 0, [](P& p) { p.enableBacklight(); }, {}, {}},
        {"disableBacklight", 54, 0, [](P& p) { p.disableBacklight(); }, {}, {}},
        {"disableDlc", 2, 0, [](P& p) { p.disableDlc(); }, {}, {}},
        {"enableDlc", 5, 0, [](P& p) { p.enableDlc(); }, {}, {}},
        {"getDlcAverageLuma", 15, -7, [](P& p) { EXPECT_EQ(p.getDlcAverageLuma(), -7); }, {}, {}},
        {"getDynamicContrastCurve reads 32 values",
         13,
         1,
         [](P& p) {
             // One element longer than the curve. The last one keeps its -1 only if the proxy
             // writes exactly 32 values.
             int32_t curve[33];
             std::fill(std::begin(curve), std::end(curve), -1);
             EXPECT_TRUE(p.getDynamicContrastCurve(curve));
             EXPECT_EQ(std::vector<int32_t>(curve, curve + 32), iota(1, 32));
             EXPECT_EQ(curve[32], -1);
         },
         {},
         {},
         iota(1, 32)},
        {"setDynamicContrastCurve sends 64 bytes of each, normal first", 26, 0,
         [](P& p) { p.setDynamicContrastCurve(normal, light, dark); }, curves, curves},
        {"setFilm", 27, 0, [](P& p) { p.setFilm(2); }, {2}, {2}},
        {"setMfc middle is 3", 28, 0, [](P& p) { p.setMfc(E_MFC_MIDDLE); }, {3}, {3}},
        {"setMpegNoiseReduction",
         29,
         1,
         [](P& p) { EXPECT_TRUE(p.setMpegNoiseReduction(2)); },
         {2},
         {2}},
        {"setNoiseReduction", 30, 0, [](P& p) { EXPECT_FALSE(p.setNoiseReduction(7)); }, {7}, {7}},
        {"getDemoMode", 12, 4, [](P& p) { EXPECT_EQ(p.getDemoMode(), 4); }, {}, {}},
        {"setDemoMode", 24, 0, [](P& p) { p.setDemoMode(1); }, {1}, {1}},
        {"setOutputPattern colours are signed 16-bit",
         31,
         0,
         [](P& p) { p.setOutputPattern(true, 0, 255, int16_t(40000)); },
         {1, 0, 255, -25536},
         {1, 0, 255, -25536}},
        {"setDebugMode", 44, 0, [](P& p) { p.setDebugMode(true); }, {1}, {1}},
    });
}

// Here the small result types matter: a resolution is negative as -56 in both directions, whereas
// the timing id 65535 must not turn into -1.
TEST(PictureWire, OutputModesTimingAndPanelCarryTheirValues) {
    // is4K2KMode passes false and gets true, so an echo of the argument cannot be mistaken for the
    // result. The panelInitial row leaves seen empty, because its only argument is a string; that
    // one is checked through text.
    runRows({
        {"setResolution", 67, 0, [](P& p) { p.setResolution(-3); }, {-3}, {-3}},
        {"getResolution", 68, -56, [](P& p) { EXPECT_EQ(p.getResolution(), -56); }, {}, {}},
        {"setReproduceRate", 69, 0, [](P& p) { p.setReproduceRate(50); }, {50}, {50}},
        {"getReproduceRate", 70, 60, [](P& p) { EXPECT_EQ(p.getReproduceRate(), 60); }, {}, {}},
        {"enter4K2KMode", 71, 1, [](P& p) { EXPECT_TRUE(p.enter4K2KMode(true)); }, {1}, {1}},
        {"lock4K2KMode", 88, 0, [](P& p) { p.lock4K2KMode(true); }, {1}, {1}},
        {"get4K2KMode", 89, 2, [](P& p) { EXPECT_EQ(p.get4K2KMode(), 2); }, {}, {}},
        {"set4K2KMode", 90, 1, [](P& p) { EXPECT_TRUE(p.set4K2KMode(3, 4)); }, {3, 4}, {3, 4}},
        {"is4K2KMode", 85, 1, [](P& p) { EXPECT_TRUE(p.is4K2KMode(false)); }, {0}, {0}},
        {"is3DTVPlugedIn", 99, 0, [](P& p) { EXPECT_FALSE(p.is3DTVPlugedIn()); }, {}, {}},
        {"keepScalerOutput4k2k",
         91,
         1,
         [](P& p) { EXPECT_TRUE(p.keepScalerOutput4k2k(true)); },
         {1},
         {1}},
        {"panelInitial",
         94,
         1,
         [](P& p) { EXPECT_TRUE(p.panelInitial(String8("/config/panel/FullHD.ini"))); },
         wordsOf([](Parcel& d) { d.writeString8(String8("/config/panel/FullHD.ini")); }),
         {},
         {},
         "/config/panel/FullHD.ini"},
        {"setOsdResolution",
         104,
         1,
         [](P& p) { EXPECT_TRUE(p.setOsdResolution(1920, 1080)); },
         {1920, 1080},
         {1920, 1080}},
        {"lockOutputTiming", 105, 1, [](P& p) { EXPECT_TRUE(p.lockOutputTiming(4)); }, {4}, {4}},
        {"unlockOutputTiming", 106, 1, [](P& p) { EXPECT_TRUE(p.unlockOutputTiming()); }, {}, {}},
        {"GetSupportedTimingListCount",
         108,
         7,
         [](P& p) { EXPECT_EQ(p.GetSupportedTimingListCount(), 7); },
         {},
         {}},
        {"getCurrentTimingId",
         109,
         65535,
         [](P& p) { EXPECT_EQ(p.getCurrentTimingId(), 65535); },
         {},
         {}},
    });
}

TEST(PictureWire, VideoPathMotionAndPanelSignalCarryTheirValues) {
    // Two bools in one call are given opposite values where possible, as in forceFreerun with true
    // and false. The rows that mention the service's result make sure a true answer gets back to
    // the caller.
    runRows({
        {"setSwingLevel", 60, 1, [](P& p) { EXPECT_TRUE(p.setSwingLevel(-2)); }, {-2}, {-2}},
        {"forceFreerun",
         63,
         1,
         [](P& p) { EXPECT_TRUE(p.forceFreerun(true, false)); },
         {1, 0},
         {1, 0}},
        {"setLocalDimmingMode",
         64,
         1,
         [](P& p) { EXPECT_TRUE(p.setLocalDimmingMode(3)); },
         {3},
         {3}},
        {"setLocalDimmingBrightLevel",
         65,
         0,
         [](P& p) { EXPECT_FALSE(p.setLocalDimmingBrightLevel(-1)); },
         {-1},
         {-1}},
        {"turnOffLocalDimmingBacklight",
         66,
         1,
         [](P& p) { EXPECT_TRUE(p.turnOffLocalDimmingBacklight(true)); },
         {1},
         {1}},
        {"setUltraClear", 72, 1, [](P& p) { EXPECT_TRUE(p.setUltraClear(false)); }, {0}, {0}},
        {"disableAllDualWinMode gives the service's result",
         81,
         1,
         [](P& p) { EXPECT_TRUE(p.disableAllDualWinMode()); },
         {},
         {}},
        {"EnableVideoOut", 82, 0, [](P& p) { p.EnableVideoOut(true); }, {1}, {1}},
        {"setHLinearScaling",
         83,
         1,
         [](P& p) { EXPECT_TRUE(p.setHLinearScaling(true, false, 65535)); },
         {1, 0, 65535},
         {1, 0, 65535}},
        {"setMEMCMode",
         84,
         1,
         [](P& p) { EXPECT_TRUE(p.setMEMCMode(String8("MEMC_HIGH"))); },
         wordsOf([](Parcel& d) { d.writeString8(String8("MEMC_HIGH")); }),
         {},
         {},
         "MEMC_HIGH"},
        {"enableXvyccCompensation gives the service's result",
         87,
         1,
         [](P& p) { EXPECT_TRUE(p.enableXvyccCompensation(true, 2)); },
         {1, 2},
         {1, 2}},
        {"getScalerMotion", 98, 255, [](P& p) { EXPECT_EQ(p.getScalerMotion(), 255); }, {}, {}},
        {"isSupportedZoom", 100, 1, [](P& p) { EXPECT_TRUE(p.isSupportedZoom()); }, {}, {}},
        {"setxvYCCEnable",
         101,
         1,
         [](P& p) { EXPECT_TRUE(p.setxvYCCEnable(true, -2)); },
         {1, -2},
         {1, -2}},
        {"GetMfcDemoMode",  // the flag false beside a true result
         121,
         1,
         [](P& p) {
             // The starting values are the opposite of what is expected. The reply carries mode,
             // then flag, then result, and with 0 before 1 a proxy that mixed up the last two
             // would return false and set the flag.
             int8_t mode = 0;
             bool reverse = true;
             EXPECT_TRUE(p.GetMfcDemoMode(&mode, &reverse));
             EXPECT_EQ(mode, -3);
             EXPECT_FALSE(reverse);
         },
         {},
         {},
         {-3, 0},
         nullptr,
         {-3, 0, 1}},
        {"GetMfcDemoMode from a service that sets nothing",
         121,
         0,
         [](P& p) {
             // With no out-values supplied the stub still sends both fields, as zeros. The
             // caller's 9 and true are overwritten even though the result is false.
             int8_t mode = 9;
             bool reverse = true;
             EXPECT_FALSE(p.GetMfcDemoMode(&mode, &reverse));
             EXPECT_EQ(mode, 0);
             EXPECT_FALSE(reverse);
         },
         {},
         {}},
        {"SetMfcDemoMode",
         122,
         1,
         [](P& p) { EXPECT_TRUE(p.SetMfcDemoMode(5, true)); },
         {5, 1},
         {5, 1}},
        {"GetMfcLevel", 123, -1, [](P& p) { EXPECT_EQ(p.GetMfcLevel(), -1); }, {}, {}},
        {"SetMfcLevel", 124, 1, [](P& p) { EXPECT_TRUE(p.SetMfcLevel(2)); }, {2}, {2}},
    });
}

// Covers requests whose length depends on an argument, where the count in the request has to agree
// with the words that follow or come back.
TEST(PictureWire, LumaStatisticsPixelProbeAndTestPatternCarryTheirValues) {
    // The same eighteen words serve as the double's out-values and, with the result behind them,
    // as the expected reply.
    const std::vector<int32_t> pixelInfo = {int32_t(4000000001u), 65002, PIXEL_STAGE_AFTER_OSD,
                                            65004, 65005, 65006, 65007, 65008, 65009, 65010,
                                            65011, 65012, 65013, 65014, int32_t(4000000015u),
                                            int32_t(4000000016u), int32_t(4000000017u), 1};
    // The third word must never be sent. Five bytes need two words, and the second one goes out
    // whole as 0x55667788, although the length in the request stays 5. Eight bytes fill the same
    // two words exactly. With a length of 0 the pointer may be null.
    static const int32_t para[3] = {0x11223344, 0x55667788, 0x99};
    runRows({
        {"test pattern of 5 bytes sends 2 words",
         120,
         0,
         [](P& p) { p.generateTestPattern(ZQ_OP_PATTERN_MODE, 5, const_cast<int32_t*>(para)); },
         {4, 5, 0x11223344, 0x55667788},
         {4, 5, 0x11223344, 0x55667788}},
        {"test pattern of 8 bytes sends 2 words",
         120,
         0,
         [](P& p) { p.generateTestPattern(ZELT_PATTERN_MODE, 8, const_cast<int32_t*>(para)); },
         {0, 8, 0x11223344, 0x55667788},
         {0, 8, 0x11223344, 0x55667788}},
        {"test pattern of 0 bytes sends none",
         120,
         0,
         [](P& p) { p.generateTestPattern(ZQ_MOD_PATTERN_MODE, 0, nullptr); },
         {7, 0},
         {7, 0}},
        {"getDlcLumArray",
         55,
         0,
         [](P& p) {
             // Four values are asked for and the fifth element guards the end of the array.
             int32_t lum[5] = {-1, -1, -1, -1, -1};
             p.getDlcLumArray(lum, 4);
             EXPECT_EQ(std::vector<int32_t>(lum, lum + 5),
                       (std::vector<int32_t>{10, 20, 30, 40, -1}));
         },
         {4},
         {4},
         {10, 20, 30, 40}},
        {"getDlcLumArray of 0 reads nothing",
         55,
         0,
         [](P& p) {
             // Asking for 0 values still makes a call, but the caller's array must not be touched.
             int32_t lum[1] = {-1};
             p.getDlcLumArray(lum, 0);
             EXPECT_EQ(lum[0], -1);
         },
         {0},
         {0}},
        {"getDlcLumAverageTemporary",
         56,
         128,
         [](P& p) { EXPECT_EQ(p.getDlcLumAverageTemporary(), 128); },
         {},
         {}},
        {"getDlcLumTotalCount",
         57,
         8294400,
         [](P& p) { EXPECT_EQ(p.getDlcLumTotalCount(), 8294400); },
         {},
         {}},
        {"getPixelRgb",
         59,
         0,
         [](P& p) {
             // The word -1 read as an unsigned component is 0xFFFFFFFF. The request starts with
             // the stage, 3, followed by the three numbers in argument order, and the reply has no
             // result word.
             GET_RGB_DATA rgb = {9, 9, 9};
             p.getPixelRgb(PIXEL_STAGE_AFTER_OSD, -1, 2, 1, rgb);
             EXPECT_EQ(rgb.u32r, 1u);
             EXPECT_EQ(rgb.u32g, 2u);
             EXPECT_EQ(rgb.u32b, 0xFFFFFFFFu);
         },
         {3, -1, 2, 1},
         {3, -1, 2, 1},
         {1, 2, -1},
         nullptr,
         {1, 2, -1}},
        {"getPixelInfo: window out as x, y starts then ends; back in field order",
         74,
         1,
         [](P& p) {
             // The request sends 10, 20, 30, 40, which is XStart, YStart, XEnd, YEnd. The reply
             // uses the record's own order, with XStart and XEnd side by side. Using one order for
             // both directions would swap XEnd and YStart.
             Screen_Pixel_Info info{};
             info.u16XStart = 10;
             info.u16XEnd = 30;
             info.u16YStart = 20;
             info.u16YEnd = 40;
             EXPECT_TRUE(p.getPixelInfo(&info));
             // Compared as int64 so that the unsigned 32-bit sums above the int32 range and the
             // narrower fields fit into one list.
             EXPECT_EQ((std::vector<int64_t>{info.u32ReportPixelInfo_Version,
                                             info.u16ReportPixelInfo_Length, info.enStage,
                                             info.u16RepWinColor, info.u16XStart, info.u16XEnd,
                                             info.u16YStart, info.u16YEnd, info.u16RCrMin,
                                             info.u16RCrMax, info.u16GYMin, info.u16GYMax,
                                             info.u16BCbMin, info.u16BCbMax, info.u32RCrSum,
                                             info.u32GYSum, info.u32BCbSum, info.bShowRepWin}),
                       (std::vector<int64_t>{4000000001LL, 65002, PIXEL_STAGE_AFTER_OSD, 65004,
                                             65005, 65006, 65007, 65008, 65009, 65010, 65011,
                                             65012, 65013, 65014, 4000000015LL, 4000000016LL,
                                             4000000017LL, 1}));
         },
         {10, 20, 30, 40},
         {10, 20, 30, 40},
         pixelInfo,
         nullptr,
         pixelInfo + std::vector<int32_t>{1}},
        {"switchDlcCurve", 58, 1, [](P& p) { EXPECT_TRUE(p.switchDlcCurve(1)); }, {1}, {1}},
        {"getDlcHistogramMax", 61, -1, [](P& p) { EXPECT_EQ(p.getDlcHistogramMax(), -1); }, {}, {}},
        {"getDlcHistogramMin", 62, 16, [](P& p) { EXPECT_EQ(p.getDlcHistogramMin(), 16); }, {}, {}},
    });
}

// Each array is the previous one shifted by one, so neighbouring arrays never match at the same
// index. Values wrap at 256: the last NormalGammaR entry is 385 - 256 = 129.
GAMMA_TABLE rampTable() {
    GAMMA_TABLE t;
    for (int i = 0; i < 386; ++i) {
        t.NormalGammaR[i] = uint8_t(i);
        t.NormalGammaG[i] = uint8_t(i + 1);
        t.NormalGammaB[i] = uint8_t(i + 2);
    }
    return t;
}

// Takes the record's memory as it stands. With three arrays of 386 bytes and nothing else there is
// no gap between them.
std::vector<uint8_t> bytesOf(const GAMMA_TABLE& t) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&t);
    return {b, b + sizeof(t)};
}

TEST(PictureWire, ScalerGammaAndFacSettingsCarryTheirValues) {
    // Static for the same reason as the arrays of the backlight test: the table's lambdas capture
    // nothing. The call takes a pointer to it.
    static GAMMA_TABLE table = rampTable();
    std::vector<uint8_t> padded = bytesOf(table);
    // Two zero bytes bring 1158 up to 1160, so the mode that follows starts on a word of its own.
    // With it the request has 291 words.
    padded.push_back(0);
    padded.push_back(0);
    std::vector<int32_t> withMapMode = wordsOfBytes(padded);
    withMapMode.push_back(7);
    // Seventeen elements for operations that send 16; the value 1016 must stay out of the request.
    static int32_t tableOf16[17];
    for (int i = 0; i < 17; ++i) tableOf16[i] = 1000 + i;
    // The two table operations are checked here on the wire only. Their seen lists leave out the
    // table, whose arrival at the service is the subject of the next test.
    runRows({
        {"setScalerGammaByIndex", 86, 0, [](P& p) { p.setScalerGammaByIndex(127); }, {127}, {127}},
        {"setGammaParameter",
         95,
         1,
         [](P& p) { EXPECT_TRUE(p.setGammaParameter(2, 300)); },
         {2, 300},
         {2, 300}},
        {"calGammaTable: 1158 bytes R, G, B, two zero bytes, then MapMode",
         96,
         1,
         [](P& p) { EXPECT_TRUE(p.calGammaTable(&table, 7)); },
         withMapMode,
         {7}},
        {"setScalerGammaTable",
         97,
         1,
         [](P& p) { EXPECT_TRUE(p.setScalerGammaTable(&table)); },
         wordsOfBytes(padded),
         {}},
        {"SetGammaOnOff", 149, 0, [](P& p) { p.SetGammaOnOff(true); }, {1}, {1}},
        {"GetGammaOnOff", 150, 1, [](P& p) { EXPECT_TRUE(p.GetGammaOnOff()); }, {}, {}},
        {"GetCurrentFacGammaIndex",
         151,
         3,
         [](P& p) { EXPECT_EQ(p.GetCurrentFacGammaIndex(), 3); },
         {},
         {}},
        {"SetFacGammaTableByIndex",
         152,
         0,
         [](P& p) { p.SetFacGammaTableByIndex(-2); },
         {-2},
         {-2}},
        {"GetCurrentFacDLCCurveIndex",
         153,
         1,
         [](P& p) { EXPECT_EQ(p.GetCurrentFacDLCCurveIndex(), 1); },
         {},
         {}},
        {"SetFacDLCCurveByIndex", 154, 0, [](P& p) { p.SetFacDLCCurveByIndex(5); }, {5}, {5}},
        {"GetDLCOnOff", 155, 0, [](P& p) { EXPECT_FALSE(p.GetDLCOnOff()); }, {}, {}},
        {"GetDither", 156, 2, [](P& p) { EXPECT_EQ(p.GetDither(), 2); }, {}, {}},
        {"SetDither", 157, 0, [](P& p) { p.SetDither(-1); }, {-1}, {-1}},
        {"setFacTestPatternColor",
         158,
         0,
         [](P& p) { p.setFacTestPatternColor(-128); },
         {-128},
         {-128}},
        {"GetFacColorSpaceRegValue: 48 values, unset ones 0",
         159,
         0,
         [](P& p) {
             // Two registers are supplied, the other 46 must be written as 0, and the 49th element
             // must keep its 99. This separates "sent as zero" from "not written".
             int32_t regs[49];
             std::fill(std::begin(regs), std::end(regs), 99);
             p.GetFacColorSpaceRegValue(regs, true);
             std::vector<int32_t> expected(48, 0);
             expected[0] = 5;
             expected[1] = 6;
             EXPECT_EQ(std::vector<int32_t>(regs, regs + 48), expected);
             EXPECT_EQ(regs[48], 99);
         },
         {1},
         {1},
         {5, 6}},
        {"SetFacColorSpace_Brightness", 160, 0,
         [](P& p) { p.SetFacColorSpace_Brightness(tableOf16); }, iota(1000, 16), iota(1000, 16)},
        {"SetFacColorSpace_Hue", 161, 0, [](P& p) { p.SetFacColorSpace_Hue(tableOf16); },
         iota(1000, 16), iota(1000, 16)},
        {"SetFacColorSpace_Saturation", 162, 0,
         [](P& p) { p.SetFacColorSpace_Saturation(tableOf16); }, iota(1000, 16), iota(1000, 16)},
    });
}

// Compares the table bytes the service received, which runRows does not look at.
TEST(PictureWire, GammaTableArrivesWhole) {
    GAMMA_TABLE table = rampTable();
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(new WireTap(service));
    proxy->calGammaTable(&table, 1);
    EXPECT_EQ(service->bytes, bytesOf(table));
    // Without this the second comparison could pass on the bytes left by the first call.
    service->bytes.clear();
    proxy->setScalerGammaTable(&table);
    EXPECT_EQ(service->bytes, bytesOf(table));
}

// The position of the result differs between these operations: getHdrLevel sends it first,
// getSwdrInfo sends it last and getUltraBlackWhite sends none.
TEST(PictureWire, HdrUltraBlackWhiteAndSwdrCarryTheirValues) {
    runRows({
        {"getHdrLevel: result, then level",
         110,
         0,
         [](P& p) {
             // The result is false and the level 2. A proxy that read them in the other order
             // would take the 2 as its result and return true.
             E_HDR_LEVEL level = E_HDR_LOW;
             EXPECT_FALSE(p.getHdrLevel(&level, 1));
             EXPECT_EQ(level, E_HDR_HIGH);
         },
         {1},
         {1},
         {2}},
        {"setHdrLevel",
         111,
         1,
         [](P& p) { EXPECT_TRUE(p.setHdrLevel(E_HDR_MIDDLE, 3)); },
         {1, 3},
         {1, 3}},
        {"getAutoDetectHdrLevel",
         112,
         1,
         [](P& p) { EXPECT_TRUE(p.getAutoDetectHdrLevel(1)); },
         {1},
         {1}},
        {"setAutoDetectHdrLevel",
         113,
         1,
         [](P& p) { EXPECT_TRUE(p.setAutoDetectHdrLevel(true, 2)); },
         {1, 2},
         {1, 2}},
        {"IsHdrEnable", 114, 1, [](P& p) { EXPECT_TRUE(p.IsHdrEnable(2)); }, {2}, {2}},
        {"getUltraBlackWhite",
         138,
         0,
         [](P& p) {
             // The two levels are the whole reply. Both lie above 127, so a signed read would
             // change them.
             ST_ULTRA_BLACK_WHITE bw = p.getUltraBlackWhite();
             EXPECT_EQ(bw.u8UltraBlackLevel, 247);
             EXPECT_EQ(bw.u8UltraWhiteLevel, 233);
         },
         {},
         {},
         {247, 233},
         nullptr,
         {247, 233}},
        {"setUltraBlackWhite",
         139,
         1,
         [](P& p) {
             // The levels travel as two separate words in field order, not packed into one.
             EXPECT_TRUE(p.setUltraBlackWhite(ST_ULTRA_BLACK_WHITE{200, 5}));
         },
         {200, 5},
         {200, 5}},
        {"getPQDelayTime", 117, 35, [](P& p) { EXPECT_EQ(p.getPQDelayTime(4), 35); }, {4}, {4}},
        {"getSwdrInfo",
         140,
         1,
         [](P& p) {
             // Two out-values of the same type: 3 and 7 differ so that swapped pointers are
             // noticed.
             uint16_t index = 0, count = 0;
             EXPECT_TRUE(p.getSwdrInfo(&index, &count, 1));
             EXPECT_EQ(index, 3);
             EXPECT_EQ(count, 7);
         },
         {1},
         {1},
         {3, 7}},
        {"setSwdrLevel",
         141,
         1,
         [](P& p) { EXPECT_TRUE(p.setSwdrLevel(65535, 2)); },
         {65535, 2},
         {65535, 2}},
        {"getSwdrLevel",
         142,
         1,
         [](P& p) {
             // The argument 3 and the out-value 2 differ, so the request cannot pass for the
             // reply.
             uint16_t index = 0;
             EXPECT_TRUE(p.getSwdrLevel(&index, 3));
             EXPECT_EQ(index, 2);
         },
         {3},
         {3},
         {2}},
    });
}

TEST(PictureWire, PqModelAdvanceColourAndGammaCarryTheirValues) {
    // Flag rows: the flags alternate from true, so two swapped flags show;
    // the last flag is false and the result true, so a reader that takes one
    // flag too few or too many gets the wrong result.
    const std::vector<int32_t> flags16 = alternatingFlags(16), flags10 = alternatingFlags(10);
    runRows({
        {"getPqStatus",
         143,
         1,
         [](P& p) {
             // The item and window are sent, but the caller's status is not, as it only receives a
             // value.
             uint8_t status = 0;
             EXPECT_TRUE(p.getPqStatus(E_LUMO_PQ_HSY, 1, &status));
             EXPECT_EQ(status, 5);
         },
         {2, 1},
         {2, 1},
         {5}},
        {"setPqStatus",
         144,
         1,
         [](P& p) { EXPECT_TRUE(p.setPqStatus(E_LUMO_PQ_GAMMA, 0, 255)); },
         {3, 0, 255},
         {3, 0, 255}},
        {"resetPq", 145, 1, [](P& p) { EXPECT_TRUE(p.resetPq(E_LUMO_PQ_DLC, 2)); }, {0, 2}, {0, 2}},
        {"getPqRange of 2",
         146,
         1,
         [](P& p) {
             // The double supplies its values in pairs, minimum then maximum: -10, 10, -20, 20.
             // They must be sorted into two arrays, and the third element of each keeps its 9
             // because the count is 2. The request carries model, item and count only.
             int32_t mins[3] = {9, 9, 9}, maxs[3] = {9, 9, 9};
             ST_LUMO_PQ_RANGE_INFO info = {E_LUMO_PQ_MODEL_HSY_SATURATION, 4, mins, maxs, 2};
             EXPECT_TRUE(p.getPqRange(&info));
             EXPECT_EQ(std::vector<int32_t>(mins, mins + 3), (std::vector<int32_t>{-10, -20, 9}));
             EXPECT_EQ(std::vector<int32_t>(maxs, maxs + 3), (std::vector<int32_t>{10, 20, 9}));
         },
         {1, 4, 2},
         {1, 4, 2},
         {-10, 10, -20, 20}},
        {"getPqRange of 0 reads only the result",
         146,
         1,
         [](P& p) {
             // With a count of 0 the array pointers are never used, so null is allowed; the result
             // must still be read.
             ST_LUMO_PQ_RANGE_INFO info = {E_LUMO_PQ_MODEL_GAMMA, 5, nullptr, nullptr, 0};
             EXPECT_TRUE(p.getPqRange(&info));
         },
         {3, 5, 0},
         {3, 5, 0}},
        {"setPqValue",
         147,
         1,
         [](P& p) {
             // The last argument is the only signed one here, and -5 must not be changed on the
             // way.
             EXPECT_TRUE(p.setPqValue(E_LUMO_PQ_MODEL_GAMMA, E_LUMO_PQ_MODELITEM_FLESH, 0, -5));
         },
         {3, 6, 0, -5},
         {3, 6, 0, -5}},
        {"getPqValue",
         148,
         1,
         [](P& p) {
             // Three values are asked for and the fourth element guards the end. The count goes
             // into the request after model and window.
             int32_t values[4] = {9, 9, 9, 9};
             EXPECT_TRUE(p.getPqValue(E_LUMO_PQ_MODEL_HSY_HUE, 1, values, 3));
             EXPECT_EQ(std::vector<int32_t>(values, values + 4),
                       (std::vector<int32_t>{-5, 0, 5, 9}));
         },
         {0, 1, 3},
         {0, 1, 3},
         {-5, 0, 5}},
        {"setAdvanceColor",
         125,
         1,
         [](P& p) {
             // The enum arguments travel as their numbers: window 15 and brightness 2.
             EXPECT_TRUE(p.setAdvanceColor(200, E_LUMO_COLOR_WIN15, E_LUMO_HSB_BRIGHTNESS));
         },
         {200, 15, 2},
         {200, 15, 2}},
        {"setAdvanceColorEnable",
         126,
         1,
         [](P& p) { EXPECT_TRUE(p.setAdvanceColorEnable(true)); },
         {1},
         {1}},
        {"getAdvanceColor of 16",
         127,
         1,
         [](P& p) {
             // Asks for 16 values, the most the stub serves, with one spare element as a guard. In
             // the request the count comes before the component, unlike the setter, which sends
             // the value first.
             uint16_t values[17];
             std::fill(std::begin(values), std::end(values), 9);
             EXPECT_TRUE(p.getAdvanceColor(values, 16, E_LUMO_HSB_SATURATION));
             EXPECT_EQ(std::vector<int32_t>(values, values + 16), iota(100, 16));
             EXPECT_EQ(values[16], 9);
         },
         {16, 1},
         {16, 1},
         iota(100, 16)},
        {"getAdvanceColorEnable",
         128,
         1,
         [](P& p) {
             // Starts false and must become true; getGammaEnable below goes the other way, so
             // between them a flag that is never stored is caught.
             bool on = false;
             EXPECT_TRUE(p.getAdvanceColorEnable(&on));
             EXPECT_TRUE(on);
         },
         {},
         {},
         {1}},
        {"getAdvanceColorIniSetting reads sixteen flags",
         129,
         1,
         [](P& p) {
             // Sixteen flag words followed by the result. The record is zeroed first, so a flag
             // that is not stored reads false and fails at the even positions.
             ST_LUMO_ADVANCED_COLOR_SETTING s{};
             EXPECT_TRUE(p.getAdvanceColorIniSetting(&s));
             EXPECT_EQ(flagsOf(&s, sizeof s), alternatingFlags(16));
         },
         {},
         {},
         flags16,
         nullptr,
         flags16 + std::vector<int32_t>{1}},
        {"resetAdvanceColor", 130, 1, [](P& p) { EXPECT_TRUE(p.resetAdvanceColor()); }, {}, {}},
        {"setGamma",
         131,
         1,
         [](P& p) { EXPECT_TRUE(p.setGamma(255, E_LUMO_GAMMATABLE_BLUE)); },
         {255, 2},
         {255, 2}},
        {"setIrePattern off is 65535",
         132,
         1,
         [](P& p) { EXPECT_TRUE(p.setIrePattern(E_LUMO_GAMMA_IRE_OFF)); },
         {65535},
         {65535}},
        {"setGammaEnable", 133, 1, [](P& p) { EXPECT_TRUE(p.setGammaEnable(false)); }, {0}, {0}},
        {"getGamma of 10",
         134,
         1,
         [](P& p) {
             // Ten values is the most the stub serves here. They run from 65526 up to 65535, which
             // fills the unsigned 16-bit range to its end without wrapping.
             uint16_t values[11];
             std::fill(std::begin(values), std::end(values), 9);
             EXPECT_TRUE(p.getGamma(values, 10, E_LUMO_GAMMATABLE_GREEN));
             EXPECT_EQ(std::vector<int32_t>(values, values + 10), iota(65526, 10));
             EXPECT_EQ(values[10], 9);
         },
         {10, 1},
         {10, 1},
         iota(65526, 10)},
        {"getGammaEnable",
         135,
         1,
         [](P& p) {
             // Starts true so that the false from the service is seen to be stored.
             bool on = true;
             EXPECT_TRUE(p.getGammaEnable(&on));
             EXPECT_FALSE(on);
         },
         {},
         {},
         {0}},
        {"getGammaIniSetting reads ten flags",
         136,
         1,
         [](P& p) {
             // The same layout as the sixteen-flag record with ten flags; the two sizes are tested
             // apart because each record has its own reader.
             ST_LUMO_IRE_SETTING s{};
             EXPECT_TRUE(p.getGammaIniSetting(&s));
             EXPECT_EQ(flagsOf(&s, sizeof s), alternatingFlags(10));
         },
         {},
         {},
         flags10,
         nullptr,
         flags10 + std::vector<int32_t>{1}},
        {"resetGamma", 137, 1, [](P& p) { EXPECT_TRUE(p.resetGamma()); }, {}, {}},
    });
}

// A request whose words are wider than the parameters they are meant for, and the arguments left
// after the stub has cut them down.
struct NarrowRow {
    const char* name;
    uint32_t code;
    std::vector<int32_t> request;  // words after the token
    std::vector<int32_t> seen;
};

TEST(PictureWire, StubNarrowsEachValueToItsParameterWidth) {
    // Whole words are cut to their low bits and then read with the parameter's sign. 0x12345
    // becomes 0x2345, 300 becomes 300 - 256 = 44, 200 as int8 is -56, 0x1FFFE as int16 is -2 and
    // 0x181 as int8 is -127. A bool is not cut: 2, 5 and -7 are each true and arrive as 1.
    const NarrowRow rows[] = {
        {"setOsdWindow 16-bit values", 47, {7, 0x10001, -1, 0x12345, 2}, {7, 1, 65535, 0x2345, 2}},
        {"brightness int16", 33, {0x18000}, {-32768}},
        {"colour temperature uint8", 22, {300, 256, -1, 1, 2, 3}, {44, 0, 255, 1, 2, 3}},
        {"colour temperature uint16",
         103,
         {0x10001, -1, 0, 0, 0, 0x12345},
         {1, 65535, 0, 0, 0, 0x2345}},
        {"output pattern bool and int16", 31, {2, 0x18000, 40000, 1}, {1, -32768, -25536, 1}},
        {"resolution int8", 67, {200}, {-56}},
        {"swing level int16", 60, {0x1FFFE}, {-2}},
        {"horizontal scaling bools and uint16", 83, {5, 0, 0x10001}, {1, 0, 1}},
        {"xvYCC mode int8", 101, {-7, 0x181}, {1, -127}},
        {"dither int8", 157, {255}, {-1}},
        {"PQ status uint8", 144, {1, -1, 300}, {1, -1, 44}},
        {"advance colour uint8", 125, {263, 1, 2}, {7, 1, 2}},
        {"SWDR index uint16", 141, {0x1FFFF, 0}, {65535, 0}},
    };
    for (const NarrowRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<PictureOpsDouble> service = new PictureOpsDouble();
        Parcel data, reply;
        // The words go straight to the stub, because a proxy's typed arguments could not hold
        // them.
        data.writeInterfaceToken(IPictureManager::descriptor);
        for (int32_t w : row.request) data.writeInt32(w);
        // The transaction succeeds: an oversized word is narrowed and not refused.
        ASSERT_EQ(service->transact(row.code, data, &reply), NO_ERROR);
        EXPECT_EQ(service->args, row.seen);
    }
}

// Replies wider than the result type, as a service other than ours may send.
struct NarrowReplyRow {
    const char* name;
    uint32_t code;
    // All the words of the canned reply, in the order the proxy has to read them.
    std::vector<int32_t> reply;
    std::function<void(IPictureManager&)> callAndCheck;
};

TEST(PictureWire, ProxyKeepsTheLowBitsOfNarrowResults) {
    // The same word can mean different things: 65535 is -1 as the list count but stays 65535 as a
    // timing id. 511 keeps its low byte, 255; 0x18000 becomes -32768; 0x10005 becomes 5.
    const NarrowReplyRow rows[] = {
        {"getResolution", 68, {200}, [](P& p) { EXPECT_EQ(p.getResolution(), -56); }},
        {"GetSupportedTimingListCount",
         108,
         {65535},
         [](P& p) { EXPECT_EQ(p.GetSupportedTimingListCount(), -1); }},
        {"getCurrentTimingId",
         109,
         {65535},
         [](P& p) { EXPECT_EQ(p.getCurrentTimingId(), 65535); }},
        {"GetMfcLevel", 123, {255}, [](P& p) { EXPECT_EQ(p.GetMfcLevel(), -1); }},
        {"getScalerMotion", 98, {511}, [](P& p) { EXPECT_EQ(p.getScalerMotion(), 255); }},
        {"getDlcHistogramMax", 61, {65535}, [](P& p) { EXPECT_EQ(p.getDlcHistogramMax(), -1); }},
        {"getDlcAverageLuma",
         15,
         {0x18000},
         [](P& p) { EXPECT_EQ(p.getDlcAverageLuma(), -32768); }},
        {"getPQDelayTime", 117, {0x10005}, [](P& p) { EXPECT_EQ(p.getPQDelayTime(0), 5); }},
        {"getUltraBlackWhite",
         138,
         {300, 5},
         [](P& p) {
             // The first level loses its high bits, 300 - 256 = 44, and this must not disturb the
             // one behind it.
             ST_ULTRA_BLACK_WHITE bw = p.getUltraBlackWhite();
             EXPECT_EQ(bw.u8UltraBlackLevel, 44);
             EXPECT_EQ(bw.u8UltraWhiteLevel, 5);
         }},
        {"getHdrLevel reads the result first",
         110,
         {1, 2},
         [](P& p) {
             // Here the wire order is fixed directly: 1 is the result and 2 the level.
             E_HDR_LEVEL level = E_HDR_LOW;
             EXPECT_TRUE(p.getHdrLevel(&level, 0));
             EXPECT_EQ(level, E_HDR_HIGH);
         }},
        {"getSwdrInfo",
         140,
         {3, 7, 1},
         [](P& p) {
             // Index, count and then the result, with three different words to tell the positions
             // apart.
             uint16_t index = 0, count = 0;
             EXPECT_TRUE(p.getSwdrInfo(&index, &count, 0));
             EXPECT_EQ(index, 3);
             EXPECT_EQ(count, 7);
         }},
        {"picture-mode value int16",
         79,
         {0x18001, 2},
         [](P& p) {
             // 0x18001 keeps 0x8001, which is -32767 as int16. The result word 2 counts as true
             // although it is not 1.
             int16_t v = 0;
             EXPECT_TRUE(p.GetPictureModeHue(&v));
             EXPECT_EQ(v, -32767);
         }},
    };
    for (const NarrowReplyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A proxy over a canned reply, as the real stub would never send words this wide.
        lumo::test::ProxyOver<IPictureManager> over;
        over.binder->setReply(row.code, lumo::test::Reply::int32s(row.reply));
        row.callAndCheck(*over.proxy);
        EXPECT_EQ(over.binder->lastCall().code, row.code);
    }
}

// Both sides limit the list. The stub cuts the service's count to the capacity it was told, and
// the proxy cuts the count in the reply to the capacity it asked for.
TEST(PictureWire, TimingListNeverOutgrowsTheCallersArray) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    // Entry i starts at 65000 + 10 * i, and its fields add 0, 1, 2 and 4 to that. The largest
    // value is 65044, which still fits into 16 bits, and no number occurs twice.
    for (uint16_t i = 0; i < 5; ++i) {
        service->timings.push_back({uint16_t(65000 + 10 * i), uint16_t(65001 + 10 * i),
                                    uint16_t(65002 + 10 * i), i % 2 == 0,
                                    uint16_t(65004 + 10 * i)});
    }
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    const St_Timing_Info untouched = {11, 12, 13, true, 99};
    // Four elements, while the calls below announce at most 3, so the last one must stay as it is.
    St_Timing_Info list[4] = {untouched, untouched, untouched, untouched};

    service->answer = 2;
    EXPECT_EQ(proxy->GetSupportedTimingList(list, 3), 2);
    // The service is told the capacity, not the number of entries it has.
    EXPECT_EQ(service->args, (std::vector<int32_t>{3}));
    // One count word and 2 * 5 field words. Entries beyond the reported two are not sent, though
    // the double holds five.
    EXPECT_EQ(wordsOfBytes(tap->lastReplyBytes()),
              (std::vector<int32_t>{2, 65000, 65001, 65002, 1, 65004, 65010, 65011, 65012, 0,
                                    65014}));
    auto fieldsOf = [](const St_Timing_Info& t) {
        return std::vector<int64_t>{t.u16HResolution, t.u16VResolution, t.u16FrameRate,
                                    t.bProgressiveMode, t.u16TimingID};
    };
    EXPECT_EQ(fieldsOf(list[1]), (std::vector<int64_t>{65010, 65011, 65012, 0, 65014}));
    EXPECT_EQ(list[2].u16TimingID, 99) << "only the reported count is stored";

    service->answer = 300;  // more than the capacity it was given
    // The claimed 300 is cut to 3, so the caller may use the returned count as a loop limit over
    // its own array.
    EXPECT_EQ(proxy->GetSupportedTimingList(list, 3), 3);
    EXPECT_EQ(fieldsOf(list[2]), (std::vector<int64_t>{65020, 65021, 65022, 1, 65024}));
    EXPECT_EQ(list[3].u16TimingID, 99);

    // With capacity 0 the count is not cut: the caller learns that there are 5 entries and nothing
    // is stored, which lets it size an array first.
    service->answer = 5;
    list[0] = untouched;
    EXPECT_EQ(proxy->GetSupportedTimingList(list, 0), 5) << "the count alone";
    EXPECT_EQ(list[0].u16TimingID, 99);

    // A capacity of 300 does not fit into one byte, so it shows whether the number reaches the
    // service at full width. The result stays at the 5 entries there are.
    std::vector<St_Timing_Info> room(300, untouched);
    EXPECT_EQ(proxy->GetSupportedTimingList(room.data(), 300), 5);
    EXPECT_EQ(service->args, (std::vector<int32_t>{300}));

    // A reply that claims more entries than were asked for.
    lumo::test::ProxyOver<IPictureManager> over;
    // Four complete entries of five words follow the count. The data is all there, so only the
    // proxy's own limit keeps it from filling the third element.
    over.binder->setReply(107, lumo::test::Reply::int32s({4, 7, 7, 7, 1, 7, 8, 8, 8, 1, 8,
                                                          9, 9, 9, 1, 9, 6, 6, 6, 1, 6}));
    St_Timing_Info two[3] = {untouched, untouched, untouched};
    EXPECT_EQ(over.proxy->GetSupportedTimingList(two, 2), 2);
    EXPECT_EQ(two[1].u16TimingID, 8);
    EXPECT_EQ(two[2].u16TimingID, 99);
}

// Lengths and counts from a request are bounded before they size anything.
struct BoundRow {
    const char* name;
    uint32_t code;
    std::vector<int32_t> request;
    std::vector<int32_t> reply;  // words the stub answers with
};

TEST(PictureWire, StubRefusesLengthsBeyondWhatItServes) {
    // A length of -1 is caught as a negative count for the luma array and, for the test pattern,
    // as 4294967295 unsigned bytes. The 1000-byte pattern is followed by only two words, 8 bytes.
    // Seventeen colours are one too many and still get 17 zero values plus a zero result, 18
    // words; eleven gamma factors get 12.
    const BoundRow rows[] = {
        {"luma array longer than served", 55, {picture::kMaxDlcLumArray + 1}, {}},
        {"negative luma array", 55, {-1}, {}},
        {"test pattern longer than its request", 120, {0, 1000, 1, 2}, {}},
        {"test pattern of 4 GiB", 120, {0, -1, 1, 2}, {}},
        {"17 advance colours", 127, {17, 0}, std::vector<int32_t>(18, 0)},
        {"11 gamma factors", 134, {11, 0}, std::vector<int32_t>(12, 0)},
    };
    for (const BoundRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<PictureOpsDouble> service = new PictureOpsDouble();
        // The double would answer 1, so a zero result word must come from the stub itself.
        service->answer = 1;
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManager::descriptor);
        for (int32_t w : row.request) data.writeInt32(w);
        // A refusal is not a transport error: the caller sees NO_ERROR and has to tell from the
        // reply.
        ASSERT_EQ(service->transact(row.code, data, &reply), NO_ERROR);
        EXPECT_EQ(service->calls, 0) << "nothing reaches the service";
        EXPECT_EQ(wordsIn(reply), row.reply);
    }
}

// The caller's side of a refusal depends on the reply. An empty one leaves the luma array as it
// was, while the zeros sent for the colours are stored and the zero result reads as false.
TEST(PictureWire, RefusedLengthsLeaveTheCallersValues) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    service->answer = 1;
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(new WireTap(service));
    // One element more than the largest length served, so the refusal comes from the real limit
    // and not from a copy of its number.
    std::vector<int32_t> lum(picture::kMaxDlcLumArray + 1, -1);
    proxy->getDlcLumArray(lum.data(), int32_t(lum.size()));
    EXPECT_EQ(lum, std::vector<int32_t>(lum.size(), -1));
    uint16_t colours[17];
    std::fill(std::begin(colours), std::end(colours), 9);
    // All 17 elements exist, so writing the zeros stays inside the array.
    EXPECT_FALSE(proxy->getAdvanceColor(colours, 17, E_LUMO_HSB_HUE));
    EXPECT_EQ(colours[16], 0);
    EXPECT_EQ(service->calls, 0);
    // Shows that the refusals above came from the length alone: the same proxy and service
    // complete a request for two values.
    service->outs = {4, 6};
    proxy->getDlcLumArray(lum.data(), 2);
    EXPECT_EQ(lum[1], 6) << "a served length still reads";
}

// In these two operations the caller writes the request, token included, and reads the reply
// itself. The returned bool only says whether the call went through.
TEST(PictureWire, HdrAttributesTravelInTheCallersParcels) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    service->answer = 0;  // the service's own result is not sent
    service->outs = {77};
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    // Both codes run the same steps, since the two operations differ only in their code. The
    // parcels are made anew in each round because writing appends and reading moves on.
    for (uint32_t code : {115u, 116u}) {
        SCOPED_TRACE(code);
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManager::descriptor);
        data.writeInt32(42);
        bool sent = code == 115 ? proxy->getHdrAttributes(data, &reply)
                                : proxy->setHdrAttributes(data, &reply);
        // True although the double answers 0, so the bool cannot be the service's result.
        EXPECT_TRUE(sent);
        EXPECT_TRUE(isCall(tap->lastCall(), code, IPictureManager::descriptor, {42}));
        EXPECT_EQ(service->args, (std::vector<int32_t>{42}));
        // The caller finds the service's values at the start of the reply, with no status word in
        // front of them.
        EXPECT_EQ(reply.readInt32(), 77);
        EXPECT_EQ(reply.readString8(), String8("hdr"));
    }

    // A request without the token is refused, and says so.
    service->calls = 0;
    Parcel bare, reply;
    bare.writeInt32(42);
    // The proxy does not add a token on its own; the stub rejects the call and the caller gets
    // false and an empty reply.
    EXPECT_FALSE(proxy->getHdrAttributes(bare, &reply));
    EXPECT_EQ(reply.dataSize(), 0u);
    EXPECT_EQ(service->calls, 0);

    // This request does carry the token, so the false below can only come from the failed
    // transaction.
    Parcel data;
    data.writeInterfaceToken(IPictureManager::descriptor);
    tap->failWith(DEAD_OBJECT);
    EXPECT_FALSE(proxy->setHdrAttributes(data, &reply)) << "a failed call is not a success";
}

// A null record is caught in the proxy before anything is sent; the only traces are the false
// result and one error line.
TEST(PictureWire, PqRangeWithoutARecordSendsNothing) {
    // The capture must exist before the call, or the line would be missed.
    LogCapture log;
    lumo::test::ProxyOver<IPictureManager> over;
    EXPECT_FALSE(over.proxy->getPqRange(nullptr));
    EXPECT_EQ(over.binder->callCount(), 0u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n"), 1u);
}

// The line is written at error level after the call, for success and failure alike, because it
// contains the result. The two calls use different arguments so that each line can be counted on
// its own.
TEST(PictureWire, SetPqValueLogsEveryCall) {
    LogCapture log;
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    service->answer = 1;
    EXPECT_TRUE(proxy->setPqValue(E_LUMO_PQ_MODEL_GAMMA, E_LUMO_PQ_MODELITEM_FLESH, 0, 5));
    // From here on the calls fail, which must give bRet=0 in the log as well as false to the
    // caller.
    tap->failWith(DEAD_OBJECT);
    EXPECT_FALSE(proxy->setPqValue(E_LUMO_PQ_MODEL_HSY_HUE, E_LUMO_PQ_MODELITEM_RED, 2, 5));
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager",
                        "enModel=3 enModelItem=6 u32WinId=0 bRet=1\n"),
              1u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager",
                        "enModel=0 enModelItem=0 u32WinId=2 bRet=0\n"),
              1u);
}

// Operations that copy a block only do so when the reply has one, so a failed call leaves the
// array untouched. Those that read word by word get zeros from an empty reply and store them.
TEST(PictureWire, FailedBlockReadsLeaveTheCallersArrays) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    // Stays in force for all the calls that follow in this test.
    tap->failWith(DEAD_OBJECT);
    int32_t curve[32];
    std::fill(std::begin(curve), std::end(curve), 5);
    EXPECT_FALSE(proxy->getDynamicContrastCurve(curve));
    // The last element stands for the block, as the copy is done as a whole or not at all.
    EXPECT_EQ(curve[31], 5);
    int32_t regs[48];
    std::fill(std::begin(regs), std::end(regs), 5);
    proxy->GetFacColorSpaceRegValue(regs, true);
    EXPECT_EQ(regs[0], 5);
    int32_t lum[2] = {5, 5};
    proxy->getDlcLumArray(lum, 2);
    EXPECT_EQ(lum[0], 5);
    // Word-by-word out-values read zeros.
    Screen_Pixel_Info info{};
    // Set to 9 so that the overwriting with 0 can be seen; the rest of the record is zero already.
    info.u16XEnd = 9;
    EXPECT_FALSE(proxy->getPixelInfo(&info));
    EXPECT_EQ(info.u16XEnd, 0);
    int16_t value = 5;
    EXPECT_FALSE(proxy->GetPictureModeBrightness(&value));
    EXPECT_EQ(value, 0);
}

// A caller cannot tell a failed call from an answer of 0 or false, since these results carry no
// error of their own.
TEST(PictureWire, FailedCallReadsZeros) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    // Would show up as 9 or true if a call did reach the service.
    service->answer = 9;
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    tap->failWith(DEAD_OBJECT);
    EXPECT_EQ(proxy->getAspectRatio(), 0);
    EXPECT_FALSE(proxy->freezeImage());
    PanelProperty panel{5, 6};
    // The operation returns nothing, so the zeroed size is the only sign of failure the caller
    // gets.
    proxy->getPanelWidthHeight(panel);
    EXPECT_EQ(panel.width, 0u);
    EXPECT_EQ(panel.height, 0u);
    EXPECT_EQ(service->calls, 0);
}

// The first loop has valid codes with the wrong token, the second the right token with codes that
// serve nothing. The two give different errors, which shows which check turned the request down.
TEST(PictureWire, StubServesOnlyItsOperationsAndChecksTheToken) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    for (uint32_t code = 1; code <= 162; ++code) {
        // These three codes inside the range have no operation and give the other error, so they
        // are tested below.
        if (code == 40 || code == 118 || code == 119) continue;
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManagerClient::descriptor);
        // The argument is there for operations that take one, but a refused request must not get
        // as far as using it.
        data.writeInt32(1);
        EXPECT_EQ(service->transact(code, data, &reply), -1) << code;
    }
    EXPECT_EQ(service->calls, 0);
    // Unnamed and unused codes, and codes outside the table.
    for (uint32_t code : {0u, 40u, 118u, 119u, 163u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManager::descriptor);
        EXPECT_EQ(service->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
    }
}

// ---- callback interface ----

struct EventRow {
    const char* name;
    uint32_t code;
    std::function<void(IPictureManagerClient&)> send;
    std::vector<int32_t> request;
    // Both sides run in this process and share one stdout, so the text holds the sender's line
    // followed by the receiver's.
    const char* trace;  // what both sides print
    Event expected;
};

TEST(PictureCallbackWire, EveryEventReachesItsOperationWithTraceLines) {
    // The events share the same shape, so their names and codes are what tells them apart. Only
    // the aspect ratio event adds its code to the line, and only on the sending side.
    const EventRow rows[] = {
        {"notify",
         1,
         [](IPictureManagerClient& c) { c.notify(1, 2, 3); },
         {1, 2, 3},
         "Send NOTIFY_CALLBACK\nReceive NOTIFY_CALLBACK\n",
         {"notify", {1, 2, 3}}},
        {"template",
         2,
         [](IPictureManagerClient& c) { c.PostEvent_Template(4, 5, 6); },
         {4, 5, 6},
         "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n",
         {"PostEvent_Template", {4, 5, 6}}},
        {"aspect ratio prints its code",
         3,
         [](IPictureManagerClient& c) { c.PostEvent_SetAspectratio(7, 8); },
         {7, 8},
         "Send EVENT_SET_ASPECTRATIO (00000003)\nReceive EVENT_SET_ASPECTRATIO\n",
         {"PostEvent_SetAspectratio", {7, 8}}},
        {"disable pip",
         4,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisablePip(1, 0); },
         {1, 0},
         "Send EVENT_4K2K_PHOTO_DISABLE_PIP\nReceive EVENT_4K2K_PHOTO_DISABLE_PIP\n",
         {"PostEvent_4K2KPhotoDisablePip", {1, 0}}},
        {"disable pop",
         5,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisablePop(2, 0); },
         {2, 0},
         "Send EVENT_4K2K_PHOTO_DISABLE_POP\nReceive EVENT_4K2K_PHOTO_DISABLE_POP\n",
         {"PostEvent_4K2KPhotoDisablePop", {2, 0}}},
        {"disable dualview",
         6,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisableDualview(3, -1); },
         {3, -1},
         "Send EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\nReceive EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\n",
         {"PostEvent_4K2KPhotoDisableDualview", {3, -1}}},
        {"disable travelingmode",
         7,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisableTravelingmode(4, 44); },
         {4, 44},
         "Send EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n"
         "Receive EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n",
         {"PostEvent_4K2KPhotoDisableTravelingmode", {4, 44}}},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        sp<IPictureManagerClient> proxy = interface_cast<IPictureManagerClient>(tap);
        // Made before the event is sent, so that the first line is not lost.
        lumo::test::StdoutCapture capture;
        row.send(*proxy);
        // Fixes the order too: the sender prints before it makes the call, and the receiver prints
        // while the call is running.
        EXPECT_EQ(capture.take(), row.trace);
        ASSERT_EQ(tap->callCount(), 1u);
        EXPECT_TRUE(
            isCall(tap->lastCall(), row.code, IPictureManagerClient::descriptor, row.request));
        // A list of exactly one event, so a second delivery or an event passed to another
        // operation fails.
        EXPECT_EQ(client->events(), std::vector<Event>{row.expected});
    }
}

// The receiver prints its line before it checks the token. The line therefore appears for a
// refused request as well and does not prove that the event was delivered.
TEST(PictureCallbackWire, WrongTokenPrintsItsLineButCallsNothing) {
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(String16("tarvo.IPictureManager"));
    // The two arguments are complete, so nothing but the token can be the reason for the refusal.
    data.writeInt32(1);
    data.writeInt32(2);
    lumo::test::StdoutCapture capture;
    EXPECT_EQ(client->transact(3, data, &reply), -1);
    EXPECT_EQ(capture.take(), "Receive EVENT_SET_ASPECTRATIO\n");
    EXPECT_TRUE(client->events().empty());
}

// The codes just below and above the seven events. The stub writes a warning with the code as
// eight hex digits and then leaves the answer to the base class.
TEST(PictureCallbackWire, UnknownCodesAreWarnedAboutAndPassedOn) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    for (uint32_t code : {0u, 8u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManagerClient::descriptor);
        EXPECT_EQ(client->transact(code, data, &reply), UNKNOWN_TRANSACTION);
    }
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "IPictureManagerClient", "Receive unknown code(00000000)\n"),
        1u);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "IPictureManagerClient", "Receive unknown code(00000008)\n"),
        1u);
}

// ---- connection interface ----

class ConnectDouble : public BnPictureManagerService {
public:
    // Keeps the client so that the test can compare it with the one sent, and returns whatever was
    // set in answer; if that was never set, the result is null.
    sp<IPictureManager> connect(const sp<IPictureManagerClient>& client) override {
        lastClient = client;
        return answer;
    }
    // A strong reference, so the client stays alive after the call that brought it.
    sp<IPictureManagerClient> lastClient;
    sp<IPictureManager> answer;
};

// Checks that interfaces passed as arguments and results keep their identity: the binder that
// arrives must be the very object that was sent, in both directions.
TEST(PictureConnectionWire, ClientBinderGoesOutAndOperationsBinderComesBack) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<PictureOpsDouble> ops = new PictureOpsDouble();
    service->answer = ops;
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManagerService> proxy = interface_cast<IPictureManagerService>(tap);
    sp<ClientDouble> client = new ClientDouble();
    // Compares binders and not interface pointers, since two different proxies could stand for the
    // same binder.
    EXPECT_EQ(IInterface::asBinder(proxy->connect(client)), sp<IBinder>(ops));
    EXPECT_EQ(IInterface::asBinder(service->lastClient), sp<IBinder>(client));
    // A binder is not written as a plain int32, so the expected request is produced by writing the
    // same client into a parcel.
    EXPECT_TRUE(isCall(tap->lastCall(), 1,
                       lumo::test::requestBytes(IPictureManagerService::descriptor,
                                                [&](Parcel& p) { p.writeStrongBinder(client); })));
    // Without a reply there is no binder to read, and the caller must be ready for null.
    tap->failWith(DEAD_OBJECT);
    EXPECT_EQ(proxy->connect(client), nullptr);

    Parcel data, reply;
    // The token of the operations interface, not of the connection interface, so connect must be
    // refused.
    data.writeInterfaceToken(IPictureManager::descriptor);
    EXPECT_EQ(service->transact(1, data, &reply), -1);
}

}  // namespace
