// The PIP facade over the shared pattern: look-up texts, the operation rule
// and its defaults, the notify rule, events, death and destruction.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "FieldPairs.h"
#include "PipDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using namespace piptest;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

// Joins the facade under test to both of its ends: ops() reaches the double that receives
// forwarded operations, and toClient() sends events in the opposite direction. The index is the
// order of connecting, and 0 suits the tests that connect one facade.
class PipFacade : public lumo::test::FacadeFixture<PipManager, ServiceDouble, WireTap> {
protected:
    PipFacade() : FacadeFixture("tarvo.pipmanager") {}

    // at() throws if no interface was handed out for that index, where operator[] would read out
    // of range.
    sp<PipOpsDouble> ops(size_t i = 0) { return service->ops.at(i); }
    // The service's way back to the facade.
    sp<IPipManagerClient> toClient(size_t i = 0) {
        // A new tap is built around the client's binder on each call, so events are sent through a
        // transaction to the facade and two results of toClient() share no tap state.
        return interface_cast<IPipManagerClient>(new WireTap(IInterface::asBinder(service->clients.at(i))));
    }
};

TEST_F(PipFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    // The error text spells the service with capitals while the fixture is given it in lower case.
    // They are separate literals, and this check compares the text exactly.
    expectUnpublishedLookUp("PipManager", "PipManagerService not published, waiting...\n",
                            "Can't get tarvo.PipManager service!\n");
    // Connecting must work as soon as the service appears, so the failed look-up before this must
    // not be remembered as a final answer.
    publish = true;
    EXPECT_NE(PipManager::connect(), nullptr);
}

TEST_F(PipFacade, ConnectGivesEachFacadeItsOwnInterfaceAndDisconnectSendsOnce) {
    sp<PipManager> a = connected();
    sp<PipManager> b = connected();
    ASSERT_NE(a, b);
    // Two connects but one look-up: the service found for the first facade is used again for the
    // second.
    EXPECT_EQ(lookups, 1);
    // The client handed to the service is the facade itself, which is why holding on to it also
    // keeps the facade alive.
    EXPECT_EQ(IInterface::asBinder(service->clients[0]), IInterface::asBinder(a));
    // b connected last, so the last request must be code 1 carrying the service descriptor
    // followed by b's own binder.
    EXPECT_TRUE(isCall(published->lastCall(), 1, lumo::test::requestBytes(IPipManagerService::descriptor, [&](Parcel& p) {
        p.writeStrongBinder(IInterface::asBinder(b));
    })));

    a->disconnect();
    // The first disconnect gives up the interface, so this one has nothing to send and the count
    // below stays at 1.
    a->disconnect();
    EXPECT_EQ(service->taps[0]->callCount(), 1u);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 1, IPipManager::descriptor, {}));
    // Disconnecting also removes a's death link. The second tap still has its link, so b is
    // unaffected by what a did.
    EXPECT_EQ(service->taps[0]->linkedCount(), 0u);
    EXPECT_EQ(service->taps[1]->linkedCount(), 1u);
}

// Every operation: forwarded while connected, its default without a
// transaction once the facade holds no interface.
struct FacadeRow {
    // Must equal the name the double passes to seen(), because the test compares the two.
    const char* name;
    // Chosen so that the connected result differs from the default: 4 or 0 against -1, 1 against
    // false, 3 against 0. Rows for void operations leave it at 0, as nothing is returned.
    int32_t answer;
    std::function<void(PipManager&)> connectedCall;
    std::function<void(PipManager&)> defaultCall;
};

