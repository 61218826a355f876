#include "Pool.h"

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <binder/IPCThreadState.h>
#include <log/log.h>
#include <lumo/Log.h>

#include "CallPath.h"
#include "Dispatch.h"
#include "Endpoint.h"
#include "Runtime.h"
#include "Session.h"

namespace android {
namespace transport {

namespace {

constexpr const char* kTag = "binder";
// How long a pool thread waits on a connection it just served before it
// hands the connection back to the event loop: long enough for a caller's
// next call after a pause, short enough that a quiet connection soon frees
// its thread (which sleeps meanwhile).
constexpr int kStickyMs = 250;
// Threads that wait so with no limit (the kernel's timer for the limit costs
// each call): one per uid, after a call, not counted in the pool's maximum.
constexpr size_t kUntimedWaits = 4;
// A read inside a frame that brings less than this sends the connection back
// to the event loop rather than waiting on it for more.
constexpr ssize_t kBulkRead = 4096;
constexpr int kLargeSendWaitMs = 20;

thread_local bool tIsPoolThread = false;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// What one uid's processes hold here; under mLoadLock.
struct Pool::Share {
    size_t conns = 0;
    size_t bytes = 0;
    size_t fds = 0;
    bool warned = false;
    size_t serving = 0;           // pool threads on its connections
    size_t beyond = 0;            // of them, threads beyond the shares
    std::atomic<bool> untimed{false};  // a thread of it waits with no limit
    std::deque<pid_t> waiting;    // its processes with connections held back
    QueueAccount queued;          // what waits to be written to it
};

// One process's part of that.
struct Pool::ProcLoad {
    pid_t pid = 0;
    size_t conns = 0;
    size_t serving = 0;
    size_t beyond = 0;
    std::deque<ServerConn*> held;  // ready, beyond its share
    std::atomic<size_t> heldCount{0};
};

// A connection a peer opened to us; its socket belongs to the link's channel.
struct Pool::ServerConn : Source, Link {
    ServerConn(int f, pid_t p, uid_t u, Share* s, ProcLoad* pl)
        : Source(kServer, f, false), share(s), proc(pl) {
        ch = std::make_shared<Channel>(f);
        ch->setAccount(&s->queued);
        pid = p;
        uid = u;
    }
    Share* const share;
    ProcLoad* const proc;  // there while it is
    bool hello = false;
    size_t chargedBytes = 0;  // written under mLoadLock by the serving thread
    size_t chargedFds = 0;
    // The frame in progress, for the tick: since when, how much came at
    // its first read and by now.
    std::atomic<int64_t> partialSinceMs{0};  // 0: none
    std::atomic<size_t> partialFirst{0};
    std::atomic<size_t> partialBytes{0};
    std::atomic<bool> dropped{false};  // its end is the peer's death
    uint64_t frames = 0;  // taken so far; the serving thread's
    uint64_t framesCharged = 0;
    bool waitLimited = true;  // its SO_RCVTIMEO is set; the serving thread's
};

// A thread's untimed wait on the connections of one uid, given back when
// the thread leaves them.
class Pool::UntimedWait {
public:
    UntimedWait(Pool& pool, Share* share) : mPool(pool), mShare(share) {}
    ~UntimedWait() {
        if (!mHeld) return;
        mShare->untimed.store(false);
        mPool.mUntimed.fetch_sub(1);
    }
    UntimedWait(const UntimedWait&) = delete;
    UntimedWait& operator=(const UntimedWait&) = delete;

