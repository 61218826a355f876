/*
 * Runs ATSC tuning cases against the TV services and reports each verdict in the log and as a
 * bool. Four shared routines (auto tuning, clean, manual tuning, channel change) hold the steps,
 * and the numbered cases only supply a title, an antenna type and, for manual tuning, an RF value.
 * The cases share the device's program list, so what one leaves behind is what the next one finds.
 * run() needs all three service connections first, then goes through the air cases and after them
 * the cable cases.
 */
#include "TestSuite_DTV_ATSC_LUMO.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "AT_Print_LUMO.h"
#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::ProgramInfo;
using android::TvManager;

namespace {

// RF values handed to the manual tuning cases. Such a case passes only if a scan at its value
// leaves at least one program in the list, so they have to match the signal fed to the set.
constexpr int16_t kAirRf = 24;
constexpr int16_t kCableRf = 10;
const char kEquals[] = "===============================================================";

// Shared by the manual scan and the scan inside channelChange. The first field, where
// StartDTV_ATSC_AutoTuning passes its "before lock" line, is null here.
const AT_ScanWaitLines kWaitLines{nullptr, "DTV Scan Waiting Event...\n", true};

// Error lines name the case, as the case itself would.
#define CASE_ERROR(caseName, ...) AT_PrintError(caseName, __LINE__, __FILE__, __VA_ARGS__)

}  // namespace

TestSuite_DTV_ATSC_LUMO::TestSuite_DTV_ATSC_LUMO() {
    testSuiteName = "TestSuite_DTV_ATSC_LUMO";
}

TestSuite_DTV_ATSC_LUMO::~TestSuite_DTV_ATSC_LUMO() {}

int32_t TestSuite_DTV_ATSC_LUMO::run() {
    AT_NOTICE("%s Start\n", testSuiteName);
    // Each check stands left of the &&, so all three services are looked up even when an earlier
    // one is missing.
    bool connected = AT_HAS_SERVICE(pChannelManager, "ChannelManager");
    connected = AT_HAS_SERVICE(pScanManagerImpl, "ScanManagerImpl") && connected;
    connected = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl") && connected;
    if (!connected) return 0;
    // The order matters. Channel change (004) walks the list that auto tuning (001) filled, clean
    // (002) then empties it, and manual tuning (003) follows the clean so that programs it counts
    // come from its own scan. The cable cases repeat the pattern. Writing the call before "&& all"
    // keeps later cases running after a failure.
    bool all = atsc_001_Run();
    all = atsc_004_Run() && all;
    all = atsc_002_Run() && all;
    all = atsc_003_Run() && all;
    all = atsc_008_Run() && all;
    all = atsc_011_Run() && all;
    all = atsc_009_Run() && all;
    all = atsc_010_Run() && all;
    return all ? 1 : 0;
}

bool TestSuite_DTV_ATSC_LUMO::StartDTV_ATSC_AutoTuning() {
    sleep(1);
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
    // The result tells a scan that ended from one whose wait ran out. stopScan() follows in both
    // cases, so no scan is left running, but the first service is selected and the mixed list
    // rebuilt only after a real end.
    const bool ended = AT_WAIT_FOR_SCAN(AT_StartAutoScan,
                                        (AT_ScanWaitLines{"###before lock\n", "DTV Scan Waiting Event...\n", true}));
    pScanManagerImpl->stopScan();
    if (ended) {
        pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
        pChannelManager->genMixProgList(false);
    }
    AT_NOTICE("###after lock\n");
    return ended;
}

