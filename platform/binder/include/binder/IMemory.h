// Shared memory as binder objects: a heap (one shared mapping, its
// descriptor passed once to each process) and memory regions inside it.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <binder/IInterface.h>

namespace android {

class IMemoryHeap : public IInterface {
public:
    DECLARE_META_INTERFACE(MemoryHeap)

    enum { READ_ONLY = 0x00000001 };

    virtual int getHeapID() const = 0;  // the mapping's descriptor
    virtual void* getBase() const = 0;  // MAP_FAILED when it cannot be mapped
    virtual size_t getSize() const = 0;
    virtual uint32_t getFlags() const = 0;
    virtual off_t getOffset() const = 0;

    int32_t heapID() const { return getHeapID(); }
    void* base() const { return getBase(); }
    size_t virtualSize() const { return getSize(); }

    enum { HEAP_ID = IBinder::FIRST_CALL_TRANSACTION };
};

class BnMemoryHeap : public BnInterface<IMemoryHeap> {
protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

class IMemory : public IInterface {
public:
    DECLARE_META_INTERFACE(Memory)

    virtual sp<IMemoryHeap> getMemory(ssize_t* offset = nullptr,
                                      size_t* size = nullptr) const = 0;

    // Start of the region in this process's mapping; null when unusable.
    // The memory stays writable by the other side: copy before checking.
    void* unsecurePointer() const;
    size_t size() const;
    ssize_t offset() const;

    enum { GET_MEMORY = IBinder::FIRST_CALL_TRANSACTION };
};

class BnMemory : public BnInterface<IMemory> {
protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
