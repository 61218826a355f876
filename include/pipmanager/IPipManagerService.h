// Connection interface of the PIP service: hands out an operations interface
// for a client's callback object.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <pipmanager/IPipManager.h>
#include <pipmanager/IPipManagerClient.h>

namespace android {

class IPipManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PipManagerService);

    virtual sp<IPipManager> connect(const sp<IPipManagerClient>& client) = 0;
};

class BpPipManagerService : public BpInterface<IPipManagerService> {
public:
    explicit BpPipManagerService(const sp<IBinder>& impl);
    sp<IPipManager> connect(const sp<IPipManagerClient>& client) override;
};

class BnPipManagerService : public BnInterface<IPipManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
