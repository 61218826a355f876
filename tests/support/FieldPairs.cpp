/*
 * Builds rows of named numbers and looks for two fields of one type that are equal wherever they
 * occur together. Raw request words become rows through wordRow and requestWordRow, and
 * flagPatterns supplies values for flags. The functions share no state, so a caller collects all
 * rows first and has them judged in a single call.
 */
#include "FieldPairs.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace lumo::test {

::testing::AssertionResult everySameTypedPairDiffers(const std::vector<FieldRow>& rows) {
    // For each type, its fields, in the order first seen.
    std::map<std::string, std::vector<std::string>> fieldsOfType;
    // Fields are gathered over all rows first, because a single row may set just some of them.
    for (const FieldRow& row : rows) {
        for (const FieldValue& v : row) {
            std::vector<std::string>& fields = fieldsOfType[v.type];
            bool known = false;
            for (const std::string& f : fields) known = known || f == v.field;
            if (!known) fields.push_back(v.field);
        }
    }
    // Returns false when the row does not set the field, which differs from a value of 0. If a
    // field occurs twice, its first value counts.
    auto valueIn = [](const FieldRow& row, const std::string& field, int64_t* out) {
        for (const FieldValue& v : row) {
            if (v.field == field) {
                *out = v.value;
                return true;
            }
        }
        return false;
    };
    std::ostringstream failures;
    for (const auto& [type, fields] : fieldsOfType) {
        for (size_t i = 0; i < fields.size(); ++i) {
            for (size_t j = i + 1; j < fields.size(); ++j) {
                bool told = false;
                bool together = false;
                // Equal values seen so far, used for the failure text if no row separates the
                // pair.
                std::set<int64_t> shared;
                for (const FieldRow& row : rows) {
                    int64_t a = 0;
                    int64_t b = 0;
                    if (!valueIn(row, fields[i], &a) || !valueIn(row, fields[j], &b)) continue;
                    together = true;
                    // One differing row settles the pair: after a=1, b=1, a row with a=1, b=2 is
                    // enough.
                    if (a != b) {
                        told = true;
                        break;
                    }
                    shared.insert(a);
                }
                // Fields that never meet in a row cannot be swapped for each other.
                if (told || !together) continue;
                failures << "\n  " << fields[i] << " and " << fields[j] << ": equal in every row (";
                const char* sep = "";
                for (int64_t v : shared) {
                    failures << sep << v;
                    sep = ", ";
                }
                failures << ")";
            }
        }
    }
    const std::string text = failures.str();
    if (text.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fields of one type that no row tells apart:" << text;
}

FieldRow wordRow(const std::string& op, const std::vector<int32_t>& words) {
    FieldRow row;
    for (size_t i = 0; i < words.size(); ++i) row.emplace_back((op + " word " + std::to_string(i)).c_str(), words[i]);
    return row;
}

FieldRow wordRow(const std::string& op, const android::Parcel& body) {
    // Rounds up to whole words, with zeros filling the last: a body of 5 bytes gives two words.
    std::vector<int32_t> words((body.dataSize() + 3) / 4, 0);
    if (body.dataSize() > 0) std::memcpy(words.data(), body.data(), body.dataSize());
    return wordRow(op, words);
}

FieldRow requestWordRow(uint32_t code, const std::vector<uint8_t>& request, const android::String16& descriptor,
                        size_t maxWords) {
    // Writing the token into a scratch parcel measures its length, so its layout need not be known
    // here.
    android::Parcel token;
    token.writeInterfaceToken(descriptor);
    const size_t skip = token.dataSize();
    // The length test comes first because the unsigned subtraction would wrap on a request shorter
    // than its token.
    if (request.size() < skip || (request.size() - skip) / 4 > maxWords) return {};
    std::vector<int32_t> words((request.size() - skip) / 4);
    if (!words.empty()) std::memcpy(words.data(), request.data() + skip, words.size() * 4);
    return wordRow("code " + std::to_string(code), words);
}

std::vector<std::vector<bool>> flagPatterns(size_t n) {
    size_t rows = 0;
    while ((size_t{1} << rows) <= n) ++rows;  // n + 1 needs this many bits
    std::vector<std::vector<bool>> out(rows, std::vector<bool>(n, false));
    for (size_t i = 0; i < n; ++i) {
        // Using i + 1 keeps flag 0 from being unset everywhere. For n = 3 there are two rows,
        // {1,0,1} and {0,1,1}; for n = 0 there are none.
        for (size_t r = 0; r < rows; ++r) out[r][i] = (((i + 1) >> r) & 1u) != 0;
    }
    return out;
}

}  // namespace lumo::test
