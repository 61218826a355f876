// The shared facade pattern (plain variant), through the demo client: look-up,
// connect/disconnect, listener hand-off and both death notices.
#include <atomic>
#include <chrono>
#include <thread>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "DemoManager.h"
#include "PatternTestSupport.h"

using namespace android;
using lumo::test::LogCapture;
using lumo::test::RemoteStandIn;

namespace {

// Its answers differ from the facade's defaults: a non-zero volume gives true and not false, and a
// label request gives 5 and not -1. The return value alone thus tells whether a call got through.
// The counters are atomic because one test calls from a second thread while the interface is
// killed.
class OpsDouble : public BnDemoManager {
public:
    void disconnect() override { ++disconnects; }
    bool setVolume(uint8_t v) override {
        ++calls;
        return v != 0;
    }
    int32_t getLabel(int32_t, String8&) override {
        ++calls;
        return 5;
    }
    std::atomic<int> disconnects{0};
    std::atomic<int> calls{0};
};

// Hands each client a fresh operations double behind a remote stand-in.
using ServiceDouble = lumo::test::OpsHandingService<BnDemoManagerService, IDemoManager,
                                                    IDemoManagerClient, OpsDouble>;

// Stores each event as four numbers, the first a tag for the callback that was hit: 1 for notify,
// 2 for the template event, 9 for service death. A single vector then shows order and origin
// together.
class ListenerDouble : public DemoManagerListener {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { seen.push_back({1, a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({2, a, b, c});
    }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({9, a, b, c});
    }
    std::vector<std::array<int32_t, 4>> seen;
};

// Publishes the service double as "tarvo.DemoManager"; TearDown kills it,
// which empties the facade class's cached handle.
class DemoFacade : public lumo::test::FacadeFixture<DemoManager, ServiceDouble> {
protected:
    DemoFacade() : FacadeFixture("tarvo.DemoManager") {}
};

TEST_F(DemoFacade, UnpublishedServiceIsAskedForThreeTimesThenReportedOnce) {
    publish = false;
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DemoManager::connect(), nullptr);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Three look-ups have two pauses between them, hence two warnings and one final error. The
    // lower limit of 950 ms leaves a little slack below the full second.
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "DemoManager", "DemoManagerService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "DemoManager", "Can't get tarvo.DemoManager service!\n"), 1u);
    EXPECT_GE(elapsed, std::chrono::milliseconds(950)) << "two pauses of half a second";

    publish = true;
    EXPECT_NE(DemoManager::connect(), nullptr) << "the next connect starts again";
    // Three failed look-ups plus one successful one. The earlier failure isn't remembered, and a
    // published service is found without a retry.
    EXPECT_EQ(lookups, 4);
}

TEST_F(DemoFacade, EachConnectGetsItsOwnInterfaceOverOneCachedHandle) {
    sp<DemoManager> a = DemoManager::connect();
    sp<DemoManager> b = DemoManager::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(lookups, 1);
    ASSERT_EQ(service->clients.size(), 2u);
    // The client handed to the service is the facade object itself, which is how events find their
    // way back to the right instance.
    EXPECT_EQ(IInterface::asBinder(service->clients[0]), IInterface::asBinder(a));
    EXPECT_EQ(service->remotes[0]->linkedCount(), 1u) << "facade linked to its interface";

    // Both facades share the handle but not the operations interface, so a call through the first
    // must leave the second double's counter at 0.
    EXPECT_TRUE(a->setVolume(3));
    EXPECT_EQ(service->ops[0]->calls, 1);
    EXPECT_EQ(service->ops[1]->calls, 0);
}

TEST_F(DemoFacade, DisconnectSendsOnceUnlinksAndLeavesDefaults) {
    sp<DemoManager> dm = DemoManager::connect();
    ASSERT_NE(dm, nullptr);
    dm->disconnect();
    // The second call finds no interface any more and must do nothing, so the service still counts
    // one disconnect.
    dm->disconnect();
    EXPECT_EQ(service->ops[0]->disconnects, 1);
    EXPECT_EQ(service->remotes[0]->linkedCount(), 0u);
    String8 label;
    // The double would answer true for 9 and 5 for the label. Getting false and -1 instead shows
    // that the facade answered on its own.
    EXPECT_FALSE(dm->setVolume(9));
    EXPECT_EQ(dm->getLabel(0, label), -1);
    EXPECT_EQ(service->ops[0]->calls, 0) << "defaults come without a transaction";
}

TEST_F(DemoFacade, ServiceWithoutInterfaceOrUnlinkableInterfaceFailsConnect) {
    // Two different failures after a successful look-up: first the service hands out no interface,
    // then it hands out one whose death can't be watched. Either way connect returns null.
    service->answer = false;
    EXPECT_EQ(DemoManager::connect(), nullptr);
    service->answer = true;
    service->linkResult = DEAD_OBJECT;
    EXPECT_EQ(DemoManager::connect(), nullptr);
    EXPECT_EQ(lookups, 1) << "the handle itself stays cached";
}

TEST_F(DemoFacade, HandleThatCannotBeLinkedIsNotCached) {
    // This makes linking fail on the service handle, not on the operations interface as in the
    // previous test. A handle whose death would go unnoticed must not be cached, because nothing
    // would ever clear it.
    published->setLinkResult(DEAD_OBJECT);
    LogCapture log;
    EXPECT_EQ(DemoManager::connect(), nullptr);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "DemoManager", "Can't get tarvo.DemoManager service!\n"), 1u);
    published->setLinkResult(NO_ERROR);
    EXPECT_NE(DemoManager::connect(), nullptr);
    // One look-up for each connect: a failed link ends the attempt at once and does not use up the
    // retries meant for an unpublished service.
    EXPECT_EQ(lookups, 2) << "nothing was cached by the failed link";
}

