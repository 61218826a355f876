// TV suite: analogue tuning and zapping, clean channel, and the country
// option; base of the performance suite, which reuses its input-switch and
// tuning steps.
#pragma once

#include <functional>

#include <channelmanager/ChannelManagerTypeDefine.h>
#include <parentalcontrolmanager/ParentalcontrolManagerType.h>

#include "AT_Types_LUMO.h"
#include "TestSuite_Common_LUMO.h"
#include "TestSuite_Base_LUMO.h"

class TestSuite_TV_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_TV_LUMO();
    ~TestSuite_TV_LUMO() override;

    int32_t run() override;

    // Switches the input and plays the given analogue channel (ATV) or the
    // current program (DTV); true when the TV reports the new source.
    bool SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource, int int32ChannelNumber);
    // Switches the input and resumes the current channel.
    bool SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource);
    bool StartDTVAutoTuning(MEMBER_COUNTRY eCountry);
    bool StartATVAutoTuning(MEMBER_COUNTRY eCountry);
    bool TVChannelChange(EN_AT_INPUT_SOURCE_TYPE enSourceType, unsigned int u8SelectMode);

    bool ATV_Run();
    bool OptionCountry_Run();
    bool ISDB_Run();
    bool ATSC_Run();

    bool GetTVChannelCount(EN_AT_SERVICE_TYPE eServiceType, unsigned int* retValue);
    bool SwitchDTVRoute(EN_AT_TV_ROUTE_TYPE eDtvRoute);
    bool GetDTVRoute(EN_AT_TV_ROUTE_TYPE* retDtvRoute);

protected:
    // The shared scan wait (AT_WAIT_FOR_SCAN), noting in m_bScanTimedOut
    // whether it ran out (a start that returned false did not).
    bool WaitForScan(const std::function<bool()>& startScan, const AT_ScanWaitLines& lines);

    // True when initIPC connected every service (the suites' four among them)
    // and so started the thread pool that delivers the scan events; else
    // error lines.
    static bool ServicesConnected();

    bool m_bScanTimedOut = false;  // the last tuning step's wait ran out

private:
    android::ProgramInfo m_xATVProgramInfo;
};
