// What arrived with a shared-memory block from another process, kept beside
// the proxies until their IMemory and IMemoryHeap read it: for a block's
// proxy, where it lies in which heap, and the references to that heap its
// owner handed with it; for a heap of another process, its descriptor and
// layout, or its mapping. No proxy of the heap is made for a block: the
// heap's record is shared by the blocks of it known here and by a proxy of
// the heap, once one is asked for, and its mapping goes with the last of
// them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include <binder/IBinder.h>

namespace android {
namespace transport {

class Runtime;

struct HeapLayout {
    uint64_t size = 0;
    uint64_t offset = 0;
    uint32_t flags = 0;
};

// A heap's mapping in this process, with the descriptor it was made from.
struct HeapMapping {
    void* base = nullptr;
    size_t size = 0;
    int fd = -1;
    HeapLayout layout;
};

// A proxy of a heap (the first argument of these two): its mapping, made
// now from the descriptor handed over with one of its blocks when it has
// none yet; false when neither is here (or it cannot be mapped).
bool mapHandedHeap(IBinder* heap, HeapMapping* out);
// Hands over a mapping of `heap` (its memory and descriptor now kept here
// until the heap's last block and proxy go); false when one is kept
// already, and `m` stays the caller's.
bool adoptMapping(IBinder* heap, const HeapMapping& m);

// Where `block` lies in its heap, when it came with it.
bool findMemory(IBinder* block, uint64_t* offset, uint64_t* size);
// The block's start in its heap's mapping (made now if need be), and where
// it lies: false when it came without its heap or that cannot be mapped;
// `*out` is null when the block does not lie inside the mapping.
bool blockPointer(IBinder* block, void** out, uint64_t* offset, uint64_t* size);
// The proxy of the heap `block` came with (made the first time: one of the
// heap's references handed with the block becomes the proxy's); null when
// it came without one.
sp<IBinder> heapOfBlock(IBinder* block);

// References of `rt` on an object of a proxy's owner, to be released by
// the caller, of runtime `rt`.
struct OwnerRelease {
    Runtime* rt = nullptr;
    uint64_t id = 0;
    uint32_t count = 0;
};
// A proxy is gone, or rests (`keep`: its entry stays, empty, for its next
// coming): drops what its entry held, releases the heap's references a
// block still held (or leaves those of `heap->rt` to the caller), and unmaps
// a heap whose last block or proxy it was.
void forgetHandover(IBinder* proxy, bool keep = false, OwnerRelease* heap = nullptr);

// The tables' locks (and the heap proxies' cache), held across fork.
void handoverForkLock();
void handoverForkUnlock();
void heapCacheForkLock();  // of IMemory
void heapCacheForkUnlock();

// The frame conversion's hook. A local object that is a block of one of our
// heaps, with what the receiver needs to map the heap itself: only a heap
// whose layout lies inside its file (checked once for a MemoryHeapBase),
// since the receiver maps it as told.
struct BlockOfHeap {
    sp<IBinder> heap;
    int fd = -1;  // the heap's, not owned
    uint64_t offset = 0;
    uint64_t size = 0;
    HeapLayout layout;
};
bool describeBlock(IBinder* local, BlockOfHeap* out);
// A block (a proxy of `owner`'s) that came so, with one reference to the
// heap `heapId` for us: the heap's record keeps `fd` (owned) and layout
// until it is mapped, the block's entry where it lies and that reference.
void acceptBlock(Runtime& rt, IBinder* block, const std::string& owner, uint64_t heapId, int fd,
                 const HeapLayout& layout, uint64_t offset, uint64_t size);

}  // namespace transport
}  // namespace android
