#include "TapBinder.h"

#include <memory>

using android::Parcel;
using android::status_t;

namespace lumo::test {

TapBinder::TapBinder(const android::sp<android::IBinder>& target,
                     const android::String16& descriptor)
    : mTarget(target), mDescriptor(descriptor) {}

std::vector<Call> TapBinder::calls() const {
    std::lock_guard<std::mutex> g(mLock);
    return mCalls;
}

size_t TapBinder::callCount() const {
    std::lock_guard<std::mutex> g(mLock);
    return mCalls.size();
}

Call TapBinder::lastCall() const {
    std::lock_guard<std::mutex> g(mLock);
    if (mCalls.empty()) {
        ADD_FAILURE() << "no transaction was recorded";
        return Call();
    }
    return mCalls.back();
}

std::vector<uint8_t> TapBinder::lastReplyBytes() const {
    std::lock_guard<std::mutex> g(mLock);
    return mLastReply;
}

void TapBinder::clear() {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.clear();
    mLastReply.clear();
}

const android::String16& TapBinder::getInterfaceDescriptor() const { return mDescriptor; }

status_t TapBinder::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    auto copy = std::make_shared<Parcel>();
    copy->appendFrom(&data, 0, data.dataSize());
    copy->setDataPosition(0);
    {
        std::lock_guard<std::mutex> g(mLock);
        mCalls.push_back(Call{code, flags, copy});
    }
    status_t status = mTarget->transact(code, data, reply, flags);
    std::lock_guard<std::mutex> g(mLock);
    mLastReply = reply != nullptr ? parcelBytes(*reply) : std::vector<uint8_t>();
    return status;
}

}  // namespace lumo::test
