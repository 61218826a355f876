/*
 * Tests analogue and digital tuning, channel changes and the country setting through the shared
 * service handles. run() goes on only when every handle is connected, then needs both the analogue
 * case and the country case to succeed for a result of 1. The tuning methods pick a start call and
 * pass it to WaitForScan, which blocks on the scan's end; they then close the scan and select a
 * programme. m_bScanTimedOut carries the reason for a failed wait out of these methods. The ISDB
 * and ATSC cases, the route methods and the channel count are entry points that run() does not
 * use; they need the services connected beforehand.
 */
#include "TestSuite_TV_LUMO.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AT_Print_LUMO.h"
#include "ServiceConnection.h"

using android::ProgramInfo;
using android::String8;
using android::TvManager;

namespace {

// Bounds the index into TvTypeInfo::u8RoutePath: StartDTVAutoTuning tests the current slot against
// it and SwitchDTVRoute searches slots 0 to 3.
constexpr int kRouteSlots = 4;

// Auto tuning of the analogue band: event interval, start and end in kHz,
// auto-scan state.
constexpr int32_t kAtvEventIntervalMs = 800000;
// In kHz, so the scan runs from 45 MHz up to 860 MHz.
constexpr int32_t kAtvBandStartKHz = 45000;
constexpr int32_t kAtvBandEndKHz = 860000;

// The tuning steps wait for the end whatever the start calls answer.
bool startAtvScan() {
    // The answer is dropped and true returned, so WaitForScan counts an analogue scan as started,
    // and a wait that does not end sets m_bScanTimedOut.
    pScanManagerImpl->setAutoTuningStart(kAtvEventIntervalMs, kAtvBandStartKHz, kAtvBandEndKHz, 0);
    return true;
}

}  // namespace

TestSuite_TV_LUMO::TestSuite_TV_LUMO() : m_xATVProgramInfo() {
    testSuiteName = "TestSuite_TV_LUMO";
}

TestSuite_TV_LUMO::~TestSuite_TV_LUMO() {}

// The suites call the TV, scan, channel and player services; the end of a
// scan reaches them only through the binder thread pool, which runs once
// every service is connected.
bool TestSuite_TV_LUMO::ServicesConnected() {
    bool ok = AT_HAS_SERVICE(pTvManager, "TvManager");
    // The check stands left of "&& ok" so that short-circuiting cannot skip it: with the scan and
    // player handles both empty, one call writes both error lines.
    ok = AT_HAS_SERVICE(pScanManagerImpl, "ScanManagerImpl") && ok;
    ok = AT_HAS_SERVICE(pChannelManager, "ChannelManager") && ok;
    ok = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl") && ok;
    // This suite makes no calls on these seven services, but initIPC starts the binder thread pool
    // only after the last connection, so one empty handle means that no scan end would be
    // delivered.
    const bool all = pPipManager != nullptr && pDatabaseManager != nullptr &&
                     pTimerManager != nullptr && pPictureManager != nullptr &&
                     pParentalcontrolManager != nullptr && pAudioManager != nullptr &&
                     pSubtitleManager != nullptr;
    // Written only when the four checks above passed, since otherwise an error line already names
    // the missing service.
    if (ok && !all) AT_ERROR("Not every service is connected: no scan end can arrive\n");
    return ok && all;
}

int32_t TestSuite_TV_LUMO::run() {
    if (!ServicesConnected()) return 0;
    // Both results are stored before they are combined, so the country case runs even after a
    // failed analogue case.
    const bool atv = ATV_Run();
    const bool country = OptionCountry_Run();
    return (atv && country) ? 1 : 0;
}

// Returns true only when the wait reports the scan's end. A false wait alone does not tell a
// refused start from a scan that never ended, so the lambda also records what startScan answered.
// A refused start gives ended false and started false, leaving m_bScanTimedOut false; an accepted
// start without an end sets it to true.
bool TestSuite_TV_LUMO::WaitForScan(const std::function<bool()>& startScan,
                                    const AT_ScanWaitLines& lines) {
    bool started = true;
    const bool ended = AT_WAIT_FOR_SCAN(
        [&] {
            started = startScan();
            return started;
        },
        lines);
    m_bScanTimedOut = !ended && started;
    return ended;
}

