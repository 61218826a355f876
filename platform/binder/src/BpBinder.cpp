/*
 * Stands in for an object of another process, addressed by the owner's endpoint name and an id.
 * Calls, pings and descriptor queries all end in the runtime's transact(). mLock guards the cached
 * descriptor, the alive state and the list of death recipients, and it is released before calling
 * the runtime or a recipient. The lifetime hooks keep the runtime's proxy table in step with the
 * reference counts.
 */
#include <binder/BpBinder.h>

#include <binder/Parcel.h>

#include "CallPath.h"
#include "MemoryHandover.h"
#include "Runtime.h"

namespace android {

BpBinder::BpBinder(std::string owner, uint64_t id)
    : mOwner(std::move(owner)), mId(id), mCreator(transport::Runtime::getIfExists()) {
    // With weak lifetime the object outlasts its last strong reference while weak ones remain, so
    // onLastStrongRef() can put it to rest and onIncStrongAttempted() can decide whether it wakes.
    extendObjectLifetime(OBJECT_LIFETIME_WEAK);
}

BpBinder::~BpBinder() {
    transport::forgetHandover(this);
    transport::Runtime* rt = transport::Runtime::getIfExists();
    // mCreator is compared and not dereferenced: a proxy made under another runtime, or before
    // there was one, must not touch the current runtime's table.
    if (rt != nullptr && rt == mCreator) rt->proxyDestroyed(this);
}

void BpBinder::onLastStrongRef(const void*) {
    transport::Runtime* rt = transport::Runtime::getIfExists();
    if (rt != nullptr && rt == mCreator)
        rt->proxies().rest(this);
    else
        transport::forgetHandover(this);
}

bool BpBinder::onIncStrongAttempted(uint32_t, const void*) {
    return transport::Proxies::waking(this);
}

const String16& BpBinder::getInterfaceDescriptor() const {
    {
        std::lock_guard<std::mutex> l(mLock);
        if (mHaveDescriptor) return mDescriptor;
    }
    Parcel data, reply;
    status_t st = const_cast<BpBinder*>(this)->transact(INTERFACE_TRANSACTION, data, &reply);
    std::lock_guard<std::mutex> l(mLock);
    // The lock was free during the call, so another thread may have stored its answer first. That
    // one is kept, because callers may already hold a reference to mDescriptor. A failed or empty
    // answer is not cached, and the next call asks again.
    if (st == OK && !mHaveDescriptor) {
        String16 d = reply.readString16();
        if (d.size() > 0) {
            mDescriptor = d;
            mHaveDescriptor = true;
        }
    }
    return mDescriptor;
}

bool BpBinder::isBinderAlive() const {
    std::lock_guard<std::mutex> l(mLock);
    return mAlive;
}

status_t BpBinder::pingBinder() {
    Parcel data, reply;
    return transact(PING_TRANSACTION, data, &reply);
}

LUMO_CALL_PATH
status_t BpBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    return transport::Runtime::get()->transact(this, code, data, reply, flags);
}

status_t BpBinder::linkToDeath(const sp<DeathRecipient>& recipient, void* cookie,
                               uint32_t flags) {
    if (recipient == nullptr) return BAD_VALUE;
    {
        std::lock_guard<std::mutex> l(mLock);
        if (!mAlive || mObitsSent) return DEAD_OBJECT;
    }
    // Proxies of ordinary objects are watched from birth; the service
    // manager's only when asked.
    if (!transport::Runtime::get()->watch(mOwner)) return DEAD_OBJECT;
    std::lock_guard<std::mutex> l(mLock);
    // Checked again because the final obituary may have gone out while watch() ran unlocked; a
    // recipient added after it would never be told.
    if (!mAlive || mObitsSent) return DEAD_OBJECT;
    mObituaries.push_back(Obituary{recipient, cookie, flags});
    return OK;
}

status_t BpBinder::unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie,
                                 uint32_t flags, wp<DeathRecipient>* outRecipient) {
    (void)flags;
    std::lock_guard<std::mutex> l(mLock);
    if (mObitsSent) return DEAD_OBJECT;
    for (auto it = mObituaries.begin(); it != mObituaries.end(); ++it) {
        // Removes one entry per call, so a recipient linked twice with the same cookie needs two
        // unlinks.
        if (it->recipient == recipient && it->cookie == cookie) {
            if (outRecipient != nullptr) *outRecipient = it->recipient;
            mObituaries.erase(it);
            return OK;
        }
    }
    return NAME_NOT_FOUND;
}

BpBinder* BpBinder::remoteBinder() { return this; }

void BpBinder::sendObituary(bool keepAlive) {
    std::vector<Obituary> obits;
    {
        std::lock_guard<std::mutex> l(mLock);
        if (mObitsSent) return;
        // With keepAlive the current recipients are told once, but the proxy stays usable and
        // accepts new links; without it the state is final and later calls return early.
        if (!keepAlive) {
            mAlive = false;
            mObitsSent = true;
        }
        // Emptying the list under the lock lets binderDied() run without it, so a recipient may
        // link or unlink on this proxy.
        obits.swap(mObituaries);
    }
    wp<IBinder> who(this);
    for (const Obituary& o : obits) {
        sp<DeathRecipient> r = o.recipient.promote();
        if (r != nullptr) r->binderDied(who);
    }
}

}  // namespace android
