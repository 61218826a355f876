// TV suite: analogue tuning and zapping, clean channel, and the country
// option; base of the performance suite, which reuses its input-switch and
// tuning steps.
#pragma once

#include <functional>

#include <channelmanager/ChannelManagerTypeDefine.h>
#include <parentalcontrolmanager/ParentalcontrolManagerType.h>

#include "AT_Types_LUMO.h"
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

    // Longest wait for the end of a scan: LUMO_SCAN_WAIT_S seconds when set
    // to a positive number, else 600.
    static int ScanWaitSeconds();

protected:
    // Lines of a scan wait: on standard output (puts) or as notices.
    struct ScanWaitLines {
        const char* before;
        const char* poll;
        bool notice;
    };
    // Arms the wait flag, starts the scan, then polls the flag once a second
    // for at most ScanWaitSeconds(). On expiry prints an error, clears the
    // flag and returns false; m_bScanTimedOut tells the two apart.
    bool WaitForScan(const std::function<void()>& startScan, const ScanWaitLines& lines);

    // True when initIPC connected every service (the suites' four among them)
    // and so started the thread pool that delivers the scan events; else
    // error lines.
    static bool ServicesConnected();

    bool m_bScanTimedOut = false;  // the last tuning step's wait ran out

private:
    android::ProgramInfo m_xATVProgramInfo;
};