// The table is run twice over one facade. The first pass checks that the call arrives under its
// name and the answer comes back; the second, after disconnect, checks the default and that
// nothing was sent. The rows capture the locals above them by reference, so those must be declared
// first and outlive the table.
TEST_F(PipFacade, EveryOperationForwardsOrGivesItsDefault) {
    PipTravelingModeInfo mode{};
    PipMemoryTravelingInfo mem{};
    PipTravelingEngineCaps caps{1, 6, true, false};
    bool list[kPipMaxSubInputSources];
    int32_t n = 5;
    const PipVideoWindowType w{210, 120, 800, 450};
    const FacadeRow rows[] = {
        {"disablePip", 1, [](PipManager& p) { EXPECT_TRUE(p.disablePip(0)); },
         [](PipManager& p) { EXPECT_FALSE(p.disablePip(0)); }},
        {"disablePop", 1, [](PipManager& p) { EXPECT_TRUE(p.disablePop(0)); },
         [](PipManager& p) { EXPECT_FALSE(p.disablePop(0)); }},
        {"finalizeTravelingMode", 1, [](PipManager& p) { EXPECT_TRUE(p.finalizeTravelingMode(0)); },
         [](PipManager& p) { EXPECT_FALSE(p.finalizeTravelingMode(0)); }},
        {"isPipModeEnabled", 1, [](PipManager& p) { EXPECT_TRUE(p.isPipModeEnabled()); },
         [](PipManager& p) { EXPECT_FALSE(p.isPipModeEnabled()); }},
        {"getPipSupportedSubInputSourceList", 1,
         [&](PipManager& p) { EXPECT_TRUE(p.getPipSupportedSubInputSourceList(0, list, &n)); },
         [&](PipManager& p) {
             // The connected pass hands n to the service as an output, so it is set again here.
             // Finding 5 afterwards shows that the default leaves the caller's count alone.
             n = 5;
             EXPECT_FALSE(p.getPipSupportedSubInputSourceList(0, list, &n));
             EXPECT_EQ(n, 5);
         }},
        {"enablePipMm", 4, [&](PipManager& p) { EXPECT_EQ(p.enablePipMm(1, w), 4); },
         [&](PipManager& p) { EXPECT_EQ(p.enablePipMm(1, w), -1); }},
        {"enablePipTv", 4, [&](PipManager& p) { EXPECT_EQ(p.enablePipTv(1, 2, w), 4); },
         [&](PipManager& p) { EXPECT_EQ(p.enablePipTv(1, 2, w), -1); }},
        {"enablePopMm", 4, [](PipManager& p) { EXPECT_EQ(p.enablePopMm(1), 4); },
         [](PipManager& p) { EXPECT_EQ(p.enablePopMm(1), -1); }},
        {"enablePopTv", 0, [](PipManager& p) { EXPECT_EQ(p.enablePopTv(1, 2), 0); },
         [](PipManager& p) { EXPECT_EQ(p.enablePopTv(1, 2), -1); }},
        {"initTravelingModeTv", 4, [&](PipManager& p) { EXPECT_EQ(p.initTravelingModeTv(&mode, 0), 4); },
         [&](PipManager& p) { EXPECT_EQ(p.initTravelingModeTv(&mode, 0), -1); }},
        {"isPipSupported", 1, [](PipManager& p) { EXPECT_TRUE(p.isPipSupported(1, 2)); },
         [](PipManager& p) { EXPECT_FALSE(p.isPipSupported(1, 2)); }},
        {"isPopSupported", 1, [](PipManager& p) { EXPECT_TRUE(p.isPopSupported(1, 2)); },
         [](PipManager& p) { EXPECT_FALSE(p.isPopSupported(1, 2)); }},
        {"isTravelingModeSupported", 1,
         [](PipManager& p) { EXPECT_TRUE(p.isTravelingModeSupported(1, 2, 0)); },
         [](PipManager& p) { EXPECT_FALSE(p.isTravelingModeSupported(1, 2, 0)); }},
        {"GetTravelingEngineCaps", 1, [&](PipManager& p) { EXPECT_TRUE(p.GetTravelingEngineCaps(&caps, 0)); },
         [&](PipManager& p) { EXPECT_FALSE(p.GetTravelingEngineCaps(&caps, 0)); }},
        {"setPipSubWindow", 1, [&](PipManager& p) { EXPECT_TRUE(p.setPipSubWindow(w)); },
         [&](PipManager& p) { EXPECT_FALSE(p.setPipSubWindow(w)); }},
        {"startTravelingMode", 1, [](PipManager& p) { EXPECT_TRUE(p.startTravelingMode(0)); },
         [](PipManager& p) { EXPECT_FALSE(p.startTravelingMode(0)); }},
        {"stopTravelingMode", 1, [](PipManager& p) { EXPECT_TRUE(p.stopTravelingMode(0)); },
         [](PipManager& p) { EXPECT_FALSE(p.stopTravelingMode(0)); }},
        {"FrameProcessDone", 0, [](PipManager& p) { p.FrameProcessDone(1, 1); },
         [](PipManager& p) { p.FrameProcessDone(1, 1); }},
        {"setMemoryTravelingConfig", 1, [&](PipManager& p) { EXPECT_TRUE(p.setMemoryTravelingConfig(&mem, 0)); },
         [&](PipManager& p) { EXPECT_FALSE(p.setMemoryTravelingConfig(&mem, 0)); }},
        {"setPipDisplayFocusWindow", 0, [](PipManager& p) { p.setPipDisplayFocusWindow(1); },
         [](PipManager& p) { p.setPipDisplayFocusWindow(1); }},
        {"getPipMode", 3, [](PipManager& p) { EXPECT_EQ(p.getPipMode(), 3); },
         [](PipManager& p) { EXPECT_EQ(p.getPipMode(), 0); }},
        {"setDebugMode", 0, [](PipManager& p) { p.setDebugMode(false); },
         [](PipManager& p) { p.setDebugMode(false); }},
        {"enablePreviewMode", 0, [](PipManager& p) { p.enablePreviewMode(); },
         [](PipManager& p) { p.enablePreviewMode(); }},
        {"disablePreviewMode", 0, [](PipManager& p) { p.disablePreviewMode(); },
         [](PipManager& p) { p.disablePreviewMode(); }},
        {"setFirstPreviewModeInputSource", 0, [](PipManager& p) { p.setFirstPreviewModeInputSource(1); },
         [](PipManager& p) { p.setFirstPreviewModeInputSource(1); }},
    };
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        ops()->answer = row.answer;
        // Without clearing, a call that never arrived would be reported under the previous row's
        // name instead of an empty one.
        ops()->op.clear();
        row.connectedCall(*pip);
        EXPECT_EQ(ops()->op, row.name);
    }
    pip->disconnect();
    // Both counters are read after disconnect(), since that is itself a transaction which the
    // double counts. Taken earlier, they would be one short and the final checks would fail.
    int before = ops()->calls;
    size_t sent = service->taps[0]->callCount();
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.defaultCall(*pip);
    }
    EXPECT_EQ(ops()->calls, before);
    // The tap is checked as well as the double, because a request could cross the wire without
    // ending in a call on the double.
    EXPECT_EQ(service->taps[0]->callCount(), sent) << "defaults come without a transaction";
}

