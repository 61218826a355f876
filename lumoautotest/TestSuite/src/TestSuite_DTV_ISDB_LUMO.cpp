/*
 * Holds ISDB test cases for closed captions, auto tuning, cleaning, manual tuning and channel
 * change. Each case is a separate entry that checks the service connections itself, and run()
 * starts none of them. Most cases go the same way: switch to DTV and set the country, scan with a
 * bounded wait, stop the scan, then judge by the program list. A result flag carries an early
 * failure through to the end, so later steps still run and print their own lines.
 */
#include "TestSuite_DTV_ISDB_LUMO.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::ProgramInfo;
using android::TvManager;

namespace {

constexpr int32_t kCountry = 52;  // E_BRAZIL
// In kHz, so 689.143 MHz; isdbt_003_Run passes only if a scan there leaves a program in the list.
constexpr int32_t kManualFrequencyKHz = 689143;

// Switch to DTV when needed and set the country; false (after the case's
// country line) when the country is refused.
bool firstSteps(const char* tag) {
    // When the set is already on DTV, both the switch and its one second pause are skipped.
    if (TvManager::getCurrentInputSource() != EN_AT_INPUT_SOURCE_DTV) {
        TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
        sleep(1);
    }
    if (pPlayerImpl->setCountry(kCountry)) return true;
    printf("%s Set Country Failed\n", tag);
    return false;
}

// The auto scan and its bounded wait, with the case's tagged lines.
bool scanWait(const char* tag) {
    // Both strings are named locals because the line set holds only their c_str() pointers, which
    // have to stay valid for the whole wait.
    const std::string before = std::string(tag) + " ###before lock";
    const std::string poll = std::string(tag) + " DTV Scan Waiting Event...";
    const bool ended = AT_WAIT_FOR_SCAN(AT_StartAutoScan, (AT_ScanWaitLines{before.c_str(), poll.c_str(), false}));
    // Stops the scan whether it ended or the wait ran out; the caller learns which from the return
    // value.
    pScanManagerImpl->stopScan();
    return ended;
}

void programLines(const char* tag, const ProgramInfo& info) {
    printf("\33[0;35m%s ============================ \33[0m\n", tag);
    printf("\33[0;35m%s xProgramInfo.queryIndex = %d \33[0m\n", tag, info.queryIndex);
    printf("\33[0;35m%s xProgramInfo.number = %d \33[0m\n", tag, info.number);
    printf("\33[0;35m%s xProgramInfo.majorNum = %d \33[0m\n", tag, info.majorNum);
    printf("\33[0;35m%s xProgramInfo.minorNum = %d \33[0m\n", tag, info.minorNum);
    printf("\33[0;35m%s xProgramInfo.progId = %d \33[0m\n", tag, info.progId);
    printf("\33[0;35m%s xProgramInfo.serviceType = %d \33[0m\n", tag, info.serviceType);
    printf("\33[0;35m%s xProgramInfo.serviceName = %s \33[0m\n", tag, info.serviceName.c_str());
}

bool connected() {
    // The lookup stands left of the && so that a missing service does not keep the others from
    // being checked.
    bool ok = AT_HAS_SERVICE(pChannelManager, "ChannelManager");
    ok = AT_HAS_SERVICE(pScanManagerImpl, "ScanManagerImpl") && ok;
    ok = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl") && ok;
    return ok;
}

}  // namespace

TestSuite_DTV_ISDB_LUMO::TestSuite_DTV_ISDB_LUMO() {
    testSuiteName = "TestSuite_DTV_ISDB_LUMO";
    OwnerName = "ISDB-T Brazil";
}

TestSuite_DTV_ISDB_LUMO::~TestSuite_DTV_ISDB_LUMO() {}

int32_t TestSuite_DTV_ISDB_LUMO::run() { return 1; }

// Looks for program 5.1 in the scanned list and then turns captions on and off. The caption part
// runs even when the program was not found; each failing step only clears the result, so one run
// reports on all of them.
bool TestSuite_DTV_ISDB_LUMO::dtv_isdb_cc_001_Run() {
    static const char kTag[] = "[KEMT][dtv_isdb_cc_001_Run]";
    if (!connected()) return false;
    firstSteps(kTag);  // a refused country is only reported here
    bool result = scanWait(kTag);
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_ATV_DTV);
    bool found = false;
    // The bound is inclusive: a length of 3 allows four looks, and a length of 0 still allows one
    // at the current program.
    for (int32_t i = 0; i <= AT_ListLength(n); ++i) {
        ProgramInfo info{};
        pChannelManager->getCurrentProgramInfo(&info);
        programLines(kTag, info);
        if (info.majorNum == 5 && info.minorNum == 1) {
            found = true;
            // Leaving before programUp() keeps the found program current, so the captions below
            // start on it.
            break;
        }
        pChannelManager->programUp(E_PROG_LOOP_ALL);
        sleep(2);
    }
    sleep(2);
    if (found) {
        puts("[KEMT][dtv_isdb_cc_001_Run] Find GloboHD Exist");
    } else {
        puts("[KEMT][dtv_isdb_cc_001_Run] Find GloboHD Fail");
        result = false;
    }
    // The mode is set before startCc(), and set back to 0 before stopCc(). The ten seconds in
    // between keep the captions on screen for a while.
    pPlayerImpl->setCcMode(1);
    sleep(2);
    if (pPlayerImpl->startCc()) {
        puts("[KEMT][dtv_isndb_cc_001_Run]CC start is OK");
    } else {
        puts("[KEMT][dtv_isdb_cc_001_Run] CC start is Fail");
        result = false;
    }
    sleep(10);
    pPlayerImpl->setCcMode(0);
    if (pPlayerImpl->stopCc()) {
        puts("[KEMT][dtv_isdb_cc_001_Run] CC stop is OK");
    } else {
        puts("[KEMT][dtv_isdb_cc_001_Run] CC stop is Fail");
        result = false;
    }
    return result;
}

