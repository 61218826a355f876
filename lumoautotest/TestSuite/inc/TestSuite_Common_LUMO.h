// Steps shared by the suites: the plain case lines, the bounded wait for the
// end of a scan, and the database-index program read.
#pragma once

#include <cstdint>
#include <functional>

#include <channelmanager/ChannelManagerTypeDefine.h>

// Plain case lines on standard error:
//   "[KEMT][suite][case][Start] \n", "[KEMT][suite][case][Result][Pass] \n",
//   "[KEMT][suite][case][Result][Fail:reason][owner] \n"
void AT_CaseStart(const char* suite, const char* caseName);
void AT_CasePass(const char* suite, const char* caseName);
void AT_CaseFail(const char* suite, const char* caseName, const char* reason, const char* owner);

// Longest wait for the end of a scan: LUMO_SCAN_WAIT_S seconds when set to a
// positive number up to 600, else 600.
int AT_ScanWaitSeconds();

// Lines of a scan wait; a null line is not printed. `notice` prints them as
// notices, else on standard output (puts).
struct AT_ScanWaitLines {
    const char* before;
    const char* poll;
    bool notice;
};

// Arms bIsWaitEvent, runs `startScan`, prints the before line, then polls the
// flag once a second (poll line each time) for at most AT_ScanWaitSeconds().
// Arming first means an end event that comes at once is not lost. A start
// that returns false clears the flag and returns false at once, with no line.
// On expiry writes an error line, clears the flag and returns false.
bool AT_WaitForScanAt(const std::function<bool()>& startScan, const AT_ScanWaitLines& lines,
                      const char* func, int line, const char* file);
#define AT_WAIT_FOR_SCAN(startScan, lines) \
    AT_WaitForScanAt(startScan, lines, __func__, __LINE__, __FILE__)

// Starts the digital auto scan; for AT_WAIT_FOR_SCAN (always true: the
// operation has no result).
bool AT_StartAutoScan();

// The program at a database index of the current list (criteria zeroed but
// for queryIndex, type E_INFO_DATABASE_INDEX); zeroed when there is none.
android::ProgramInfo AT_ProgramAt(int32_t index);

// A program count from the service, as a list length: at least 0 and at most
// kAtMaxListedPrograms.
constexpr int32_t kAtMaxListedPrograms = 4096;
int32_t AT_ListLength(int32_t count);
