// The thread pool and what it serves: one epoll set holding the listening
// sockets, the connections peers opened to us, our watch connections, a
// wake-up and a timer. A thread takes one event at a time (each source is
// armed for one event, EPOLLONESHOT), handles it, and rearms the source; only
// that thread closes the source meanwhile, so a thread that finds a
// connection dead elsewhere shuts its socket down and leaves the rest to it.
//
// Peers are kept within bounds by uid (a uid's processes together): the pool
// threads its connections occupy, further threads beyond that share, its
// connections, and the bytes and descriptors held for its incomplete frames
// (the bytes with its transfer blocks mapped here); the bytes also by process.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Link.h"

namespace android {
namespace transport {

class Runtime;
struct Session;

constexpr size_t kMaxConnsPerPid = 512;                    // further ones refused
constexpr size_t kMaxConnsPerUid = 1024;
constexpr size_t kMaxUidBufferBytes = 32 * 1024 * 1024;    // of incomplete frames and peers' blocks
constexpr size_t kMaxHeldBytes = 64 * 1024 * 1024;         // all uids together
constexpr size_t kMaxConnHeldFds = 2 * kMaxFrameFds;       // received, not yet taken
constexpr size_t kMaxUidHeldFds = 256;
constexpr int kFrameTimeLimitMs = 10000;  // for a frame begun, from its first byte
// A frame still coming after kMinRateAfterMs must have come at this rate.
constexpr int kMinRateAfterMs = 1000;
constexpr size_t kMinFrameRate = 1024;  // bytes per second
constexpr int kTickMs = 250;            // checks of the above; accept back-off

struct Source {
    enum Kind { kListen, kWake, kServer, kWatch, kTimer };
    Source(Kind k, int f, bool owns) : kind(k), fd(f), ownsFd(owns) {}
    virtual ~Source() = default;
    const Kind kind;
    const int fd;
    const bool ownsFd;  // else a channel closes it
    // Bumped (release) before the source is armed, read (acquire) by the
    // thread its event wakes: what the last thread did with the source
    // happens before what the next one does, as the kernel orders it anyway,
    // in a form the thread sanitizer sees too.
    std::atomic<uint32_t> handoff{0};
};

class Pool {
public:
    explicit Pool(Runtime& rt);
    ~Pool();  // never runs: the layer lives to the end

    void start();  // the first pool thread; more come while all are busy
    void join();   // this thread serves too; returns only at exit
    bool started() const;
    void setMaxThreads(size_t n);
    size_t maxThreads() const;
    static bool onPoolThread();
    // Whether this pool thread may run on one CPU only (looked at as it
    // takes connections, now and then).
    static bool onOneCpu();

    void addListener(int fd);
    // s's watch connection, read by the pool; closeWatch may be called by
    // any thread (see above), once per session.
    Source* addWatch(const std::shared_ptr<Session>& s);
    void closeWatch(Session& s);

    // Exit: delivery stops (pool threads park), briefly waiting for those
    // in progress.
    void stop();
    bool stopping() const { return mStopping.load(); }

    // In a forked child: the parent's sockets closed, nothing else touched.
    void forkLock();
    void forkUnlock();
    void forkChildClose();

    struct PoolThread;
    struct ServerConn;

private:
    struct Share;
    struct ProcLoad;
    class UntimedWait;

    void spawnThread(bool first);
    void loop();
    void handleEvent(Source* src, uint32_t events);
    void addSource(Source* src);
    void removeSource(Source* src);  // and deletes it
    void rearm(Source* src);
    // Puts a source taken out of the set back, armed; false when the set
    // refuses it (the source is then still the caller's).
    bool rejoin(Source* src);
    // Arms src for one event with epoll_ctl `op` (MOD or ADD); false when
    // the set refuses it.
    bool arm(Source* src, int op);
    bool acceptConnections();  // false while accepting is paused
    bool admit(int fd);
    void refuseWaiting(int listenFd);
    void topUpReserves();
    void topUpReservesLocked();
    void tick();
    void serve(ServerConn* c);
    // Sets or clears c's receive timeout for the waits between its calls.
    void limitWait(ServerConn* c, bool limited);
    bool helloFrom(ServerConn* c, Frame& f);
    // Charges c's held bytes and descriptors; false past a bound (logged).
    bool charge(ServerConn* c);
    bool recharge(ServerConn* c, size_t bytes, size_t fds);  // when they changed
    void closeServer(ServerConn* c);
    void dropServer(ServerConn* c);  // closes, and the peer counts as dead
    // A pool thread for c, unless its process or uid has its share already
    // and no thread beyond the shares is free to it (then c waits, disarmed).
    // *beyond: the thread is one beyond the shares.
    bool takeShare(ServerConn* c, bool* beyond);
    // After serving one of a process's connections: its next one held back
    // (which keeps the thread), else one its uid's other processes hold back,
    // else the thread is given back.
    ServerConn* passShare(ProcLoad* proc, Share* share, bool* beyond);
    bool delivering(const PoolThread* except);
    void park();

    Runtime& mRt;
    int mEpoll = -1;
    int mWakeFd = -1;
    int mTimerFd = -1;

    mutable std::mutex mLock;  // below
    bool mStarted = false;
    size_t mMaxThreads = 15;
    size_t mSpawned = 0;
    std::vector<Source*> mListeners;
    bool mAcceptWarned = false;

    // Pool threads one process may occupy (a quarter of the pool); one uid's
    // processes together twice that.
    std::atomic<size_t> mShare{4};

    std::mutex mLoadLock;  // below; a leaf
    // Threads beyond the shares (as many as the pool), for calls past a
    // share while one is free; a uid takes at most half of them, a process
    // a quarter.
    size_t mBeyond = 16;
    size_t mBeyondServing = 0;
    size_t mHeldConns = 0;  // waiting for a thread, all uids
    std::unordered_map<uid_t, Share*> mShares;  // never freed: few uids
    std::unordered_map<pid_t, std::unique_ptr<ProcLoad>> mProcs;
    size_t mHeldBytes = 0;  // all uids
    std::atomic<bool> mTrim{false};  // give memory back at the next tick

    static constexpr size_t kReserveFds = 2;
    std::mutex mReserveLock;
    std::vector<int> mReserves;
    std::atomic<bool> mAcceptPaused{false};

    std::mutex mSourceLock;  // the set; taken last
    std::unordered_set<Source*> mSources;

    std::atomic<int> mIdle{0};
    std::atomic<size_t> mUntimed{0};  // threads holding an untimed wait
    std::mutex mPoolThreadsLock;
    std::vector<PoolThread*> mPoolThreads;  // pool threads never end
    std::atomic<bool> mStopping{false};
    std::mutex mParkLock;
    std::condition_variable mParkCond;
};

}  // namespace transport
}  // namespace android
