/*
 * Carries one operation, connect, across binder: the proxy sends the client's interface as a
 * binder and gets an ITimerManager back, while the stub unpacks the same call, runs the service's
 * own connect and wraps its result for the reply.
 */
#include <common/LumoWire.h>
#include <timermanager/ITimerManagerService.h>

namespace android {

namespace {
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

IMPLEMENT_META_INTERFACE(TimerManagerService, "tarvo.ITimerManagerService");

BpTimerManagerService::BpTimerManagerService(const sp<IBinder>& impl)
    : BpInterface<ITimerManagerService>(impl) {}

sp<ITimerManager> BpTimerManagerService::connect(const sp<ITimerManagerClient>& client) {
    return lumo::call<sp<ITimerManager>>(remote(), descriptor, CONNECT, AsBinderWrapper(client));
}

status_t BnTimerManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                           uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<ITimerManagerClient>& client) {
                                   return AsBinderWrapper(connect(client));
                               });
        // Codes other than CONNECT go to the base class, which answers the standard binder ones.
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
