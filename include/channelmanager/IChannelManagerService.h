// Connection interface of the channel service: hands out the operations
// interface for a client callback object.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <channelmanager/IChannelManager.h>
#include <channelmanager/IChannelManagerClient.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

class IChannelManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(ChannelManagerService)

    virtual sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) = 0;
};

// The service's side.
class BnChannelManagerService : public BnInterface<IChannelManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