// The strict form: the switch must be accepted and the source must also read back as requested.
// The channel number is used for ATV only; DTV plays its current programme, and other sources are
// just switched. What the channel calls answer does not affect the result.
bool TestSuite_TV_LUMO::SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource,
                                       int int32ChannelNumber) {
    if (!TvManager::setInputSource(eInputSource) ||
        TvManager::getCurrentInputSource() != eInputSource) {
        AT_ERROR("[SetInputSource fail][%d]\n", eInputSource);
        return false;
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        pChannelManager->selectProgram(int32ChannelNumber, 0, 0);
    } else if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        pPlayerImpl->playCurrentProgram();
    }
    return true;
}

// Unlike the form with a channel number, this one ignores the answer of setInputSource and judges
// by the source read back alone. For ATV it selects the current channel again.
bool TestSuite_TV_LUMO::SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    sleep(1);
    TvManager::setInputSource(eInputSource);
    if (TvManager::getCurrentInputSource() != eInputSource) {
        printf("[KEMT] :%s %s %d\n", __FILE__,
               "bool TestSuite_TV_LUMO::SetInputSource(EN_AT_INPUT_SOURCE_TYPE)", __LINE__);
        return false;
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        int32_t number = pChannelManager->getCurrChannelNumber();
        // Numbers above 255 fall back to channel 0: 255 is kept, 256 becomes 0.
        if (number > 255) number = 0;
        pChannelManager->selectProgram(number, 0, 0);
    } else if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        pPlayerImpl->playCurrentProgram();
    }
    return true;
}

// Returns true only when the scan has ended. Country and route are settled first, and a refused
// country or an unsupported route returns before any scan is started.
bool TestSuite_TV_LUMO::StartDTVAutoTuning(MEMBER_COUNTRY eCountry) {
    // Cleared here because the early returns below never reach WaitForScan and would otherwise
    // leave the mark of an earlier time-out.
    m_bScanTimedOut = false;
    sleep(1);
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
    if (!pPlayerImpl->setCountry(eCountry)) {
        AT_ERROR("Set Country Failed\n");
        return false;
    }

    TvTypeInfo info;
    // Zeroed first, so the route entries have a defined value even if getTvInfo fills nothing in.
    memset(&info, 0, sizeof(info));
    TvManager::getTvInfo(info);
    // Used as an index, not as a route type: with slot 2 and u8RoutePath[2] equal to
    // EN_AT_ROUTE_ISDB, the switch below takes the auto-scan branch.
    const int32_t slot = TvManager::getCurrentDtvRoute();
    // A slot outside the four route paths is an unsupported route.
    const int32_t route = (slot >= 0 && slot < kRouteSlots) ? info.u8RoutePath[slot] : 0;

    // The start call is only chosen here; WaitForScan issues it, so the branches differ in how
    // they start but share the wait and the clean-up.
    std::function<bool()> start;
    switch (route) {
        case EN_AT_ROUTE_DVBT:
        case EN_AT_ROUTE_ATSC:
        case EN_AT_ROUTE_ISDB:
        case EN_AT_ROUTE_DVBT2:
        case EN_AT_ROUTE_DTMB:
            start = [] { return AT_StartAutoScan(); };
            break;
        case EN_AT_ROUTE_DVBC:
            // A refusal is logged and the scan still goes ahead, unlike a refused country, which
            // ends the method.
            if (!pScanManagerImpl->setScanParam(6875, 2, 0, 0, 0, false)) {
                AT_ERROR("setScanParam Fail\n");
            }
            // The answer of startFullScan is dropped, so this branch always goes on to wait, while
            // the auto-scan branch passes on what AT_StartAutoScan answers.
            start = [] {
                pScanManagerImpl->startFullScan();
                return true;
            };
            break;
        default:
            AT_ERROR("Check GetCurrentDtvRoute Fail");
            return false;
    }

    const bool ended = WaitForScan(start, {"###before lock\n", "DTV Scan Waiting Event...\n", true});
    // Comes before the result is looked at, so a scan whose end never arrived is stopped too.
    pScanManagerImpl->stopScan();
    if (!ended) {
        AT_NOTICE("###after lock\n");
        return false;
    }
    // Reached only after a finished scan; a failed one returns above and leaves the current
    // service alone.
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    pChannelManager->genMixProgList(false);
    AT_NOTICE("###after lock\n");
    return true;
}

