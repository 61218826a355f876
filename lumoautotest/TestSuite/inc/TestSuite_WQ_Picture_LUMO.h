// Picture suite: the resolution and scan type of the current video.
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_WQ_Picture_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_WQ_Picture_LUMO();
    ~TestSuite_WQ_Picture_LUMO() override;

    int32_t run() override;

    bool wq_Picture_001_Run();
};
