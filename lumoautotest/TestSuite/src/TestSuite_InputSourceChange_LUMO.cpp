/*
 * Switches the set through a fixed list of inputs and prints the video format found on each. run()
 * asks the TV manager which sources exist, passes the present ones to setInputSourceChange() and
 * finishes on DTV. After a confirmed switch, that function also brings up a program on the two
 * tuner inputs.
 */
#include "TestSuite_InputSourceChange_LUMO.h"

#include <unistd.h>

#include <cstdio>

#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::ProgramInfo;
using android::TvManager;

namespace {

// getSourceList() is given no size, so the array has to be large enough for all it writes, and
// each value in inputSource must stay below this, as it is used as an index.
constexpr int kSourceListSize = 38;

const EN_AT_INPUT_SOURCE_TYPE inputSource[] = {
    EN_AT_INPUT_SOURCE_DTV,   EN_AT_INPUT_SOURCE_ATV, EN_AT_INPUT_SOURCE_CVBS,
    EN_AT_INPUT_SOURCE_YPBPR, EN_AT_INPUT_SOURCE_HDMI2, EN_AT_INPUT_SOURCE_VGA,
    EN_AT_INPUT_SOURCE_SCART,
};

}  // namespace

bool setInputSourceChange(int eInputSource) {
    puts("Switching input:");
    TvManager::setInputSource(eInputSource);
    sleep(5);
    // Reads the source back after five seconds; if the switch did not take, nothing is printed or
    // played for it.
    if (TvManager::getCurrentInputSource() != eInputSource) return false;

    // Zeroed, so a player without a connection prints 0 lines progressive.
    VideoInfo info{};
    const bool player = AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl");
    if (player) pPlayerImpl->getVideoInfo(info);
    // A nonzero scan type prints as interlaced: 1080 lines give "1080I", otherwise "1080P".
    printf(info.enScanType != 0 ? "%dI\n" : "%dP\n", static_cast<int16_t>(info.u16VResolution));

    if (eInputSource == EN_AT_INPUT_SOURCE_ATV) {
        if (!AT_HAS_SERVICE(pChannelManager, "ChannelManager")) return true;
        const int32_t n = AT_ListLength(pChannelManager->getProgramCount(E_COUNT_ATV));
        for (int32_t i = 0; i < n; ++i) {
            // Picks the first program with service type 0, the type the performance suite also
            // takes for ATV, and stops there.
            if (AT_ProgramAt(i).serviceType != 0) continue;
            ProgramInfo program{};
            pChannelManager->getProgramInfo(i, &program);
            pChannelManager->selectProgram(program.number, static_cast<int8_t>(program.serviceType), 0);
            sleep(3);
            break;
        }
    } else if (eInputSource == EN_AT_INPUT_SOURCE_DTV) {
        if (player) pPlayerImpl->playCurrentProgram();
    }
    return true;
}

TestSuite_InputSourceChange_LUMO::TestSuite_InputSourceChange_LUMO() {
    testSuiteName = "TestSuite_InputSourceChange_LUMO";
}

TestSuite_InputSourceChange_LUMO::~TestSuite_InputSourceChange_LUMO() {}

int32_t TestSuite_InputSourceChange_LUMO::run() {
    int32_t sourceList[kSourceListSize] = {};
    TvManager::getSourceList(sourceList);
    for (EN_AT_INPUT_SOURCE_TYPE source : inputSource) {
        // Only an entry of exactly 1 counts as present.
        if (sourceList[source] != 1) continue;
        setInputSourceChange(source);
        printf("Inputsource:%d %s %s %d\n", source, __FILE__,
               "virtual int TestSuite_InputSourceChange_LUMO::run()", __LINE__);
    }
    // Leaves the set on DTV whatever inputs were visited.
    setInputSourceChange(EN_AT_INPUT_SOURCE_DTV);
    puts("==============VerifySwitchInput pass========================");
    return 1;
}