    bool held() const { return mHeld; }
    void take() {
        if (mShare->untimed.load(std::memory_order_relaxed) ||
            mPool.mUntimed.load(std::memory_order_relaxed) >= kUntimedWaits)
            return;
        bool expected = false;
        if (!mShare->untimed.compare_exchange_strong(expected, true)) return;
        if (mPool.mUntimed.fetch_add(1) >= kUntimedWaits) {
            mPool.mUntimed.fetch_sub(1);
            mShare->untimed.store(false);
            return;
        }
        mHeld = true;
    }

private:
    Pool& mPool;
    Share* const mShare;
    bool mHeld = false;
};

struct WatchSource : Source {
    WatchSource(int fd, std::shared_ptr<Session> s)
        : Source(kWatch, fd, false), session(std::move(s)) {}
    const std::shared_ptr<Session> session;  // and with it the socket
};

// Whether a pool thread is delivering, on a cache line of its own.
struct alignas(64) Pool::PoolThread {
    std::atomic<bool> delivering{false};
};

namespace {
thread_local Pool::PoolThread* tPoolThread = nullptr;

void setDelivering(bool on) {
    if (tPoolThread != nullptr) tPoolThread->delivering.store(on);
}
}  // namespace

LUMO_CALL_PATH_LEAF bool Pool::onPoolThread() { return tIsPoolThread; }

namespace {
thread_local bool tOneCpu = false;
thread_local uint32_t tCpusLookedAt = 0;  // connections taken since
constexpr uint32_t kLookAtCpusEvery = 64;

// Whether this thread may run on one CPU only: one system call, out of the
// way of the calls.
__attribute__((noinline, cold)) void lookAtCpusNow() {
    cpu_set_t set;
    CPU_ZERO(&set);
    tOneCpu = sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
}

// On a thread's first connection and on every kLookAtCpusEvery-th after.
void lookAtCpus() {
    if (tCpusLookedAt++ % kLookAtCpusEvery == 0) lookAtCpusNow();
}
}  // namespace

LUMO_CALL_PATH_LEAF bool Pool::onOneCpu() { return tOneCpu; }

Pool::Pool(Runtime& rt) : mRt(rt) {
    mEpoll = epoll_create1(EPOLL_CLOEXEC);
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    auto* wake = new Source(Source::kWake, mWakeFd, true);
    mSources.insert(wake);
    epoll_event ev{};
    ev.events = EPOLLIN;  // level: wakes every pool thread at exit
    ev.data.ptr = wake;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, mWakeFd, &ev);
    // The tick runs only on a pool: checks of held frames, accept back-off.
    mTimerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    itimerspec every{{0, kTickMs * 1000000L}, {0, kTickMs * 1000000L}};
    timerfd_settime(mTimerFd, 0, &every, nullptr);
    addSource(new Source(Source::kTimer, mTimerFd, true));
    topUpReserves();
}

Pool::~Pool() = default;

void Pool::addSource(Source* src) {
    {
        std::lock_guard<std::mutex> g(mSourceLock);
        mSources.insert(src);
    }
    src->handoff.fetch_add(1, std::memory_order_release);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.ptr = src;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, src->fd, &ev);
}

void Pool::removeSource(Source* src) {
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, src->fd, nullptr);
    if (src->ownsFd) close(src->fd);
    {
        std::lock_guard<std::mutex> g(mSourceLock);
        mSources.erase(src);
    }
    delete src;
}

void Pool::rearm(Source* src) { arm(src, EPOLL_CTL_MOD); }

bool Pool::rejoin(Source* src) { return arm(src, EPOLL_CTL_ADD); }

bool Pool::arm(Source* src, int op) {
    const int fd = src->fd;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.ptr = src;
    // Nothing of src is touched past the release: the next thread may close
    // it as soon as the event is armed. The system call is made directly,
    // as the thread sanitizer's epoll_ctl counts the source's descriptor as
    // used after that release, which it cannot see ordered before the close.
    // When the set refuses it, no event can hand it on: the source is still
    // this thread's.
    src->handoff.fetch_add(1, std::memory_order_release);
    return syscall(SYS_epoll_ctl, mEpoll, op, fd, &ev) == 0;
}

void Pool::addListener(int fd) {
    auto* src = new Source(Source::kListen, fd, true);
    {
        std::lock_guard<std::mutex> g(mLock);
        mListeners.push_back(src);
    }
    addSource(src);
}

Source* Pool::addWatch(const std::shared_ptr<Session>& s) {
    auto* src = new WatchSource(s->watch->fd(), s);
    addSource(src);
    return src;
}

void Pool::closeWatch(Session& s) {
    std::lock_guard<std::mutex> g(mLock);
    // A running pool owns its sources' events: the thread that holds this
    // one's sees the end and closes the source, which may be gone already,
    // so the socket is reached through the session's channel.
    if (mStarted) {
        shutdown(s.watch->fd(), SHUT_RDWR);
        return;
    }
    removeSource(s.source);
}