bool TestSuite_DTV_ISDB_LUMO::isdbt_001_Run() {
    static const char kTag[] = "[KEMT][isdbt_001_Run]";
    if (!connected()) return false;
    bool result = firstSteps(kTag);
    // scanWait() comes first in the expression, so the scan runs even if the country was refused;
    // either failure makes the case fail.
    result = scanWait(kTag) && result;
    // The mixed list is rebuilt after the scan and before the first service is chosen and the
    // programs are counted.
    pChannelManager->genMixProgList(false);
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    if (pChannelManager->getProgramCount(E_COUNT_DTV) > 0) return result;
    puts("[KEMT][isdbt_001_Run] NO Scan Any Program Fail");
    return false;
}

bool TestSuite_DTV_ISDB_LUMO::isdbt_002_Run() {
    if (!connected()) return false;
    const bool result = firstSteps("[KEMT][isdbt_002_Run]");
    // Started and stopped without a wait. Nothing here deletes the list directly; the count read
    // afterwards is the only evidence.
    pScanManagerImpl->startAutoScan();
    pScanManagerImpl->stopScan();
    pChannelManager->genMixProgList(false);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
    // One leftover program is tolerated: a count of 0 or 1 returns the result of the first steps,
    // a count of 2 prints the failure.
    if (n < 2) return result;
    printf("[KEMT][isdbt_002_Run] Clean Channel Fail %d\n", n);
    return false;
}

bool TestSuite_DTV_ISDB_LUMO::isdbt_003_Run() {
    puts("\33[1;33m[KEMT][isdbt_003_Run] isdbt_003_Run Test Start. ==============================  \33[0m");
    if (!connected()) return false;
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV)) {
        puts("\33[1;33m[KEMT][isdbt_003_Run] Set Input Source Fail !  \33[0m");
        return false;
    }
    // Country, antenna type and frequency must be set before the scan starts, since
    // startManualScan() takes no arguments. Their results are not checked; a wrong setting shows
    // up as an empty list.
    pPlayerImpl->setCountry(kCountry);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_AIR);
    pPlayerImpl->setManualTuneByFreq(kManualFrequencyKHz);
    // The start lambda returns true whatever startManualScan() answers, so the outcome comes from
    // the wait, stopScan() and the program count.
    bool result = AT_WAIT_FOR_SCAN(
        [] {
            pScanManagerImpl->startManualScan();
            return true;
        },
        (AT_ScanWaitLines{"###before lock", "DTV Scan Waiting Event...", false}));
    if (!pScanManagerImpl->stopScan()) {
        puts("[KEMT][isdbt_003_Run] stopScan Fail!");
        result = false;
    }
    // Gives the list ten seconds to settle before it is counted.
    sleep(10);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_DTV);
    printf("\33[1;33m[KEMT][isdbt_003_Run] Program Count = %d \33[0m\n", n);
    if (n != 0) return result;
    puts("[KEMT][isdbt_003_Run] Get Channel fail");
    return false;
}

// Always scans first, then notes the number of each program while stepping up, selects them again
// in reverse and compares neighbours. A failed first step or scan does not stop the walk, but the
// case then returns false even if every change worked.
bool TestSuite_DTV_ISDB_LUMO::isdbt_004_Run() {
    static const char kTag[] = "[KEMT][isdbt_004_Run]";
    sleep(3);
    if (!connected()) return false;
    bool result = firstSteps(kTag);
    result = scanWait(kTag) && result;
    pChannelManager->genMixProgList(false);
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    const int32_t n = AT_ListLength(pChannelManager->getProgramCount(E_COUNT_DTV));
    // Nothing to walk: no channel change can be shown.
    if (n < 1) return false;
    std::vector<int32_t> numbers;
    numbers.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        ProgramInfo info{};
        pChannelManager->getCurrentProgramInfo(&info);
        programLines(kTag, info);
        numbers.push_back(info.number);
        pChannelManager->programUp(E_PROG_LOOP_ALL);
        // The pause lets the change finish before the next read; too short a pause would note the
        // same number twice and count as a failed change.
        sleep(2);
    }
    sleep(2);
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        pChannelManager->selectProgram(*it, 1, 0);
        sleep(7);
    }
    // Reports every equal pair rather than stopping at the first: numbers 3, 3, 3 print the pairs
    // 0 and 1, then 1 and 2. A single program has no pair to compare.
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] == numbers[i + 1]) {
            printf("change channel fail (%d ans %d)\n", int(i), int(i + 1));
            result = false;
        }
    }
    return result;
}
