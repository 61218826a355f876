#include "Runtime.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/timerfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include <binder/IMemory.h>
#include <binder/IPCThreadState.h>
#include <log/log.h>
#include <lumo/Log.h>

#include "MemoryHandover.h"
#include "PeerIdentity.h"

namespace android {
namespace transport {

namespace {

constexpr const char* kTag = "binder";
constexpr int kSendTimeoutMs = 5000;
// How long a thread's own call waits for room on its connection's queue
// before it fails (the peer alive but taking nothing).
constexpr int kCallerSendWaitMs = 5000;
// How long a pool thread waits on a connection it just served before it
// hands the connection back to the event loop: long enough for a caller's
// next call after a pause, short enough that a quiet connection soon frees
// its thread (which sleeps meanwhile).
constexpr int kStickyMs = 250;

thread_local bool tIsPoolThread = false;

void setSendTimeout(int fd, int ms) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::string defaultDirectory() {
    const char* env = getenv("LUMO_BINDER_DIR");
    if (env != nullptr && env[0] != '\0') return env;
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/lumo-binder";
    return "/tmp/lumo-binder-" + std::to_string(geteuid());
}

// The uid that owns the socket directory (we do when it does not exist yet).
uid_t directoryOwner(const std::string& dir) {
    struct stat st;
    return stat(dir.c_str(), &st) == 0 ? st.st_uid : geteuid();
}

// Ours, root, the directory's owner and the uids of LUMO_BINDER_ALLOW_UIDS.
std::vector<uid_t> allowedUids(uid_t dirOwner) {
    std::vector<uid_t> uids{geteuid(), 0};
    if (dirOwner != geteuid()) uids.push_back(dirOwner);
    const char* env = getenv("LUMO_BINDER_ALLOW_UIDS");
    if (env == nullptr) return uids;
    const char* p = env;
    while (*p != '\0') {
        char* end = nullptr;
        errno = 0;
        unsigned long v = strtoul(p, &end, 10);
        if (end == p || errno != 0 || v > 0xfffffffeUL) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "ignoring bad LUMO_BINDER_ALLOW_UIDS \"%s\"",
                           env);
            uids.resize(dirOwner != geteuid() ? 3 : 2);
            return uids;
        }
        uids.push_back(static_cast<uid_t>(v));
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return uids;
}

// The directory must be ours and writable by us alone; a foreign one, or one
// where others could plant sockets, is refused. We create it with `mode`
// (0700 for the shared one; one that was made searchable, 0711, lets the uids
// of LUMO_BINDER_ALLOW_UIDS reach us).
bool prepareDirectory(const std::string& dir, mode_t mode) {
    if (mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot create %s: %s", dir.c_str(),
                       strerror(errno));
        return false;
    }
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 022) != 0) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                       "socket directory %s is not a directory of ours that only we write",
                       dir.c_str());
        return false;
    }
    return true;
}

std::string uniqueName(bool foreign) {
    uint32_t r = 0;
    if (getrandom(&r, sizeof r, 0) != sizeof r) {
        r = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return processEndpointName(getpid(), r, foreign, geteuid());
}

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FrameHeader makeHeader(uint16_t type) {
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = type;
    return h;
}

void closeAll(std::vector<int>& fds) {
    for (int fd : fds)
        if (fd >= 0) close(fd);
    fds.clear();
}

}  // namespace

// ---------------------------------------------------------------------------

namespace {
std::atomic<unsigned> gForks{0};
}  // namespace

unsigned forkCount() { return gForks.load(std::memory_order_relaxed); }

OutConn* ThreadConnections::find(const std::string& peer) {
    if (mForks != forkCount()) {
        mConns.clear();  // the parent's connections, not ours
        mForks = forkCount();
    }
    auto it = mConns.find(peer);
    return it == mConns.end() ? nullptr : it->second.get();
}

OutConn* ThreadConnections::add(const std::string& peer, int fd, pid_t pid, uid_t uid) {
    auto c = std::make_unique<OutConn>();
    c->ch = std::make_shared<Channel>(fd);
    c->peer = peer;
    c->pid = pid;
    c->uid = uid;
    OutConn* raw = c.get();
    mConns[peer] = std::move(c);
    return raw;
}

void ThreadConnections::drop(const std::string& peer) { mConns.erase(peer); }

// ---------------------------------------------------------------------------

struct Runtime::Source {
    enum Kind { kListen, kWake, kServer, kWatch, kTimer };
    explicit Source(Kind k, int f, bool owns = true) : kind(k), fd(f), ownsFd(owns) {}
    virtual ~Source() = default;
    Kind kind;
    int fd;
    bool ownsFd;          // else a channel closes it
    std::string watched;  // kWatch: the peer watched
};

// A connection a peer opened to us; its socket belongs to the link's channel.
struct Runtime::ServerConn : Source, Link {
    ServerConn(int f, pid_t p, uid_t u) : Source(kServer, f, false) {
        ch = std::make_shared<Channel>(f);
        pid = p;
        uid = u;
    }
    bool hello = false;
    size_t chargedBytes = 0;  // written under mLoadLock by the serving thread
    size_t chargedFds = 0;
    std::atomic<int64_t> partialSinceMs{0};  // a frame begun then; 0: none
    std::atomic<bool> dropped{false};        // its end is the peer's death
    PeerLoad* load = nullptr;                // its peer's, there while it is
};

// Whether a pool thread is delivering, on a cache line of its own.
struct alignas(64) Runtime::PoolThread {
    std::atomic<bool> delivering{false};
};

namespace {
thread_local Runtime::PoolThread* tPoolThread = nullptr;

void setDelivering(bool on) {
    if (tPoolThread != nullptr) tPoolThread->delivering.store(on);
}
}  // namespace

struct Runtime::Peer {
    std::mutex lock;              // connecting, `acquiring`
    std::shared_ptr<Channel> ch;  // the watch connection: acquires, releases
    Source* source = nullptr;
    FrameDecoder dec;               // the answers to acquires, read by the pool
    std::deque<uint64_t> acquiring;  // objects whose acquire awaits its answer
};

namespace {
// The synchronous calls this thread is serving, innermost last: a call back
// to one of their peers goes over that link, to the thread waiting there.
struct ChainEntry;
thread_local std::vector<ChainEntry*> tChain;

struct ChainEntry {
    explicit ChainEntry(Link* l) : link(l) { tChain.push_back(this); }
    ~ChainEntry() { tChain.pop_back(); }
    Link* link;
    // Releases of the peer's objects dropped while its call is served: they
    // go ahead of the reply, in the same write, and its waiting thread takes
    // them with it.
    std::vector<uint8_t> releases;
};

// Beyond this many bytes of releases, the rest go the usual way.
constexpr size_t kMaxRidingReleases = 64 * 1024;

// The pool connection whose call this thread has just answered, while the
// call's request and reply are let go: releases to its peer wait there for
// the next reply on it (Runtime::flushDeferred sends them otherwise).
thread_local Link* tAnswered = nullptr;

void appendRelease(std::vector<uint8_t>* to, const FrameHeader& h) {
    const auto* b = reinterpret_cast<const uint8_t*>(&h);
    to->insert(to->end(), b, b + sizeof h);
}

ChainEntry* chainEntryFor(const std::string& peer) {
    for (auto it = tChain.rbegin(); it != tChain.rend(); ++it)
        if ((*it)->link->peer == peer) return *it;
    return nullptr;
}

Link* chainLinkTo(const std::string& peer) {
    ChainEntry* e = chainEntryFor(peer);
    return e != nullptr ? e->link : nullptr;
}
}  // namespace