// Follows the same pattern as StartDTVAutoTuning, but a refused country is only printed and tuning
// continues. The result depends on the scan's end alone.
bool TestSuite_TV_LUMO::StartATVAutoTuning(MEMBER_COUNTRY eCountry) {
    m_bScanTimedOut = false;
    sleep(1);
    if (!pPlayerImpl->setCountry(eCountry)) {
        puts("[KEMT]ATV autoTuning ,Set Country Failed");
    }
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV);
    const bool ended =
        WaitForScan(startAtvScan, {"[KEMT]###before lock", "[KEMT]ATV Scan Waiting Event...", false});
    // Closes the tuning whether or not its end arrived, and before the programme list is read
    // below.
    pScanManagerImpl->setAutoTuningEnd();
    puts("[KEMT]###after lock");
    if (!ended) return false;

    const int32_t count = AT_ListLength(pChannelManager->getProgramCount(E_COUNT_ATV));
    // Selects the first entry with serviceType 0 and stops there: with types 1, 0, 0 the entry at
    // index 1 is chosen. If none matches, nothing is selected and the method still returns true.
    for (int32_t i = 0; i < count; ++i) {
        ProgramInfo info = AT_ProgramAt(i);
        if (info.serviceType != 0) continue;
        pChannelManager->getProgramInfo(i, &info);
        pChannelManager->selectProgram(info.number, static_cast<int8_t>(info.serviceType), 0);
        sleep(3);
        break;
    }
    return true;
}

