// tvsim killed under a connected TV facade: a state the process keeps, so it
// has a test binary of its own.
#include <cstring>

#include <gtest/gtest.h>
#include <tvmanager/TvManager.h>

#include "TvsimFixture.h"

using namespace android;

namespace {

// Records callbacks as text, so a test can compare the whole sequence and not just the last event.
// Callbacks may arrive on a binder thread while the test thread polls, so `lock` guards `seen` on
// both sides.
class Listener : public TvManagerListener {
public:
    std::mutex lock;
    std::vector<std::string> seen;
    // Returns a copy taken under the lock, so the caller can compare it while later callbacks
    // still append.
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> l(lock);
        return seen;
    }
    void hit(const char* n, int32_t a, int32_t b, int32_t c) {
        std::lock_guard<std::mutex> l(lock);
        seen.push_back(std::string(n) + "(" + std::to_string(a) + "," + std::to_string(b) + "," +
                       std::to_string(c) + ")");
    }
    void notify(int32_t a, int32_t b, int32_t c) override { hit("notify", a, b, c); }
    // The empty overrides leave nothing in `seen`; the test can't notice these events if they
    // arrive.
    void PostEvent_DtvReadyPopupDialog(int32_t, int32_t, int32_t) override {}
    void PostEvent_ScartMuteOsdMode(int32_t, int32_t, int32_t) override {}
    void PostEvent_SignalUnlock(int32_t, int32_t, int32_t) override {}
    void PostEvent_SignalLock(int32_t, int32_t, int32_t) override {}
    void PostEvent_UnityEvent(int32_t, int32_t, int32_t) override {}
    void PostEvent_ScreenSaverMode(int32_t, int32_t, int32_t) override {}
    void PostEvent_PopupDialog(int32_t, int32_t, int32_t) override {}
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        hit("WqServiceDeadth", a, b, c);
    }
    void PostEvent_4k2kHDMIDisablePip(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kHDMIDisablePop(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kHDMIDisableDualView(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t, int32_t, int32_t) override {}
};

using TvsimKilled = tvsimtest::TvsimTest;

TEST_F(TvsimKilled, DeathIsReportedOnceAndOperationsAnswerDefaults) {
    start();
    sp<TvManager> tv = TvManager::connect();
    ASSERT_NE(tv, nullptr);
    sp<Listener> single = new Listener();
    sp<Listener> listed = new Listener();
    // The two listeners are registered by different routes and expect different reports of the
    // same death: `single` gets PostEvent_WqServiceDeadth, `listed` gets notify.
    tv->setListener(single);
    tv->addListener(listed);
    // True while tvsim runs, so the false after the kill is the default answer and not the state
    // of the signal.
    ASSERT_TRUE(TvManager::isSignalStable(28));

    killTvsim();
    EXPECT_TRUE(lumo::test::waitUntil([&] { return !single->snapshot().empty(); }));
    // The wait above ends at the first notice to `single`; this pause gives a repeated one time to
    // show up in the exact comparisons, and `listed` time to be told.
    usleep(200 * 1000);
    EXPECT_EQ(single->snapshot(), (std::vector<std::string>{"WqServiceDeadth(0,0,0)"}));
    EXPECT_EQ(listed->snapshot(), (std::vector<std::string>{"notify(0,0,0)"}));

    EXPECT_EQ(TvManager::getTvManager(), nullptr);
    EXPECT_EQ(TvManager::getCurrentInputSource(), 0);
    EXPECT_FALSE(TvManager::isSignalStable(28));
    ST_PROFILE_CONTAINER profile;
    // The fill pattern makes a write visible: an untouched 32-bit field still reads 0x5A5A5A5A.
    memset(&profile, 0x5A, sizeof(profile));
    EXPECT_FALSE(TvManager::getProfileValue(&profile));
    EXPECT_EQ(profile.m_u32SC_unmute, 0x5A5A5A5Au);
    // Starts nonzero, so the 0 expected below must have been written by the call.
    int32_t length = 7;
    EXPECT_NE(TvManager::setLumoCommonCommand(String8("TVEventListenerReady"), length), nullptr);
    EXPECT_EQ(length, 0);
    int lookups = env.lookupCount("tarvo.TvManager");
    EXPECT_EQ(TvManager::connect(), tv) << "the dead facade only counts";
    EXPECT_EQ(env.lookupCount("tarvo.TvManager"), lookups);
}

}  // namespace
