/*
 * Drives analogue tuning through the shared scan, player and channel services and judges it by the
 * program counts, the listed programs and the current program. A case switches to the ATV input,
 * tunes if it needs to, then reads the list back and compares. The cases share the TV's one
 * program list, so what a case finds depends on what ran before it. run checks the three services
 * first because the cases use those pointers without a null test; the audio pointer is tested at
 * each use instead.
 */
#include "TestSuite_ATV_LUMO.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "AT_Print_LUMO.h"
#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::ProgramInfo;
using android::ProgramInfoQueryCriteria;
using android::TvManager;

namespace {

constexpr int kUk = 25;
constexpr int kUs = 55;
constexpr int kBrazil = 52;
constexpr int32_t kEventIntervalMs = 800000;
constexpr int32_t kBandStartKHz = 45000;
// The scan is given this end, while the wait loop stops one step earlier at kBandLastKHz, so a
// reported 860000 ends the wait.
constexpr int32_t kBandEndKHz = 860000;
constexpr int32_t kBandLastKHz = 859999;  // the wait goes on up to here
constexpr int kManualTuningSeconds = 30;

// A macro, so that __LINE__ and __FILE__ are those of the failed check and not of a helper.
#define CASE_ERROR(caseName, ...) AT_PrintError(caseName, __LINE__, __FILE__, __VA_ARGS__)

// The program block; `antenna` adds its AntennaType line.
void programBlock(const ProgramInfo& info, bool antenna) {
    AT_NOTICE("=====================  Program Info  ================= ");
    AT_NOTICE("QueryIndex = %d ", info.queryIndex);
    AT_NOTICE("ProgNumber.Number = %d ", info.number);
    AT_NOTICE("ProgNumber.Number.MajorNum = %d ", info.majorNum);
    AT_NOTICE("ProgNumber.Number.MinorNum = %d ", info.minorNum);
    AT_NOTICE("ProgID = %d ", info.progId);
    AT_NOTICE("IsVisible = %d ", info.isVisible);
    AT_NOTICE("ServiceType = %d ", info.serviceType);
    AT_NOTICE("Frequency = %d ", info.frequency);
    AT_NOTICE("ServiceID = %d ", info.serviceId);
    if (antenna) AT_NOTICE("AntennaType = %d ", info.antennaType);
    AT_NOTICE("ServiceName = %s ", info.serviceName.c_str());
    AT_NOTICE("====================================================== ");
}

// The route of the current digital slot, 0 for a slot outside the table.
int32_t currentRoute() {
    // Zeroed first, so a getTvInfo that fills nothing leads to route 0 and not to a stray value.
    TvTypeInfo tv{};
    TvManager::getTvInfo(tv);
    const int32_t slot = TvManager::getCurrentDtvRoute();
    // The slot is checked before it is used as an index: slot 2 gives u8RoutePath[2], while -1 or
    // 4 never reaches the array.
    return (slot >= 0 && slot < 4) ? tv.u8RoutePath[slot] : 0;
}

// The current program: by its channel number on the ATSC route, else the
// channel service's current program.
ProgramInfo currentProgram(int32_t route, int32_t current) {
    // Starts zeroed, so a lookup that fills nothing leaves an empty service name, which
    // US_ATV_006_Run reports as a failure.
    ProgramInfo info{};
    if (route == E_ROUTE_ATSC) {
        pChannelManager->getProgramInfo(current, &info);
    } else {
        ProgramInfoQueryCriteria criteria{};
        pChannelManager->getProgramInfo(criteria, E_INFO_CURRENT, &info);
    }
    return info;
}

// Without an audio service the volume reads as 0. The volume check of ATV_001_003_Run then expects
// 10 after ten steps up, gets 0 and fails.
int8_t volume() { return pAudioManager != nullptr ? pAudioManager->getAudioVolume(0) : 0; }

}  // namespace

TestSuite_ATV_LUMO::TestSuite_ATV_LUMO() {
    testSuiteName = "TestSuite_ATV_LUMO";
}

TestSuite_ATV_LUMO::~TestSuite_ATV_LUMO() {}

