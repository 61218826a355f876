#include "PatternTestSupport.h"

#include <algorithm>

using android::sp;
using android::status_t;
using android::wp;

namespace lumo::test {

RemoteStandIn::RemoteStandIn(const sp<android::IBinder>& target) : mTarget(target) {}

void RemoteStandIn::setLinkResult(status_t result) {
    std::lock_guard<std::mutex> l(mLock);
    mLinkResult = result;
}

void RemoteStandIn::kill() {
    std::vector<wp<DeathRecipient>> recipients;
    {
        std::lock_guard<std::mutex> l(mLock);
        mDead = true;
        recipients.swap(mRecipients);
    }
    for (const wp<DeathRecipient>& w : recipients) {
        sp<DeathRecipient> r = w.promote();
        if (r != nullptr) r->binderDied(wp<android::IBinder>(this));
    }
}

size_t RemoteStandIn::linkedCount() const {
    std::lock_guard<std::mutex> l(mLock);
    return mRecipients.size();
}

const android::String16& RemoteStandIn::getInterfaceDescriptor() const {
    return mTarget->getInterfaceDescriptor();
}

bool RemoteStandIn::isBinderAlive() const {
    std::lock_guard<std::mutex> l(mLock);
    return !mDead;
}

status_t RemoteStandIn::pingBinder() {
    return isBinderAlive() ? android::NO_ERROR : android::DEAD_OBJECT;
}

size_t RemoteStandIn::transactCount() const {
    std::lock_guard<std::mutex> l(mLock);
    return mTransacts;
}

status_t RemoteStandIn::transact(uint32_t code, const android::Parcel& data,
                                 android::Parcel* reply, uint32_t flags) {
    {
        std::lock_guard<std::mutex> l(mLock);
        ++mTransacts;
    }
    if (!isBinderAlive()) return android::DEAD_OBJECT;
    return mTarget->transact(code, data, reply, flags);
}

status_t RemoteStandIn::linkToDeath(const sp<DeathRecipient>& recipient, void*, uint32_t) {
    std::lock_guard<std::mutex> l(mLock);
    if (mDead) return android::DEAD_OBJECT;
    if (mLinkResult != android::NO_ERROR) return mLinkResult;
    mRecipients.push_back(recipient);
    return android::NO_ERROR;
}

status_t RemoteStandIn::unlinkToDeath(const wp<DeathRecipient>& recipient, void*, uint32_t,
                                      wp<DeathRecipient>* outRecipient) {
    std::lock_guard<std::mutex> l(mLock);
    auto it = std::find(mRecipients.begin(), mRecipients.end(), recipient);
    if (it == mRecipients.end()) return android::NAME_NOT_FOUND;
    if (outRecipient != nullptr) *outRecipient = *it;
    mRecipients.erase(it);
    return android::NO_ERROR;
}

}  // namespace lumo::test
