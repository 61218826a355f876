// The scan and channel clients against the tvsim program: a scan ends with
// the events the harness's player listener waits for, and a channel change
// ends with the TV's unmute stamp.
#include <memory>
#include <atomic>

#include <channelmanager/ChannelManager.h>
#include <gtest/gtest.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <tvmanager/TvManager.h>

#include "PlayerImplClientListener.h"
#include "ServiceConnection.h"
#include "TvsimFixture.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::waitUntil;

namespace {

// Puts player, scan and channel clients on a started tvsim program. A scan runs on after its start
// call returns and its end shows in the shared flag bIsWaitEvent: a test raises the flag, starts
// the scan and polls until the flag drops, after which the channel client can read the lists.
class ScanTvsim : public tvsimtest::TvsimTest {
protected:
    void SetUp() override {
        start();
        // The wait comes before the connects, which need the service to be registered. A fatal
        // failure here leaves the three clients null, which is why TearDown checks them.
        ASSERT_TRUE(env.waitForService("tarvo.ScanManagerImpl"));
        player = PlayerImpl::connect();
        scan = ScanManagerImpl::connect();
        channel = ChannelManager::connect();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(scan, nullptr);
        ASSERT_NE(channel, nullptr);
        player->setListener(new PlayerImplClientListener(player));
        mCapture = std::make_unique<lumo::test::StdoutCapture>();  // trace and listener lines
    }
    void TearDown() override {
        mCapture.reset();
        if (scan != nullptr) scan->disconnect();
        if (channel != nullptr) channel->disconnect();
        if (player != nullptr) player->disconnect();
        tvsimtest::TvsimTest::TearDown();
    }

    std::unique_ptr<lumo::test::StdoutCapture> mCapture;
    sp<PlayerImpl> player;
    sp<ScanManagerImpl> scan;
    sp<ChannelManager> channel;
};

TEST_F(ScanTvsim, ScansReleaseTheWaitFlagAndFillTheLists) {
    // Raised before the start call: raised afterwards, it could overwrite the release of a quick
    // scan, and the wait would then time out.
    bIsWaitEvent = true;
    ASSERT_TRUE(scan->setAutoTuningStart(800000, 45000, 860000, 0));
    ASSERT_TRUE(waitUntil([] { return !bIsWaitEvent.load(); }, 10000));
    EXPECT_GE(channel->getProgramCount(1), 2);

    bIsWaitEvent = true;
    scan->startAutoScan();
    ASSERT_TRUE(waitUntil([] { return !bIsWaitEvent.load(); }, 10000));
    EXPECT_EQ(channel->getProgramCount(2), 7);
}

TEST_F(ScanTvsim, ChannelChangeEndsWithTheUnmuteStamp) {
    bIsWaitEvent = true;
    scan->startAutoScan();
    ASSERT_TRUE(waitUntil([] { return !bIsWaitEvent.load(); }, 10000));
    ProgramInfo target{};
    channel->getProgramInfo(2, &target);
    // Taken before the change, so a stamp left by an earlier change would fall below it. The upper
    // bound is read after the change, and the two enclose the new stamp.
    uint32_t before = tvsimtest::nowMs();
    ASSERT_TRUE(channel->selectProgram(target.majorNum, target.minorNum));
    EXPECT_EQ(channel->getCurrChannelNumber(), target.number);
    ST_PROFILE_CONTAINER profile{};
    ASSERT_TRUE(TvManager::getProfileValue(&profile));
    EXPECT_GE(profile.m_u32SC_unmute, before);
    EXPECT_LE(profile.m_u32SC_unmute, tvsimtest::nowMs());
}

}  // namespace
