// The subtitle facade over in-process stand-ins of the service: look-up
// texts, defaults, the notify rule, the listener, the event-sender thread
// and death.
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>
#include <subtitlemanager/SubtitleManager.h>

#include "PatternTestSupport.h"
#include "ProcessHarness.h"
#include "SubtitleDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::LogCapture;
using lumo::test::LogLine;
using lumo::test::RemoteStandIn;
using subtest::OpsDouble;
using subtest::ServiceDouble;
using Event = std::array<int32_t, 4>;  // slot (0 notify, 1 template, 2 death), values

namespace {

// Tag that the log checks match along with priority and text, so a line logged under another tag
// is not counted.
const char kTag[] = "SubtitleManager";

using ListenerDouble = lumo::test::EventRecorder<SubtitleManagerListener, 0>;

// Fixture shared by the tests below. They steer the service through its members: `publish` decides
// whether a look-up succeeds, `lookups` counts the attempts, `ops(n)` is the operations double
// given to the n-th connected client, and `toClient()` sends events back to the facade.
class SubtitleFacade : public lumo::test::GuardedFacadeFixture<SubtitleManager, ServiceDouble,
                                                               ISubtitleManagerClient> {
protected:
    // The registered name is all lower case, while the failure text expected in the log spells it
    // tarvo.SubtitleManager; the tests rely on both spellings.
    SubtitleFacade() : GuardedFacadeFixture("tarvo.subtitlemanager") {}

    // Runs `f` with standard output captured (the callback stub prints).
    static std::string quietly(const std::function<void()>& f) {
        lumo::test::StdoutCapture capture;
        f();
        // stdio may still hold the printed text in its buffer, so it is flushed before the capture
        // is read; otherwise the result could come back short.
        fflush(stdout);
        return capture.take();
    }
};

TEST_F(SubtitleFacade, LookUpUsesTheSubtitleNameAndTexts) {
    publish = false;
    {
        LogCapture log;
        EXPECT_EQ(nullptr, SubtitleManager::connect().get());
        // Three attempts give two waiting warnings, one between each pair of tries, and one final
        // error, which makes the three log lines.
        EXPECT_EQ(3, lookups.load());
        EXPECT_EQ(3u, log.lines().size());
        EXPECT_EQ(2u, log.count(ANDROID_LOG_WARN, kTag,
                                "SubtitleManagerService not published, waiting...\n"));
        EXPECT_EQ(1u, log.count(ANDROID_LOG_ERROR, kTag, "Can't get tarvo.SubtitleManager service!\n"));
    }
    publish = true;
    LogCapture log;
    sp<SubtitleManager> first = connected();
    sp<SubtitleManager> second = connected();
    EXPECT_TRUE(log.lines().empty());
    // The count runs on from the failed connect: 3 attempts there, 1 for `first`, none for
    // `second`.
    EXPECT_EQ(4, lookups.load()) << "looked up again after the failure, then cached";
    EXPECT_EQ(IInterface::asBinder(service->clients.at(0)), IInterface::asBinder(first));
    EXPECT_TRUE(first->openSubtitle(2));
    second->setDebugMode(false);
    // Each connect gets an operations object of its own, so a call on one facade must not show up
    // in the other's record.
    EXPECT_EQ(std::vector<std::string>{"openSubtitle(2)"}, ops(0)->seen());
    EXPECT_EQ(std::vector<std::string>{"setDebugMode(false)"}, ops(1)->seen());
}

TEST_F(SubtitleFacade, OperationsForwardAndDefaultWithoutAnInterface) {
    sp<SubtitleManager> s = connected();
    // False is the answer that closeSubtitle() cannot give without an interface, so it proves that
    // the reply came from the service.
    ops()->result = false;
    ops()->info.subtitleServiceNumber = 1;
    ops()->info.m_pSubtitle_services[0].eLanguage = 9;
    DtvSubtitleInfo info;
    // A non-zero fill makes sure that the 1 and 9 read back below were written by the call and not
    // left over.
    memset(&info, 0xaa, sizeof info);
    EXPECT_FALSE(s->closeSubtitle()) << "unlike the default without an interface";
    ops()->result = true;
    EXPECT_TRUE(s->openSubtitle(4));
    s->setDebugMode(true);
    s->getSubtitleInfo(info);
    EXPECT_EQ(1, info.subtitleServiceNumber);
    EXPECT_EQ(9u, info.m_pSubtitle_services[0].eLanguage);
    s->getSubtitleInfoForUiDisp(info);
    EXPECT_EQ((std::vector<std::string>{"closeSubtitle()", "openSubtitle(4)", "setDebugMode(true)",
                                        "getSubtitleInfo()", "getSubtitleInfoForUiDisp()"}),
              ops()->seen());

    s->disconnect();
    s->disconnect();
    EXPECT_EQ("disconnect()", ops()->seen().back());
    // Emptied after the disconnects, so that the final check covers just the calls made without an
    // interface.
    ops()->clear();
    DtvSubtitleInfo kept;
    memset(&kept, 0x5c, sizeof kept);
    // Without an interface both information reads must leave the caller's record as it was, byte
    // for byte.
    DtvSubtitleInfo untouched = kept;
    EXPECT_TRUE(s->closeSubtitle()) << "closing without an interface reports success";
    EXPECT_FALSE(s->openSubtitle(1));
    s->setDebugMode(true);
    s->getSubtitleInfo(kept);
    s->getSubtitleInfoForUiDisp(kept);
    EXPECT_EQ(0, memcmp(&untouched, &kept, sizeof kept));
    EXPECT_TRUE(ops()->seen().empty());
}

TEST_F(SubtitleFacade, NotifyLogsByKindAndBracketsTheListener) {
    sp<SubtitleManager> s = connected();
    lumo::test::checkKsrvNotifyRule<ListenerDouble>(
        kTag, 0, [&](const sp<ListenerDouble>& l) { s->setListener(l); },
        [&](int32_t msgType) {
            // The whole output is compared, so any extra or missing line fails as well.
            EXPECT_EQ("Send NOTIFY_CALLBACK\nReceive NOTIFY_CALLBACK\n",
                      quietly([&] { toClient()->notify(msgType, 5, 7); }));
        });
}

// The template event reaches slot 1 or is dropped without a trace; a
// listener may replace the listener from inside notify without blocking.
TEST_F(SubtitleFacade, ListenerEventsAndReentry) {
    sp<SubtitleManager> s = connected();
    {
        // No listener is set yet, so the event has nowhere to go and must not be logged either.
        LogCapture log;
        quietly([&] { toClient()->PostEvent_Template(1, 2, 3); });
        EXPECT_TRUE(log.lines().empty());
    }
    sp<ListenerDouble> first = new ListenerDouble(), second = new ListenerDouble();
    // Calls back into the facade from within its own notify; this would deadlock if notify held a
    // non-recursive lock that setListener() also takes.
    first->onNotify = [&](int32_t, int32_t, int32_t) { s->setListener(second); };
    s->setListener(first);
    std::atomic<bool> done{false};
    // The events are sent from a second thread so that a deadlock shows up as a timeout, 500
    // rounds of 10 ms or about 5 s, instead of hanging the test.
    std::thread t([&] {
        quietly([&] {
            toClient()->PostEvent_Template(4, 5, 6);
            toClient()->notify(0, 1, 0);
            toClient()->notify(0, 2, 0);
        });
        done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done) << "notify blocked on itself";
    t.join();
    // `first` gets the template event and notify(0, 1, 0), during which it hands over to `second`;
    // only the next notify, with 2, reaches the new listener.
    EXPECT_EQ((std::vector<Event>{{1, 4, 5, 6}, {0, 0, 1, 0}}), first->events());
    EXPECT_EQ((std::vector<Event>{{0, 0, 2, 0}}), second->events());
}

// Death of the operations interface: every connected facade drops it first,
// then tells its listener once with 0, 0, 0; the death of the connection
// interface makes the next connect look again.
TEST_F(SubtitleFacade, DeathReachesEveryConnectedFacadeOnce) {
    sp<SubtitleManager> a = connected();
    sp<SubtitleManager> b = connected();
    sp<SubtitleManager> c = connected();
    // With its interface already given up, `c` has nothing left to lose, so its listener must stay
    // silent.
    c->disconnect();
    sp<ListenerDouble> la = new ListenerDouble(), lb = new ListenerDouble(), lc = new ListenerDouble();
    bool droppedFirst = false;
    // The double answers openSubtitle() with true by default, so false here means that the facade
    // had let go of the interface before calling the listener.
    la->onDeath = [&] { droppedFirst = !a->openSubtitle(1); };
    a->setListener(la);
    b->setListener(lb);
    c->setListener(lc);
    ops(0)->clear();
    {
        std::lock_guard<std::mutex> g(service->lock);
        for (auto& r : service->remotes) r->kill();
    }
    // The events are read straight after the loop without waiting, so the death notices must have
    // been delivered by the time kill() returns.
    EXPECT_EQ(std::vector<Event>{(Event{2, 0, 0, 0})}, la->events());
    EXPECT_EQ(std::vector<Event>{(Event{2, 0, 0, 0})}, lb->events());
    EXPECT_TRUE(lc->events().empty());
    EXPECT_TRUE(droppedFirst) << "the interface is dropped before the listener hears of it";
    EXPECT_TRUE(b->closeSubtitle());
    // closeSubtitle() returns true with or without an interface; the empty records are what show
    // that no call got through after the death.
    EXPECT_TRUE(ops(0)->seen().empty());
    EXPECT_TRUE(ops(1)->seen().empty());

    published->kill();
    published = new RemoteStandIn(service);
    // Reset so that the single look-up counted next can only come from the connection having been
    // dropped from the cache.
    lookups = 0;
    sp<SubtitleManager> again = connected();
    EXPECT_EQ(1, lookups.load());
    EXPECT_TRUE(again->openSubtitle(0));
}

// The event-sender thread: not running until start(); then (0, n, 0) about
// once a second through notify; the released facade's thread sends no more.
TEST_F(SubtitleFacade, EventSenderThreadFeedsNotify) {
    sp<SubtitleManager> s = connected();
    s->disconnect();
    // The facade can go away at s.clear() only if nobody else holds a strong reference, so the
    // service side has to let go of it too.
    forgetClients();
    sp<ListenerDouble> l = new ListenerDouble();
    s->setListener(l);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(l->events().empty()) << "the thread does not start by itself";

    // Read before start(), as the thread advances the counter; the test assumes no starting value.
    // If it reads 7, the first two events carry 7 and 8.
    const int32_t first = SubtitleManager::EventSenderThread::counterValue();
    ASSERT_EQ(NO_ERROR, s->start());
    ASSERT_TRUE(l->waitFor(2));
    std::vector<Event> got = l->events();
    EXPECT_EQ((Event{0, 0, first, 0}), got[0]);
    EXPECT_EQ((Event{0, 0, first + 1, 0}), got[1]);

    wp<SubtitleManager> weak = s;
    s.clear();
    // The last reference may go on the event thread, after its round.
    ASSERT_TRUE(lumo::test::waitUntil([&] { return weak.promote() == nullptr; }));
    // Counted once the facade is gone; the 1200 ms pause is longer than the period of about a
    // second, so a thread still running would add an event.
    const size_t sent = l->events().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(sent, l->events().size());
}

}  // namespace
