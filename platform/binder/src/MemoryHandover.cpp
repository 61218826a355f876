#include "MemoryHandover.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <binder/Binder.h>
#include <binder/BpBinder.h>
#include <binder/IMemory.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>

#include "Dispatch.h"
#include "Frame.h"
#include "Proxies.h"
#include "Runtime.h"

namespace android {
namespace transport {

namespace {

// A heap of another process known here: its descriptor until it is mapped,
// then its mapping. Used by the entries of its blocks and of its proxy.
struct HeapRecord {
    uint32_t users = 0;
    int fd = -1;  // handed over, not mapped yet
    HeapLayout layout;
    bool mapped = false;
    HeapMapping mapping;  // when mapped
};

// Heaps by owner and id, found by a view of the owner's name.
using HeapKey = std::pair<std::string, uint64_t>;
using HeapLookup = std::pair<std::string_view, uint64_t>;
struct HeapKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        std::string_view x(a.first), y(b.first);
        return x < y || (x == y && a.second < b.second);
    }
};
using Heaps = std::map<HeapKey, HeapRecord, HeapKeyLess>;

// What came for one proxy: as a heap's, its record; as a block's, where it
// lies, its heap's record and the references to that heap handed with it.
struct Entry {
    bool heap = false;
    Heaps::iterator heapRecord;  // when heap

    bool memory = false;
    Heaps::iterator blockHeap;  // when memory
    uint32_t heapRefs = 0;      // handed with the block, not given to heapProxy
    Runtime* rt = nullptr;      // whose references they are
    sp<IBinder> heapProxy;      // made when asked for
    uint64_t offset = 0;
    uint64_t size = 0;
};

using Map = std::unordered_map<IBinder*, Entry>;

// Nodes of gone entries and heaps kept for the next ones: a block handed
// over per call makes an entry and a heap's record and drops them again.
constexpr size_t kSpareNodes = 16;

// What a dropped entry leaves to do after the lock.
struct Leftovers {
    int fds[2] = {-1, -1};
    HeapMapping maps[2];
    int mapCount = 0;
    const std::string* owner = nullptr;  // of the heap whose references go back
    std::string ownerCopy;                // when it is not the block's own
    uint64_t heapId = 0;
    uint32_t heapRefs = 0;
    Runtime* rt = nullptr;
    sp<IBinder> heapProxy;

    void run() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
        for (int i = 0; i < mapCount; ++i) {
            munmap(maps[i].base, maps[i].size);
            close(maps[i].fd);
        }
        if (heapRefs > 0 && rt != nullptr && rt == Runtime::getIfExists())
            rt->dispatch().sendRelease(*owner, heapId, heapRefs);
        heapProxy = nullptr;  // may come back here for the heap's proxy
    }
};

struct Table {
    std::mutex lock;
    Map entries;
    Heaps heaps;
    size_t idle = 0;  // records without users, kept (holding nothing) for the next blocks
    Heaps::iterator last = heaps.end();  // the record heapAt found last
    std::vector<Map::node_type> spare;  // with what their entries held, but no heap proxy
    std::vector<Heaps::node_type> spareHeaps;

    Entry& at(IBinder* proxy) {
        auto it = entries.find(proxy);
        if (it != entries.end()) return it->second;
        if (spare.empty()) return entries[proxy];
        Map::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = proxy;
        node.mapped() = Entry();
        return entries.insert(std::move(node)).position->second;
    }
    // Drops the entry, whose heap proxy the caller took.
    void drop(Map::iterator it) {
        Map::node_type node = entries.extract(it);
        if (spare.size() < kSpareNodes) spare.push_back(std::move(node));
    }
    // The record of `owner`'s heap `id`, made when there is none.
    Heaps::iterator heapAt(const std::string& owner, uint64_t id) {
        auto it = last != heaps.end() && last->first.second == id && last->first.first == owner
                      ? last
                      : heaps.find(HeapLookup(owner, id));
        if (it != heaps.end()) {
            if (it->second.users == 0) --idle;  // the caller uses it
            return last = it;
        }
        if (spareHeaps.empty())
            return last = heaps.emplace(HeapKey(owner, id), HeapRecord()).first;
        Heaps::node_type node = std::move(spareHeaps.back());
        spareHeaps.pop_back();
        node.key().first = owner;  // in the node's storage
        node.key().second = id;
        return last = heaps.insert(std::move(node)).position;
    }
    // One user of the record less; the last one leaves its descriptor or
    // mapping in `left`. A few records without users stay, holding nothing:
    // a heap whose block comes per call finds its record there.
    void unuse(Heaps::iterator it, Leftovers* left) {
        HeapRecord& r = it->second;
        if (--r.users > 0) return;
        if (r.mapped)
            left->maps[left->mapCount++] = r.mapping;
        else if (r.fd >= 0)
            left->fds[left->fds[0] >= 0 ? 1 : 0] = r.fd;
        r = HeapRecord();
        if (idle < kSpareNodes) {
            ++idle;
            return;
        }
        if (it == last) last = heaps.end();
        Heaps::node_type node = heaps.extract(it);
        if (spareHeaps.size() < kSpareNodes) spareHeaps.push_back(std::move(node));
    }
    // The record a proxy of a heap stands for, linked to its entry.
    bool heapOf(IBinder* heap, Heaps::iterator* out) {
        BpBinder* bp = heap != nullptr ? heap->remoteBinder() : nullptr;
        if (bp == nullptr) return false;
        auto e = entries.find(heap);
        if (e != entries.end() && e->second.heap) {
            *out = e->second.heapRecord;
            return true;
        }
        auto it = heaps.find(HeapLookup(bp->owner(), bp->objectId()));
        if (it == heaps.end()) return false;
        if (it->second.users == 0) --idle;
        Entry& n = at(heap);
        n.heap = true;
        n.heapRecord = it;
        ++it->second.users;
        *out = it;
        return true;
    }
};