int32_t TestSuite_ATV_LUMO::run() {
    bool connected = AT_HAS_SERVICE(pChannelManager, "ChannelManager");
    // The macro stands to the left of &&, so it is evaluated even when an earlier service is
    // missing, and each of the three gets its own check.
    connected = AT_HAS_SERVICE(pScanManagerImpl, "ScanManagerImpl") && connected;
    connected = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl") && connected;
    // Ends as a failed suite with Count not raised, since no case has started.
    if (!connected) return 0;
    sleep(1);
    // The order matters for the shared list: the first case fills it, the second expects it empty,
    // the third saves one manually tuned program, and the last works with what is there or scans
    // again if there is nothing.
    bool all = UK_ATV_001_Run();
    sleep(1);
    // The call comes before && all, so a failed case does not keep the later ones from running.
    all = UK_ATV_002_Run() && all;
    sleep(1);
    all = UK_ATV_003_Run() && all;
    sleep(1);
    all = ATV_001_003_Run() && all;
    sleep(1);
    return all ? 1 : 0;
}

void TestSuite_ATV_LUMO::caseStart(const char* caseName) {
    AT_NOTICE("%s Test Start. ==============================  ", caseName);
    AT_CaseStart(testSuiteName, caseName);
    // Raised at the start, so a case that returns early on a failure still counts as run.
    Count += 1;
}

void TestSuite_ATV_LUMO::caseEnd(const char* caseName, int result) {
    // Writes only the closing notice, not the plain pass or fail line; cases that return early
    // skip it. The escape code at the end resets the terminal colours.
    AT_NOTICE("%s Test End. Result=%d =======================  \33[0m\n\n", caseName, result);
}

void TestSuite_ATV_LUMO::startATVAutoTuning(bool clearAll, int country) {
    // The country is set before the scan starts, so that the scan runs under it.
    pPlayerImpl->setCountry(country);
    AT_NOTICE("Start ATV Tuning ... (%d, %d) ", kBandStartKHz, kBandEndKHz);
    pScanManagerImpl->setAutoTuningStart(kEventIntervalMs, kBandStartKHz, kBandEndKHz, 0);
    // Read once before the loop so that the first test of the band has a value to work on.
    int32_t freq = pScanManagerImpl->getCurrentFrequency();
    // With clearAll the loop is skipped and tuning ends right after it began; the cases that pass
    // true then expect an empty analogue list.
    if (!clearAll) {
        const int limit = AT_ScanWaitSeconds();
        int waited = 0;
        // Three things end the wait: the service stops scanning, the frequency leaves the band, or
        // the time limit is reached. A frequency below 45000 at the very start means no wait at
        // all.
        while (pScanManagerImpl->isScanning() && freq >= kBandStartKHz && freq <= kBandLastKHz) {
            // Each pass sleeps one second, so a limit of 600 allows 600 sleeps and the next pass
            // breaks out. The time spent in the service calls comes on top.
            if (waited++ >= limit) {
                AT_ERROR("[SCAN WAIT TIMEOUT][%d s]\n", limit);
                break;
            }
            AT_NOTICE("ATV channel is Scanning ... freq=%d ", freq);
            freq = pScanManagerImpl->getCurrentFrequency();
            sleep(1);
        }
    }
    AT_NOTICE("End ATV Tuning ... ");
    // Reached on every path, after a timeout as well, so tuning is always ended before the list is
    // regenerated and the callers count programs.
    pScanManagerImpl->setAutoTuningEnd();
    pChannelManager->genMixProgList(false);
    AT_NOTICE("ATV channel Scanning Finished !  ");
}

void TestSuite_ATV_LUMO::startATVManualTuning(int freq, int country) {
    pPlayerImpl->setCountry(country);
    pScanManagerImpl->setManualTuningStart(kEventIntervalMs, freq, 0);
    // A fixed wait with no look at isScanning, so the method takes at least 30 seconds. It saves
    // nothing: the callers call saveAtvProgram afterwards.
    sleep(kManualTuningSeconds);
    pScanManagerImpl->setManualTuningEnd();
    AT_NOTICE("ATV channel Scanning Finished !  ");
}