TEST_F(DemoFacade, EventsReachTheListenerThroughTheCallbackStub) {
    sp<DemoManager> dm = DemoManager::connect();
    ASSERT_NE(dm, nullptr);
    // Wraps the facade's own binder in a proxy, so the events are marshalled and pass through the
    // callback stub as they would coming from the service.
    sp<IDemoManagerClient> toClient = new BpDemoManagerClient(IInterface::asBinder(service->clients[0]));

    toClient->PostEvent_Template(1, 2, 3);  // no listener yet: dropped
    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(dm->setListener(listener), NO_ERROR);
    toClient->PostEvent_Template(4, 5, 6);
    // A negative value and one just above 16 bits show that the arguments arrive as full signed
    // 32-bit integers.
    toClient->notify(7, -1, 65536);
    ASSERT_EQ(listener->seen.size(), 2u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{2, 4, 5, 6}));
    EXPECT_EQ(listener->seen[1], (std::array<int32_t, 4>{1, 7, -1, 65536}));
}

TEST_F(DemoFacade, InterfaceDeathRaisesServiceDeathOnceAndLeavesDefaults) {
    sp<DemoManager> dm = DemoManager::connect();
    ASSERT_NE(dm, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    dm->setListener(listener);
    service->remotes[0]->kill();
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{9, 0, 0, 0}));
    EXPECT_FALSE(dm->setVolume(1));
    // The interface is already gone after its death, so a late disconnect must send nothing; the
    // double's count stays at 0.
    dm->disconnect();
    EXPECT_EQ(service->ops[0]->disconnects, 0);
}

TEST_F(DemoFacade, ServiceDeathEmptiesTheCachedHandle) {
    ASSERT_NE(DemoManager::connect(), nullptr);
    // Keeps the first double alive when service is reassigned below.
    sp<ServiceDouble> oldService = service;
    published->kill();
    service = new ServiceDouble();
    published = new RemoteStandIn(service);
    ASSERT_NE(DemoManager::connect(), nullptr);
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(service->clients.size(), 1u) << "the new connect reached the new service";
}

TEST_F(DemoFacade, DeathDuringUseNeverLeavesAHalfDroppedInterface) {
    sp<DemoManager> dm = DemoManager::connect();
    ASSERT_NE(dm, nullptr);
    std::atomic<bool> stop{false};
    // The results are ignored because true and false are both right while the interface is dying;
    // what matters is that no call crashes. The lambda refers to locals of the test, so nothing
    // between here and join may return early, which rules out ASSERT macros: destroying a joinable
    // thread ends the process.
    std::thread user([&] {
        while (!stop) dm->setVolume(1);
    });
    // Lets calls run before the kill, and the second sleep lets them go on after it, so the drop
    // happens in the middle of use.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service->remotes[0]->kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    user.join();
    // Checked after the join, when no other thread is calling, so the answer can only be the
    // settled default.
    EXPECT_FALSE(dm->setVolume(1));
}

}  // namespace
