// What arrived with a shared-memory block from another process, kept beside
// the proxies until their IMemory and IMemoryHeap read it: the block's heap
// and place for the memory object's proxy, the heap's descriptor and layout
// for the heap's proxy. Without an entry those proxies ask their object.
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

// Keeps `fd` (owned) for `heap` unless one is kept or the heap is mapped.
void noteHeap(IBinder* heap, int fd, const HeapLayout& layout);
// The kept descriptor (now the caller's) and layout; false when none. The
// heap counts as mapped after, until heapUnmapped.
bool takeHeap(IBinder* heap, int* fd, HeapLayout* layout);
void heapUnmapped(IBinder* heap);

void noteMemory(IBinder* memory, const sp<IBinder>& heap, uint64_t offset, uint64_t size);
bool findMemory(IBinder* memory, sp<IBinder>* heap, uint64_t* offset, uint64_t* size);

// A proxy is gone: drops its entries.
void forgetHandover(IBinder* proxy);

}  // namespace transport
}  // namespace android