int TestSuite_ATV_LUMO::getATVServiceCountInList(int serviceCnt) {
    const int32_t route = currentRoute();
    AT_NOTICE("Current Route = %d ", route);
    const int32_t current = pChannelManager->getCurrChannelNumber();
    AT_NOTICE("Current Channel Number = %d ", current);
    int count = 0;
    // The callers pass the sum of the ATV and DTV counts, because the database index runs over
    // both kinds; the loop then picks out the analogue ones.
    for (int i = 0; i < AT_ListLength(serviceCnt); ++i) {
        // A fresh zeroed record for each pass, so no field is carried over from the program
        // before.
        ProgramInfo info{};
        if (route == E_ROUTE_ATSC) {
            pChannelManager->getProgramInfo(current, &info);
        } else {
            info = AT_ProgramAt(i);
        }
        programBlock(info, false);
        // A serviceType of 0 is taken as analogue, the same test as in getChannelNumberList. The
        // callers compare the result with the count that the service gives for E_COUNT_ATV.
        if (info.serviceType == 0) ++count;
    }
    return count;
}

std::vector<int32_t> TestSuite_ATV_LUMO::getChannelNumberList() {
    std::vector<int32_t> numbers;
    // Added in 64 bits, since the sum of two large int32_t counts could overflow.
    const int64_t total = int64_t(pChannelManager->getProgramCount(E_COUNT_ATV)) +
                          pChannelManager->getProgramCount(E_COUNT_DTV);
    // The sum is brought into the int32_t range before the cast. A total of 2147483648 becomes
    // INT32_MAX and is then cut to 4096; a negative total becomes -1 and then a length of 0.
    const int32_t listed = AT_ListLength(int32_t(std::max<int64_t>(std::min<int64_t>(total, INT32_MAX), -1)));
    for (int32_t i = 0; i < listed; ++i) {
        const ProgramInfo info = AT_ProgramAt(i);
        // The index covers digital programs as well, so the result can be shorter than the list;
        // its numbers are in list order.
        if (info.serviceType == 0) numbers.push_back(info.number);
    }
    return numbers;
}

int32_t TestSuite_ATV_LUMO::counts(int32_t* dtvCount) {
    // Comes before the counting and moves the TV to the first analogue service, so callers must
    // not expect the earlier channel to be current afterwards.
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_ATV, E_DEFAULT);
    const int32_t atv = pChannelManager->getProgramCount(E_COUNT_ATV);
    const int32_t dtv = pChannelManager->getProgramCount(E_COUNT_DTV);
    AT_NOTICE("ATV Program Count = %d ", atv);
    AT_NOTICE("DTV Program Count = %d ", dtv);
    if (dtvCount != nullptr) *dtvCount = dtv;
    return atv;
}

bool TestSuite_ATV_LUMO::UK_ATV_001_Run() {
    caseStart(__func__);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        return false;
    }
    startATVAutoTuning(false, kUk);
    int32_t dtv = 0;
    const int32_t atv = counts(&dtv);
    // Walks both kinds of program and counts the analogue ones, as a cross-check on the service's
    // own count.
    const int listed = getATVServiceCountInList(atv + dtv);
    bool result = true;
    // Both checks run, so one pass can log two errors. A count of 3 with 2 analogue entries in the
    // list fails only the second; a count of 0 with an empty list fails only the first.
    if (atv == 0) {
        CASE_ERROR(__func__, "There is no channel in ATV input source. ");
        result = false;
    }
    if (listed != atv) {
        CASE_ERROR(__func__, "There is supposed %d ATV programs in list, but %d programs only. ", atv, listed);
        result = false;
    }
    caseEnd(__func__, result);
    return result;
}

bool TestSuite_ATV_LUMO::UK_ATV_002_Run() {
    caseStart(__func__);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        return false;
    }
    // Starts and ends the scan at once, so the checks below look at a list that no finished scan
    // has refilled.
    startATVAutoTuning(true, kUk);
    int32_t dtv = 0;
    const int32_t atv = counts(&dtv);
    const int listed = getATVServiceCountInList(atv + dtv);
    bool result = true;
    // The service's count and the walk through the list are tested separately, since either could
    // still show an analogue program.
    if (atv > 0) {
        CASE_ERROR(__func__, "Channel clean fail. ");
        result = false;
    }
    if (listed > 0) {
        CASE_ERROR(__func__, "There is supposed no ATV programs in list, but %d programs exist. ", listed);
        result = false;
    }
    caseEnd(__func__, result);
    return result;
}

