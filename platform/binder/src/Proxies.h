// Proxies of other processes' objects, one per object, with the references
// their owners count for us: a proxy of an object its owner handed us holds
// the owner's reference; one of a third process's object takes its own
// (the acquire protocol of Sessions). A proxy's last reference going sends
// the release; its owner's death sends the death notices.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <binder/BpBinder.h>

namespace android {
namespace transport {

class Runtime;

class Proxies {
public:
    explicit Proxies(Runtime& rt) : mRt(rt) {}

    // The service manager's proxy, kept for good (a new one may start).
    sp<IBinder> contextProxy();
    // The proxy of `owner`'s object `id`. firstParty: the sender is its
    // owner and handed us a reference with it. A third party's takes its own
    // reference; a thread that may wait (not a pool thread) waits for the
    // answer. *st is NO_MEMORY when too many acquires await their answer
    // (no proxy then), else OK. `*watched`: the owner's watch was made for
    // an earlier proxy of the same frame (set once it is).
    sp<IBinder> get(const std::string& owner, uint64_t id, bool firstParty, status_t* st,
                    bool* watched = nullptr);
    void destroyed(BpBinder* proxy);
    // The proxy's last strong reference went: its owner's references go
    // back, and it rests in its node (a few do) for its object's next coming.
    void rest(BpBinder* proxy);
    // Whether this thread is waking `proxy` (only get() brings one back).
    static bool waking(const BpBinder* proxy);
    // The owner refused an acquire: the proxy is dead.
    void refused(const std::string& owner, uint64_t id);
    // Death notices of every proxy of `owner`.
    void ownerGone(const std::string& owner);

private:
    using Key = std::pair<std::string, uint64_t>;
    // Ordered by owner, then id; found by a view of the owner's name.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            std::string_view x(a.first), y(b.first);
            return x < y || (x == y && a.second < b.second);
        }
    };
    using Map = std::map<Key, wp<BpBinder>, KeyLess>;
    using Lookup = std::pair<std::string_view, uint64_t>;

    Runtime& mRt;
    std::mutex mLock;  // the map and the proxies' mWireRefs; a leaf
    sp<BpBinder> mContext;
    Map mProxies;
    std::vector<Map::node_type> mSpare;  // nodes of gone proxies, for the next ones
    size_t mIdle = 0;                    // nodes left in the map with a resting proxy
    Map::value_type* mLast = nullptr;    // the node found or made last, while in the map
    // The owner last found watched, until it goes (ownerGone bumps mGone):
    // its next proxies need no look-up of its session.
    std::string mWatched;
    uint64_t mGone = 0;
};

}  // namespace transport
}  // namespace android
