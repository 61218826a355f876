// The local objects that peers know by id, and the references each peer
// holds on them. An object is held strongly while some peer holds a
// reference, and weakly after, so that it still reads as itself when it comes
// home later (a reply may overtake a release). Id 0 is the context object.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <binder/IBinder.h>

namespace android {
namespace transport {

// References one peer may hold on one object.
constexpr uint32_t kMaxRefsPerPeer = 1u << 30;

class ObjectTable {
public:
    void setContext(const sp<IBinder>& object);
    bool isContext(const IBinder* object) const;
    sp<IBinder> context() const;

    // The id of `local` with one more reference for `peer` (0 for the
    // context object, which is not counted).
    uint64_t exportFor(IBinder* local, const std::string& peer);
    // The same for a block and its heap at once; `*watched` is set (never
    // cleared) when `peer` is known watched (noteWatched) since it last went.
    void exportBlock(IBinder* block, IBinder* heap, const std::string& peer, uint64_t* blockId,
                     uint64_t* heapId, bool* watched);
    // Whether `peer` is known watched since it last went (taken with the
    // lock of exportFor: a peer that goes later drops what was exported).
    bool knownWatched(const std::string& peer) const;
    // `peer`'s watch was up after peersGone() read `gone`: it is known
    // watched unless some peer went meanwhile.
    void noteWatched(const std::string& peer, uint64_t gone);
    uint64_t peersGone() const { return mPeersGone.load(std::memory_order_acquire); }
    // Takes one reference of `peer` on object `id`; false when there is no
    // such live object or the peer holds too many.
    bool acquire(uint64_t id, const std::string& peer);
    void drop(uint64_t id, const std::string& peer, uint32_t count);
    // drop() of `id` and of each of `n` (id, count) pairs at `pairs`
    // (kReleasePair bytes each), under one lock.
    void dropAll(uint64_t id, uint32_t count, const uint8_t* pairs, size_t n,
                 const std::string& peer);
    // Every reference `peer` held (it is gone).
    void dropPeer(const std::string& peer);

    // The object `id`, whoever holds it (an object of ours coming home).
    sp<IBinder> lookup(uint64_t id) const;
    // The object `id` when `peer` holds a reference to it.
    sp<IBinder> lookupHeld(uint64_t id, const std::string& peer) const;
    // Bumped whenever a peer's last reference on an object goes: a cached
    // lookupHeld stays valid while it is unchanged.
    uint64_t generation() const { return mDropped.load(std::memory_order_acquire); }

private:
    // A peer's references on one object.
    struct Held {
        std::string peer;  // its endpoint
        uint32_t count = 0;
    };
    // Few peers hold one object: a short list, searched by name. A slot at
    // zero is kept for the peer's next reference (while the list is short).
    struct Entry {
        wp<IBinder> weak;
        sp<IBinder> strong;
        std::vector<Held> refs;
        uint32_t holders = 0;  // slots above zero

        // The peer's slot above zero, else null.
        const Held* held(const std::string& peer) const;
        Held* held(const std::string& peer) {
            return const_cast<Held*>(static_cast<const Entry*>(this)->held(peer));
        }
        // The peer's slot, made (or a slot at zero taken) when it has none.
        Held& slot(const std::string& peer);
        // `h` went back to zero.
        void gone(Held& h);
    };
    uint64_t exportLocked(IBinder* local, const std::string& peer, sp<IBinder>* live,
                          sp<IBinder>* stale, std::vector<sp<IBinder>>* release);
    // Whether `peer`'s references on the object went to zero.
    bool dropLocked(uint64_t id, const std::string& peer, uint32_t count,
                    sp<IBinder>* dropped);
    uint64_t newIdLocked();
    void forgetHot();  // before an entry is erased
    void sweepLocked(std::vector<sp<IBinder>>* release);

    mutable std::mutex mLock;  // a leaf: nothing else is taken under it
    sp<IBinder> mContext;
    std::unordered_map<uint64_t, Entry> mEntries;
    std::unordered_map<IBinder*, uint64_t> mIds;
    // The two objects exported last (a block and its heap, per call), found
    // without the look-ups (by object or id) while no entry is erased.
    struct Hot {
        IBinder* local = nullptr;
        uint64_t id = 0;
        Entry* entry = nullptr;
    };
    Hot mHot[2];
    unsigned mHotNext = 0;
    size_t mSweepAt = 64;
    uint64_t mNextId = 1;
    std::atomic<uint64_t> mDropped{0};
    std::atomic<uint64_t> mPeersGone{0};  // bumped by dropPeer, under mLock
    std::string mWatched;  // the peer last noted watched, until it goes
};

}  // namespace transport
}  // namespace android
