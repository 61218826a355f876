/*
 * Holds the name, owner and counters that a derived suite starts from and can overwrite in its
 * constructor.
 */
#include "TestSuite_Base_LUMO.h"

TestSuite_Base_LUMO::TestSuite_Base_LUMO()
    : testSuiteName("TestSuite_Base_LUMO"), OwnerName("NoSettingUser"), Count(0), TimeOut(0), Exmode(0) {}

TestSuite_Base_LUMO::~TestSuite_Base_LUMO() {}

const char* TestSuite_Base_LUMO::getTestSuiteName() {
    return testSuiteName;
}

int32_t TestSuite_Base_LUMO::getCount() {
    return Count;
}
