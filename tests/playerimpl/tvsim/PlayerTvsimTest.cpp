// The player client against the tvsim program: connection traces, the
// suites' operations, the switches for the suites' failure paths, and the
// death of the program.
#include <atomic>
#include <memory>
#include <mutex>

#include <channelmanager/ChannelManager.h>
#include <gtest/gtest.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include "PlayerImplClientListener.h"
#include "ServiceConnection.h"
#include "StdoutCapture.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;

namespace {

// The harness listener, counting the tuning events and deaths it was given.
class CountingListener : public PlayerImplClientListener {
public:
    explicit CountingListener(const sp<PlayerImpl>& p) : PlayerImplClientListener(p) {}
    // Both tuning overrides add to the same counter and then hand the parcel to the base listener,
    // so the harness's own handling still runs.
    void PostEvent_AtvAutoTuning(const Parcel& obj) override {
        ++tuning;
        PlayerImplClientListener::PostEvent_AtvAutoTuning(obj);
    }
    void PostEvent_DtvAutoTuning(const Parcel& obj) override {
        ++tuning;
        PlayerImplClientListener::PostEvent_DtvAutoTuning(obj);
    }
    // Only a report with both arguments zero is counted, and unlike the tuning overrides nothing
    // is passed on to the base class.
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b) override {
        if (a == 0 && b == 0) ++deaths;
    }
    std::atomic<int> tuning{0};
    std::atomic<int> deaths{0};
};

class PlayerTvsim : public tvsimtest::TvsimTest {
protected:
    // Returns void because the ASSERT macros leave by a plain return. The service is waited for
    // before connecting, since the program has only just been started.
    void connect(const std::vector<std::string>& args = {}) {
        start(args);
        ASSERT_TRUE(env.waitForService("tarvo.PlayerImpl"));
        player = PlayerImpl::connect();
        ASSERT_NE(player, nullptr);
        listener = new CountingListener(player);
        player->setListener(listener);
        capture = std::make_unique<lumo::test::StdoutCapture>();  // listener lines
    }
    // The player is still null when connect() was not called or stopped early, and then only the
    // base class has work to do. Otherwise the stdout capture ends first and the listener is
    // detached before the disconnect, which the trace test has already made once itself.
    void TearDown() override {
        if (player != nullptr) {
            capture.reset();
            player->setListener(nullptr);
            player->disconnect();
        }
        tvsimtest::TvsimTest::TearDown();
    }

    sp<PlayerImpl> player;
    std::unique_ptr<lumo::test::StdoutCapture> capture;
    sp<CountingListener> listener;
};

TEST_F(PlayerTvsim, SuiteOperationsAndConnectionTraces) {
    connect();
    EXPECT_TRUE(waitUntil([&] { return traceCount("PlayerImpl CONNECT") == 1; }));
    EXPECT_TRUE(player->setCountry(52));
    String8 code;
    player->getCountryCode(code);
    EXPECT_EQ(code, String8("BRA"));
    player->setAntennaType(1);
    EXPECT_TRUE(player->playCurrentProgram());
    EXPECT_TRUE(player->isSignalStable());
    EXPECT_TRUE(player->setManualTuneByRf(27));
    EXPECT_TRUE(player->changeManualScanRF(27));
    EXPECT_TRUE(player->startCc());
    // Zeroed first, so the 1080 checked below can only have come from the call.
    VideoInfo v{};
    player->getVideoInfo(v);
    EXPECT_EQ(v.u16VResolution, 1080);
    ProgramSignalInfo sig{};
    player->getCurrentSignalInformation(sig);
    EXPECT_NE(sig.rfNumber, -1);
    player->disconnect();
    EXPECT_TRUE(waitUntil([&] { return traceCount("PlayerImpl DISCONNECT") == 1; }));
}

TEST_F(PlayerTvsim, SwitchesReachTheSuitesFailurePaths) {
    connect({"--fail-set-country", "--withhold-scan-end"});
    EXPECT_FALSE(player->setCountry(52));

    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(scan, nullptr);
    bIsWaitEvent = true;
    ASSERT_TRUE(scan->setAutoTuningStart(800000, 45000, 860000, 0));
    EXPECT_TRUE(waitUntil([&] { return listener->tuning >= 7; }, 10000)) << "progress still arrives";
    // Here the full 500 ms is meant to run out: with the end of the scan withheld, the flag has to
    // stay raised.
    EXPECT_FALSE(waitUntil([] { return !bIsWaitEvent.load(); }, 500));
    scan->disconnect();
    // The flag outlives this test and the withheld event did not lower it, so it is put back by
    // hand.
    bIsWaitEvent = false;
}

TEST_F(PlayerTvsim, VideoStandardFollowsTheCurrentAnalogueProgram) {
    connect();
    EXPECT_EQ(player->getVideoStandard(), 4) << "PAL-M for Brazil before any analogue program";
    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    sp<ChannelManager> channel = ChannelManager::connect();
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(channel, nullptr);
    // Raised before the scan starts; raised afterwards, it could overwrite the lowering done by a
    // quick end of scan.
    bIsWaitEvent = true;
    ASSERT_TRUE(scan->setAutoTuningStart(800000, 45000, 860000, 0));
    ASSERT_TRUE(waitUntil([] { return !bIsWaitEvent.load(); }, 10000));
    // With fewer than two programs, programUp() would have no other program to move to and the
    // comparison below would mean nothing.
    ASSERT_GE(channel->getProgramCount(1), 2);
    const int32_t first = player->getVideoStandard();
    channel->programUp(0);
    const int32_t second = player->getVideoStandard();
    EXPECT_NE(first, second) << "the found programs alternate NTSC-M and PAL-M";
    // Together with the inequality above, this leaves just the pairs 1 then 4 and 4 then 1.
    for (int32_t s : {first, second}) EXPECT_TRUE(s == 1 || s == 4) << s;
    scan->disconnect();
    channel->disconnect();
}

TEST_F(PlayerTvsim, ProgramDeathIsReportedOnce) {
    connect();
    killTvsim();
    EXPECT_TRUE(waitUntil([&] { return listener->deaths == 1; }));
    // With the program dead the call still returns, answering -1 rather than a standard.
    EXPECT_EQ(player->getVideoStandard(), -1);
}

}  // namespace