bool TestSuite_DTV_ATSC_LUMO::autoTuning(const char* caseName, const char* title, uint16_t antenna) {
    AT_NOTICE("%s Start\n", title);
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
    pPlayerImpl->playCurrentProgram();
    pPlayerImpl->setAntennaType(antenna);
    // The result is dropped on purpose of the flow below: the verdict rests on the program count
    // alone, so a scan that ran out of time still passes if it stored a program. A failed
    // changeProgramList() is likewise only logged.
    StartDTV_ATSC_AutoTuning();
    if (!pChannelManager->changeProgramList()) CASE_ERROR(caseName, "ChangeProgramList Fail\n");
    AT_NOTICE("%s End\n", title);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
    AT_NOTICE("m_nServiceNum = %d", n);
    if (n > 0) {
        AT_NOTICE("%s", kEquals);
        // AT_ListLength turns the reported count into the loop bound, while the verdict uses the
        // count itself.
        const int32_t listed = AT_ListLength(n);
        for (int32_t i = 0; i < listed; ++i) {
            ProgramInfo info{};
            pChannelManager->getProgramInfo(i, &info);
            // The cast keeps the low 16 bits and prints them unsigned, so an id of -1 shows as
            // 65535.
            AT_NOTICE("progId = %d", static_cast<uint16_t>(info.progId));
            AT_NOTICE("majorNum = %d", info.majorNum);
            AT_NOTICE("minorNum = %d", info.minorNum);
            AT_NOTICE("serviceName = %s", info.serviceName.c_str());
            AT_NOTICE("u8ServiceType = %d", static_cast<uint16_t>(info.serviceType));
        }
        AT_NOTICE("%s", kEquals);
        AT_NOTICE("%s Pass\n", title);
        return true;
    }
    // The air case spells its verdict in lower case.
    if (antenna == E_ANTENNA_TYPE_AIR) {
        AT_NOTICE("%s fail\n", title);
    } else {
        AT_NOTICE("%s Fail\n", title);
    }
    return false;
}

// Deletes the main list, then starts a scan and stops it at once without waiting for it. The case
// passes only if the count is exactly 0 afterwards. No antenna type is set here, so the scan uses
// the one left by the previous case.
bool TestSuite_DTV_ATSC_LUMO::cleanChannel(const char* caseName, const char* title) {
    AT_NOTICE("%s Start\n", title);
    if (!pChannelManager->deleteAllMainList()) {
        CASE_ERROR(caseName, "deleteAllMainList Fail\n");
        AT_NOTICE("%s Fail\n", title);
        return false;
    }
    pScanManagerImpl->startAutoScan();
    pScanManagerImpl->stopScan();
    AT_NOTICE("%s End\n", title);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
    AT_NOTICE("m_nServiceNum = %d\n", n);
    if (n == 0) {
        AT_NOTICE("%s Pass\n", title);
        return true;
    }
    AT_NOTICE("%s Fail\n", title);
    return false;
}

bool TestSuite_DTV_ATSC_LUMO::manualTuning(const char* caseName, const char* title, uint16_t antenna,
                                           int16_t rf) {
    sleep(2);
    AT_NOTICE("%s Start\n", title);
    // Logs the reason under the case's name, then the verdict line, and returns false so a step
    // can fail in one statement. The text is what tells the failing steps apart.
    auto fail = [&](const char* text) {
        CASE_ERROR(caseName, "%s", text);
        AT_NOTICE("%s Fail\n", title);
        return false;
    };
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV)) return fail("SetInputSource DTV Fail!\n");
    // Antenna type and RF value have to be in place before startManualScan(), which takes no
    // arguments.
    pPlayerImpl->setAntennaType(antenna);
    if (!pPlayerImpl->setManualTuneByRf(rf)) return fail("SetManualTuneByRf fail\n");
    if (!pPlayerImpl->changeManualScanRF(rf)) return fail("changeManualScanRF Fail!\n");
    // The wait returns one bool, which cannot tell a refused start from a scan that did not end.
    // The lambda therefore keeps the start result in this variable, and it is checked first.
    bool started = false;
    const bool ended = AT_WAIT_FOR_SCAN(
        [&started] {
            started = pScanManagerImpl->startManualScan();
            return started;
        },
        kWaitLines);
    if (!started) return fail("StartManualScan fail\n");
    // Called before looking at ended, so a scan whose wait ran out is stopped too.
    if (!pScanManagerImpl->stopScan()) return fail("stopScan Fail!\n");
    if (!ended) {
        AT_NOTICE("%s Fail\n", title);
        return false;
    }
    AT_NOTICE("%s End\n", title);
    const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
    printf("m_nServiceNum = %d\n", n);
    if (n != 0) {
        AT_NOTICE("%s Pass\n", title);
        return true;
    }
    AT_NOTICE("%s Fail\n", title);
    return false;
}

