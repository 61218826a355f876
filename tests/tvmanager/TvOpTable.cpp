/*
 * Tabulates test rows for the ITvManager operations: a row holds a name, an operation number, a
 * writer for the request body, a prepared reply, a call through ITvManager that checks what was
 * decoded from that reply, and usually a call to the static TvManager function that expects a
 * false, 0 or empty result. The helpers in the unnamed namespace build bodies, replies and checks
 * for the rows. Out-arguments are mostly filled with marker values before a call, so one that is
 * left unwritten fails its comparison. tvOpRows holds the main table and tvFlagRows adds rows for
 * calls with several bools; both build their vector on the first call and return it by const
 * reference.
 */
#include "TvOpTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <tvmanager/TvManager.h>

#include "FieldPairs.h"

using namespace android;
using lumo::test::Reply;

namespace tvtest {

namespace {

using Body = std::function<void(Parcel&)>;

// The body of an operation without arguments. It has to be a real function: calling an empty
// std::function throws std::bad_function_call, whereas this one simply adds no bytes.
void nothing(Parcel&) {}

// A request body of int32 words.
Body words(std::vector<int32_t> w) {
    // The vector is copied into the closure, so the body stays usable after the row's initializer
    // list is gone. Values are listed as the signed word that is sent: the argument 0xFFFFFFF0u
    // appears as -16, a uint8_t 0xFE is zero-extended to 254, and true is 1.
    return [w](Parcel& p) {
        for (int32_t x : w) p.writeInt32(x);
    };
}

// Writes the strings in list order, which has to be the order of the operation's arguments on the
// wire.
Body strings(std::vector<const char*> s) {
    // Copies the vector of pointers, not the text, so the strings must outlive the body; the rows
    // pass literals, which do.
    return [s](Parcel& p) {
        for (const char* x : s) p.writeString8(String8(x));
    };
}

// The writer keeps the pointer and not a copy of the text, so s must stay valid until the writer
// has run. The rows pass literals.
Reply stringReply(const char* s) {
    return Reply::with([s](Parcel& p) { p.writeString8(String8(s)); });
}

// Fills the profile record through a word pointer with a pattern in which no two words are alike,
// so that a lost, shifted or swapped word shows up in a memcmp. Both the reply and the expected
// record come from here, so the two cannot drift apart.
ST_PROFILE_CONTAINER profilePattern() {
    ST_PROFILE_CONTAINER block;
    uint32_t* w = reinterpret_cast<uint32_t*>(&block);
    // The 29 words cover 116 bytes, and block starts uninitialized, so this count must follow the
    // size of ST_PROFILE_CONTAINER; bytes beyond it would hold no defined value. Word 0 is
    // 0x80000000, word 1 is 0x81010101 and word 28 is 0x9C1C1C1C, so the top bit is set in each
    // word.
    for (uint32_t i = 0; i < 29; ++i) w[i] = 0x80000000u + i * 0x01010101u;
    return block;
}

// A string out-operation: the reply's string replaces the caller's.
std::function<void(ITvManager&)> stringOut(void (ITvManager::*op)(String8&)) {
    return [op](ITvManager& tv) {
        // Starting from "old" tells two mistakes apart from success: an argument left alone is
        // still "old", and one that was appended to reads "oldtext".
        String8 out("old");
        (tv.*op)(out);
        // This literal is tied to the reply: a row that uses stringOut must pair it with
        // stringReply("text").
        EXPECT_EQ(out, String8("text"));
    };
}
// The counterpart for the static functions. The argument is expected to be cleared, not left as it
// was, so "old" must become the empty string.
std::function<void()> stringOutDefault(void (*op)(String8&)) {
    return [op] {
        String8 out("old");
        op(out);
        EXPECT_EQ(out, String8());
    };
}

// The fields of the records in their wire order, as the reader stored them.
std::vector<int64_t> fieldsOf(const TvTypeInfo& v) {
    // Widening to int64_t keeps the value of signed and unsigned 32-bit fields alike, so one
    // vector type serves both records and a failed comparison prints as a plain list of numbers.
    // The order must match the ten reply words in the getTvInfo row.
    return {v.eTV_type,       v.eATV_type,      v.eDTV_type,      v.eAUDIO_type,
            v.eSTB_type,      v.eIPEnable_type, v.u8RoutePath[0], v.u8RoutePath[1],
            v.u8RoutePath[2], v.u8RoutePath[3]};
}
// Lists the 29 fields that follow the service name. The name is a String8 and is compared
// separately by the row. Positions here must agree with kProgramWords, because the two lists are
// compared element by element.
std::vector<int64_t> fieldsOf(const DTV_SPECIFIC_PROGINFO& v) {
    // An unsigned field stays positive when widened: the word 0x80000001 is expected as
    // 2147483649, not as a negative number.
    return {v.m_u32Number,
            v.m_u16Width,
            v.m_u16Height,
            v.m_u16FrameRate,
            v.m_bInterlace,
            v.m_eServiceType,
            v.aISOLangInfo[0],
            v.aISOLangInfo[1],
            v.aISOLangInfo[2],
            v.aISOLangInfo_AudMode,
            v.aISOLangInfo_AudType,
            v.aISOLangInfo_IsValid,
            v.u16AudPID,
            v.u8AudType,
            v.bBroadcastMixAD,
            v.u8AACType,
            v.u8AACProfileAndLevel,
            v.m_eVideoType,
            v.m_bMHEG5Service,
            v.m_bSubtitleService,
            v.m_bTTXService,
            v.m_bCCService,
            v.m_bHD,
            v.m_bAD,
            v.m_u8AudioTrackNum,
            v.m_u8SubtitleNum,
            v.m_enAspectRatio,
            v.m_enGenreType,
            v.m_u8ParentalRating};
}

// A program record whose every field is set and none is 0.
DTV_SPECIFIC_PROGINFO filledProgram() {
    // Value initialization comes first so that the record is fully defined, then each of the 29
    // compared fields gets a non-zero value. The static call is expected to leave zeros
    // everywhere, so a field it skips keeps 0x5A, 9 or true and fails. A field added to the record
    // has to be added here too, or its check would start from 0 and prove nothing.
    DTV_SPECIFIC_PROGINFO v{};
    v.m_sServiceName = String8("old");
    // Collects the addresses of the twelve one-byte fields, so that a single loop can set them.
    // The three language bytes are listed one by one because they count as separate fields in
    // fieldsOf.
    uint8_t* bytes[] = {v.aISOLangInfo,
                        v.aISOLangInfo + 1,
                        v.aISOLangInfo + 2,
                        &v.aISOLangInfo_AudMode,
                        &v.aISOLangInfo_AudType,
                        &v.aISOLangInfo_IsValid,
                        &v.u8AudType,
                        &v.u8AACType,
                        &v.u8AACProfileAndLevel,
                        &v.m_u8AudioTrackNum,
                        &v.m_u8SubtitleNum,
                        &v.m_u8ParentalRating};
    for (uint8_t* b : bytes) *b = 0x5A;
    // The value 9 is not among the values that kProgramWords expects for these wider fields, so a
    // field that the reply fails to overwrite is noticed there as well.
    v.m_u32Number = v.m_eServiceType = v.m_eVideoType = v.m_enAspectRatio = v.m_enGenreType = 9;
    v.m_u16Width = v.m_u16Height = v.m_u16FrameRate = v.u16AudPID = 9;
    // A bool has no third value to act as a marker. With a start of true, a skipped flag shows in
    // the ITvManager call only where the reply sends 0, as for m_bCCService; the static call,
    // which expects 0 for all of them, catches the rest.
    v.m_bInterlace = v.bBroadcastMixAD = v.m_bMHEG5Service = v.m_bSubtitleService =
        v.m_bTTXService = v.m_bCCService = v.m_bHD = v.m_bAD = true;
    return v;
}

// The reply of getCurrentProgramSpecificInfo after the name, one row per
// field in wire order: the word sent (each distinct, with bits above a
// narrower field) and the value the field must hold.
const std::vector<std::pair<int32_t, int64_t>> kProgramWords = {
    {int32_t(0x80000001u), 0x80000001u},  // m_u32Number
    {0x10780, 1920},                      // m_u16Width
    {0x20438, 1080},                      // m_u16Height
    {0x3FFFF, 0xFFFF},                    // m_u16FrameRate
    {2, 1},                               // m_bInterlace
    {int32_t(0xFFFFFFF7u), 0xFFFFFFF7u},  // m_eServiceType
    {0x165, 'e'},                         // aISOLangInfo[0]
    {0x26E, 'n'},                         // aISOLangInfo[1]
    {0x367, 'g'},                         // aISOLangInfo[2]
    {0x1F1, 0xF1},                        // aISOLangInfo_AudMode
    {0x1F2, 0xF2},                        // aISOLangInfo_AudType
    {0x1F3, 0xF3},                        // aISOLangInfo_IsValid
    {0x41FFF, 0x1FFF},                    // u16AudPID
    {0x1F4, 0xF4},                        // u8AudType
    {5, 1},                               // bBroadcastMixAD
    {0x1F5, 0xF5},                        // u8AACType
    {0x1F6, 0xF6},                        // u8AACProfileAndLevel
    {int32_t(0xFFFFFFF8u), 0xFFFFFFF8u},  // m_eVideoType
    {7, 1},                               // m_bMHEG5Service
    {0, 0},                               // m_bSubtitleService
    {1, 1},                               // m_bTTXService
    {0, 0},                               // m_bCCService
    {2, 1},                               // m_bHD
    {0, 0},                               // m_bAD
    {0x1F7, 0xF7},                        // m_u8AudioTrackNum
    {0x1F8, 0xF8},                        // m_u8SubtitleNum
    {int32_t(0xFFFFFFF9u), 0xFFFFFFF9u},  // m_enAspectRatio
    {int32_t(0xFFFFFFFAu), 0xFFFFFFFAu},  // m_enGenreType
    {0x1FF, 0xFF},                        // m_u8ParentalRating
};

// Takes the expected halves of kProgramWords in order, ready to compare with fieldsOf. For example
// the word 0x10780 contributes 1920, since a 16-bit field keeps only 0x0780, and the word 2 sent
// for a bool contributes 1.
std::vector<int64_t> programFields() {
    std::vector<int64_t> v;
    for (const auto& w : kProgramWords) v.push_back(w.second);
    return v;
}

TvUsbUpgradeCfg upgradeConfig() {
    // Value initialization leaves IsUpgradeRootfs and IsUpgradeApplication false. In wire order
    // the five flags are therefore 1, 0, 1, 0, 1, which is what the resetForUsbUpgrade row writes
    // in its body.
    TvUsbUpgradeCfg cfg{};
    cfg.IsUpgradeKernel = true;
    cfg.IsUpgradeZunlib = true;
    cfg.IsUpgradeConfig = true;
    cfg.acPath = String8("/usb/upgrade.img");
    return cfg;
}

// Byte blocks live in a buffer larger than any place a row names, so that a
// proxy that takes the place for the size fails its row, not the process.
constexpr size_t kBlockSpace = 65536;
// The marker for bytes that must not be written or sent. It must not occur in the short blocks
// used by the rows: if a block ended in 0x99, writing one such byte too many could not be told
// from leaving the buffer alone.
constexpr uint8_t kUntouched = 0x99;

// Extends a few leading bytes to the full buffer size with the marker. It serves both as the
// expected image after a read and as the source of a write: blockOf({0xA1, 0xB2}) is those two
// bytes followed by 65534 bytes of 0x99.
std::vector<uint8_t> blockOf(std::vector<uint8_t> first) {
    first.resize(kBlockSpace, kUntouched);
    return first;
}

// A read stores the low 8 bits of each reply word and nothing past the size.
std::function<void(ITvManager&)> readsBlock(bool (*read)(ITvManager&, uint8_t*),
                                            std::vector<uint8_t> want) {
    // Both the function pointer and the expected bytes are copied into the closure, so the check
    // stays valid after the row's temporaries are gone. As read is a plain function pointer, the
    // row can pass only a lambda without captures; the place and size are literals inside it, and
    // the size must equal the length of want.
    return [read, want](ITvManager& tv) {
        std::vector<uint8_t> got(kBlockSpace, kUntouched);
        // The reply carries the data words first and the result last. For {0x1A5, 0x15A, 0x180,
        // 25} the bytes are A5, 5A, 80 and the word 25 is the true result, so a reader that takes
        // the result first gets shifted data.
        EXPECT_TRUE(read(tv, got.data()));
        // Comparing the whole buffer checks two things at once: the leading bytes have the right
        // content, and all later bytes still hold the marker.
        EXPECT_EQ(blockOf(want), got);
    };
}
// The size is passed separately because the captureless lambda behind read cannot share it. It has
// to repeat the size literal used inside that lambda.
std::function<void()> readsBlockDefault(bool (*read)(uint8_t*), size_t size) {
    return [read, size] {
        std::vector<uint8_t> got(kBlockSpace, kUntouched);
        EXPECT_FALSE(read(got.data()));
        // Even when the call returns false, the requested bytes are expected to be zeroed and the
        // rest left alone. With size 3 the buffer must be three zeros followed by 65533 bytes of
        // 0x99.
        EXPECT_EQ(blockOf(std::vector<uint8_t>(size, 0)), got) << "zeros";
    };
}

}  // namespace

// The main table. The numbers do not rise in row order (105 follows 11, for instance), so a row's
// position says nothing about its number. Only enterStrMode and exitStrMode carry a further last
// value, IBinder::FLAG_ONEWAY, and disconnect has {} in place of a static call.
const std::vector<TvOpRow>& tvOpRows() {
    // The vector is a function-local static, so it is built once, on the first call, and the
    // reference stays valid afterwards. Bool results are answered with words such as 2 or 45,
    // never 1, because any non-zero word has to decode as true; an integer result uses a value
    // that would show a lost sign or cut-off bits.
    static const std::vector<TvOpRow> rows = {
        {"disconnect", 1, nothing, Reply::int32s({}), [](ITvManager& tv) { tv.disconnect(); }, {}},
        {"disablePowerOnLogo", 2, nothing, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.disablePowerOnLogo()); },
         [] { EXPECT_FALSE(TvManager::disablePowerOnLogo()); }},
        {"disablePowerOnMusic", 3, nothing, Reply::int32s({3}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.disablePowerOnMusic()); },
         [] { EXPECT_FALSE(TvManager::disablePowerOnMusic()); }},
        {"disableScartOutRgb", 4, nothing, Reply::int32s({}),
         [](ITvManager& tv) { tv.disableScartOutRgb(); }, [] { TvManager::disableScartOutRgb(); }},
        {"enablePowerOnLogo", 5, words({-5}), Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.enablePowerOnLogo(-5)); },
         [] { EXPECT_FALSE(TvManager::enablePowerOnLogo(-5)); }},
        {"enablePowerOnMusic", 6, nothing, Reply::int32s({4}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.enablePowerOnMusic()); },
         [] { EXPECT_FALSE(TvManager::enablePowerOnMusic()); }},
        {"enableScartOutRgb", 7, nothing, Reply::int32s({}),
         [](ITvManager& tv) { tv.enableScartOutRgb(); }, [] { TvManager::enableScartOutRgb(); }},
        {"enterSleepMode", 8, words({1, 0}), Reply::int32s({}),
         [](ITvManager& tv) { tv.enterSleepMode(true, false); },
         [] { TvManager::enterSleepMode(true, false); }},
        {"getCurrentInputSource", 9, nothing, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentInputSource(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getCurrentInputSource(), 0); }},
        {"getSourceList", 10, nothing, Reply::with([](Parcel& p) {
             // Sends 38 words with no count in front. The values run -1, 2, 5 up to 110, all
             // different, so an entry stored at the wrong index is noticed.
             for (int i = 0; i < 38; ++i) p.writeInt32(i * 3 - 1);
         }),
         [](ITvManager& tv) {
             // The operation gets only a pointer, so the caller has to provide room for all 38
             // entries.
             int32_t table[38];
             // 99 is not of the form i * 3 - 1, so an entry that was never written cannot pass by
             // chance.
             std::fill_n(table, 38, 99);
             tv.getSourceList(table);
             for (int i = 0; i < 38; ++i) EXPECT_EQ(table[i], i * 3 - 1) << i;
         },
         [] {
             int32_t table[38];
             std::fill_n(table, 38, 99);
             TvManager::getSourceList(table);
             // The static call must clear the whole table; one entry left at 99 fails the row.
             EXPECT_TRUE(std::all_of(table, table + 38, [](int32_t v) { return v == 0; }));
         }},
        {"getSystemBoardName", 11, nothing, stringReply("text"),
         stringOut(&ITvManager::getSystemBoardName),
         stringOutDefault(&TvManager::getSystemBoardName)},
        {"getStringFromIni", 105, strings({"/cfg/a.ini", "key"}), stringReply("result"),
         [](ITvManager& tv) {
             // Two different strings, so that an exchange of path and key changes the body. Both
             // are sent, path first, and the result comes back as the return value and not through
             // an argument.
             EXPECT_EQ(tv.getStringFromIni(String8("/cfg/a.ini"), String8("key")),
                       String8("result"));
         },
         [] {
             EXPECT_EQ(TvManager::getStringFromIni(String8("/cfg/a.ini"), String8("key")),
                       String8());
         }},
        {"writeSystemFile", 109, strings({"/sys/file", "key"}), Reply::int32s({}),
         [](ITvManager& tv) { tv.writeSystemFile(String8("/sys/file"), String8("key")); },
         [] { TvManager::writeSystemFile(String8("/sys/file"), String8("key")); }},
        {"setDSPEffectMode", 106, words({-6}), Reply::int32s({}),
         [](ITvManager& tv) { tv.setDSPEffectMode(-6); }, [] { TvManager::setDSPEffectMode(-6); }},
        {"getDSPEffectMode", 107, nothing, Reply::int32s({-0x1234567}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getDSPEffectMode(), -0x1234567); },
         [] { EXPECT_EQ(TvManager::getDSPEffectMode(), 0); }},
        {"getScartRGBMode", 108, nothing, Reply::int32s({5}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.getScartRGBMode()); },
         [] { EXPECT_FALSE(TvManager::getScartRGBMode()); }},
        {"getSystemCurrentGammaTableNo", 12, nothing, Reply::int32s({0x7FFFFFFF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemCurrentGammaTableNo(), 0x7FFFFFFF); },
         [] { EXPECT_EQ(TvManager::getSystemCurrentGammaTableNo(), 0); }},
        {"getSystemPanelName", 13, nothing, stringReply("text"),
         stringOut(&ITvManager::getSystemPanelName),
         stringOutDefault(&TvManager::getSystemPanelName)},
        {"getSystemSoftwareVersion", 14, nothing, stringReply("text"),
         stringOut(&ITvManager::getSystemSoftwareVersion),
         stringOutDefault(&TvManager::getSystemSoftwareVersion)},
        {"getSystemTotalGammaTableNo", 15, nothing, Reply::int32s({-0x7FFFFFFF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemTotalGammaTableNo(), -0x7FFFFFFF); },
         [] { EXPECT_EQ(TvManager::getSystemTotalGammaTableNo(), 0); }},
        {"getTvInfo", 16, nothing,
         Reply::int32s({0x11, -0x22, 0x3333, -0x4444, 0x51, -0x66, -1, 8, 0x17FFF, 0x18000}),
         [](ITvManager& tv) {
             TvTypeInfo info;
             // Sets every byte to 0x55, so an int field that is not stored keeps 0x55555555, which
             // no expected value matches. Filling by memset is valid only while TvTypeInfo holds
             // plain data; a String8 member would rule it out.
             memset(&info, 0x55, sizeof(info));
             tv.getTvInfo(info);
             // The last four reply words go to the 16-bit route paths. -1 and 8 fit as they are;
             // 0x17FFF loses bit 16 and becomes 32767; 0x18000 becomes 0x8000, which is -32768
             // once sign-extended.
             EXPECT_EQ(fieldsOf(info), (std::vector<int64_t>{0x11, -0x22, 0x3333, -0x4444, 0x51,
                                                             -0x66, -1, 8, 0x7FFF, -0x8000}))
                 << "route paths keep the low 16 bits, sign-extended";
         },
         [] {
             TvTypeInfo info;
             memset(&info, 0x55, sizeof(info));
             TvManager::getTvInfo(info);
             // The ten zeros stand for the ten entries of fieldsOf, so this count has to follow
             // any change there.
             EXPECT_EQ(fieldsOf(info), std::vector<int64_t>(10, 0));
         }},
        {"isTvBootFinished", 17, nothing, Reply::int32s({6}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.isTvBootFinished()); },
         [] { EXPECT_FALSE(TvManager::isTvBootFinished()); }},
        {"isUsbUpgradeFileValid", 18, nothing, Reply::int32s({7}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.isUsbUpgradeFileValid()); },
         [] { EXPECT_FALSE(TvManager::isUsbUpgradeFileValid()); }},
        {"isUsbUpgradeFileValid(Filename)", 19, strings({"/usb/file.bin"}), Reply::int32s({8}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.isUsbUpgradeFileValid(String8("/usb/file.bin"))); },
         [] { EXPECT_FALSE(TvManager::isUsbUpgradeFileValid(String8("/usb/file.bin"))); }},
        {"playPowerOffMusic", 20,
         [](Parcel& p) {
             // A string and a number together need a writer of their own, since words and strings
             // each handle one type. The value 1500000 does not fit in 16 bits, so a narrowed
             // argument would change the body.
             p.writeString8(String8("/music/off.mp3"));
             p.writeInt32(1500000);
         },
         Reply::int32s({}),
         [](ITvManager& tv) { tv.playPowerOffMusic(String8("/music/off.mp3"), 1500000); },
         [] { TvManager::playPowerOffMusic(String8("/music/off.mp3"), 1500000); }},
        {"processTvAsyncCommand", 86, nothing, Reply::int32s({9}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.processTvAsyncCommand()); },
         [] { EXPECT_FALSE(TvManager::processTvAsyncCommand()); }},
        {"rebootSystem", 21, nothing, Reply::int32s({}), [](ITvManager& tv) { tv.rebootSystem(); },
         [] { TvManager::rebootSystem(); }},
        {"prepareReboot", 81, nothing, Reply::int32s({}),
         [](ITvManager& tv) { tv.prepareReboot(); }, [] { TvManager::prepareReboot(); }},
        {"resetForPruvelUpgrade", 22, strings({"/usb/pruvel.bin"}), Reply::int32s({10}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetForPruvelUpgrade(String8("/usb/pruvel.bin"))); },
         [] { EXPECT_FALSE(TvManager::resetForPruvelUpgrade(String8("/usb/pruvel.bin"))); }},
        {"resetForNandUpgrade", 23, nothing, Reply::int32s({11}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetForNandUpgrade()); },
         [] { EXPECT_FALSE(TvManager::resetForNandUpgrade()); }},
        {"resetForNetworkUpgrade", 24, nothing, Reply::int32s({12}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetForNetworkUpgrade()); },
         [] { EXPECT_FALSE(TvManager::resetForNetworkUpgrade()); }},
        {"resetToFactoryDefault", 28, nothing, Reply::int32s({13}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetToFactoryDefault()); },
         [] { EXPECT_FALSE(TvManager::resetToFactoryDefault()); }},
        {"resetPostEvent", 72, nothing, Reply::int32s({}),
         [](ITvManager& tv) { tv.resetPostEvent(); }, [] { TvManager::resetPostEvent(); }},
        {"enterStrMode", 73, nothing, Reply::int32s({}), [](ITvManager& tv) { tv.enterStrMode(); },
         [] { TvManager::enterStrMode(); }, IBinder::FLAG_ONEWAY},
        {"exitStrMode", 87, nothing, Reply::int32s({}), [](ITvManager& tv) { tv.exitStrMode(); },
         [] { TvManager::exitStrMode(); }, IBinder::FLAG_ONEWAY},
        {"sendStrCommand", 76, words({-5, 70000, -123456}), Reply::int32s({14}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.sendStrCommand(-5, 70000, -123456)); },
         [] { EXPECT_FALSE(TvManager::sendStrCommand(-5, 70000, -123456)); }},
        {"setProfileValue", 103, words({-5, 254, -16}), Reply::int32s({}),
         [](ITvManager& tv) { tv.setProfileValue(-5, uint8_t(0xFE), 0xFFFFFFF0u); },
         [] { TvManager::setProfileValue(-5, uint8_t(0xFE), 0xFFFFFFF0u); }},
        {"getProfileValue", 104, nothing, Reply::with([](Parcel& p) {
             ST_PROFILE_CONTAINER block = profilePattern();
             // Here the result word comes before the data, unlike the flash and EEPROM reads,
             // where it comes last. The record follows as raw bytes, not as one word per field.
             p.writeInt32(7);
             p.write(&block, sizeof(block));
         }),
         [](ITvManager& tv) {
             ST_PROFILE_CONTAINER got;
             // The fill differs from the pattern in every word, so a partial copy leaves visible
             // 0x5A bytes behind.
             memset(&got, 0x5A, sizeof(got));
             EXPECT_TRUE(tv.getProfileValue(&got));
             ST_PROFILE_CONTAINER want = profilePattern();
             EXPECT_EQ(0, memcmp(&got, &want, sizeof(got))) << "all 116 bytes, in order";
         },
         [] {
             // The record starts with the pattern instead of a marker, because this static call is
             // expected to leave it alone. Most other out-arguments in the table are expected to
             // be cleared.
             ST_PROFILE_CONTAINER block = profilePattern();
             EXPECT_FALSE(TvManager::getProfileValue(&block));
             ST_PROFILE_CONTAINER want = profilePattern();
             EXPECT_EQ(0, memcmp(&block, &want, sizeof(block))) << "record untouched";
         }},
        {"setInputSource", 30, words({28}), Reply::int32s({15}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setInputSource(28)); },
         [] { EXPECT_FALSE(TvManager::setInputSource(28)); }},
        {"setInputSource(eInputSrc,bWriteDB,bUpdateLock,bLock)", 31, words({-5, 1, 0, 1}),
         Reply::int32s({16}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setInputSource(-5, true, false, true)); },
         [] { EXPECT_FALSE(TvManager::setInputSource(-5, true, false, true)); }},
        {"setVideoMute", 32, words({1, -5, 70000, -123456}), Reply::int32s({17}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setVideoMute(true, -5, 70000, -123456)); },
         [] { EXPECT_FALSE(TvManager::setVideoMute(true, -5, 70000, -123456)); }},
        {"setBackendMute", 96, words({1, -6, 80000, -234567}), Reply::int32s({18}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setBackendMute(true, -6, 80000, -234567)); },
         [] { EXPECT_FALSE(TvManager::setBackendMute(true, -6, 80000, -234567)); }},
        {"setLanguage", 34, words({65535}), Reply::int32s({}),
         [](ITvManager& tv) { tv.setLanguage(65535); }, [] { TvManager::setLanguage(65535); }},
        {"getCurrentDtvRoute", 35, nothing, Reply::int32s({0x1234}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentDtvRoute(), 0x1234); },
         [] { EXPECT_EQ(TvManager::getCurrentDtvRoute(), 0); }},
        {"updateCustomerIniFile", 36, strings({"key.cus", "value.cus"}), Reply::int32s({19}),
         [](ITvManager& tv) {
             // The strings are named variables and not temporaries, which also suits a parameter
             // that is a non-const reference. Key and value differ, so exchanging them changes the
             // body.
             String8 code("key.cus");
             String8 value("value.cus");
             EXPECT_TRUE(tv.updateCustomerIniFile(code, value));
         },
         [] {
             String8 code("key.cus");
             String8 value("value.cus");
             EXPECT_FALSE(TvManager::updateCustomerIniFile(code, value));
         }},
        {"updatePanelIniFile", 37, strings({"key.pnl", "value.pnl"}), Reply::int32s({20}),
         [](ITvManager& tv) {
             // Uses other texts than the updateCustomerIniFile row. The two operations have the
             // same argument and result types, so the number and the texts are what tells them
             // apart.
             String8 code("key.pnl");
             String8 value("value.pnl");
             EXPECT_TRUE(tv.updatePanelIniFile(code, value));
         },
         [] {
             String8 code("key.pnl");
             String8 value("value.pnl");
             EXPECT_FALSE(TvManager::updatePanelIniFile(code, value));
         }},
        {"getDefaultDisplay", 38, nothing, Reply::int32s({0x18000}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getDefaultDisplay(), -32768) << "low 16 bits"; },
         [] { EXPECT_EQ(TvManager::getDefaultDisplay(), 0); }},
        {"setDefaultDisplay", 39, words({-3}), Reply::int32s({21}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setDefaultDisplay(int16_t(-3))); },
         [] { EXPECT_FALSE(TvManager::setDefaultDisplay(int16_t(-3))); }},
        {"resetForUsbUpgrade", 40,
         [](Parcel& p) {
             // The flags go out as Kernel, Rootfs, Zunlib, Application, Config, followed by the
             // path. This pattern alone cannot show an exchange of two flags with the same value,
             // such as Kernel and Zunlib; the extra rows in tvFlagRows do that.
             for (int32_t w : {1, 0, 1, 0, 1}) p.writeInt32(w);
             p.writeString8(String8("/usb/upgrade.img"));
         },
         Reply::int32s({22}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetForUsbUpgrade(upgradeConfig())); },
         [] { EXPECT_FALSE(TvManager::resetForUsbUpgrade(upgradeConfig())); }},
        {"getCurrentLanguageIndex", 41, strings({"eng"}), Reply::int32s({0x2345}),
         [](ITvManager& tv) {
             // The code is kept in a variable so that the row can look at it again after the call.
             // The reply holds only the index, so nothing may be written back to the string.
             String8 code("eng");
             EXPECT_EQ(tv.getCurrentLanguageIndex(code), 0x2345);
             EXPECT_EQ(code, String8("eng")) << "an input only";
         },
         [] {
             String8 code("eng");
             EXPECT_EQ(TvManager::getCurrentLanguageIndex(code), 0);
         }},
        {"getRoutePathDtvType", 42, words({254}), Reply::int32s({-0x3456}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getRoutePathDtvType(uint8_t(0xFE)), -0x3456); },
         [] { EXPECT_EQ(TvManager::getRoutePathDtvType(uint8_t(0xFE)), 0); }},
        {"setDebugMode", 43, words({1}), Reply::int32s({}),
         [](ITvManager& tv) { tv.setDebugMode(true); }, [] { TvManager::setDebugMode(true); }},
        {"setEnvironment", 44,
         [](Parcel& p) {
             // The wire order is that of the arguments: name, value, then the bool as one word.
             p.writeString8(String8("name.env"));
             p.writeString8(String8("value.env"));
             p.writeInt32(1);
         },
         Reply::int32s({23}),
         [](ITvManager& tv) {
             EXPECT_TRUE(tv.setEnvironment(String8("name.env"), String8("value.env"), true));
         },
         [] {
             EXPECT_FALSE(
                 TvManager::setEnvironment(String8("name.env"), String8("value.env"), true));
         }},
        {"getEnvironment", 45, strings({"name.env"}), stringReply("env.result"),
         [](ITvManager& tv) {
             EXPECT_EQ(tv.getEnvironment(String8("name.env")), String8("env.result"));
         },
         [] { EXPECT_EQ(TvManager::getEnvironment(String8("name.env")), String8()); }},
        {"setGpioDeviceStatus", 47, words({-5, 1}), Reply::int32s({24}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setGpioDeviceStatus(-5, true)); },
         [] { EXPECT_FALSE(TvManager::setGpioDeviceStatus(-5, true)); }},
        {"getGpioDeviceStatus", 48, words({-7}), Reply::int32s({0x4567}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getGpioDeviceStatus(-7), 0x4567); },
         [] { EXPECT_EQ(TvManager::getGpioDeviceStatus(-7), 0); }},
        {"getFrcVersion", 49, nothing, Reply::int32s({0x5678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getFrcVersion(), 0x5678); },
         [] { EXPECT_EQ(TvManager::getFrcVersion(), 0); }},
        {"startVexaFirmwareUpgrade", 50, strings({"/usb/vexa.bin"}), Reply::int32s({-0x6789}),
         [](ITvManager& tv) {
             EXPECT_EQ(tv.startVexaFirmwareUpgrade(String8("/usb/vexa.bin")), -0x6789);
         },
         [] { EXPECT_EQ(TvManager::startVexaFirmwareUpgrade(String8("/usb/vexa.bin")), 0); }},
        {"readFromSpiFlashByBank", 51, words({254, 3}), Reply::int32s({0x1A5, 0x15A, 0x180, 25}),
         readsBlock(
             [](ITvManager& tv, uint8_t* b) { return tv.readFromSpiFlashByBank(0xFE, b, 3); },
             {0xA5, 0x5A, 0x80}),
         readsBlockDefault([](uint8_t* b) { return TvManager::readFromSpiFlashByBank(0xFE, b, 3); },
                           3)},
        {"readFromSpiFlashByAddr", 52, words({0xF000, 2}), Reply::int32s({0x1C3, 0x3C, 26}),
         readsBlock(
             [](ITvManager& tv, uint8_t* b) { return tv.readFromSpiFlashByAddr(0xF000, 2, b); },
             {0xC3, 0x3C}),
         readsBlockDefault(
             [](uint8_t* b) { return TvManager::readFromSpiFlashByAddr(0xF000, 2, b); }, 2)},
        {"writeToSpiFlashByBank", 53, words({254, 3, 1, 255, 128}), Reply::int32s({27}),
         [](ITvManager& tv) {
             // The body is the bank, the size and then one word per byte, zero-extended: 0xFF goes
             // out as 255, not -1. The buffer passed in is far longer than the size of 3, so
             // sending too much would add words of 153, the marker 0x99.
             EXPECT_TRUE(tv.writeToSpiFlashByBank(0xFE, blockOf({0x01, 0xFF, 0x80}).data(), 3));
         },
         [] {
             EXPECT_FALSE(
                 TvManager::writeToSpiFlashByBank(0xFE, blockOf({0x01, 0xFF, 0x80}).data(), 3));
         }},
        {"writeToSpiFlashByAddr", 54, words({4096, 3, 1, 255, 128}), Reply::int32s({28}),
         [](ITvManager& tv) {
             // The arguments are ordered address, size, buffer here, while the ByBank call takes
             // the buffer before the size. The body has the size ahead of the bytes in both cases,
             // so the two calls must not be written by copying one argument order to the other.
             EXPECT_TRUE(tv.writeToSpiFlashByAddr(0x1000, 3, blockOf({0x01, 0xFF, 0x80}).data()));
         },
         [] {
             EXPECT_FALSE(
                 TvManager::writeToSpiFlashByAddr(0x1000, 3, blockOf({0x01, 0xFF, 0x80}).data()));
         }},
        {"readFromFlashByBank", 77, words({253, 2}), Reply::int32s({0x1FF, 0x17E, 29}),
         readsBlock([](ITvManager& tv, uint8_t* b) { return tv.readFromFlashByBank(0xFD, b, 2); },
                    {0xFF, 0x7E}),
         readsBlockDefault([](uint8_t* b) { return TvManager::readFromFlashByBank(0xFD, b, 2); },
                           2)},
        {"writeToFlashByBank", 79, words({253, 2, 0xA1, 0xB2}), Reply::int32s({30}),
         [](ITvManager& tv) {
             // The two bytes are above 0x7F, so both would turn negative if they were
             // sign-extended; the body expects 161 and 178.
             EXPECT_TRUE(tv.writeToFlashByBank(0xFD, blockOf({0xA1, 0xB2}).data(), 2));
         },
         [] {
             EXPECT_FALSE(TvManager::writeToFlashByBank(0xFD, blockOf({0xA1, 0xB2}).data(), 2));
         }},
        {"readFromFlashByAddr", 78, words({0xFFF0, 2}), Reply::int32s({0x80, 0x101, 31}),
         readsBlock([](ITvManager& tv, uint8_t* b) { return tv.readFromFlashByAddr(0xFFF0, 2, b); },
                    {0x80, 0x01}),
         readsBlockDefault([](uint8_t* b) { return TvManager::readFromFlashByAddr(0xFFF0, 2, b); },
                           2)},
        {"writeToFlashByAddr", 80, words({0xE000, 2, 128, 127}), Reply::int32s({32}),
         [](ITvManager& tv) {
             // 0x80 and 0x7F lie on either side of the sign bit of a byte, and they must arrive as
             // 128 and 127.
             EXPECT_TRUE(tv.writeToFlashByAddr(0xE000, 2, blockOf({0x80, 0x7F}).data()));
         },
         [] {
             EXPECT_FALSE(TvManager::writeToFlashByAddr(0xE000, 2, blockOf({0x80, 0x7F}).data()));
         }},
        {"readFromEeprom", 55, words({65534, 3}), Reply::int32s({0x1E1, 0x2E2, 0x3E3, 33}),
         readsBlock([](ITvManager& tv, uint8_t* b) { return tv.readFromEeprom(0xFFFE, b, 3); },
                    {0xE1, 0xE2, 0xE3}),
         readsBlockDefault([](uint8_t* b) { return TvManager::readFromEeprom(0xFFFE, b, 3); }, 3)},
        {"writeToEeprom", 56, words({65535, 2, 1, 255}), Reply::int32s({34}),
         [](ITvManager& tv) {
             // The address is the largest 16-bit value and must be sent as 65535, not -1. It is
             // also the largest place used by a block row: taken for a size by mistake, it would
             // still stay within the 65536 bytes of the buffer.
             EXPECT_TRUE(tv.writeToEeprom(0xFFFF, blockOf({0x01, 0xFF}).data(), 2));
         },
         [] {
             EXPECT_FALSE(TvManager::writeToEeprom(0xFFFF, blockOf({0x01, 0xFF}).data(), 2));
         }},
        {"getSarAdcLevel", 57, words({254}), Reply::int32s({0x1FF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSarAdcLevel(uint8_t(0xFE)), 255); },
         [] { EXPECT_EQ(TvManager::getSarAdcLevel(uint8_t(0xFE)), 0); }},
        {"getLumoInterfaceCommand", 58, nothing, Reply::with([](Parcel& p) {
             // The string comes first and the result word 35 second, so the reader has to take the
             // command before it can return true.
             p.writeString8(String8("icmd"));
             p.writeInt32(35);
         }),
         [](ITvManager& tv) {
             String8 cmd("old");
             EXPECT_TRUE(tv.getLumoInterfaceCommand(cmd));
             EXPECT_EQ(cmd, String8("icmd"));
         },
         [] {
             String8 cmd("old");
             EXPECT_FALSE(TvManager::getLumoInterfaceCommand(cmd));
             // A false result does not mean that the argument was left alone: the command is
             // expected to be cleared as well.
             EXPECT_EQ(cmd, String8());
         }},
        {"setLumoInterfaceCommand", 59, strings({"scmd"}), Reply::int32s({36}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setLumoInterfaceCommand(String8("scmd"))); },
         [] { EXPECT_FALSE(TvManager::setLumoInterfaceCommand(String8("scmd"))); }},
        {"enableI2c", 60, words({-8}), Reply::int32s({}), [](ITvManager& tv) { tv.enableI2c(-8); },
         [] { TvManager::enableI2c(-8); }},
        {"disableI2c", 61, words({-9}), Reply::int32s({}),
         [](ITvManager& tv) { tv.disableI2c(-9); }, [] { TvManager::disableI2c(-9); }},
        {"setEnvironmentPowerOnLogoMode", 62, words({-10}), Reply::int32s({37}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setEnvironmentPowerOnLogoMode(-10)); },
         [] { EXPECT_FALSE(TvManager::setEnvironmentPowerOnLogoMode(-10)); }},
        {"getEnvironmentPowerOnLogoMode", 63, nothing, Reply::int32s({0x789A}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnLogoMode(), 0x789A); },
         [] { EXPECT_EQ(TvManager::getEnvironmentPowerOnLogoMode(), 0); }},
        {"setEnvironmentPowerOnMusicMode", 64, words({-11}), Reply::int32s({38}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setEnvironmentPowerOnMusicMode(-11)); },
         [] { EXPECT_FALSE(TvManager::setEnvironmentPowerOnMusicMode(-11)); }},
        {"getEnvironmentPowerOnMusicMode", 65, nothing, Reply::int32s({0x89AB}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnMusicMode(), 0x89AB); },
         [] { EXPECT_EQ(TvManager::getEnvironmentPowerOnMusicMode(), 0); }},
        {"disableLumoIr", 66, nothing, Reply::int32s({}),
         [](ITvManager& tv) { tv.disableLumoIr(); }, [] { TvManager::disableLumoIr(); }},
        {"set_source", 67, words({-12}), Reply::int32s({}),
         [](ITvManager& tv) { tv.set_source(-12); }, [] { TvManager::set_source(-12); }},
        {"get_source", 68, nothing, Reply::int32s({0x9ABC}),
         [](ITvManager& tv) { EXPECT_EQ(tv.get_source(), 0x9ABC); },
         [] { EXPECT_EQ(TvManager::get_source(), 0); }},
        {"setLumoCommonCommand", 69,
         [](Parcel& p) {
             p.writeString8(String8("TVEventListenerReady"));
             p.writeInt32(5);
         },
         Reply::int32s({3, 0x10001, -1, 0x18000}),
         [](ITvManager& tv) {
             // The length works in both directions. It is sent as 5 with the command, and the
             // first reply word, 3, replaces it and says how many values follow.
             int32_t length = 5;
             int16_t* block = tv.setLumoCommonCommand(String8("TVEventListenerReady"), length);
             // An ASSERT and not an EXPECT, because the lines below dereference the pointer. On
             // failure it returns from this lambda only, which works because the lambda returns
             // void.
             ASSERT_NE(block, nullptr);
             EXPECT_EQ(length, 3);
             // The reply values 0x10001, -1 and 0x18000 are cut to 16 bits and read as signed,
             // giving 1, -1 and -32768.
             EXPECT_EQ(std::vector<int16_t>(block, block + 3),
                       (std::vector<int16_t>{1, -1, -32768}))
                 << "the low 16 bits of each value";
         },
         [] {
             int32_t length = 5;
             int16_t* block =
                 TvManager::setLumoCommonCommand(String8("TVEventListenerReady"), length);
             ASSERT_NE(block, nullptr);
             EXPECT_EQ(length, 0);
             // The length is 0, yet the row still reads 256 elements. The returned block therefore
             // has to be at least that long and fully zeroed, even when it reports no values.
             EXPECT_TRUE(std::all_of(block, block + 256, [](int16_t v) { return v == 0; }));
         }},
        {"getCurrentMainInputSource", 70, nothing, Reply::int32s({300}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentMainInputSource(), 44) << "low 8 bits"; },
         [] { EXPECT_EQ(TvManager::getCurrentMainInputSource(), 0); }},
        {"getCurrentSubInputSource", 71, nothing, Reply::int32s({0x1FF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentSubInputSource(), 255) << "low 8 bits"; },
         [] { EXPECT_EQ(TvManager::getCurrentSubInputSource(), 0); }},
        {"isSignalStable", 74, words({28}), Reply::int32s({39}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.isSignalStable(28)); },
         [] { EXPECT_FALSE(TvManager::isSignalStable(28)); }},
        {"setChannel", 75, words({65534, 1}), Reply::int32s({5}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setChannel(uint16_t(0xFFFE), true), 1); },
         [] { EXPECT_EQ(TvManager::setChannel(uint16_t(0xFFFE), true), 0); }},
        {"isSupportModule", 82, words({-13}), Reply::int32s({40}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.isSupportModule(-13)); },
         [] { EXPECT_FALSE(TvManager::isSupportModule(-13)); }},
        {"executeShellCmd", 83, strings({"ls /"}), Reply::int32s({127}),
         [](ITvManager& tv) { EXPECT_EQ(tv.executeShellCmd(String8("ls /")), 1); },
         [] { EXPECT_EQ(TvManager::executeShellCmd(String8("ls /")), 0); }},
        {"getCompilerFlag", 84, strings({"flag"}), stringReply("text"),
         [](ITvManager& tv) {
             String8 value("old");
             // Only the flag name goes into the body. The second argument is purely an output, so
             // its old text must not be sent.
             tv.getCompilerFlag(String8("flag"), value);
             EXPECT_EQ(value, String8("text"));
         },
         [] {
             String8 value("old");
             TvManager::getCompilerFlag(String8("flag"), value);
             EXPECT_EQ(value, String8());
         }},
        {"setDPMSWakeUpEnable", 85, words({1}), Reply::int32s({}),
         [](ITvManager& tv) { tv.setDPMSWakeUpEnable(true); },
         [] { TvManager::setDPMSWakeUpEnable(true); }},
        {"getCurrentProgramSpecificInfo", 88, nothing, Reply::with([](Parcel& p) {
             // The name leads and is followed by the first half of each kProgramWords pair. A
             // reader that stores the words in another order fails, because the words and the
             // fields are matched by position.
             p.writeString8(String8("News"));
             for (const auto& w : kProgramWords) p.writeInt32(w.first);
         }),
         [](ITvManager& tv) {
             // Starts from the filled record, so that the zeros and false flags in the reply have
             // to be stored and cannot simply be left over from initialization.
             DTV_SPECIFIC_PROGINFO info = filledProgram();
             tv.getCurrentProgramSpecificInfo(&info);
             EXPECT_EQ(info.m_sServiceName, String8("News"));
             EXPECT_EQ(fieldsOf(info), programFields());
         },
         [] {
             DTV_SPECIFIC_PROGINFO info = filledProgram();
             TvManager::getCurrentProgramSpecificInfo(&info);
             EXPECT_EQ(info.m_sServiceName, String8());
             // The count 29 is the number of entries in fieldsOf for this record; the name is
             // checked on the line before because it is not among them.
             EXPECT_EQ(fieldsOf(info), std::vector<int64_t>(29, 0));
         }},
        {"getHdmiEdidVersionList", 89, nothing, Reply::int32s({0x14, -0x20, 0x7FFFFFFF}),
         [](ITvManager& tv) {
             // Three entries are expected and no count is sent, so the caller's array must have
             // room for three. 7 is not among the reply values, which exposes an entry that was
             // skipped.
             int32_t v[3] = {7, 7, 7};
             tv.getHdmiEdidVersionList(v);
             EXPECT_EQ(std::vector<int32_t>(v, v + 3),
                       (std::vector<int32_t>{0x14, -0x20, 0x7FFFFFFF}));
         },
         [] {
             int32_t v[3] = {7, 7, 7};
             TvManager::getHdmiEdidVersionList(v);
             EXPECT_EQ(std::vector<int32_t>(v, v + 3), std::vector<int32_t>(3, 0));
         }},
        {"setHdmiEdidVersion", 90, words({-14}), Reply::int32s({41}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setHdmiEdidVersion(-14)); },
         [] { EXPECT_FALSE(TvManager::setHdmiEdidVersion(-14)); }},
        {"enableEDIDAutoSwitch", 100, words({1}), Reply::int32s({}),
         [](ITvManager& tv) { tv.enableEDIDAutoSwitch(true); },
         [] { TvManager::enableEDIDAutoSwitch(true); }},
        {"getEDIDAutoSwitchStatus", 101, nothing, Reply::int32s({42}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.getEDIDAutoSwitchStatus()); },
         [] { EXPECT_FALSE(TvManager::getEDIDAutoSwitchStatus()); }},
        {"saveCurrentSystemState", 91, words({-16}), Reply::int32s({}),
         [](ITvManager& tv) { tv.saveCurrentSystemState(0xFFFFFFF0u); },
         [] { TvManager::saveCurrentSystemState(0xFFFFFFF0u); }},
        {"getInputSourceLock", 92, words({-15}), Reply::int32s({43}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.getInputSourceLock(0xFFFFFFF1u)); },
         [] { EXPECT_FALSE(TvManager::getInputSourceLock(0xFFFFFFF1u)); }},
        {"setInputSourceLock", 93, words({1, -14}), Reply::int32s({44}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.setInputSourceLock(true, 0xFFFFFFF2u)); },
         [] { EXPECT_FALSE(TvManager::setInputSourceLock(true, 0xFFFFFFF2u)); }},
        {"resetInputSourceLock", 94, nothing, Reply::int32s({45}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.resetInputSourceLock()); },
         [] { EXPECT_FALSE(TvManager::resetInputSourceLock()); }},
        {"getHdmitxVersion", 95, nothing, stringReply("text"),
         stringOut(&ITvManager::getHdmitxVersion), stringOutDefault(&TvManager::getHdmitxVersion)},
        {"getHdmiTypeCPort", 102, nothing, Reply::int32s({5, 6}),
         [](ITvManager& tv) {
             Parcel reply;
             EXPECT_TRUE(tv.getHdmiTypeCPort(&reply));
             // Rewinds first, so the check does not depend on where the call left the read
             // position. Both words must be there from the start, which means that the whole reply
             // reaches the caller and none of it is used up as a result word.
             reply.setDataPosition(0);
             EXPECT_EQ(reply.readInt32(), 5) << "the caller reads its own parcel";
             EXPECT_EQ(reply.readInt32(), 6);
         },
         [] {
             Parcel reply;
             // Only the result is checked here; the row sets no expectation on what the parcel
             // holds.
             EXPECT_FALSE(TvManager::getHdmiTypeCPort(&reply));
         }},
    };
    return rows;
}

