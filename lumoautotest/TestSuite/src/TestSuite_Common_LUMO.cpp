/*
 * Gives the suites their result lines, a bounded wait for scans and access to the program list. A
 * scan wait raises bIsWaitEvent, starts the scan and polls once a second until the flag is cleared
 * elsewhere or the limit runs out.
 */
#include "TestSuite_Common_LUMO.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "AT_Print_LUMO.h"
#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"

namespace {
constexpr int kDefaultScanWaitSeconds = 600;
}  // namespace

void AT_CaseStart(const char* suite, const char* caseName) {
    fprintf(stderr, "[KEMT][%s][%s][Start] \n", suite, caseName);
}

void AT_CasePass(const char* suite, const char* caseName) {
    fprintf(stderr, "[KEMT][%s][%s][Result][Pass] \n", suite, caseName);
}

void AT_CaseFail(const char* suite, const char* caseName, const char* reason, const char* owner) {
    fprintf(stderr, "[KEMT][%s][%s][Result][Fail:%s][%s] \n", suite, caseName, reason, owner);
}

// Accepts only a whole decimal number from 1 to 600: "30" gives 30, while "30s", "0" and "601"
// give 600.
int AT_ScanWaitSeconds() {
    const char* env = getenv("LUMO_SCAN_WAIT_S");
    if (env != nullptr && *env != '\0') {
        char* end = nullptr;
        const long v = strtol(env, &end, 10);
        if (*end == '\0' && v > 0 && v <= kDefaultScanWaitSeconds) return static_cast<int>(v);
    }
    return kDefaultScanWaitSeconds;
}

bool AT_WaitForScanAt(const std::function<bool()>& startScan, const AT_ScanWaitLines& lines,
                      const char* func, int line, const char* file) {
    auto print = [&lines](const char* text) {
        if (text == nullptr) return;
        if (lines.notice) {
            AT_PrintNotice("%s", text);
        } else {
            puts(text);
        }
    };
    // Raised before the scan starts, so an end event that arrives during startScan() is not
    // overwritten.
    bIsWaitEvent = true;
    if (!startScan()) {
        bIsWaitEvent = false;
        return false;
    }
    print(lines.before);
    const int limit = AT_ScanWaitSeconds();
    for (int waited = 0; bIsWaitEvent; ++waited) {
        // Each pass sleeps one second, so a limit of 3 times out after about three seconds. The
        // flag is lowered to leave no wait pending.
        if (waited >= limit) {
            bIsWaitEvent = false;
            AT_PrintError(func, line, file, "[SCAN WAIT TIMEOUT][%d s]\n", limit);
            return false;
        }
        print(lines.poll);
        fflush(stdout);
        sleep(1);
    }
    return true;
}

bool AT_StartAutoScan() {
    pScanManagerImpl->startAutoScan();
    return true;
}

android::ProgramInfo AT_ProgramAt(int32_t index) {
    android::ProgramInfoQueryCriteria criteria{};
    criteria.queryIndex = index;
    android::ProgramInfo info{};
    pChannelManager->getProgramInfo(criteria, E_INFO_DATABASE_INDEX, &info);
    return info;
}

// Turns a program count into a loop bound between 0 and kAtMaxListedPrograms.
int32_t AT_ListLength(int32_t count) {
    if (count < 0) return 0;
    return count > kAtMaxListedPrograms ? kAtMaxListedPrograms : count;
}
