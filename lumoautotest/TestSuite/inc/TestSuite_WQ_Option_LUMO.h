// Option suite: menu language, signal information, aspect ratio.
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_WQ_Option_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_WQ_Option_LUMO();
    ~TestSuite_WQ_Option_LUMO() override;

    int32_t run() override;

    bool wq_option_002_Run();
    bool wq_option_003_Run();
    bool wq_option_004_Run();
};
