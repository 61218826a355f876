// lumo::memoryPointer picks the accessor the binder library offers: the
// newer unsecurePointer() where it exists (pointer() private), else pointer().
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>

#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <common/LumoMemory.h>

using namespace android;

namespace {

char gOld, gNew;

struct OldMemory {  // before Android 11
    void* pointer() const { return &gOld; }
};

class NewMemory {  // from Android 11 on
public:
    void* unsecurePointer() const { return &gNew; }

private:
    void* pointer() const { return nullptr; }
};

TEST(MemoryPointerTest, UsesTheAccessorOfEitherLibraryVersion) {
    EXPECT_EQ(&gOld, lumo::detail::memoryPointer(OldMemory(), 0));
    EXPECT_EQ(&gNew, lumo::detail::memoryPointer(NewMemory(), 0));
}

TEST(MemoryPointerTest, RegionInsideAHeap) {
    sp<MemoryHeapBase> heap = new MemoryHeapBase(4096, 0, "memory-pointer-test");
    ASSERT_NE(MAP_FAILED, heap->getBase());
    sp<IMemory> region = new MemoryBase(heap, 48, 100);
    EXPECT_EQ(static_cast<uint8_t*>(heap->getBase()) + 48, lumo::memoryPointer(region));
    EXPECT_EQ(nullptr, lumo::memoryPointer(nullptr));
}

// A size whose rounding up to whole pages wraps gives a failed heap, not a
// heap of one page.
TEST(MemoryPointerTest, AHeapTooLargeToRoundFails) {
    const long page = sysconf(_SC_PAGESIZE);
    for (size_t size : {SIZE_MAX, SIZE_MAX - 100, SIZE_MAX - size_t(page) + 2}) {
        sp<MemoryHeapBase> heap = new MemoryHeapBase(size, 0, "too-large");
        EXPECT_EQ(MAP_FAILED, heap->getBase()) << size;
        EXPECT_EQ(0u, heap->getSize()) << size;
    }
}

}  // namespace
