#include <binder/IMemory.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <typeinfo>
#include <mutex>
#include <vector>

#include <binder/Parcel.h>

#include "MemoryHandover.h"

namespace android {

namespace {
constexpr int64_t kMaxHeapSize = int64_t(1) << 30;
void* const kNoMap = MAP_FAILED;
}  // namespace

// Maps the remote heap on first use, with the descriptor that came with one
// of its blocks, else the one a HEAP_ID request returns: one mapping per
// process and heap, kept (by the handover table) while the heap's proxy
// lives, which every block of it known here holds.
class BpMemoryHeap : public BpInterface<IMemoryHeap> {
public:
    explicit BpMemoryHeap(const sp<IBinder>& impl) : BpInterface<IMemoryHeap>(impl) {}
    ~BpMemoryHeap() override;

    int getHeapID() const override {
        fetch();
        return mFd;
    }
    void* getBase() const override {
        fetch();
        return mBase;
    }
    size_t getSize() const override {
        fetch();
        return mSize;
    }
    uint32_t getFlags() const override {
        fetch();
        return mFlags;
    }
    off_t getOffset() const override {
        fetch();
        return mOffset;
    }

private:
    void fetch() const;
    // Maps the heap and hands the mapping to the table; false on failure.
    bool map(transport::HeapMapping* out) const;

    mutable std::mutex mLock;
    mutable bool mFetched = false;
    mutable bool mOwnsMapping = false;
    mutable int mFd = -1;
    mutable void* mBase = kNoMap;
    mutable size_t mSize = 0;
    mutable uint32_t mFlags = 0;
    mutable off_t mOffset = 0;
};

namespace {
// One proxy per remote heap, so that its descriptor is fetched once. Nodes
// of gone ones are kept for the next (a heap per call comes and goes).
using HeapCache = std::map<IBinder*, wp<BpMemoryHeap>>;
constexpr size_t kSpareHeapNodes = 16;
std::mutex& heapCacheLock() {
    static auto* m = new std::mutex;
    return *m;
}
HeapCache& heapCache() {
    static auto* c = new HeapCache;
    return *c;
}
std::vector<HeapCache::node_type>& heapCacheSpare() {
    static auto* s = new std::vector<HeapCache::node_type>;
    return *s;
}
}  // namespace

namespace transport {
void heapCacheForkLock() { heapCacheLock().lock(); }
void heapCacheForkUnlock() { heapCacheLock().unlock(); }
}  // namespace transport

BpMemoryHeap::~BpMemoryHeap() {
    {
        std::lock_guard<std::mutex> g(heapCacheLock());
        auto it = heapCache().find(remote());
        if (it != heapCache().end() && it->second.unsafe_get() == this) {
            HeapCache::node_type node = heapCache().extract(it);
            if (heapCacheSpare().size() < kSpareHeapNodes) {
                node.mapped().clear();
                heapCacheSpare().push_back(std::move(node));
            }
        }
    }
    if (mOwnsMapping) {
        munmap(mBase, mSize);
        close(mFd);
    }
}

void BpMemoryHeap::fetch() const {
    std::lock_guard<std::mutex> g(mLock);
    if (mFetched) return;
    mFetched = true;
    transport::HeapMapping m;
    if (!map(&m)) return;
    mFd = m.fd;
    mBase = m.base;
    mSize = m.size;
    mFlags = m.layout.flags;
    mOffset = off_t(m.layout.offset);
}

bool BpMemoryHeap::map(transport::HeapMapping* out) const {
    if (transport::mapHandedHeap(remote(), out)) return true;
    Parcel data, reply;
    data.writeInterfaceToken(IMemoryHeap::descriptor);
    if (remote()->transact(HEAP_ID, data, &reply) != OK) return false;
    int fd = reply.readFileDescriptor();
    int64_t size = reply.readInt64();
    uint32_t flags = reply.readUint32();
    int64_t offset = reply.readInt64();
    if (fd < 0) return false;
    long page = sysconf(_SC_PAGESIZE);
    if (size <= 0 || size > kMaxHeapSize || offset < 0 || offset % page != 0) return false;
    int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    struct stat st;
    // The mapping must lie inside the file, else touching it faults.
    if (fstat(own, &st) != 0 || st.st_size < offset || st.st_size - offset < size) {
        close(own);
        return false;
    }
    int prot = PROT_READ | ((flags & READ_ONLY) ? 0 : PROT_WRITE);
    void* base = mmap(nullptr, size_t(size), prot, MAP_SHARED, own, offset);
    if (base == MAP_FAILED) {
        close(own);
        return false;
    }
    out->base = base;
    out->size = size_t(size);
    out->fd = own;
    out->layout.size = uint64_t(size);
    out->layout.offset = uint64_t(offset);
    out->layout.flags = flags;
    // A proxy's mapping is kept with it; one of a local object (that is no
    // heap of ours) stays this interface's own.
    if (remote()->remoteBinder() == nullptr) {
        mOwnsMapping = true;
        return true;
    }
    if (transport::adoptMapping(remote(), *out)) return true;
    // Another interface of the heap mapped it meanwhile.
    munmap(base, size_t(size));
    close(own);
    return transport::mapHandedHeap(remote(), out);
}

const String16 IMemoryHeap::descriptor("android.utils.IMemoryHeap");
const String16& IMemoryHeap::getInterfaceDescriptor() const { return descriptor; }
IMemoryHeap::IMemoryHeap() {}
IMemoryHeap::~IMemoryHeap() {}

sp<IMemoryHeap> IMemoryHeap::asInterface(const sp<IBinder>& obj) {
    if (obj == nullptr) return nullptr;
    sp<IInterface> local = obj->queryLocalInterface(descriptor);
    if (local != nullptr) return static_cast<IMemoryHeap*>(local.get());
    std::lock_guard<std::mutex> g(heapCacheLock());
    HeapCache& cache = heapCache();
    auto it = cache.find(obj.get());
    if (it == cache.end()) {
        auto& spare = heapCacheSpare();
        if (spare.empty()) {
            it = cache.emplace(obj.get(), nullptr).first;
        } else {
            HeapCache::node_type node = std::move(spare.back());
            spare.pop_back();
            node.key() = obj.get();
            it = cache.insert(std::move(node)).position;
        }
    }
    sp<BpMemoryHeap> heap = it->second.promote();
    if (heap == nullptr) {
        heap = new BpMemoryHeap(obj);
        it->second = heap;
    }
    return heap;
}

status_t BnMemoryHeap::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                  uint32_t flags) {
    if (code != HEAP_ID) return BBinder::onTransact(code, data, reply, flags);
    if (!data.checkInterface(this)) return PERMISSION_DENIED;
    reply->writeDupFileDescriptor(getHeapID());
    reply->writeInt64(int64_t(getSize()));
    reply->writeUint32(getFlags());
    return reply->writeInt64(int64_t(getOffset()));
}

