/*
 * Carries event notifications from the channel manager back to its client as one transaction with
 * three integers. The proxy sends them, and onTransact hands them to the PostEvent_Template of the
 * client's implementation; both ends print a line to standard output on the way.
 */
#include <channelmanager/IChannelManagerClient.h>

#include <cstdio>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    EVENT_NOTIFY_TEMPLATE = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

class BpChannelManagerClient : public BpInterface<IChannelManagerClient> {
public:
    explicit BpChannelManagerClient(const sp<IBinder>& impl)
        : BpInterface<IChannelManagerClient>(impl) {}

    // The values go out in the order nEvt, ext1, ext2. They share one type, so a swap on either
    // side would compile and mix them up silently.
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        puts("Send EVENT_NOTIFY_TEMPLATE");
        lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
};

IMPLEMENT_META_INTERFACE(ChannelManagerClient, "tarvo.IChannelManagerClient");

status_t BnChannelManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                            uint32_t flags) {
    switch (code) {
        case EVENT_NOTIFY_TEMPLATE:
            puts("Receive EVENT_NOTIFY_TEMPLATE");
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t nEvt, int32_t ext1, int32_t ext2) {
                                   PostEvent_Template(nEvt, ext1, ext2);
                               });
        default:
            // Leaves a trace of the unexpected code, then lets the base class decide, since
            // Binder's own requests arrive here too.
            lumo::warnUnknownCode("IChannelManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
