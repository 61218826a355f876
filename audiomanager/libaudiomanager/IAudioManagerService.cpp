/*
 * Trades an IAudioManagerClient for an IAudioManager in one binder call: the proxy sends the
 * client as a binder, and the stub hands it to the implementation's connect() and replies with the
 * result.
 */
#include <audiomanager/IAudioManagerService.h>

#include <common/LumoWire.h>

namespace android {

namespace {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

}  // namespace

BpAudioManagerService::BpAudioManagerService(const sp<IBinder>& impl)
    : BpInterface<IAudioManagerService>(impl) {}

sp<IAudioManager> BpAudioManagerService::connect(
    const sp<IAudioManagerClient>& AudioManagerClient) {
    return lumo::call<sp<IAudioManager>>(remote(), descriptor, CONNECT,
                                         AsBinderWrapper(AudioManagerClient));
}

IMPLEMENT_META_INTERFACE(AudioManagerService, "tarvo.IAudioManagerService");

status_t BnAudioManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                           uint32_t flags) {
    switch (code) {
        case CONNECT:
            // What the lambda returns becomes the reply, so it has to stay readable as the
            // sp<IAudioManager> that the proxy asks lumo::call for.
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IAudioManagerClient>& client) {
                                   return AsBinderWrapper(connect(client));
                               });
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
