// The TV client library against tvsim, across processes.
#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>
#include <log/log.h>
#include <tvmanager/TvManager.h>

#include "LogCapture.h"
#include "TvEventRecorder.h"
#include "TvsimFixture.h"

using namespace android;
using tvsimtest::nowMs;

namespace {

using Listener = tvtest::TvListenerRecorder;

// Compares the whole list, so an extra, missing or misplaced event fails as well. It polls because
// the events come from another process some time after the call that caused them.
bool seenEventually(Listener& l, const std::vector<std::string>& expected) {
    return lumo::test::waitUntil([&] { return l.snapshot() == expected; });
}

using TvOverTvsim = tvsimtest::TvsimTest;

TEST_F(TvOverTvsim, ThreeConnectsSendOneConnectAndTheThirdDisconnectSendsDisconnect) {
    start();
    // Taken as a base, so that lookups made while the fixture started do not count.
    int before = env.lookupCount("tarvo.TvManager");
    for (int i = 0; i < 3; ++i) ASSERT_NE(TvManager::connect(), nullptr);
    EXPECT_EQ(traceCount("TvManager CONNECT"), 1u);
    EXPECT_EQ(env.lookupCount("tarvo.TvManager") - before, 1);
    TvManager::disconnect();
    TvManager::disconnect();
    // Two of the three connects have been given back, so one user is left and the service must not
    // hear of it yet.
    EXPECT_EQ(traceCount("TvManager DISCONNECT"), 0u);
    TvManager::disconnect();
    EXPECT_EQ(traceCount("TvManager DISCONNECT"), 1u);
    // One disconnect too many must send nothing; the exact trace list below would show a second
    // DISCONNECT.
    TvManager::disconnect();
    EXPECT_EQ(traces(),
              (std::vector<std::string>{"ready", "TvManager CONNECT", "TvManager DISCONNECT"}));
}

TEST_F(TvOverTvsim, EventsComeFromTheServiceToTheSingleListenerThenTheList) {
    start();
    sp<TvManager> tv = TvManager::connect();
    ASSERT_NE(tv, nullptr);
    sp<Listener> single = new Listener();
    tv->setListener(single);
    ASSERT_TRUE(TvManager::setInputSource(23));
    // Waited for before the other listeners join, so that they cannot receive the event for source
    // 23.
    EXPECT_TRUE(seenEventually(*single, {"SignalLock(23,0,0)"}));

    sp<Listener> a = new Listener();
    sp<Listener> b = new Listener();
    tv->addListener(a);
    tv->addListener(b);
    ASSERT_TRUE(TvManager::setInputSource(28));
    // The single listener keeps its first entry and gains a second. The two added later see source
    // 28 alone, and get it through notify instead of the SignalLock callback.
    EXPECT_TRUE(seenEventually(*single, {"SignalLock(23,0,0)", "SignalLock(28,0,0)"}));
    EXPECT_TRUE(seenEventually(*a, {"notify(28,0,0)"}));
    EXPECT_TRUE(seenEventually(*b, {"notify(28,0,0)"}));
    TvManager::disconnect();
}

TEST_F(TvOverTvsim, UnpublishedServiceIsAskedForThreeTimes) {
    start({"--without", "TvManager"});
    lumo::test::LogCapture log;
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(TvManager::connect(), nullptr);
    // Two waits lie between three lookups, so together they must last at least 950 ms, or 475 ms
    // each on average.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(950));
    EXPECT_EQ(env.lookupCount("tarvo.TvManager"), 3);
    // One warning for each wait, then one error after the last lookup, which has no wait behind
    // it.
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "TvManager", "TvManagerService not published, waiting...\n"),
        2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "TvManager", "Can't get tarvo.TvManager service!\n"),
              1u);
}

TEST_F(TvOverTvsim, SourceSwitchIsConsistentAndStampsTheUnmute) {
    start({"--switch-ms", "120"});
    ASSERT_NE(TvManager::connect(), nullptr);
    // The two readings enclose the call. With t0 at 1000, the unmute stamp must be 1120 or more
    // and no later than t1, which also shows that the call returns after the switch has ended.
    uint32_t t0 = nowMs();
    EXPECT_TRUE(TvManager::setInputSource(23));
    uint32_t t1 = nowMs();
    EXPECT_EQ(TvManager::getCurrentInputSource(), 23);
    EXPECT_TRUE(TvManager::isSignalStable(23));
    ST_PROFILE_CONTAINER profile{};
    ASSERT_TRUE(TvManager::getProfileValue(&profile));
    EXPECT_GE(profile.m_u32SC_unmute, t0 + 120) << "same monotonic clock, after the switch";
    EXPECT_LE(profile.m_u32SC_unmute, t1);

    EXPECT_FALSE(TvManager::setInputSource(5)) << "an input the TV lacks";
    // The refused switch must leave the earlier source in force.
    EXPECT_EQ(TvManager::getCurrentInputSource(), 23);
    TvManager::disconnect();
}