namespace {
std::atomic<Runtime*> gRuntime{nullptr};
std::mutex gRuntimeLock;
}  // namespace

Runtime* Runtime::get() {
    Runtime* rt = gRuntime.load(std::memory_order_acquire);
    if (rt != nullptr) return rt;
    std::lock_guard<std::mutex> g(gRuntimeLock);
    rt = gRuntime.load(std::memory_order_relaxed);
    if (rt == nullptr) {
        rt = new Runtime();
        gRuntime.store(rt, std::memory_order_release);
        registerAtExit();
        static bool forkHandlers = pthread_atfork(&forkPrepare, &forkParent, &forkChild) == 0;
        (void)forkHandlers;
    }
    return rt;
}

Runtime* Runtime::getIfExists() { return gRuntime.load(std::memory_order_acquire); }

namespace {
Runtime* gForkedFrom = nullptr;  // the parent's state, kept reachable in a child
}  // namespace

void Runtime::forkPrepare() {
    gRuntimeLock.lock();
    if (Runtime* rt = getIfExists()) {
        rt->mLock.lock();
        rt->mSourceLock.lock();
    }
}

void Runtime::forkParent() {
    if (Runtime* rt = getIfExists()) {
        rt->mSourceLock.unlock();
        rt->mLock.unlock();
    }
    gRuntimeLock.unlock();
}

// A forked child is a new peer: it drops the parent's sockets (a shared
// endpoint would steal the parent's calls) and builds its own state on use.
void Runtime::forkChild() {
    gForks.fetch_add(1);
    if (Runtime* rt = getIfExists()) {
        for (Source* src : rt->mSources) close(src->fd);
        close(rt->mEpoll);
        rt->mSourceLock.unlock();
        rt->mLock.unlock();
        gForkedFrom = rt;
        gRuntime.store(nullptr);
    }
    gRuntimeLock.unlock();
}

Runtime::Runtime()
    : mDir(defaultDirectory()),
      mDirOwner(directoryOwner(mDir)),
      mForeign(mDirOwner != geteuid()),
      mAllowedUids(allowedUids(mDirOwner)) {
    mEpoll = epoll_create1(EPOLL_CLOEXEC);
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    auto* wake = new Source(Source::kWake, mWakeFd);
    mSources.insert(wake);
    epoll_event ev{};
    ev.events = EPOLLIN;  // level: wakes every pool thread at exit
    ev.data.ptr = wake;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, mWakeFd, &ev);
    // The tick runs only on a pool: checks of held frames, accept back-off.
    mTimerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    itimerspec every{{0, kTickMs * 1000000L}, {0, kTickMs * 1000000L}};
    timerfd_settime(mTimerFd, 0, &every, nullptr);
    addSource(new Source(Source::kTimer, mTimerFd));
    topUpReserves();
    startChannelWriter();
    mName = uniqueName(mForeign);
}

std::string Runtime::selfName() {
    std::lock_guard<std::mutex> g(mLock);
    return mName;
}

std::string Runtime::pathOf(const std::string& name) const { return endpointPath(mDir, name); }

bool Runtime::ensureEndpoint() {
    std::lock_guard<std::mutex> g(mLock);
    if (mBound) return true;
    if (mBindFailed) return false;
    if (!bindEndpointLocked()) {
        mBindFailed = true;
        return false;
    }
    return true;
}

bool Runtime::bindEndpointLocked() {
    // A process of another uid than the directory's owner keeps its endpoint
    // in a directory of its own beside it, searchable for the owner's peers.
    bool foreign = mForeign && mName != kContextName;
    if (foreign) {
        std::string own = foreignEndpointDir(mDir, geteuid());
        if (!prepareDirectory(own, 0711) || chmod(own.c_str(), 0711) != 0) return false;
    } else if (!prepareDirectory(mDir, 0700)) {
        return false;
    }
    std::string path = pathOf(mName);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "socket path too long: %s", path.c_str());
        return false;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        bool replaced = false;
        if (errno == EADDRINUSE) {
            // A socket left by a process that is gone can be replaced.
            int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            bool live = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(probe);
            if (!live && unlink(path.c_str()) == 0 &&
                bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                replaced = true;
        }
        if (!replaced) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot bind %s: %s", path.c_str(),
                           strerror(errno));
            close(fd);
            return false;
        }
    }
    // Who may connect is decided by the peer check; listed uids need the
    // socket to be writable to them.
    if (foreign || mAllowedUids.size() > 2) chmod(path.c_str(), 0666);
    if (listen(fd, 128) != 0) {
        close(fd);
        return false;
    }
    auto* src = new Source(Source::kListen, fd);
    mListeners.push_back(src);
    addSource(src);
    mBound = true;
    return true;
}

bool Runtime::peerAllowed(int fd, pid_t* pid, uid_t* uid) const {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    if (pid) *pid = cred.pid;
    if (uid) *uid = cred.uid;
    for (uid_t u : mAllowedUids)
        if (u == cred.uid) return true;
    return false;
}

int Runtime::connectTo(const std::string& name, pid_t* pidOut, uid_t* uidOut) {
    if (!ensureEndpoint()) return -1;
    std::string path = pathOf(name);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    setSendTimeout(fd, kSendTimeoutMs);  // also bounds a connect to a full backlog
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        close(fd);
        return -1;
    }
    pid_t pid = 0;
    uid_t uid = 0;
    if (!peerAllowed(fd, &pid, &uid)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "endpoint %s belongs to uid %u, not allowed",
                       name.c_str(), static_cast<unsigned>(uid));
        close(fd);
        return -1;
    }
    // The socket of a name must be served by the process the name stands for
    // (a stale socket may have been taken over by another).
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kContext ? uid != mDirOwner
                                              : !processClaimHolds(claim, pid, uid, mDirOwner)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                       "endpoint %s is served by pid %d uid %u, not its owner", name.c_str(),
                       static_cast<int>(pid), static_cast<unsigned>(uid));
        close(fd);
        return -1;
    }
    setSendTimeout(fd, kSendTimeoutMs);
    std::string self = selfName();
    FrameHeader h = makeHeader(kFrameHello);
    h.dataLen = static_cast<uint32_t>(self.size());
    if (sendFrame(fd, h, reinterpret_cast<const uint8_t*>(self.data()), {}, {}) != 0) {
        close(fd);
        return -1;
    }
    if (pidOut) *pidOut = pid;
    if (uidOut) *uidOut = uid;
    return fd;
}

// ---------------------------------------------------------------------------
// Objects.

