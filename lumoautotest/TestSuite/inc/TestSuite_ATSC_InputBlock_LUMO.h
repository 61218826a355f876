// ATSC input block: blocks and reads back an input source in the V-chip
// settings of the database service (not registered; run reports no support).
#pragma once

#include "AT_Types_LUMO.h"
#include "TestSuite_Base_LUMO.h"

class TestSuite_ATSC_InputBlock_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_ATSC_InputBlock_LUMO();
    ~TestSuite_ATSC_InputBlock_LUMO() override;

    int32_t run() override;

    // Sets or clears the source's bit in both block masks and locks or
    // unlocks the source in the TV service.
    bool setInputBlock(bool bBlock, EN_AT_INPUT_SOURCE_TYPE enInputSrcType);
    // True when the source's bit is set in u16InputBlockItem.
    bool getInputBlock(EN_AT_INPUT_SOURCE_TYPE enInputSrcType);
};