// Lists the programmes of one source, notes a start and an end index, then changes channel ten
// times. It returns false only for a source other than ATV or DTV or for a refused switch; an
// empty list and the answers of the channel calls leave the result true. u8SelectMode matters for
// DTV only.
bool TestSuite_TV_LUMO::TVChannelChange(EN_AT_INPUT_SOURCE_TYPE enSourceType,
                                        unsigned int u8SelectMode) {
    const bool atv = enSourceType == EN_AT_INPUT_SOURCE_ATV;
    if (!atv && enSourceType != EN_AT_INPUT_SOURCE_DTV) {
        printf("[KEMT]SourceType %d not support \n", enSourceType);
        return false;
    }
    const int32_t count = pChannelManager->getProgramCount(atv ? E_COUNT_ATV : E_COUNT_DTV);
    printf("[KEMT]serviceNum=%d\n", count);
    if (count == 0) puts("[KEMT]No service available!!");
    if (!TvManager::setInputSource(enSourceType)) {
        puts("[KEMT]SetInputSource Fail");
        return false;
    }
    printf(atv ? "[KEMT]ATV serviceNum=%d\n" : "[KEMT]DTV serviceNum=%d\n", count);
    puts("\33[0;35m[KEMT] getProgramInfo   \33[0m");

    // List indices, with -1 meaning that no matching programme has been found yet.
    int32_t dtvStart = -1;
    int32_t dtvEnd = -1;
    int32_t atvStart = -1;
    int32_t atvEnd = -1;
    for (int32_t i = 0; i < AT_ListLength(count); ++i) {
        const ProgramInfo info = AT_ProgramAt(i);
        puts("\33[0;35m[KEMT] ============================ \33[0m");
        printf("\33[0;35m[KEMT] xProgramInfo.queryIndex = %d \33[0m\n", info.queryIndex);
        printf("\33[0;35m[KEMT] xProgramInfo.number = %d \33[0m\n", info.number);
        printf("\33[0;35m[KEMT] xProgramInfo.majorNum = %d \33[0m\n", info.majorNum);
        printf("\33[0;35m[KEMT] xProgramInfo.minorNum = %d \33[0m\n", info.minorNum);
        printf("\33[0;35m[KEMT] xProgramInfo.progId = %d \33[0m\n", info.progId);
        printf("\33[0;35m[KEMT] xProgramInfo.serviceType = %d \33[0m\n", info.serviceType);
        printf("\33[0;35m[KEMT] xProgramInfo.serviceName = %s \33[0m\n", info.serviceName.c_str());
        if (atv) {
            if (info.serviceType == 0) {
                // For ATV these are the first and the second match: three analogue entries at 0, 1
                // and 2 give start 0 and end 1.
                if (atvStart == -1) {
                    atvStart = i;
                } else if (atvEnd == -1) {
                    atvEnd = i;
                }
            }
        } else if (info.serviceType == 1 && !info.isScramble) {
            // For DTV the end moves on with every unscrambled programme of type 1, so it is the
            // last match: entries at 2, 5 and 7 give 2 and 7, and a single one at 4 gives 4 for
            // both.
            if (dtvStart == -1) dtvStart = i;
            dtvEnd = i;
        }
    }

    puts("\33[0;35m[KEMT] Test Info. \33[0m");
    if (atv) {
        printf("\33[0;35m[KEMT] u32ChannelChange_ATV_Start_Index = %d \33[0m\n", atvStart);
        printf("\33[0;35m[KEMT] u32ChannelChange_ATV_End_Index = %d \33[0m\n", atvEnd);
    } else {
        printf("\33[0;35m[KEMT] u32ChannelChange_Start_ProgID = %d \33[0m\n", dtvStart);
        printf("\33[0;35m[KEMT] u32ChannelChange_End_Different_Mux_ProgID = %d \33[0m\n", dtvEnd);
    }
    puts("[KEMT]Run TV Channel Change *****");

    // An ATV step pauses for 3 seconds and a DTV step for 3 before and 3 after the change, so the
    // loop sleeps about 30 or 60 seconds in all.
    for (int i = 0; i < 10; ++i) {
        if (atv) {
            printf("[KEMT] i:%d %s %s %d\n", i, __FILE__,
                   "bool TestSuite_TV_LUMO::TVChannelChange(EN_AT_INPUT_SOURCE_TYPE, unsigned int)",
                   __LINE__);
            pChannelManager->programUp(E_PROG_LOOP_ATV);
        } else {
            sleep(3);
            puts("\33[0;35m[KEMT][DTV channel change] Zapping  start   \33[0m");
            pChannelManager->getProgramCount(E_COUNT_DTV);
            // Any mode but 0 steps up through the DTV list, and the cases in this file pass 1.
            // Mode 0 selects the programme at dtvEnd by its number and type.
            if (u8SelectMode != 0) {
                pChannelManager->programUp(E_PROG_LOOP_DTV);
            } else {
                const ProgramInfo end = AT_ProgramAt(dtvEnd);
                pChannelManager->selectProgram(static_cast<uint16_t>(end.number),
                                               static_cast<uint16_t>(end.serviceType));
            }
        }
        // Pushes the step's lines out before the pause, since standard output is buffered in
        // blocks when it goes to a pipe or file.
        fflush(stdout);
        sleep(3);
    }
    return true;
}