uint64_t Runtime::exportLocal(IBinder* local, const std::string& recipient, bool* ok) {
    *ok = true;
    uint64_t id;
    std::vector<sp<IBinder>> release;  // after the lock
    {
        std::lock_guard<std::mutex> g(mLock);
        if (local == mContextObject.get()) return 0;
        auto it = mLocalIds.find(local);
        if (it != mLocalIds.end()) {
            // The caller holds `local`; an entry that cannot be promoted
            // belonged to an earlier object at the same address.
            LocalEntry& e = mLocals[it->second];
            sp<IBinder> live = e.strong != nullptr ? e.strong : e.weak.promote();
            if (live.get() != local) {
                release.push_back(std::move(e.strong));
                mLocals.erase(it->second);
                mLocalIds.erase(it);
                it = mLocalIds.end();
            }
            release.push_back(std::move(live));
        }
        if (it != mLocalIds.end()) {
            id = it->second;
        } else {
            if (mLocals.size() >= mSweepAt) sweepLocked(&release);
            id = newObjectIdLocked();
            mLocalIds[local] = id;
            mLocals[id].weak = local;
        }
        LocalEntry& e = mLocals[id];
        if (e.strong == nullptr) e.strong = local;
        e.refs[recipient]++;
    }
    // The recipient is watched so that its references go when it dies.
    if (watch(recipient)) return id;
    *ok = false;
    dropRefs(id, recipient, 1);
    return 0;
}

// Ids are random: a peer reaches only objects it was handed, not the
// neighbours of one it knows.
uint64_t Runtime::newObjectIdLocked() {
    for (;;) {
        uint64_t id = 0;
        if (getrandom(&id, sizeof id, 0) != sizeof id)
            id = (mNextId++ * 0x9e3779b97f4a7c15ULL) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        if (id != 0 && mLocals.count(id) == 0) return id;
    }
}

void Runtime::sweepLocked(std::vector<sp<IBinder>>* release) {
    for (auto it = mLocals.begin(); it != mLocals.end();) {
        if (it->second.strong == nullptr) {
            sp<IBinder> live = it->second.weak.promote();
            if (live == nullptr) {
                mLocalIds.erase(it->second.weak.unsafe_get());
                it = mLocals.erase(it);
                continue;
            }
            release->push_back(std::move(live));
        }
        ++it;
    }
    mSweepAt = 2 * mLocals.size() + 64;
}

void Runtime::dropRefs(uint64_t id, const std::string& peer, uint32_t count) {
    sp<IBinder> dropped;  // released after the lock
    std::lock_guard<std::mutex> g(mLock);
    auto it = mLocals.find(id);
    if (it == mLocals.end()) return;
    auto r = it->second.refs.find(peer);
    if (r == it->second.refs.end()) return;
    if (r->second <= count) {
        it->second.refs.erase(r);
        mRefsDropped.fetch_add(1);
    } else {
        r->second -= count;
    }
    if (it->second.refs.empty()) dropped = std::move(it->second.strong);
}

// Without the lock while the connection's last target is still held.
sp<IBinder> Runtime::lookupTarget(Link& l, uint64_t id) {
    uint64_t gen = mRefsDropped.load(std::memory_order_acquire);
    if (l.heldGen == gen && l.heldId == id) {
        sp<IBinder> b = l.held.promote();
        if (b != nullptr) return b;
    }
    sp<IBinder> b = lookupHeld(id, l.peer);
    if (b != nullptr) {
        l.heldId = id;
        l.heldGen = gen;
        l.held = b;
    }
    return b;
}

sp<IBinder> Runtime::lookupLocal(uint64_t id) {
    sp<IBinder> found;
    std::lock_guard<std::mutex> g(mLock);
    if (id == 0) return mContextObject;
    auto it = mLocals.find(id);
    if (it == mLocals.end()) return nullptr;
    found = it->second.strong != nullptr ? it->second.strong : it->second.weak.promote();
    return found;
}

sp<IBinder> Runtime::lookupHeld(uint64_t id, const std::string& peer) {
    std::lock_guard<std::mutex> g(mLock);
    if (id == 0) return mContextObject;
    auto it = mLocals.find(id);
    if (it == mLocals.end() || it->second.refs.count(peer) == 0) return nullptr;
    return it->second.strong;
}

bool Runtime::claimHolds(const std::string& name, pid_t pid, uid_t uid) {
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kProcess)
        return processClaimHolds(claim, pid, uid, mDirOwner);
    if (claim.kind != EndpointClaim::kContext) return false;
    // The well-known name: the process must be the one serving its socket.
    if (selfName() == kContextName) return pid == getpid();
    std::string path = pathOf(kContextName);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ucred cred{};
    socklen_t len = sizeof cred;
    bool holds = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                 getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.pid == pid &&
                 cred.uid == uid && uid == mDirOwner;
    close(fd);
    return holds;
}

sp<IBinder> Runtime::contextObject() {
    std::lock_guard<std::mutex> g(mLock);
    if (mContextObject != nullptr) return mContextObject;
    if (mContextProxy == nullptr) mContextProxy = new BpBinder(kContextName, 0);
    return mContextProxy;
}

sp<IBinder> Runtime::proxyFor(const std::string& owner, uint64_t id, bool firstParty) {
    if (owner == kContextName && id == 0) return contextObject();
    sp<BpBinder> bp;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto key = std::make_pair(owner, id);
        auto it = mProxies.find(key);
        if (it != mProxies.end()) bp = it->second.promote();
        if (bp != nullptr) {
            if (firstParty) bp->mWireRefs++;
            return bp;
        }
        bp = new BpBinder(owner, id);
        if (firstParty) bp->mWireRefs = 1;
        mProxies[key] = bp;
    }
    bool alive = watch(owner);
    if (alive && !firstParty) {
        // A pool thread must not wait on the owner; other threads may.
        alive = tIsPoolThread ? requestAcquire(owner, id) : acquireRemote(owner, id) == OK;
        if (alive) {
            std::lock_guard<std::mutex> g(mLock);
            bp->mWireRefs++;
        }
    }
    if (!alive) {
        std::lock_guard<std::mutex> l(bp->mLock);
        bp->mAlive = false;
        bp->mObitsSent = true;
    }
    return bp;
}

void Runtime::proxyDestroyed(BpBinder* proxy) {
    uint32_t count = 0;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mProxies.find(std::make_pair(proxy->mOwner, proxy->mId));
        if (it != mProxies.end() && it->second.unsafe_get() == proxy) mProxies.erase(it);
        count = proxy->mWireRefs;
        proxy->mWireRefs = 0;
    }
    if (count > 0) sendRelease(proxy->mOwner, proxy->mId, count);
}

bool Runtime::watch(const std::string& owner) {
    std::shared_ptr<Peer> peer;
    {
        std::lock_guard<std::mutex> g(mLock);
        if (owner == mName) return true;
        auto& slot = mPeers[owner];
        if (!slot) slot = std::make_shared<Peer>();
        peer = slot;
    }
    std::lock_guard<std::mutex> pl(peer->lock);
    if (peer->ch != nullptr) return true;
    int fd = connectTo(owner);
    if (fd < 0) {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mPeers.find(owner);
        if (it != mPeers.end() && it->second == peer) mPeers.erase(it);
        return false;
    }
    peer->ch = std::make_shared<Channel>(fd);
    auto* src = new Source(Source::kWatch, fd, false);
    src->watched = owner;
    peer->source = src;
    addSource(src);
    return true;
}

