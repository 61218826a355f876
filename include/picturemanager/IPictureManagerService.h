// Connection interface of the picture service: hands out an operations interface
// for a client's callback object.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <picturemanager/IPictureManager.h>
#include <picturemanager/IPictureManagerClient.h>

namespace android {

// Opens a client's connection to the picture service: the client passes its callback object to
// connect and gets back the IPictureManager on which it issues operations. The proxy forwards the
// call over binder, and the stub's onTransact dispatches it to the service's own connect.
class IPictureManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PictureManagerService);

    // PictureManager derives from BnPictureManagerClient, so a PictureManager object can itself be
    // passed as pictureClient.
    virtual sp<IPictureManager> connect(const sp<IPictureManagerClient>& pictureClient) = 0;
};

class BpPictureManagerService : public BpInterface<IPictureManagerService> {
public:
    explicit BpPictureManagerService(const sp<IBinder>& impl);
    sp<IPictureManager> connect(const sp<IPictureManagerClient>& pictureClient) override;
};

class BnPictureManagerService : public BnInterface<IPictureManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