void Pool::start() {
    {
        std::lock_guard<std::mutex> g(mLock);
        if (mStarted) return;
        mStarted = true;
    }
    spawnThread(true);
}

void Pool::join() {
    {
        std::lock_guard<std::mutex> g(mLock);
        mStarted = true;
    }
    loop();
}

bool Pool::started() const {
    std::lock_guard<std::mutex> g(mLock);
    return mStarted;
}

void Pool::setMaxThreads(size_t n) {
    std::lock_guard<std::mutex> g(mLock);
    mMaxThreads = n;
    // A quarter of the pool (the first thread and the maximum on top of it).
    mShare = std::max<size_t>(2, (n + 1) / 4);
    std::lock_guard<std::mutex> l(mLoadLock);
    mBeyond = n + 1;
}

size_t Pool::maxThreads() const {
    std::lock_guard<std::mutex> g(mLock);
    return mMaxThreads;
}

// The first pool thread always starts; more come while all are busy, up to
// the maximum on top of it and the threads beyond the shares.
void Pool::spawnThread(bool first) {
    size_t index;
    {
        std::lock_guard<std::mutex> g(mLock);
        size_t beyond;
        {
            std::lock_guard<std::mutex> l(mLoadLock);
            beyond = mBeyond;
        }
        // Threads holding an untimed wait are not counted: no quiet
        // connection keeps the pool from the threads it may have.
        if ((!first && mSpawned >= mMaxThreads + 1 + beyond + mUntimed.load()) || mStopping)
            return;
        index = ++mSpawned;
    }
    std::thread([this, index] {
        char name[16];
        snprintf(name, sizeof name, "binder:%zu", index);
        pthread_setname_np(pthread_self(), name);
        loop();
    }).detach();
}

void Pool::loop() {
    tIsPoolThread = true;
    IPCThreadState::self();
    if (tPoolThread == nullptr) {
        tPoolThread = new PoolThread;
        std::lock_guard<std::mutex> g(mPoolThreadsLock);
        mPoolThreads.push_back(tPoolThread);
    }
    for (;;) {
        mIdle.fetch_add(1);
        epoll_event ev{};
        int n = epoll_wait(mEpoll, &ev, 1, -1);
        mIdle.fetch_sub(1);
        setDelivering(true);
        if (mStopping.load()) {
            setDelivering(false);
            park();
        }
        if (n == 1) {
            if (mIdle.load() == 0) spawnThread(false);
            auto* src = static_cast<Source*>(ev.data.ptr);
            src->handoff.load(std::memory_order_acquire);
            handleEvent(src, ev.events);
        }
        setDelivering(false);
    }
}

bool Pool::delivering(const PoolThread* except) {
    std::lock_guard<std::mutex> g(mPoolThreadsLock);
    for (const PoolThread* t : mPoolThreads)
        if (t != except && t->delivering.load()) return true;
    return false;
}

void Pool::park() {
    std::unique_lock<std::mutex> l(mParkLock);
    for (;;) mParkCond.wait(l);
}

void Pool::stop() {
    if (mStopping.exchange(true)) return;
    uint64_t one = 1;
    ssize_t ignored = write(mWakeFd, &one, sizeof one);
    (void)ignored;
    // Let deliveries in progress finish (briefly); the calling thread may be
    // one of them.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (delivering(tPoolThread) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Pool::forkLock() {
    mLock.lock();
    mSourceLock.lock();
}

void Pool::forkUnlock() {
    mSourceLock.unlock();
    mLock.unlock();
}

void Pool::forkChildClose() {
    for (Source* src : mSources) close(src->fd);
    close(mEpoll);
}

