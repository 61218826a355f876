// Base of every test suite: what the run loop reads and calls.
#pragma once

#include <cstdint>

class TestSuite_Base_LUMO {
public:
    TestSuite_Base_LUMO();
    virtual ~TestSuite_Base_LUMO();

    virtual const char* getTestSuiteName();
    // Non-zero means the suite passed.
    virtual int32_t run() = 0;
    // Read by the run loop after run(), so counts raised during run() count.
    virtual int32_t getCount();

    const char* testSuiteName;  // static storage; selection and config key
    const char* OwnerName;
    int32_t Count;
    int32_t TimeOut;  // reserved
    int32_t Exmode;   // enabling value from the configuration file
};
