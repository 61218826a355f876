#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>

#include <common/LumoWire.h>

namespace android {

enum {
    NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
    EVENT_NOTIFY_TEMPLATE,
};

class BpParentalcontrolManagerClient : public BpInterface<IParentalcontrolManagerClient> {
public:
    explicit BpParentalcontrolManagerClient(const sp<IBinder>& impl)
        : BpInterface<IParentalcontrolManagerClient>(impl) {}

    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override {
        lumo::call(remote(), descriptor, NOTIFY_CALLBACK, msgType, ext1, ext2);
    }

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
};

IMPLEMENT_META_INTERFACE(ParentalcontrolManagerClient, "tarvo.IParentalcontrolManagerClient");

status_t BnParentalcontrolManagerClient::onTransact(uint32_t code, const Parcel& data,
                                                    Parcel* reply, uint32_t flags) {
    switch (code) {
        case NOTIFY_CALLBACK:
            return lumo::serve(descriptor, data, reply, [this](int32_t t, int32_t a, int32_t b) {
                notify(t, a, b);
            });
        case EVENT_NOTIFY_TEMPLATE:
            return lumo::serve(descriptor, data, reply, [this](int32_t e, int32_t a, int32_t b) {
                PostEvent_Template(e, a, b);
            });
        default:
            lumo::warnUnknownCode("IParentalcontrolManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
