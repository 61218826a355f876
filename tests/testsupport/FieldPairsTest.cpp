// The check of a table's same-typed pairs, on tables that hide a swap and
// tables that do not.
#include <gtest/gtest.h>

#include "FieldPairs.h"

namespace {

using lumo::test::everySameTypedPairDiffers;
using lumo::test::FieldRow;
using lumo::test::flagPatterns;

enum Mode { kModeA = 1, kModeB = 2 };

TEST(FieldPairs, APairEqualInEveryRowIsNamed) {
    // Both flags change together, (1, 1) and then (0, 0), so swapping them would leave each row as
    // it was. u16Delta is the only field of its type and has no partner to be confused with.
    const std::vector<FieldRow> rows = {
        {{"bEnable", true}, {"b3D", true}, {"u16Delta", uint16_t(7)}},
        {{"bEnable", false}, {"b3D", false}, {"u16Delta", uint16_t(9)}},
    };
    const ::testing::AssertionResult r = everySameTypedPairDiffers(rows);
    EXPECT_FALSE(r);
    // The message lists the shared values in row order: true as 1, then false as 0.
    EXPECT_NE(std::string(r.message()).find("bEnable and b3D: equal in every row (0, 1)"), std::string::npos)
        << r.message();
}

TEST(FieldPairs, TypesAreComparedOnlyWithThemselves) {
    // An int and a bool, and an enum and an int of the same values, are not
    // pairs; the two ints are, and one row tells them apart.
    const std::vector<FieldRow> rows = {
        {{"on", true}, {"a", int32_t(1)}, {"b", int32_t(1)}, {"mode", kModeA}},
        {{"on", false}, {"a", int32_t(2)}, {"b", int32_t(3)}, {"mode", kModeB}},
    };
    // a and b are both 1 in the first row, but 2 and 3 in the second, and one differing row is
    // enough.
    EXPECT_TRUE(everySameTypedPairDiffers(rows));
    const std::vector<FieldRow> same = {
        {{"x", int8_t(4)}, {"y", int8_t(4)}, {"m", kModeA}, {"n", kModeA}},
    };
    // Two pairs of different types are equal here, and both must be named: the check may not stop
    // at the first.
    const ::testing::AssertionResult r = everySameTypedPairDiffers(same);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("x and y"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("m and n"), std::string::npos) << r.message();
}

TEST(FieldPairs, FieldsThatNeverMeetAreNoPair) {
    // Same type and same value, but no row holds both fields, so there is nothing to swap.
    const std::vector<FieldRow> rows = {{{"opA.flag", true}}, {{"opB.flag", true}}};
    EXPECT_TRUE(everySameTypedPairDiffers(rows));
}

TEST(FieldPairs, FlagPatternsTellEveryPairApartAndSetEveryFlag) {
    for (size_t n : {1u, 2u, 3u, 4u, 7u, 8u, 13u}) {
        const std::vector<std::vector<bool>> patterns = flagPatterns(n);
        std::vector<FieldRow> rows;
        // Tracked apart from the pair check, which would accept one flag that stays false in every
        // pattern as long as the others differ from it.
        std::vector<bool> everSet(n, false);
        for (const std::vector<bool>& p : patterns) {
            ASSERT_EQ(p.size(), n);
            FieldRow row;
            for (size_t i = 0; i < n; ++i) {
                // The cast makes the field a plain bool even where vector<bool> hands out a proxy,
                // so the flags share one type.
                row.emplace_back(("f" + std::to_string(i)).c_str(), bool(p[i]));
                everSet[i] = everSet[i] || p[i];
            }
            rows.push_back(row);
        }
        EXPECT_TRUE(everySameTypedPairDiffers(rows)) << n;
        for (size_t i = 0; i < n; ++i) EXPECT_TRUE(everSet[i]) << n << " flag " << i;
    }
    // k patterns give a flag 2^k codes, less the all-false one: 2 patterns serve 3 flags, and a
    // fourth needs a third pattern.
    EXPECT_EQ(flagPatterns(3).size(), 2u);
    EXPECT_EQ(flagPatterns(4).size(), 3u);
}

}  // namespace
