// The simulated tuner in-process: runs started and ended from many threads,
// and pausing.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessHarness.h"
#include "ScanService.h"

using namespace android;
using lumo::test::waitUntil;
using tvsim::ChannelStore;
using tvsim::ScanEngine;

namespace {

// The engine's callbacks append while the test thread reads, so percents is touched only under
// lock.
struct Collected {
    std::mutex lock;
    std::vector<int32_t> percents;  // analogue percent, or 1000 + digital status
    size_t size() {
        std::lock_guard<std::mutex> g(lock);
        return percents.size();
    }
    // A copy, so that the test can look through the events without holding the lock.
    std::vector<int32_t> copy() {
        std::lock_guard<std::mutex> g(lock);
        return percents;
    }
};

// The callbacks keep a reference to out, so out must outlive the engine. The tests declare their
// Collected before the engine, which makes it the later one to be destroyed.
sp<ScanEngine> engineFor(const sp<ChannelStore>& store, Collected& out) {
    ScanEngine::TuningEvents events{
        [&out](const stAtvEventScan& e) {
            std::lock_guard<std::mutex> g(out.lock);
            out.percents.push_back(e.u8Percent);
        },
        [&out](const stDtvEventScan& e) {
            std::lock_guard<std::mutex> g(out.lock);
            // The offset keeps the two kinds apart in one list: digital status 3 is stored as
            // 1003, analogue 3 percent as 3.
            out.percents.push_back(1000 + int32_t(e.enScanStatus));
        },
    };
    return new ScanEngine(store, events);
}

TEST(ScanEngine, RunsStartedAndEndedFromManyThreadsLeaveNoStrayEvents) {
    sp<ChannelStore> store = new ChannelStore();
    Collected events;
    sp<ScanEngine> engine = engineFor(store, events);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&engine, t] {
            for (int k = 0; k < 50; ++k) {
                // The shift by t mixes the calls: in the first round threads 0 and 3 start an
                // analogue run, thread 1 a digital one, and thread 2 cancels.
                if ((k + t) % 3 == 0) engine->startAtv(45000, 860000);
                if ((k + t) % 3 == 1) engine->startDtv();
                if ((k + t) % 3 == 2) engine->cancel();
            }
        });
    }
    for (auto& th : threads) th.join();
    // The last call of the threads may have been a start, so one more cancel is needed before the
    // checks.
    engine->cancel();
    EXPECT_FALSE(engine->running());
    size_t seen = events.size();
    // Waits past the start delay, so a cancelled run that was still in its delay would show itself
    // by a late event.
    std::this_thread::sleep_for(std::chrono::milliseconds(ScanEngine::kStartDelayMs + 200));
    EXPECT_EQ(events.size(), seen);
}

TEST(ScanEngine, PausedRunSendsNothingUntilResumed) {
    sp<ChannelStore> store = new ChannelStore();
    Collected events;
    sp<ScanEngine> engine = engineFor(store, events);
    ASSERT_TRUE(engine->startAtv(45000, 860000));
    // Pauses in mid-run, after at least one event.
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 1; }));
    engine->setPaused(true);
    // Two steps let an event already under way arrive before the count is taken; the three steps
    // after it must add none.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * ScanEngine::kStepMs));
    size_t held = events.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * ScanEngine::kStepMs));
    EXPECT_EQ(events.size(), held);
    EXPECT_TRUE(engine->running());
    engine->setPaused(false);
    ASSERT_TRUE(waitUntil([&] { return !engine->running(); }));
    std::vector<int32_t> all = events.copy();
    // One event per step in total: the pause neither lost nor repeated any.
    ASSERT_EQ(all.size(), size_t(ScanEngine::kSteps));
    EXPECT_EQ(all.back(), 100);
    EXPECT_EQ(store->count(1), 4);
}

}  // namespace