bool TestSuite_ATV_LUMO::UK_ATV_003_Run() {
    caseStart(__func__);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        return false;
    }
    startATVManualTuning(224250, kUk);
    sleep(1);
    // Manual tuning does not store what it found, so this has to come before the count and the
    // lookup of the current program.
    pPlayerImpl->saveAtvProgram(0);
    sleep(1);
    const int32_t atv = pChannelManager->getProgramCount(E_COUNT_ATV);
    AT_NOTICE("Program Count = %d ", atv);
    ProgramInfoQueryCriteria criteria{};
    ProgramInfo info{};
    pChannelManager->getProgramInfo(criteria, E_INFO_CURRENT, &info);
    programBlock(info, true);
    bool result = true;
    // The count alone would also be met by a program from an earlier scan, so the name of the
    // current program is checked too. In run the clearing case comes just before this one.
    if (atv == 0) {
        CASE_ERROR(__func__, "There is no channel in ATV input source. ");
        result = false;
    }
    if (info.serviceName.isEmpty()) {
        CASE_ERROR(__func__, "There is no service saved in info list. ");
        result = false;
    }
    caseEnd(__func__, result);
    return result;
}

bool TestSuite_ATV_LUMO::US_ATV_001_Run() {
    caseStart(__func__);
    // The antenna type is set before the input switch and the scan, so both happen with cable
    // selected.
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail!", OwnerName);
        return false;
    }
    startATVAutoTuning(false, kUs);
    // The counts are logged but not judged: once the input switch has worked, this case passes.
    counts();
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::US_ATV_002_Run() {
    caseStart(__func__);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail !  ", OwnerName);
        return false;
    }
    startATVAutoTuning(true, kUs);
    int32_t dtv = 0;
    const int32_t atv = counts(&dtv);
    // Unlike the UK cases, this one returns at the first failed check, so a run prints one fail
    // line and no closing notice.
    if (atv > 0) {
        AT_CaseFail(testSuiteName, __func__, "Channel clean fail. ", OwnerName);
        return false;
    }
    // The analogue count is not above 0 here, so the walk covers the digital entries and must find
    // no analogue one among them.
    const int listed = getATVServiceCountInList(atv + dtv);
    if (listed > 0) {
        CASE_ERROR(__func__, "There is supposed no ATV programs in list, but %d programs exist. ", listed);
        AT_CaseFail(testSuiteName, __func__, "no ATV programs", OwnerName);
        return false;
    }
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::US_ATV_003_Run() {
    caseStart(__func__);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail", OwnerName);
        return false;
    }
    // Tunes at the bottom of the band, 45000; the count afterwards is logged and does not decide
    // the result.
    startATVManualTuning(kBandStartKHz, kUs);
    pPlayerImpl->saveAtvProgram(0);
    AT_NOTICE("Program Count = %d ", pChannelManager->getProgramCount(E_COUNT_ATV));
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::US_ATV_004_Run() {
    caseStart(__func__);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail", OwnerName);
        return false;
    }
    // Scans with the kBrazil country on the cable antenna, whatever the US in the case name
    // suggests.
    startATVAutoTuning(false, kBrazil);
    int32_t dtv = 0;
    const int32_t atv = counts(&dtv);
    // An empty result returns before the list is walked, so the comparison below always has at
    // least one expected program.
    if (atv == 0) {
        CASE_ERROR(__func__, "There is no channel in ATV input source. ");
        AT_CaseFail(testSuiteName, __func__, "There is no channel in ATV input source.", OwnerName);
        return false;
    }
    const int listed = getATVServiceCountInList(atv + dtv);
    if (listed != atv) {
        CASE_ERROR(__func__, "There is supposed %d ATV programs in list, but %d programs only. ", atv, listed);
        AT_CaseFail(testSuiteName, __func__, "number of ATV programs not correct", OwnerName);
        return false;
    }
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::US_ATV_005_Run() {
    caseStart(__func__);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail", OwnerName);
        return false;
    }
    // The same clearing step as in US_ATV_002_Run, but under kBrazil.
    startATVAutoTuning(true, kBrazil);
    int32_t dtv = 0;
    const int32_t atv = counts(&dtv);
    if (atv > 0) {
        CASE_ERROR(__func__, "Channel clean fail. ");
        AT_CaseFail(testSuiteName, __func__, "Channel clean fail.", OwnerName);
        return false;
    }
    const int listed = getATVServiceCountInList(atv + dtv);
    if (listed > 0) {
        CASE_ERROR(__func__, "There is supposed no ATV programs in list, but %d programs exist. ", listed);
        AT_CaseFail(testSuiteName, __func__, "clean program count fail", OwnerName);
        return false;
    }
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::US_ATV_006_Run() {
    caseStart(__func__);
    pPlayerImpl->setAntennaType(E_ANTENNA_TYPE_CABLE);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail !", OwnerName);
        return false;
    }
    const int32_t max = pScanManagerImpl->getProgramControl(GET_CHANNEL_MAX, 0, 0);
    const int32_t min = pScanManagerImpl->getProgramControl(GET_CHANNEL_MIN, 0, 0);
    AT_NOTICE("iChannelMinValue=%d iChannelMaxValue=%d ", min, max);
    // At most kAtMaxListedPrograms channels, whatever range the service gives.
    const int64_t channels = std::max<int64_t>(int64_t(max) - min + 1, 0);
    // A minimum of 2 and a maximum of 69 give 68 channels and a last channel of 2 + 68 - 1 = 69. A
    // maximum below the minimum gives 0 channels and a last channel of min - 1, so the loop does
    // not run. The 64-bit sums keep extreme values from overflowing.
    const int64_t last = int64_t(min) + std::min<int64_t>(channels, kAtMaxListedPrograms) - 1;
    for (int64_t ch = min; ch <= last; ++ch) {
        pScanManagerImpl->startNtscDirectTune(static_cast<uint16_t>(ch), 0);
        // Gives the tuner two seconds on the channel before the signal is judged.
        sleep(2);
        AT_NOTICE("ISDB manual scaning, ch=%d stable=%d ", int32_t(ch), pPlayerImpl->isSignalStable());
        if (pPlayerImpl->isSignalStable()) {
            // Saves under the channel number, not 0 as the manual tuning cases do, and stops at
            // the first stable channel, so at most one program is saved here.
            pPlayerImpl->saveAtvProgram(int32_t(ch));
            break;
        }
    }
    // Runs even when no channel was stable, and before the count, which should see the regenerated
    // list.
    pChannelManager->genMixProgList(false);
    sleep(1);
    const int32_t atv = pChannelManager->getProgramCount(E_COUNT_ATV);
    AT_NOTICE("Program Count = %d ", atv);
    if (atv == 0) {
        CASE_ERROR(__func__, "There is no channel in ATV input source. ");
        AT_CaseFail(testSuiteName, __func__, "There is no channel in ATV input source.", OwnerName);
        return false;
    }
    const int32_t route = currentRoute();
    AT_NOTICE("Current Route = %d ", route);
    const int32_t current = pChannelManager->getCurrChannelNumber();
    AT_NOTICE("Current Channel Number = %d ", current);
    // The number read above matters on the ATSC route only; on other routes the channel service's
    // current program is taken.
    const ProgramInfo info = currentProgram(route, current);
    programBlock(info, true);
    if (info.serviceName.isEmpty()) {
        CASE_ERROR(__func__, "There is no service saved in info list. ");
        AT_CaseFail(testSuiteName, __func__, "There is no service saved in info list.", OwnerName);
        return false;
    }
    AT_CasePass(testSuiteName, __func__);
    caseEnd(__func__, 1);
    return true;
}

