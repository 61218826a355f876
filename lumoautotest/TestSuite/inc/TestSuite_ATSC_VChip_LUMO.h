// ATSC V-chip suite: reports a pass (not registered).
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_ATSC_VChip_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_ATSC_VChip_LUMO();
    ~TestSuite_ATSC_VChip_LUMO() override;

    int32_t run() override;
};
