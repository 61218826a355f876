// The process-wide side of the socket transport: endpoint, peers, the table
// of local objects that peers reference, proxies, and the pool's event loop.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/Parcel.h>

#include "Channel.h"
#include "Frame.h"

namespace android {
namespace transport {

// Well-known endpoint of the service manager.
constexpr const char* kContextName = "servicemanager";
// References one peer may hold on one object.
constexpr uint32_t kMaxRefsPerPeer = 1u << 30;

// What one peer (a process) may make a serving process hold: past a bound the
// offending connection is dropped and the peer counts as dead.
constexpr size_t kMaxConnsPerPeer = 512;                    // further ones refused
constexpr size_t kMaxPeerBufferBytes = 32 * 1024 * 1024;    // of frames in progress
constexpr size_t kMaxConnHeldFds = 2 * kMaxFrameFds;       // received, not yet taken
constexpr size_t kMaxPeerHeldFds = 256;
constexpr int kFrameTimeLimitMs = 10000;  // for a frame begun but not complete
constexpr int kTickMs = 250;              // checks of the above; accept back-off

// A connection with one peer, in either direction: what is written goes
// through the channel, what is read through the decoder.
struct Link {
    std::shared_ptr<Channel> ch;
    FrameDecoder dec;
    std::string peer;  // its endpoint name
    pid_t pid = 0;
    uid_t uid = 0;
    // The last call's target, valid while no peer dropped a reference since
    // (Runtime::mRefsDropped unchanged): the peer still holds it.
    uint64_t heldId = 0;
    uint64_t heldGen = ~uint64_t(0);
    wp<IBinder> held;
    // Releases to the peer that wait for the next reply on this link.
    std::vector<uint8_t> deferred;
};

// A connection this thread opened to a peer for its own calls: it writes the
// request and reads the reply itself, serving the calls the peer makes back
// into this thread's chain meanwhile.
struct OutConn : Link {};

// Forks seen in this process's line (a child's count is its parent's + 1).
unsigned forkCount();

class ThreadConnections {
public:
    ThreadConnections() : mForks(forkCount()) {}
    OutConn* find(const std::string& peer);
    OutConn* add(const std::string& peer, int fd, pid_t pid, uid_t uid);
    void drop(const std::string& peer);

private:
    unsigned mForks;  // forkCount() when made: a forked child starts afresh
    std::unordered_map<std::string, std::unique_ptr<OutConn>> mConns;
};

class Runtime {
public:
    // Created on first use, never destroyed.
    static Runtime* get();
    static Runtime* getIfExists();

    // Client side.
    status_t transact(BpBinder* proxy, uint32_t code, const Parcel& data, Parcel* reply,
                      uint32_t flags);
    sp<IBinder> contextObject();
    // Makes sure death of `owner` will be noticed; false when it is gone.
    bool watch(const std::string& owner);
    void proxyDestroyed(BpBinder* proxy);

    // Pool.
    void startThreadPool();
    void joinThreadPool();
    void setMaxThreads(size_t n);
    size_t maxThreads() const;
    bool becomeContextManager(const sp<IBinder>& object);

    std::string selfName();

    struct PoolThread;
    const std::string& directory() const { return mDir; }

private:
    struct Source;
    struct ServerConn;
    struct Peer;
    // A local object that peers know by id. It is held strongly while some
    // peer holds references, and weakly after, so that it still reads as
    // itself when it comes home later (a reply may overtake a release).
    struct LocalEntry {
        wp<IBinder> weak;
        sp<IBinder> strong;
        std::unordered_map<std::string, uint32_t> refs;  // per peer endpoint
    };

    Runtime();
    bool ensureEndpoint();
    bool bindEndpointLocked();
    int connectTo(const std::string& name, pid_t* pid = nullptr, uid_t* uid = nullptr);
    bool peerAllowed(int fd, pid_t* pid, uid_t* uid) const;
    std::string pathOf(const std::string& name) const;
    // Whether the peer with these credentials is the process endpoint `name`
    // stands for.
    bool claimHolds(const std::string& name, pid_t pid, uid_t uid);

    // Parcel <-> frame.
    status_t flatten(const Parcel& p, const std::string& recipient,
                     std::vector<uint8_t>* records, std::vector<int>* fds, uint32_t* count);
    status_t unflatten(Frame& f, const std::string& sender, Parcel* out);
    void describeMemory(IBinder* b, const std::string& recipient, WireObject* w,
                        std::vector<int>* fds);
    void receiveMemory(const WireObject& w, const sp<IBinder>& memory, Frame& f);
    uint64_t exportLocal(IBinder* local, const std::string& recipient, bool* ok);
    void dropRefs(uint64_t id, const std::string& peer, uint32_t count);
    void sweepLocked(std::vector<sp<IBinder>>* release);
    sp<IBinder> lookupLocal(uint64_t id);
    // The object `id` when `peer` holds a reference to it.
    sp<IBinder> lookupHeld(uint64_t id, const std::string& peer);
    sp<IBinder> lookupTarget(Link& l, uint64_t id);
    uint64_t newObjectIdLocked();
    sp<IBinder> proxyFor(const std::string& owner, uint64_t id, bool firstParty);
    status_t acquireRemote(const std::string& owner, uint64_t id);
    bool requestAcquire(const std::string& owner, uint64_t id);
    void acquireAnswered(const std::string& owner, uint64_t id, bool refused);
    void awaitAcquire(const std::string& owner, uint64_t id);
    bool readWatch(Source* src, uint32_t events);
    void warnOverflow(const std::string& peer, pid_t pid);
    void sendRelease(const std::string& owner, uint64_t id, uint32_t count);
    status_t roundTrip(const std::string& peer, const FrameHeader& h, const uint8_t* data,
                       const std::vector<uint8_t>& records, const std::vector<int>& fds,
                       Frame* replyOut);
    // Reads from `l` until the reply comes, serving the calls that arrive
    // before it.
    status_t awaitReply(Link& l, Frame* replyOut);
    // Posts a frame on `l`; false when its channel failed or overflowed (the
    // latter logged, naming the peer).
    // `lead`: whole frames written ahead of this one, in the same write.
    bool sendOn(Link& l, const FrameHeader& h, const uint8_t* data,
                const std::vector<uint8_t>& records, const std::vector<int>& fds,
                const std::vector<uint8_t>* lead = nullptr);
    // A transaction from the peer of `l`; false when it is malformed.
    // deferReleases: l is a pool connection, whose serving thread sends what
    // l.deferred holds (flushDeferred) before it leaves l.
    bool serveTransaction(Link& l, Frame& f, bool deferReleases = false);
    void flushDeferred(Link& l);
    void postRelease(const std::string& owner, const FrameHeader& h);
    // Takes a reference for the peer of `l` and answers.
    void serveAcquire(Link& l, const FrameHeader& h);

