// Callback interface of the timer service: events from service to client.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <utils/String8.h>

#include <cstdint>

namespace android {

class ITimerManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(TimerManagerClient);

    // `obj`: bytes appended behind the three values (may be null or empty).
    virtual void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) = 0;
    virtual void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Receiving side: the stub passes 0, 0, 0 and the request itself, from
    // which nEvt, ext1 (int32) and the zone name (String8) are read.
    virtual void PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, int32_t ext2,
                                       const Parcel& obj) = 0;

    // Sending side of the time-zone event: nEvt, ext1 and the zone name.
    void PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, const String8& tzName);
};

// Service side of the events.
class BpTimerManagerClient : public BpInterface<ITimerManagerClient> {
public:
    explicit BpTimerManagerClient(const sp<IBinder>& impl);
    using ITimerManagerClient::PostEvent_TimeZoneChg;

    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override;
    void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // ext2 and obj carry no name across processes: this form sends nEvt,
    // ext1 and an empty name. Use the String8 form to send a name.
    void PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, int32_t ext2,
                               const Parcel& obj) override;
};

// Client side: the facade derives from it.
class BnTimerManagerClient : public BnInterface<ITimerManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
