#include "MemoryHandover.h"

#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

#include <binder/IMemory.h>

#include "Frame.h"
#include <unordered_map>
#include <utility>

namespace android {
namespace transport {

namespace {

struct Heap {
    int fd = -1;  // handed over, not taken yet
    HeapLayout layout;
    bool mapped = false;
    HeapMapping mapping;  // when mapped
};

struct Memory {
    sp<IBinder> heap;
    uint64_t offset = 0;
    uint64_t size = 0;
};

struct Table {
    std::mutex lock;
    std::unordered_map<IBinder*, Heap> heaps;
    std::unordered_map<IBinder*, Memory> memories;
};

Table& table() {
    static auto* t = new Table;  // used by proxies until the very end
    return *t;
}

}  // namespace

void noteHeap(IBinder* heap, int fd, const HeapLayout& layout) {
    Table& t = table();
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto [it, added] = t.heaps.try_emplace(heap);
        if (added) {
            it->second.fd = fd;
            it->second.layout = layout;
            return;
        }
    }
    close(fd);  // one is kept, or the heap is mapped already
}

bool takeHeap(IBinder* heap, int* fd, HeapLayout* layout) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.heaps.find(heap);
    if (it == t.heaps.end() || it->second.fd < 0) return false;
    *fd = std::exchange(it->second.fd, -1);
    *layout = it->second.layout;
    return true;
}

bool findMapping(IBinder* heap, HeapMapping* out) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.heaps.find(heap);
    if (it == t.heaps.end() || !it->second.mapped) return false;
    *out = it->second.mapping;
    return true;
}

bool adoptMapping(IBinder* heap, const HeapMapping& m) {
    Table& t = table();
    int stale = -1;
    {
        std::lock_guard<std::mutex> g(t.lock);
        Heap& h = t.heaps[heap];
        if (h.mapped) return false;
        stale = std::exchange(h.fd, -1);  // one handed over meanwhile
        h.mapped = true;
        h.mapping = m;
    }
    if (stale >= 0) close(stale);
    return true;
}

void noteMemory(IBinder* memory, const sp<IBinder>& heap, uint64_t offset, uint64_t size) {
    Table& t = table();
    sp<IBinder> old;  // dropped after the lock
    std::lock_guard<std::mutex> g(t.lock);
    Memory& m = t.memories[memory];
    old = std::move(m.heap);
    m.heap = heap;
    m.offset = offset;
    m.size = size;
}

bool findMemory(IBinder* memory, sp<IBinder>* heap, uint64_t* offset, uint64_t* size) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.memories.find(memory);
    if (it == t.memories.end()) return false;
    *heap = it->second.heap;
    *offset = it->second.offset;
    *size = it->second.size;
    return true;
}

void forgetHandover(IBinder* proxy) {
    Table& t = table();
    sp<IBinder> heap;  // dropped after the lock: its proxy may go with it
    int fd = -1;
    HeapMapping mapping;
    bool mapped = false;
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto m = t.memories.find(proxy);
        if (m != t.memories.end()) {
            heap = std::move(m->second.heap);
            t.memories.erase(m);
        }
        auto h = t.heaps.find(proxy);
        if (h != t.heaps.end()) {
            fd = h->second.fd;
            mapped = h->second.mapped;
            mapping = h->second.mapping;
            t.heaps.erase(h);
        }
    }
    if (fd >= 0) close(fd);
    if (mapped) {
        munmap(mapping.base, mapping.size);
        close(mapping.fd);
    }
}

void handoverForkLock() {
    heapCacheForkLock();
    table().lock.lock();
}

void handoverForkUnlock() {
    table().lock.unlock();
    heapCacheForkUnlock();
}

bool describeBlock(IBinder* local, BlockOfHeap* out) {
    auto* mem = dynamic_cast<IMemory*>(local);
    if (mem == nullptr) return false;
    ssize_t offset = 0;
    size_t size = 0;
    sp<IMemoryHeap> heap = mem->getMemory(&offset, &size);
    sp<IBinder> heapBinder = heap != nullptr ? IInterface::asBinder(heap) : nullptr;
    if (heapBinder == nullptr || heapBinder->localBinder() == nullptr) return false;
    int fd = heap->getHeapID();
    uint64_t heapSize = heap->getSize();
    off_t heapOffset = heap->getOffset();
    if (fd < 0 || offset < 0 || heapSize == 0 || heapSize > kMaxHeapSize ||
        uint64_t(offset) > heapSize || size > heapSize - uint64_t(offset) || heapOffset < 0 ||
        heapOffset % 4096 != 0)
        return false;
    out->heap = heapBinder;
    out->fd = fd;
    out->offset = uint64_t(offset);
    out->size = size;
    out->layout.size = heapSize;
    out->layout.offset = uint64_t(heapOffset);
    out->layout.flags = heap->getFlags();
    return true;
}

void acceptBlock(IBinder* block, const sp<IBinder>& heap, int fd, const HeapLayout& layout,
                 uint64_t offset, uint64_t size) {
    noteHeap(heap.get(), fd, layout);
    noteMemory(block, heap, offset, size);
}

}  // namespace transport
}  // namespace android
