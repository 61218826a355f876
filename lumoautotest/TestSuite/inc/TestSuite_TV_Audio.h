// Audio suite: volume, first audio language and a basic sound effect.
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_TV_Audio : public TestSuite_Base_LUMO {
public:
    TestSuite_TV_Audio();
    ~TestSuite_TV_Audio() override;

    int32_t run() override;

    bool Audio_001_Run();
    bool Audio_002_Run();
    bool Audio_003_Run();
};