bool TestSuite_DTV_ATSC_LUMO::channelChange(const char* caseName, const char* title, uint16_t antenna) {
    AT_NOTICE("%s Start\n", title);
    if (TvManager::getCurrentInputSource() != EN_AT_INPUT_SOURCE_DTV) {
        TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
        sleep(1);
    }
    pPlayerImpl->setAntennaType(antenna);
    int32_t count = pChannelManager->getProgramCount(E_COUNT_DTV);
    AT_NOTICE("program count = %d, scanning ...", count);
    // Scans only when there is nothing to walk, for example when the case runs without auto tuning
    // before it. The count is then read again, because the old one predates the scan.
    if (count < 1) {
        AT_WAIT_FOR_SCAN(AT_StartAutoScan, kWaitLines);
        pScanManagerImpl->stopScan();
        count = pChannelManager->getProgramCount(E_COUNT_DTV);
    }
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    const int32_t n = AT_ListLength(count);
    if (n < 1) {
        // Nothing to walk.
        AT_NOTICE("%s Fail\n", title);
        return false;
    }
    std::vector<int32_t> numbers;
    numbers.reserve(size_t(n));
    // Notes the current program's number, then steps up, once per listed program. The two second
    // pause lets the change take effect before the next read; without it the same program could be
    // read twice and look like a failed change.
    for (int32_t i = 0; i < n; ++i) {
        ProgramInfo info{};
        pChannelManager->getCurrentProgramInfo(&info);
        puts("\33[0;35m[KEMT]============================ \33[0m");
        printf("\33[0;35m[KEMT] xProgramInfo.queryIndex = %d \33[0m\n", info.queryIndex);
        printf("\33[0;35m[KEMT] xProgramInfo.number = %d \33[0m\n", info.number);
        printf("\33[0;35m[KEMT] xProgramInfo.majorNum = %d \33[0m\n", info.majorNum);
        printf("\33[0;35m[KEMT] xProgramInfo.minorNum = %d \33[0m\n", info.minorNum);
        printf("\33[0;35m[KEMT] xProgramInfo.progId = %d \33[0m\n", info.progId);
        printf("\33[0;35m[KEMT] xProgramInfo.serviceType = %d \33[0m\n", info.serviceType);
        printf("\33[0;35m[KEMT] xProgramInfo.serviceName = %s \33[0m\n", info.serviceName.c_str());
        numbers.push_back(info.number);
        pChannelManager->programUp(E_PROG_LOOP_ALL);
        sleep(2);
    }
    sleep(2);
    // Goes back through the noted numbers in reverse: 5, 7, 9 are selected as 9, 7, 5. These
    // selections do not affect the verdict, which rests on the numbers noted on the way up.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        pChannelManager->selectProgram(*it, 1, 0);
        sleep(1);
    }
    // Every neighbouring pair: an equal pair is a program up that did not
    // change the channel.
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] == numbers[i + 1]) {
            CASE_ERROR(caseName, "change channel fail (%d ans %d)\n", int(i), int(i + 1));
            AT_NOTICE("%s Fail\n", title);
            return false;
        }
    }
    AT_NOTICE("%s end\n", title);
    AT_NOTICE("%s Pass\n", title);
    return true;
}

bool TestSuite_DTV_ATSC_LUMO::atsc_001_Run() {
    const char title[] = "[test case] wq_atsc-air_001 : ATSC-Air Auto Tuning";
    // __func__ is taken here because inside the shared routine it would give that routine's name
    // instead of the case's.
    return autoTuning(__func__, title, E_ANTENNA_TYPE_AIR);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_002_Run() {
    const char title[] = "[test case] wq_atsc-air_002 : ATSC-Air Clean Channel";
    return cleanChannel(__func__, title);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_003_Run() {
    const char title[] = "[test case] wq_atsc-air_003 : ATSC-Air Manual Tuning";
    return manualTuning(__func__, title, E_ANTENNA_TYPE_AIR, kAirRf);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_004_Run() {
    const char title[] = "[test case] wq_atsc-air_004 : ATSC-Air Channel Change";
    // Relies on the programs left by atsc_001_Run when called from run(); otherwise channelChange
    // scans for itself.
    return channelChange(__func__, title, E_ANTENNA_TYPE_AIR);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_008_Run() {
    const char title[] = "[test case] wq_atsc-cable_008 : ATSC-Cable Auto Tuning";
    return autoTuning(__func__, title, E_ANTENNA_TYPE_CABLE);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_009_Run() {
    const char title[] = "[test case] wq_atsc-cable_009 : ATSC-Cable Clean Channel";
    return cleanChannel(__func__, title);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_010_Run() {
    const char title[] = "[test case] wq_atsc-cable_010 : ATSC-Cable Manual Tuning";
    return manualTuning(__func__, title, E_ANTENNA_TYPE_CABLE, kCableRf);
}

bool TestSuite_DTV_ATSC_LUMO::atsc_011_Run() {
    const char title[] = "[test case] wq_atsc-cable_011 : ATSC-Cable Channel Change";
    return channelChange(__func__, title, E_ANTENNA_TYPE_CABLE);
}
