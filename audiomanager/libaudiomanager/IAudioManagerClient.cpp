/*
 * Carries two audio events over binder: the proxy sends three int32 values under a transaction
 * code, and the stub's onTransact reads them back and calls the method of the same name on its own
 * object.
 */
#include <audiomanager/IAudioManagerClient.h>

#include <cstdio>

#include <common/LumoWire.h>

namespace android {

namespace {

enum {
    // FIRST_CALL_TRANSACTION is 1, so the codes are 1 and 2; both processes must agree on them,
    // and a new event needs a value of its own.
    EVENT_NOTIFY_TEMPLATE = IBinder::FIRST_CALL_TRANSACTION,
    EVENT_AP_SET_VOLUME = 2,
};

}  // namespace

BpAudioManagerClient::BpAudioManagerClient(const sp<IBinder>& impl)
    : BpInterface<IAudioManagerClient>(impl) {}

void BpAudioManagerClient::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    printf("Send EVENT_NOTIFY_TEMPLATE\n");
    lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
}

void BpAudioManagerClient::PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_AP_SET_VOLUME, nEvt, ext1, ext2);
}

IMPLEMENT_META_INTERFACE(AudioManagerClient, "tarvo.IAudioManagerClient");

status_t BnAudioManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                          uint32_t flags) {
    switch (code) {
        case EVENT_NOTIFY_TEMPLATE:
            printf("Receive EVENT_NOTIFY_TEMPLATE\n");
            // The lambda's parameters must match, in type and order, what the proxy passes to
            // lumo::call for this code.
            return lumo::serve(descriptor, data, reply, [this](int32_t n, int32_t a, int32_t b) {
                PostEvent_Template(n, a, b);
            });
        case EVENT_AP_SET_VOLUME:
            printf("Receive EVENT_AP_SET_VOLUME\n");
            return lumo::serve(descriptor, data, reply, [this](int32_t n, int32_t a, int32_t b) {
                PostEvent_ApSetVolume(n, a, b);
            });
        default:
            lumo::warnUnknownCode("IAudioManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