// ---------------------------------------------------------------------------

// Reads where the block lies from what came with it, else asks the memory
// object; the heap's interface is made only when asked for (getMemory): a
// block that came with its heap is read through that heap's mapping.
class BpMemory final : public BpInterface<IMemory> {
public:
    explicit BpMemory(const sp<IBinder>& impl) : BpInterface<IMemory>(impl) {}

    sp<IMemoryHeap> getMemory(ssize_t* offset, size_t* size) const override {
        std::lock_guard<std::mutex> g(mLock);
        placeLocked();
        if (mHeap == nullptr) {
            if (mHanded && mHeapBinder == nullptr) mHeapBinder = transport::heapOfBlock(remote());
            if (mHeapBinder != nullptr) mHeap = interface_cast<IMemoryHeap>(mHeapBinder);
        }
        if (offset) *offset = mOffset;
        if (size) *size = mSize;
        return mHeap;
    }

    void where(ssize_t* offset, size_t* size) const {
        // Where it lies is set once.
        if (!mPlaced.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> g(mLock);
            placeLocked();
        }
        if (offset) *offset = mOffset;
        if (size) *size = mSize;
    }

    // The block's start in the mapping of the heap it came with; false when
    // it came without one (or it cannot be mapped). Kept once found: the
    // mapping lives as long as the block's proxy.
    bool handedPointer(void** out) const {
        std::lock_guard<std::mutex> g(mLock);
        if (!mMapped) {
            if (mFetched && !mHanded) return false;
            uint64_t off = 0, sz = 0;
            if (!transport::blockPointer(remote(), &mPointer, &off, &sz)) {
                placeLocked();
                return false;
            }
            if (!mFetched) setHanded(off, sz);
            mMapped = true;
        }
        *out = mPointer;
        return true;
    }

private:
    void setHanded(uint64_t off, uint64_t sz) const {
        mFetched = true;
        mHanded = true;
        mOffset = ssize_t(off);
        mSize = size_t(sz);
        mPlaced.store(true, std::memory_order_release);
    }
    void placeLocked() const {
        if (mFetched) return;
        uint64_t off = 0, sz = 0;
        if (transport::findMemory(remote(), &off, &sz)) {
            setHanded(off, sz);  // it came with the block
        } else {
            mFetched = true;
            fetch();
            mPlaced.store(true, std::memory_order_release);
        }
    }