// Every argument the facade forwards, each of its own value, reaches the
// service in its place.
TEST_F(PipFacade, EveryOperationForwardsItsArgumentsInPlace) {
    // The arguments in a row all have different values, so an exchange shows up: enablePipTv with
    // its first two swapped would record 0x507, 0x506 where 0x506, 0x507 is expected.
    PipTravelingModeInfo mode{};
    PipMemoryTravelingInfo mem{};
    PipTravelingEngineCaps caps{};
    bool list[kPipMaxSubInputSources];
    int32_t n = 0;
    // Numbered from 0x601, apart from the 0x5xx scalars, so a window word landing in the place of
    // a scalar is noticed too.
    const PipVideoWindowType w{0x601, 0x602, 0x603, 0x604};
    const struct {
        const char* name;
        std::function<void(PipManager&)> call;
        // Written as the double records them, with a window flattened to four words after any
        // scalars.
        std::vector<int32_t> args;
    } rows[] = {
        {"disablePip", [](PipManager& p) { p.disablePip(0x501); }, {0x501}},
        {"disablePop", [](PipManager& p) { p.disablePop(0x502); }, {0x502}},
        {"finalizeTravelingMode", [](PipManager& p) { p.finalizeTravelingMode(0x503); }, {0x503}},
        {"getPipSupportedSubInputSourceList",
         [&](PipManager& p) { p.getPipSupportedSubInputSourceList(0x504, list, &n); }, {0x504}},
        {"enablePipMm", [&](PipManager& p) { p.enablePipMm(0x505, w); }, {0x505, 0x601, 0x602, 0x603, 0x604}},
        {"enablePipTv", [&](PipManager& p) { p.enablePipTv(0x506, 0x507, w); },
         {0x506, 0x507, 0x601, 0x602, 0x603, 0x604}},
        {"enablePopMm", [](PipManager& p) { p.enablePopMm(0x508); }, {0x508}},
        {"enablePopTv", [](PipManager& p) { p.enablePopTv(0x509, 0x50A); }, {0x509, 0x50A}},
        {"initTravelingModeTv", [&](PipManager& p) { p.initTravelingModeTv(&mode, 0x50B); }, {0x50B}},
        {"isPipSupported", [](PipManager& p) { p.isPipSupported(0x50C, 0x50D); }, {0x50C, 0x50D}},
        {"isPopSupported", [](PipManager& p) { p.isPopSupported(0x50E, 0x50F); }, {0x50E, 0x50F}},
        {"isTravelingModeSupported", [](PipManager& p) { p.isTravelingModeSupported(0x510, 0x511, 0x512); },
         {0x510, 0x511, 0x512}},
        {"setPipSubWindow", [&](PipManager& p) { p.setPipSubWindow(w); }, {0x601, 0x602, 0x603, 0x604}},
        {"startTravelingMode", [](PipManager& p) { p.startTravelingMode(0x513); }, {0x513}},
        {"stopTravelingMode", [](PipManager& p) { p.stopTravelingMode(0x514); }, {0x514}},
        {"FrameProcessDone", [](PipManager& p) { p.FrameProcessDone(0x515u, 0x516); }, {0x515, 0x516}},
        {"setMemoryTravelingConfig", [&](PipManager& p) { p.setMemoryTravelingConfig(&mem, 0x517); }, {0x517}},
        {"setPipDisplayFocusWindow", [](PipManager& p) { p.setPipDisplayFocusWindow(0x518); }, {0x518}},
        {"setDebugMode", [](PipManager& p) { p.setDebugMode(true); }, {1}},
        {"setFirstPreviewModeInputSource", [](PipManager& p) { p.setFirstPreviewModeInputSource(0x519); },
         {0x519}},
        {"GetTravelingEngineCaps", [&](PipManager& p) { p.GetTravelingEngineCaps(&caps, 0x51A); }, {0x51A}},
    };
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    std::vector<lumo::test::FieldRow> seen;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ops()->answer = 1;
        ops()->op.clear();
        ops()->args.clear();
        // Takes up whatever the call prints. The text is discarded because this test is about
        // arguments, not output.
        lumo::test::StdoutCapture capture;
        row.call(*pip);
        capture.take();
        EXPECT_EQ(ops()->op, row.name);
        // A copy, so that the two leading words can be cut off without changing the double's
        // record. For the capabilities row, version, length, 0x51A becomes just 0x51A.
        std::vector<int32_t> got = ops()->args;
        // The capabilities record's own two words come first.
        if (std::string(row.name) == "GetTravelingEngineCaps" && got.size() == 3) got.erase(got.begin(), got.begin() + 2);
        EXPECT_EQ(got, row.args);
        // Takes the expected words, not the received ones, so the check after the loop is on the
        // table itself: a new row that repeats a value could hide swapped arguments.
        seen.push_back(lumo::test::wordRow(row.name, row.args));
    }
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(seen));
    pip->disconnect();
}

