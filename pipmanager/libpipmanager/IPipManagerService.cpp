/*
 * Carries the connect call of this service across binder. The proxy wraps the client as a binder
 * and sends it under CONNECT; the stub hands the received client to the local connect and sends
 * the resulting manager back as a binder too.
 */
#include <pipmanager/IPipManagerService.h>

#include <common/LumoWire.h>

namespace android {

namespace {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

}  // namespace

BpPipManagerService::BpPipManagerService(const sp<IBinder>& impl)
    : BpInterface<IPipManagerService>(impl) {}

sp<IPipManager> BpPipManagerService::connect(const sp<IPipManagerClient>& client) {
    return lumo::call<sp<IPipManager>>(remote(), descriptor, CONNECT, AsBinderWrapper(client));
}

IMPLEMENT_META_INTERFACE(PipManagerService, "tarvo.IPipManagerService");

status_t BnPipManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                         uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IPipManagerClient>& client) {
                                   return AsBinderWrapper(connect(client));
                               });
        // Other codes go to the base, which answers the descriptor query and otherwise returns
        // UNKNOWN_TRANSACTION.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
