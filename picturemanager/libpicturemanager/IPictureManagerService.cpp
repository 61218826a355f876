/*
 * Hands a client callback to the picture service over Binder and returns the IPictureManager that
 * the service answers with, using one transaction shared by a proxy and a stub.
 */
#include <picturemanager/IPictureManagerService.h>

#include <common/LumoWire.h>

namespace android {

namespace {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

}  // namespace

BpPictureManagerService::BpPictureManagerService(const sp<IBinder>& impl)
    : BpInterface<IPictureManagerService>(impl) {}

sp<IPictureManager> BpPictureManagerService::connect(
    const sp<IPictureManagerClient>& pictureClient) {
    // The template argument fixes the type read from the reply. The client travels as a binder,
    // which lets the service call back into it.
    return lumo::call<sp<IPictureManager>>(remote(), descriptor, CONNECT,
                                           AsBinderWrapper(pictureClient));
}

IMPLEMENT_META_INTERFACE(PictureManagerService, "tarvo.IPictureManagerService");

status_t BnPictureManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                             uint32_t flags) {
    switch (code) {
        case CONNECT:
            // Mirrors the proxy: one client in, one wrapped interface out. Changing either side's
            // types alone would misread the parcel.
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IPictureManagerClient>& client) {
                                   return AsBinderWrapper(connect(client));
                               });
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