// The facade stays connected throughout, so a count of 0 at the end shows that the null check
// comes before any transaction. For the source list either output pointer being null is enough.
TEST_F(PipFacade, NullPointersGiveTheDefaultWithoutATransaction) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    bool list[kPipMaxSubInputSources];
    int32_t n = 0;
    EXPECT_EQ(pip->initTravelingModeTv(nullptr, 0), -1);
    EXPECT_FALSE(pip->setMemoryTravelingConfig(nullptr, 0));
    EXPECT_FALSE(pip->GetTravelingEngineCaps(nullptr, 0));
    EXPECT_FALSE(pip->getPipSupportedSubInputSourceList(0, nullptr, &n));
    EXPECT_FALSE(pip->getPipSupportedSubInputSourceList(0, list, nullptr));
    EXPECT_EQ(service->taps[0]->callCount(), 0u);
}

class RecordingListener : public ListenerDouble {
public:
    // Runs inside notify, on the thread that delivers it, after the event has been logged.
    std::function<void()> onNotify;
    void notify(int32_t a, int32_t b, int32_t c) override {
        ListenerDouble::notify(a, b, c);
        // An empty std::function throws when called, so a listener without a hook must skip this.
        if (onNotify) onNotify();
    }
};

TEST_F(PipFacade, NotifyLogsByKindAndWrapsTheListenerCall) {
    struct Row {
        int32_t msgType;
        bool listener;
        std::vector<lumo::test::LogLine> expected;
    };
    // Kind 0 logs a warning, kind 1 an error and kind 2 no line of its own. A listener adds one
    // line before and one after its call, whatever the kind.
    const std::vector<Row> rows = {
        {0, false, {{ANDROID_LOG_WARN, "PipManager", "info/warning (5, 7)"}}},
        {1, false, {{ANDROID_LOG_ERROR, "PipManager", "error (5, 7)"}}},
        {2, false, {}},
        {0, true,
         {{ANDROID_LOG_WARN, "PipManager", "info/warning (5, 7)"},
          {ANDROID_LOG_WARN, "PipManager", "callback application"},
          {ANDROID_LOG_WARN, "PipManager", "back from callback"}}},
        {1, true,
         {{ANDROID_LOG_ERROR, "PipManager", "error (5, 7)"},
          {ANDROID_LOG_WARN, "PipManager", "callback application"},
          {ANDROID_LOG_WARN, "PipManager", "back from callback"}}},
        {2, true,
         {{ANDROID_LOG_WARN, "PipManager", "callback application"},
          {ANDROID_LOG_WARN, "PipManager", "back from callback"}}},
    };
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    sp<IPipManagerClient> back = toClient();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.msgType << (row.listener ? " with" : " without"));
        // The hook below refers to locals of this round. That holds because the next round
        // replaces the listener before it sends another notify.
        sp<RecordingListener> listener = new RecordingListener();
        size_t linesAtCall = 0;
        LogCapture log;
        // Notes how many lines exist at the moment the listener is called. For kind 0 that is 2 of
        // the final 3, for kind 2 it is 1 of 2, so the expected value is the total less the
        // closing line.
        listener->onNotify = [&] { linesAtCall = log.lines().size(); };
        pip->setListener(row.listener ? listener : nullptr);
        back->notify(row.msgType, 5, 7);
        std::vector<lumo::test::LogLine> lines = log.lines();
        // Has to be an ASSERT: the loop indexes row.expected by the number of captured lines.
        ASSERT_EQ(lines.size(), row.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].prio, row.expected[i].prio) << i;
            EXPECT_EQ(lines[i].tag, row.expected[i].tag) << i;
            EXPECT_EQ(lines[i].text, row.expected[i].text) << i;
        }
        if (row.listener) {
            EXPECT_EQ(listener->events(), (std::vector<Event>{{"notify", {row.msgType, 5, 7}}}));
            EXPECT_EQ(linesAtCall, lines.size() - 1) << "called between the two lines";
        }
    }
}

