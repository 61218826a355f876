/*
 * Builds one shared object on the first getInstance() call and hands the same pointer back later;
 * it registers no suites.
 */
#include "TestSuiteManager_LUMO.h"

TestSuiteManager_LUMO* TestSuiteManager_LUMO::m_instance = nullptr;

TestSuiteManager_LUMO* TestSuiteManager_LUMO::getInstance() {
    if (m_instance == nullptr) {
        m_instance = new TestSuiteManager_LUMO();
    }
    return m_instance;
}

void TestSuiteManager_LUMO::setupAllTestSuite() {}

TestSuiteManager_LUMO::TestSuiteManager_LUMO() {}

TestSuiteManager_LUMO::~TestSuiteManager_LUMO() {}
