// Input-source-change suite: switches through the present sources of a fixed
// list and ends on DTV (not registered).
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_InputSourceChange_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_InputSourceChange_LUMO();
    ~TestSuite_InputSourceChange_LUMO() override;

    int32_t run() override;
};

// Switches to one source; true when the TV reports it as current afterwards.
bool setInputSourceChange(int eInputSource);
