// A lock whose uncontended lock and unlock are one atomic operation each,
// inline: taking it calls nothing in the C library. A thread that finds it
// held sleeps on the futex; none spins. Holders may block (in a send).
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace android {
namespace transport {

class FutexLock {
public:
    void lock() {
        int c = kFree;
        if (!mState.compare_exchange_strong(c, kHeld, std::memory_order_acquire,
                                            std::memory_order_relaxed))
            lockContended(c);
    }
    bool try_lock() {
        int c = kFree;
        return mState.compare_exchange_strong(c, kHeld, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }
    void unlock() {
        if (mState.exchange(kFree, std::memory_order_release) == kSleepers) wakeOne();
    }

private:
    enum : int { kFree = 0, kHeld = 1, kSleepers = 2 };

    // Marks the lock as slept on, then sleeps until it is let go and taken.
    __attribute__((noinline, cold)) void lockContended(int c) {
        if (c != kSleepers) c = mState.exchange(kSleepers, std::memory_order_acquire);
        while (c != kFree) {
            futex(FUTEX_WAIT_PRIVATE, kSleepers);
            c = mState.exchange(kSleepers, std::memory_order_acquire);
        }
    }
    __attribute__((noinline)) void wakeOne() { futex(FUTEX_WAKE_PRIVATE, 1); }
    void futex(int op, int value) {
        static_assert(sizeof(std::atomic<int>) == sizeof(int), "the futex word is the atomic");
        syscall(SYS_futex, reinterpret_cast<int*>(&mState), op, value, nullptr, nullptr, 0);
    }

    std::atomic<int> mState{kFree};
};

}  // namespace transport
}  // namespace android