void Runtime::sendRelease(const std::string& owner, uint64_t id, uint32_t count) {
    FrameHeader h = makeHeader(kFrameRelease);
    h.target = id;
    h.code = count;
    ChainEntry* riding = chainEntryFor(owner);
    if (riding != nullptr && riding->releases.size() < kMaxRidingReleases) {
        appendRelease(&riding->releases, h);
        return;
    }
    if (tAnswered != nullptr && tAnswered->peer == owner &&
        tAnswered->deferred.size() < kMaxRidingReleases) {
        appendRelease(&tAnswered->deferred, h);
        return;
    }
    postRelease(owner, h);
}

// On the owner's watch connection, read by its pool.
void Runtime::postRelease(const std::string& owner, const FrameHeader& h) {
    std::shared_ptr<Peer> peer;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mPeers.find(owner);
        if (it == mPeers.end()) return;  // gone: nothing to release
        peer = it->second;
    }
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> pl(peer->lock);
        ch = peer->ch;
    }
    if (ch == nullptr) return;
    if (Channel::post(ch, h, nullptr, {}, {}) == Channel::kOverflow) {
        warnOverflow(owner, 0);
        peerDied(owner);
    }
}

status_t Runtime::acquireRemote(const std::string& owner, uint64_t id) {
    FrameHeader h = makeHeader(kFrameAcquire);
    h.target = id;
    Frame reply;
    status_t st = roundTrip(owner, h, nullptr, {}, {}, &reply);
    if (st != OK) return st;
    closeAll(reply.fds);
    return reply.header.status;
}

// The reference is taken on the watch connection without waiting for the
// answer (an owner that never answers must not hold a pool thread); calls on
// the proxy wait for it (awaitAcquire), and a refusal makes the proxy dead.
bool Runtime::requestAcquire(const std::string& owner, uint64_t id) {
    std::shared_ptr<Peer> peer;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mPeers.find(owner);
        if (it == mPeers.end()) return false;
        peer = it->second;
    }
    FrameHeader h = makeHeader(kFrameAcquire);
    h.target = id;
    Channel::Result r;
    {
        std::lock_guard<std::mutex> pl(peer->lock);
        if (peer->ch == nullptr) return false;
        r = Channel::post(peer->ch, h, nullptr, {}, {});
        if (r == Channel::kSent) {
            peer->acquiring.push_back(id);
            std::lock_guard<std::mutex> g(mLock);
            mAcquiring[std::make_pair(owner, id)]++;
            mAcquiresPending++;
        }
    }
    if (r == Channel::kOverflow) {
        warnOverflow(owner, 0);
        peerDied(owner);
    }
    return r == Channel::kSent;
}

void Runtime::acquireAnswered(const std::string& owner, uint64_t id, bool refused) {
    sp<BpBinder> bp;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto pending = mAcquiring.find(std::make_pair(owner, id));
        if (pending != mAcquiring.end()) {
            if (--pending->second == 0) mAcquiring.erase(pending);
            mAcquiresPending--;
        }
        mAcquireCond.notify_all();
        if (!refused) return;
        auto it = mProxies.find(std::make_pair(owner, id));
        if (it != mProxies.end()) bp = it->second.promote();
        if (bp != nullptr && bp->mWireRefs > 0) bp->mWireRefs--;
    }
    if (bp != nullptr) bp->sendObituary();
}

// Answers on a watch connection; false when it is over.
void Runtime::awaitAcquire(const std::string& owner, uint64_t id) {
    if (mAcquiresPending.load() == 0) return;
    auto key = std::make_pair(owner, id);
    std::unique_lock<std::mutex> l(mLock);
    // Bounded: the answer comes through the pool, which may be all busy.
    mAcquireCond.wait_for(l, std::chrono::milliseconds(kSendTimeoutMs),
                          [&] { return mAcquiring.count(key) == 0; });
}

bool Runtime::readWatch(Source* src, uint32_t events) {
    std::shared_ptr<Peer> peer;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mPeers.find(src->watched);
        if (it != mPeers.end() && it->second->source == src) peer = it->second;
    }
    if (peer == nullptr) return false;
    ssize_t n = receiveInto(src->fd, &peer->dec, false);
    if (n == -EAGAIN || n == -EWOULDBLOCK) return !(events & (EPOLLHUP | EPOLLRDHUP | EPOLLERR));
    if (n <= 0) return false;
    for (;;) {
        Frame f;
        FrameDecoder::Result r = peer->dec.next(&f);
        if (r == FrameDecoder::kNeedMore) return true;
        closeAll(f.fds);
        if (r == FrameDecoder::kBad || f.header.type != kFrameReply) return false;
        uint64_t id;
        {
            std::lock_guard<std::mutex> pl(peer->lock);
            if (peer->acquiring.empty()) return false;
            id = peer->acquiring.front();
            peer->acquiring.pop_front();
        }
        acquireAnswered(src->watched, id, f.header.status != OK);
    }
}

status_t Runtime::flatten(const Parcel& p, const std::string& recipient,
                          std::vector<uint8_t>* records, std::vector<int>* fds,
                          uint32_t* count) {
    size_t n = p.objectCount();
    *count = static_cast<uint32_t>(n);
    if (n == 0) return OK;
    std::string self = selfName();
    for (size_t i = 0; i < n; ++i) {
        const Parcel::Object& o = p.objectAt(i);
        WireObject w;
        w.kind = static_cast<uint32_t>(o.kind);
        w.offset = static_cast<uint32_t>(o.offset);
        if (o.kind == Parcel::Object::kFd) {
            if (fds->size() >= kMaxFrameFds) return BAD_VALUE;
            w.id = fds->size();
            fds->push_back(o.fd);
        } else {
            IBinder* b = o.binder.get();
            if (b == nullptr) return BAD_VALUE;
            if (BpBinder* remote = b->remoteBinder()) {
                w.owner = remote->owner();
                w.id = remote->objectId();
            } else if (b->localBinder() != nullptr) {
                bool ok = false;
                w.id = exportLocal(b, recipient, &ok);
                if (!ok) return DEAD_OBJECT;
                w.owner = self;
                describeMemory(b, recipient, &w, fds);
            } else {
                return BAD_TYPE;
            }
        }
        encodeObject(w, records);
    }
    return OK;
}

// A block of a heap of ours travels with what maps the heap, so that the
// receiver need not ask for it: the record becomes a memory record.
void Runtime::describeMemory(IBinder* b, const std::string& recipient, WireObject* w,
                             std::vector<int>* fds) {
    auto* mem = dynamic_cast<IMemory*>(b);
    if (mem == nullptr || fds->size() >= kMaxFrameFds) return;
    ssize_t offset = 0;
    size_t size = 0;
    sp<IMemoryHeap> heap = mem->getMemory(&offset, &size);
    sp<IBinder> heapBinder = heap != nullptr ? IInterface::asBinder(heap) : nullptr;
    if (heapBinder == nullptr || heapBinder->localBinder() == nullptr) return;
    int fd = heap->getHeapID();
    uint64_t heapSize = heap->getSize();
    off_t heapOffset = heap->getOffset();
    if (fd < 0 || offset < 0 || heapSize == 0 || heapSize > kMaxHeapSize ||
        uint64_t(offset) > heapSize || size > heapSize - uint64_t(offset) || heapOffset < 0 ||
        heapOffset % 4096 != 0)
        return;
    bool ok = false;
    uint64_t heapId = exportLocal(heapBinder.get(), recipient, &ok);
    if (!ok) return;
    w->kind = kWireMemory;
    w->memory.heapId = heapId;
    w->memory.offset = uint64_t(offset);
    w->memory.size = size;
    w->memory.heapSize = heapSize;
    w->memory.heapOffset = uint64_t(heapOffset);
    w->memory.heapFlags = heap->getFlags();
    w->memory.fdIndex = uint32_t(fds->size());
    fds->push_back(fd);
}