Table& table() {
    static auto* t = new Table;  // used by proxies until the very end
    return *t;
}

// Handing a block's heap reference to the heap's proxy, one at a time.
std::mutex& transferLock() {
    static auto* m = new std::mutex;
    return *m;
}

// The record's mapping, made now from its descriptor when there is none.
// The layout passed the frame's checks, and lies inside the file (its owner
// checked that): no fstat here.
bool mapLocked(HeapRecord& r, HeapMapping* out) {
    if (r.mapped) {
        *out = r.mapping;
        return true;
    }
    if (r.fd < 0) return false;
    const HeapLayout& layout = r.layout;
    static const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    int prot = PROT_READ | ((layout.flags & IMemoryHeap::READ_ONLY) ? 0 : PROT_WRITE);
    void* base = MAP_FAILED;
    if (layout.size > 0 && layout.offset % page == 0)
        base = mmap(nullptr, size_t(layout.size), prot, MAP_SHARED, r.fd, off_t(layout.offset));
    if (base == MAP_FAILED) {
        close(std::exchange(r.fd, -1));
        return false;
    }
    r.mapped = true;
    r.mapping.base = base;
    r.mapping.size = size_t(layout.size);
    r.mapping.fd = std::exchange(r.fd, -1);
    r.mapping.layout = layout;
    *out = r.mapping;
    return true;
}

}  // namespace

bool mapHandedHeap(IBinder* heap, HeapMapping* out) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Heaps::iterator it;
    return t.heapOf(heap, &it) && mapLocked(it->second, out);
}

bool adoptMapping(IBinder* heap, const HeapMapping& m) {
    BpBinder* bp = heap != nullptr ? heap->remoteBinder() : nullptr;
    if (bp == nullptr) return false;
    Table& t = table();
    int stale = -1;
    {
        std::lock_guard<std::mutex> g(t.lock);
        Heaps::iterator it;
        if (!t.heapOf(heap, &it)) {
            it = t.heapAt(bp->owner(), bp->objectId());
            Entry& e = t.at(heap);
            e.heap = true;
            e.heapRecord = it;
            ++it->second.users;
        }
        HeapRecord& r = it->second;
        if (r.mapped) return false;
        stale = std::exchange(r.fd, -1);  // one handed over meanwhile
        r.mapped = true;
        r.mapping = m;
    }
    if (stale >= 0) close(stale);
    return true;
}

bool findMemory(IBinder* block, uint64_t* offset, uint64_t* size) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(block);
    if (it == t.entries.end() || !it->second.memory) return false;
    *offset = it->second.offset;
    *size = it->second.size;
    return true;
}

bool blockPointer(IBinder* block, void** out, uint64_t* offset, uint64_t* size) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(block);
    if (it == t.entries.end() || !it->second.memory) return false;
    const Entry& e = it->second;
    HeapMapping m;
    if (!mapLocked(e.blockHeap->second, &m)) return false;
    bool inside = e.offset <= m.size && e.size <= m.size - e.offset;
    *out = inside ? static_cast<uint8_t*>(m.base) + e.offset : nullptr;
    *offset = e.offset;
    *size = e.size;
    return true;
}

sp<IBinder> heapOfBlock(IBinder* block) {
    Table& t = table();
    std::lock_guard<std::mutex> one(transferLock());
    Runtime* rt = nullptr;
    std::string owner;
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.entries.find(block);
        if (it == t.entries.end() || !it->second.memory) return nullptr;
        const Entry& e = it->second;
        if (e.heapProxy != nullptr) return e.heapProxy;
        rt = e.rt;
        owner = e.blockHeap->first.first;
        id = e.blockHeap->first.second;
    }
    if (id == 0 || rt == nullptr || rt != Runtime::getIfExists()) return nullptr;
    // The proxy counts one more reference its owner handed us: one of the
    // block's goes to it.
    status_t st = OK;
    sp<IBinder> heap = rt->proxies().get(owner, id, true, &st);
    if (heap == nullptr) return nullptr;
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(block);  // the caller holds the block: still there
    if (it == t.entries.end()) return heap;
    Entry& e = it->second;
    if (e.heapRefs > 0) --e.heapRefs;
    e.heapProxy = heap;
    return heap;
}

