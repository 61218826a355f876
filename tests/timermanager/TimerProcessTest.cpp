// The timer client against the timer service of tvsim, another process: the
// clock, time zone, EPG timers and on/off timers stored and read back, every
// callback fired by the test, and the service's death.
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>
#include <timermanager/TimerManager.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcessHarness.h"
#include "TimerService.h"
#include "TimerTestSupport.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;
using timertest::fields;
using timertest::ListenerDouble;

namespace {

// Runs the timer client against a service in another process, so the values checked here have
// crossed a real binder. SetUp starts that process, waits for the service name, connects and sets
// a recording listener. The tests then either set a value and read it back, or wait in heard() for
// a callback, which arrives on its own time. The last test kills the process and goes through the
// start and connect steps again by hand.
constexpr const char* kName = "tarvo.TimerManager";

class TimerProcess : public tvsimtest::TvsimTest {
protected:
    // A failed ASSERT leaves only the helper it stands in. The wrapper turns it into a failure of
    // SetUp, and the test body is then skipped instead of using a null mTimer.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startAndConnect()); }
    void TearDown() override {
        // SetUp may have failed before the connect, so mTimer can be null here. The facade is let
        // go before the base class tears down.
        if (mTimer != nullptr) mTimer->disconnect();
        mTimer.clear();
        TvsimTest::TearDown();
    }
    void startAndConnect() {
        start();
        ASSERT_TRUE(env.waitForService(kName));
        mTimer = TimerManager::connect();
        ASSERT_NE(mTimer, nullptr);
        mListener = new ListenerDouble();
        mTimer->setListener(mListener);
    }
    // Polls the whole list for an exact text. Events heard before the call count too and order is
    // not checked, so waiting twice for the same text does not prove that it came twice.
    bool heard(const std::string& event) {
        return waitUntil([&] {
            for (const std::string& s : mListener->seen()) {
                if (s == event) return true;
            }
            return false;
        });
    }

