/*
 * Passes large bodies between two processes through shared memory. The sender calls claim(),
 * writes the body and calls markBusy(); the receiver maps the descriptor with adopt() and takes
 * the body with copyOut(), which frees the block for the next claim(). gOwned counts the senders'
 * blocks of the whole process. Both sides remember which process made the mapping, because a
 * forked child does not have it.
 */
#include "TransferBlock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace android {
namespace transport {

namespace {

// A lock inside the atomic would be private to each process and order nothing between them.
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the state word is shared between processes");

std::atomic<size_t> gOwned{0};

// A forked child owns none of its parent's blocks (they are not mapped there).
void forgetOwned() { gOwned.store(0, std::memory_order_relaxed); }
const bool kForkHandler = pthread_atfork(nullptr, nullptr, &forgetOwned) == 0;

size_t page() {
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

// With 4096-byte pages, 65537 becomes 69632 (17 pages).
size_t roundPage(size_t n) { return (n + page() - 1) / page() * page(); }

std::atomic<uint32_t>* word(uint8_t* map) { return reinterpret_cast<std::atomic<uint32_t>*>(map); }

// Maps a block shared, read-write, left out of forked children.
uint8_t* mapBlock(int fd, size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    madvise(p, size, MADV_DONTFORK);
    return static_cast<uint8_t*>(p);
}

}  // namespace

size_t ownedBlockBytes() {
    (void)kForkHandler;
    return gOwned.load(std::memory_order_relaxed);
}

OwnBlock::~OwnBlock() { drop(); }

void OwnBlock::drop() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
    // In a forked child this range may hold some other mapping by now, and gOwned was reset, so
    // subtracting could wrap it.
    if (mMap != nullptr && mPid == getpid()) {
        munmap(mMap, mSize);
        gOwned.fetch_sub(mSize, std::memory_order_relaxed);
    }
    mMap = nullptr;
    mSize = 0;
}

uint8_t* OwnBlock::claim(size_t n) {
    if (n > kMaxBlockBody) return nullptr;
    if (mMap != nullptr) {
        if (mPid != getpid()) return nullptr;  // a parent's, in a forked child
        // Acquire pairs with the release in copyOut(): the receiver has finished reading before
        // the body is overwritten.
        if (word(mMap)->load(std::memory_order_acquire) != kBlockFree) return nullptr;
        if (n <= mSize - page()) return mMap + page();
    }
    // Doubles up to the limit: 200000 bytes get a body of 262144.
    size_t body = kBlockBodyMin;
    while (body < n) body *= 2;
    if (body > kMaxBlockBody) body = kMaxBlockBody;
    const size_t size = page() + roundPage(body);
    // Reserved before the block is made, so threads claiming at once cannot pass the bound
    // together. The old block is still counted until drop(), hence the allowance of mSize.
    if (gOwned.fetch_add(size, std::memory_order_relaxed) + size > kMaxOwnedBlockBytes + mSize) {
        gOwned.fetch_sub(size, std::memory_order_relaxed);
        return nullptr;
    }
    int fd = memfd_create("binder-transfer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    uint8_t* map = nullptr;
    // The size is set before the seals, which forbid changing it afterwards.
    if (fd >= 0 && ftruncate(fd, off_t(size)) == 0 &&
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0)
        map = mapBlock(fd, size);
    if (map == nullptr) {
        if (fd >= 0) close(fd);
        gOwned.fetch_sub(size, std::memory_order_relaxed);
        return nullptr;
    }
    // Only now that the new block exists; a failure above leaves the old one usable.
    drop();
    mMap = map;
    mSize = size;
    mFd = fd;
    mPid = getpid();
    // Skips 0 on wrap-around, the value of a side that has had no block.
    if (++mGen == 0) mGen = 1;
    return mMap + page();  // free: a new file reads as zeros
}

void OwnBlock::markBusy() { word(mMap)->store(kBlockBusy, std::memory_order_release); }

void OwnBlock::markFree() { word(mMap)->store(kBlockFree, std::memory_order_release); }

void OwnBlock::announced() {
    // The mapping outlives its descriptor.
    if (mFd >= 0) close(mFd);
    mFd = -1;
}

PeerBlock::~PeerBlock() { drop(); }

void PeerBlock::drop() {
    if (mMap != nullptr && mPid == getpid()) munmap(mMap, mSize);
    mMap = nullptr;
    mSize = 0;
}

bool PeerBlock::adopt(int fd, uint32_t gen, size_t body) {
    const int seals = fcntl(fd, F_GET_SEALS);  // fails on anything but a memfd
    struct stat st {};
    const uint64_t most = page() + roundPage(kMaxBlockBody);
    // Seals are checked before the size is read, so the size cannot change afterwards.
    bool ok = seals >= 0 && (seals & (F_SEAL_SHRINK | F_SEAL_GROW)) == (F_SEAL_SHRINK | F_SEAL_GROW) &&
              fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              uint64_t(st.st_size) <= most;
    const size_t size = ok ? size_t(st.st_size) : 0;
    // The size > page() test comes first, so the subtraction cannot wrap.
    ok = ok && size % page() == 0 && size > page() && size - page() >= body;
    uint8_t* map = ok ? mapBlock(fd, size) : nullptr;
    close(fd);
    if (map == nullptr) return false;
    drop();
    mMap = map;
    mSize = size;
    mGen = gen;
    mPid = getpid();
    return true;
}

bool PeerBlock::copyOut(uint8_t* dst, size_t n) {
    if (mMap == nullptr || n > mSize - page()) return false;
    std::atomic<uint32_t>* w = word(mMap);
    if (w->load(std::memory_order_acquire) != kBlockBusy) return false;
    memcpy(dst, mMap + page(), n);
    // Only after the copy: from here on the sender may overwrite the body.
    w->store(kBlockFree, std::memory_order_release);
    return true;
}

}  // namespace transport
}  // namespace android
