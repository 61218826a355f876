#include <common/EventSenderThread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using android::sp;
using android::status_t;
using Clock = std::chrono::steady_clock;

namespace {

struct Message {
    int32_t msgType, ext1, ext2;
    Clock::time_point at;
};

// Records what its event-sender thread sends. Tag gives each test its own
// facade class, so its own counter.
template <int Tag>
class Probe : public virtual android::RefBase {
public:
    typedef lumo::EventSenderThread<Probe> EventSenderThread;

    Probe() : mStatus(android::NO_INIT) {
        mEventSenderThread = new EventSenderThread(this, true);
        if (mEventSenderThread != nullptr) mStatus = android::NO_ERROR;
    }
    ~Probe() override {
        if (mStatus == android::NO_ERROR) {
            stop();
            EventSenderThread::joinThread(mEventSenderThread);
            mEventSenderThread.clear();
        }
        if (onDestroy) onDestroy();
    }

    status_t start() { return EventSenderThread::startThread(mEventSenderThread); }
    status_t stop() { return EventSenderThread::stopThread(mEventSenderThread); }

    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> g(mLock);
            mMessages.push_back({msgType, ext1, ext2, Clock::now()});
            hook = onNotify;
        }
        mChanged.notify_all();
        if (hook) hook();
    }

    // Waits up to `limit` for n messages; returns what arrived.
    std::vector<Message> waitFor(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> g(mLock);
        mChanged.wait_for(g, limit, [&] { return mMessages.size() >= n; });
        return mMessages;
    }
    std::vector<Message> messages() {
        std::lock_guard<std::mutex> g(mLock);
        return mMessages;
    }

    sp<EventSenderThread> mEventSenderThread;
    status_t mStatus;
    std::function<void()> onNotify;   // runs on the event thread after recording
    std::function<void()> onDestroy;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Message> mMessages;
};

TEST(EventSenderThread, HeldButNotStartedSendsNothingAndDiesAtOnce) {
    bool destroyed = false;
    {
        sp<Probe<1>> p = new Probe<1>();
        p->onDestroy = [&] { destroyed = true; };
        EXPECT_EQ(android::NO_ERROR, p->mStatus);
        EXPECT_FALSE(p->mEventSenderThread->isRunning());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(p->messages().empty());
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0, Probe<1>::EventSenderThread::counterValue());
}

TEST(EventSenderThread, NumbersInfoMessagesOncePerSecondAcrossFacadesOfOneClass) {
    sp<Probe<2>> first = new Probe<2>();
    ASSERT_EQ(android::NO_ERROR, first->start());
    std::vector<Message> got = first->waitFor(3);
    first->stop();
    ASSERT_GE(got.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(android::KSRV_EVENT_INFO, got[i].msgType);
        EXPECT_EQ(i, got[i].ext1);
        EXPECT_EQ(0, got[i].ext2);
    }
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GE(got[i].at - got[i - 1].at, std::chrono::milliseconds(900)) << "round " << i;
    }
    first.clear();  // joins

    // A second facade of the class continues the count; another class has its own.
    const int32_t next = Probe<2>::EventSenderThread::counterValue();
    EXPECT_GE(next, 3);
    sp<Probe<2>> second = new Probe<2>();
    sp<Probe<3>> other = new Probe<3>();
    ASSERT_EQ(android::NO_ERROR, second->start());
    ASSERT_EQ(android::NO_ERROR, other->start());
    ASSERT_FALSE(second->waitFor(1).empty());
    ASSERT_FALSE(other->waitFor(1).empty());
    EXPECT_EQ(next, second->messages()[0].ext1);
    EXPECT_EQ(0, other->messages()[0].ext1);
}

TEST(EventSenderThread, StartReportsTheRealStatus) {
    sp<Probe<4>> p = new Probe<4>();
    EXPECT_EQ(android::NO_ERROR, p->start());
    EXPECT_EQ(android::INVALID_OPERATION, p->start());  // already running
    EXPECT_EQ(android::NO_INIT, Probe<4>::EventSenderThread::startThread(nullptr));
    EXPECT_EQ(android::OK, Probe<4>::EventSenderThread::stopThread(nullptr));
    EXPECT_EQ(android::OK, Probe<4>::EventSenderThread::joinThread(nullptr));
}

