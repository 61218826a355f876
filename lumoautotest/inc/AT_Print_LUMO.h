// Notice and error lines of the test program, both on standard error.
//   notice: "\33[1;33m[KEMT]" text "\33[m \n"
//   error:  "\33[0;32;31m[KEMT][Error][function:line (file)]" text "\33[m \n"
#pragma once

void AT_PrintNotice(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void AT_PrintError(const char* func, int line, const char* file, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

#define AT_NOTICE(...) AT_PrintNotice(__VA_ARGS__)
#define AT_ERROR(...) AT_PrintError(__func__, __LINE__, __FILE__, __VA_ARGS__)
// For lambdas, whose __func__ is "operator()": the operation's name given.
#define AT_ERROR_IN(func, ...) AT_PrintError(func, __LINE__, __FILE__, __VA_ARGS__)
