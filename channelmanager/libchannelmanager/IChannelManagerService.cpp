/*
 * Provides the entry point through which a client gets its channel manager: connect sends the
 * client's callback binder and receives the binder of an IChannelManager. Interfaces cross the
 * process border as binders, so each side wraps what it sends and gets typed interfaces back.
 */
#include <channelmanager/IChannelManagerService.h>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

class BpChannelManagerService : public BpInterface<IChannelManagerService> {
public:
    explicit BpChannelManagerService(const sp<IBinder>& impl)
        : BpInterface<IChannelManagerService>(impl) {}

    // The client is passed as a plain binder, while the return type makes lumo::call turn the
    // binder in the reply into an IChannelManager.
    sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) override {
        return lumo::call<sp<IChannelManager>>(remote(), descriptor, CONNECT,
                                               AsBinderWrapper(channelManagerClient));
    }
};

IMPLEMENT_META_INTERFACE(ChannelManagerService, "tarvo.IChannelManagerService");

status_t BnChannelManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                             uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IChannelManagerClient>& client) {
                                   // Mirror of the proxy: the client arrives already typed, and
                                   // the manager that connect returns is reduced to its binder for
                                   // the reply.
                                   return AsBinderWrapper(connect(client));
                               });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
