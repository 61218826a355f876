// Test helpers for client libraries built on the shared pattern.
#pragma once

#include <mutex>
#include <vector>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <utils/String16.h>

#include "LogCapture.h"

namespace lumo::test {

// Stands in for a remote binder in-process: forwards every transaction to
// `target` but is not a local object, so death links really take place.
// kill() reports its death to the linked recipients; later transactions
// answer DEAD_OBJECT.
class RemoteStandIn : public android::IBinder {
public:
    explicit RemoteStandIn(const android::sp<android::IBinder>& target);

    // What linkToDeath answers (NO_ERROR by default; DEAD_OBJECT for a
    // service that died between look-up and link).
    void setLinkResult(android::status_t result);
    void kill();
    size_t linkedCount() const;
    // Transactions that reached this binder (also after its death).
    size_t transactCount() const;

    const android::String16& getInterfaceDescriptor() const override;
    bool isBinderAlive() const override;
    android::status_t pingBinder() override;
    android::status_t transact(uint32_t code, const android::Parcel& data,
                               android::Parcel* reply, uint32_t flags = 0) override;
    android::status_t linkToDeath(const android::sp<DeathRecipient>& recipient,
                                  void* cookie = nullptr, uint32_t flags = 0) override;
    android::status_t unlinkToDeath(const android::wp<DeathRecipient>& recipient,
                                    void* cookie = nullptr, uint32_t flags = 0,
                                    android::wp<DeathRecipient>* outRecipient = nullptr) override;

private:
    android::sp<android::IBinder> mTarget;
    mutable std::mutex mLock;
    bool mDead = false;
    size_t mTransacts = 0;
    android::status_t mLinkResult = android::NO_ERROR;
    std::vector<android::wp<DeathRecipient>> mRecipients;
};

}  // namespace lumo::test