// The heap of a block that came with its memory record, for the proxies.
void Runtime::receiveMemory(const WireObject& w, const sp<IBinder>& memory, Frame& f) {
    sp<IBinder> heap = proxyFor(w.owner, w.memory.heapId, true);
    HeapLayout layout;
    layout.size = w.memory.heapSize;
    layout.offset = w.memory.heapOffset;
    layout.flags = w.memory.heapFlags;
    noteHeap(heap.get(), f.fds[w.memory.fdIndex], layout);
    f.fds[w.memory.fdIndex] = -1;
    noteMemory(memory.get(), heap, w.memory.offset, w.memory.size);
}

status_t Runtime::unflatten(Frame& f, const std::string& sender, Parcel* out) {
    size_t len = 0, capacity = 0;
    if (f.objects.empty()) {
        uint8_t* bytes = f.data.release(&len, &capacity);
        return out->adoptIpcData(bytes, len, capacity, {});
    }
    std::vector<Parcel::Object> objs;
    objs.reserve(f.objects.size());
    std::string self = selfName();
    auto put32 = [&f](size_t at, int32_t v) { memcpy(f.data.data() + at, &v, 4); };
    for (const WireObject& w : f.objects) {
        Parcel::Object o;
        o.kind = w.kind == kWireFd ? Parcel::Object::kFd : Parcel::Object::kBinder;
        o.offset = w.offset;
        if (w.kind == kWireFd) {
            o.fd = f.fds[w.id];
            f.fds[w.id] = -1;
            o.ownsFd = true;
        } else if (w.owner == self) {
            o.binder = lookupLocal(w.id);
        } else {
            o.binder = proxyFor(w.owner, w.id, w.owner == sender);
            // Only the sender's own blocks come with their heap.
            if (w.kind == kWireMemory && w.owner == sender) receiveMemory(w, o.binder, f);
        }
        if (o.kind == Parcel::Object::kBinder && o.binder == nullptr) {
            // An object of ours that no longer exists reads as null.
            if (o.offset + 8 <= f.data.size() && memcmp(f.data.data() + o.offset, &o.kind, 4) == 0)
                put32(o.offset + 4, -1);
            continue;
        }
        // Table positions shift when entries were dropped above.
        if (o.offset + 8 <= f.data.size()) {
            int32_t idx;
            memcpy(&idx, f.data.data() + o.offset + 4, 4);
            if (idx == static_cast<int32_t>(&w - f.objects.data()))
                put32(o.offset + 4, static_cast<int32_t>(objs.size()));
        }
        objs.push_back(std::move(o));
    }
    closeAll(f.fds);
    // On failure the parcel closes the descriptors it was handed.
    uint8_t* bytes = f.data.release(&len, &capacity);
    return out->adoptIpcData(bytes, len, capacity, std::move(objs));
}

// ---------------------------------------------------------------------------
// Client calls.

status_t Runtime::roundTrip(const std::string& peer, const FrameHeader& h, const uint8_t* data,
                            const std::vector<uint8_t>& records, const std::vector<int>& fds,
                            Frame* replyOut) {
    // A synchronous call back to a process whose call this thread serves goes
    // to the thread waiting there for our reply.
    if (replyOut != nullptr) {
        if (Link* back = chainLinkTo(peer)) {
            if (!sendOn(*back, h, data, records, fds)) return DEAD_OBJECT;
            return awaitReply(*back, replyOut);
        }
    }
    IPCThreadState* ts = IPCThreadState::self();
    ThreadConnections* tc = ts->mConnections;
    OutConn* c = tc->find(peer);
    bool cached = c != nullptr;
    for (;;) {
        if (c == nullptr) {
            pid_t pid = 0;
            uid_t uid = 0;
            int fd = connectTo(peer, &pid, &uid);
            if (fd < 0) return DEAD_OBJECT;
            c = tc->add(peer, fd, pid, uid);
        }
        // This thread's own call waits for room on its connection, as on a
        // blocking socket; a pool thread never waits on one peer.
        Channel::Result r =
            Channel::post(c->ch, h, data, records, fds, tIsPoolThread ? 0 : kCallerSendWaitMs);
        if (r == Channel::kSent) break;
        if (r == Channel::kBusy) {
            lumo::logPrint(ANDROID_LOG_WARN, kTag,
                           "peer %s (pid %d) took nothing for %d ms; call not sent", peer.c_str(),
                           static_cast<int>(c->pid), kCallerSendWaitMs);
            // The references the frame would have given it are taken back.
            std::vector<WireObject> objs;
            if (h.objCount > 0 && decodeObjects(h, records.data(), records.size(), &objs)) {
                const std::string self = selfName();
                for (const WireObject& o : objs)
                    if (o.owner == self && o.id != 0) dropRefs(o.id, peer, 1);
            }
            return FAILED_TRANSACTION;
        }
        pid_t pid = c->pid;
        tc->drop(peer);
        c = nullptr;
        if (r == Channel::kOverflow) {
            warnOverflow(peer, pid);
            peerDied(peer);
            return DEAD_OBJECT;
        }
        // A kept connection may have broken while idle (the peer restarted):
        // nothing was delivered, so one fresh try.
        if (!cached) return DEAD_OBJECT;
        cached = false;
    }
    if (replyOut == nullptr) return OK;
    status_t st = awaitReply(*c, replyOut);
    if (st != OK) tc->drop(peer);
    return st;
}

status_t Runtime::awaitReply(Link& l, Frame* replyOut) {
    for (;;) {
        FrameDecoder::Result r = l.dec.next(replyOut);
        if (r == FrameDecoder::kGotFrame) {
            if (replyOut->header.type == kFrameReply) return OK;
            // The peer's thread may call or take references meanwhile.
            uint16_t type = replyOut->header.type;
            bool served = false;
            if (type == kFrameTransaction) {
                served = serveTransaction(l, *replyOut);
            } else if (type == kFrameAcquire) {
                serveAcquire(l, replyOut->header);
                served = true;
            } else if (type == kFrameRelease) {
                dropRefs(replyOut->header.target, l.peer, replyOut->header.code);
                served = true;
            }
            if (served) {
                closeAll(replyOut->fds);
                *replyOut = Frame();
                continue;
            }
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "unexpected frame from %s", l.peer.c_str());
            closeAll(replyOut->fds);
            l.ch->fail();
            return DEAD_OBJECT;
        }
        if (r == FrameDecoder::kBad) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "malformed reply from %s", l.peer.c_str());
            l.ch->fail();
            return DEAD_OBJECT;
        }
        ssize_t n = receiveInto(l.ch->fd(), &l.dec, true);
        // A connection served by the pool wakes up now and then (its receive
        // timeout); one of ours blocks.
        if (n == -EAGAIN || n == -EWOULDBLOCK) {
            if (mStopping.load()) return DEAD_OBJECT;
            continue;
        }
        if (n <= 0) {
            l.ch->fail();
            return DEAD_OBJECT;
        }
    }
}