bool TestSuite_ATV_LUMO::ATV_001_003_Run() {
    caseStart(__func__);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        AT_NOTICE("Set Input Source Fail !  ");
        AT_CaseFail(testSuiteName, __func__, "Set Input Source Fail !.", OwnerName);
        return false;
    }
    // Scans only when the list is empty, so programs left by an earlier case are used as they are.
    if (pChannelManager->getProgramCount(E_COUNT_ATV) == 0) startATVAutoTuning(false, kUk);
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_ATV, E_DEFAULT);
    // Counted again, because the scan above may have filled the list. The value later decides
    // whether a channel step has to change the number.
    const int32_t atv = pChannelManager->getProgramCount(E_COUNT_ATV);
    AT_NOTICE("Program Count = %d ", atv);
    sleep(3);
    // Only noted: an unstable signal does not fail the case.
    if (!pPlayerImpl->isSignalStable()) AT_NOTICE("Signal is not stable. ");
    if (atv == 0) {
        AT_CaseFail(testSuiteName, __func__, "There is no channel in ATV input source. ", OwnerName);
        return false;
    }
    AT_NOTICE("Current Route = %d ", currentRoute());
    const std::vector<int32_t> numbers = getChannelNumberList();
    // Also guards the remainder below, which would divide by zero with an empty list.
    if (numbers.empty()) {
        AT_CaseFail(testSuiteName, __func__, "There is no ATV channel in list. ", OwnerName);
        return false;
    }
    // Sleep 2 s, then the current channel and the video standard.
    auto check = [this]() {
        // Gives the channel change two seconds to take effect before the current number is read.
        sleep(2);
        const int32_t cur = pChannelManager->getCurrChannelNumber();
        AT_NOTICE("Current Channel Number = %d ", cur);
        AT_NOTICE("Current video standard type = %d ", pPlayerImpl->getVideoStandard());
        return cur;
    };
    for (size_t i = 0; i < 10; ++i) {
        // Wraps round a short list: with 3 programs the ten selections use entries 0, 1, 2, 0, 1,
        // 2, 0, 1, 2, 0.
        const int32_t number = numbers[i % numbers.size()];
        AT_NOTICE("Select Program Number = %d ", number);
        pChannelManager->selectProgram(number, 0, 0);
        const int32_t cur = check();
        if (cur != number) {
            CASE_ERROR(__func__, "Channel number should be %d , not %d. ", number, cur);
            AT_CaseFail(testSuiteName, __func__, "channel change fail. ", OwnerName);
            return false;
        }
        sleep(1);
    }
    // Ten steps up and then ten steps down, both looping over the whole list.
    for (bool up : {true, false}) {
        for (int i = 0; i < 10; ++i) {
            const int32_t orig = pChannelManager->getCurrChannelNumber();
            if (up) {
                AT_NOTICE("Program Up  ");
                pChannelManager->programUp(E_PROG_LOOP_ALL);
            } else {
                AT_NOTICE("Program Down  ");
                pChannelManager->programDown(E_PROG_LOOP_ALL);
            }
            const int32_t cur = check();
            // With a single program the loop comes back to the same channel, so an unchanged
            // number is a failure only when there are more.
            if (cur == orig && atv > 1) {
                AT_CaseFail(testSuiteName, __func__, "Channel number didn't change. ", OwnerName);
                return false;
            }
            sleep(1);
        }
    }

    const int orig = volume();
    AT_NOTICE("Current Volume = %d ", orig);
    AT_NOTICE("Tune volume up for 10 times. ");
    int vol = orig;
    for (int i = 0; i < 10; ++i) {
        // The level is tracked here and not read back at each step. The test keeps it at 100 or
        // below, which also fits the int8_t that setAudioVolume takes.
        if (vol <= 99) {
            ++vol;
            if (pAudioManager != nullptr) pAudioManager->setAudioVolume(0, static_cast<int8_t>(vol));
        }
        sleep(1);
    }
    // Read back from the service, so the check sees the level actually held and not the local
    // counter.
    vol = volume();
    AT_NOTICE("After volume up. Volume = %d ", vol);
    // From 40 the expected level is 50. From 95 the steps stop after five, and 100 is accepted as
    // the ceiling.
    if (vol != 100 && vol != orig + 10) {
        CASE_ERROR(__func__, "Volume should be %d , not %d . ", std::min(orig + 10, 100), vol);
        AT_CaseFail(testSuiteName, __func__, "volume setting fail ", OwnerName);
        return false;
    }
    AT_NOTICE("Tune volume down for 10 times. ");
    for (int i = 0; i < 10; ++i) {
        // Starts from the level just read back and does not go below 0. From 50, ten steps lead
        // down to 40.
        if (vol > 0) {
            --vol;
            if (pAudioManager != nullptr) pAudioManager->setAudioVolume(0, static_cast<int8_t>(vol));
        }
        sleep(1);
    }
    vol = volume();
    AT_NOTICE("After volume down. Volume = %d ", vol);
    if (vol == 0 || vol == orig) {
        AT_CasePass(testSuiteName, __func__);
        caseEnd(__func__, 1);
        return true;
    }
    CASE_ERROR(__func__, "Volume should be %d , not %d . ", orig, vol);
    AT_CaseFail(testSuiteName, __func__, "set volume fail", OwnerName);
    return false;
}

