#pragma once

#include <cstdint>
#include <ctime>

namespace tvsim {

// Milliseconds of the monotonic clock, the time base the suites measure with.
inline uint32_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

}  // namespace tvsim
