/*
 * Implements one binder object that answers small test requests, and the child role that publishes
 * it and then serves from the thread pool. A call enters onTransact on a pool thread, is picked by
 * its code, reads its arguments in the order they were written and answers through the reply or
 * the returned status. Some codes work across calls: one stores a binder, a heap or a count in the
 * object, and a later one uses, reports or releases it. Handlers can run at the same time, so that
 * shared state sits behind mLock or in atomics, and transactions to a held binder start after the
 * lock is released.
 */
#include "TestService.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <binder/ProcessState.h>

#include "ProcessHarness.h"

using namespace android;

namespace transporttest {

// A namespace-level const would have internal linkage; the extern declaration in the header is
// what lets the tests link to this one.
const char* const kServiceName = "test.transport";

namespace {

// The second object behind GET_OPS and IS_OPS. It adds 1 where the tests' Callback adds 1000, so
// an answer shows which object served it: 4 gives 5 here and 1004 there.
class Ops : public BBinder {
protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code == CB_ADD) return reply->writeInt32(data.readInt32() + 1);
        return BBinder::onTransact(code, data, reply, flags);
    }
};

class Service : public BBinder {
public:
    Service() : mOps(new Ops) {}

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        switch (code) {
            case ECHO:
                // Copies from offset 0, so the whole request goes back whatever its read position
                // is.
                return reply->appendFrom(&data, 0, data.dataSize());
            case STATUS: {
                int32_t s = data.readInt32();
                // Written before the status is returned, so a caller can tell whether reply data
                // travels with it: the tests expect these 4 bytes for s = 42 and an empty reply
                // for s = -1.
                reply->writeInt32(77);
                return s;
            }
            case CALL_BACK: {
                sp<IBinder> cb = data.readStrongBinder();
                int32_t n = data.readInt32();
                if (cb == nullptr) return BAD_VALUE;
                Parcel d, r;
                d.writeInt32(n);
                // A two-way call: this pool thread stays blocked until the callback answers. With
                // the tests' Callback and n = 7 the answer is 1007, and 1008 goes into the reply.
                status_t st = cb->transact(CB_ADD, d, &r);
                if (st != OK) return st;
                return reply->writeInt32(r.readInt32() + 1);
            }
            case KEEP: {
                std::lock_guard<std::mutex> g(mLock);
                mKept = data.readStrongBinder();
                return OK;
            }
            case DROP: {
                // Declared ahead of the guard because locals are destroyed in reverse order: the
                // mutex is unlocked first, then this reference drops.
                sp<IBinder> old;  // released after the lock
                std::lock_guard<std::mutex> g(mLock);
                old = mKept;
                mKept.clear();
                return OK;
            }
            case DROP_APART: {
                sp<IBinder> kept;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    kept = std::move(mKept);
                }
                // The reference is moved, not copied, into the thread, so this handler keeps none
                // and the release happens over there. The lambda is mutable because clear()
                // changes its captured member.
                std::thread([kept = std::move(kept)]() mutable { kept.clear(); }).detach();
                return OK;
            }
            case NOTIFY_KEPT: {
                sp<IBinder> kept;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    // A copy taken under the lock keeps the binder alive through the send below,
                    // even if a DROP empties mKept meanwhile.
                    kept = mKept;
                }
                if (kept == nullptr) return BAD_VALUE;
                Parcel d;
                d.writeInt32(data.readInt32());
                return kept->transact(CB_EVENT, d, nullptr, FLAG_ONEWAY);
            }
            case GET_OPS:
                return reply->writeStrongBinder(mOps);
            case IS_OPS:
                // Compares object pointers, which works because a proxy sent back to its home
                // process reads as the local object. A null or foreign binder gives 0, and the
                // reference read here ends with this statement.
                return reply->writeInt32(data.readStrongBinder() == mOps ? 1 : 0);
            case SLOW_DOUBLE: {
                int now = ++mParallel;
                int seen = mMaxParallel.load();
                // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop
                // ends once this value is stored or a higher one is there: with now = 3 and seen =
                // 1, another thread storing 4 makes seen = 4 and ends it.
                while (now > seen && !mMaxParallel.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                --mParallel;
                return reply->writeInt32(2 * data.readInt32());
            }
            case MAX_PARALLEL:
                return reply->writeInt32(mMaxParallel.load());
            case CALLER:
                // The identity belongs to the call that this thread is serving, so it has to be
                // read here and not on another thread.
                reply->writeInt32(IPCThreadState::self()->getCallingPid());
                return reply->writeInt32(static_cast<int32_t>(IPCThreadState::self()->getCallingUid()));
            case ONEWAY_BUMP:
                ++mBumps;
                return OK;
            case BUMPS:
                return reply->writeInt32(mBumps.load());
            case SLOW_IN_ORDER: {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                std::lock_guard<std::mutex> g(mLock);
                // Compares with the next number expected. Arrivals 0, 2, 3 leave mInOrder at 1 and
                // mOutOfOrder at 2, since a gap keeps the later numbers from matching.
                if (data.readInt32() == mInOrder)
                    ++mInOrder;
                else
                    ++mOutOfOrder;
                return OK;
            }
            case PATTERN_IN_ORDER: {
                const int32_t seed = data.readInt32();
                const uint8_t* p = static_cast<const uint8_t*>(data.data());
                bool whole = true;
                // k is the offset in the parcel, not in the pattern: it starts at 4, after the
                // seed, which is how the sender's writePattern computes the bytes. The check runs
                // before the lock is taken.
                for (size_t k = data.dataPosition(); k < data.dataSize(); ++k)
                    whole = whole && p[k] == patternByte(seed, k);
                std::lock_guard<std::mutex> g(mLock);
                if (whole && seed == mInOrder)
                    ++mInOrder;
                else
                    ++mOutOfOrder;
                return OK;
            }
            case COMPLEMENT: {
                // Works on a copy because the request is const. ~ widens to int, so the cast below
                // cuts 0xfffffff0 back to 0xf0 for an input of 0x0f.
                std::vector<uint8_t> bytes(data.data(), data.data() + data.dataSize());
                for (uint8_t& b : bytes) b = uint8_t(~b);
                return reply->write(bytes.data(), bytes.size());
            }
            case IN_ORDER: {
                // Both counters are read under one lock, so they belong to the same moment. They
                // are not reset.
                std::lock_guard<std::mutex> g(mLock);
                reply->writeInt32(mInOrder);
                return reply->writeInt32(mOutOfOrder);
            }
            case CALL_KEPT_ECHO: {
                sp<IBinder> kept;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    kept = mKept;
                }
                int32_t n = data.readInt32();
                int32_t len = data.readInt32();
                if (kept == nullptr || n < 0 || len < 0) return BAD_VALUE;
                std::vector<uint8_t> bytes(size_t(len), 0xc3);
                // The payload after the two integers is left unread until the end, so the final
                // append shows whether the request's bytes survived these nested replies. For n =
                // 9, len = 5000 and 700 payload bytes, nine echoes run and 708 bytes go back.
                for (int32_t i = 0; i < n; ++i) {
                    Parcel d, r;
                    d.write(bytes.data(), bytes.size());
                    status_t st = kept->transact(CB_ECHO, d, &r);
                    if (st != OK) return st;
                    if (r.dataSize() != d.dataSize()) return BAD_VALUE;
                }
                return reply->appendFrom(&data, 0, data.dataSize());
            }
            case GROW_BUMP: {
                auto& own = const_cast<Parcel&>(data);
                // Appends behind the existing data, then rewinds: a 4-byte request becomes 8
                // bytes, v at offset 0 and 77 at offset 4, and both must read back.
                own.setDataPosition(own.dataSize());
                own.writeInt32(77);
                own.setDataPosition(0);
                int32_t v = own.readInt32();
                if (own.readInt32() == 77 && v >= 0) ++mBumps;
                return OK;
            }
            case REPLY_BUMP: {
                // Sampled before anything is written. The handler uses `reply` without a null
                // check, so it needs a parcel even when the call is one-way.
                const bool asNew = reply->dataSize() == 0 && reply->dataCapacity() == 0 &&
                                   reply->objectCount() == 0 && reply->errorCheck() == OK;
                sp<IBinder> written = new BBinder;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    // Held weakly so that this object does not itself keep the binder alive:
                    // promote() gives null once the earlier reply has let it go. On the first call
                    // there is no earlier binder, which counts as gone.
                    if (asNew && mLastWritten.promote() == nullptr) ++mBumps;
                    mLastWritten = written;
                }
                reply->writeInt32(data.readInt32());
                reply->writeStrongBinder(written);
                // The writes left the position at the end, so this read finds no data; the next
                // call's reply must show no trace of it.
                reply->readInt32();
                return OK;
            }
            case FD_BACK: {
                int fd = data.readFileDescriptor();
                if (fd < 0) return BAD_VALUE;
                // The descriptor still belongs to the request, so it must stay open there until
                // the reply has been sent.
                return reply->writeFileDescriptor(fd);
            }
            case READ_FD: {
                int fd = data.readFileDescriptor();
                if (fd < 0) return BAD_VALUE;
                char buf[256];
                // Reads from offset 0 because the sender's writes moved the position that the
                // duplicated descriptor shares. At most 256 bytes come back; an error or an empty
                // file gives an empty string.
                ssize_t n = pread(fd, buf, sizeof buf, 0);
                return reply->writeString8(String8(buf, n > 0 ? size_t(n) : 0));
            }
            case FLOOD: {
                sp<IBinder> cb = data.readStrongBinder();
                if (cb == nullptr) return BAD_VALUE;
                // The thread owns a reference to cb and outlives this call, which answers at once.
                // It stops at the first send that fails, such as when the receiver dies.
                std::thread([cb] {
                    for (int i = 0;; ++i) {
                        Parcel d;
                        d.writeInt32(i);
                        if (cb->transact(CB_EVENT, d, nullptr, FLAG_ONEWAY) != OK) return;
                    }
                }).detach();
                return OK;
            }
            case SHM_TOUCH: {
                sp<IMemory> mem = interface_cast<IMemory>(data.readStrongBinder());
                if (mem == nullptr) return BAD_VALUE;
                auto* p = static_cast<uint8_t*>(mem->unsecurePointer());
                if (p == nullptr) return NO_MEMORY;
                // Bytes wrap at 256: one holding 255 becomes 0 after the first touch and 1 after
                // the second.
                for (size_t i = 0; i < mem->size(); ++i) p[i] += 1;
                reply->writeInt32(int32_t(mem->size()));
                return reply->writeInt32(int32_t(mem->offset()));
            }
            case SHM_MAKE: {
                sp<MemoryHeapBase> heap = new MemoryHeapBase(8192, 0, "test");
                // Places 100 bytes at the start of the heap's second 4096 bytes, so the offset the
                // client sees is not zero. Storing the block in mMemory keeps it and its heap
                // alive after the reply.
                sp<MemoryBase> mem = new MemoryBase(heap, 4096, 100);
                memset(mem->unsecurePointer(), 0x5a, 100);
                std::lock_guard<std::mutex> g(mLock);
                mMemory = mem;
                return reply->writeStrongBinder(IInterface::asBinder(mMemory));
            }
            case SHM_SUM: {
                std::lock_guard<std::mutex> g(mLock);
                if (mMemory == nullptr) return BAD_VALUE;
                auto* p = static_cast<const uint8_t*>(mMemory->unsecurePointer());
                int32_t sum = 0;
                // Reads the shared bytes as they are now: 100 bytes of 0x5a give 9000, and 100
                // once the client has set each to 1.
                for (size_t i = 0; i < mMemory->size(); ++i) sum += p[i];
                return reply->writeInt32(sum);
            }
            case SHM_SPAN: {
                sp<IMemory> a = interface_cast<IMemory>(data.readStrongBinder());
                sp<IMemory> b = interface_cast<IMemory>(data.readStrongBinder());
                if (a == nullptr || b == nullptr || a->unsecurePointer() == nullptr ||
                    b->unsecurePointer() == nullptr)
                    return BAD_VALUE;
                // The difference means something when both blocks lie in one mapping of their
                // heap. Blocks at offsets 8392 and 4120, passed in that order, give -4272.
                return reply->writeInt64(static_cast<const uint8_t*>(b->unsecurePointer()) -
                                         static_cast<const uint8_t*>(a->unsecurePointer()));
            }
            case SHM_TWICE: {
                // This reference lasts across both rounds, so the block's binder stays while the
                // interfaces made from it come and go.
                sp<IBinder> block = data.readStrongBinder();
                int32_t size = 0;
                for (int i = 0; i < 2; ++i) {
                    // Each interface goes before the next is made.
                    sp<IMemory> mem = interface_cast<IMemory>(block);
                    auto* p = mem != nullptr ? static_cast<uint8_t*>(mem->unsecurePointer())
                                             : nullptr;
                    if (p == nullptr) return NO_MEMORY;
                    for (size_t k = 0; k < mem->size(); ++k) p[k] += 1;
                    size = int32_t(mem->size());
                }
                return reply->writeInt32(size);
            }
            case SHM_HEAP: {
                sp<IMemory> mem = interface_cast<IMemory>(data.readStrongBinder());
                if (mem == nullptr || mem->unsecurePointer() == nullptr) return NO_MEMORY;
                ssize_t offset = 0;
                sp<IMemoryHeap> heap = mem->getMemory(&offset);
                if (heap == nullptr || heap->getBase() == MAP_FAILED) return BAD_VALUE;
                // Sends the distance between the two addresses rather than the `offset` filled in
                // above, so it shows whether the block's pointer really lies in this heap's
                // mapping.
                reply->writeInt64(static_cast<const uint8_t*>(mem->unsecurePointer()) -
                                  static_cast<const uint8_t*>(heap->getBase()));
                reply->writeUint64(heap->getSize());
                return reply->writeUint32(heap->getFlags());
            }
            case SHM_KEEP_HEAP: {
                sp<IMemory> mem = interface_cast<IMemory>(data.readStrongBinder());
                if (mem == nullptr || mem->unsecurePointer() == nullptr) return NO_MEMORY;
                sp<IMemoryHeap> heap = mem->getMemory();
                if (heap == nullptr || heap->getBase() == MAP_FAILED) return BAD_VALUE;
                reply->writeInt64(static_cast<const uint8_t*>(mem->unsecurePointer()) -
                                  static_cast<const uint8_t*>(heap->getBase()));
                std::lock_guard<std::mutex> g(mLock);
                // Stores the heap alone; the block's references end when the handler returns.
                mKeptHeap = heap;
                return OK;
            }
            case SHM_HEAP_BYTE: {
                int64_t at = data.readInt64();
                sp<IMemoryHeap> heap;
                {
                    std::lock_guard<std::mutex> g(mLock);
                    // Moved out before the checks, so the heap is let go even when `at` is
                    // refused, and its release runs outside the lock.
                    heap = std::move(mKeptHeap);
                }
                // The sign is tested before the cast to unsigned, and `at` must be below the
                // heap's size.
                if (heap == nullptr || heap->getBase() == MAP_FAILED || at < 0 ||
                    uint64_t(at) >= heap->getSize())
                    return BAD_VALUE;
                return reply->writeInt32(static_cast<const uint8_t*>(heap->getBase())[at]);
            }
            default:
                return BBinder::onTransact(code, data, reply, flags);
        }
    }

