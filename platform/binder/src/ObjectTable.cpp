#include "ObjectTable.h"

#include <sys/random.h>

#include <chrono>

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

uint64_t ObjectTable::exportFor(IBinder* local, const std::string& peer) {
    std::vector<sp<IBinder>> release;  // dropped after the lock
    std::lock_guard<std::mutex> g(mLock);
    if (local == mContext.get()) return 0;
    auto it = mIds.find(local);
    if (it != mIds.end()) {
        // The caller holds `local`; an entry that cannot be promoted belonged
        // to an earlier object at the same address.
        Entry& e = mEntries[it->second];
        sp<IBinder> live = e.strong != nullptr ? e.strong : e.weak.promote();
        if (live.get() != local) {
            release.push_back(std::move(e.strong));
            mEntries.erase(it->second);
            mIds.erase(it);
            it = mIds.end();
        }
        release.push_back(std::move(live));
    }
    uint64_t id;
    if (it != mIds.end()) {
        id = it->second;
    } else {
        if (mEntries.size() >= mSweepAt) sweepLocked(&release);
        id = newIdLocked();
        mIds[local] = id;
        mEntries[id].weak = local;
    }
    Entry& e = mEntries[id];
    if (e.strong == nullptr) e.strong = local;
    e.refs[peer]++;
    return id;
}

bool ObjectTable::acquire(uint64_t id, const std::string& peer) {
    sp<IBinder> live;  // released after the lock
    std::lock_guard<std::mutex> g(mLock);
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return false;
    Entry& e = it->second;
    live = e.strong != nullptr ? e.strong : e.weak.promote();
    auto r = e.refs.find(peer);
    uint32_t held = r == e.refs.end() ? 0 : r->second;
    if (live == nullptr || held >= kMaxRefsPerPeer) return false;
    e.strong = live;
    e.refs[peer] = held + 1;
    return true;
}

void ObjectTable::drop(uint64_t id, const std::string& peer, uint32_t count) {
    sp<IBinder> dropped;  // released after the lock
    std::lock_guard<std::mutex> g(mLock);
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return;
    auto r = it->second.refs.find(peer);
    if (r == it->second.refs.end()) return;
    if (r->second <= count) {
        it->second.refs.erase(r);
        mDropped.fetch_add(1);
    } else {
        r->second -= count;
    }
    if (it->second.refs.empty()) dropped = std::move(it->second.strong);
}

void ObjectTable::dropPeer(const std::string& peer) {
    std::vector<sp<IBinder>> released;  // after the lock
    std::lock_guard<std::mutex> g(mLock);
    mDropped.fetch_add(1);
    for (auto& entry : mEntries) {
        if (entry.second.refs.erase(peer) == 0) continue;
        if (entry.second.refs.empty() && entry.second.strong != nullptr)
            released.push_back(std::move(entry.second.strong));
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
    if (it == mEntries.end() || it->second.refs.count(peer) == 0) return nullptr;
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
        if (id != 0 && mEntries.count(id) == 0) return id;
    }
}

void ObjectTable::sweepLocked(std::vector<sp<IBinder>>* release) {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.strong == nullptr) {
            sp<IBinder> live = it->second.weak.promote();
            if (live == nullptr) {
                mIds.erase(it->second.weak.unsafe_get());
                it = mEntries.erase(it);
                continue;
            }
            release->push_back(std::move(live));
        }
        ++it;
    }
    mSweepAt = 2 * mEntries.size() + 64;
}

}  // namespace transport
}  // namespace android
