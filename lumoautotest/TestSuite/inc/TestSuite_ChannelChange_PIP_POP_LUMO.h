// Channel-change suite: program up and down and selection by number on the
// digital and analogue inputs, scanning an empty list first; PIP and POP
// cases and the HDMI timing check are built but not run.
#pragma once

#include "AT_Types_LUMO.h"
#include "TestSuite_Base_LUMO.h"

class TestSuite_ChannelChange_PIP_POP_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_ChannelChange_PIP_POP_LUMO();
    ~TestSuite_ChannelChange_PIP_POP_LUMO() override;

    int32_t run() override;

    bool setInputSourceChangeSwitch(EN_AT_INPUT_SOURCE_TYPE eInputSource);
    bool autoScanDTV();
    bool autoScanATV();
    bool programUpDown(EN_PROG_LOOP_TYPE eProgramLoop, bool isUp);
    bool selectProgramNumberDTV();
    bool selectProgramNumberATV();
    bool setPIPSource(EN_AT_INPUT_SOURCE_TYPE eMainSource, EN_AT_INPUT_SOURCE_TYPE eSubSource);
    bool setPOPSource(EN_AT_INPUT_SOURCE_TYPE eMainSource, EN_AT_INPUT_SOURCE_TYPE eSubSource);
    bool checkHDMIResolution();

    bool CH_003_Run();
    bool CH_004_Run();
    bool CH_005_Run();
    bool CH_006_Run();
    bool CH_007_Run();
    bool CH_008_Run();
    bool CH_009_Run();

    bool CH_010_RUN();
    bool CH_011_RUN();
    bool CH_012_RUN();
    bool CH_013_RUN();
    bool CH_014_RUN();
    bool CH_015_RUN();

private:
    bool autoScan(bool dtv);
    bool selectProgramNumber(bool dtv);
};
