// The subtitle client against tvsim in another process.
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <subtitlemanager/SubtitleManager.h>

#include "ProcessHarness.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;
using Event = std::array<int32_t, 4>;  // slot, values

namespace {
const char kName[] = "tarvo.subtitlemanager";
}  // namespace

namespace {

// Callbacks may arrive on another thread while a test polls, so add() and seen() both take mLock
// and seen() returns a copy. The slot in front tells the three callbacks apart: notify(0, 2, 1) is
// kept as {0, 0, 2, 1}.
class Listener : public SubtitleManagerListener {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add({0, a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { add({1, a, b, c}); }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override { add({2, a, b, c}); }
    std::vector<Event> seen() {
        std::lock_guard<std::mutex> g(mLock);
        return mEvents;
    }

private:
    void add(Event e) {
        std::lock_guard<std::mutex> g(mLock);
        mEvents.push_back(e);
    }
    std::mutex mLock;
    std::vector<Event> mEvents;
};

// StringCodes has four bytes and may fill them all without a terminator, so strnlen stops at 4
// instead of running into what follows.
std::string codes(const MenuSubtitleService& e) {
    const char* s = reinterpret_cast<const char*>(e.StringCodes);
    return std::string(s, strnlen(s, 4));
}

class SubtitleProcess : public tvsimtest::TvsimTest {
protected:
    void SetUp() override {
        // The service must be registered before connect() looks it up, and the listener must be
        // set before a test causes an event, or that event would be lost.
        startService();
        mSub = SubtitleManager::connect();
        ASSERT_NE(nullptr, mSub.get());
        mListener = new Listener();
        mSub->setListener(mListener);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so mSub can still be null here.
        // The client lets go before the base class tears down tvsim.
        if (mSub != nullptr) mSub->disconnect();
        mSub.clear();
        TvsimTest::TearDown();
    }
    void startService() {
        start();
        ASSERT_TRUE(env.waitForService(kName));
    }

    sp<SubtitleManager> mSub;
    sp<Listener> mListener;
};

TEST_F(SubtitleProcess, ListOpenAndClose) {
    DtvSubtitleInfo info;
    // A fill of 0xaa makes an unwritten field visible: the fourth entry must still read 0xaaaaaaaa
    // after three services are reported.
    memset(&info, 0xaa, sizeof info);
    mSub->getSubtitleInfo(info);
    ASSERT_EQ(3, info.subtitleServiceNumber);
    EXPECT_FALSE(info.subtitleOn);
    EXPECT_EQ(-1, info.currentSubtitleIndex);
    EXPECT_EQ("eng", codes(info.m_pSubtitle_services[0]));
    EXPECT_EQ("fra", codes(info.m_pSubtitle_services[1]));
    EXPECT_EQ("deu", codes(info.m_pSubtitle_services[2]));
    EXPECT_EQ(0xaaaaaaaau, info.m_pSubtitle_services[3].eLanguage) << "entries past the count untouched";

    // With three services the valid indexes are 0 to 2, so 3 and -1 are the nearest values
    // outside. Both are refused and must leave no event behind.
    EXPECT_FALSE(mSub->openSubtitle(3));
    EXPECT_FALSE(mSub->openSubtitle(-1));
    EXPECT_TRUE(mSub->openSubtitle(2));
    DtvSubtitleInfo ui;
    memset(&ui, 0, sizeof ui);
    mSub->getSubtitleInfoForUiDisp(ui);
    EXPECT_TRUE(ui.subtitleOn);
    EXPECT_EQ(2, ui.currentSubtitleIndex);
    EXPECT_EQ(3, ui.subtitleServiceNumber);

    EXPECT_TRUE(mSub->closeSubtitle());
    mSub->setDebugMode(true);
    mSub->getSubtitleInfo(info);
    EXPECT_FALSE(info.subtitleOn);

    // The service's events: notify on open, the template event on close.
    ASSERT_TRUE(waitUntil([&] { return mListener->seen().size() >= 2; }));
    // The whole list is compared, so an event from either refused open would fail here as well as
    // a wrong order.
    EXPECT_EQ((std::vector<Event>{{0, 0, 2, 1}, {1, 2, 2, 0}}), mListener->seen());
}

TEST_F(SubtitleProcess, ServiceDeathIsReportedOnceAndLeavesDefaults) {
    sp<SubtitleManager> second = SubtitleManager::connect();
    ASSERT_NE(nullptr, second.get());
    sp<Listener> other = new Listener();
    second->setListener(other);

    killTvsim();
    // Nothing orders the two listeners against each other, so the wait covers both before their
    // lists are compared.
    ASSERT_TRUE(waitUntil([&] { return !mListener->seen().empty() && !other->seen().empty(); }));
    EXPECT_EQ((std::vector<Event>{{2, 0, 0, 0}}), mListener->seen());
    EXPECT_EQ((std::vector<Event>{{2, 0, 0, 0}}), other->seen());
    // With the service gone the client answers by itself: open fails, close still reports success,
    // and the information call leaves the caller's record as it was, so the 0x11 fill reads back
    // as 0x11111111.
    EXPECT_FALSE(mSub->openSubtitle(1));
    EXPECT_TRUE(mSub->closeSubtitle());
    DtvSubtitleInfo kept;
    memset(&kept, 0x11, sizeof kept);
    mSub->getSubtitleInfo(kept);
    EXPECT_EQ(0x11111111, kept.subtitleServiceNumber);

    // A new service: the next connect looks it up again.
    startService();
    sp<SubtitleManager> again = SubtitleManager::connect();
    ASSERT_NE(nullptr, again.get());
    EXPECT_TRUE(again->openSubtitle(0));
    // Three disconnects follow, two on the new client and one on a client whose service died, yet
    // the trace may show a single one.
    again->disconnect();
    again->disconnect();
    second->disconnect();
    EXPECT_EQ(1u, mListener->seen().size());
    EXPECT_EQ(1u, traceCount("SubtitleManager CONNECT"));
    EXPECT_EQ(1u, traceCount("SubtitleManager DISCONNECT")) << "once, and only from the live facade";
}

}  // namespace