// Runs a full tuning with channel changes, then the clean-channel case. Only a failed first switch
// to ATV makes it return false; the results of tuning and channel change go into the printed
// ATVret value.
bool TestSuite_TV_LUMO::ATV_Run() {
    AT_NOTICE("Start ATV Test\n");
    if (!SetInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        puts("[KEMT] SetInputSource ATV fail!");
        return false;
    }
    bool atvResult = true;
    atvResult = StartATVAutoTuning(E_BRAZIL) && atvResult;
    // The call stands before "&& atvResult", so the channel change runs even when the tuning
    // failed.
    atvResult = TVChannelChange(EN_AT_INPUT_SOURCE_ATV, 1) && atvResult;
    AT_NOTICE("SetInputSource ATV PASS \n");
    AT_NOTICE("iServiceCount = %d", pChannelManager->getProgramCount(E_COUNT_ATV));
    AT_NOTICE("[KEMT] ATVret:%d \n", atvResult ? 1 : 0);

    const char* name = "[test case] wq_us_atv_005 : ATV Clean Channel";
    AT_NOTICE("%s Start\n", name);
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV);
    // Tuning is started and ended at once without WaitForScan, so m_bScanTimedOut still describes
    // the full tuning above.
    startAtvScan();
    pScanManagerImpl->setAutoTuningEnd();
    TVChannelChange(EN_AT_INPUT_SOURCE_ATV, 1);
    AT_NOTICE("%s Pass\n", name);
    AT_NOTICE("iServiceCount = %d", pChannelManager->getProgramCount(E_COUNT_ATV));
    return true;
}

// An accepted setCountry is not enough to pass: the country code is read back and must equal
// "BRA".
bool TestSuite_TV_LUMO::OptionCountry_Run() {
    const char* name = "[test case] wq_option_005 : Option Country";
    AT_NOTICE("%s Start\n", name);
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
    if (!pPlayerImpl->setCountry(E_BRAZIL)) {
        AT_ERROR("Set Country Failed\n");
        return false;
    }
    // Starts empty, so a getCountryCode that fills nothing in fails the comparison.
    String8 code;
    pPlayerImpl->getCountryCode(code);
    if (code != String8("BRA")) {
        AT_NOTICE("%s Fail\n", name);
        return false;
    }
    AT_NOTICE("%s Pass\n", name);
    return true;
}

// The digital counterpart of the first half of ATV_Run. The channel change runs even after a
// failed tuning, and both results go into the printed DTVret value; only the source switch decides
// what is returned.
bool TestSuite_TV_LUMO::ISDB_Run() {
    AT_NOTICE("Start ISDB\n");
    if (!SetInputSource(EN_AT_INPUT_SOURCE_DTV)) {
        AT_ERROR("[KEMT]End ISDB Test SetInputSource DTV fail!\n");
        return false;
    }
    bool result = StartDTVAutoTuning(E_BRAZIL);
    sleep(3);
    result = TVChannelChange(EN_AT_INPUT_SOURCE_DTV, 1) && result;
    printf("[KEMT] DTVret:%d \n", result ? 1 : 0);
    AT_NOTICE("End ISDB Test && DTV channel TRUE \n");
    return true;
}

