// The PIP client against the simulated service in another process: connect,
// operations, events on the pool threads, disconnect and death.
#include <pthread.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>
#include <pipmanager/PipManager.h>

#include "PipDoubles.h"
#include "PipService.h"
#include "ProcessHarness.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;
using piptest::Event;

// Events go out from a thread of the service's own, as in tvsim (a callback
// made while serving the client's call would run on the client's calling
// thread).
LUMO_CHILD_ROLE(pip_service) {
    // Each event runs on a fresh thread that is joined before post returns, so a waiting callback
    // is finished by then and successive events keep their order. Without the join, two events
    // could reach the client at the same time and the ordered comparison in the tests would not
    // hold.
    auto post = [](std::function<void()> job) { std::thread(std::move(job)).join(); };
    return lumo::test::publishAndServe({{"tarvo.pipmanager", new tvsim::PipService({}, post)}});
}

namespace {

// Records each event with the thread it came on.
class ThreadListener : public piptest::ListenerDouble {
public:
    // Each override notes the thread before the base class records the event. A test that has seen
    // the event in events() can therefore rely on its thread already being in the set.
    void PostEvent_EnablePip(int32_t a, int32_t b, int32_t c) override {
        note();
        ListenerDouble::PostEvent_EnablePip(a, b, c);
    }
    void dataCallback(PipTravelingDataInfo* d, int32_t e) override {
        note();
        ListenerDouble::dataCallback(d, e);
    }
    void notify(int32_t a, int32_t b, int32_t c) override {
        note();
        ListenerDouble::notify(a, b, c);
    }
    // Returns a copy taken under the lock, so the caller can search it while later events still
    // add to the original.
    std::set<pthread_t> threads() {
        std::lock_guard<std::mutex> l(mThreadLock);
        return mThreads;
    }

private:
    // The set keeps one entry per thread however many events that thread brings. Callbacks may run
    // on several pool threads at once, hence the lock.
    void note() {
        std::lock_guard<std::mutex> l(mThreadLock);
        mThreads.insert(pthread_self());
    }
    std::mutex mThreadLock;
    std::set<pthread_t> mThreads;
};

class PipProcess : public testing::Test {
protected:
    // The pool is started once for the suite. The test thread does not serve incoming binder calls
    // while it polls, so callbacks from the child process need pool threads to run on.
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }
    // The order matters: the child must have published its name before connect looks it up. A
    // failed assertion here skips the test body, but TearDown still runs, possibly with no client.
    void SetUp() override {
        mChild = ChildProcess::startRole("pip_service");
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.pipmanager"));
        mPip = PipManager::connect();
        ASSERT_NE(nullptr, mPip.get());
    }
    void TearDown() override {
        // The pointer is still null when SetUp stopped before connecting.
        if (mPip != nullptr) mPip->disconnect();
        mPip.clear();
        mChild.reset();
        // Waits until the name is gone, because the next SetUp would otherwise find the old
        // registration and connect to a dead service.
        BinderEnv::shared().waitForServiceGone("tarvo.pipmanager");
    }
    // Looks the service up anew for each event, outside the client under test. The tests expect 1
    // while the client is connected and 0 once it has disconnected.
    int32_t fire(int32_t code, const std::vector<int32_t>& values) {
        return tvsim::firePipEvent(defaultServiceManager()->checkService(String16("tarvo.pipmanager")),
                                   code, values);
    }

    std::unique_ptr<ChildProcess> mChild;
    sp<PipManager> mPip;
};

TEST_F(PipProcess, PipAndPopWindowsOpenAndClose) {
    EXPECT_TRUE(mPip->isPipSupported(28, 23));
    // The same source as main and sub window is refused, while 28 with 23 is accepted.
    EXPECT_FALSE(mPip->isPipSupported(28, 28));
    EXPECT_NE(0, mPip->enablePipTv(28, 23, {200, 200, 800, 800}));
    EXPECT_TRUE(mPip->isPipModeEnabled());
    mPip->setPipDisplayFocusWindow(1);
    mPip->setPipDisplayFocusWindow(0);
    EXPECT_TRUE(mPip->setPipSubWindow({10, 10, 400, 300}));
    EXPECT_TRUE(mPip->disablePip(0));
    EXPECT_FALSE(mPip->isPipModeEnabled());
    EXPECT_FALSE(mPip->disablePip(0)) << "nothing open";

    EXPECT_TRUE(mPip->isPopSupported(28, 23));
    EXPECT_NE(0, mPip->enablePopTv(28, 23));
    EXPECT_EQ(0, mPip->enablePopTv(99, 23)) << "an input the TV does not have";
    EXPECT_TRUE(mPip->disablePop(0));

    bool list[kPipMaxSubInputSources];
    int32_t n = 0;
    EXPECT_TRUE(mPip->getPipSupportedSubInputSourceList(1, list, &n));
    // The list starts uninitialised and only counted entries are filled in. Index 23 lies below
    // the count of 38, so the next check reads an entry that was written.
    EXPECT_EQ(38, n);
    EXPECT_TRUE(list[23]);
}

