// Connection interface of the timer service ("tarvo.TimerManager").
#pragma once

#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <timermanager/ITimerManager.h>
#include <timermanager/ITimerManagerClient.h>

namespace android {

class ITimerManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(TimerManagerService);

    // The operations interface of a new connection for `client`, or empty.
    virtual sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) = 0;
};

class BpTimerManagerService : public BpInterface<ITimerManagerService> {
public:
    explicit BpTimerManagerService(const sp<IBinder>& impl);
    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override;
};

class BnTimerManagerService : public BnInterface<ITimerManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
