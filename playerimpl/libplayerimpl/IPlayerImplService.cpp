/*
 * Hands out player connections over binder: the proxy sends the client's callback interface in a
 * single CONNECT transaction, and the stub passes it to connect() and returns the resulting player
 * interface.
 */
#include <playerimpl/IPlayerImplService.h>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

IMPLEMENT_META_INTERFACE(PlayerImplService, "tarvo.IPlayerImplService");

BpPlayerImplService::BpPlayerImplService(const sp<IBinder>& impl)
    : BpInterface<IPlayerImplService>(impl) {}

sp<IPlayerImpl> BpPlayerImplService::connect(const sp<IPlayerImplClient>& sampleClient) {
    return lumo::call<sp<IPlayerImpl>>(remote(), descriptor, CONNECT,
                                       AsBinderWrapper(sampleClient));
}

status_t BnPlayerImplService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                         uint32_t flags) {
    switch (code) {
        case CONNECT:
            // The lambda's parameter and result must mirror the argument and result type in the
            // proxy's connect(), since both sides marshal by type.
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IPlayerImplClient>& client) {
                                   return AsBinderWrapper(connect(client));
                               });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
