// The timer records whose fields both ends list once, against the words the
// protocol fixes, every field distinct: Written checks what the real proxy
// sends and the real stub answers, Read what the real stub and proxy take
// from exactly those words.
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingBinder.h"
#include "SharedRecords.h"
#include "TimerTestSupport.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using namespace timertest;

namespace {

std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the real stub answers to a request of these words, and what the
// service double noted of it.
struct Served {
    std::vector<int32_t> reply;
    std::vector<std::string> seen;
};
Served serve(uint32_t code, const std::vector<int32_t>& request) {
    sp<OpsDouble> ops = new OpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(ITimerManager::descriptor);
    for (int32_t w : request) data.writeInt32(w);
    EXPECT_EQ(ops->transact(code, data, &reply), NO_ERROR);
    return {wordsOf(reply), ops->seen()};
}

// The words a real proxy sends for `call`; the reply holds `reply`.
template <typename F>
lumo::test::Call sent(F call, const std::vector<int32_t>& reply = {}) {
    ProxyOver<ITimerManager> over;
    over.binder->setReply(Reply::int32s(reply));
    call(*over.proxy);
    return over.binder->lastCall();
}

// An EPG record with every field its own value.
EPG_EVENT_TIMER_INFO epgSample() {
    return {65001, 0xF2, 0xF3, 4000000004u, 4000000005u, 0xF6, 65007,
            65008, 65009, 65010, true, 65012, 65013, 65014};
}
const std::vector<int32_t> kEpgHead = {65001, 0xF2, 0xF3, int32_t(4000000004u),
                                       int32_t(4000000005u), 0xF6, 65007, 65008};
const std::string kEpgHeadText = "65001 242 243 4000000004 4000000005 246 65007 65008";
// The head of a reply, every value unlike the sample's.
const std::vector<int32_t> kEpgReplyHead = {60001, 0xE2, 0xE3, int32_t(3000000004u),
                                            int32_t(3000000005u), 0xE6, 60007, 60008};
const std::string kEpgReplyHeadText = "60001 226 227 3000000004 3000000005 230 60007 60008";

}  // namespace

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("timermanager")

LUMO_RAW_WORDS_TEST(ST_TIME, Written) {
    EXPECT_TRUE(isCall(sent([](ITimerManager& t) { t.setClkTime({2031, 11, 12, 13, 14, 15}, true); }),
                       20, ITimerManager::descriptor, {2031, 11, 12, 13, 14, 15, 1}));
    EXPECT_EQ(serve(14, {}).reply, (std::vector<int32_t>{2024, 2, 29, 23, 59, 58}));
}
LUMO_RAW_WORDS_TEST(ST_TIME, Read) {
    EXPECT_EQ((serve(20, {2031, 11, 12, 13, 14, 15, 1}).seen),
              std::vector<std::string>{"setClkTime 2031 11 12 13 14 15 1"});
    ProxyOver<ITimerManager> over;
    over.binder->setReply(Reply::int32s({2032, 10, 9, 8, 7, 6}));
    ST_TIME st{};
    over.proxy->getStClkTime(st);
    EXPECT_EQ(fields(st), "2032 10 9 8 7 6");
}

// Seven members of tm travel, in this order.
LUMO_RAW_WORDS_TEST(tm, Written) {
    EXPECT_EQ(serve(8, {}).reply, (std::vector<int32_t>{58, 59, 23, 29, 1, 124, 4}));
}
LUMO_RAW_WORDS_TEST(tm, Read) {
    ProxyOver<ITimerManager> over;
    over.binder->setReply(Reply::int32s({41, 42, 13, 24, 5, 126, 6}));
    tm when{};
    when.tm_yday = 300;
    when.tm_isdst = -1;
    over.proxy->getClkTime(when);
    EXPECT_EQ(fields(when), "41 42 13 24 5 126 6 300 -1");
}

