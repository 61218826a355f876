// Test types: values that other code and the wire rely on, and the raw
// image of the V-chip block.
#include <gtest/gtest.h>

#include <cstring>

#include "AT_Types_LUMO.h"
#include "CmdLine_LUMO.h"

namespace {

// Checked while compiling, so a changed width or number stops the build before any test runs.
static_assert(sizeof(EN_MEMBER_LANGUAGE) == 4 && sizeof(EN_AT_INPUT_SOURCE_TYPE) == 4, "32-bit enums");
static_assert(sizeof(BOOL) == 1 && sizeof(U8) == 1 && sizeof(U16) == 2 && sizeof(U32) == 4, "integer names");
// NONE shares 37 with NUM, one past the last index, so a check of the form index < NUM rejects
// NONE as well.
static_assert(EN_AT_INPUT_SOURCE_NONE == 37 && EN_AT_INPUT_SOURCE_NUM == 37 && EN_AT_INPUT_SOURCE_DTV == 28,
              "source list indexes");
static_assert(EN_AT_TAIWAN == 35 && EN_AT_BRAZIL == 52 && EN_AT_COUNTRY_NUM == 58, "countries");
static_assert(E_DEFAULT_TYPE == E_AC_DC_BOOT_TYPE && E_DEFAULT == 4, "first program change");
static_assert(STATUS_SCAN_END == 8 && E_AR_CUS == 32 && E_AR_MAX == 64, "scan status, aspect ratio");
// Each route is a single bit (8 is bit 3, 32 is bit 5, 128 is bit 7), so several fit in one mask.
static_assert(EN_AT_ROUTE_ATSC == 8 && EN_AT_ROUTE_DVBT2 == 32 && E_ROUTE_DTMB == 128, "route bits");
static_assert(E_LANGUAGE_CZECH == 0 && E_LANGUAGE_ENGLISH == 6 && E_LANGUAGE_SPANISH == 7 && E_LANGUAGE_FRENCH == 9 &&
                  E_LANGUAGE_PORTUGUESE == 17 && E_LANGUAGE_QAC == 500 && E_LANGUAGE_NUM == 501 &&
                  E_LANGUAGE_MAX == 65535,
              "language positions");
static_assert(E_VCHIP_SETTING_MODE == 2 && E_MAX_MODE == 19 && GET_CHANNEL_MIN == 10, "database and program ctrl");

TEST(TypesTest, VChipSettingRawImage) {
    ST_VCHIP_SETTING s;
    memset(&s, 0, sizeof(s));
    s.CheckSum = 0x1234;
    s.stVChipTVItem[VCHIP_TV_ITEM_MA] = 0x11;
    s.stVChipMPAAItem.bIsNR = 1;
    s.u16InputBlockItem = 0xA55A;
    s.stRR5RatingPair[0][0] = 0x21;
    s.stRR5RatingPair[19][14] = 0x22;
    s.u8SelectedRegion = 0x33;
    // The copy out is sized by this array and the copy back by the type, so the two must agree on
    // 320 bytes.
    unsigned char raw[320];
    memcpy(raw, &s, sizeof(raw));
    // Multi-byte fields are little-endian: 0x1234 is stored as 0x34, then 0x12. The rating pairs
    // start at 19 with 15 bytes to a row, so [19][14] lies at 19 + 19 * 15 + 14 = 318, directly
    // before the region byte at 319.
    const struct {
        size_t offset;
        unsigned char value;
    } bytes[] = {{0, 0x34}, {1, 0x12}, {8, 0x11}, {10, 1}, {14, 0x5A}, {15, 0xA5}, {19, 0x21}, {318, 0x22}, {319, 0x33}};
    for (const auto& b : bytes) EXPECT_EQ(raw[b.offset], b.value) << "offset " << b.offset;

    ST_VCHIP_SETTING back;
    memcpy(&back, raw, sizeof(back));
    EXPECT_EQ(back.u8SelectedRegion, 0x33);
    EXPECT_EQ(back.stRR5RatingPair[19][14], 0x22);
}

TEST(TypesTest, ProgramInfoExtCopiesEveryField) {
    ProgramInfoExt a;
    EXPECT_TRUE(a.serviceName.isEmpty());
    EXPECT_EQ(a.u32AVGTime, 0u);
    a.favorite = -2;
    a.isVisible = true;
    a.serviceName = "News";
    a.eVideoStandardType = E_KAPI_VIDEOSTANDARD_SECAM;
    a.u32Criteria = 1500;
    ProgramInfoExt b(a);
    ProgramInfoExt c;
    c = a;
    // Copy construction and assignment are separate operations, so b and c go through the same
    // checks.
    for (const ProgramInfoExt* p : {&b, &c}) {
        EXPECT_EQ(p->favorite, -2);
        EXPECT_TRUE(p->isVisible);
        EXPECT_STREQ(p->serviceName.string(), "News");
        EXPECT_EQ(p->eVideoStandardType, E_KAPI_VIDEOSTANDARD_SECAM);
        EXPECT_EQ(p->u32Criteria, 1500u);
    }
}

// Parsing skips leading blanks, takes at most one sign and stops at the first character that is no
// digit, so "0x10" gives 0. A value out of range sticks at the nearer limit: 2147483648 gives
// INT32_MAX and does not wrap to a negative. The longest numbers would overflow 64 bits too, while
// the row of leading zeros shows that length alone must not trigger the clamp.
TEST(ModeArgTest, ParsesLikeAtoiClampedToInt32) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2", 2},
        {"3", 3},
        {"0", 0},
        {"-1", -1},
        {"  \t\n+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 1", 0},
        {"--1", 0},
        {"0x10", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999999", INT32_MIN},
        {"000000000000000000000000002", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(AT_ParseMode(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
