// Connection interface of the TV service: hands out the operations interface.
#pragma once

#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>

namespace android {

class ITvManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(TvManagerService);

    // One call links both directions: the caller hands over its callback object for events and
    // gets back the interface for operations. TvManager can serve as sampleClient because it
    // derives from BnTvManagerClient.
    virtual sp<ITvManager> connect(const sp<ITvManagerClient>& sampleClient) = 0;
};

class BpTvManagerService : public BpInterface<ITvManagerService> {
public:
    explicit BpTvManagerService(const sp<IBinder>& impl);
    sp<ITvManager> connect(const sp<ITvManagerClient>& sampleClient) override;
};

// connect stays pure virtual here, so a service has to derive from this class before it can be
// created.
class BnTvManagerService : public BnInterface<ITvManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
