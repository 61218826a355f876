/*
 * Keeps a connection per peer name, on which acquires and releases go out and acquire answers come
 * back. postAcquire() gets the session from watch(), posts a frame and queues the id; whoever
 * reads the connection runs readWatch(), which passes answers to acquireAnswered(). An answer is
 * matched to its acquire by order alone, so frames and queue must stay in step. A connection that
 * ended or overflowed leads to died(), which takes the session's lock itself and must be called
 * without it.
 */
#include "Session.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include <log/log.h>
#include <lumo/Log.h>

#include "Link.h"
#include "Pool.h"
#include "Runtime.h"

namespace android {
namespace transport {

namespace {
constexpr const char* kTag = "binder";
// How long a call waits for the answer to an acquire: it comes through the
// pool, which may be all busy.
constexpr int kAcquireWaitMs = 5000;
}  // namespace

std::shared_ptr<Session> Sessions::find(const std::string& name) {
    std::lock_guard<std::mutex> g(mLock);
    auto it = mSessions.find(name);
    return it == mSessions.end() ? nullptr : it->second;
}

std::shared_ptr<Session> Sessions::watch(const std::string& name) {
    std::shared_ptr<Session> s;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto& slot = mSessions[name];
        if (!slot) slot = std::make_shared<Session>(name);
        s = slot;
    }
    // Held while connecting, so callers for the same peer wait here and share one connection,
    // while mLock stays free for look-ups of other peers.
    std::lock_guard<std::mutex> sl(s->lock);
    if (s->watch != nullptr) return s->dead ? nullptr : s;
    if (s->dead) return nullptr;
    int listenFd = -1;
    bool bound = mRt.endpoint().ensureBound(&listenFd);
    // This may be the first binding of our endpoint; its listener then goes to the pool, as in
    // Runtime::ensureEndpoint().
    if (listenFd >= 0) mRt.pool().addListener(listenFd);
    int fd = bound ? mRt.endpoint().connectTo(name, nullptr, nullptr) : -1;
    std::shared_ptr<Channel> ch;
    if (fd >= 0) {
        ch = std::make_shared<Channel>(fd);
        if (!postHello(ch, mRt.endpoint().name())) ch = nullptr;
    }
    if (ch == nullptr) {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mSessions.find(name);
        // A failed attempt leaves no entry, so the next call starts afresh; the comparison spares
        // a newer session of the same name.
        if (it != mSessions.end() && it->second == s) mSessions.erase(it);
        return nullptr;
    }
    s->watch = ch;
    s->source = mRt.pool().addWatch(s);
    return s;
}

Sessions::Acquire Sessions::postAcquire(const std::string& owner, uint64_t id) {
    std::shared_ptr<Session> s = watch(owner);
    if (s == nullptr) return Acquire::kDead;
    FrameHeader h = makeHeader(kFrameAcquire);
    h.target = id;
    Channel::Result r;
    {
        // Posting and queueing under one lock keep the queue in the order of the frames sent. With
        // 7, 9, 7 queued, the first answer belongs to the first 7 and leaves 9, 7.
        std::lock_guard<std::mutex> sl(s->lock);
        if (s->dead) return Acquire::kDead;
        if (s->acquiring.size() >= kMaxAcquiresInFlight) return Acquire::kFull;
        r = Channel::post(s->watch, h, nullptr, {}, {});
        if (r == Channel::kSent) {
            s->acquiring.push_back(id);
            mAcquiring++;
        }
    }
    if (r == Channel::kSent) return Acquire::kSent;
    if (r == Channel::kOverflow) warnOverflow(owner, 0);
    died(owner);
    return Acquire::kDead;
}

bool Sessions::awaiting(const Session& s, uint64_t id) const {
    // An id can be queued more than once: with 9, 7 left, 7 is still awaited.
    return !s.dead && std::find(s.acquiring.begin(), s.acquiring.end(), id) != s.acquiring.end();
}

void Sessions::awaitAcquireSlow(const std::string& owner, uint64_t id) {
    std::shared_ptr<Session> s = find(owner);
    if (s == nullptr) return;
    // One deadline for the whole wait, so wake-ups for other ids do not prolong it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAcquireWaitMs);
    std::unique_lock<std::mutex> l(s->lock);
    while (awaiting(*s, id)) {
        if (mRt.pool().started()) {
            if (s->answered.wait_until(l, deadline) == std::cv_status::timeout) return;
            continue;
        }
        // No pool reads the watch: this thread does.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return;
        std::shared_ptr<Channel> ch = s->watch;
        // readWatch() and died() take this lock themselves; the copy in ch keeps the channel alive
        // during the poll.
        l.unlock();
        pollfd p{ch->fd(), POLLIN, 0};
        bool over = false;
        // Short polls let the loop notice an answer read by another thread or a pool started
        // meanwhile: with 5000 ms left it polls for 100, with 30 left for 30. A timeout or a
        // failed poll just goes round again.
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 100))) > 0) over = !readWatch(*s);
        if (over) died(owner);
        l.lock();
    }
}

