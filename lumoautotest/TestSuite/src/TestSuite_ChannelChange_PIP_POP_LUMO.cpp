/*
 * Drives a TV through channel changes on DTV and ATV, alone or beside a PIP or POP picture, and
 * reports each case as log lines and a bool. run() covers CH_003 to CH_009, which switch the input
 * and then step or select programs; an empty program list makes those steps scan first. The PIP
 * and POP cases end in the same up and down steps. Input, channel, program list and PIP or POP
 * mode live in the device and carry over between cases, so their order matters.
 */
#include "TestSuite_ChannelChange_PIP_POP_LUMO.h"

#include <unistd.h>

#include <cstdio>

#include "AT_Print_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::ProgramInfo;
using android::TvManager;

namespace {

constexpr int32_t kCountry = 52;  // E_BRAZIL
constexpr int32_t kAtvEventIntervalMs = 800000;
constexpr int32_t kAtvBandStartKHz = 45000;
constexpr int32_t kAtvBandEndKHz = 860000;

void partPause(int part) {
    AT_NOTICE("Sleep 5 Second for part%d\n", part);
    sleep(5);
}

void serviceCountLine(int32_t count) {
    AT_NOTICE("Service Count: %d\n", count);
}

}  // namespace

TestSuite_ChannelChange_PIP_POP_LUMO::TestSuite_ChannelChange_PIP_POP_LUMO() {
    testSuiteName = "TestSuite_ChannelChange_PIP_POP_LUMO";
}

TestSuite_ChannelChange_PIP_POP_LUMO::~TestSuite_ChannelChange_PIP_POP_LUMO() {}

// Returns 1 only when all seven cases pass. A missing service gives 0 before any case starts.
// PipManager is not checked here, because the methods that need it check it themselves.
int32_t TestSuite_ChannelChange_PIP_POP_LUMO::run() {
    // The scan steps have no default of their own without their service.
    bool connected = AT_HAS_SERVICE(pChannelManager, "ChannelManager");
    // The check stands left of && so that it is still evaluated after an earlier one failed.
    connected = AT_HAS_SERVICE(pScanManagerImpl, "ScanManagerImpl") && connected;
    connected = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl") && connected;
    if (!connected) return 0;

    sleep(1);
    bool all = CH_003_Run();
    // The call comes before && so a failed case does not stop those after it: if CH_003 fails,
    // CH_004 still runs and the result stays 0.
    all = CH_004_Run() && all;
    all = CH_005_Run() && all;
    all = CH_006_Run() && all;
    all = CH_007_Run() && all;
    all = CH_008_Run() && all;
    all = CH_009_Run() && all;
    return all ? 1 : 0;
}

// Switches the input and confirms it by reading the current source back after a pause. ATV and DTV
// also get a program brought up; another source, such as HDMI, passes on the read-back alone.
bool TestSuite_ChannelChange_PIP_POP_LUMO::setInputSourceChangeSwitch(
    EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    AT_NOTICE("Switching input source\n");
    sleep(1);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_AIR);
    sleep(1);
    TvManager::setInputSource(eInputSource);
    sleep(1);
    if (TvManager::getCurrentInputSource() != eInputSource) {
        AT_NOTICE("Switch input source Fail\n");
        return false;
    }
    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        int32_t number = pChannelManager->getCurrChannelNumber();
        // A current number above 255 falls back to 0 before it is selected: 300 becomes 0, while
        // 255 is kept.
        if (number > 255) number = 0;
        pChannelManager->selectProgram(number, 0, 0);
    } else if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        if (!pPlayerImpl->playCurrentProgram()) {
            AT_NOTICE("Play current program Fail\n");
            return false;
        }
    }
    AT_NOTICE("Switch input source Pass\n");
    return true;
}

