// The audio client against the simulated service in another process.
#include <memory>
#include <mutex>

#include <audiomanager/AudioManager.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "AudioService.h"
#include "ProcessHarness.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

LUMO_CHILD_ROLE(audio_service) {
    if (defaultServiceManager()->addService(String16("tarvo.AudioManager"),
                                            new tvsim::AudioService()) != OK) {
        return 2;
    }
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

class DeathListener : public AudioManagerListener {
public:
    void PostEvent_Template(int32_t, int32_t, int32_t) override {}
    void PostEvent_ApSetVolume(int32_t, int32_t, int32_t) override {}
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> g(mLock);
        deaths.push_back({a, b, c});
    }
    std::vector<std::vector<int32_t>> seen() {
        std::lock_guard<std::mutex> g(mLock);
        return deaths;
    }

private:
    std::mutex mLock;
    std::vector<std::vector<int32_t>> deaths;
};

class AudioProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }
    void SetUp() override {
        mChild = ChildProcess::startRole("audio_service");
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.AudioManager"));
    }
    void TearDown() override {
        mChild.reset();
        BinderEnv::shared().waitForServiceGone("tarvo.AudioManager");
    }
    std::unique_ptr<ChildProcess> mChild;
};

TEST_F(AudioProcess, ConnectDisconnectAndDeath) {
    int before = BinderEnv::shared().lookupCount("tarvo.AudioManager");
    sp<AudioManager> a = AudioManager::connect();
    sp<AudioManager> b = AudioManager::connect();
    ASSERT_NE(nullptr, a.get());
    ASSERT_NE(nullptr, b.get());
    EXPECT_EQ(before + 1, BinderEnv::shared().lookupCount("tarvo.AudioManager"))
        << "the second connect reuses the cached handle";
    a->disconnect();
    a->disconnect();

    sp<DeathListener> listener = new DeathListener();
    b->setListener(listener);
    mChild->kill();
    mChild->wait();
    ASSERT_TRUE(waitUntil([&] { return !listener->seen().empty(); }));
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 0, 0}}), listener->seen());
    b->disconnect();

    BinderEnv::shared().waitForServiceGone("tarvo.AudioManager");
    mChild = ChildProcess::startRole("audio_service");
    ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.AudioManager"));
    sp<AudioManager> again = AudioManager::connect();
    ASSERT_NE(nullptr, again.get());
    again->disconnect();
}

}  // namespace
