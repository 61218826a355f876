// Callback interface of the channel service: service to client.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

class IChannelManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(ChannelManagerClient)

    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The client's side; the channel facade derives from it.
class BnChannelManagerClient : public BnInterface<IChannelManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
