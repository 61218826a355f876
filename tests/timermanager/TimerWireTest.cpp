// The timer operations on the wire: every operation from the facade through
// the real proxy and the real stub, the proxy's reading of odd and failed
// replies, and the stub's narrowing and token checks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldPairs.h"
#include "RecordingBinder.h"
#include "TimerFixture.h"
#include "TimerTestSupport.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using namespace timertest;

namespace {

// An EPG record with every field set; u32StartTime above INT32_MAX.
EPG_EVENT_TIMER_INFO epgIn() {
    return {0x1234, 0xFE, 2, 4000000000u, 3600, 0x81, 0xFFFF, 77, 7, 9, true, 0x111, 0x222, 0x333};
}
// The subset words common to A, B and C for epgIn().
std::vector<int32_t> epgHead() { return {4660, 254, 2, -294967296, 3600, 129, 65535, 77}; }
std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const ST_TIME kLeapEve = {2024, 2, 29, 23, 59, 58};
const std::vector<int32_t> kLeapEveWords = {2024, 2, 29, 23, 59, 58};
const std::string kLeapEveText = "2024 2 29 23 59 58";

struct WireRow {
    const char* name;
    uint32_t code;
    std::function<void(TimerManager&)> callAndCheck;
    std::vector<int32_t> request;  // after the token
    std::string seen;              // what the service-side operation received
    std::vector<int32_t> reply;
};

class TimerWire : public TimerFixture {};

TEST_F(TimerWire, EveryOperationTravelsThroughProxyAndStub) {
    const std::vector<WireRow> rows = {
        // ---- EPG timers ----
        {"addEpgEvent sends subset A", 2,
         [](TimerManager& t) { EXPECT_EQ(t.addEpgEvent(epgIn()), 5); },
         epgHead() + std::vector<int32_t>{7, 9, 1},
         "addEpgEvent 4660 254 2 4000000000 3600 129 65535 77 7 9 1 0 0 0", {5}},
        {"cancelEpgTimerEvent", 3, [](TimerManager& t) { t.cancelEpgTimerEvent(-30, true); },
         {-30, 1}, "cancelEpgTimerEvent -30 1", {}},
        {"delAllEpgEvent", 6, [](TimerManager& t) { EXPECT_TRUE(t.delAllEpgEvent()); }, {},
         "delAllEpgEvent", {1}},
        {"delEpgEvent", 7, [](TimerManager& t) { EXPECT_TRUE(t.delEpgEvent(-9)); }, {-9},
         "delEpgEvent -9", {1}},
        {"getEpgTimerEventByIndex: subset B both ways, index last", 9,
         [](TimerManager& t) {
             EPG_EVENT_TIMER_INFO e = epgIn();
             EXPECT_TRUE(t.getEpgTimerEventByIndex(e, 4294967295u));
             EPG_EVENT_TIMER_INFO want = OpsDouble::stored();
             want.u16MajorNumber = 7;  // does not travel: the caller's value stays
             want.u16MinorNumber = 9;
             EXPECT_EQ(fields(e), fields(want));
         },
         epgHead() + std::vector<int32_t>{1, 0x111, 0x222, 0x333, -1},
         "getEpgTimerEventByIndex 4660 254 2 4000000000 3600 129 65535 77 0 0 1 273 546 819 "
         "4294967295",
         {48879, 254, 3, -1, 7200, 255, 65535, 4321, 1, 0x1001, 0x2002, 0x3003, 1}},
        {"getEpgTimerEventCount", 10,
         [](TimerManager& t) { EXPECT_EQ(t.getEpgTimerEventCount(), 3u); }, {},
         "getEpgTimerEventCount", {3}},
        {"getEpgTimerRecordingProgram: subset C both ways", 11,
         [](TimerManager& t) {
             EPG_EVENT_TIMER_INFO e = epgIn();
             EXPECT_TRUE(static_cast<const TimerManager&>(t).getEpgTimerRecordingProgram(e));
             EPG_EVENT_TIMER_INFO want = OpsDouble::stored();
             want.u16MajorNumber = 7;
             want.u16MinorNumber = 9;
             want.u16Onid = 0x111;
             want.u16Tsid = 0x222;
             want.u16Sid = 0x333;
             EXPECT_EQ(fields(e), fields(want));
         },
         epgHead() + std::vector<int32_t>{1},
         "getEpgTimerRecordingProgram 4660 254 2 4000000000 3600 129 65535 77 0 0 1 0 0 0",
         {48879, 254, 3, -1, 7200, 255, 65535, 4321, 1, 1}},
        {"isEpgScheduleRecordRemiderExist", 17,
         [](TimerManager& t) { EXPECT_TRUE(t.isEpgScheduleRecordRemiderExist(600)); }, {600},
         "isEpgScheduleRecordRemiderExist 600", {1}},
        {"isEpgTimerSettingValid sends subset C", 18,
         [](TimerManager& t) { EXPECT_EQ(t.isEpgTimerSettingValid(epgIn()), -2); },
         epgHead() + std::vector<int32_t>{1},
         "isEpgTimerSettingValid 4660 254 2 4000000000 3600 129 65535 77 0 0 1 0 0 0", {-2}},
        {"deletePastEpgTimer", 31, [](TimerManager& t) { EXPECT_TRUE(t.deletePastEpgTimer()); },
         {}, "deletePastEpgTimer", {1}},
        {"execEpgTimerAction", 32, [](TimerManager& t) { EXPECT_TRUE(t.execEpgTimerAction()); },
         {}, "execEpgTimerAction", {1}},

        // ---- clock, time zone, conversions ----
        {"convertSeconds2StTime: seconds and the record on entry, six back", 4,
         [](TimerManager& t) {
             ST_TIME st = kLeapEve;
             static_cast<const TimerManager&>(t).convertSeconds2StTime(3000000000u, &st);
             EXPECT_EQ(fields(st), fields(OpsDouble::kConverted));
         },
         std::vector<int32_t>{-1294967296} + kLeapEveWords,
         "convertSeconds2StTime 3000000000 " + kLeapEveText, {1999, 1, 2, 3, 4, 5}},
        {"convertStTime2Seconds", 5,
         [](TimerManager& t) { EXPECT_EQ(t.convertStTime2Seconds(&kLeapEve), 0xF0000001u); },
         kLeapEveWords, "convertStTime2Seconds " + kLeapEveText, {-268435455}},
        {"convertGPSTime2UTC", 43,
         [](TimerManager& t) { EXPECT_EQ(t.convertGPSTime2UTC(0xFFFFFFFFu), 0x80000000u); },
         {-1}, "convertGPSTime2UTC 4294967295", {INT32_MIN}},
        {"convertUTCTime2GPS", 44,
         [](TimerManager& t) { EXPECT_EQ(t.convertUTCTime2GPS(1u), 4000000000u); }, {1},
         "convertUTCTime2GPS 1", {-294967296}},
        {"getClkTime: seven tm members, the others untouched", 8,
         [](TimerManager& t) {
             tm when{};
             when.tm_yday = 200;
             when.tm_isdst = -1;
             t.getClkTime(when);
             EXPECT_EQ(fields(when), "58 59 23 29 1 124 4 200 -1");
         },
         {}, "getClkTime 0 0 0 0 0 0 0 0 0", {58, 59, 23, 29, 1, 124, 4}},
        {"getNextNDayClkTimeInSeconds zero-extends 65535", 12,
         [](TimerManager& t) { EXPECT_EQ(t.getNextNDayClkTimeInSeconds(65535), 0xFFFFFFFEu); },
         {65535}, "getNextNDayClkTimeInSeconds 65535", {-2}},
        {"getStClkTime", 14,
         [](TimerManager& t) {
             ST_TIME st = {1, 1, 1, 1, 1, 1};
             t.getStClkTime(st);
             EXPECT_EQ(fields(st), kLeapEveText);
         },
         {}, "getStClkTime 0 0 0 0 0 0", kLeapEveWords},
        {"setClkTime: six values then the flag", 20,
         [](TimerManager& t) { t.setClkTime(kLeapEve, true); },
         kLeapEveWords + std::vector<int32_t>{1}, "setClkTime " + kLeapEveText + " 1", {}},
        {"getTimeZone", 16, [](TimerManager& t) { EXPECT_EQ(t.getTimeZone(), -5); }, {},
         "getTimeZone", {-5}},
        {"setTimeZone", 23, [](TimerManager& t) { t.setTimeZone(-8, false); }, {-8, 0},
         "setTimeZone -8 0", {}},
        {"setDaylightSavingState", 38, [](TimerManager& t) { t.setDaylightSavingState(true); },
         {1}, "setDaylightSavingState 1", {}},
        {"getDaylightSavingState", 39,
         [](TimerManager& t) { EXPECT_TRUE(t.getDaylightSavingState()); }, {},
         "getDaylightSavingState", {1}},
        {"getUTCTimeOffset: three values in parameter order", 37,
         [](TimerManager& t) {
             int32_t offset = 1, next = 1;
             uint32_t change = 1;
             t.getUTCTimeOffset(offset, next, change);
             EXPECT_EQ(offset, 28800);
             EXPECT_EQ(next, -3600);
             EXPECT_EQ(change, 4294967295u);
         },
         {}, "getUTCTimeOffset 0 0 0", {28800, -3600, -1}},
        {"isTimeFormat12Hrs", 19, [](TimerManager& t) { EXPECT_FALSE(t.isTimeFormat12Hrs()); },
         {}, "isTimeFormat12Hrs", {0}},
        {"setTimeFormat12Hrs", 21, [](TimerManager& t) { t.setTimeFormat12Hrs(); }, {},
         "setTimeFormat12Hrs", {}},
        {"setTimeFormat24Hrs", 22, [](TimerManager& t) { t.setTimeFormat24Hrs(); }, {},
         "setTimeFormat24Hrs", {}},
        {"setLinuxTimeSource", 41, [](TimerManager& t) { EXPECT_TRUE(t.setLinuxTimeSource(2)); },
         {2}, "setLinuxTimeSource 2", {1}},
        {"getLinuxTimeSource", 42, [](TimerManager& t) { EXPECT_EQ(t.getLinuxTimeSource(), 3); },
         {}, "getLinuxTimeSource", {3}},
        {"getRtcClock", 34, [](TimerManager& t) { EXPECT_EQ(t.getRtcClock(), 1700000000); }, {},
         "getRtcClock", {1700000000}},
        {"getClockOffset", 35, [](TimerManager& t) { EXPECT_EQ(t.getClockOffset(), -60); }, {},
         "getClockOffset", {-60}},

        // ---- on/off, sleep and power timers ----
        {"getStOnTime", 15,
         [](TimerManager& t) {
             ST_TIME st{};
             t.getStOnTime(st);
             EXPECT_EQ(fields(st), fields(OpsDouble::kOnTime));
         },
         {}, "getStOnTime 0 0 0 0 0 0", {2025, 12, 31, 6, 30, 0}},
        {"getOnTime: eleven values, antenna type untouched", 26,
         [](TimerManager& t) {
             ST_TIME st{};
             int32_t period = -1, boot = -1;
             TimerOnTimeTvDes desc = {0, 3, 0, 0};
             t.getOnTime(st, period, desc, boot);
             EXPECT_EQ(fields(st), fields(OpsDouble::kOnTime));
             EXPECT_EQ(period, 2);
             EXPECT_EQ(fields(desc), "28 3 65535 255");
             EXPECT_EQ(boot, 1);
         },
         {}, "getOnTime 0 0 0 0 0 0 0 0 0 0 0 0",
         {2025, 12, 31, 6, 30, 0, 2, 28, 65535, 255, 1}},
        {"setOnTime: the thirteen values in order, no antenna type", 27,
         [](TimerManager& t) {
             const ST_TIME st = {2030, 5, 2, 7, 8, 9};
             const TimerOnTimeTvDes desc = {28, 3, 0xFFFF, 200};
             t.setOnTime(st, 4, desc, true, false, 6);
         },
         {2030, 5, 2, 7, 8, 9, 4, 28, 65535, 200, 1, 0, 6},
         "setOnTime 2030 5 2 7 8 9 4 28 0 65535 200 1 0 6", {}},
        {"getOffModeStatus", 24,
         [](TimerManager& t) {
             ST_TIME st{};
             int32_t period = 0;
             t.getOffModeStatus(st, period);
             EXPECT_EQ(fields(st), kLeapEveText);
             EXPECT_EQ(period, 4);
         },
         {}, "getOffModeStatus 0 0 0 0 0 0 0", kLeapEveWords + std::vector<int32_t>{4}},
        {"setOffModeStatus: date, period, flag", 25,
         [](TimerManager& t) { t.setOffModeStatus(kLeapEve, 5, true); },
         kLeapEveWords + std::vector<int32_t>{5, 1}, "setOffModeStatus " + kLeapEveText + " 5 1",
         {}},
        {"disablePowerOffMode", 33, [](TimerManager& t) { t.disablePowerOffMode(2); }, {2},
         "disablePowerOffMode 2", {}},
        {"getSleeperState", 13, [](TimerManager& t) { EXPECT_EQ(t.getSleeperState(), 2); }, {},
         "getSleeperState", {2}},
        {"setSleepModeTime", 28, [](TimerManager& t) { t.setSleepModeTime(4); }, {4},
         "setSleepModeTime 4", {}},
        {"setSleepTime", 29, [](TimerManager& t) { t.setSleepTime(90); }, {90}, "setSleepTime 90",
         {}},
        {"getSleepModeTime zero-extended", 30,
         [](TimerManager& t) { EXPECT_EQ(t.getSleepModeTime(), 0xAB); }, {}, "getSleepModeTime",
         {0xAB}},
        {"setAutoSleepTimerEnable", 40, [](TimerManager& t) { t.setAutoSleepTimerEnable(false); },
         {0}, "setAutoSleepTimerEnable 0", {}},
        {"SetNoActionAutoSleepTime", 45, [](TimerManager& t) { t.SetNoActionAutoSleepTime(-4); },
         {-4}, "SetNoActionAutoSleepTime -4", {}},
        {"ResetHomeModeTimer", 46, [](TimerManager& t) { t.ResetHomeModeTimer(); }, {},
         "ResetHomeModeTimer", {}},
        {"setDebugMode", 36, [](TimerManager& t) { t.setDebugMode(true); }, {1}, "setDebugMode 1",
         {}},
    };

    sp<TimerManager> timer = connected();
    ASSERT_NE(timer, nullptr);
    {
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const WireRow& row : rows) {
        SCOPED_TRACE(row.name);
        tap()->clear();
        ops()->clearSeen();
        row.callAndCheck(*timer);
        ASSERT_EQ(tap()->callCount(), 1u);
        EXPECT_TRUE(isCall(tap()->lastCall(), row.code, ITimerManager::descriptor, row.request));
        EXPECT_EQ(wordsOf(tap()->lastReplyBytes()), row.reply);
        EXPECT_EQ(ops()->seen(), std::vector<std::string>{row.seen});
    }
}

// ---- the proxy's reading of replies a real stub would not send ----

struct ProxyRow {
    const char* name;
    uint32_t code;
    Reply reply;
    std::function<void(ITimerManager&)> callAndCheck;
};

TEST(TimerProxy, NarrowsWideReplyValuesAndReadsZerosFromFailedCalls) {
    const ProxyRow rows[] = {
        {"EPG fields keep their low bits, a bool field is any non-zero", 9,
         Reply::int32s({0x12345, 0x1FF, 0x102, 7, 8, 0x1FF, 0x1FFFF, 0x10005, 2, 0x10001, 0x10002,
                        0x10003, 5}),
         [](ITimerManager& t) {
             EPG_EVENT_TIMER_INFO e{};
             EXPECT_TRUE(t.getEpgTimerEventByIndex(e, 0));
             EXPECT_EQ(fields(e), "9029 255 2 7 8 255 65535 5 0 0 1 1 2 3");
         }},
        {"ST_TIME fields keep their low bits", 14,
         Reply::int32s({0x107E8, 0x102, 0x11D, 0x117, 0x13B, 0x13A}),
         [](ITimerManager& t) {
             ST_TIME st{};
             t.getStClkTime(st);
             EXPECT_EQ(fields(st), kLeapEveText);
         }},
        {"getSleepModeTime keeps the low 8 bits", 30, Reply::int32s({0x1234}),
         [](ITimerManager& t) { EXPECT_EQ(t.getSleepModeTime(), 0x34); }},
        {"getOnTime narrows channel and volume", 26,
         Reply::int32s({2024, 2, 29, 23, 59, 58, 1, 5, 0x12345, 0x1FF, 2}),
         [](ITimerManager& t) {
             ST_TIME st{};
             int32_t period = 0, boot = 0;
             TimerOnTimeTvDes desc = {0, 3, 0, 0};
             t.getOnTime(st, period, desc, boot);
             EXPECT_EQ(fields(desc), "5 3 9029 255");
         }},
        {"failed getEpgTimerEventByIndex: false, zeros in subset B only", 9,
         Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             EPG_EVENT_TIMER_INFO e = epgIn();
             EXPECT_FALSE(t.getEpgTimerEventByIndex(e, 1));
             EXPECT_EQ(fields(e), "0 0 0 0 0 0 0 0 7 9 0 0 0 0");
         }},
        {"failed getEpgTimerRecordingProgram: false, zeros in subset C only", 11,
         Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             EPG_EVENT_TIMER_INFO e = epgIn();
             EXPECT_FALSE(t.getEpgTimerRecordingProgram(e));
             EXPECT_EQ(fields(e), "0 0 0 0 0 0 0 0 7 9 0 273 546 819");
         }},
        {"failed getStClkTime: a zero date", 14, Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             ST_TIME st = kLeapEve;
             t.getStClkTime(st);
             EXPECT_EQ(fields(st), "0 0 0 0 0 0");
         }},
        {"failed getClkTime: zeros in the seven members only", 8, Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             tm when{};
             when.tm_sec = 9;
             when.tm_yday = 100;
             when.tm_isdst = 1;
             t.getClkTime(when);
             EXPECT_EQ(fields(when), "0 0 0 0 0 0 0 100 1");
         }},
        {"failed getOnTime: zeros, antenna type untouched", 26, Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             ST_TIME st = kLeapEve;
             int32_t period = 3, boot = 3;
             TimerOnTimeTvDes desc = {1, 3, 1, 1};
             t.getOnTime(st, period, desc, boot);
             EXPECT_EQ(fields(st), "0 0 0 0 0 0");
             EXPECT_EQ(period, 0);
             EXPECT_EQ(boot, 0);
             EXPECT_EQ(fields(desc), "0 3 0 0");
         }},
        {"failed reads of results: 0 and false", 13, Reply::failing(DEAD_OBJECT),
         [](ITimerManager& t) {
             EXPECT_EQ(t.getSleeperState(), 0);
             EXPECT_EQ(t.getSleepModeTime(), 0);
             EXPECT_EQ(t.addEpgEvent(epgIn()), 0);
             EXPECT_FALSE(t.isTimeFormat12Hrs());
             EXPECT_EQ(t.getEpgTimerEventCount(), 0u);
         }},
    };
    for (const ProxyRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProxyOver<ITimerManager> over;
        over.binder->setReply(row.code, row.reply);
        over.binder->setReply(row.reply);  // the last row makes several calls
        row.callAndCheck(*over.proxy);
        EXPECT_GE(over.binder->callCount(), 1u);
    }
}