// Scans for one kind of program and returns true only if the wait ended in time and at least one
// program of that kind is then counted. The input is not switched back afterwards, on success or
// failure.
bool TestSuite_ChannelChange_PIP_POP_LUMO::autoScan(bool dtv) {
    const int32_t source = dtv ? EN_AT_INPUT_SOURCE_DTV : EN_AT_INPUT_SOURCE_ATV;
    if (TvManager::getCurrentInputSource() != source) {
        TvManager::setInputSource(source);
        sleep(1);
    }
    if (!pPlayerImpl->setCountry(kCountry)) {
        AT_NOTICE("Set country Fail\n");
        return false;
    }
    bool ended;
    if (dtv) {
        // AT_WAIT_FOR_SCAN is a macro, so the braced list is wrapped in parentheses; without them
        // the preprocessor would split it at its commas.
        ended = AT_WAIT_FOR_SCAN(AT_StartAutoScan,
                                 (AT_ScanWaitLines{"###before lock\n", "DTV Scan Waiting Event...\n", true}));
        // The stop call comes before ended is looked at, so a scan that timed out gets it too. The
        // ATV branch keeps the same order.
        pScanManagerImpl->stopScan();
    } else {
        ended = AT_WAIT_FOR_SCAN(
            [] {
                pScanManagerImpl->setAutoTuningStart(kAtvEventIntervalMs, kAtvBandStartKHz,
                                                     kAtvBandEndKHz, 0);
                return true;
            },
            (AT_ScanWaitLines{"###before lock\n", nullptr, true}));
        pScanManagerImpl->setAutoTuningEnd();
    }
    AT_NOTICE("###after lock\n");
    if (!ended) return false;
    if (dtv) pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_DTV, E_AC_DC_BOOT);
    pChannelManager->genMixProgList(false);
    if (pChannelManager->getProgramCount(dtv ? E_COUNT_DTV : E_COUNT_ATV) > 0) return true;
    AT_NOTICE("Can not scan any Program, scan Fail\n");
    return false;
}

bool TestSuite_ChannelChange_PIP_POP_LUMO::autoScanDTV() { return autoScan(true); }

bool TestSuite_ChannelChange_PIP_POP_LUMO::autoScanATV() { return autoScan(false); }

// Steps one program up or down and passes if the current channel number differs afterwards. An
// empty list triggers a scan first, so a call can last as long as the scan wait, and false can
// also mean a failed scan.
bool TestSuite_ChannelChange_PIP_POP_LUMO::programUpDown(EN_PROG_LOOP_TYPE eProgramLoop, bool isUp) {
    const bool dtv = eProgramLoop == E_PROG_LOOP_DTV;
    const int32_t countType = dtv ? E_COUNT_DTV : E_COUNT_ATV;
    int32_t count = pChannelManager->getProgramCount(countType);
    serviceCountLine(count);
    if (count == 0) {
        AT_NOTICE(dtv ? "No any service count, do DTV scan\n" : "No any service count, do ATV scan\n");
        if (!autoScan(dtv)) return false;
        AT_NOTICE("Auto scan done\n");
        // The earlier count was 0, so it has to be read again; a scan that finds one program then
        // takes the skip below.
        count = pChannelManager->getProgramCount(countType);
        serviceCountLine(count);
    }
    // With a single program a step has nowhere else to go, so before and after would match and the
    // test would fail; it counts as passed instead.
    if (count == 1) {
        AT_NOTICE("Only one program, skip this test\n");
        return true;
    }
    const int32_t before = pChannelManager->getCurrChannelNumber();
    if (isUp) {
        AT_NOTICE("Do Program Up with type:%d\n", eProgramLoop);
        pChannelManager->programUp(eProgramLoop);
    } else {
        AT_NOTICE("Do Program Down with type:%d\n", eProgramLoop);
        pChannelManager->programDown(eProgramLoop);
    }
    const int32_t after = pChannelManager->getCurrChannelNumber();
    // Only a difference is required: 5 to 6 passes whichever way the step went, and 5 to 5 fails.
    if (before != after) {
        AT_NOTICE("Change Channel from %d to %d Pass\n", before, after);
        return true;
    }
    AT_NOTICE("Change Channel from %d to %d Fail\n", before, after);
    return false;
}

// Walks the program list by index, selects each visible entry and returns false at the first one
// of the wanted kind whose number is not current afterwards. Each checked entry costs at least
// five seconds, so a long list makes a long case.
bool TestSuite_ChannelChange_PIP_POP_LUMO::selectProgramNumber(bool dtv) {
    const int32_t countType = dtv ? E_COUNT_DTV : E_COUNT_ATV;
    const int16_t serviceType = dtv ? 1 : 0;
    int32_t count = pChannelManager->getProgramCount(countType);
    serviceCountLine(count);
    if (count == 0) {
        AT_NOTICE(dtv ? "No any service count, do DTV scan\n" : "No any service count, do ATV scan\n");
        if (!autoScan(dtv)) return false;
        AT_NOTICE("Auto scan done\n");
        count = pChannelManager->getProgramCount(countType);
        serviceCountLine(count);
    }
    if (count == 1) {
        AT_NOTICE("Only one program, skip this test\n");
        return true;
    }
    // AT_ListLength() bounds the walk: a negative count gives no iterations, and a large one is
    // cut to kAtMaxListedPrograms, so entries past that are not tried.
    const int32_t listed = AT_ListLength(count);
    for (int32_t index = 0; index < listed; ++index) {
        const ProgramInfo info = AT_ProgramAt(index);
        if (!info.isVisible) continue;
        pChannelManager->selectProgram(info.number, static_cast<int8_t>(info.serviceType),
                                       static_cast<int16_t>(info.queryIndex));
        if (info.serviceType != serviceType) continue;
        AT_NOTICE("Sleep 5 Second for channel change\n");
        sleep(5);
        const int32_t after = pChannelManager->getCurrChannelNumber();
        if (after != info.number) {
            AT_NOTICE("select Channel to %d (current:%d) Fail\n", info.number, after);
            return false;
        }
        AT_NOTICE("select Channel to %d (current:%d) Pass\n", info.number, after);
    }
    AT_NOTICE("select Channel Pass \n");
    return true;
}

