// The timer facade: look-up, connection, defaults without an interface, and
// the two death notices.
#include <gtest/gtest.h>
#include <log/log.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "PatternTestSupport.h"
#include "TimerFixture.h"
#include "TimerTestSupport.h"

using namespace android;
using namespace timertest;

namespace {

// Exercises the timer client inside one process against doubles: the fixture publishes a service
// double, connected() yields a facade, and the tests then read what reached the far side through
// ops(i), tap(i) and service->remotes[i], with i counting the interfaces handed out. The middle
// part is a table of calls run on a facade that has already disconnected. Two different deaths are
// played: killing a remote in service->remotes ends one facade's interface, while killing the
// published binder makes the next connect look the service up again.
class TimerFacade : public TimerFixture {};

TEST_F(TimerFacade, UnpublishedServiceIsAskedForThreeTimes) {
    expectUnpublishedLookUp("TimerManager", "TimerManagerService not published, waiting...\n",
                            "Can't get tarvo.TimerManager service!\n");
    // The failed look-up must leave nothing behind: as soon as the service is published, a plain
    // connect succeeds with no reset in between.
    publish = true;
    EXPECT_NE(TimerManager::connect(), nullptr) << "a later connect looks again";
}

TEST_F(TimerFacade, EachConnectHasItsOwnInterfaceOverOneLookup) {
    sp<TimerManager> a = connected();
    sp<TimerManager> b = connected();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Two facades but one look-up: the second connect reuses the service that the first one found.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(IInterface::asBinder(service->clients[0]), IInterface::asBinder(a))
        << "the facade is its own callback object";
    // Connecting leaves one death link on the facade's own remote; the disconnect test below
    // expects the same count to fall to 0.
    EXPECT_EQ(service->remotes[0]->linkedCount(), 1u);
    // Only the first double may log this call. If the facades shared an interface, it could turn
    // up in ops(1) or in neither list as expected.
    a->getTimeZone();
    EXPECT_EQ(ops(0)->seen().size(), 1u);
    EXPECT_TRUE(ops(1)->seen().empty());
}

TEST_F(TimerFacade, NoInterfaceOrAnUnlinkableOneFailsConnect) {
    service->handOut = false;
    EXPECT_EQ(TimerManager::connect(), nullptr);
    service->handOut = true;
    // Here an interface is handed out, but linking to its death gives DEAD_OBJECT. Connect must
    // still return null, since such a facade would never be told that its interface died.
    service->opsLinkFails = true;
    EXPECT_EQ(TimerManager::connect(), nullptr);
}

TEST_F(TimerFacade, DisconnectSendsTheTokenOnceAndUnlinks) {
    sp<TimerManager> timer = connected();
    ASSERT_NE(timer, nullptr);
    timer->disconnect();
    // The second call must find no interface left and do nothing, so both the tap and the double
    // count one disconnect, not two.
    timer->disconnect();
    ASSERT_EQ(tap()->callCount(), 1u);
    // The empty list means that the request carries no words after the interface token.
    EXPECT_TRUE(lumo::test::isCall(tap()->lastCall(), 1, ITimerManager::descriptor, {}));
    EXPECT_EQ(ops()->disconnects(), 1);
    EXPECT_EQ(service->remotes[0]->linkedCount(), 0u);
}

// Each row calls one operation on a facade without an interface and checks
// its default and that the out-values stayed as the caller set them.
using DefaultRow = std::pair<const char*, std::function<void(TimerManager&)>>;

// The numbers all differ, so a field that was overwritten or swapped shows up when two records are
// compared as text.
const EPG_EVENT_TIMER_INFO kEpg = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, true, 11, 12, 13};
const ST_TIME kTime = {2001, 2, 3, 4, 5, 6};

