// A stream socket to one peer with a queue of what waits to be written on it.
//
// Writing never blocks the caller: what the socket does not take at once is
// queued and sent by the writer thread as the peer reads. A peer that stops
// reading fills only its own queue; past the bounds below the channel fails
// and its owner drops the connection, unless the poster chose to wait for
// room (a thread's own call on its own connection).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Frame.h"
#include "FutexLock.h"

namespace android {
namespace transport {

// Bounds of one channel's queue, of those of one account (a uid's
// connections), and of all queues of the process.
constexpr size_t kMaxQueuedBytes = 4 * 1024 * 1024;
constexpr size_t kMaxQueuedFrames = 1024;
constexpr size_t kMaxQueuedFds = 256;
constexpr size_t kMaxAccountQueuedBytes = 32 * 1024 * 1024;
constexpr size_t kMaxQueuedTotal = 64 * 1024 * 1024;

struct QueueAccount {
    std::atomic<size_t> bytes{0};
};

// Forks seen in this process's line (a child's count is its parent's + 1):
// a channel made before a fork leaves the writer alone in the child.
unsigned forkCount();
void noteFork();
// The writer's locks, held across fork.
void channelForkLock();
void channelForkUnlock();

class Channel {
public:
    explicit Channel(int fd);
    ~Channel();  // closes the socket and the descriptors still queued
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    int fd() const { return mFd; }

    enum Result { kSent = 0, kFailed = -1, kOverflow = -2, kBusy = -3 };
    // Sends one frame whole or queues what is left of it; the descriptors
    // stay the caller's. kOverflow when the queue would pass its bounds and
    // kFailed when the socket failed: the channel is then failed for good.
    // With waitMs > 0 a full queue makes the caller wait up to that long for
    // room instead; kBusy when none came (nothing sent, the channel intact).
    // `lead`, when given, holds whole frames without descriptors that go
    // ahead of this one in the same write.
    static Result post(const std::shared_ptr<Channel>& ch, const FrameHeader& h,
                       const uint8_t* data, const std::vector<uint8_t>& records,
                       const std::vector<int>& fds, int waitMs = 0,
                       const std::vector<uint8_t>* lead = nullptr);
    // post() of a frame without records, descriptors or lead.
    static Result postPlain(const std::shared_ptr<Channel>& ch, const FrameHeader& h,
                            const uint8_t* data, int waitMs);
    // Drops what is queued; later posts fail.
    void fail();
    bool failed();
    size_t queuedBytes();
    // Charges what waits on this channel to `a` too (it outlives the
    // channel); before anything is queued.
    void setAccount(QueueAccount* a) { mAccount = a; }

private:
    friend class ChannelWriter;
    // post() of a frame without records or descriptors whose body may go
    // through the transfer block.
    __attribute__((noinline)) static Result postBlock(const std::shared_ptr<Channel>& ch,
                                                      const FrameHeader& h, const uint8_t* data,
                                                      int waitMs, const std::vector<uint8_t>* lead);
    // post() past its first send: `sent` bytes of the frame went out.
    __attribute__((noinline)) static Result postRest(
        const std::shared_ptr<Channel>& ch, std::unique_lock<FutexLock>& l,
        const FrameHeader& h, const uint8_t* data, const std::vector<uint8_t>& records,
        const std::vector<int>& fds, int waitMs, const std::vector<uint8_t>* lead, size_t sent);
    struct Chunk {
        std::vector<uint8_t> bytes;
        size_t sent = 0;
        std::vector<int> fds;  // owned; they go with the chunk's first byte
    };
    // Writes queued chunks until the socket is full; false on a socket error.
    bool flushLocked();
    void clearLocked();
    bool roomLocked(size_t bytes, size_t fds) const;
    void chargeLocked(long long bytes);

    // What a send reads first, together: the socket, the lock, the state
    // and the queue's ends.
    const int mFd;
    std::atomic<bool> mFailed{false};  // written under mLock
    bool mArmed = false;  // registered with the writer for one wake-up
    bool mInSet = false;  // in the writer's epoll set (armed or not)
    FutexLock mLock;
    std::deque<Chunk> mQueue;
    const unsigned mForks;
    size_t mQueuedBytes = 0;
    size_t mQueuedFds = 0;
    uint64_t mId = 0;
    QueueAccount* mAccount = nullptr;
    std::condition_variable_any mRoom;  // the queue shrank or the channel failed
    OwnBlock mBlock;  // large bodies to the peer, under mLock
};

// Starts this process's writer thread ahead of need (it takes a descriptor,
// which may be short when a channel first fills).
void startChannelWriter();

}  // namespace transport
}  // namespace android
