#include "Proxies.h"

#include <vector>

#include "Endpoint.h"
#include "MemoryHandover.h"
#include "Pool.h"
#include "Runtime.h"
#include "Session.h"

namespace android {
namespace transport {

sp<IBinder> Proxies::contextProxy() {
    std::lock_guard<std::mutex> g(mLock);
    if (mContext == nullptr) mContext = new BpBinder(kContextName, 0);
    return mContext;
}

namespace {
// Nodes of the proxy map kept for reuse, and nodes left in it (holding no
// proxy, or a resting one) for an object whose proxy comes and goes per call.
constexpr size_t kSpareNodes = 16;

// BpBinder::mRest: in use, letting its references go, resting in its node.
constexpr uint8_t kLive = 0;
constexpr uint8_t kGoing = 1;
constexpr uint8_t kResting = 2;

thread_local const BpBinder* tWaking = nullptr;
}  // namespace

bool Proxies::waking(const BpBinder* proxy) { return proxy != nullptr && tWaking == proxy; }

sp<IBinder> Proxies::get(const std::string& owner, uint64_t id, bool firstParty, status_t* st,
                         bool* watched) {
    *st = OK;
    if (id == 0 && owner == kContextName) return contextProxy();
    sp<BpBinder> bp;
    wp<BpBinder> stale;  // a proxy on its way out, let go after the lock
    bool known = false;  // the owner is known watched (since it last went)
    uint64_t gone = 0;
    {
        std::lock_guard<std::mutex> g(mLock);
        known = !mWatched.empty() && mWatched == owner;
        gone = mGone;
        // An object handed per call finds its node again.
        Map::value_type* node = mLast;
        if (node == nullptr || node->first.second != id || node->first.first != owner) {
            auto it = mProxies.find(Lookup(owner, id));
            node = it != mProxies.end() ? &*it : nullptr;
        }
        // The node's proxy, held weakly there, lives as long as it does.
        BpBinder* held = node != nullptr ? node->second.unsafe_get() : nullptr;
        const bool resting = held != nullptr && held->mRest == kResting;
        if (resting) {
            tWaking = held;
            bp = node->second.promote();
            tWaking = nullptr;
        } else if (held != nullptr) {
            bp = node->second.promote();
        }
        if (bp != nullptr && !resting) {
            if (firstParty) bp->mWireRefs++;
            mLast = node;
            return bp;
        }
        if (bp != nullptr) {
            // Woken: as a new proxy, its references are those of this frame.
            bp->mRest = kLive;
        } else {
            bp = new BpBinder(owner, id);
        }
        if (firstParty) bp->mWireRefs = 1;
        if (node != nullptr) {
            // A node left without a proxy or with a resting one (woken now, or
            // replaced), or the gone proxy's on its way out.
            if (held == nullptr || resting) --mIdle;
            if (held != bp.get()) {
                stale = node->second;
                node->second = bp;
            }
        } else if (!mSpare.empty()) {
            Map::node_type spare = std::move(mSpare.back());
            mSpare.pop_back();
            spare.key().first = owner;  // in the node's storage
            spare.key().second = id;
            spare.mapped() = bp;
            node = &*mProxies.insert(std::move(spare)).position;
        } else {
            node = &*mProxies.emplace(Key(owner, id), bp).first;
        }
        mLast = node;
    }
    bool alive;
    if (firstParty) {
        // The proxy is in the map: an owner that goes from now on finds it.
        if ((watched != nullptr && *watched) || known) {
            alive = true;
        } else {
            alive = mRt.sessions().watch(owner) != nullptr;
            if (alive) {
                std::lock_guard<std::mutex> g(mLock);
                if (mGone == gone) mWatched = owner;
            }
        }
        if (watched != nullptr) *watched = alive;
    } else {
        Sessions::Acquire r = mRt.sessions().postAcquire(owner, id);
        alive = r == Sessions::Acquire::kSent;
        if (alive) {
            std::lock_guard<std::mutex> g(mLock);
            bp->mWireRefs++;
        } else if (r == Sessions::Acquire::kFull) {
            *st = NO_MEMORY;
            return nullptr;
        }
        // A pool thread must not wait on the owner; other threads may.
        if (alive && !Pool::onPoolThread()) mRt.sessions().awaitAcquire(owner, id);
    }
    if (!alive) {
        std::lock_guard<std::mutex> l(bp->mLock);
        bp->mAlive = false;
        bp->mObitsSent = true;
    }
    return bp;
}

void Proxies::destroyed(BpBinder* proxy) {
    // No node holds it (it goes with its last weak reference): only what it
    // still counts, when it never rested, goes back.
    uint32_t count = 0;
    {
        std::lock_guard<std::mutex> g(mLock);
        count = proxy->mWireRefs;
        proxy->mWireRefs = 0;
    }
    if (count > 0) mRt.dispatch().sendRelease(proxy->mOwner, proxy->mId, count);
}

void Proxies::rest(BpBinder* proxy) {
    // Without strong references and not resting, nobody brings it back (get()
    // wakes only a resting proxy): what it holds is let go before it rests.
    {
        std::lock_guard<std::mutex> l(proxy->mLock);
        proxy->mObituaries.clear();  // a woken proxy starts without them
    }
    OwnerRelease heap;  // references to a block's heap, released with the block's
    heap.rt = &mRt;
    forgetHandover(proxy, true, &heap);
    uint32_t count = 0;
    wp<BpBinder> stale;  // let go after the lock
    {
        std::lock_guard<std::mutex> g(mLock);
        // Woken meanwhile, or on its way already, it keeps its references.
        if (proxy->getStrongCount() == 0 && proxy->mRest == kLive) {
            count = proxy->mWireRefs;
            proxy->mWireRefs = 0;
            proxy->mRest = kGoing;
            Map::value_type* node = mLast;
            if (node == nullptr || node->second.unsafe_get() != proxy) {
                auto it = mProxies.find(Lookup(proxy->mOwner, proxy->mId));
                node = it != mProxies.end() && it->second.unsafe_get() == proxy ? &*it : nullptr;
            }
            // Without a node, another took its place: it goes with its last
            // weak reference.
            if (node != nullptr && mIdle < kSpareNodes &&
                proxy->mAlive.load(std::memory_order_relaxed)) {
                proxy->mRest = kResting;
                ++mIdle;
            } else if (node != nullptr) {
                if (node == mLast) mLast = nullptr;
                Map::node_type out = mProxies.extract(node->first);
                stale = out.mapped();
                out.mapped().clear();
                if (mSpare.size() < kSpareNodes) mSpare.push_back(std::move(out));
            }
        }
    }
    // Woken from here on, it counts the references of the frame that woke it.
    mRt.dispatch().sendRelease(proxy->mOwner, proxy->mId, count, heap.id, heap.count);
}

void Proxies::refused(const std::string& owner, uint64_t id) {
    sp<BpBinder> bp;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mProxies.find(Lookup(owner, id));
        if (it != mProxies.end()) bp = it->second.promote();
        if (bp != nullptr && bp->mWireRefs > 0) bp->mWireRefs--;
    }
    if (bp != nullptr) bp->sendObituary();
}

void Proxies::ownerGone(const std::string& owner) {
    std::vector<sp<BpBinder>> proxies;
    sp<BpBinder> context;
    {
        std::lock_guard<std::mutex> g(mLock);
        ++mGone;
        if (mWatched == owner) mWatched.clear();
        if (owner == kContextName) context = mContext;
        for (auto it = mProxies.lower_bound(Lookup(owner, 0));
             it != mProxies.end() && it->first.first == owner; ++it) {
            sp<BpBinder> bp = it->second.promote();
            if (bp != nullptr) {
                bp->mWireRefs = 0;
                proxies.push_back(bp);
            }
        }
    }
    for (auto& bp : proxies) bp->sendObituary();
    // The service manager's proxy outlives it: a new one may start.
    if (context != nullptr) context->sendObituary(true);
}

}  // namespace transport
}  // namespace android
