// A table of rows, each giving the values of the fields or arguments it sets,
// checked for the pairs that a swap could hide: two fields of one type that
// take the same value in every row are exchanged by a fault without a byte
// changing. Every such pair must differ in at least one row.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <binder/Parcel.h>
#include <utils/String16.h>
#include <gtest/gtest.h>

namespace lumo::test {

// One value of a row: the field (or argument) it sets, the name of its type
// and the value as a number. Fields compare only with fields of their type.
struct FieldValue {
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
    FieldValue(const char* name, T v)
        : field(name), type(typeid(T).name()), value(static_cast<int64_t>(v)) {}

    std::string field;
    std::string type;
    int64_t value;
};
using FieldRow = std::vector<FieldValue>;

// Passes when every two fields of the same type that some row sets together
// take different values in at least one such row; the failure lists each
// pair that no row tells apart, with the values they share.
::testing::AssertionResult everySameTypedPairDiffers(const std::vector<FieldRow>& rows);

// The words of one request of operation `op` as a row: word i is the field
// "op word i", all of one type, so that every two words of the operation's
// requests must differ in some row (a request can hold no two arguments or
// fields that trade places unseen).
FieldRow wordRow(const std::string& op, const std::vector<int32_t>& words);
// The same of a parcel body, read from its start in 32-bit words.
FieldRow wordRow(const std::string& op, const android::Parcel& body);

// The words after the interface token of `request` (the bytes of a request
// for `descriptor`) as the row of operation `code`; an empty row past
// `maxWords`, for blocks, whose arrays repeat their byte patterns and are
// checked against their own fill instead.
FieldRow requestWordRow(uint32_t code, const std::vector<uint8_t>& request, const android::String16& descriptor,
                        size_t maxWords = 64);

// Rows for n flags that tell every pair apart with the fewest rows: flag i
// (from 0) is set in row r when bit r of i + 1 is, so each flag is set in
// some row and no two flags share their pattern.
std::vector<std::vector<bool>> flagPatterns(size_t n);

}  // namespace lumo::test