void forgetHandover(IBinder* proxy, bool keep, OwnerRelease* heap) {
    Table& t = table();
    Leftovers left;  // closed, unmapped and released after the lock
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.entries.find(proxy);
        if (it == t.entries.end()) return;
        Entry& e = it->second;
        if (e.heap) t.unuse(e.heapRecord, &left);
        if (e.memory) {
            if (e.heapRefs > 0) {
                // A block's heap is its owner's: the proxy's own name.
                left.owner = &proxy->remoteBinder()->owner();
                left.heapId = e.blockHeap->first.second;
                left.heapRefs = e.heapRefs;
                left.rt = e.rt;
            }
            t.unuse(e.blockHeap, &left);
            left.heapProxy = std::move(e.heapProxy);
        }
        if (keep)
            e = Entry();
        else
            t.drop(it);
    }
    if (heap != nullptr && left.heapRefs > 0 && left.rt == heap->rt) {
        heap->id = left.heapId;
        heap->count = std::exchange(left.heapRefs, 0);
    }
    left.run();
}

void handoverForkLock() {
    heapCacheForkLock();
    table().lock.lock();
}

void handoverForkUnlock() {
    table().lock.unlock();
    heapCacheForkUnlock();
}

// What the receiver needs to map `heap` as it says, only when it lies
// inside its file: a MemoryHeapBase checked that once (its fields are read
// here directly), another heap's file is checked now.
struct HeapAccess {
    static bool describe(IMemoryHeap* heap, BlockOfHeap* out) {
        // A MemoryHeapBase itself (the usual heap) needs no cross-cast.
        const bool exact = typeid(*heap) == typeid(MemoryHeapBase);
        auto* base =
            exact ? static_cast<MemoryHeapBase*>(heap) : dynamic_cast<MemoryHeapBase*>(heap);
        if (exact && base->mInFile && base->mFd >= 0 && base->mOffset >= 0) {
            out->heap = static_cast<BBinder*>(base);
            out->fd = base->mFd;
            out->layout.size = base->mSize;
            out->layout.offset = uint64_t(base->mOffset);
            out->layout.flags = base->mFlags;
            return true;
        }
        sp<IBinder> binder = IInterface::asBinder(heap);
        if (binder == nullptr || binder->localBinder() == nullptr) return false;
        int fd = heap->getHeapID();
        uint64_t size = heap->getSize();
        off_t offset = heap->getOffset();
        if (fd < 0 || offset < 0) return false;
        if (!(base != nullptr && base->mInFile && base->mFd == fd && base->mSize == size &&
              base->mOffset == offset)) {
            struct stat st;
            if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
                uint64_t(st.st_size) < uint64_t(offset) ||
                uint64_t(st.st_size) - uint64_t(offset) < size)
                return false;
        }
        out->heap = std::move(binder);
        out->fd = fd;
        out->layout.size = size;
        out->layout.offset = uint64_t(offset);
        out->layout.flags = heap->getFlags();
        return true;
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
    if (heap == nullptr || !HeapAccess::describe(heap.get(), out)) return false;
    const uint64_t heapSize = out->layout.size;
    if (offset < 0 || heapSize == 0 || heapSize > kMaxHeapSize || uint64_t(offset) > heapSize ||
        size > heapSize - uint64_t(offset) || out->layout.offset % 4096 != 0)
        return false;
    out->offset = uint64_t(offset);
    out->size = size;
    return true;
}

void acceptBlock(Runtime& rt, IBinder* block, const std::string& owner, uint64_t heapId, int fd,
                 const HeapLayout& layout, uint64_t offset, uint64_t size) {
    Table& t = table();
    Leftovers left;  // an earlier heap of the block's, after the lock
    {
        std::lock_guard<std::mutex> g(t.lock);
        Heaps::iterator it = t.heapAt(owner, heapId);
        HeapRecord& r = it->second;
        if (!r.mapped && r.fd < 0) {
            r.fd = std::exchange(fd, -1);
            r.layout = layout;
        }
        Entry& m = t.at(block);
        if (m.memory && m.blockHeap != it) {
            // The block lies in another heap now: its references to the
            // earlier one go back.
            left.ownerCopy = m.blockHeap->first.first;
            left.owner = &left.ownerCopy;
            left.heapId = m.blockHeap->first.second;
            left.heapRefs = std::exchange(m.heapRefs, 0);
            left.rt = m.rt;
            left.heapProxy = std::move(m.heapProxy);
            t.unuse(m.blockHeap, &left);
            m.memory = false;
        }
        if (!m.memory) {
            m.memory = true;
            m.blockHeap = it;
            ++r.users;
        }
        ++m.heapRefs;
        m.rt = &rt;
        m.offset = offset;
        m.size = size;
    }
    if (fd >= 0) close(fd);  // one is kept, or the heap is mapped already
    left.run();
}

}  // namespace transport
}  // namespace android
