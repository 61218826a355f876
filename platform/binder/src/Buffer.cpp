/*
 * Hands out message blocks and keeps freed larger ones for reuse, with ByteBuffer as their
 * move-only owner. allocBuffer() tries the calling thread's pool before the system, and
 * freeBuffer() offers a block to the pool of whichever thread frees it. The pools are thread-local
 * and need no lock; the byte total across them is the shared, atomic part. The capacity from
 * allocBuffer() must be given back to freeBuffer(), which uses it to choose the path and keep the
 * totals right.
 */
#include "Buffer.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "CallPath.h"

namespace android {
namespace transport {

namespace {

constexpr size_t kPoolSlots = 4;
constexpr size_t kPoolBytes = 4 * 1024 * 1024;
// All threads' pools together: past it a block goes back to the system.
constexpr size_t kAllPoolsBytes = 16 * 1024 * 1024;
constexpr size_t kPage = 4096;

// Counts idle blocks only: a block leaves the total when it is handed out.
std::atomic<size_t> gPooled{0};

// Trivially destructible, so usable until the thread's very end; the key's
// destructor empties it and marks it dead, after which blocks go to malloc.
struct Pool {
    uint8_t* block[kPoolSlots];
    size_t cap[kPoolSlots];
    size_t bytes;
    bool registered;
    bool dead;
};

thread_local Pool tPool;
pthread_key_t gPoolKey;
pthread_once_t gPoolKeyOnce = PTHREAD_ONCE_INIT;

void drainPool(void* arg) {
    Pool* pool = static_cast<Pool*>(arg);
    for (size_t i = 0; i < kPoolSlots; ++i) {
        // An empty slot holds null and a cap of 0, so it passes through here without effect.
        free(pool->block[i]);
        gPooled -= pool->cap[i];
        pool->block[i] = nullptr;
        pool->cap[i] = 0;
    }
    pool->bytes = 0;
    pool->dead = true;
}

void makePoolKey() { pthread_key_create(&gPoolKey, &drainPool); }

Pool* pool() {
    Pool* p = &tPool;
    if (p->dead) return nullptr;
    if (!p->registered) {
        pthread_once(&gPoolKeyOnce, &makePoolKey);
        // The key's destructor runs only for threads that set a non-null value, so each thread
        // registers its pool on first use.
        pthread_setspecific(gPoolKey, p);
        p->registered = true;
    }
    return p;
}

}  // namespace

uint8_t* allocBuffer(size_t want, size_t* capacity) {
    if (want < kPooledMin) {
        // Zero bytes still allocate one, so that null means out of memory; the reported capacity
        // stays 0.
        auto* p = static_cast<uint8_t*>(malloc(want == 0 ? 1 : want));
        *capacity = p != nullptr ? want : 0;
        return p;
    }
    if (Pool* pl = pool()) {
        size_t best = kPoolSlots;
        for (size_t i = 0; i < kPoolSlots; ++i) {
            // Best fit: with blocks of 8192, 65536 and 16384 and a want of 10000, the 16384 one is
            // taken and reported whole.
            if (pl->block[i] != nullptr && pl->cap[i] >= want &&
                (best == kPoolSlots || pl->cap[i] < pl->cap[best]))
                best = i;
        }
        if (best != kPoolSlots) {
            uint8_t* p = pl->block[best];
            *capacity = pl->cap[best];
            pl->bytes -= pl->cap[best];
            gPooled -= pl->cap[best];
            pl->block[best] = nullptr;
            pl->cap[best] = 0;
            return p;
        }
    }
    // The rounding below first adds kPage - 1, which would wrap for a want near SIZE_MAX. Normally
    // 5000 becomes 8192.
    if (want > SIZE_MAX - kPage) {
        *capacity = 0;
        return nullptr;
    }
    // Page-aligned, so that a copy between two blocks keeps its offset in
    // the page (a copy 8 to 24 bytes off is many times slower on some CPUs).
    size_t cap = (want + kPage - 1) / kPage * kPage;
    void* p = nullptr;
    if (posix_memalign(&p, kPage, cap) != 0) p = nullptr;
    *capacity = p != nullptr ? cap : 0;
    return static_cast<uint8_t*>(p);
}

LUMO_CALL_PATH_LEAF
void freeBuffer(uint8_t* p, size_t capacity) {
    if (p == nullptr) return;
    Pool* pl = capacity >= kPooledMin ? pool() : nullptr;
    if (pl != nullptr) {
        // Keep it in a free slot, else in place of a smaller block.
        size_t slot = kPoolSlots;
        for (size_t i = 0; i < kPoolSlots; ++i) {
            if (pl->block[i] == nullptr) {
                slot = i;
                break;
            }
            // Among smaller blocks the smallest gives way: with 8192, 16384, 32768 and 65536 held,
            // a freed 20480 replaces 8192. If none is smaller, the new block goes to the system.
            if (pl->cap[i] < capacity && (slot == kPoolSlots || pl->cap[i] < pl->cap[slot]))
                slot = i;
        }
        if (slot != kPoolSlots) {
            size_t freed = pl->block[slot] != nullptr ? pl->cap[slot] : 0;
            // The replaced block's bytes are taken off before comparing. A block over kPoolBytes
            // can never pass, whatever the pool holds.
            if (pl->bytes - freed + capacity <= kPoolBytes &&
                gPooled.load() - freed + capacity <= kAllPoolsBytes) {
                free(pl->block[slot]);
                gPooled += capacity;
                gPooled -= freed;
                pl->bytes = pl->bytes - freed + capacity;
                pl->block[slot] = p;
                pl->cap[slot] = capacity;
                return;
            }
        }
    }
    free(p);
}

ByteBuffer::ByteBuffer(ByteBuffer&& o) noexcept
    : mData(std::exchange(o.mData, nullptr)),
      mSize(std::exchange(o.mSize, 0)),
      mCapacity(std::exchange(o.mCapacity, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& o) noexcept {
    // On a self-move, reset() would free the very block about to be taken.
    if (this != &o) {
        reset();
        mData = std::exchange(o.mData, nullptr);
        mSize = std::exchange(o.mSize, 0);
        mCapacity = std::exchange(o.mCapacity, 0);
    }
    return *this;
}

bool ByteBuffer::resize(size_t n) {
    // Shrinking keeps the block and its capacity, so growing again within it needs no allocation
    // or copy.
    if (n > mCapacity) {
        size_t cap = 0;
        uint8_t* p = allocBuffer(n, &cap);
        if (p == nullptr) return false;
        if (mSize > 0) memcpy(p, mData, mSize);
        // The old block goes only after the new one is obtained and filled, which leaves the
        // buffer intact when allocation fails.
        freeBuffer(mData, mCapacity);
        mData = p;
        mCapacity = cap;
    }
    mSize = n;
    return true;
}

LUMO_CALL_PATH_LEAF
void ByteBuffer::reset() {
    freeBuffer(mData, mCapacity);
    mData = nullptr;
    mSize = 0;
    mCapacity = 0;
}

// The caller becomes the owner and must keep the capacity, not just the size, for freeBuffer().
uint8_t* ByteBuffer::release(size_t* size, size_t* capacity) {
    *size = mSize;
    *capacity = mCapacity;
    mSize = 0;
    mCapacity = 0;
    return std::exchange(mData, nullptr);
}

}  // namespace transport
}  // namespace android
