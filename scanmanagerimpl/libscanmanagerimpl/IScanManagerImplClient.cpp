/*
 * Carries scan events over binder from the service side to a client. PostEvent_Template on the
 * proxy sends three integers, and onTransact on the receiving side unpacks them and calls the
 * local PostEvent_Template. Both ends take the transaction code from the same enum.
 */
#include <scanmanagerimpl/IScanManagerImplClient.h>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    EVENT_NOTIFY_TEMPLATE = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

class BpScanManagerImplClient : public BpInterface<IScanManagerImplClient> {
public:
    explicit BpScanManagerImplClient(const sp<IBinder>& impl)
        : BpInterface<IScanManagerImplClient>(impl) {}

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
};

IMPLEMENT_META_INTERFACE(ScanManagerImplClient, "tarvo.IScanManagerImplClient");

status_t BnScanManagerImplClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                             uint32_t flags) {
    switch (code) {
        case EVENT_NOTIFY_TEMPLATE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t nEvt, int32_t ext1, int32_t ext2) {
                                   PostEvent_Template(nEvt, ext1, ext2);
                               });
    }
    // Reached for every code but EVENT_NOTIFY_TEMPLATE, including standard binder ones such as
    // INTERFACE_TRANSACTION, which the base class answers.
    lumo::warnUnknownCode("IScanManagerImplClient", code);
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
