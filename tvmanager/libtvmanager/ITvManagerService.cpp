/*
 * Lets a client hand its callback interface to the TV service and get an ITvManager back, using a
 * single transaction code.
 */
#include <tvmanager/ITvManagerService.h>

#include <common/LumoWire.h>

namespace android {

namespace {
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

IMPLEMENT_META_INTERFACE(TvManagerService, "tarvo.ITvManagerService");

BpTvManagerService::BpTvManagerService(const sp<IBinder>& impl)
    : BpInterface<ITvManagerService>(impl) {}

// Both interfaces cross as binders: the client's is wrapped here, and the reply is turned back
// into an ITvManager.
sp<ITvManager> BpTvManagerService::connect(const sp<ITvManagerClient>& sampleClient) {
    return lumo::call<sp<ITvManager>>(remote(), descriptor, CONNECT, AsBinderWrapper(sampleClient));
}

status_t BnTvManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                        uint32_t flags) {
    switch (code) {
        case CONNECT:
            // Runs the local connect and wraps its result, mirroring the proxy.
            return lumo::serve(descriptor, data, reply, [this](const sp<ITvManagerClient>& client) {
                return AsBinderWrapper(connect(client));
            });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