TEST_F(PipProcess, TravelingModeRunsThroughItsSteps) {
    // The length must be set before the call, since it bounds how many bytes are copied back. With
    // 0 there the version and the flags would stay as they are.
    PipTravelingEngineCaps caps{0, sizeof(PipTravelingEngineCaps), false, false};
    EXPECT_TRUE(mPip->GetTravelingEngineCaps(&caps, 1));
    EXPECT_EQ(1, caps.u16TravelingEngineCaps_Version);
    EXPECT_EQ(6, caps.u16TravelingEngineCaps_Length);
    EXPECT_TRUE(caps.bEngineExist);
    // The service keeps state between calls: starting is refused here and accepted below, after
    // the mode and the memory configuration have been sent.
    EXPECT_FALSE(mPip->startTravelingMode(1)) << "not initialised";
    PipTravelingModeInfo mode{};
    mode.u16TravelWidth = 720;
    EXPECT_NE(0, mPip->initTravelingModeTv(&mode, 1));
    PipMemoryTravelingInfo mem{};
    EXPECT_TRUE(mPip->setMemoryTravelingConfig(&mem, 1));
    EXPECT_TRUE(mPip->startTravelingMode(1));
    // This call is one-way and returns nothing, so the only check is that the session can still be
    // stopped and finalized afterwards.
    mPip->FrameProcessDone(3, 1);
    EXPECT_TRUE(mPip->stopTravelingMode(1));
    EXPECT_TRUE(mPip->finalizeTravelingMode(1));
    // The pair 28 and 23 is fine for PIP, so it is the 7 that gets this refused.
    EXPECT_FALSE(mPip->isTravelingModeSupported(28, 23, 7));
}

TEST_F(PipProcess, CallbacksReachTheListenerOnPoolThreads) {
    sp<ThreadListener> listener = new ThreadListener();
    mPip->setListener(listener);
    EXPECT_EQ(1, fire(9, {1, 2, 3}));
    EXPECT_EQ(1, fire(2, {0x1000, 0x2000, 4, 1}));  // engine 1: one-way
    EXPECT_EQ(1, fire(2, {0x3000, 0x4000, 5, 0}));  // engine 0: waits
    EXPECT_EQ(1, fire(1, {0, 5, 7}));
    // Nine values: the eight fields of the event record in order, then the engine.
    EXPECT_EQ(1, fire(3, {1, 24, 600, 3840, 1920, 1080, 2, 5, 1}));
    // Code 9 was fired first, so it is skipped here. The loop adds six events to the five above,
    // which makes the 11 waited for below.
    for (int32_t code = 4; code <= 10; ++code) {
        if (code != 9) {
            EXPECT_EQ(1, fire(code, {code, 0, 0}));
        }
    }
    // The one-way frame may still be under way when fire returns, so the count is polled rather
    // than read once.
    ASSERT_TRUE(waitUntil([&] { return listener->events().size() == 11; }));
    std::vector<Event> events = listener->events();
    // The one-way frame may overtake; compare the rest in order.
    auto data1 = std::find(events.begin(), events.end(), Event{"dataCallback", {0x1000, 0x2000, 4, 1}});
    // Must stop the test when the frame is not found, as erasing the end iterator is undefined.
    ASSERT_NE(data1, events.end());
    events.erase(data1);
    EXPECT_EQ(events, (std::vector<Event>{
                          {"PostEvent_EnablePip", {1, 2, 3}},
                          {"dataCallback", {0x3000, 0x4000, 5, 0}},
                          {"notify", {0, 5, 7}},
                          {"eventCallback", {1, 24, 600, 3840, 1920, 1080, 2, 5, 1}},
                          {"PostEvent_Template", {4, 0, 0}},
                          {"PostEvent_EnablePop", {5, 0, 0}},
                          {"PostEvent_4k2kUnsupportPip", {6, 0, 0}},
                          {"PostEvent_4k2kUnsupportPop", {7, 0, 0}},
                          {"PostEvent_4k2kUnsupportTravelingMode", {8, 0, 0}},
                          {"PostEvent_RefreshPreviewModeWindow", {10, 0, 0}},
                      }));
    std::set<pthread_t> threads = listener->threads();
    EXPECT_FALSE(threads.empty());
    EXPECT_EQ(0u, threads.count(pthread_self())) << "events come on pool threads";

    mPip->disconnect();
    EXPECT_EQ(0, fire(4, {1, 1, 1})) << "a disconnected client gets no events";
}

TEST_F(PipProcess, ServiceDeathIsReportedAndTheNextConnectLooksAgain) {
    sp<piptest::ListenerDouble> listener = new piptest::ListenerDouble();
    mPip->setListener(listener);
    mChild->kill();
    mChild->wait();
    ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
    // Death arrives as a single event with three zeros, and no other event comes with it.
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    // The facade answers -1 after the death, unlike the bare proxy, which reads 0 from a failed
    // call.
    EXPECT_EQ(-1, mPip->enablePipTv(28, 23, {200, 200, 800, 800}));
    EXPECT_FALSE(mPip->isPipSupported(28, 23));

    // The old name has to vanish before the restart, or waitForService could be satisfied by the
    // dead registration.
    BinderEnv::shared().waitForServiceGone("tarvo.pipmanager");
    mChild = ChildProcess::startRole("pip_service");
    ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.pipmanager"));
    sp<PipManager> again = PipManager::connect();
    ASSERT_NE(nullptr, again.get());
    EXPECT_TRUE(again->isPipSupported(28, 23));
    again->disconnect();
    // The new connection brings the old listener nothing: it still holds only the death event.
    EXPECT_EQ(1u, listener->events().size());
}

}  // namespace
