#include "MemoryHandover.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <binder/IMemory.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>

#include "Frame.h"

namespace android {
namespace transport {

namespace {

// What came for one proxy: as a heap's, its descriptor or mapping; as a
// block's, where it lies.
struct Entry {
    bool heap = false;
    int fd = -1;  // handed over, not taken yet
    HeapLayout layout;
    bool mapped = false;
    HeapMapping mapping;  // when mapped

    bool memory = false;
    sp<IBinder> memoryHeap;
    uint64_t offset = 0;
    uint64_t size = 0;
};

using Map = std::unordered_map<IBinder*, Entry>;

// Nodes of gone entries kept for the next ones: a block handed over per
// call makes two entries and drops them again.
constexpr size_t kSpareNodes = 16;

struct Table {
    std::mutex lock;
    Map entries;
    std::vector<Map::node_type> spare;

    Entry& at(IBinder* proxy) {
        auto it = entries.find(proxy);
        if (it != entries.end()) return it->second;
        if (spare.empty()) return entries[proxy];
        Map::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = proxy;
        return entries.insert(std::move(node)).position->second;
    }
    // Takes the entry out; what it held is the caller's.
    Entry take(Map::iterator it) {
        Map::node_type node = entries.extract(it);
        Entry e = std::move(node.mapped());
        if (spare.size() < kSpareNodes) {
            node.mapped() = Entry();
            spare.push_back(std::move(node));
        }
        return e;
    }
};

Table& table() {
    static auto* t = new Table;  // used by proxies until the very end
    return *t;
}

}  // namespace

HeapKnown findHeap(IBinder* heap, HeapMapping* mapping, int* fd, HeapLayout* layout) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(heap);
    if (it == t.entries.end() || !it->second.heap) return HeapKnown::kNothing;
    Entry& e = it->second;
    if (e.mapped) {
        *mapping = e.mapping;
        return HeapKnown::kMapped;
    }
    if (e.fd < 0) return HeapKnown::kNothing;
    *fd = std::exchange(e.fd, -1);
    *layout = e.layout;
    return HeapKnown::kHanded;
}

bool adoptMapping(IBinder* heap, const HeapMapping& m) {
    Table& t = table();
    int stale = -1;
    {
        std::lock_guard<std::mutex> g(t.lock);
        Entry& e = t.at(heap);
        if (e.heap && e.mapped) return false;
        e.heap = true;
        stale = std::exchange(e.fd, -1);  // one handed over meanwhile
        e.mapped = true;
        e.mapping = m;
    }
    if (stale >= 0) close(stale);
    return true;
}

bool mapHandedHeap(IBinder* heap, HeapMapping* out) {
    int fd = -1;
    HeapLayout layout;
    switch (findHeap(heap, out, &fd, &layout)) {
        case HeapKnown::kMapped:
            return true;
        case HeapKnown::kNothing:
            return false;
        case HeapKnown::kHanded:
            break;
    }
    // The layout passed the frame's checks, and lies inside the file (its
    // owner checked that): no fstat here.
    uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    int prot = PROT_READ | ((layout.flags & IMemoryHeap::READ_ONLY) ? 0 : PROT_WRITE);
    void* base = MAP_FAILED;
    if (layout.size > 0 && layout.offset % page == 0)
        base = mmap(nullptr, size_t(layout.size), prot, MAP_SHARED, fd, off_t(layout.offset));
    if (base == MAP_FAILED) {
        close(fd);
        return false;
    }
    HeapMapping m;
    m.base = base;
    m.size = size_t(layout.size);
    m.fd = fd;
    m.layout = layout;
    if (adoptMapping(heap, m)) {
        *out = m;
        return true;
    }
    // Another interface of the heap mapped it meanwhile.
    munmap(base, m.size);
    close(fd);
    int handed = -1;
    HeapKnown known = findHeap(heap, out, &handed, &layout);
    if (known == HeapKnown::kHanded) close(handed);
    return known == HeapKnown::kMapped;
}

bool findMemory(IBinder* memory, sp<IBinder>* heap, uint64_t* offset, uint64_t* size) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(memory);
    if (it == t.entries.end() || !it->second.memory) return false;
    *heap = it->second.memoryHeap;
    *offset = it->second.offset;
    *size = it->second.size;
    return true;
}

void forgetHandover(IBinder* proxy) {
    Table& t = table();
    Entry gone;  // closed and unmapped after the lock; its heap's proxy may go with it
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.entries.find(proxy);
        if (it == t.entries.end()) return;
        gone = t.take(it);
    }
    if (gone.fd >= 0) close(gone.fd);
    if (gone.mapped) {
        munmap(gone.mapping.base, gone.mapping.size);
        close(gone.mapping.fd);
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

// Whether the receiver may map `heap` as it says: a MemoryHeapBase checked
// its file once, another heap's is checked here.
struct HeapAccess {
    static bool inFile(IMemoryHeap* heap, int fd, uint64_t size, uint64_t offset) {
        // A MemoryHeapBase itself (the usual heap) needs no cross-cast.
        auto* base = typeid(*heap) == typeid(MemoryHeapBase) ? static_cast<MemoryHeapBase*>(heap)
                                                             : dynamic_cast<MemoryHeapBase*>(heap);
        if (base != nullptr && base->mInFile && base->mFd == fd && base->mSize == size &&
            uint64_t(base->mOffset) == offset)
            return true;
        struct stat st;
        return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
               uint64_t(st.st_size) >= offset && uint64_t(st.st_size) - offset >= size;
    }
};

bool describeBlock(IBinder* local, BlockOfHeap* out) {
    // A MemoryBase itself (the usual block) needs no cross-cast.
    IMemory* mem = typeid(*local) == typeid(MemoryBase) ? static_cast<MemoryBase*>(local)
                                                        : dynamic_cast<IMemory*>(local);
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
        heapOffset % 4096 != 0 ||
        !HeapAccess::inFile(heap.get(), fd, heapSize, uint64_t(heapOffset)))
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
    Table& t = table();
    sp<IBinder> old;  // dropped after the lock
    if (heap == nullptr || heap.get() == block) {  // a heap would hold itself
        close(fd);
        return;
    }
    {
        std::lock_guard<std::mutex> g(t.lock);
        Entry& h = t.at(heap.get());
        h.heap = true;
        if (!h.mapped && h.fd < 0) {
            h.fd = std::exchange(fd, -1);
            h.layout = layout;
        }
        Entry& m = t.at(block);
        m.memory = true;
        old = std::exchange(m.memoryHeap, heap);
        m.offset = offset;
        m.size = size;
    }
    if (fd >= 0) close(fd);  // one is kept, or the heap is mapped already
}

}  // namespace transport
}  // namespace android