bool TestSuite_ChannelChange_PIP_POP_LUMO::selectProgramNumberDTV() { return selectProgramNumber(true); }

bool TestSuite_ChannelChange_PIP_POP_LUMO::selectProgramNumberATV() { return selectProgramNumber(false); }

// A failing step of a channel case: its text as an error line, then the FAIL
// end notice.
#define CH_FAIL(num, text)                                               \
    do {                                                                 \
        AT_ERROR(text);                                                  \
        AT_NOTICE("CH_" num " Test End. Result: FAIL =================== \n"); \
        return false;                                                    \
    } while (0)

// A failing step logs through CH_FAIL and returns at once, so later steps are not run. The down
// step starts from the channel the up step reached. CH_FAIL joins its number to string literals,
// so the number must be a literal too.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_003_Run() {
    AT_NOTICE("CH_003 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) CH_FAIL("003", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    partPause(1);
    if (!programUpDown(E_PROG_LOOP_DTV, true)) CH_FAIL("003", "Change Channel+ Fail\n");
    AT_NOTICE("Change Channel+ Pass\n");
    partPause(2);
    if (!programUpDown(E_PROG_LOOP_DTV, false)) CH_FAIL("003", "Change Channel- Fail\n");
    AT_NOTICE("Change Channel- Pass\n");
    AT_NOTICE("CH_003 Test End. Result: PASS =================== \n");
    return true;
}

bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_004_Run() {
    AT_NOTICE("CH_004 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) CH_FAIL("004", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    partPause(1);
    if (!selectProgramNumberDTV()) CH_FAIL("004", "Select Channel by Program Number Fail\n");
    AT_NOTICE("Select Channel by Program Number Pass\n");
    AT_NOTICE("CH_004 Test End. Result: PASS =================== \n");
    return true;
}

// Takes the same steps as CH_004 under its own number; a change to how programs are selected
// belongs in selectProgramNumber(), which both reach.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_005_Run() {
    AT_NOTICE("CH_005 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) CH_FAIL("005", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    partPause(1);
    if (!selectProgramNumberDTV()) CH_FAIL("005", "Select Channel by Program Number Fail\n");
    AT_NOTICE("Select Channel by Program Number Pass\n");
    AT_NOTICE("CH_005 Test End. Result: PASS =================== \n");
    return true;
}

bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_006_Run() {
    AT_NOTICE("CH_006 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_ATV)) CH_FAIL("006", "Change Source to ATV Fail\n");
    AT_NOTICE("Change Source to ATV Pass\n");
    partPause(1);
    if (!programUpDown(E_PROG_LOOP_ATV, true)) CH_FAIL("006", "Change Channel+ Fail\n");
    AT_NOTICE("Change Channel+ Pass\n");
    partPause(2);
    if (!programUpDown(E_PROG_LOOP_ATV, false)) CH_FAIL("006", "Change Channel- Fail\n");
    AT_NOTICE("Change Channel- Pass\n");
    AT_NOTICE("CH_006 Test End. Result: PASS =================== \n");
    return true;
}

// The ATV counterpart of CH_004. With an empty ATV list the selection step would start a scan,
// unless CH_006 has already filled the list.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_007_Run() {
    AT_NOTICE("CH_007 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_ATV)) CH_FAIL("007", "Change Source to ATV Fail\n");
    AT_NOTICE("Change Source to ATV Pass\n");
    partPause(1);
    if (!selectProgramNumberATV()) CH_FAIL("007", "Select Channel by Program Number Fail\n");
    AT_NOTICE("Select Channel by Program Number Pass\n");
    AT_NOTICE("CH_007 Test End. Result: PASS =================== \n");
    return true;
}

bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_008_Run() {
    AT_NOTICE("CH_008 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_ATV)) CH_FAIL("008", "Change Source to ATV Fail\n");
    AT_NOTICE("Change Source to ATV Pass\n");
    partPause(1);
    if (!selectProgramNumberATV()) CH_FAIL("008", "Select Channel by Program Number Fail\n");
    AT_NOTICE("Select Channel by Program Number Pass\n");
    AT_NOTICE("CH_008 Test End. Result: PASS =================== \n");
    return true;
}

// Goes to ATV first so that the move to DTV is a real change of source, then steps up and down as
// CH_003 does.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_009_Run() {
    AT_NOTICE("CH_009 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_ATV)) CH_FAIL("009", "Change Source to ATV Fail\n");
    AT_NOTICE("Change Source to ATV Pass\n");
    partPause(1);
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) CH_FAIL("009", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    partPause(2);
    if (!programUpDown(E_PROG_LOOP_DTV, true)) CH_FAIL("009", "Change Channel+ Fail\n");
    AT_NOTICE("Change Channel+ Pass\n");
    partPause(3);
    if (!programUpDown(E_PROG_LOOP_DTV, false)) CH_FAIL("009", "Change Channel- Fail\n");
    AT_NOTICE("Change Channel- Pass\n");
    AT_NOTICE("CH_009 Test End. Result: PASS =================== \n");
    return true;
}

#undef CH_FAIL

// Opens PIP for a main and sub source pair. It checks the PIP service itself, so a caller that got
// true may use pPipManager directly. An unsupported pair and a failed start both return false and
// differ only in what is printed.
bool TestSuite_ChannelChange_PIP_POP_LUMO::setPIPSource(EN_AT_INPUT_SOURCE_TYPE eMainSource,
                                                        EN_AT_INPUT_SOURCE_TYPE eSubSource) {
    AT_NOTICE("Start SetPIPSource\n");
    if (!AT_HAS_SERVICE(pPipManager, "PipManager")) return false;
    if (!pPipManager->isPipSupported(eMainSource, eSubSource)) {
        AT_ERROR("\n=========== PIP NOT SUPPORT!!! ============\n");
        return false;
    }
    PipVideoWindowType window{200, 200, 800, 800};
    pPipManager->enablePipTv(eMainSource, eSubSource, window);
    sleep(2);
    // Success is read from the mode two seconds after the request; the return of enablePipTv() is
    // not used.
    if (pPipManager->isPipModeEnabled()) return true;
    puts("\nPIP enable failed");
    return false;
}

// Follows setPIPSource(), but passes no window and judges success by the nonzero return of
// enablePopTv().
bool TestSuite_ChannelChange_PIP_POP_LUMO::setPOPSource(EN_AT_INPUT_SOURCE_TYPE eMainSource,
                                                        EN_AT_INPUT_SOURCE_TYPE eSubSource) {
    AT_NOTICE("Start SetPOPSource\n");
    if (!AT_HAS_SERVICE(pPipManager, "PipManager")) return false;
    if (!pPipManager->isPopSupported(eMainSource, eSubSource)) {
        puts("\nPOP NOT SUPPORT!!!");
        return false;
    }
    const int32_t r = pPipManager->enablePopTv(eMainSource, eSubSource);
    sleep(2);
    if (r != 0) return true;
    puts("\nPOP enable failed");
    return false;
}

// True only for a vertical resolution of 1080 with a frame rate field of exactly 500. info starts
// zeroed, so without the player service 0 is compared with 1080 and the result is false.
bool TestSuite_ChannelChange_PIP_POP_LUMO::checkHDMIResolution() {
    VideoInfo info{};
    if (AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl")) pPlayerImpl->getVideoInfo(info);
    return static_cast<int16_t>(info.u16VResolution) == 1080 && info.u32FrameRate == 500;
}

// A failing step of a PIP or POP case: its text and the FAIL end line, both
// as error lines.
#define PIP_FAIL(num, text)                                                  \
    do {                                                                     \
        AT_ERROR(text);                                                      \
        AT_ERROR("CH_" num " Test End. Result: FAIL =================== \n"); \
        return false;                                                        \
    } while (0)

// The channel steps that end every PIP and POP case.
#define PIP_CHANNEL_STEPS(num)                                                  \
    do {                                                                        \
        if (!programUpDown(E_PROG_LOOP_DTV, true)) PIP_FAIL(num, "Change Channel+ Fail\n"); \
        AT_NOTICE("Change Channel+ Pass\n");                                    \
        AT_NOTICE("Sleep 5 Second for part2\n");                                \
        sleep(5);                                                               \
        if (!programUpDown(E_PROG_LOOP_DTV, false)) PIP_FAIL(num, "Change Channel- Fail\n"); \
        AT_NOTICE("Change Channel- Pass\n");                                    \
        AT_NOTICE("CH_" num " Test End. Result: PASS =================== \n");  \
        return true;                                                            \
    } while (0)

// DTV is the main source and HDMI the sub. The focus calls rely on setPIPSource() having checked
// pPipManager. Nothing here closes PIP again, so it stays open for the next case.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_010_RUN() {
    AT_NOTICE("CH_010 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) PIP_FAIL("010", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    if (!setPIPSource(EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_HDMI)) {
        PIP_FAIL("010", "Set PIP man/sub source fail\n");
    }
    AT_NOTICE("Set PIP main/sub source successfully\n");
    pPipManager->setPipDisplayFocusWindow(1);
    pPipManager->setPipDisplayFocusWindow(0);
    sleep(2);
    // This macro returns on every path, so it has to be the last statement, and the method needs
    // no return of its own.
    PIP_CHANNEL_STEPS("010");
}

// Closes PIP and steps channels on whatever input is current. It neither opens PIP nor picks a
// source, so it relies on the state left by an earlier case such as CH_010.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_011_RUN() {
    // The service check comes first in the ||, so disablePip() is not called when that check
    // fails.
    if (!AT_HAS_SERVICE(pPipManager, "PipManager") || !pPipManager->disablePip(0)) {
        AT_ERROR("Disable PIP Fail\n");
        AT_ERROR("CH_011 Test End. Result: FAIL ======================");
        return false;
    }
    AT_NOTICE("PIP Disable successfully\n");
    sleep(5);
    PIP_CHANNEL_STEPS("011");
}

// Mirror of CH_010 with HDMI as main and DTV as sub. The channel steps still use the DTV loop, so
// they act while DTV is the sub source.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_012_RUN() {
    AT_NOTICE("CH_012 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_HDMI)) PIP_FAIL("012", "Change Source to HDMI Fail\n");
    AT_NOTICE("Change Source to HDMI Pass\n");
    if (!setPIPSource(EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_DTV)) {
        AT_ERROR("Set PIP man/sub source fail\n");
        AT_ERROR("CH_012 Test End. Result: FAIL or NOT support=================== \n");
        AT_ERROR("CH_012 Test End. Result: FAIL =================== \n");
        return false;
    }
    AT_NOTICE("Set PIP main/sub source successfully\n");
    PIP_CHANNEL_STEPS("012");
}

// POP version of CH_010, with the same sources and the same focus move to 1 and back to 0.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_013_RUN() {
    AT_NOTICE("CH_013 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_DTV)) PIP_FAIL("013", "Change Source to DTV Fail\n");
    AT_NOTICE("Change Source to DTV Pass\n");
    if (!setPOPSource(EN_AT_INPUT_SOURCE_DTV, EN_AT_INPUT_SOURCE_HDMI)) {
        PIP_FAIL("013", "Set POP man/sub source fail\n");
    }
    AT_NOTICE("Set POP main/sub source successfully\n");
    pPipManager->setPipDisplayFocusWindow(1);
    pPipManager->setPipDisplayFocusWindow(0);
    // Together the pauses give seven seconds between the focus change and the first channel step,
    // against two in CH_010.
    sleep(2);
    sleep(5);
    PIP_CHANNEL_STEPS("013");
}

// POP counterpart of CH_011: it turns POP off and steps channels on the input left by earlier
// calls.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_014_RUN() {
    if (!AT_HAS_SERVICE(pPipManager, "PipManager") || !pPipManager->disablePop(0)) {
        AT_ERROR("CH_014 Test End. Result: FAIL ======================");
        return false;
    }
    AT_NOTICE("POP Disable successfully\n");
    sleep(5);
    PIP_CHANNEL_STEPS("014");
}

// POP counterpart of CH_012; like that case it makes no focus calls before stepping channels.
bool TestSuite_ChannelChange_PIP_POP_LUMO::CH_015_RUN() {
    AT_NOTICE("CH_015 Test Start. ============================== \n");
    if (!setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_HDMI)) PIP_FAIL("015", "Change Source to HDMI Fail\n");
    AT_NOTICE("Change Source to HDMI Pass\n");
    if (!setPOPSource(EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_DTV)) {
        PIP_FAIL("015", "Set POP man/sub source fail\n");
    }
    AT_NOTICE("Set POP main/sub source successfully\n");
    PIP_CHANNEL_STEPS("015");
}

#undef PIP_CHANNEL_STEPS
#undef PIP_FAIL
