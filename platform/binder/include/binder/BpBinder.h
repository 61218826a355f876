// Proxy of a binder object that lives in another process.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <binder/IBinder.h>

namespace android {

namespace transport {
class Runtime;
class Proxies;
class Calls;
}

class BpBinder : public IBinder {
public:
    // Answered by the remote object (INTERFACE_TRANSACTION), then cached.
    const String16& getInterfaceDescriptor() const override;
    bool isBinderAlive() const override;
    status_t pingBinder() override;
    // Sends the whole data parcel; unless FLAG_ONEWAY waits for the reply,
    // which lands in `reply` at position 0. A negative status of the remote
    // stub comes back as is with an empty reply; DEAD_OBJECT when the owner
    // is gone or the transport broke.
    status_t transact(uint32_t code, const Parcel& data, Parcel* reply,
                      uint32_t flags = 0) override;
    // Recipients are held weakly; each gets binderDied once when the owner
    // process dies. DEAD_OBJECT when it is already dead.
    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr,
                         uint32_t flags = 0) override;
    // Matches recipient identity and cookie; NAME_NOT_FOUND when not linked,
    // DEAD_OBJECT after the death notices went out.
    status_t unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie = nullptr,
                           uint32_t flags = 0,
                           wp<DeathRecipient>* outRecipient = nullptr) override;
    BpBinder* remoteBinder() override;

    // Endpoint of the owner process and the object's id there.
    const std::string& owner() const { return mOwner; }
    uint64_t objectId() const { return mId; }

protected:
    ~BpBinder() override;
    // Its last strong reference gone, a proxy lets its owner's references
    // go and rests, held weakly by the transport, until its object comes
    // again (only the transport brings it back) or others take its place.
    void onLastStrongRef(const void* id) override;
    bool onIncStrongAttempted(uint32_t flags, const void* id) override;

private:
    friend class transport::Proxies;
    friend class transport::Calls;
    BpBinder(std::string owner, uint64_t id);

    struct Obituary {
        wp<DeathRecipient> recipient;
        void* cookie;
        uint32_t flags;
    };

    // Called by the transport once the owner is known dead. With
    // `keepAlive` (the service manager's proxy) the recipients are told and
    // dropped, and the proxy stays usable for a service manager to come.
    void sendObituary(bool keepAlive = false);

    const std::string mOwner;
    const uint64_t mId;
    transport::Runtime* const mCreator;  // its references belong to that state
    mutable std::mutex mLock;
    std::atomic<bool> mAlive{true};  // written under mLock
    bool mObitsSent = false;
    std::vector<Obituary> mObituaries;
    mutable bool mHaveDescriptor = false;
    mutable String16 mDescriptor;
    uint32_t mWireRefs = 0;  // references the owner counts for this process
    uint8_t mRest = 0;       // of transport::Proxies, under its lock
};

}  // namespace android