void Sessions::postRelease(const std::string& owner, const FrameHeader& h,
                           const uint8_t* data) {
    // find(), not watch(): a release opens no connection to a peer without a session.
    std::shared_ptr<Session> s = find(owner);
    if (s == nullptr) return;  // gone: nothing to release
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> sl(s->lock);
        if (s->dead) return;
        ch = s->watch;
    }
    if (ch == nullptr) return;
    if (Channel::post(ch, h, data, {}, {}) == Channel::kOverflow) {
        warnOverflow(owner, 0);
        died(owner);
    }
}

bool Sessions::readWatch(Session& s) {
    // One reader at a time: the decoder keeps a partial frame between calls, and answers must
    // leave the queue in the order they were read.
    std::lock_guard<std::mutex> rl(s.readLock);
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> sl(s.lock);
        ch = s.watch;
    }
    if (ch == nullptr) return false;
    ssize_t n = receiveInto(ch->fd(), &s.dec, false);
    if (n == -EAGAIN || n == -EWOULDBLOCK) return true;
    if (n <= 0) return false;
    for (;;) {
        Frame f;
        FrameDecoder::Result r = s.dec.next(&f);
        if (r == FrameDecoder::kNeedMore) return true;
        // Done before the checks, so descriptors that came with a rejected frame are closed too.
        closeAll(f.fds);
        if (r == FrameDecoder::kBad || f.header.type != kFrameReply) return false;
        {
            std::lock_guard<std::mutex> sl(s.lock);
            if (s.acquiring.empty()) return false;  // an answer to nothing
        }
        acquireAnswered(s, f.header.status != OK);
    }
}

void Sessions::acquireAnswered(Session& s, bool refused) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> sl(s.lock);
        // died() may have emptied the queue since readWatch() looked.
        if (s.acquiring.empty()) return;
        id = s.acquiring.front();
        s.acquiring.pop_front();
        mAcquiring--;
        s.answered.notify_all();
    }
    if (refused) mRt.proxies().refused(s.name, id);
}

void Sessions::died(const std::string& name) {
    std::shared_ptr<Session> s;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mSessions.find(name);
        if (it != mSessions.end()) {
            s = it->second;
            // Out of the map first, so a later watch() makes a new session instead of finding this
            // dead one. A repeated call finds no entry and goes straight to the objects and
            // proxies.
            mSessions.erase(it);
        }
    }
    bool watched = false;
    if (s != nullptr) {
        std::lock_guard<std::mutex> sl(s->lock);
        watched = s->source != nullptr;
        // Takes the unanswered acquires off the total of all sessions: with 5 in all and 3 here, 2
        // stay. Clearing the queue under the same lock keeps acquireAnswered() from counting them
        // off twice.
        mAcquiring -= static_cast<int>(s->acquiring.size());
        s->acquiring.clear();
        s->dead = true;
        s->answered.notify_all();
        if (s->watch != nullptr) s->watch->fail();
    }
    mRt.objects().dropPeer(name);
    mRt.proxies().ownerGone(name);
    if (watched) mRt.pool().closeWatch(*s);
}

void warnOverflow(const std::string& peer, pid_t pid) {
    lumo::logPrint(ANDROID_LOG_WARN, kTag,
                   "peer %s (pid %d) reads nothing: more than %zu frames or %zu bytes queued; "
                   "disconnected",
                   peer.empty() ? "?" : peer.c_str(), static_cast<int>(pid), kMaxQueuedFrames,
                   kMaxQueuedBytes);
}

}  // namespace transport
}  // namespace android
