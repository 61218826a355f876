// Callback interface of the picture service: events from the service to a client.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

// Carries picture events from the service back to its client. The service calls a method on the Bp
// proxy, which sends it as a binder transaction; onTransact on the receiving Bn object turns the
// transaction code back into a virtual call, and PictureManager supplies the bodies of those
// calls. A new event therefore needs matching changes in the interface, the proxy, the stub and
// PictureManager.
class IPictureManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PictureManagerClient);

    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) = 0;
};

// The service's side: prints a "Send ..." trace line and sends the event.
class BpPictureManagerClient : public BpInterface<IPictureManagerClient> {
public:
    explicit BpPictureManagerClient(const sp<IBinder>& impl);

    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) override;
};

// Stays abstract because it overrides onTransact alone: a concrete receiver such as PictureManager
// has to implement the seven event methods.
class BnPictureManagerClient : public BnInterface<IPictureManagerClient> {
public:
    // A Parcel is read sequentially, so the arguments of an event have to be taken out in the
    // order in which the proxy wrote them.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
