// ATSC digital suite: auto tuning, clean channel, manual tuning and channel
// change over air and cable (not registered).
#pragma once

#include "TestSuite_Base_LUMO.h"

class TestSuite_DTV_ATSC_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_DTV_ATSC_LUMO();
    ~TestSuite_DTV_ATSC_LUMO() override;

    int32_t run() override;

    bool StartDTV_ATSC_AutoTuning();
    bool atsc_001_Run();
    bool atsc_002_Run();
    bool atsc_003_Run();
    bool atsc_004_Run();
    bool atsc_008_Run();
    bool atsc_009_Run();
    bool atsc_010_Run();
    bool atsc_011_Run();

private:
    // Steps shared by the air and cable halves; `caseName` names the case in
    // error lines.
    bool autoTuning(const char* caseName, const char* title, uint16_t antenna);
    bool cleanChannel(const char* caseName, const char* title);
    bool manualTuning(const char* caseName, const char* title, uint16_t antenna, int16_t rf);
    bool channelChange(const char* caseName, const char* title, uint16_t antenna);
};