// Each row pairs a text for the failure trace with a call and its checks. The rows run in order on
// one shared facade, so none may depend on a state that an earlier row set up.
std::vector<DefaultRow> defaultRows() {
    return {
        {"addEpgEvent -1", [](TimerManager& t) { EXPECT_EQ(t.addEpgEvent(kEpg), -1); }},
        {"isEpgTimerSettingValid -1",
         [](TimerManager& t) { EXPECT_EQ(t.isEpgTimerSettingValid(kEpg), -1); }},
        {"getSleeperState -1", [](TimerManager& t) { EXPECT_EQ(t.getSleeperState(), -1); }},
        {"getTimeZone -1", [](TimerManager& t) { EXPECT_EQ(t.getTimeZone(), -1); }},
        {"getLinuxTimeSource -1", [](TimerManager& t) { EXPECT_EQ(t.getLinuxTimeSource(), -1); }},
        {"getRtcClock -1", [](TimerManager& t) { EXPECT_EQ(t.getRtcClock(), -1); }},
        {"getClockOffset -1", [](TimerManager& t) { EXPECT_EQ(t.getClockOffset(), -1); }},
        {"isTimeFormat12Hrs true", [](TimerManager& t) { EXPECT_TRUE(t.isTimeFormat12Hrs()); }},
        {"setLinuxTimeSource false: nothing was set",
         [](TimerManager& t) { EXPECT_FALSE(t.setLinuxTimeSource(0)); }},
        {"convertStTime2Seconds 0",
         [](TimerManager& t) { EXPECT_EQ(t.convertStTime2Seconds(&kTime), 0u); }},
        {"convertGPSTime2UTC 0", [](TimerManager& t) { EXPECT_EQ(t.convertGPSTime2UTC(5), 0u); }},
        {"convertUTCTime2GPS 0", [](TimerManager& t) { EXPECT_EQ(t.convertUTCTime2GPS(5), 0u); }},
        {"delAllEpgEvent false", [](TimerManager& t) { EXPECT_FALSE(t.delAllEpgEvent()); }},
        {"delEpgEvent false", [](TimerManager& t) { EXPECT_FALSE(t.delEpgEvent(1)); }},
        {"getEpgTimerEventByIndex false, record untouched",
         [](TimerManager& t) {
             // A copy, because the call takes a record it may write to. Had the call reached the
             // double, the copy would hold OpsDouble::stored() instead of kEpg.
             EPG_EVENT_TIMER_INFO e = kEpg;
             EXPECT_FALSE(t.getEpgTimerEventByIndex(e, 0));
             EXPECT_EQ(fields(e), fields(kEpg));
         }},
        {"getEpgTimerEventCount 0",
         [](TimerManager& t) { EXPECT_EQ(t.getEpgTimerEventCount(), 0u); }},
        {"getEpgTimerRecordingProgram false, record untouched",
         [](TimerManager& t) {
             EPG_EVENT_TIMER_INFO e = kEpg;
             EXPECT_FALSE(t.getEpgTimerRecordingProgram(e));
             EXPECT_EQ(fields(e), fields(kEpg));
         }},
        {"getNextNDayClkTimeInSeconds 0",
         [](TimerManager& t) { EXPECT_EQ(t.getNextNDayClkTimeInSeconds(1), 0u); }},
        {"isEpgScheduleRecordRemiderExist false",
         [](TimerManager& t) { EXPECT_FALSE(t.isEpgScheduleRecordRemiderExist(1)); }},
        {"getSleepModeTime 0", [](TimerManager& t) { EXPECT_EQ(t.getSleepModeTime(), 0); }},
        {"deletePastEpgTimer false", [](TimerManager& t) { EXPECT_FALSE(t.deletePastEpgTimer()); }},
        {"execEpgTimerAction false", [](TimerManager& t) { EXPECT_FALSE(t.execEpgTimerAction()); }},
        {"getDaylightSavingState false",
         [](TimerManager& t) { EXPECT_FALSE(t.getDaylightSavingState()); }},
        {"convertSeconds2StTime leaves the record",
         [](TimerManager& t) {
             ST_TIME st = kTime;
             t.convertSeconds2StTime(1, &st);
             EXPECT_EQ(fields(st), fields(kTime));
         }},
        {"getClkTime leaves the record",
         [](TimerManager& t) {
             tm when{};
             // One member that crosses the binder (tm_sec) and one that does not (tm_yday) are
             // marked. In the text they stand first and eighth, giving "7 0 0 0 0 0 0 8 0".
             when.tm_sec = 7;
             when.tm_yday = 8;
             t.getClkTime(when);
             EXPECT_EQ(fields(when), "7 0 0 0 0 0 0 8 0");
         }},
        {"getStClkTime leaves the record",
         [](TimerManager& t) {
             ST_TIME st = kTime;
             t.getStClkTime(st);
             EXPECT_EQ(fields(st), fields(kTime));
         }},
        {"getStOnTime leaves the record",
         [](TimerManager& t) {
             ST_TIME st = kTime;
             t.getStOnTime(st);
             EXPECT_EQ(fields(st), fields(kTime));
         }},
        {"getOffModeStatus leaves its out-values",
         [](TimerManager& t) {
             ST_TIME st = kTime;
             int32_t period = 9;
             t.getOffModeStatus(st, period);
             EXPECT_EQ(fields(st), fields(kTime));
             EXPECT_EQ(period, 9);
         }},
        {"getUTCTimeOffset leaves its out-values",
         [](TimerManager& t) {
             int32_t a = 1, b = 2;
             uint32_t c = 3;
             t.getUTCTimeOffset(a, b, c);
             // note() puts a space before each value, so with an empty name the expected text
             // starts with a space; fields() cuts that space off.
             EXPECT_EQ(note("", {a, b, c}), " 1 2 3");
         }},
        {"getOnTime leaves its out-values",
         [](TimerManager& t) {
             ST_TIME st = kTime;
             int32_t period = 4, boot = 5;
             TimerOnTimeTvDes desc = {1, 2, 3, 4};
             t.getOnTime(st, period, desc, boot);
             EXPECT_EQ(fields(st), fields(kTime));
             EXPECT_EQ(fields(desc), "1 2 3 4");
             EXPECT_EQ(note("", {period, boot}), " 4 5");
         }},
        {"setters and actions return without a call",
         [](TimerManager& t) {
             // These return nothing, so the row can only show that the calls come back. That
             // nothing was sent is checked after the loop, on the tap and on the double.
             t.cancelEpgTimerEvent(1, true);
             t.setClkTime(kTime, true);
             t.setTimeFormat12Hrs();
             t.setTimeFormat24Hrs();
             t.setTimeZone(1, true);
             t.setOffModeStatus(kTime, 1, true);
             t.setOnTime(kTime, 1, TimerOnTimeTvDes{1, 2, 3, 4}, true, true, 1);
             t.setSleepModeTime(1);
             t.setSleepTime(1);
             t.SetNoActionAutoSleepTime(1);
             t.ResetHomeModeTimer();
             t.disablePowerOffMode(1);
             t.setDebugMode(true);
             t.setDaylightSavingState(true);
             t.setAutoSleepTimerEnable(true);
         }},
    };
}

