/*
 * Holds the command-line settings as globals that start out unset, and parses the mode number by
 * hand with clamping.
 */
#include "CmdLine_LUMO.h"

#include <cctype>
#include <climits>

int32_t mode = 0;
char* ConfigName = nullptr;
char* TestsuitName = nullptr;

// Stops at the first non-digit: "12abc" gives 12, "abc" gives 0, and "9999999999" is clamped to
// 2147483647, so the int64 cannot overflow.
int32_t AT_ParseMode(const char* s) {
    while (isspace(static_cast<unsigned char>(*s))) {
        ++s;
    }
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = (*s == '-');
        ++s;
    }
    // Accumulate towards the sign so INT32_MIN is reachable; stop at the bound.
    int64_t value = 0;
    while (isdigit(static_cast<unsigned char>(*s))) {
        value = value * 10 + (*s - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) {
            value = static_cast<int64_t>(INT32_MAX) + 1;
        }
        ++s;
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}