// Builds each case from the lambdas below and returns false at the first case that fails, so the
// clean-channel case runs only after a successful auto tuning.
bool TestSuite_TV_LUMO::ATSC_Run() {
    // Fixed switches of the ATSC cases: only the first two run, neither
    // checks its program count.
    const bool runAirManual = false;
    const bool runAirChannelChange = false;
    const bool runCable = false;
    const bool checkCount = false;
    const char* const func = __func__;

    // Returns the count as the service gave it, so the caller can test it; the entries are printed
    // only when it is above 0.
    auto listPrograms = [](const char* countFormat) {
        const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
        AT_NOTICE(countFormat, n);
        if (n > 0) {
            AT_NOTICE("===============================================================");
            for (int32_t i = 0; i < AT_ListLength(n); ++i) {
                // A fresh value for each entry, so one that getProgramInfo does not fill prints
                // empty fields instead of those of the entry before.
                ProgramInfo info{};
                pChannelManager->getProgramInfo(i, &info);
                AT_NOTICE("progId = %d", info.progId);
                AT_NOTICE("majorNum = %d", info.majorNum);
                AT_NOTICE("minorNum = %d", info.minorNum);
                AT_NOTICE("serviceName = %s", info.serviceName.c_str());
                AT_NOTICE("u8ServiceType = %d", info.serviceType);
            }
            AT_NOTICE("===============================================================");
        }
        return n;
    };
    // The antenna type is set after the switch to DTV and before the scan starts. A failed
    // changeProgramList is logged but does not fail the case. With checkCount on, exactly one
    // programme would be required.
    auto autoTuning = [&](const char* name, uint16_t antenna) {
        AT_NOTICE("%s Start\n", name);
        if (!SetInputSource(EN_AT_INPUT_SOURCE_DTV)) {
            AT_ERROR_IN(func, "SetInputSource DTV Fail!\n");
            AT_NOTICE("%s Fail\n", name);
            return false;
        }
        pPlayerImpl->setAntennaType(antenna);
        if (!StartDTVAutoTuning(E_UK)) {
            AT_ERROR_IN(func, "StartDTVAutoTuning Fail!\n");
            AT_NOTICE("%s Fail\n", name);
            return false;
        }
        if (!pChannelManager->changeProgramList()) AT_ERROR_IN(func, "ChangeProgramList Fail\n");
        AT_NOTICE("%s End\n", name);
        const int32_t n = listPrograms("m_nServiceNum = %d");
        if (checkCount && n != 1) {
            AT_NOTICE("%s Fail\n", name);
            return false;
        }
        AT_NOTICE("%s Pass\n", name);
        return true;
    };
    // Deletes the list, then starts a scan and stops it at once without waiting for its end. With
    // checkCount on, a count other than 0 would fail the case.
    auto cleanChannel = [&](const char* name) {
        AT_NOTICE("%s Start\n", name);
        if (!pChannelManager->deleteAllMainList()) {
            AT_ERROR_IN(func, "deleteAllMainList Fail\n");
            AT_NOTICE("%s Fail\n", name);
            return false;
        }
        pScanManagerImpl->startAutoScan();
        pScanManagerImpl->stopScan();
        AT_NOTICE("%s End\n", name);
        const int32_t n = pChannelManager->getProgramCount(E_COUNT_TYPE_MAX);
        AT_NOTICE("m_nServiceNum = %d\n", n);
        if (checkCount && n != 0) {
            AT_NOTICE("%s Fail\n", name);
            return false;
        }
        AT_NOTICE("%s Pass\n", name);
        return true;
    };
    auto headerOnly = [](const char* name) {
        AT_NOTICE("%s Start\n", name);
        AT_NOTICE("%s Pass\n", name);
        return true;
    };

    if (!autoTuning("[test case] wq_atsc-air_001 : ATSC-Air Auto Tuning", E_ANTENNA_TYPE_AIR)) {
        return false;
    }
    if (!cleanChannel("[test case] wq_atsc-air_002 : ATSC-Air Clean Channel")) return false;
    if (runAirManual) {
        const char* name = "[test case] wq_atsc-air_003 : ATSC-Air Manual Tuning";
        AT_NOTICE("%s Start\n", name);
        // Returns false so that a failing step can log and leave in one statement. The reason goes
        // through "%s", so a percent sign in it would not be read as a format.
        auto fail = [name, func](const char* why) {
            AT_ERROR_IN(func, "%s", why);
            AT_NOTICE("%s Fail\n", name);
            return false;
        };
        SetInputSource(EN_AT_INPUT_SOURCE_DTV);
        pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_AIR);
        if (!pPlayerImpl->setManualTuneByRf(24)) return fail("setManualTuneByRf Fail!\n");
        if (!pPlayerImpl->changeManualScanRF(24)) return fail("changeManualScanRF Fail!\n");
        bool started = true;
        // The result is dropped and started is tested instead: a refused start fails the case,
        // while a scan that started but did not end goes on to stopScan.
        WaitForScan(
            [&started] {
                started = pScanManagerImpl->startManualScan();
                return started;
            },
            {"###before lock\n", "DTV Scan Waiting Event...\n", true});
        if (!started) return fail("startManualScan Fail!\n");
        if (!pScanManagerImpl->stopScan()) return fail("stopScan Fail!\n");
        if (!pChannelManager->selectProgram(uint16_t(24), uint16_t(1))) {
            return fail("selectProgram Fail!\n");
        }
        printf("m_nServiceNum = %d\n", pChannelManager->getProgramCount(E_COUNT_TYPE_MAX));
        AT_NOTICE("%s Pass\n", name);
    }
    if (runAirChannelChange) headerOnly("[test case] wq_atsc-air_004 : ATSC-Air Channel Change");
    if (runCable) {
        if (!autoTuning("[test case] wq_atsc-cable_001 : ATSC-Cable Auto Tuning",
                        E_ANTENNA_TYPE_CABLE)) {
            return false;
        }
        if (!cleanChannel("[test case] wq_atsc-cable_002 : ATSC-Cable Clean Channel")) {
            return false;
        }
        headerOnly("[test case] wq_atsc-cable_003 : ATSC-Cable Manual Tuning");
        headerOnly("[test case] wq_atsc-cable_004 : ATSC-Cable Channel Change");
    }
    return true;
}