bool Runtime::sendOn(Link& l, const FrameHeader& h, const uint8_t* data,
                     const std::vector<uint8_t>& records, const std::vector<int>& fds,
                     const std::vector<uint8_t>* lead) {
    Channel::Result r = Channel::post(l.ch, h, data, records, fds, 0, lead);
    if (r == Channel::kOverflow) warnOverflow(l.peer, l.pid);
    return r == Channel::kSent;
}

void Runtime::warnOverflow(const std::string& peer, pid_t pid) {
    lumo::logPrint(ANDROID_LOG_WARN, kTag,
                   "peer %s (pid %d) reads nothing: more than %zu frames or %zu bytes queued; "
                   "disconnected",
                   peer.empty() ? "?" : peer.c_str(), static_cast<int>(pid), kMaxQueuedFrames,
                   kMaxQueuedBytes);
}

status_t Runtime::transact(BpBinder* proxy, uint32_t code, const Parcel& data, Parcel* reply,
                           uint32_t flags) {
    // Without the proxy's lock: every thread calling the proxy reads it.
    if (!proxy->mAlive.load(std::memory_order_acquire)) {
        if (reply) reply->freeData();
        return DEAD_OBJECT;
    }
    const std::string& owner = proxy->mOwner;
    // The owner takes calls only once it counts our reference.
    awaitAcquire(owner, proxy->mId);
    std::vector<uint8_t> records;
    std::vector<int> fds;
    uint32_t count = 0;
    status_t st = flatten(data, owner, &records, &fds, &count);
    if (st != OK) {
        if (reply) reply->freeData();
        return st;
    }
    FrameHeader h = makeHeader(kFrameTransaction);
    h.code = code;
    h.flags = flags;
    h.target = proxy->mId;
    h.dataLen = static_cast<uint32_t>(data.dataSize());
    h.objCount = count;
    h.objBytes = static_cast<uint32_t>(records.size());
    h.fdCount = static_cast<uint32_t>(fds.size());
    bool oneway = (flags & IBinder::FLAG_ONEWAY) != 0;
    Frame f;
    st = roundTrip(owner, h, data.data(), records, fds, oneway ? nullptr : &f);
    if (st != OK || oneway) {
        if (reply) reply->freeData();
        return st;
    }
    if (f.header.status < 0 || reply == nullptr) {
        closeAll(f.fds);
        if (reply) reply->freeData();
        return f.header.status < 0 ? f.header.status : OK;
    }
    st = unflatten(f, owner, reply);
    if (st != OK) {
        reply->freeData();
        return st;
    }
    reply->setDataPosition(0);
    return OK;
}

// ---------------------------------------------------------------------------
// Server side.

void Runtime::addSource(Source* src) {
    {
        std::lock_guard<std::mutex> g(mSourceLock);
        mSources.insert(src);
    }
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.ptr = src;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, src->fd, &ev);
}

void Runtime::removeSource(Source* src) {
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, src->fd, nullptr);
    if (src->ownsFd) close(src->fd);
    {
        std::lock_guard<std::mutex> g(mSourceLock);
        mSources.erase(src);
    }
    delete src;
}

void Runtime::rearm(Source* src) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.ptr = src;
    epoll_ctl(mEpoll, EPOLL_CTL_MOD, src->fd, &ev);
}

void Runtime::startThreadPool() {
    ensureEndpoint();
    {
        std::lock_guard<std::mutex> g(mLock);
        if (mPoolStarted) return;
        mPoolStarted = true;
    }
    // Again, so that delivery also stops before the statics made since the
    // layer's first use are destroyed.
    registerAtExit();
    spawnThread(true);
}

void Runtime::registerAtExit() { atexit(&Runtime::atExit); }

void Runtime::joinThreadPool() {
    ensureEndpoint();
    {
        std::lock_guard<std::mutex> g(mLock);
        mPoolStarted = true;
    }
    poolLoop();
}

void Runtime::setMaxThreads(size_t n) {
    std::lock_guard<std::mutex> g(mLock);
    mMaxThreads = n;
    // A quarter of the pool (the first thread and the maximum on top of it).
    mShare = std::max<size_t>(2, (n + 1) / 4);
    std::lock_guard<std::mutex> l(mLoadLock);
    mOverflow = n + 1;
}

size_t Runtime::maxThreads() const {
    std::lock_guard<std::mutex> g(mLock);
    return mMaxThreads;
}

bool Runtime::becomeContextManager(const sp<IBinder>& object) {
    std::lock_guard<std::mutex> g(mLock);
    if (mBound || object == nullptr || object->localBinder() == nullptr) return false;
    mName = kContextName;
    mContextObject = object;
    if (!bindEndpointLocked()) {
        mContextObject = nullptr;
        mBindFailed = true;
        return false;
    }
    return true;
}

// The first pool thread always starts; more come while all are busy, up to
// the maximum on top of it.
void Runtime::spawnThread(bool first) {
    size_t index;
    {
        std::lock_guard<std::mutex> g(mLock);
        if ((!first && mSpawned >= mMaxThreads + 1 + mOverflow) || mStopping) return;
        index = ++mSpawned;
    }
    std::thread([this, index] {
        char name[16];
        snprintf(name, sizeof name, "binder:%zu", index);
        pthread_setname_np(pthread_self(), name);
        poolLoop();
    }).detach();
}

void Runtime::poolLoop() {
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
            handleEvent(static_cast<Source*>(ev.data.ptr), ev.events);
        }
        setDelivering(false);
    }
}

bool Runtime::delivering(const PoolThread* except) {
    std::lock_guard<std::mutex> g(mPoolThreadsLock);
    for (const PoolThread* t : mPoolThreads)
        if (t != except && t->delivering.load()) return true;
    return false;
}

void Runtime::park() {
    std::unique_lock<std::mutex> l(mParkLock);
    for (;;) mParkCond.wait(l);
}

void Runtime::atExit() {
    Runtime* rt = getIfExists();
    if (rt == nullptr || rt->mStopping.exchange(true)) return;
    uint64_t one = 1;
    ssize_t ignored = write(rt->mWakeFd, &one, sizeof one);
    (void)ignored;
    // Let deliveries in progress finish (briefly); the calling thread may be
    // one of them.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (rt->delivering(tPoolThread) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> g(rt->mLock);
    if (rt->mBound) unlink(rt->pathOf(rt->mName).c_str());
}

void Runtime::handleEvent(Source* src, uint32_t events) {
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
            pid_t pid = c->pid;
            if (!takeShare(c)) return;
            // The peer's calls held back meanwhile are served by this thread,
            // in its share, without a trip through epoll.
            do {
                serve(c);  // may delete c
            } while ((c = passShare(pid)) != nullptr);
            return;
        }
        case Source::kWatch: {
            if (readWatch(src, events)) {
                rearm(src);
                return;
            }
            std::string peer = src->watched;
            peerDied(peer);
            return;
        }
    }
}

