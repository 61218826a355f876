// ISDB suite for Brazil: captions on a known service, auto scan, clean
// channel, manual tuning and channel change (not registered; run does
// nothing).
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_DTV_ISDB_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_DTV_ISDB_LUMO();
    ~TestSuite_DTV_ISDB_LUMO() override;

    int32_t run() override;

    bool dtv_isdb_cc_001_Run();
    bool isdbt_001_Run();
    bool isdbt_002_Run();
    bool isdbt_003_Run();
    bool isdbt_004_Run();
};
