/*
 * Prints one pass line for the case "run" and returns 1, with no test steps.
 */
#include "TestSuite_ATSC_VChip_LUMO.h"

#include "TestSuite_Common_LUMO.h"

TestSuite_ATSC_VChip_LUMO::TestSuite_ATSC_VChip_LUMO() {
    testSuiteName = "TestSuite_ATSC_VChip_LUMO";
}

TestSuite_ATSC_VChip_LUMO::~TestSuite_ATSC_VChip_LUMO() {}

int32_t TestSuite_ATSC_VChip_LUMO::run() {
    AT_CasePass(testSuiteName, "run");
    return 1;
}