    sp<TimerManager> mTimer;
    sp<ListenerDouble> mListener;
};

TEST_F(TimerProcess, ClockAndTimeZoneAreSetAndReadBackInBothForms) {
    // Two seconds before 1 March 2024 in UTC: that midnight is 1709251200, so this is 1709251198.
    const ST_TIME leapEve = {2024, 2, 29, 23, 59, 58};
    mTimer->setClkTime(leapEve, true);
    ASSERT_TRUE(heard("PostEvent_SystemClkChg 1709251198 0 0"));

    ST_TIME st{};
    mTimer->getStClkTime(st);
    const uint32_t read = mTimer->convertStTime2Seconds(&st);
    // The clock runs on after it is set, so the reading may be up to three seconds later and may
    // already fall on 1 March.
    EXPECT_GE(read, 1709251198u);
    EXPECT_LE(read, 1709251198u + 3) << fields(st);

    tm when{};
    // A marker that the service would not send: it must still be 7 after the call, while tm_year
    // comes back as 124, counted from 1900.
    when.tm_isdst = 7;
    mTimer->getClkTime(when);
    EXPECT_EQ(when.tm_year, 124);
    EXPECT_EQ(when.tm_isdst, 7) << "does not travel";
    EXPECT_EQ(mTimer->convertStTime2Seconds(&leapEve), 1709251198u);
    ST_TIME back{};
    mTimer->convertSeconds2StTime(1709251198u, &back);
    EXPECT_EQ(fields(back), fields(leapEve));

    const ST_TIME notADate = {2023, 2, 29, 0, 0, 0};
    EXPECT_EQ(mTimer->convertStTime2Seconds(&notADate), 0u);

    mTimer->setTimeZone(8, true);
    EXPECT_EQ(mTimer->getTimeZone(), 8);
    EXPECT_TRUE(heard("PostEvent_TimeZoneChg 8 1 UTC+8"));
    // The setter returns nothing, so a refused zone shows only in the old value staying.
    mTimer->setTimeZone(99, false);
    EXPECT_EQ(mTimer->getTimeZone(), 8) << "no such zone";

    EXPECT_TRUE(mTimer->isTimeFormat12Hrs());
    mTimer->setTimeFormat24Hrs();
    EXPECT_FALSE(mTimer->isTimeFormat12Hrs());
    EXPECT_TRUE(mTimer->setLinuxTimeSource(2));
    EXPECT_FALSE(mTimer->setLinuxTimeSource(7));
    EXPECT_EQ(mTimer->getLinuxTimeSource(), 2);
}

TEST_F(TimerProcess, EpgTimersAreAddedCountedReadAndDeleted) {
    EPG_EVENT_TIMER_INFO a = {0x11, 1, 0, 2000000000u, 1800, 1, 7, 100, 9, 9, false, 5, 6, 7};
    EPG_EVENT_TIMER_INFO b = a;
    // The first timer runs 1800 seconds from 2000000000 and this one starts 3600 seconds after it,
    // so the two do not overlap and both are accepted.
    b.u32StartTime += 3600;
    b.enTimerType = 2;
    EXPECT_EQ(mTimer->addEpgEvent(a), tvsim::kEpgOk);
    EXPECT_EQ(mTimer->addEpgEvent(b), tvsim::kEpgOk);
    EXPECT_EQ(mTimer->isEpgTimerSettingValid(a), tvsim::kEpgConflict);
    EPG_EVENT_TIMER_INFO backwards = a;
    backwards.bIsEndTimeBeforeStart = true;
    EXPECT_EQ(mTimer->isEpgTimerSettingValid(backwards), tvsim::kEpgInvalid);
    EXPECT_EQ(mTimer->getEpgTimerEventCount(), 2u);

    EPG_EVENT_TIMER_INFO got{};
    got.u16MajorNumber = 3;
    // Index 1 is the second timer, as its type 2 and start 2000003600 show; with two stored, index
    // 2 is one past the end.
    ASSERT_TRUE(mTimer->getEpgTimerEventByIndex(got, 1));
    // Major and minor stay the caller's; the ids were not sent by addEpgEvent.
    EXPECT_EQ(fields(got), "17 2 0 2000003600 1800 1 7 100 3 0 0 0 0 0");
    EXPECT_FALSE(mTimer->getEpgTimerEventByIndex(got, 2));

    EXPECT_TRUE(mTimer->delEpgEvent(0));
    EXPECT_FALSE(mTimer->delEpgEvent(5));
    EXPECT_EQ(mTimer->getEpgTimerEventCount(), 1u);
    EXPECT_TRUE(mTimer->delAllEpgEvent());
    EXPECT_EQ(mTimer->getEpgTimerEventCount(), 0u);

    // The list is bounded.
    for (size_t i = 0; i < tvsim::kMaxEpgTimers; ++i) {
        // Starts lie 7200 seconds apart and each timer lasts 1800, so no conflict can stop the
        // list from filling up.
        a.u32StartTime = 2000000000u + 7200u * uint32_t(i);
        ASSERT_EQ(mTimer->addEpgEvent(a), tvsim::kEpgOk) << i;
    }
    // Far earlier than every stored timer, so the refusal comes from the full list and not from an
    // overlap.
    a.u32StartTime = 1000000000u;
    EXPECT_EQ(mTimer->addEpgEvent(a), tvsim::kEpgFull);
    EXPECT_EQ(mTimer->getEpgTimerEventCount(), uint32_t(tvsim::kMaxEpgTimers));
}

TEST_F(TimerProcess, OnOffAndSleepTimersAreStoredAndReadBack) {
    const ST_TIME on = {2025, 1, 2, 6, 30, 0};
    mTimer->setOnTime(on, 2, TimerOnTimeTvDes{28, 3, 0x1234, 40}, true, true, 5);
    ST_TIME st{};
    int32_t period = 0, boot = 0;
    // The antenna type is set to 9 here but was sent as 3, so the 9 in the result shows that it is
    // not carried. 0x1234 reads back as 4660.
    TimerOnTimeTvDes tv = {0, 9, 0, 0};
    mTimer->getOnTime(st, period, tv, boot);
    EXPECT_EQ(fields(st), fields(on));
    EXPECT_EQ(period, 2);
    EXPECT_EQ(fields(tv), "28 9 4660 40") << "the antenna type stays the caller's";
    EXPECT_EQ(boot, 1);
    ST_TIME onOnly{};
    mTimer->getStOnTime(onOnly);
    EXPECT_EQ(fields(onOnly), fields(on));

    const ST_TIME off = {2025, 1, 2, 23, 0, 0};
    mTimer->setOffModeStatus(off, 3, true);
    mTimer->getOffModeStatus(st, period);
    EXPECT_EQ(fields(st), fields(off));
    EXPECT_EQ(period, 3);
    mTimer->disablePowerOffMode(0);
    mTimer->getOffModeStatus(st, period);
    EXPECT_EQ(period, 0);

    EXPECT_EQ(mTimer->getSleeperState(), 0);
    mTimer->setSleepModeTime(4);
    EXPECT_EQ(mTimer->getSleepModeTime(), 4);
    EXPECT_EQ(mTimer->getSleeperState(), 1);
}

TEST_F(TimerProcess, EveryCallbackTheTestFiresReachesTheListener) {
    sp<IBinder> service = defaultServiceManager()->checkService(String16(kName));
    ASSERT_NE(service, nullptr);
    // Ordered by event code, starting at 3: code 3 is names[0] and code 14 is names[11]. A new
    // name must keep its place in this order.
    const char* names[] = {
        "PostEvent_DestroyCountDown",
        "PostEvent_OneSecondBeat",
        "PostEvent_LastMinuteWarn",
        "PostEvent_UpdateLastMinute",
        "PostEvent_SignalLock",
        "PostEvent_EpgTimeUp",
        "PostEvent_EpgTimerCountDown",
        "PostEvent_EpgTimerRecordStart",
        "PostEvent_PvrNotifyRecordStop",
        "PostEvent_OadTimeScan",
        "PostEvent_Power",
        "PostEvent_SystemClkChg",
    };
    for (int32_t code = 3; code <= 14; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(tvsim::fireTimerEvent(service, code, code, -1, 65536), 1);
        EXPECT_TRUE(heard(timertest::note(names[code - 3], {code, -1, 65536})));
    }

    EXPECT_EQ(tvsim::fireTimerEvent(service, 1, 7, 8, 9, String8("extra")), 1);
    // The listener stores the parcel's bytes before it logs the text, so once the text is heard
    // the bytes can be compared.
    ASSERT_TRUE(heard("notifyCB 7 8 9"));
    Parcel expected;
    expected.writeString8(String8("extra"));
    EXPECT_EQ(mListener->notifyBytes(), lumo::test::parcelBytes(expected));

    EXPECT_EQ(tvsim::fireTimerEvent(service, 15, 15, 2, 0, String8("Asia/Shanghai")), 1);
    EXPECT_TRUE(heard("PostEvent_TimeZoneChg 15 2 Asia/Shanghai"));

    EXPECT_EQ(tvsim::fireTimerEvent(service, 2, 0, 0, 0), -1) << "no event has code 2";
}

TEST_F(TimerProcess, ServiceDeathIsReportedAndTheNextConnectFindsTheNewService) {
    mTimer->setTimeZone(3, false);
    ASSERT_EQ(mTimer->getTimeZone(), 3);
    killTvsim();
    // The death notice comes later than the kill, so the defaults are read only after it was
    // heard.
    ASSERT_TRUE(heard("PostEvent_WqServiceDeadth 0 0 0"));
    EXPECT_EQ(mTimer->getTimeZone(), -1);
    EXPECT_TRUE(mTimer->isTimeFormat12Hrs());
    EXPECT_FALSE(mTimer->setLinuxTimeSource(1));

    // The service manager starts afresh first, so the name waited for below can only come from the
    // new process.
    env.restartServiceManager();
    start();
    ASSERT_TRUE(env.waitForService(kName));
    sp<TimerManager> again = TimerManager::connect();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTimeZone(), 0) << "a fresh service";
    again->disconnect();
}

}  // namespace