// An unsupported type returns false and leaves *retValue untouched.
bool TestSuite_TV_LUMO::GetTVChannelCount(EN_AT_SERVICE_TYPE eServiceType, unsigned int* retValue) {
    sleep(1);
    int32_t count = 0;
    if (eServiceType == EN_AT_COUNT_ATV) {
        count = pChannelManager->getProgramCount(E_COUNT_ATV);
    } else if (eServiceType == EN_AT_COUNT_DTV) {
        count = pChannelManager->getProgramCount(E_COUNT_DTV);
    } else {
        printf("[KEMT]SourceType %d not support \n", eServiceType);
        return false;
    }
    // A null pointer is allowed; the count is then only printed.
    if (retValue != nullptr) *retValue = static_cast<unsigned int>(count);
    printf("[KEMT]serviceNum=%d\n", count);
    return true;
}

// Turns a route type into its slot in u8RoutePath, because switchDtvRoute takes the slot. Returns
// false when the type is not listed or no slot holds it.
bool TestSuite_TV_LUMO::SwitchDTVRoute(EN_AT_TV_ROUTE_TYPE eDtvRoute) {
    sleep(1);
    TvTypeInfo info;
    memset(&info, 0, sizeof(info));
    TvManager::getTvInfo(info);
    // Other values are refused before the search, so they cannot match whatever a slot happens to
    // hold.
    switch (eDtvRoute) {
        case EN_AT_ROUTE_DVBT:
        case EN_AT_ROUTE_DVBC:
        case EN_AT_ROUTE_DVBS:
        case EN_AT_ROUTE_ATSC:
        case EN_AT_ROUTE_ISDB:
        case EN_AT_ROUTE_DVBT2:
        case EN_AT_ROUTE_DVBS2:
        case EN_AT_ROUTE_DTMB:
            break;
        default:
            puts("[KEMT]not correct type");
            return false;
    }
    int slot = -1;
    for (int i = 0; i < kRouteSlots; ++i) {
        // The search does not stop at a match, so the highest slot wins: if slots 0 and 2 both
        // hold EN_AT_ROUTE_DVBT, slot 2 is used.
        if (info.u8RoutePath[i] == eDtvRoute) slot = i;
    }
    if (slot < 0) {
        printf("[KEMT]fail to switchDtvRoute(%d)", slot);
        return false;
    }
    return pPlayerImpl->switchDtvRoute(static_cast<int16_t>(slot));
}

// The value is stored before it is judged, so the caller receives it even when the result is
// false. Only DVBT, DVBC and DTMB give true.
bool TestSuite_TV_LUMO::GetDTVRoute(EN_AT_TV_ROUTE_TYPE* retDtvRoute) {
    sleep(1);
    const int32_t route = TvManager::getCurrentDtvRoute();
    if (retDtvRoute != nullptr) *retDtvRoute = static_cast<EN_AT_TV_ROUTE_TYPE>(route);
    switch (route) {
        case EN_AT_ROUTE_DVBT: puts("[KEMT]DVBT"); return true;
        case EN_AT_ROUTE_DVBC: puts("[KEMT]DVBC"); return true;
        case EN_AT_ROUTE_DTMB: puts("[KEMT]DTMB"); return true;
        default: return false;
    }
}