    // Event loop.
    void poolLoop();
    void spawnThread(bool first);
    void handleEvent(Source* src, uint32_t events);
    bool acceptConnections();  // false while accepting is paused
    void refuseWaiting(int listenFd);
    void topUpReserves();
    void topUpReservesLocked();
    void tick();
    // Charges c's held bytes and descriptors to its peer; false past a bound
    // (logged).
    bool charge(ServerConn* c);
    void dropServer(ServerConn* c);  // closes, and the peer counts as dead
    void serve(ServerConn* c);
    bool handleFrame(ServerConn* c, Frame& f);
    void sendReply(Link& l, status_t status, const Parcel* reply,
                   const std::vector<uint8_t>* lead = nullptr);
    void closeServer(ServerConn* c);
    void peerDied(const std::string& name);
    void rearm(Source* src);
    void addSource(Source* src);
    void removeSource(Source* src);  // and deletes it
    void park();
    // Whether a pool thread other than `except` is delivering.
    bool delivering(const PoolThread* except);
    static void atExit();
    static void forkPrepare();
    static void forkParent();
    static void forkChild();
    static void registerAtExit();

    std::string mDir;
    uid_t mDirOwner;
    bool mForeign;  // another uid owns mDir
    std::vector<uid_t> mAllowedUids;
    int mEpoll = -1;
    int mWakeFd = -1;

    mutable std::mutex mLock;  // everything below
    std::string mName;
    bool mBound = false;
    bool mBindFailed = false;
    std::vector<Source*> mListeners;
    sp<IBinder> mContextObject;
    sp<BpBinder> mContextProxy;
    uint64_t mNextId = 1;
    size_t mSweepAt = 64;
    std::unordered_map<uint64_t, LocalEntry> mLocals;
    std::unordered_map<IBinder*, uint64_t> mLocalIds;
    std::map<std::pair<std::string, uint64_t>, wp<BpBinder>> mProxies;
    std::unordered_map<std::string, std::shared_ptr<Peer>> mPeers;
    // Acquires sent from pool threads whose answer has not come yet.
    std::map<std::pair<std::string, uint64_t>, int> mAcquiring;
    std::condition_variable mAcquireCond;
    std::atomic<int> mAcquiresPending{0};
    bool mPoolStarted = false;
    size_t mMaxThreads = 15;
    std::atomic<size_t> mShare{4};  // pool threads one peer may occupy
    // Threads on top of the pool for calls beyond their peer's share (as
    // many as the pool), while any is free; under mLoadLock.
    size_t mOverflow = 16;
    size_t mOverflowServing = 0;
    size_t mSpawned = 0;

    // What each client process holds here (by pid).
    struct PeerLoad {
        size_t conns = 0;
        size_t bytes = 0;
        size_t fds = 0;
        bool warned = false;
        size_t serving = 0;               // pool threads on its connections
        size_t overflow = 0;              // of them, overflow threads
        std::deque<ServerConn*> held;     // ready, beyond its share of the pool
        std::atomic<size_t> heldCount{0};
    };
    // A pool thread for c, unless its peer has its share already (then c
    // waits, disarmed, for one of them).
    bool takeShare(ServerConn* c);
    // After serving one of pid's connections: the next one held back, which
    // keeps the share; else the share is given back.
    ServerConn* passShare(pid_t pid);
    std::mutex mLoadLock;
    std::unordered_map<pid_t, PeerLoad> mLoads;
    int mTimerFd = -1;
    // Freed one at a time to refuse connections when out of descriptors.
    static constexpr size_t kReserveFds = 2;
    std::mutex mReserveLock;
    std::vector<int> mReserves;
    std::atomic<bool> mAcceptPaused{false};
    bool mAcceptWarned = false;  // under mLock

    std::mutex mSourceLock;
    std::unordered_set<Source*> mSources;  // all registered with epoll

    std::atomic<int> mIdle{0};
    std::atomic<uint64_t> mRefsDropped{0};  // bumped when a peer's last reference goes
    std::mutex mPoolThreadsLock;
    std::vector<PoolThread*> mPoolThreads;  // pool threads never end
    std::atomic<bool> mStopping{false};
    std::mutex mParkLock;
    std::condition_variable mParkCond;
};

}  // namespace transport
}  // namespace android
