#include "Channel.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "CallPath.h"

namespace android {
namespace transport {

namespace {

// A large frame is written on by its sender while the peer drains the socket,
// waiting up to this long at a time for room; only once the peer stops taking
// is the rest queued (copied) for the writer thread.
constexpr size_t kDrainAtLeast = 64 * 1024;
constexpr int kDrainWaitMs = 5;

bool waitWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = poll(&p, 1, kDrainWaitMs);
    } while (r < 0 && errno == EINTR);
    return r == 1 && (p.revents & POLLOUT) != 0;
}

// The parts of a message from byte `skip` on.
int slice(const uint8_t* const* parts, const size_t* lens, int count, size_t skip, iovec* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (skip >= lens[i]) {
            skip -= lens[i];
            continue;
        }
        out[n].iov_base = const_cast<uint8_t*>(parts[i] + skip);
        out[n].iov_len = lens[i] - skip;
        skip = 0;
        ++n;
    }
    return n;
}

std::atomic<unsigned> gForks{0};
// Bytes queued on all channels of the process.
std::atomic<size_t> gQueuedTotal{0};

}  // namespace

unsigned forkCount() { return gForks.load(std::memory_order_relaxed); }
void noteFork() { gForks.fetch_add(1); }

// The thread that writes queued chunks as their sockets drain, with an epoll
// set of its own (one per process: a forked child makes a new one).
class ChannelWriter {
public:
    static ChannelWriter* get() {
        std::lock_guard<std::mutex> g(sLock);
        if (sWriter == nullptr || sWriter->mForks != forkCount()) sWriter = new ChannelWriter();
        return sWriter;
    }

    // Wakes the writer once when ch's socket takes more; ch's lock is held.
    void arm(const std::shared_ptr<Channel>& ch) {
        {
            std::lock_guard<std::mutex> g(mLock);
            if (ch->mId == 0) {
                ch->mId = mNextId++;
                mChannels[ch->mId] = ch;
            }
        }
        epoll_event ev{};
        ev.events = EPOLLOUT | EPOLLONESHOT;
        ev.data.u64 = ch->mId;
        if (!ch->mInSet || epoll_ctl(mEpoll, EPOLL_CTL_MOD, ch->fd(), &ev) != 0)
            epoll_ctl(mEpoll, EPOLL_CTL_ADD, ch->fd(), &ev);
        ch->mInSet = true;
        ch->mArmed = true;
    }

    // Out of the set once nothing waits: else each read of the peer would
    // run the set's wake-up callback for nothing. ch's lock is held.
    void leave(Channel* ch) {
        epoll_ctl(mEpoll, EPOLL_CTL_DEL, ch->fd(), nullptr);
        ch->mInSet = false;
    }

    void forget(Channel* ch) {
        epoll_ctl(mEpoll, EPOLL_CTL_DEL, ch->fd(), nullptr);
        std::lock_guard<std::mutex> g(mLock);
        mChannels.erase(ch->mId);
    }

    unsigned forks() const { return mForks; }

private:
    ChannelWriter() : mForks(forkCount()) {
        mEpoll = epoll_create1(EPOLL_CLOEXEC);
        std::thread([this] {
            pthread_setname_np(pthread_self(), "binder-writer");
            loop();
        }).detach();
    }

    void loop() {
        for (;;) {
            epoll_event evs[16];
            int n = epoll_wait(mEpoll, evs, 16, -1);
            if (n < 0 && errno != EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            for (int i = 0; i < n; ++i) {
                std::shared_ptr<Channel> ch;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    auto it = mChannels.find(evs[i].data.u64);
                    if (it != mChannels.end()) ch = it->second.lock();
                }
                if (ch == nullptr) continue;
                std::lock_guard<FutexLock> l(ch->mLock);
                ch->mArmed = false;
                if (ch->mFailed) {
                    leave(ch.get());
                    continue;
                }
                if (!ch->flushLocked()) {
                    ch->clearLocked();
                    ch->mFailed = true;
                    leave(ch.get());
                } else if (!ch->mQueue.empty()) {
                    arm(ch);
                } else {
                    leave(ch.get());
                }
            }
        }
    }

