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
    // Takes one reference of `peer` on object `id`; false when there is no
    // such live object or the peer holds too many.
    bool acquire(uint64_t id, const std::string& peer);
    void drop(uint64_t id, const std::string& peer, uint32_t count);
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
    struct Entry {
        wp<IBinder> weak;
        sp<IBinder> strong;
        std::unordered_map<std::string, uint32_t> refs;  // per peer endpoint
    };
    uint64_t newIdLocked();
    void sweepLocked(std::vector<sp<IBinder>>* release);

    mutable std::mutex mLock;  // a leaf: nothing else is taken under it
    sp<IBinder> mContext;
    std::unordered_map<uint64_t, Entry> mEntries;
    std::unordered_map<IBinder*, uint64_t> mIds;
    size_t mSweepAt = 64;
    uint64_t mNextId = 1;
    std::atomic<uint64_t> mDropped{0};
};

}  // namespace transport
}  // namespace android
