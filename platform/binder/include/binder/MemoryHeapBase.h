// A heap of shared memory over memfd, mapped in this process.
#pragma once

#include <binder/IMemory.h>

namespace android {

namespace transport {
struct HeapAccess;
}

class MemoryHeapBase : public BnMemoryHeap {
public:
    enum {
        READ_ONLY = IMemoryHeap::READ_ONLY,  // mapped read-only by other processes
        DONT_MAP_LOCALLY = 0x00000100,
        NO_CACHING = 0x00000200,
    };

    // `size` is rounded up to whole pages; `name` labels the memfd.
    explicit MemoryHeapBase(size_t size, uint32_t flags = 0, const char* name = nullptr);
    // Maps (a duplicate of) `fd` from `offset`.
    MemoryHeapBase(int fd, size_t size, uint32_t flags = 0, off_t offset = 0);

    int getHeapID() const override;
    void* getBase() const override;
    size_t getSize() const override;
    uint32_t getFlags() const override;
    off_t getOffset() const override;

    const char* getDevice() const;

protected:
    ~MemoryHeapBase() override;

private:
    friend struct transport::HeapAccess;

    void mapFd(int fd, size_t size, off_t offset);

    bool mInFile = false;  // [offset, offset + size) lies inside a regular file
    int mFd = -1;
    size_t mSize = 0;
    void* mBase = reinterpret_cast<void*>(-1);
    uint32_t mFlags = 0;
    off_t mOffset = 0;
};

}  // namespace android
