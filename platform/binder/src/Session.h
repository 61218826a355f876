// The peer processes this process holds references with, one session each,
// found by the peer's endpoint name: the watch connection to it (our acquires
// and releases go out on it, the answers to the acquires come back on it, and
// its end is the peer's death), the acquires awaiting their answer, and the
// peer's death, which drops every reference either side held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Channel.h"
#include "Frame.h"

namespace android {
namespace transport {

class Runtime;
struct Source;

// Acquires one session may have awaiting their answer: a frame can make a
// process send this many at most, so the answers never pile up unread.
constexpr size_t kMaxAcquiresInFlight = 256;

struct Session {
    explicit Session(std::string n) : name(std::move(n)) {}
    const std::string name;

    std::mutex lock;  // below; taken before the watch channel's
    std::shared_ptr<Channel> watch;
    Source* source = nullptr;  // the watch in the pool's set, closed by the pool
    std::deque<uint64_t> acquiring;  // awaiting their answer, oldest first
    std::condition_variable answered;
    bool dead = false;

    std::mutex readLock;  // whoever reads the watch: the pool, or a waiter
    FrameDecoder dec;     // without a pool
};

class Sessions {
public:
    explicit Sessions(Runtime& rt) : mRt(rt) {}

    // The session of `name` with its watch connection, made when needed;
    // null when the peer cannot be reached.
    std::shared_ptr<Session> watch(const std::string& name);
    std::shared_ptr<Session> find(const std::string& name);

    // The acquire protocol: a reference on `owner`'s object `id` is taken
    // by an acquire frame on the watch connection; its answer comes back
    // there, in order. kFull: kMaxAcquiresInFlight await their answer.
    enum class Acquire { kSent, kFull, kDead };
    Acquire postAcquire(const std::string& owner, uint64_t id);
    // Until no acquire of `id` awaits its answer (bounded). Without a pool
    // the waiting thread reads the answers itself.
    void awaitAcquire(const std::string& owner, uint64_t id) {
        if (mAcquiring.load() != 0) awaitAcquireSlow(owner, id);
    }
    void postRelease(const std::string& owner, const FrameHeader& h,
                     const uint8_t* data = nullptr);

    // Reads the answers on s's watch; false when the connection is over.
    bool readWatch(Session& s);
    // `name` is gone: its references and ours, its proxies (death notices)
    // and its session. Any thread may call it; the watch's socket is only
    // shut down, and the pool closes it (at once when there is no pool).
    void died(const std::string& name);

private:
    void awaitAcquireSlow(const std::string& owner, uint64_t id);
    bool awaiting(const Session& s, uint64_t id) const;
    void acquireAnswered(Session& s, bool refused);

    Runtime& mRt;
    std::mutex mLock;  // the map; taken before a session's
    std::unordered_map<std::string, std::shared_ptr<Session>> mSessions;
    std::atomic<int> mAcquiring{0};  // acquires awaiting their answer, all sessions
};

}  // namespace transport
}  // namespace android