private:
    sp<IMemory> mMemory;
    sp<IMemoryHeap> mKeptHeap;
    // Set in the constructor and not reassigned, so handlers read it without mLock.
    sp<IBinder> mOps;
    std::mutex mLock;
    sp<IBinder> mKept;
    wp<IBinder> mLastWritten;  // REPLY_BUMP's
    std::atomic<int> mParallel{0};
    std::atomic<int> mMaxParallel{0};
    std::atomic<int> mBumps{0};
    int32_t mInOrder = 0;  // under mLock
    int32_t mOutOfOrder = 0;
};

}  // namespace

}  // namespace transporttest

// argv[1]: service name (default kServiceName); argv[2]: the pool's maximum.
LUMO_CHILD_ROLE(service) {
    using namespace transporttest;
    const char* name = argc > 1 ? argv[1] : kServiceName;
    // The limit has to be set before the pool starts below.
    if (argc > 2) ProcessState::self()->setThreadPoolMaxThreadCount(size_t(atoi(argv[2])));
    if (argc > 3) {
        // Confined to that CPU, with every thread it makes.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(atoi(argv[3]), &one);
        // Pid 0 means the calling thread, and threads created later inherit its CPU set, so this
        // precedes the start of the pool.
        if (sched_setaffinity(0, sizeof one, &one) != 0) return 3;
    }
    if (defaultServiceManager()->addService(String16(name), new Service) != OK) return 2;
    ProcessState::self()->startThreadPool();
    // The main thread serves calls too, beside the threads the pool starts.
    IPCThreadState::self()->joinThreadPool();
    return 0;
}