void Pool::handleEvent(Source* src, uint32_t events) {
    switch (src->kind) {
        case Source::kWake:
            return;
        case Source::kListen:
            if (acceptConnections()) rearm(src);
            return;
        case Source::kTimer: {
            uint64_t ticks;
            ssize_t ignored = read(src->fd, &ticks, sizeof ticks);
            (void)ignored;
            tick();
            rearm(src);
            return;
        }
        case Source::kServer: {
            auto* c = static_cast<ServerConn*>(src);
            bool beyond = false;
            if (!takeShare(c, &beyond)) return;
            // Calls held back meanwhile are served by this thread, in its
            // share, without a trip through epoll.
            do {
                ProcLoad* proc = c->proc;
                Share* share = c->share;
                serve(c);  // may delete c
                c = passShare(proc, share, &beyond);
            } while (c != nullptr);
            return;
        }
        case Source::kWatch: {
            Session& s = *static_cast<WatchSource*>(src)->session;
            bool over = (events & (EPOLLHUP | EPOLLRDHUP | EPOLLERR)) != 0;
            if (mRt.sessions().readWatch(s) && !over) {
                rearm(src);
                return;
            }
            // Answers that came with the end were read above.
            mRt.sessions().died(s.name);
            removeSource(src);
            return;
        }
    }
}

bool Pool::acceptConnections() {
    std::vector<Source*> listeners;
    for (;;) {
        bool any = false;
        {
            std::lock_guard<std::mutex> g(mLock);
            listeners = mListeners;
        }
        for (Source* l : listeners) {
            int fd = accept4(l->fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM)
                    continue;
                // Out of descriptors: those waiting are refused rather than
                // left hanging, and accepting pauses until a later tick.
                {
                    std::lock_guard<std::mutex> g(mLock);
                    if (!mAcceptWarned)
                        lumo::logPrint(ANDROID_LOG_WARN, kTag,
                                       "out of descriptors (%s): refusing connections",
                                       strerror(errno));
                    mAcceptWarned = true;
                }
                refuseWaiting(l->fd);
                mAcceptPaused = true;
                return false;
            }
            any = true;
            if (!admit(fd)) close(fd);
        }
        if (!any) return true;
    }
}

bool Pool::admit(int fd) {
    pid_t pid = 0;
    uid_t uid = 0;
    if (!mRt.endpoint().peerAllowed(fd, &pid, &uid)) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "refused connection from pid %d uid %u",
                       static_cast<int>(pid), static_cast<unsigned>(uid));
        return false;
    }
    Share* share;
    ProcLoad* proc;
    {
        std::lock_guard<std::mutex> g(mLoadLock);
        Share*& slot = mShares[uid];
        if (slot == nullptr) slot = new Share;
        share = slot;
        std::unique_ptr<ProcLoad>& pslot = mProcs[pid];
        if (pslot == nullptr) pslot = std::make_unique<ProcLoad>();
        proc = pslot.get();
        proc->pid = pid;
        if (proc->conns >= kMaxConnsPerPid || share->conns >= kMaxConnsPerUid) {
            if (!share->warned)
                lumo::logPrint(ANDROID_LOG_WARN, kTag,
                               "pid %d has %zu connections (uid %u: %zu): refusing more",
                               static_cast<int>(pid), proc->conns, static_cast<unsigned>(uid),
                               share->conns);
            share->warned = true;
            if (proc->conns == 0 && proc->serving == 0) mProcs.erase(pid);
            return false;
        }
        proc->conns++;
        share->conns++;
    }
    {
        std::lock_guard<std::mutex> g(mLock);
        if (mAcceptWarned) lumo::logPrint(ANDROID_LOG_INFO, kTag, "accepting connections again");
        mAcceptWarned = false;
    }
    timeval tv{0, kStickyMs * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);  // the limit waitLimited starts with
    // A large reply goes in blocking sends while the peer drains the socket;
    // one that stops taking holds the thread this long before the rest is
    // queued.
    timeval send{0, kLargeSendWaitMs * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    addSource(new ServerConn(fd, pid, uid, share, proc));
    return true;
}

// Each waiting client is accepted into the slot of a reserve descriptor and
// shut down, its descriptor kept as the reserve for the next. Another thread
// may take a slot in between: that costs one reserve, not the refusing.
void Pool::refuseWaiting(int listenFd) {
    std::lock_guard<std::mutex> g(mReserveLock);
    topUpReservesLocked();
    for (int i = 0; i < 256 && !mReserves.empty(); ++i) {
        close(mReserves.back());
        mReserves.pop_back();
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        shutdown(fd, SHUT_RDWR);
        mReserves.push_back(fd);
    }
    topUpReservesLocked();
}

void Pool::topUpReserves() {
    std::lock_guard<std::mutex> g(mReserveLock);
    topUpReservesLocked();
}

