// Suite manager singleton; suites are registered by CmdManager_LUMO instead.
#pragma once

class TestSuiteManager_LUMO {
public:
    static TestSuiteManager_LUMO* getInstance();
    virtual void setupAllTestSuite();

private:
    TestSuiteManager_LUMO();
    virtual ~TestSuiteManager_LUMO();

    static TestSuiteManager_LUMO* m_instance;
};