    friend void channelForkLock();
    friend void channelForkUnlock();
    static std::mutex sLock;
    static ChannelWriter* sWriter;  // never destroyed: the thread runs to exit

    const unsigned mForks;
    int mEpoll = -1;
    std::mutex mLock;
    std::unordered_map<uint64_t, std::weak_ptr<Channel>> mChannels;
    uint64_t mNextId = 1;
};

std::mutex ChannelWriter::sLock;
ChannelWriter* ChannelWriter::sWriter = nullptr;

void startChannelWriter() { ChannelWriter::get(); }

void channelForkLock() {
    ChannelWriter::sLock.lock();
    if (ChannelWriter::sWriter != nullptr) ChannelWriter::sWriter->mLock.lock();
}

void channelForkUnlock() {
    if (ChannelWriter::sWriter != nullptr) ChannelWriter::sWriter->mLock.unlock();
    ChannelWriter::sLock.unlock();
}

bool Channel::roomLocked(size_t bytes, size_t fds) const {
    return mQueue.size() < kMaxQueuedFrames && mQueuedBytes + bytes <= kMaxQueuedBytes &&
           mQueuedFds + fds <= kMaxQueuedFds &&
           gQueuedTotal.load() + bytes <= kMaxQueuedTotal &&
           (mAccount == nullptr || mAccount->bytes.load() + bytes <= kMaxAccountQueuedBytes);
}

void Channel::chargeLocked(long long bytes) {
    mQueuedBytes = size_t((long long)mQueuedBytes + bytes);
    gQueuedTotal.fetch_add(size_t(bytes));
    if (mAccount != nullptr) mAccount->bytes.fetch_add(size_t(bytes));
}

Channel::Channel(int fd) : mFd(fd), mForks(forkCount()) {}

Channel::~Channel() {
    // In a forked child the writer's set is the parent's: leave it alone.
    if (mId != 0 && mForks == forkCount()) ChannelWriter::get()->forget(this);
    clearLocked();
    if (mFd >= 0) close(mFd);
}

void Channel::clearLocked() {
    for (Chunk& c : mQueue)
        for (int fd : c.fds) close(fd);
    mQueue.clear();
    chargeLocked(-(long long)mQueuedBytes);
    mQueuedFds = 0;
    mRoom.notify_all();
}

void Channel::fail() {
    std::lock_guard<FutexLock> l(mLock);
    clearLocked();
    mFailed = true;
}

LUMO_CALL_PATH
bool Channel::failed() { return mFailed.load(std::memory_order_acquire); }

size_t Channel::queuedBytes() {
    std::lock_guard<FutexLock> l(mLock);
    return mQueuedBytes;
}

LUMO_CALL_PATH
Channel::Result Channel::post(const std::shared_ptr<Channel>& ch, const FrameHeader& h,
                              const uint8_t* data, const std::vector<uint8_t>& records,
                              const std::vector<int>& fds, int waitMs,
                              const std::vector<uint8_t>* lead) {
    if (records.empty() && fds.empty()) {
        if (h.dataLen >= kBlockBodyMin) return postBlock(ch, h, data, waitMs, lead);
        if (lead == nullptr) return postPlain(ch, h, data, waitMs);
    }
    Channel& c = *ch;
    std::unique_lock<FutexLock> l(c.mLock);
    size_t sent = 0;
    // A small frame with objects, nothing queued or leading, taken whole at once.
    if (lead == nullptr && c.mQueue.empty() && !c.mFailed &&
        size_t(h.dataLen) + records.size() < kDrainAtLeast) {
        iovec iov[3];
        int n = 0;
        iov[n++] = {const_cast<FrameHeader*>(&h), sizeof h};
        if (h.dataLen > 0) iov[n++] = {const_cast<uint8_t*>(data), h.dataLen};
        if (!records.empty()) iov[n++] = {const_cast<uint8_t*>(records.data()), records.size()};
        ssize_t r = sendParts(c.mFd, iov, n, fds.data(), fds.size(), false);
        if (r == ssize_t(sizeof h + h.dataLen + records.size())) return kSent;
        if (r > 0) sent = size_t(r);  // the rest as below
    }
    return postRest(ch, l, h, data, records, fds, waitMs, lead, sent);
}

