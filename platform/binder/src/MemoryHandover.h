// What arrived with a shared-memory block from another process, kept beside
// the proxies until their IMemory and IMemoryHeap read it: the block's heap
// and place for the memory object's proxy, the heap's descriptor and layout
// for the heap's proxy. Without an entry those proxies ask their object.
// A heap's mapping lives here too, as long as the heap's proxy: a block's
// entry holds that proxy, so the mapping outlives every block of the heap
// still known here, not only the interfaces read from them.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <binder/IBinder.h>

namespace android {
namespace transport {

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

// What is known here to map `heap`: its mapping, made by an earlier proxy
// of it (kMapped, in `*mapping`), or the descriptor handed over with one of
// its blocks (kHanded: `*fd` is now the caller's, with the layout its owner
// vouched for).
enum class HeapKnown { kNothing, kMapped, kHanded };
HeapKnown findHeap(IBinder* heap, HeapMapping* mapping, int* fd, HeapLayout* layout);
// Hands over a mapping of `heap` (its memory and descriptor now kept here
// until the heap's proxy goes); false when one is kept already, and `m`
// stays the caller's.
bool adoptMapping(IBinder* heap, const HeapMapping& m);

// The mapping of `heap`, made now from the descriptor handed over with one
// of its blocks when it has none yet; false when neither is here (or it
// cannot be mapped).
bool mapHandedHeap(IBinder* heap, HeapMapping* out);

bool findMemory(IBinder* memory, sp<IBinder>* heap, uint64_t* offset, uint64_t* size);

// A proxy is gone: drops its entries, and unmaps a heap's mapping.
void forgetHandover(IBinder* proxy);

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
// A block that came so: its heap's proxy keeps `fd` (owned) and layout for
// the heap's IMemoryHeap, the block's proxy where it lies in the heap.
void acceptBlock(IBinder* block, const sp<IBinder>& heap, int fd, const HeapLayout& layout,
                 uint64_t offset, uint64_t size);

}  // namespace transport
}  // namespace android
