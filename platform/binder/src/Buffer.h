// Message storage of the binder layer. Blocks of kPooledMin bytes and more
// come from and go back to a small pool of the calling thread, so that large
// messages reuse warm memory instead of faulting in fresh pages on each call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace android {
namespace transport {

constexpr size_t kPooledMin = 4 * 1024;

// At least `want` bytes, not zeroed; *capacity is the real size. Null when
// out of memory.
uint8_t* allocBuffer(size_t want, size_t* capacity);
// Gives back a block of allocBuffer (any thread may give it back).
void freeBuffer(uint8_t* p, size_t capacity);

// An owned block of bytes whose size can be set without zeroing them.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer() { reset(); }
    ByteBuffer(ByteBuffer&& o) noexcept;
    ByteBuffer& operator=(ByteBuffer&& o) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    uint8_t* data() { return mData; }
    const uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }
    size_t capacity() const { return mCapacity; }

    // Size `n`; bytes kept up to the old size, the rest unspecified. False
    // when out of memory (then unchanged).
    bool resize(size_t n);
    void reset();
    // Hands the block over; the buffer is empty after.
    uint8_t* release(size_t* size, size_t* capacity);

private:
    uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mCapacity = 0;
};

}  // namespace transport
}  // namespace android