bool Runtime::acceptConnections() {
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
            pid_t pid = 0;
            uid_t uid = 0;
            if (!peerAllowed(fd, &pid, &uid)) {
                lumo::logPrint(ANDROID_LOG_WARN, kTag,
                               "refused connection from pid %d uid %u", static_cast<int>(pid),
                               static_cast<unsigned>(uid));
                close(fd);
                continue;
            }
            {
                std::lock_guard<std::mutex> g(mLoadLock);
                PeerLoad& load = mLoads[pid];
                if (load.conns >= kMaxConnsPerPeer) {
                    if (!load.warned)
                        lumo::logPrint(ANDROID_LOG_WARN, kTag,
                                       "pid %d has %zu connections: refusing more",
                                       static_cast<int>(pid), load.conns);
                    load.warned = true;
                    close(fd);
                    continue;
                }
                load.conns++;
            }
            {
                std::lock_guard<std::mutex> g(mLock);
                if (mAcceptWarned)
                    lumo::logPrint(ANDROID_LOG_INFO, kTag, "accepting connections again");
                mAcceptWarned = false;
            }
            timeval tv{0, kStickyMs * 1000};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            auto* c = new ServerConn(fd, pid, uid);
            {
                std::lock_guard<std::mutex> g(mLoadLock);
                c->load = &mLoads[pid];
            }
            addSource(c);
        }
        if (!any) return true;
    }
}

// Each waiting client is accepted into the slot of a reserve descriptor and
// shut down, its descriptor kept as the reserve for the next. Another thread
// may take a slot in between: that costs one reserve, not the refusing.
void Runtime::refuseWaiting(int listenFd) {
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

void Runtime::topUpReserves() {
    std::lock_guard<std::mutex> g(mReserveLock);
    topUpReservesLocked();
}

void Runtime::topUpReservesLocked() {
    while (mReserves.size() < kReserveFds) {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        mReserves.push_back(fd);
    }
}

void Runtime::tick() {
    if (mAcceptPaused.exchange(false)) {
        topUpReserves();
        std::lock_guard<std::mutex> g(mLock);
        for (Source* l : mListeners) rearm(l);
    }
    int64_t limit = nowMs() - kFrameTimeLimitMs;
    std::lock_guard<std::mutex> g(mSourceLock);
    for (Source* src : mSources) {
        if (src->kind != Source::kServer) continue;
        auto* c = static_cast<ServerConn*>(src);
        int64_t since = c->partialSinceMs.load();
        if (since == 0 || since > limit || c->dropped.exchange(true)) continue;
        lumo::logPrint(ANDROID_LOG_WARN, kTag,
                       "peer %s (pid %d) left a frame incomplete for %d ms; disconnected",
                       c->peer.empty() ? "?" : c->peer.c_str(), static_cast<int>(c->pid),
                       kFrameTimeLimitMs);
        // Its serving thread sees the end and drops it.
        shutdown(c->fd, SHUT_RDWR);
    }
}

bool Runtime::charge(ServerConn* c) {
    size_t bytes = c->dec.buffered();
    size_t fds = c->dec.heldFds();
    if (bytes == 0)
        c->partialSinceMs = 0;
    else if (c->partialSinceMs.load() == 0)
        c->partialSinceMs = nowMs();
    // Nothing held beyond what is charged already (a connection between
    // whole frames): the peer's load and its bounds stand, no lock.
    if (bytes == c->chargedBytes && fds == c->chargedFds) return true;
    const char* bound = nullptr;
    {
        std::lock_guard<std::mutex> g(mLoadLock);
        PeerLoad& load = mLoads[c->pid];
        load.bytes = load.bytes - c->chargedBytes + bytes;
        load.fds = load.fds - c->chargedFds + fds;
        c->chargedBytes = bytes;
        c->chargedFds = fds;
        if (fds > kMaxConnHeldFds)
            bound = "descriptors on one connection";
        else if (load.fds > kMaxPeerHeldFds)
            bound = "descriptors";
        else if (load.bytes > kMaxPeerBufferBytes)
            bound = "bytes of incomplete frames";
    }
    if (bound == nullptr) return true;
    lumo::logPrint(ANDROID_LOG_WARN, kTag, "peer %s (pid %d) holds too many %s; disconnected",
                   c->peer.empty() ? "?" : c->peer.c_str(), static_cast<int>(c->pid), bound);
    return false;
}

void Runtime::dropServer(ServerConn* c) {
    std::string peer = c->hello ? c->peer : std::string();
    closeServer(c);
    if (!peer.empty()) peerDied(peer);
}

bool Runtime::takeShare(ServerConn* c) {
    std::lock_guard<std::mutex> g(mLoadLock);
    PeerLoad& load = *c->load;
    if (load.serving >= mShare.load()) {
        if (mOverflowServing >= mOverflow) {
            load.held.push_back(c);
            load.heldCount++;
            return false;
        }
        mOverflowServing++;
        load.overflow++;
    }
    load.serving++;
    return true;
}

Runtime::ServerConn* Runtime::passShare(pid_t pid) {
    std::lock_guard<std::mutex> g(mLoadLock);
    auto it = mLoads.find(pid);
    if (it == mLoads.end()) return nullptr;
    PeerLoad& load = it->second;
    if (!load.held.empty()) {
        ServerConn* next = load.held.front();
        load.held.pop_front();
        load.heldCount--;
        return next;
    }
    if (load.overflow > 0) {
        load.overflow--;
        mOverflowServing--;
    }
    load.serving--;
    if (load.conns == 0 && load.serving == 0) mLoads.erase(it);
    return nullptr;
}

void Runtime::closeServer(ServerConn* c) {
    flushDeferred(*c);  // its peer may live on
    {
        std::lock_guard<std::mutex> g(mLoadLock);
        auto it = mLoads.find(c->pid);
        if (it != mLoads.end()) {
            PeerLoad& load = it->second;
            load.bytes -= c->chargedBytes;
            load.fds -= c->chargedFds;
            if (--load.conns == 0 && load.serving == 0)
                mLoads.erase(it);
            else if (load.conns < kMaxConnsPerPeer)
                load.warned = false;
        }
    }
    c->ch->fail();
    removeSource(c);
}


void Runtime::serve(ServerConn* c) {
    ssize_t n = receiveInto(c->fd, &c->dec, false);
    for (;;) {
        if (n == -EAGAIN) break;
        if (n == -EPROTO) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                           "too many descriptors from pid %d; disconnected", static_cast<int>(c->pid));
            closeServer(c);
            return;
        }
        bool eof = n <= 0;
        for (;;) {
            if (mStopping.load()) return;  // left disarmed: nothing more is delivered
            Frame f;
            FrameDecoder::Result r = c->dec.next(&f);
            if (r == FrameDecoder::kNeedMore) break;
            if (r == FrameDecoder::kBad || !handleFrame(c, f)) {
                closeAll(f.fds);
                lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                               "malformed frame from pid %d; disconnected", static_cast<int>(c->pid));
                closeServer(c);
                return;
            }
            closeAll(f.fds);
            if (c->ch->failed()) {
                // It does not take what we send (or is gone): as good as dead.
                dropServer(c);
                return;
            }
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
        // a blocked read saves the trip through epoll.
        // The rest of a frame begun is read at once, bounded by SO_RCVTIMEO.
        // Not while its peer has calls held back.
        if ((mIdle.load() == 0 || c->load->heldCount.load() > 0) && !c->dec.inFrame()) break;
        setDelivering(false);
        n = receiveInto(c->fd, &c->dec, true);  // SO_RCVTIMEO bounds the wait
        setDelivering(true);
        if (n == -EWOULDBLOCK) n = -EAGAIN;
    }
    // Releases still waiting for a reply go the usual way.
    flushDeferred(*c);
    rearm(c);
}