// Walks the analogue programs once and notes which of the wanted frequencies turn up. Both arrays
// need nFreqs entries in the same order, and nFreqs may be at most 4, the size of the seen array.
bool TestSuite_ATV_LUMO::frequencyPresence(const char* caseName, const int32_t* freqs,
                                           const char* const* subCases, int nFreqs, const char* soundSubCase,
                                           bool failLineOnSource, bool goOnWithoutPrograms) {
    caseStart(caseName);
    if (!TvManager::setInputSource(EN_AT_INPUT_SOURCE_ATV)) {
        // The flag only picks the form of the report, a plain fail line or a notice; the case ends
        // either way.
        if (failLineOnSource) {
            AT_CaseFail(testSuiteName, caseName, "Set Input Source Fail !  ", OwnerName);
        } else {
            AT_NOTICE("Set Input Source Fail !  ");
        }
        return false;
    }
    if (pChannelManager->getProgramCount(E_COUNT_ATV) == 0) startATVAutoTuning(false, kUk);
    pChannelManager->changeToFirstService(E_KSRV_FIRST_SERVICE_ATV, E_DEFAULT);
    const int32_t atv = pChannelManager->getProgramCount(E_COUNT_ATV);
    AT_NOTICE("Program Count = %d ", atv);
    sleep(2);
    if (atv == 0) {
        AT_CaseFail(testSuiteName, caseName, "NO programs", OwnerName);
        // When the case goes on with no programs, the loop below does not run and nothing is seen,
        // so the sub-case results are still printed and a second fail line follows.
        if (!goOnWithoutPrograms) return false;
    }
    // The last frequency also carries the sound-mode sub-case.
    bool seen[4] = {};
    bool soundSeen = false;
    // Starts at the first analogue service and steps up once per program. The frequency is read
    // before the step, so the first program is looked at too.
    for (int32_t i = 0; i < AT_ListLength(atv); ++i) {
        const int32_t freq = pScanManagerImpl->getCurrentFrequency();
        AT_NOTICE("Current Frequency = %d ", freq);
        for (int f = 0; f < nFreqs; ++f) {
            // Only an exact match counts: 55251 would not stand for 55250.
            if (freq != freqs[f]) continue;
            seen[f] = true;
            // For three frequencies this is index 2. The sound mode is read but its value is not
            // judged, and without an audio service the sub-case is still marked as seen.
            if (f == nFreqs - 1) {
                if (pAudioManager != nullptr) pAudioManager->getAtvSoundMode();
                soundSeen = true;
            }
        }
        pChannelManager->programUp(E_PROG_LOOP_ALL);
        // Gives the new channel time to settle before the next pass reads its frequency.
        sleep(2);
    }
    // Starts from the sound sub-case, so one missing item among all the sub-cases is enough to
    // fail the whole case.
    bool all = soundSeen;
    for (int f = 0; f < nFreqs; ++f) {
        AT_NOTICE("%s Result=%d =======================  \33[0m\n\n", subCases[f], seen[f]);
        all = all && seen[f];
    }
    AT_NOTICE("%s Result=%d =======================  \33[0m\n\n", soundSubCase, soundSeen);
    caseEnd(caseName, all);
    if (all) {
        AT_CasePass(testSuiteName, caseName);
        return true;
    }
    AT_CaseFail(testSuiteName, caseName, "NO freq exit", OwnerName);
    return false;
}

bool TestSuite_ATV_LUMO::ATV_006_007_008_009_010_Run() {
    // Matched by position with the names below, so 55250 belongs to ATV_006. The last one, 747250,
    // decides both ATV_009 and ATV_010.
    static const int32_t kFreqs[] = {55250, 403250, 567250, 747250};
    static const char* const kSubCases[] = {"ATV_006", "ATV_007", "ATV_008", "ATV_009"};
    return frequencyPresence(__func__, kFreqs, kSubCases, 4, "ATV_010", true, true);
}

bool TestSuite_ATV_LUMO::ATV_012_013_014_015_Run() {
    static const int32_t kFreqs[] = {48250, 375250, 783250};
    static const char* const kSubCases[] = {"ATV_012", "ATV_013", "ATV_014"};
    // With both flags false, a failed input switch leaves only a notice, and an empty list ends
    // the case before any sub-case result is printed.
    return frequencyPresence(__func__, kFreqs, kSubCases, 3, "ATV_015", false, false);
}
