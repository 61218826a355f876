/*
 * Hands out IScanManagerImpl interfaces over binder. The proxy's connect() sends the caller's
 * callback interface as a binder, and onTransact passes it to the local connect() and sends back
 * the interface that returns. The callback travels with the request, so no second call is needed
 * to register it.
 */
#include <scanmanagerimpl/IScanManagerImplService.h>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

class BpScanManagerImplService : public BpInterface<IScanManagerImplService> {
public:
    explicit BpScanManagerImplService(const sp<IBinder>& impl)
        : BpInterface<IScanManagerImplService>(impl) {}

    sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& sampleClient) override {
        return lumo::call<sp<IScanManagerImpl>>(remote(), descriptor, CONNECT,
                                                AsBinderWrapper(sampleClient));
    }
};

IMPLEMENT_META_INTERFACE(ScanManagerImplService, "tarvo.IScanManagerImplService");

status_t BnScanManagerImplService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                              uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply,
                               [this](sp<IScanManagerImplClient> client) {
                                   return AsBinderWrapper(connect(client));
                               });
    }
    // Standard binder codes arrive here too, so the base class must see whatever the switch
    // leaves.
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