TEST_F(TvOverTvsim, InformationAndStoredSettingsComeBack) {
    start();
    ASSERT_NE(TvManager::connect(), nullptr);
    // Indexed by source number; the inputs that tvsim has are marked with 1.
    int32_t table[38] = {};
    TvManager::getSourceList(table);
    for (int s : {0, 1, 2, 16, 23, 24, 25, 28, 34}) EXPECT_EQ(table[s], 1) << s;
    EXPECT_EQ(table[3], 0);

    TvTypeInfo info{};
    TvManager::getTvInfo(info);
    EXPECT_EQ(info.u8RoutePath[TvManager::getCurrentDtvRoute()], 8) << "ATSC route";

    DTV_SPECIFIC_PROGINFO prog{};
    TvManager::getCurrentProgramSpecificInfo(&prog);
    EXPECT_EQ(prog.m_sServiceName, String8("Lumo News HD"));
    EXPECT_EQ(prog.m_eVideoType, 2u);
    EXPECT_EQ(prog.m_u16Width, 1920);

    int32_t length = 0;
    // An answer without content is still a non-null pointer, with the length set to 0.
    EXPECT_NE(TvManager::setLumoCommonCommand(String8("TVEventListenerReady"), length), nullptr);
    EXPECT_EQ(length, 0);

    TvManager::setLanguage(9);
    String8 code("fre");
    EXPECT_EQ(TvManager::getCurrentLanguageIndex(code), 9);
    // The order matters: each lock query checks the state left by the call just before it.
    EXPECT_TRUE(TvManager::setInputSourceLock(true, 23));
    EXPECT_TRUE(TvManager::getInputSourceLock(23));
    EXPECT_TRUE(TvManager::resetInputSourceLock());
    EXPECT_FALSE(TvManager::getInputSourceLock(23));
    EXPECT_TRUE(TvManager::setEnvironment(String8("bootlogo"), String8("on"), true));
    EXPECT_EQ(TvManager::getEnvironment(String8("bootlogo")), String8("on"));

    // 0xFF and 0x80 have the top bit set, so a byte widened with its sign and not narrowed back
    // would show up in the comparison.
    uint8_t out[3] = {0x01, 0xFF, 0x80};
    uint8_t in[3] = {};
    EXPECT_TRUE(TvManager::writeToEeprom(0x10, out, 3));
    EXPECT_TRUE(TvManager::readFromEeprom(0x10, in, 3));
    EXPECT_EQ(0, memcmp(in, out, 3));
    EXPECT_EQ(TvManager::executeShellCmd(String8("reboot")), 1) << "refused: non-zero";
    Parcel port;
    EXPECT_TRUE(TvManager::getHdmiTypeCPort(&port));
    // Rewinds the parcel, so that the read starts at its first value wherever the call left the
    // position.
    port.setDataPosition(0);
    EXPECT_EQ(port.readInt32(), 1);
    TvManager::disconnect();
}

TEST_F(TvOverTvsim, SourceSwitchLockSerialisesSwitchAndProfileReadAcrossThreads) {
    start({"--switch-ms", "400"});
    ASSERT_NE(TvManager::connect(), nullptr);
    // Both are written by the switcher thread and read after join(), which orders the accesses
    // without a lock.
    uint32_t switchStart = 0;
    uint32_t switchEnd = 0;
    std::thread switcher([&] {
        switchStart = nowMs();
        TvManager::setInputSource(24);
        switchEnd = nowMs();
    });
    // Gives the switch a head start of 100 ms, so the profile read begins with about 300 ms of the
    // switch still to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ST_PROFILE_CONTAINER profile{};
    ASSERT_TRUE(TvManager::getProfileValue(&profile));
    uint32_t readEnd = nowMs();
    switcher.join();
    // A read that did not wait would end near 100 ms, while the switch ends at 400 ms or later.
    EXPECT_GE(readEnd, switchEnd) << "the read waited for the switch";
    EXPECT_GE(profile.m_u32SC_unmute, switchStart + 400) << "and saw its unmute";
    TvManager::disconnect();
}

}  // namespace
