#include <binder/IMemory.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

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
// One proxy per remote heap, so that its descriptor is fetched once.
std::mutex& heapCacheLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<IBinder*, wp<BpMemoryHeap>>& heapCache() {
    static auto* c = new std::map<IBinder*, wp<BpMemoryHeap>>;
    return *c;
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
        if (it != heapCache().end() && it->second.unsafe_get() == this) heapCache().erase(it);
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
    if (!transport::findMapping(remote(), &m) && !map(&m)) return;
    mFd = m.fd;
    mBase = m.base;
    mSize = m.size;
    mFlags = m.layout.flags;
    mOffset = off_t(m.layout.offset);
}

bool BpMemoryHeap::map(transport::HeapMapping* out) const {
    int own = -1;
    int64_t size = 0;
    uint32_t flags = 0;
    int64_t offset = 0;
    transport::HeapLayout handed;
    if (transport::takeHeap(remote(), &own, &handed)) {
        size = int64_t(handed.size);
        flags = handed.flags;
        offset = int64_t(handed.offset);
    } else {
        Parcel data, reply;
        data.writeInterfaceToken(IMemoryHeap::descriptor);
        if (remote()->transact(HEAP_ID, data, &reply) != OK) return false;
        int fd = reply.readFileDescriptor();
        size = reply.readInt64();
        flags = reply.readUint32();
        offset = reply.readInt64();
        if (fd < 0) return false;
        own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) return false;
    }
    long page = sysconf(_SC_PAGESIZE);
    if (size <= 0 || size > kMaxHeapSize || offset < 0 || offset % page != 0) {
        close(own);
        return false;
    }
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
    return transport::findMapping(remote(), out);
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
    auto& slot = heapCache()[obj.get()];
    sp<BpMemoryHeap> heap = slot.promote();
    if (heap == nullptr) {
        heap = new BpMemoryHeap(obj);
        slot = heap;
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

class BpMemory : public BpInterface<IMemory> {
public:
    explicit BpMemory(const sp<IBinder>& impl) : BpInterface<IMemory>(impl) {}

    sp<IMemoryHeap> getMemory(ssize_t* offset, size_t* size) const override {
        std::lock_guard<std::mutex> g(mLock);
        if (!mFetched) {
            mFetched = true;
            sp<IBinder> heap;
            uint64_t off = 0, sz = 0;
            if (transport::findMemory(remote(), &heap, &off, &sz)) {
                // It came with the block.
                mHeap = interface_cast<IMemoryHeap>(heap);
                mOffset = ssize_t(off);
                mSize = size_t(sz);
            } else {
                fetch();
            }
        }
        if (offset) *offset = mOffset;
        if (size) *size = mSize;
        return mHeap;
    }

private:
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
            mHeap = interface_cast<IMemoryHeap>(heap);
            mOffset = ssize_t(off);
            mSize = size_t(sz);
        }
    }

    mutable std::mutex mLock;
    mutable bool mFetched = false;
    mutable sp<IMemoryHeap> mHeap;
    mutable ssize_t mOffset = 0;
    mutable size_t mSize = 0;
};

IMPLEMENT_META_INTERFACE(Memory, "android.utils.IMemory")

void* IMemory::unsecurePointer() const {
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
    getMemory(nullptr, &sz);
    return sz;
}

ssize_t IMemory::offset() const {
    ssize_t off = 0;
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