// ---- the stub fed with raw requests ----

status_t transactWords(const sp<IBinder>& b, uint32_t code, const String16& token,
                       const std::vector<int32_t>& words, Parcel* reply) {
    Parcel data;
    data.writeInterfaceToken(token);
    for (int32_t w : words) data.writeInt32(w);
    return b->transact(code, data, reply);
}

struct StubRow {
    const char* name;
    uint32_t code;
    std::vector<int32_t> request;
    std::string seen;
};

TEST(TimerStub, NarrowsRequestValuesToTheParameterTypes) {
    const StubRow rows[] = {
        {"day count keeps the low 16 bits", 12, {0x1FFFF}, "getNextNDayClkTimeInSeconds 65535"},
        {"subset A narrows each field, bool is any non-zero", 2,
         {0x12345, 0x1FF, 0x102, -1, 9, 0x1FF, 0x10001, 0x10002, 0x10003, 0x10004, 2},
         "addEpgEvent 9029 255 2 4294967295 9 255 1 2 3 4 1 0 0 0"},
        {"setOnTime narrows channel and volume, antenna type 0", 27,
         {0x107E8, 0x101, 0x101, 0, 0, 0, 1, 5, 0x12345, 0x1FF, 2, 0, -3},
         "setOnTime 2024 1 1 0 0 0 1 5 0 9029 255 1 0 -3"},
        {"bool arguments read as any non-zero", 23, {4, -7}, "setTimeZone 4 1"},
    };
    for (const StubRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<OpsDouble> stub = new OpsDouble();
        Parcel reply;
        EXPECT_EQ(transactWords(stub, row.code, ITimerManager::descriptor, row.request, &reply),
                  NO_ERROR);
        EXPECT_EQ(stub->seen(), std::vector<std::string>{row.seen});
    }
}

TEST(TimerStub, RefusesAWrongTokenOnEveryCodeAndPassesUnknownCodesOn) {
    sp<OpsDouble> stub = new OpsDouble();
    for (uint32_t code = 1; code <= 46; ++code) {
        SCOPED_TRACE(code);
        Parcel reply;
        EXPECT_EQ(transactWords(stub, code, String16("tarvo.ITimerManagerClient"), {1, 2, 3},
                                &reply),
                  -1);
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    Parcel reply;
    EXPECT_EQ(transactWords(stub, 47, ITimerManager::descriptor, {}, &reply), UNKNOWN_TRANSACTION);
    EXPECT_TRUE(stub->seen().empty());
}

}  // namespace