void Pool::topUpReservesLocked() {
    while (mReserves.size() < kReserveFds) {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        mReserves.push_back(fd);
    }
}

void Pool::tick() {
    if (mAcceptPaused.exchange(false)) {
        topUpReserves();
        std::lock_guard<std::mutex> g(mLock);
        for (Source* l : mListeners) rearm(l);
    }
    if (mTrim.exchange(false)) malloc_trim(0);
    int64_t now = nowMs();
    std::lock_guard<std::mutex> g(mSourceLock);
    for (Source* src : mSources) {
        if (src->kind != Source::kServer) continue;
        auto* c = static_cast<ServerConn*>(src);
        int64_t since = c->partialSinceMs.load();
        if (since == 0) continue;
        int64_t age = now - since;
        size_t got = c->partialBytes.load();
        const char* why = nullptr;
        char rate[96];
        if (age >= kFrameTimeLimitMs) {
            snprintf(rate, sizeof rate, "left a frame incomplete for %d ms", kFrameTimeLimitMs);
            why = rate;
        } else if (age >= kMinRateAfterMs && got > c->partialFirst.load() &&
                   uint64_t(got) * 1000 < uint64_t(kMinFrameRate) * uint64_t(age)) {
            snprintf(rate, sizeof rate, "sends a frame at less than %zu bytes/s", kMinFrameRate);
            why = rate;
        }
        if (why == nullptr || c->dropped.exchange(true)) continue;
        // c->peer is written under mSourceLock, held here.
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "peer %s (pid %d) %s; disconnected",
                       c->peer.empty() ? "?" : c->peer.c_str(), static_cast<int>(c->pid), why);
        // Its serving thread sees the end and drops it.
        shutdown(c->fd, SHUT_RDWR);
    }
}

LUMO_CALL_PATH
bool Pool::charge(ServerConn* c) {
    const size_t bytes = c->dec.buffered();
    const size_t fds = c->dec.heldFds();
    // Each frame's time runs from its own first byte: what is held after a
    // frame was taken belongs to the next, begun in this read.
    const bool fresh = c->frames != c->framesCharged;
    c->framesCharged = c->frames;
    // Only this thread writes these: stored when they change.
    if (bytes == 0) {
        if (c->partialSinceMs.load(std::memory_order_relaxed) != 0) c->partialSinceMs = 0;
    } else if (fresh || c->partialSinceMs.load() == 0) {
        c->partialFirst = bytes;
        c->partialSinceMs = nowMs();
    }
    if (c->partialBytes.load(std::memory_order_relaxed) != bytes) c->partialBytes = bytes;
    // The peer's transfer block, mapped and filled here, counts with them.
    const size_t held = bytes + c->dec.blockBytes();
    // Nothing held beyond what is charged already (a connection between
    // whole frames): the bounds stand, no lock.
    if (held == c->chargedBytes && fds == c->chargedFds) return true;
    return recharge(c, held, fds);
}

bool Pool::recharge(ServerConn* c, size_t bytes, size_t fds) {
    const char* bound = nullptr;
    {
        std::lock_guard<std::mutex> g(mLoadLock);
        Share& share = *c->share;
        share.bytes = share.bytes - c->chargedBytes + bytes;
        share.fds = share.fds - c->chargedFds + fds;
        mHeldBytes = mHeldBytes - c->chargedBytes + bytes;
        c->chargedBytes = bytes;
        c->chargedFds = fds;
        if (fds > kMaxConnHeldFds)
            bound = "descriptors on one connection";
        else if (share.fds > kMaxUidHeldFds)
            bound = "descriptors";
        else if (share.bytes > kMaxUidBufferBytes || mHeldBytes > kMaxHeldBytes)
            bound = "bytes of incomplete frames and transfer blocks";
    }
    if (bound == nullptr) return true;
    lumo::logPrint(ANDROID_LOG_WARN, kTag, "peer %s (pid %d) holds too many %s; disconnected",
                   c->peer.empty() ? "?" : c->peer.c_str(), static_cast<int>(c->pid), bound);
    return false;
}