TEST_F(PipFacade, ListenerMayReenterTheFacadeFromItsNotify) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    sp<RecordingListener> first = new RecordingListener();
    sp<RecordingListener> second = new RecordingListener();
    // The hook replaces the listener and calls an operation while the facade is still delivering
    // to it. If the facade held a non-recursive lock across the callback, the test would hang
    // here.
    first->onNotify = [&] {
        pip->setListener(second);
        pip->isPipSupported(1, 2);
    };
    pip->setListener(first);
    toClient()->notify(0, 1, 2);
    toClient()->notify(0, 3, 4);
    // The event in progress stays with first, and the new listener gets the next one, so each has
    // exactly one.
    EXPECT_EQ(first->events().size(), 1u);
    EXPECT_EQ(second->events(), (std::vector<Event>{{"notify", {0, 3, 4}}}));
}

TEST_F(PipFacade, EventsReachTheirListenerOperations) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    sp<IPipManagerClient> back = toClient();
    PipTravelingDataInfo data{1, 2, 3};
    PipTravelingEventInfo event{1, 24, 600, 1, 2, 3, 4, 5};

    // Its values differ from the later Template event, and the full comparison below would show it
    // at the front if it had been queued for the listener instead of dropped.
    back->PostEvent_Template(1, 1, 1);  // no listener: dropped
    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(pip->setListener(listener), NO_ERROR);
    back->dataCallback(&data, 1);
    back->eventCallback(&event, 0);
    back->PostEvent_Template(1, 2, 3);
    back->PostEvent_EnablePop(4, 5, 6);
    back->PostEvent_EnablePip(7, 8, 9);
    back->PostEvent_4k2kUnsupportPip(1, 0, 0);
    back->PostEvent_4k2kUnsupportPop(2, 0, 0);
    back->PostEvent_4k2kUnsupportTravelingMode(3, 0, 0);
    back->PostEvent_RefreshPreviewModeWindow(4, 0, 0);
    // The whole log is compared, so the order of delivery counts as well as the values. Both
    // records must arrive with every field intact, followed by the separate argument.
    EXPECT_EQ(listener->events(), (std::vector<Event>{
                                      {"dataCallback", {1, 2, 3, 1}},
                                      {"eventCallback", {1, 24, 600, 1, 2, 3, 4, 5, 0}},
                                      {"PostEvent_Template", {1, 2, 3}},
                                      {"PostEvent_EnablePop", {4, 5, 6}},
                                      {"PostEvent_EnablePip", {7, 8, 9}},
                                      {"PostEvent_4k2kUnsupportPip", {1, 0, 0}},
                                      {"PostEvent_4k2kUnsupportPop", {2, 0, 0}},
                                      {"PostEvent_4k2kUnsupportTravelingMode", {3, 0, 0}},
                                      {"PostEvent_RefreshPreviewModeWindow", {4, 0, 0}},
                                  }));
    EXPECT_EQ(pip->setListener(nullptr), NO_ERROR);
    back->PostEvent_Template(1, 2, 3);
    // Nine events were delivered before the listener was removed. A tenth would mean the facade
    // still held the old one.
    EXPECT_EQ(listener->events().size(), 9u);
}

