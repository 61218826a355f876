// The transfer block of one connection's direction: a sealed memfd of its
// sender's, through which a large frame body passes instead of the socket.
//
// Its first page holds the state word; the body lies from the next page on.
// The sender writes a body only while the word says free and sets it busy
// (release) before the frame goes; the receiver copies the body out and
// stores free (release). Nobody ever waits on the word: a busy block sends
// the frame the socket's way.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace android {
namespace transport {

// Bodies of this many bytes and more go through the block.
constexpr size_t kBlockBodyMin = 64 * 1024;
// The most body one block holds (kMaxFrameData).
constexpr size_t kMaxBlockBody = 1024 * 1024;
// Bytes of blocks one process owns at most; past it, bodies take the socket.
constexpr size_t kMaxOwnedBlockBytes = 32 * 1024 * 1024;

constexpr uint32_t kBlockFree = 0;
constexpr uint32_t kBlockBusy = 1;

// Bytes of blocks this process owns now.
size_t ownedBlockBytes();

// The sender's side, used under its channel's lock.
class OwnBlock {
public:
    OwnBlock() = default;
    ~OwnBlock();
    OwnBlock(const OwnBlock&) = delete;
    OwnBlock& operator=(const OwnBlock&) = delete;

    // Where a body of `n` bytes goes, when the block is free (made, or
    // replaced by a larger one, as needed); null when it is busy, would pass
    // the process's bound or cannot be made.
    uint8_t* claim(size_t n);
    // The body is written: busy until the receiver has copied it.
    void markBusy();
    // The frame was not sent after all.
    void markFree();
    uint32_t generation() const { return mGen; }
    // The block's descriptor while the peer has not been sent it, else -1;
    // announced() once a frame carrying it went or was queued.
    int unannounced() const { return mFd; }
    void announced();

private:
    void drop();

    uint8_t* mMap = nullptr;
    size_t mSize = 0;
    int mFd = -1;
    uint32_t mGen = 0;
    pid_t mPid = 0;  // the process that mapped it (a forked child does not have it)
};

// The receiver's side: the peer's current block, mapped.
class PeerBlock {
public:
    PeerBlock() = default;
    ~PeerBlock();
    PeerBlock(const PeerBlock&) = delete;
    PeerBlock& operator=(const PeerBlock&) = delete;

    // Takes `fd` (closed whatever comes) as the peer's block of generation
    // `gen`, replacing the current one, once it passes the checks: a memfd
    // that cannot shrink or grow, of a page-rounded size holding the header
    // page and `body` bytes, at most the header page and kMaxBlockBody.
    bool adopt(int fd, uint32_t gen, size_t body);
    bool mapped() const { return mMap != nullptr; }
    // Bytes mapped (0 without a block).
    size_t size() const { return mSize; }
    uint32_t generation() const { return mGen; }
    // Copies `n` bytes of body to `dst` and frees the block; false when
    // past its capacity or not busy.
    bool copyOut(uint8_t* dst, size_t n);

private:
    void drop();

    uint8_t* mMap = nullptr;
    size_t mSize = 0;
    uint32_t mGen = 0;
    pid_t mPid = 0;
};

}  // namespace transport
}  // namespace android
