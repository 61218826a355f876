/*
 * Supplies the default behaviour of a binder object that lives in this process. A call enters
 * transact(), which rewinds the request, passes it to onTransact() and rewinds the reply, so that
 * the handler and the caller both read from the start. The base onTransact() answers just the
 * descriptor and ping codes, and death links are refused for local objects.
 */
#include <binder/Binder.h>

#include <binder/Parcel.h>

#include "CallPath.h"

namespace android {

namespace {
const String16& emptyDescriptor() {
    static const String16 empty;
    return empty;
}
}  // namespace

BBinder::BBinder() = default;
BBinder::~BBinder() = default;

const String16& BBinder::getInterfaceDescriptor() const { return emptyDescriptor(); }

bool BBinder::isBinderAlive() const { return true; }

status_t BBinder::pingBinder() { return NO_ERROR; }

LUMO_CALL_PATH
status_t BBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    data.setDataPosition(0);
    const status_t err = onTransact(code, data, reply, flags);
    if (reply != nullptr) reply->setDataPosition(0);
    return err;
}

status_t BBinder::linkToDeath(const sp<DeathRecipient>&, void*, uint32_t) {
    return INVALID_OPERATION;
}

status_t BBinder::unlinkToDeath(const wp<DeathRecipient>&, void*, uint32_t,
                                wp<DeathRecipient>*) {
    return INVALID_OPERATION;
}

BBinder* BBinder::localBinder() { return this; }

status_t BBinder::onTransact(uint32_t code, const Parcel&, Parcel* reply, uint32_t) {
    switch (code) {
        case INTERFACE_TRANSACTION:
            // A null reply is tolerated: the descriptor is dropped and the call still succeeds.
            if (reply != nullptr) reply->writeString16(getInterfaceDescriptor());
            return NO_ERROR;
        case PING_TRANSACTION:
            return pingBinder();
        default:
            return UNKNOWN_TRANSACTION;
    }
}

BpRefBase::BpRefBase(const sp<IBinder>& o) : mRemote(o) {}

BpRefBase::~BpRefBase() = default;

}  // namespace android
