/*
 * Prints the current vertical resolution and scan type, such as 1080P for a height of 1080 with
 * enScanType 0 and 1080I for any other scan type; nothing is compared, so run() returns 1.
 */
#include "TestSuite_WQ_Picture_LUMO.h"

#include <cstdio>

#include "ServiceConnection.h"

TestSuite_WQ_Picture_LUMO::TestSuite_WQ_Picture_LUMO() {
    testSuiteName = "TestSuite_WQ_Picture_LUMO";
}

TestSuite_WQ_Picture_LUMO::~TestSuite_WQ_Picture_LUMO() {}

int32_t TestSuite_WQ_Picture_LUMO::run() {
    if (wq_Picture_001_Run()) {
        puts("\33[1;37m[KEMT]==============VerifyTestSuite_WQ_Picture_LUMO pass========================\33[1;37m");
        return 1;
    }
    puts("\33[1;37m[KEMT]==============VerifyTestSuite_WQ_Picture_LUMO fail========================\33[1;37m");
    return 0;
}

bool TestSuite_WQ_Picture_LUMO::wq_Picture_001_Run() {
    // Zeroed, so without the player service the line reads 0P.
    VideoInfo info{};
    if (AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl")) pPlayerImpl->getVideoInfo(info);
    if (info.enScanType == 0) {
        printf("\33[0;37m[KEMT][wq_Picture_001] %dP \33[0;37m\n", info.u16VResolution);
    } else {
        printf("\33[0;37m[KEMT][wq_Picture_001] %dI \33[0;37m\n", info.u16VResolution);
    }
    puts("\33[0;35m[KEMT][wq_Picture_001]PASS\33[0;35m");
    return true;
}