TEST_F(TimerFacade, WithoutAnInterfaceEveryOperationReturnsItsDefaultAndSendsNothing) {
    sp<TimerManager> timer = connected();
    ASSERT_NE(timer, nullptr);
    timer->disconnect();
    // The disconnect itself went through the tap, so it is cleared before the rows run. The
    // double's own list is not cleared, which is why "disconnect" is the one entry expected at the
    // end.
    tap()->clear();
    for (const DefaultRow& row : defaultRows()) {
        SCOPED_TRACE(row.first);
        row.second(*timer);
    }
    EXPECT_EQ(tap()->callCount(), 0u);
    EXPECT_EQ(ops()->seen(), std::vector<std::string>{"disconnect"});
}

TEST_F(TimerFacade, InterfaceDeathNotifiesTheListenerAndLeavesDefaults) {
    sp<TimerManager> timer = connected();
    ASSERT_NE(timer, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    // The listener has to be set before the kill, or the notice would have nobody to go to.
    timer->setListener(listener);
    service->remotes[0]->kill();
    EXPECT_EQ(listener->seen(), std::vector<std::string>{"PostEvent_WqServiceDeadth 0 0 0"});
    // The double would answer -5 here and false below, so -1 and true can only be the facade's own
    // defaults.
    EXPECT_EQ(timer->getTimeZone(), -1);
    EXPECT_TRUE(timer->isTimeFormat12Hrs());
    ST_TIME st = kTime;
    timer->getStClkTime(st);
    EXPECT_EQ(fields(st), fields(kTime));
    timer->disconnect();
    // The tap was never cleared in this test, so zero also shows that setListener sends nothing.
    EXPECT_EQ(tap()->callCount(), 0u) << "nothing is sent after the death";
}

TEST_F(TimerFacade, ServiceDeathMakesTheNextConnectLookAgain) {
    ASSERT_NE(connected(), nullptr);
    published->kill();
    // Both objects are replaced: published is what the look-up finds, service is what the test
    // inspects. The new double starts with an empty client list, so one client at the end proves
    // that the second connect reached it and not the dead one.
    service = new ServiceDouble();
    published = new lumo::test::RemoteStandIn(service);
    ASSERT_NE(connected(), nullptr);
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(service->clients.size(), 1u);
}

TEST_F(TimerFacade, DeathWhileInUseLeavesTheFacadeWhole) {
    sp<TimerManager> timer = connected();
    ASSERT_NE(timer, nullptr);
    std::atomic<bool> stop{false};
    // The loop mixes a call that fills a record with one that returns a value, so the interface
    // can vanish during either kind.
    std::thread user([&] {
        while (!stop) {
            ST_TIME st{};
            timer->getStClkTime(st);
            timer->getTimeZone();
        }
    });
    // The first pause gives the thread time to enter its loop before the kill, the second lets it
    // go on calling after the death.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service->remotes[0]->kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    // The thread uses stop and timer by reference, so it must end before they go out of scope;
    // destroying a thread that was not joined would also terminate the program.
    user.join();
    EXPECT_EQ(timer->getTimeZone(), -1);
}

}  // namespace