TEST_F(PipFacade, DeathRaisesServiceDeathAndLeavesDefaults) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    pip->setListener(listener);
    service->taps[0]->kill();
    // Death reaches the listener as a single event with three zeros, and it has been delivered by
    // the time kill() returns.
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(pip->enablePipTv(1, 2, {0, 0, 1, 1}), -1);
    EXPECT_FALSE(pip->isPipSupported(1, 2));
    // The interface is already gone after death, so disconnect() must not reach the service
    // either. The count of 0 below covers it along with the two operations before it.
    pip->disconnect();
    EXPECT_EQ(ops()->calls, 0);
}

TEST_F(PipFacade, DeathDuringUseNeverLeavesAHalfDroppedInterface) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    // The thread uses the test's locals by reference and must be joined before they go. Nothing up
    // to the join may return early, such as an ASSERT, because destroying a joinable std::thread
    // ends the process.
    std::thread user([&] {
        while (!stop) {
            // The result is not checked here, since a call may fall before or after the death.
            // What matters is that it completes either way.
            pip->enablePopTv(1, 2);
            ++rounds;
        }
    });
    while (rounds < 50) std::this_thread::yield();
    // Reached after at least 50 rounds, so the death falls while the other thread is busy calling
    // and not before it has started.
    service->taps[0]->kill();
    stop = true;
    user.join();
    // With the race over, the outcome is fixed: the interface is gone and the default comes back.
    EXPECT_EQ(pip->enablePopTv(1, 2), -1);
}

TEST_F(PipFacade, DestroyedOnAThreadWithoutBinderStateSaysSo) {
    sp<PipManager> pip = connected();
    ASSERT_NE(pip, nullptr);
    pip->disconnect();
    // The facade is destroyed when its last strong reference goes. The service's list holds one,
    // so it has to be emptied before the pointer is given to the thread.
    service->clients.clear();
    published->clear();  // its recorded connect request holds the facade too
    lumo::test::StdoutCapture capture;
    // Moving pip into the lambda leaves the thread with the last reference, so clear() runs the
    // destructor there, on a new thread that has made no binder call. The lambda is mutable
    // because clear() changes the captured pointer, and the join makes sure the output is complete
    // before it is read.
    std::thread([p = std::move(pip)]() mutable { p.clear(); }).join();
    EXPECT_EQ(capture.take(), "IPCThreadState has no instance.\n");
}

}  // namespace