// Further rows of the operations that carry several flags, so that every two
// flags of an operation differ in some row; a row and its table row together
// hold each flag both ways.
const std::vector<TvOpRow>& tvFlagRows() {
    // An immediately called lambda fills the vector, because part of the rows come from a loop
    // that an initializer list cannot express. Since rows is static, this runs once, on the first
    // call.
    static const std::vector<TvOpRow> rows = [] {
        // With the table row (1, 0, 1), the two rows (0, 0, 1) and (1, 1, 0) separate the three
        // flags of setInputSource. The table row tells bWriteDB from bUpdateLock, and either new
        // row tells bLock from bWriteDB, so exchanging any two flags changes some body.
        std::vector<TvOpRow> out = {
            {"setInputSource with only bLock", 31, words({-7, 0, 0, 1}), Reply::int32s({24}),
             [](ITvManager& tv) { EXPECT_TRUE(tv.setInputSource(-7, false, false, true)); },
             [] { EXPECT_FALSE(TvManager::setInputSource(-7, false, false, true)); }},
            {"setInputSource with bWriteDB and bUpdateLock", 31, words({-8, 1, 1, 0}), Reply::int32s({25}),
             [](ITvManager& tv) { EXPECT_TRUE(tv.setInputSource(-8, true, true, false)); },
             [] { EXPECT_FALSE(TvManager::setInputSource(-8, true, true, false)); }},
        };
        // The five flags of the upgrade record by the patterns that tell them apart.
        static const char* const kNames[] = {"resetForUsbUpgrade flags 1", "resetForUsbUpgrade flags 2",
                                             "resetForUsbUpgrade flags 3"};
        int n = 0;
        // Two patterns could tell only four flags apart (2 * 2 combinations), so five flags need
        // at least three. kNames must have an entry for each pattern returned here, because it is
        // indexed without a bounds check.
        for (const std::vector<bool>& f : lumo::test::flagPatterns(5)) {
            // The path takes the old value of n, and from here on n counts from 1. The first pass
            // therefore gives "/usb/flags0_.img", the name kNames[0] and the reply word 31.
            const std::string path = "/usb/flags" + std::to_string(n++) + "_.img";  // as long as the table row's
            TvUsbUpgradeCfg cfg{};
            // The index of a flag is its position on the wire. The body below writes f in index
            // order, so these five lines must keep to the order Kernel, Rootfs, Zunlib,
            // Application, Config.
            cfg.IsUpgradeKernel = f[0];
            cfg.IsUpgradeRootfs = f[1];
            cfg.IsUpgradeZunlib = f[2];
            cfg.IsUpgradeApplication = f[3];
            cfg.IsUpgradeConfig = f[4];
            cfg.acPath = String8(path.c_str());
            // The closures capture f, path and cfg by value. All three end with the loop or with
            // the current pass, while the rows live on in the static vector, so capturing by
            // reference would leave them dangling; capturing f copies the vector it refers to.
            out.push_back({kNames[n - 1], 40,
                           [f, path](Parcel& p) {
                               // Writes a word per flag, as the table row does, so the two kinds
                               // of row differ only in their values.
                               for (bool b : f) p.writeInt32(b ? 1 : 0);
                               p.writeString8(String8(path.c_str()));
                           },
                           Reply::int32s({30 + n}),
                           [cfg](ITvManager& tv) { EXPECT_TRUE(tv.resetForUsbUpgrade(cfg)); },
                           [cfg] { EXPECT_FALSE(TvManager::resetForUsbUpgrade(cfg)); }});
        }
        return out;
    }();
    return rows;
}

}  // namespace tvtest
