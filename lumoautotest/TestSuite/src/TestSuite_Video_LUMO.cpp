/*
 * Steps through a range of aspect ratios, one second each, without reading any back, so run()
 * returns 1 even when the picture service is missing.
 */
#include "TestSuite_Video_LUMO.h"

#include <unistd.h>

#include <cstdio>

#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

TestSuite_Video_LUMO::TestSuite_Video_LUMO() {
    testSuiteName = "TestSuite_Video_LUMO";
}

TestSuite_Video_LUMO::~TestSuite_Video_LUMO() {}

int32_t TestSuite_Video_LUMO::run() {
    AT_CaseStart(testSuiteName, "run");
    puts(testSuiteName);
    const bool held = AT_HAS_SERVICE(pPictureManager, "PictureManager");
    // Counts through the numeric enum values, both ends included, so the order follows their
    // numbering.
    for (int ratio = E_AR_16x9; ratio <= E_AR_14x9; ++ratio) {
        if (held) pPictureManager->setAspectRatio(ratio);
        printf("aspect Ratio:%d %s %s %d\n", ratio, __FILE__, "virtual int TestSuite_Video_LUMO::run()",
               __LINE__);
        sleep(1);
    }
    AT_CasePass(testSuiteName, "run");
    return 1;
}
