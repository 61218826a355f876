// The start of a shared-memory region in this process, on every platform
// version: the binder library names the accessor unsecurePointer() from
// Android 11 on (pointer() is private there) and pointer() before.
#pragma once

#include <binder/IMemory.h>

namespace lumo {
namespace detail {

template <typename M>
auto memoryPointer(const M& memory, int) -> decltype(memory.unsecurePointer()) {
    return memory.unsecurePointer();
}

template <typename M>
void* memoryPointer(const M& memory, long) {
    return memory.pointer();
}

}  // namespace detail

// Null for a null region or one that cannot be reached.
inline void* memoryPointer(const android::sp<android::IMemory>& memory) {
    return memory == nullptr ? nullptr : detail::memoryPointer(*memory, 0);
}

}  // namespace lumo
