/*
 * Checks how threads that wait for a value are registered, released and timed out. The ids of the
 * queue are tested directly, then the listener is driven with waiters on their own threads. Before
 * a test calls set() it polls through the peer until the waiter is registered; otherwise the wait
 * could be answered from the current value and the release path would go untested. Results are
 * read after join(), so plain bools are enough.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ResclaimTestSupport.h"

namespace resclaim_test {
namespace {

using Clock = std::chrono::steady_clock;

enum Val { A = 1, B = 2, C = 3 };

TEST(WaitingQueue, IdsCountUpAndReleaseIsPerValue) {
    WaitingQueue<int> queue;
    EXPECT_EQ(0u, queue.add(B));
    EXPECT_EQ(1u, queue.add(B));
    // One counter serves all values: B took 0 and 1, so C gets 2, not 0.
    EXPECT_EQ(2u, queue.add(C));
    EXPECT_TRUE(queue.has(B, 0));
    // Id 0 exists, but under B.
    EXPECT_FALSE(queue.has(C, 0));

    queue.removeValueId(B, 0);
    EXPECT_FALSE(queue.has(B, 0));
    EXPECT_TRUE(queue.has(B, 1));

    queue.removeValue(B);  // releases every waiter of B, none of C
    EXPECT_FALSE(queue.has(B, 1));
    EXPECT_TRUE(queue.has(C, 2));

    queue.removeValueId(B, 1);   // already released
    queue.removeValueId(A, 7);   // never registered
    // Ids are not reused: only waiter 2 is left by now, yet the next id is 3.
    EXPECT_EQ(3u, queue.add(A));
}

TEST(ValueUpdateListener, WaitWithoutTimeLeft) {
    struct Row {
        Val current;
        Val awaited;
        int64_t timeoutUs;
        bool expected;
    };
    // Limits are in microseconds. Zero and negative ones mean "don't wait", down to INT64_MIN,
    // which must not turn into a long wait through overflow.
    const Row rows[] = {
            {A, A, 0, true},   {A, A, -5, true},  {A, A, 1000000, true},
            {A, B, 0, false},  {A, B, -5, false}, {A, B, INT64_MIN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.current << " " << row.awaited << " " << row.timeoutUs);
        sp<ValueUpdateListener<Val>> v = new ValueUpdateListener<Val>(row.current);
        EXPECT_EQ(row.expected, v->waitForValue(row.awaited, row.timeoutUs));
        // An answer from the current value registers no waiter: the next
        // waiter still gets id 0.
        if (row.current == row.awaited) {
            // No row has C as its current value, so this waiter has to register. Its 5 second
            // limit only keeps a failing test from hanging.
            std::thread waiter([&] { v->waitForValue(C, 5000000); });
            EXPECT_TRUE(eventually([&] { return ResclaimTestPeer::waiting(v, C, 0u); }));
            v->set(C);
            waiter.join();
        }
    }
}

TEST(ValueUpdateListener, SetReleasesItsWaiterEvenWhenChangedAgainAtOnce) {
    sp<ValueUpdateListener<Val>> v = new ValueUpdateListener<Val>(A);
    bool result = false;
    std::thread waiter([&] { result = v->waitForValue(B, 10000000); });
    ASSERT_TRUE(eventually([&] { return ResclaimTestPeer::waiting(v, B, 0u); }));
    const auto start = Clock::now();
    v->set(B);
    // The value may be C again by the time the waiter wakes. It must still report true, because
    // set(B) released it, whatever the value is then.
    v->set(C);
    waiter.join();
    EXPECT_TRUE(result);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));  // not the time limit
}

TEST(ValueUpdateListener, SetReleasesOnlyTheWaitersOfThatValue) {
    sp<ValueUpdateListener<Val>> v = new ValueUpdateListener<Val>(A);
    bool gotB = false, gotC = false;
    std::thread waitB([&] { gotB = v->waitForValue(B, 10000000); });
    ASSERT_TRUE(eventually([&] { return ResclaimTestPeer::waiting(v, B, 0u); }));
    // Started only after waitB is registered, which fixes the ids: 0 for B, 1 for C.
    std::thread waitC([&] { gotC = v->waitForValue(C, 10000000); });
    ASSERT_TRUE(eventually([&] { return ResclaimTestPeer::waiting(v, C, 1u); }));

    v->set(B);
    waitB.join();
    EXPECT_TRUE(gotB);
    EXPECT_TRUE(ResclaimTestPeer::waiting(v, C, 1u));  // still waiting

    v->set(C);
    waitC.join();
    EXPECT_TRUE(gotC);
}

TEST(ValueUpdateListener, TimeLimitPassesWithoutASet) {
    sp<ValueUpdateListener<Val>> v = new ValueUpdateListener<Val>(A);
    const auto start = Clock::now();
    EXPECT_FALSE(v->waitForValue(B, 1000000));
    // The limit is 1 second; 50 ms of slack allow for rounding and clock differences.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(950));
    EXPECT_FALSE(ResclaimTestPeer::waiting(v, B, 0u));  // waiter removed
    EXPECT_TRUE(v->waitForValue(A, 0));
}

}  // namespace
}  // namespace resclaim_test
