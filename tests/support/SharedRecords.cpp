/*
 * Collects the record and direction pairs that have a raw-words test and checks a library's listed
 * records against them.
 */
#include "SharedRecords.h"

namespace lumo::test {

std::set<std::pair<std::string, std::string>>& rawWordRows() {
    // Created on first use, so rows can be added during static initialisation.
    static std::set<std::pair<std::string, std::string>> rows;
    return rows;
}

bool addRawWordRow(const char* record, const char* direction) {
    rawWordRows().emplace(record, direction);
    return true;
}

void expectRawWordRowsFor(const char* library) {
    size_t listed = 0;
    for (const SharedRecord& r : kSharedRecords) {
        if (std::string(r.library) != library) continue;
        ++listed;
        for (const char* direction : {"Written", "Read"}) {
            EXPECT_EQ(rawWordRows().count({r.record, direction}), 1u)
                << r.record << " has no LUMO_RAW_WORDS_TEST(" << r.record << ", " << direction
                << ")";
        }
    }
    // A misspelt library name matches no record and would otherwise pass unnoticed.
    EXPECT_GT(listed, 0u) << library << " lists no shared records";
}

}  // namespace lumo::test
