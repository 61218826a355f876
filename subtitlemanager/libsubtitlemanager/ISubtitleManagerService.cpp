/*
 * Gives a client its way into the subtitle service over binder: one transaction sends the client's
 * callback binder and brings back the binder of an ISubtitleManager, on which the later calls are
 * made.
 */
#include <subtitlemanager/ISubtitleManagerService.h>

#include <common/LumoWire.h>

namespace android {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

class BpSubtitleManagerService : public BpInterface<ISubtitleManagerService> {
public:
    explicit BpSubtitleManagerService(const sp<IBinder>& impl)
        : BpInterface<ISubtitleManagerService>(impl) {}

    sp<ISubtitleManager> connect(const sp<ISubtitleManagerClient>& client) override {
        return lumo::call<sp<ISubtitleManager>>(remote(), descriptor, CONNECT,
                                                AsBinderWrapper(client));
    }
};

IMPLEMENT_META_INTERFACE(SubtitleManagerService, "tarvo.ISubtitleManagerService");

status_t BnSubtitleManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                              uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply, [this](sp<IBinder> b) {
                // Interfaces cross as plain binders, so the incoming one is cast to the callback
                // interface before connect and the result is wrapped again for the reply.
                return AsBinderWrapper(connect(interface_cast<ISubtitleManagerClient>(b)));
            });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
