// The command line as main hands it to the run loop.
#pragma once

#include <cstdint>

extern int32_t mode;        // run mode (two-argument form)
extern char* ConfigName;    // INI configuration file (two-argument form)
extern char* TestsuitName;  // the one suite to run (one-argument form)

// Decimal like atoi (leading blanks, optional sign, leading digits; no digits
// gives 0), clamped to the int32 range instead of overflowing.
int32_t AT_ParseMode(const char* s);