LUMO_CALL_PATH
Channel::Result Channel::postPlain(const std::shared_ptr<Channel>& ch, const FrameHeader& h,
                                   const uint8_t* data, int waitMs) {
    static const std::vector<uint8_t> kNoRecords;
    static const std::vector<int> kNoFds;
    static_assert(kBlockBodyMin >= kDrainAtLeast, "a body for the block is never sent at once");
    if (h.dataLen >= kBlockBodyMin) return postBlock(ch, h, data, waitMs, nullptr);
    Channel& c = *ch;
    std::unique_lock<FutexLock> l(c.mLock);
    size_t sent = 0;
    // The usual frame: small, nothing queued, taken whole at once.
    if (c.mQueue.empty() && !c.mFailed && h.dataLen < kDrainAtLeast) {
        iovec iov[2] = {{const_cast<FrameHeader*>(&h), sizeof h},
                        {const_cast<uint8_t*>(data), h.dataLen}};
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = h.dataLen > 0 ? 2 : 1;
        ssize_t r = sendOnce(c.mFd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);  // on any failure, again below
        if (r == ssize_t(sizeof h + h.dataLen)) return kSent;
        if (r > 0) sent = size_t(r);
    }
    return postRest(ch, l, h, data, kNoRecords, kNoFds, waitMs, nullptr, sent);
}

// The body goes through the block while it is free, else on the socket; the
// frame then goes as any other (sent at once, or queued).
Channel::Result Channel::postBlock(const std::shared_ptr<Channel>& ch, const FrameHeader& h,
                                   const uint8_t* data, int waitMs,
                                   const std::vector<uint8_t>* lead) {
    static const std::vector<uint8_t> kNoRecords;
    static const std::vector<int> kNoFds;
    Channel& c = *ch;
    std::unique_lock<FutexLock> l(c.mLock);
    uint8_t* body = c.mFailed ? nullptr : c.mBlock.claim(h.dataLen);
    if (body == nullptr) return postRest(ch, l, h, data, kNoRecords, kNoFds, waitMs, lead, 0);
    memcpy(body, data, h.dataLen);
    c.mBlock.markBusy();
    FrameHeader bh = h;
    bh.reserved = kFrameInBlock;
    bh.pad = c.mBlock.generation();
    const int fd = c.mBlock.unannounced();
    bh.fdCount = fd >= 0 ? 1 : 0;
    const std::vector<int> fds = fd >= 0 ? std::vector<int>{fd} : kNoFds;
    Result r = postRest(ch, l, bh, nullptr, kNoRecords, fds, waitMs, lead, 0);
    if (r == kBusy)
        c.mBlock.markFree();  // nothing went
    else if (r == kSent && fd >= 0)
        c.mBlock.announced();
    return r;
}