    // Asks the memory object for its heap and place.
    void fetch() const {
        Parcel data, reply;
        data.writeInterfaceToken(IMemory::descriptor);
        if (remote()->transact(GET_MEMORY, data, &reply) != OK) return;
        sp<IBinder> heap = reply.readStrongBinder();
        int64_t off = reply.readInt64();
        int64_t sz = reply.readInt64();
        if (heap != nullptr && off >= 0 && sz >= 0 && off <= kMaxHeapSize &&
            sz <= kMaxHeapSize) {
            mHeapBinder = heap;
            mOffset = ssize_t(off);
            mSize = size_t(sz);
        }
    }

    mutable std::mutex mLock;
    mutable bool mFetched = false;
    mutable std::atomic<bool> mPlaced{false};  // mFetched, and mOffset and mSize final
    mutable bool mHanded = false;  // the heap came with the block
    mutable bool mMapped = false;  // mPointer found in the heap's mapping
    mutable void* mPointer = nullptr;
    mutable sp<IBinder> mHeapBinder;
    mutable sp<IMemoryHeap> mHeap;  // made from mHeapBinder when asked for
    mutable ssize_t mOffset = 0;
    mutable size_t mSize = 0;
};

namespace {
// BpMemory is final: its type tells it, without a cross-cast.
const BpMemory* asProxy(const IMemory* m) {
    return typeid(*m) == typeid(BpMemory) ? static_cast<const BpMemory*>(m) : nullptr;
}
}  // namespace

IMPLEMENT_META_INTERFACE(Memory, "android.utils.IMemory")

void* IMemory::unsecurePointer() const {
    if (auto* bp = asProxy(this)) {
        void* p = nullptr;
        if (bp->handedPointer(&p)) return p;
    }
    ssize_t off = 0;
    size_t sz = 0;
    sp<IMemoryHeap> heap = getMemory(&off, &sz);
    if (heap == nullptr) return nullptr;
    void* base = heap->getBase();
    size_t heapSize = heap->getSize();
    if (base == MAP_FAILED || base == nullptr || off < 0 || size_t(off) > heapSize ||
        sz > heapSize - size_t(off))
        return nullptr;
    return static_cast<uint8_t*>(base) + off;
}

size_t IMemory::size() const {
    size_t sz = 0;
    if (auto* bp = asProxy(this))
        bp->where(nullptr, &sz);
    else
        getMemory(nullptr, &sz);
    return sz;
}

ssize_t IMemory::offset() const {
    ssize_t off = 0;
    if (auto* bp = asProxy(this))
        bp->where(&off, nullptr);
    else
        getMemory(&off, nullptr);
    return off;
}

status_t BnMemory::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    if (code != GET_MEMORY) return BBinder::onTransact(code, data, reply, flags);
    if (!data.checkInterface(this)) return PERMISSION_DENIED;
    ssize_t off = 0;
    size_t sz = 0;
    sp<IMemoryHeap> heap = getMemory(&off, &sz);
    reply->writeStrongBinder(IInterface::asBinder(heap));
    reply->writeInt64(int64_t(off));
    return reply->writeInt64(int64_t(sz));
}

}  // namespace android
