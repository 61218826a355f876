// The binder layer of this process: its units, made once and never
// destroyed, and what the public classes call. Units (each in its files):
//   Endpoint     the socket directory, our endpoint, connecting, peer identity
//   ObjectTable  our objects that peers know by id, and their references
//   Proxies      proxies of other processes' objects, their references
//   Sessions     peer processes: watch connections, acquires, death
//   Marshal      parcels <-> frames
//   Calls        outgoing calls on a thread's own connections
//   Dispatch     what incoming frames do; where releases go
//   Pool         threads, epoll, accepting, serving, bounds by uid
// Below them: Channel (a socket and its write queue), Frame (the wire and
// its decoder), Buffer (message memory), MemoryHandover (shared memory).
#pragma once

#include <atomic>
#include <string>

#include <binder/BpBinder.h>
#include <binder/Parcel.h>

#include "Calls.h"
#include "Dispatch.h"
#include "Endpoint.h"
#include "Marshal.h"
#include "ObjectTable.h"
#include "Pool.h"
#include "Proxies.h"
#include "Session.h"

namespace android {
namespace transport {

class Runtime {
public:
    // Created on first use, never destroyed; a forked child makes its own.
    static Runtime* get() {
        Runtime* rt = sCurrent.load(std::memory_order_acquire);
        return rt != nullptr ? rt : create();
    }
    static Runtime* getIfExists() { return sCurrent.load(std::memory_order_acquire); }

    Endpoint& endpoint() { return mEndpoint; }
    ObjectTable& objects() { return mObjects; }
    Proxies& proxies() { return mProxies; }
    Sessions& sessions() { return mSessions; }
    Marshal& marshal() { return mMarshal; }
    Dispatch& dispatch() { return mDispatch; }
    Pool& pool() { return mPool; }

    // Binds our endpoint once, its listener served by the pool.
    bool ensureEndpoint();
    // Makes sure death of `peer` will be noticed; false when it is gone.
    bool watch(const std::string& peer);

    // For the public classes.
    status_t transact(BpBinder* proxy, uint32_t code, const Parcel& data, Parcel* reply,
                      uint32_t flags) {
        return mCalls.transact(proxy, code, data, reply, flags);
    }
    sp<IBinder> contextObject();
    void proxyDestroyed(BpBinder* proxy) { mProxies.destroyed(proxy); }
    void startThreadPool();
    void joinThreadPool();
    void setMaxThreads(size_t n) { mPool.setMaxThreads(n); }
    size_t maxThreads() const { return mPool.maxThreads(); }
    bool becomeContextManager(const sp<IBinder>& object);
    const std::string& selfName() const { return mEndpoint.name(); }
    const std::string& directory() const { return mEndpoint.directory(); }

private:
    static Runtime* create();
    static std::atomic<Runtime*> sCurrent;
    Runtime();
    static void atExit();
    static void forkPrepare();
    static void forkParent();
    static void forkChild();

    Endpoint mEndpoint;
    ObjectTable mObjects;
    Proxies mProxies{*this};
    Sessions mSessions{*this};
    Marshal mMarshal{*this};
    Calls mCalls{*this};
    Dispatch mDispatch{*this};
    Pool mPool{*this};
};

}  // namespace transport
}  // namespace android
