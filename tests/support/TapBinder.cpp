/*
 * Forwards each transaction to the target on the caller's thread, recording the request before the
 * call and a copy of the reply bytes after it.
 */
#include "TapBinder.h"

using android::Parcel;
using android::status_t;

namespace lumo::test {

TapBinder::TapBinder(const android::sp<android::IBinder>& target,
                     const android::String16& descriptor)
    : mTarget(target), mDescriptor(descriptor) {}

std::vector<uint8_t> TapBinder::lastReplyBytes() const {
    std::lock_guard<std::mutex> g(mLock);
    return mLastReply;
}

void TapBinder::clear() {
    RecordsCalls::clear();
    std::lock_guard<std::mutex> g(mLock);
    mLastReply.clear();
}

const android::String16& TapBinder::getInterfaceDescriptor() const { return mDescriptor; }

status_t TapBinder::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    record(code, data, flags);
    status_t status = mTarget->transact(code, data, reply, flags);
    // Taken only once the target has returned, so a transaction nested inside that call cannot
    // block on mLock.
    std::lock_guard<std::mutex> g(mLock);
    mLastReply = reply != nullptr ? parcelBytes(*reply) : std::vector<uint8_t>();
    return status;
}

}  // namespace lumo::test
