#include "Runtime.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "Channel.h"
#include "MemoryHandover.h"

namespace android {
namespace transport {

std::atomic<Runtime*> Runtime::sCurrent{nullptr};

namespace {
std::mutex gRuntimeLock;
Runtime* gForkedFrom = nullptr;  // the parent's state, kept reachable in a child
}  // namespace

Runtime* Runtime::create() {
    std::lock_guard<std::mutex> g(gRuntimeLock);
    Runtime* rt = sCurrent.load(std::memory_order_relaxed);
    if (rt == nullptr) {
        rt = new Runtime();
        sCurrent.store(rt, std::memory_order_release);
        atexit(&Runtime::atExit);
        static bool forkHandlers = pthread_atfork(&forkPrepare, &forkParent, &forkChild) == 0;
        (void)forkHandlers;
    }
    return rt;
}

Runtime::Runtime() { startChannelWriter(); }

// The locks a forked child may take are held across fork, in this order.
void Runtime::forkPrepare() {
    gRuntimeLock.lock();
    if (Runtime* rt = getIfExists()) rt->mPool.forkLock();
    channelForkLock();
    handoverForkLock();
}

void Runtime::forkParent() {
    handoverForkUnlock();
    channelForkUnlock();
    if (Runtime* rt = getIfExists()) rt->mPool.forkUnlock();
    gRuntimeLock.unlock();
}

// A forked child is a new peer: it drops the parent's sockets (a shared
// endpoint would steal the parent's calls) and builds its own state on use.
void Runtime::forkChild() {
    noteFork();
    handoverForkUnlock();
    channelForkUnlock();
    if (Runtime* rt = getIfExists()) {
        rt->mPool.forkChildClose();
        rt->mPool.forkUnlock();
        gForkedFrom = rt;
        sCurrent.store(nullptr);
    }
    gRuntimeLock.unlock();
}

void Runtime::atExit() {
    Runtime* rt = getIfExists();
    if (rt == nullptr || rt->mPool.stopping()) return;
    rt->mPool.stop();
    rt->mEndpoint.unlinkSelf();
}

bool Runtime::ensureEndpoint() {
    int listenFd = -1;
    bool bound = mEndpoint.ensureBound(&listenFd);
    if (listenFd >= 0) mPool.addListener(listenFd);
    return bound;
}

bool Runtime::watch(const std::string& peer) {
    if (peer == mEndpoint.name()) return true;
    return mSessions.watch(peer) != nullptr;
}

sp<IBinder> Runtime::contextObject() {
    sp<IBinder> local = mObjects.context();
    return local != nullptr ? local : mProxies.contextProxy();
}

void Runtime::startThreadPool() {
    ensureEndpoint();
    if (mPool.started()) return;
    // Again, so that delivery also stops before the statics made since the
    // layer's first use are destroyed.
    atexit(&Runtime::atExit);
    mPool.start();
}

void Runtime::joinThreadPool() {
    ensureEndpoint();
    mPool.join();
}

bool Runtime::becomeContextManager(const sp<IBinder>& object) {
    if (object == nullptr || object->localBinder() == nullptr) return false;
    mObjects.setContext(object);
    int listenFd = -1;
    if (!mEndpoint.bindAsContext(&listenFd)) {
        mObjects.setContext(nullptr);
        return false;
    }
    mPool.addListener(listenFd);
    return true;
}

}  // namespace transport
}  // namespace android