TEST(EventSenderThread, StopEndsTheLoopAfterTheCurrentRound) {
    sp<Probe<5>> p = new Probe<5>();
    ASSERT_EQ(android::NO_ERROR, p->start());
    ASSERT_EQ(1u, p->waitFor(1).size());
    EXPECT_EQ(android::OK, p->stop());
    sp<Probe<5>::EventSenderThread> t = p->mEventSenderThread;
    EXPECT_EQ(android::OK, t->requestExitAndJoin());
    EXPECT_FALSE(t->isRunning());
    const size_t sent = p->messages().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(sent, p->messages().size());
    EXPECT_EQ(static_cast<int32_t>(sent), Probe<5>::EventSenderThread::counterValue());
}

TEST(EventSenderThread, DestroyingTheFacadeJoinsARunningThread) {
    sp<Probe<6>> p = new Probe<6>();
    std::thread::id destroyedOn;
    p->onDestroy = [&] { destroyedOn = std::this_thread::get_id(); };
    ASSERT_EQ(android::NO_ERROR, p->start());
    ASSERT_EQ(1u, p->waitFor(1).size());
    // Let the round reach its wait, so that this thread drops the last pointer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sp<Probe<6>::EventSenderThread> t = p->mEventSenderThread;
    p.clear();
    EXPECT_EQ(std::this_thread::get_id(), destroyedOn);
    EXPECT_FALSE(t->isRunning());
    EXPECT_EQ(1, Probe<6>::EventSenderThread::counterValue());
}

// The listener on the event thread drops the last strong pointer to the
// facade: the facade dies on that thread, without waiting for itself, and
// the loop ends instead of using it again.
TEST(EventSenderThread, FacadeReleasedOnItsOwnEventThread) {
    sp<Probe<7>> p = new Probe<7>();
    std::mutex m;
    std::condition_variable cv;
    bool destroyed = false;
    std::thread::id destroyedOn;
    p->onDestroy = [&] {
        std::lock_guard<std::mutex> g(m);
        destroyed = true;
        destroyedOn = std::this_thread::get_id();
        cv.notify_all();
    };
    sp<Probe<7>>* holder = new sp<Probe<7>>(p);
    // The first message may come at once: let it drop the last pointer only
    // after the test has dropped its own.
    bool released = false;
    p->onNotify = [holder, &m, &cv, &released] {
        {
            std::unique_lock<std::mutex> g(m);
            cv.wait(g, [&] { return released; });
        }
        delete holder;
    };
    sp<Probe<7>::EventSenderThread> t = p->mEventSenderThread;
    ASSERT_EQ(android::NO_ERROR, p->start());
    p.clear();  // only the listener's pointer is left
    {
        std::lock_guard<std::mutex> g(m);
        released = true;
    }
    cv.notify_all();
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return destroyed; }));
    }
    EXPECT_NE(std::this_thread::get_id(), destroyedOn);
    EXPECT_EQ(android::OK, t->requestExitAndJoin());
    EXPECT_FALSE(t->isRunning());
    EXPECT_EQ(1, Probe<7>::EventSenderThread::counterValue());
}

// A facade that is gone, though its thread object lives on, ends the loop.
TEST(EventSenderThread, LoopEndsWhenTheFacadeIsGone) {
    sp<Probe<8>::EventSenderThread> t;
    {
        sp<Probe<8>> p = new Probe<8>();
        t = new Probe<8>::EventSenderThread(p.get(), true);
    }
    ASSERT_EQ(android::NO_ERROR, t->start());
    EXPECT_EQ(android::OK, t->join());
    EXPECT_FALSE(t->isRunning());
    EXPECT_EQ(0, Probe<8>::EventSenderThread::counterValue());
}

// Threads of several facades of one class never send the same number twice.
TEST(EventSenderThread, SharedCounterHandsOutEachNumberOnce) {
    std::vector<sp<Probe<9>>> probes;
    for (int i = 0; i < 6; ++i) probes.push_back(new Probe<9>());
    for (auto& p : probes) ASSERT_EQ(android::NO_ERROR, p->start());
    for (auto& p : probes) ASSERT_GE(p->waitFor(2).size(), 2u);
    for (auto& p : probes) p->stop();
    std::vector<sp<Probe<9>::EventSenderThread>> threads;
    for (auto& p : probes) threads.push_back(p->mEventSenderThread);
    for (auto& t : threads) t->requestExitAndJoin();
    std::multiset<int32_t> seen;
    for (auto& p : probes)
        for (const Message& m : p->messages()) seen.insert(m.ext1);
    EXPECT_EQ(static_cast<size_t>(Probe<9>::EventSenderThread::counterValue()), seen.size());
    for (int32_t v = 0; v < Probe<9>::EventSenderThread::counterValue(); ++v) EXPECT_EQ(1u, seen.count(v)) << v;
}

}  // namespace
