/*
 * Prints notices and errors to stderr as coloured lines tagged [KEMT]; a message holds the stream
 * lock from prefix to colour reset, so messages from two threads cannot mix.
 */
#include "AT_Print_LUMO.h"

#include <cstdarg>
#include <cstdio>

void AT_PrintNotice(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    flockfile(stderr);
    fputs("\33[1;33m[KEMT]", stderr);
    vfprintf(stderr, fmt, ap);
    fputs("\33[m \n", stderr);
    funlockfile(stderr);
    va_end(ap);
}

void AT_PrintError(const char* func, int line, const char* file, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    flockfile(stderr);
    fprintf(stderr, "\33[0;32;31m[KEMT][Error][%s:%d (%s)]", func, line, file);
    vfprintf(stderr, fmt, ap);
    fputs("\33[m \n", stderr);
    funlockfile(stderr);
    va_end(ap);
}
