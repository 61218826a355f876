/*
 * Hands out ids for local binder objects and counts, per peer, the references held under them. An
 * export or acquire raises a peer's count and makes the entry's reference strong; when the last
 * holder drops, the strong reference goes and the weak one keeps the id until a sweep or a new
 * object at the same address removes it. One mutex guards the maps, the hot slots and the watched
 * peer. Exports and drops move surplus strong references into locals declared before the lock
 * guard, so they are released after it unlocks.
 */
#include "ObjectTable.h"

#include <sys/random.h>

#include <chrono>
#include <cstring>

#include "Frame.h"

namespace android {
namespace transport {

void ObjectTable::setContext(const sp<IBinder>& object) {
    std::lock_guard<std::mutex> g(mLock);
    mContext = object;
}

bool ObjectTable::isContext(const IBinder* object) const {
    std::lock_guard<std::mutex> g(mLock);
    return object != nullptr && object == mContext.get();
}

sp<IBinder> ObjectTable::context() const {
    std::lock_guard<std::mutex> g(mLock);
    return mContext;
}

namespace {
// Slots at zero kept per object for the peers' next references.
constexpr size_t kKeptSlots = 4;
}  // namespace

const ObjectTable::Held* ObjectTable::Entry::held(const std::string& peer) const {
    for (const Held& h : refs)
        if (h.count > 0 && h.peer == peer) return &h;
    return nullptr;
}

// The whole list is searched before a slot at zero is taken, or a peer whose own slot comes later
// would end up with two. The caller raises count, and holders too when count was zero.
ObjectTable::Held& ObjectTable::Entry::slot(const std::string& peer) {
    Held* free = nullptr;
    for (Held& h : refs) {
        if (h.peer == peer) return h;
        if (h.count == 0 && free == nullptr) free = &h;
    }
    if (free == nullptr) {
        refs.emplace_back();
        free = &refs.back();
    }
    free->peer = peer;  // reuses the slot's storage
    return *free;
}

// The caller has already set h.count to zero. With five slots the list shrinks to four by swapping
// the last one into h, so h must not be used afterwards; with four or fewer the slot stays for
// reuse.
void ObjectTable::Entry::gone(Held& h) {
    --holders;
    if (refs.size() > kKeptSlots) {
        std::swap(h, refs.back());
        refs.pop_back();
    }
}

uint64_t ObjectTable::exportFor(IBinder* local, const std::string& peer) {
    sp<IBinder> live, stale;  // dropped after the lock
    std::vector<sp<IBinder>> release;
    std::lock_guard<std::mutex> g(mLock);
    return exportLocked(local, peer, &live, &stale, &release);
}

void ObjectTable::exportBlock(IBinder* block, IBinder* heap, const std::string& peer,
                              uint64_t* blockId, uint64_t* heapId, bool* watched) {
    sp<IBinder> live, stale, heapLive, heapStale;  // dropped after the lock
    std::vector<sp<IBinder>> release;
    std::lock_guard<std::mutex> g(mLock);
    *blockId = exportLocked(block, peer, &live, &stale, &release);
    *heapId = exportLocked(heap, peer, &heapLive, &heapStale, &release);
    if (!mWatched.empty() && mWatched == peer) *watched = true;
}

bool ObjectTable::knownWatched(const std::string& peer) const {
    std::lock_guard<std::mutex> g(mLock);
    return !mWatched.empty() && mWatched == peer;
}

void ObjectTable::noteWatched(const std::string& peer, uint64_t gone) {
    std::lock_guard<std::mutex> g(mLock);
    // If peersGone() read 5 and dropPeer has since made it 6, the note is dropped, since the peer
    // that went may be this one.
    if (mPeersGone.load(std::memory_order_relaxed) == gone) mWatched = peer;
}

uint64_t ObjectTable::exportLocked(IBinder* local, const std::string& peer, sp<IBinder>* live,
                                   sp<IBinder>* stale, std::vector<sp<IBinder>>* release) {
    if (local == mContext.get()) return 0;
    Entry* e = nullptr;
    uint64_t id = 0;
    // An address match alone is not enough: the old object may have died and a new one taken its
    // address, so the entry's live object is compared too.
    for (const Hot& hot : mHot) {
        if (hot.local != local) continue;
        Entry& c = *hot.entry;
        if (c.strong == nullptr) *live = c.weak.promote();
        if ((c.strong != nullptr ? c.strong.get() : live->get()) == local) {
            e = &c;
            id = hot.id;
        }
        break;
    }
    const bool hot = e != nullptr;
    auto it = hot ? mIds.end() : mIds.find(local);
    if (it != mIds.end()) {
        // The caller holds `local`; an entry that cannot be promoted belonged
        // to an earlier object at the same address.
        auto en = mEntries.find(it->second);
        bool same = false;
        if (en != mEntries.end()) {
            if (en->second.strong != nullptr) {
                same = en->second.strong.get() == local;
            } else {
                *live = en->second.weak.promote();
                same = live->get() == local;
            }
        }
        if (!same) {
            if (en != mEntries.end()) {
                *stale = std::move(en->second.strong);
                // mHot holds raw pointers into mEntries, which stay good across inserts but not
                // across this erase.
                forgetHot();
                mEntries.erase(en);
            }
            mIds.erase(it);
        } else {
            id = it->second;
            e = &en->second;
        }
    }
    if (e == nullptr) {
        if (mEntries.size() >= mSweepAt) sweepLocked(release);
        id = newIdLocked();
        mIds[local] = id;
        e = &mEntries[id];
        e->weak = local;
    }
    if (!hot) {
        mHot[mHotNext] = Hot{local, id, e};
        // Alternates between slots 0 and 1, so a block and its heap exported one after the other
        // both stay hot.
        mHotNext ^= 1;
    }
    if (e->strong == nullptr) e->strong = local;
    Held& h = e->slot(peer);
    // holders counts peers, not references, so it moves on the step from zero to one.
    if (h.count++ == 0) ++e->holders;
    return id;
}

bool ObjectTable::acquire(uint64_t id, const std::string& peer) {
    sp<IBinder> live;  // released after the lock
    std::lock_guard<std::mutex> g(mLock);
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return false;
    Entry& e = it->second;
    // An object with no holders left can be taken again as long as something else keeps it alive.
    live = e.strong != nullptr ? e.strong : e.weak.promote();
    if (live == nullptr) return false;
    Held& h = e.slot(peer);
    if (h.count >= kMaxRefsPerPeer) return false;
    e.strong = live;
    if (h.count++ == 0) ++e.holders;
    return true;
}

void ObjectTable::drop(uint64_t id, const std::string& peer, uint32_t count) {
    sp<IBinder> dropped;  // released after the lock
    std::lock_guard<std::mutex> g(mLock);
    if (dropLocked(id, peer, count, &dropped)) mDropped.fetch_add(1);
}

void ObjectTable::dropAll(uint64_t id, uint32_t count, const uint8_t* pairs, size_t n,
                          const std::string& peer) {
    // Released after the lock.
    sp<IBinder> few[4];
    std::vector<sp<IBinder>> many;
    sp<IBinder>* dropped = few;
    // The first id uses dropped[0] and pair i uses dropped[i + 1]: three pairs fill few, a fourth
    // needs the vector, which is allocated before the lock is taken.
    if (n >= 4) {
        many.resize(n + 1);
        dropped = many.data();
    }
    std::lock_guard<std::mutex> g(mLock);
    bool gone = dropLocked(id, peer, count, &dropped[0]);
    for (size_t i = 0; i < n; ++i) {
        uint64_t pairId;
        uint32_t pairCount;
        memcpy(&pairId, pairs + i * kReleasePair, 8);
        memcpy(&pairCount, pairs + i * kReleasePair + 8, 4);
        gone |= dropLocked(pairId, peer, pairCount, &dropped[i + 1]);
    }
    if (gone) mDropped.fetch_add(1);
}

bool ObjectTable::dropLocked(uint64_t id, const std::string& peer, uint32_t count,
                             sp<IBinder>* dropped) {
    Entry* found = nullptr;
    for (const Hot& hot : mHot)
        if (hot.entry != nullptr && hot.id == id) found = hot.entry;
    if (found == nullptr) {
        auto it = mEntries.find(id);
        if (it == mEntries.end()) return false;
        found = &it->second;
    }
    Entry& e = *found;
    Held* h = e.held(peer);
    if (h == nullptr) return false;
    // A count above what is held is clamped: dropping 5 of 3 ends at zero and takes nothing from
    // other peers.
    bool gone = h->count <= count;
    if (gone) {
        h->count = 0;
        e.gone(*h);
    } else {
        h->count -= count;
    }
    // The entry and its weak reference stay, so the id still resolves while the object lives.
    if (e.holders == 0) *dropped = std::move(e.strong);
    return gone;
}

void ObjectTable::dropPeer(const std::string& peer) {
    std::vector<sp<IBinder>> released;  // after the lock
    std::lock_guard<std::mutex> g(mLock);
    mDropped.fetch_add(1);
    mPeersGone.fetch_add(1, std::memory_order_release);
    if (mWatched == peer) mWatched.clear();
    for (auto& entry : mEntries) {
        Entry& e = entry.second;
        Held* h = e.held(peer);
        if (h == nullptr) continue;
        h->count = 0;
        e.gone(*h);
        if (e.holders == 0 && e.strong != nullptr) released.push_back(std::move(e.strong));
    }
}

sp<IBinder> ObjectTable::lookup(uint64_t id) const {
    std::lock_guard<std::mutex> g(mLock);
    if (id == 0) return mContext;
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return nullptr;
    return it->second.strong != nullptr ? it->second.strong : it->second.weak.promote();
}

sp<IBinder> ObjectTable::lookupHeld(uint64_t id, const std::string& peer) const {
    std::lock_guard<std::mutex> g(mLock);
    if (id == 0) return mContext;
    auto it = mEntries.find(id);
    if (it == mEntries.end() || it->second.held(peer) == nullptr) return nullptr;
    // A peer above zero implies a strong reference, so no promotion is needed.
    return it->second.strong;
}

// Ids are random: a peer reaches only objects it was handed, not the
// neighbours of one it knows.
uint64_t ObjectTable::newIdLocked() {
    for (;;) {
        uint64_t id = 0;
        if (getrandom(&id, sizeof id, 0) != sizeof id)
            id = (mNextId++ * 0x9e3779b97f4a7c15ULL) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Zero is the context object's id, so it is drawn again, as is an id in use.
        if (id != 0 && mEntries.count(id) == 0) return id;
    }
}

void ObjectTable::forgetHot() {
    for (Hot& h : mHot) h = Hot();
}

void ObjectTable::sweepLocked(std::vector<sp<IBinder>>* release) {
    forgetHot();
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.strong == nullptr) {
            // Promotion tells whether the object still lives. The reference it yields goes to the
            // caller, because it may have become the last one by the time it is released.
            sp<IBinder> live = it->second.weak.promote();
            if (live == nullptr) {
                // The address serves as a key here; the object is gone and is not touched.
                mIds.erase(it->second.weak.unsafe_get());
                it = mEntries.erase(it);
                continue;
            }
            release->push_back(std::move(live));
        }
        ++it;
    }
    // With 100 entries left the next sweep waits for 264, which spreads the cost of a full walk
    // over many exports.
    mSweepAt = 2 * mEntries.size() + 64;
}

}  // namespace transport
}  // namespace android
