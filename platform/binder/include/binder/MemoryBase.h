// A region [offset, offset + size) of a heap, passed as one binder object.
#pragma once

#include <binder/IMemory.h>

namespace android {

class MemoryBase : public BnMemory {
public:
    MemoryBase(const sp<IMemoryHeap>& heap, ssize_t offset, size_t size);

    sp<IMemoryHeap> getMemory(ssize_t* offset = nullptr, size_t* size = nullptr) const override;

protected:
    ~MemoryBase() override;

private:
    const size_t mSize;
    const ssize_t mOffset;
    const sp<IMemoryHeap> mHeap;
};

}  // namespace android
