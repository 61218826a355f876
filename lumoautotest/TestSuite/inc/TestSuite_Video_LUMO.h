// Video suite: steps the aspect ratio through 1 to 8 (not registered).
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_Video_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_Video_LUMO();
    ~TestSuite_Video_LUMO() override;

    int32_t run() override;
};
