// Connection interface of the player service: hands out IPlayerImpl.
#pragma once

#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/IPlayerImplClient.h>

namespace android {

// Exchanges a client's callback object for an IPlayerImpl: the proxy sends connect() as a
// transaction, the stub's onTransact receives it for the service's override, and from then on
// commands and events travel over two separate binder interfaces in opposite directions.
class IPlayerImplService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PlayerImplService);

    virtual sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) = 0;
};

class BpPlayerImplService : public BpInterface<IPlayerImplService> {
public:
    explicit BpPlayerImplService(const sp<IBinder>& impl);
    sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) override;
};

class BnPlayerImplService : public BnInterface<IPlayerImplService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
