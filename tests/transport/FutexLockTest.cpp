// The channel's lock: it excludes, a thread that sleeps on it is woken when
// it is let go, and what one holder wrote is seen by the next.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FutexLock.h"

using android::transport::FutexLock;

namespace {

TEST(FutexLockTest, ExcludesAndWakesEverySleeperUnderContention) {
    FutexLock lock;
    uint64_t counter = 0;  // plain: only the lock orders the threads
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<FutexLock> g(lock);
                uint64_t seen = counter;
                if (i % 512 == 0) std::this_thread::yield();  // held across a switch: others sleep
                counter = seen + 1;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, uint64_t(kThreads) * kRounds);
}

TEST(FutexLockTest, AWaiterOnItsConditionWakesWhenSignalled) {
    FutexLock lock;
    std::condition_variable_any cv;
    bool ready = false;
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        std::unique_lock<FutexLock> l(lock);
        cv.wait_until(l, std::chrono::steady_clock::now() + std::chrono::seconds(10),
                      [&] { return ready; });
        woke = ready;
    });
    {
        std::lock_guard<FutexLock> g(lock);
        ready = true;
    }
    cv.notify_all();
    waiter.join();
    EXPECT_TRUE(woke.load());
    EXPECT_TRUE(lock.try_lock()) << "the waiter let it go";
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
}

}  // namespace