// enTVSrc, u16ChNo, u8Vol; the antenna type stays home.
LUMO_RAW_WORDS_TEST(TimerOnTimeTvDes, Written) {
    EXPECT_TRUE(isCall(sent([](ITimerManager& t) {
                           TimerOnTimeTvDes d{};
                           d.enTVSrc = -17;
                           d.enAntennaType = 18;
                           d.u16ChNo = 65019;
                           d.u8Vol = 220;
                           t.setOnTime({2031, 11, 12, 13, 14, 15}, -16, d, true, false, 21);
                       }),
                       27, ITimerManager::descriptor,
                       {2031, 11, 12, 13, 14, 15, -16, -17, 65019, 220, 1, 0, 21}));
    EXPECT_EQ(serve(26, {}).reply,
              (std::vector<int32_t>{2025, 12, 31, 6, 30, 0, 2, 28, 65535, 255, 1}));
}
LUMO_RAW_WORDS_TEST(TimerOnTimeTvDes, Read) {
    EXPECT_EQ((serve(27, {2031, 11, 12, 13, 14, 15, -16, -17, 65019, 220, 1, 0, 21}).seen),
              std::vector<std::string>{"setOnTime 2031 11 12 13 14 15 -16 -17 0 65019 220 1 0 21"});
    ProxyOver<ITimerManager> over;
    over.binder->setReply(Reply::int32s({2032, 10, 9, 8, 7, 6, -5, 41, 65042, 243, -44}));
    ST_TIME st{};
    int32_t period = 0, boot = 0;
    TimerOnTimeTvDes d{};
    d.enAntennaType = 3;
    over.proxy->getOnTime(st, period, d, boot);
    EXPECT_EQ(fields(st), "2032 10 9 8 7 6");
    EXPECT_EQ(period, -5);
    EXPECT_EQ(fields(d), "41 3 65042 243");
    EXPECT_EQ(boot, -44);
}

// The three subsets: A sent by addEpgEvent, B both ways by
// getEpgTimerEventByIndex, C answered by getEpgTimerRecordingProgram.
LUMO_RAW_WORDS_TEST(EpgFields, Written) {
    EXPECT_TRUE(isCall(sent([](ITimerManager& t) { t.addEpgEvent(epgSample()); }), 2,
                       ITimerManager::descriptor, kEpgHead + std::vector<int32_t>{65009, 65010, 1}));
    EXPECT_TRUE(isCall(sent([](ITimerManager& t) {
                           EPG_EVENT_TIMER_INFO e = epgSample();
                           t.getEpgTimerEventByIndex(e, 4000000099u);
                       }),
                       9, ITimerManager::descriptor,
                       kEpgHead + std::vector<int32_t>{1, 65012, 65013, 65014, int32_t(4000000099u)}));
    // What the double holds: 0xBEEF, 0xFE, 3, 0xFFFFFFFF, 7200, 0xFF, 0xFFFF, 4321, then
    // major 11, minor 22, true, 0x1001, 0x2002, 0x3003.
    const std::vector<int32_t> storedHead = {0xBEEF, 0xFE, 3, -1, 7200, 0xFF, 0xFFFF, 4321};
    EXPECT_EQ((serve(9, kEpgHead + std::vector<int32_t>{1, 65012, 65013, 65014, 7}).reply),
              (storedHead + std::vector<int32_t>{1, 0x1001, 0x2002, 0x3003, 1}));
    EXPECT_EQ((serve(11, kEpgHead + std::vector<int32_t>{1}).reply),
              (storedHead + std::vector<int32_t>{1, 1}));
}
LUMO_RAW_WORDS_TEST(EpgFields, Read) {
    EXPECT_EQ((serve(2, kEpgHead + std::vector<int32_t>{65009, 65010, 1}).seen),
              std::vector<std::string>{"addEpgEvent " + kEpgHeadText + " 65009 65010 1 0 0 0"});
    EXPECT_EQ((serve(9, kEpgHead + std::vector<int32_t>{1, 65012, 65013, 65014, 7}).seen),
              std::vector<std::string>{"getEpgTimerEventByIndex " + kEpgHeadText +
                                       " 0 0 1 65012 65013 65014 7"});

    ProxyOver<ITimerManager> over;
    over.binder->setReply(9, Reply::int32s(kEpgReplyHead + std::vector<int32_t>{0, 60012, 60013,
                                                                                60014, 1}));
    over.binder->setReply(11, Reply::int32s(kEpgReplyHead + std::vector<int32_t>{0, 1}));
    EPG_EVENT_TIMER_INFO b = epgSample();
    EXPECT_TRUE(over.proxy->getEpgTimerEventByIndex(b, 1));
    EXPECT_EQ(fields(b), kEpgReplyHeadText + " 65009 65010 0 60012 60013 60014")
        << "major and minor stay the caller's";
    EPG_EVENT_TIMER_INFO c = epgSample();
    EXPECT_TRUE(over.proxy->getEpgTimerRecordingProgram(c));
    EXPECT_EQ(fields(c), kEpgReplyHeadText + " 65009 65010 0 65012 65013 65014")
        << "only the head and the flag come back";
}