bool Pool::takeShare(ServerConn* c, bool* beyond) {
    std::lock_guard<std::mutex> g(mLoadLock);
    Share& share = *c->share;
    ProcLoad& proc = *c->proc;
    size_t procShare = mShare.load();
    *beyond = false;
    // The shares count the threads within them, not those beyond.
    if (proc.serving - proc.beyond >= procShare || share.serving - share.beyond >= 2 * procShare) {
        // A uid's and a process's part of the threads beyond the shares
        // holds only while some call waits: else they take what is free.
        bool capped = mHeldConns > 0 &&
                      (share.beyond >= (mBeyond + 1) / 2 || proc.beyond >= (mBeyond + 3) / 4);
        if (mBeyondServing >= mBeyond || capped) {
            proc.held.push_back(c);
            mHeldConns++;
            if (proc.heldCount++ == 0) share.waiting.push_back(c->pid);
            return false;
        }
        mBeyondServing++;
        share.beyond++;
        proc.beyond++;
        *beyond = true;
    }
    proc.serving++;
    share.serving++;
    return true;
}

Pool::ServerConn* Pool::passShare(ProcLoad* p, Share* s, bool* beyond) {
    std::lock_guard<std::mutex> g(mLoadLock);
    ProcLoad& proc = *p;
    Share& share = *s;
    auto takeHeld = [this, &share](ProcLoad& from) {
        ServerConn* next = from.held.front();
        from.held.pop_front();
        mHeldConns--;
        if (--from.heldCount == 0)
            share.waiting.erase(std::find(share.waiting.begin(), share.waiting.end(), from.pid));
        return next;
    };
    if (!proc.held.empty()) return takeHeld(proc);
    proc.serving--;
    share.serving--;
    if (*beyond) {
        proc.beyond--;
        share.beyond--;
        mBeyondServing--;
        *beyond = false;
    }
    // The thread goes to another of the uid's processes held back for the
    // uid's share, when that process is within its own.
    ServerConn* next = nullptr;
    size_t procShare = mShare.load();
    for (pid_t pid : share.waiting) {
        ProcLoad& other = *mProcs[pid];
        if (other.held.empty() || other.serving - other.beyond >= procShare ||
            share.serving - share.beyond >= 2 * procShare)
            continue;
        other.serving++;
        share.serving++;
        next = takeHeld(other);
        break;
    }
    if (proc.conns == 0 && proc.serving == 0) mProcs.erase(proc.pid);
    return next;
}

void Pool::closeServer(ServerConn* c) {
    mRt.dispatch().flushDeferred(*c);  // its peer may live on
    {
        std::lock_guard<std::mutex> g(mLoadLock);
        Share& share = *c->share;
        share.bytes -= c->chargedBytes;
        share.fds -= c->chargedFds;
        mHeldBytes -= c->chargedBytes;
        if (c->chargedBytes >= 64 * 1024) mTrim = true;
        share.conns--;
        if (--c->proc->conns == 0 && c->proc->serving == 0) mProcs.erase(c->pid);
        if (share.conns < kMaxConnsPerUid) share.warned = false;
    }
    c->ch->fail();
    removeSource(c);
}

void Pool::dropServer(ServerConn* c) {
    std::string peer = c->hello ? c->peer : std::string();
    closeServer(c);
    if (!peer.empty()) mRt.sessions().died(peer);
}

bool Pool::helloFrom(ServerConn* c, Frame& f) {
    const FrameHeader& h = f.header;
    const char* name = reinterpret_cast<const char*>(f.bytes());
    if (h.type != kFrameHello || h.objCount != 0 || !validEndpointName(name, f.size()))
        return false;
    std::string claimed(name, f.size());
    if (!mRt.endpoint().claimHolds(claimed, c->pid, c->uid)) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d uid %u is not endpoint %s; refused",
                       static_cast<int>(c->pid), static_cast<unsigned>(c->uid), claimed.c_str());
        return false;
    }
    std::lock_guard<std::mutex> g(mSourceLock);  // the tick reads it
    c->peer = std::move(claimed);
    c->hello = true;
    return true;
}

void Pool::limitWait(ServerConn* c, bool limited) {
    timeval tv{0, limited ? kStickyMs * 1000 : 0};
    if (setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0) c->waitLimited = limited;
}