void Runtime::sendReply(Link& l, status_t status, const Parcel* reply,
                        const std::vector<uint8_t>* lead) {
    FrameHeader h = makeHeader(kFrameReply);
    std::vector<uint8_t> records;
    std::vector<int> fds;
    uint32_t count = 0;
    if (status == OK && reply != nullptr) {
        status_t st = flatten(*reply, l.peer, &records, &fds, &count);
        if (st != OK) {
            status = st;
            records.clear();
            fds.clear();
            count = 0;
        }
    }
    h.status = status;
    if (status == OK && reply != nullptr) {
        h.dataLen = static_cast<uint32_t>(reply->dataSize());
        h.objCount = count;
        h.objBytes = static_cast<uint32_t>(records.size());
        h.fdCount = static_cast<uint32_t>(fds.size());
    }
    sendOn(l, h, h.dataLen ? reply->data() : nullptr, records, fds, lead);
}

void Runtime::flushDeferred(Link& l) {
    if (l.deferred.empty()) return;
    std::vector<uint8_t> pending;
    pending.swap(l.deferred);
    for (size_t at = 0; at + sizeof(FrameHeader) <= pending.size(); at += sizeof(FrameHeader)) {
        FrameHeader h;
        memcpy(&h, pending.data() + at, sizeof h);
        postRelease(l.peer, h);
    }
}

bool Runtime::serveTransaction(Link& l, Frame& f, bool deferReleases) {
    const FrameHeader& h = f.header;
    bool oneway = (h.flags & IBinder::FLAG_ONEWAY) != 0;
    // Only what the peer holds a reference to (or the context object).
    sp<IBinder> target = lookupTarget(l, h.target);
    Parcel data;
    if (unflatten(f, l.peer, &data) != OK) return false;
    if (target == nullptr) {
        if (!oneway) sendReply(l, DEAD_OBJECT, nullptr);
        return true;
    }
    if (h.code == IBinder::PING_TRANSACTION) {
        if (!oneway) sendReply(l, OK, nullptr);
        return true;
    }
    IPCThreadState* ts = IPCThreadState::self();
    pid_t savedPid = ts->mCallingPid;
    uid_t savedUid = ts->mCallingUid;
    ts->mCallingPid = l.pid;
    ts->mCallingUid = l.uid;
    Parcel reply;
    if (oneway) {
        target->transact(h.code, data, &reply, h.flags);
        ts->mCallingPid = savedPid;
        ts->mCallingUid = savedUid;
        return true;
    }
    {
        ChainEntry chain(&l);
        status_t st = target->transact(h.code, data, &reply, h.flags);
        ts->mCallingPid = savedPid;
        ts->mCallingUid = savedUid;
        // Releases of the peer's objects dropped meanwhile, and those left
        // from its last call, go ahead of the reply in the same write.
        std::vector<uint8_t>& lead = chain.releases;
        if (!l.deferred.empty()) {
            lead.insert(lead.begin(), l.deferred.begin(), l.deferred.end());
            l.deferred.clear();
        }
        sendReply(l, st < 0 ? st : OK, st < 0 ? nullptr : &reply, lead.empty() ? nullptr : &lead);
    }
    // The request and reply go after the reply is out; on a pool connection
    // the releases this makes wait for the next reply.
    Link* saved = tAnswered;
    tAnswered = deferReleases ? &l : nullptr;
    data.freeData();
    reply.freeData();
    tAnswered = saved;
    return true;
}

void Runtime::serveAcquire(Link& l, const FrameHeader& h) {
    bool known = false;
    sp<IBinder> live;  // released after the lock
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mLocals.find(h.target);
        if (it != mLocals.end()) {
            LocalEntry& e = it->second;
            live = e.strong != nullptr ? e.strong : e.weak.promote();
            uint32_t& refs = e.refs[l.peer];
            known = live != nullptr && refs < kMaxRefsPerPeer;
            if (known) {
                e.strong = live;
                refs++;
            } else if (refs == 0) {
                e.refs.erase(l.peer);
            }
        }
    }
    if (known && !watch(l.peer)) {
        dropRefs(h.target, l.peer, 1);
        known = false;
    }
    sendReply(l, known ? OK : DEAD_OBJECT, nullptr);
}

bool Runtime::handleFrame(ServerConn* c, Frame& f) {
    const FrameHeader& h = f.header;
    if (!c->hello) {
        if (h.type != kFrameHello || h.objCount != 0 ||
            !validEndpointName(reinterpret_cast<const char*>(f.data.data()), f.data.size()))
            return false;
        std::string claimed(reinterpret_cast<const char*>(f.data.data()), f.data.size());
        if (!claimHolds(claimed, c->pid, c->uid)) {
            lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d uid %u is not endpoint %s; refused",
                           static_cast<int>(c->pid), static_cast<unsigned>(c->uid),
                           claimed.c_str());
            return false;
        }
        c->peer = std::move(claimed);
        c->hello = true;
        return true;
    }
    switch (h.type) {
        case kFrameTransaction:
            return serveTransaction(*c, f, true);
        case kFrameAcquire:
            serveAcquire(*c, h);
            return true;
        case kFrameRelease:
            dropRefs(h.target, c->peer, h.code);
            return true;
        default:
            return false;
    }
}

void Runtime::peerDied(const std::string& name) {
    std::vector<sp<BpBinder>> proxies;
    std::vector<sp<IBinder>> released;
    std::shared_ptr<Peer> peer;
    sp<BpBinder> contextProxy;
    {
        std::lock_guard<std::mutex> g(mLock);
        if (name == kContextName) contextProxy = mContextProxy;
        auto pit = mPeers.find(name);
        if (pit != mPeers.end()) {
            peer = pit->second;
            mPeers.erase(pit);
        }
        for (auto it = mAcquiring.lower_bound(std::make_pair(name, uint64_t(0)));
             it != mAcquiring.end() && it->first.first == name;) {
            mAcquiresPending -= it->second;
            it = mAcquiring.erase(it);
        }
        mAcquireCond.notify_all();
        for (auto it = mProxies.lower_bound(std::make_pair(name, uint64_t(0)));
             it != mProxies.end() && it->first.first == name; ++it) {
            sp<BpBinder> bp = it->second.promote();
            if (bp != nullptr) {
                bp->mWireRefs = 0;
                proxies.push_back(bp);
            }
        }
        mRefsDropped.fetch_add(1);
        for (auto& entry : mLocals) {
            entry.second.refs.erase(name);
            if (entry.second.refs.empty() && entry.second.strong != nullptr)
                released.push_back(std::move(entry.second.strong));
        }
    }
    if (peer) {
        std::lock_guard<std::mutex> pl(peer->lock);
        if (peer->ch != nullptr) {
            peer->ch->fail();
            removeSource(peer->source);
            peer->ch = nullptr;
            peer->source = nullptr;
        }
    }
    for (auto& bp : proxies) bp->sendObituary();
    // The service manager's proxy outlives it: a new one may start.
    if (contextProxy != nullptr) contextProxy->sendObituary(true);
    proxies.clear();
    released.clear();
}

}  // namespace transport
}  // namespace android