// Out of line, so that the usual frame's path above stays short.
Channel::Result Channel::postRest(const std::shared_ptr<Channel>& ch,
                                  std::unique_lock<FutexLock>& l, const FrameHeader& h,
                                  const uint8_t* data, const std::vector<uint8_t>& records,
                                  const std::vector<int>& fds, int waitMs,
                                  const std::vector<uint8_t>* lead, size_t sent) {
    Channel& c = *ch;
    constexpr int kParts = 4;
    const uint8_t* parts[kParts] = {lead != nullptr ? lead->data() : nullptr,
                                    reinterpret_cast<const uint8_t*>(&h), data, records.data()};
    const size_t lens[kParts] = {lead != nullptr ? lead->size() : 0, sizeof h, wireDataLen(h),
                                 records.size()};
    const size_t total = lens[0] + lens[1] + lens[2] + lens[3];
    std::chrono::steady_clock::time_point deadline{};  // set when a wait begins
    for (;;) {
        if (c.mFailed) return kFailed;
        if (c.mQueue.empty()) {
            while (sent < total) {
                iovec iov[kParts];
                int n = slice(parts, lens, kParts, sent, iov);
                // A large frame goes in blocking sends, bounded by the
                // socket's send timeout (5 s on a thread's own connection,
                // 20 ms on one a peer opened); a small one never blocks.
                bool block = total >= kDrainAtLeast;
                ssize_t r = sent == 0 ? sendParts(c.mFd, iov, n, fds.data(), fds.size(), block)
                                      : sendParts(c.mFd, iov, n, nullptr, 0, block);
                if (r == -EAGAIN || r == -EWOULDBLOCK) {
                    if (total >= kDrainAtLeast && waitWritable(c.mFd)) continue;
                    break;
                }
                if (r < 0) {
                    c.clearLocked();
                    c.mFailed = true;
                    return kFailed;
                }
                sent += size_t(r);
            }
            if (sent == total) return kSent;
        }
        // A frame begun always fits: it found the queue empty and is at most
        // one frame.
        size_t queuedFds = sent == 0 ? fds.size() : 0;
        if (c.roomLocked(total - sent, queuedFds)) break;
        if (waitMs <= 0 || sent > 0) {
            c.clearLocked();
            c.mFailed = true;
            return kOverflow;
        }
        auto now = std::chrono::steady_clock::now();
        if (deadline == std::chrono::steady_clock::time_point{})
            deadline = now + std::chrono::milliseconds(waitMs);
        if (now >= deadline) return kBusy;
        c.mRoom.wait_until(l, deadline);
    }
    size_t queuedFds = sent == 0 ? fds.size() : 0;
    Chunk chunk;
    chunk.bytes.reserve(total - sent);
    iovec iov[kParts];
    int n = slice(parts, lens, kParts, sent, iov);
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = static_cast<const uint8_t*>(iov[i].iov_base);
        chunk.bytes.insert(chunk.bytes.end(), p, p + iov[i].iov_len);
    }
    for (size_t i = 0; i < queuedFds; ++i) {
        int dup = fcntl(fds[i], F_DUPFD_CLOEXEC, 0);
        if (dup < 0) {
            for (int d : chunk.fds) close(d);
            c.clearLocked();
            c.mFailed = true;
            return kFailed;
        }
        chunk.fds.push_back(dup);
    }
    c.chargeLocked((long long)chunk.bytes.size());
    c.mQueuedFds += chunk.fds.size();
    c.mQueue.push_back(std::move(chunk));
    if (!c.mArmed) ChannelWriter::get()->arm(ch);
    return kSent;
}

bool Channel::flushLocked() {
    while (!mQueue.empty()) {
        Chunk& c = mQueue.front();
        iovec iov{c.bytes.data() + c.sent, c.bytes.size() - c.sent};
        ssize_t r = sendParts(mFd, &iov, 1, c.fds.data(), c.fds.size(), false);
        if (r == -EAGAIN || r == -EWOULDBLOCK) return true;
        if (r < 0) return false;
        for (int fd : c.fds) close(fd);
        mQueuedFds -= c.fds.size();
        c.fds.clear();
        c.sent += size_t(r);
        if (c.sent < c.bytes.size()) continue;
        chargeLocked(-(long long)c.bytes.size());
        mQueue.pop_front();
        mRoom.notify_all();
    }
    return true;
}

}  // namespace transport
}  // namespace android
