// Callback interface through which the TV service sends its events.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

// All twelve events share one signature of three int32 values, so an implementer can route them
// through one common path, as TvManager does with fanOut. Each is pure virtual: an event added
// here must also be overridden in BpTvManagerClient and in TvManager, or those classes turn
// abstract and can no longer be created.
class ITvManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the interface descriptor and asInterface, which returns the object itself for a
    // binder of the same process and a BpTvManagerClient for a remote one.
    DECLARE_META_INTERFACE(TvManagerClient);

    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1,
                                                        int32_t ext2) = 0;
};

class BpTvManagerClient : public BpInterface<ITvManagerClient> {
public:
    // impl is the binder of the receiver's callback object; the BpInterface base keeps a strong
    // reference to it while the proxy lives.
    explicit BpTvManagerClient(const sp<IBinder>& impl);

    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
};

// Leaves the events pure virtual, so it can be created only through a subclass such as TvManager,
// which supplies them.
class BnTvManagerClient : public BnInterface<ITvManagerClient> {
public:
    // Runs on a binder thread when the sender is in another process. The code selects the event,
    // so both processes must give each code the same meaning.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