LUMO_CALL_PATH
void Pool::serve(ServerConn* c) {
    lookAtCpus();
    bool inSet = true;  // c is in the epoll set (disarmed)
    // Reused for each frame; one with buffers of its own is reset after use.
    Frame f;
    ServeParcels parcels;
    parcels.self = IPCThreadState::self();
    UntimedWait untimed(*this, c->share);
    bool called = false;  // a transaction came
    ssize_t n = receiveInto(c->fd, &c->dec, false);
    for (;;) {
        if (n == -EAGAIN) break;
        if (n == -EPROTO) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                           "too many descriptors from pid %d; disconnected",
                           static_cast<int>(c->pid));
            closeServer(c);
            return;
        }
        bool eof = n <= 0;
        bool unchecked = false;  // frames after which ch was not checked
        for (;;) {
            if (mStopping.load()) return;  // left disarmed: nothing more is delivered
            // Small frames are used where they lie in the stage, which stays
            // there while the frame is handled (a call back to the peer
            // reads this connection meanwhile).
            FrameDecoder::Result r = c->dec.next(&f, true);
            if (r == FrameDecoder::kNeedMore) break;
            c->frames++;
            // A one-way call sends nothing here: checked at the read's end.
            const bool sends = f.header.type != kFrameTransaction ||
                               (f.header.flags & IBinder::FLAG_ONEWAY) == 0;
            called |= f.header.type == kFrameTransaction;
            bool ok = false;
            if (r != FrameDecoder::kBad && !c->hello) {
                ok = helloFrom(c, f);
            } else if (r != FrameDecoder::kBad) {
                const uint8_t* held = c->dec.hold();
                ok = mRt.dispatch().handle(*c, f, true, &parcels);
                c->dec.release(held);
            }
            if (f.view == nullptr) {
                if (!f.fds.empty()) closeAll(f.fds);
                f.reset();
            }
            if (!ok) {
                const char* why = c->dec.error();
                lumo::logPrint(ANDROID_LOG_ERROR, kTag, "malformed frame from pid %d%s%s; disconnected",
                               static_cast<int>(c->pid), why != nullptr ? ": " : "",
                               why != nullptr ? why : "");
                closeServer(c);
                return;
            }
            if (!sends) {
                unchecked = true;
            } else if (c->ch->failed()) {
                // It does not take what we send (or is gone): as good as dead.
                dropServer(c);
                return;
            }
        }
        c->batch.clear();
        if (unchecked && c->ch->failed()) {
            dropServer(c);
            return;
        }
        if (eof) {
            if (c->dropped.load())
                dropServer(c);
            else
                closeServer(c);
            return;
        }
        if (!charge(c)) {
            dropServer(c);
            return;
        }
        // While another pool thread watches everything else, stay on this
        // connection for its next call: the caller usually sends it soon, and
        // a blocked read saves the trip through epoll. Inside a frame only
        // while it comes in bulk (a peer that trickles holds no thread), and
        // not while its uid has calls held back.
        bool between = c->dec.buffered() == 0;
        if (!between && n < kBulkRead) break;
        if (mIdle.load() == 0 && !c->dec.inFrame()) break;
        if (c->proc->heldCount.load() > 0 && !c->dec.inFrame()) break;
        if (inSet) {
            // Out of the set while this thread reads the connection: else each
            // frame the peer sends runs the set's wake-up callback for nothing.
            epoll_ctl(mEpoll, EPOLL_CTL_DEL, c->fd, nullptr);
            inSet = false;
        }
        // The uid's first thread to wait after a call waits with no limit
        // while it holds no releases for the peer; the others come back to
        // the set after kStickyMs, and send those releases then.
        if (called && !untimed.held()) untimed.take();
        const bool limited = !untimed.held() || !c->deferred.empty();
        if (c->waitLimited != limited) limitWait(c, limited);
        setDelivering(false);
        n = receiveInto(c->fd, &c->dec, true);
        setDelivering(true);
        if (n == -EWOULDBLOCK) n = -EAGAIN;
    }
    // Releases still waiting for a reply go the usual way.
    mRt.dispatch().flushDeferred(*c);
    if (inSet) {
        rearm(c);
    } else if (!rejoin(c)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot watch the connection of pid %d (%s); closed",
                       static_cast<int>(c->pid), strerror(errno));
        closeServer(c);
    }
}

}  // namespace transport
}  // namespace android
