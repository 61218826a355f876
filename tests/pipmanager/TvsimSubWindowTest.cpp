// The picture, audio and PIP clients against the tvsim program, as the
// harness reaches them: connect traces, the suites' calls, a PIP event and
// the death of the program.
#include <audiomanager/AudioManager.h>
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>
#include <picturemanager/PictureManager.h>
#include <pipmanager/PipManager.h>

#include "PipDoubles.h"
#include "PipService.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;
using piptest::Event;

namespace {

using TvsimSubWindow = tvsimtest::TvsimTest;

TEST_F(TvsimSubWindow, ConnectUseAndDisconnectAreTraced) {
    // The program has to be running before the first connect, so each test starts it itself.
    start();
    sp<PipManager> pip = PipManager::connect();
    sp<PictureManager> picture = PictureManager::connect();
    sp<AudioManager> audio = AudioManager::connect();
    ASSERT_NE(pip, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(audio, nullptr);
    // Read without waiting: the connect traces must be there once the three connect calls have
    // returned.
    EXPECT_EQ(traceCount("PipManager CONNECT"), 1u);
    EXPECT_EQ(traceCount("PictureManager CONNECT"), 1u);
    EXPECT_EQ(traceCount("AudioManager CONNECT"), 1u);

    // The channel-change suite's PIP and POP steps.
    ASSERT_TRUE(pip->isPipSupported(28, 23));
    pip->enablePipTv(28, 23, {200, 200, 800, 800});
    EXPECT_TRUE(pip->isPipModeEnabled());
    pip->setPipDisplayFocusWindow(1);
    pip->setPipDisplayFocusWindow(0);
    EXPECT_TRUE(pip->disablePip(0));
    ASSERT_TRUE(pip->isPopSupported(28, 23));
    EXPECT_NE(pip->enablePopTv(28, 23), 0);
    EXPECT_TRUE(pip->disablePop(0));

    // The option and video suites' aspect ratios.
    for (int32_t ratio : {1, 2, 3, 4, 5, 6, 7, 8}) {
        picture->setAspectRatio(ratio);
        // Each ratio is read back before the next one is set, so a value that was ignored would
        // show up as the previous one.
        EXPECT_EQ(picture->getAspectRatio(), ratio);
    }

    sp<piptest::ListenerDouble> listener = new piptest::ListenerDouble();
    // The listener must be in place before the event is fired, or there would be nothing to record
    // it.
    pip->setListener(listener);
    // Fires through the service found by name, not through the client, so the event takes the full
    // way back to the listener.
    EXPECT_EQ(tvsim::firePipEvent(defaultServiceManager()->checkService(String16("tarvo.pipmanager")),
                                  5, {1, 2, 3}),
              1);
    ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_EnablePop", {1, 2, 3}}}));

    pip->disconnect();
    picture->disconnect();
    audio->disconnect();
    // All three disconnect traces are polled for together, since they may appear only after the
    // calls have returned.
    EXPECT_TRUE(waitUntil([&] {
        return traceCount("PipManager DISCONNECT") == 1 && traceCount("PictureManager DISCONNECT") == 1 &&
               traceCount("AudioManager DISCONNECT") == 1;
    }));
}

TEST_F(TvsimSubWindow, DeathOfTheProgramLeavesEveryFacadeOnItsDefaults) {
    start();
    sp<PipManager> pip = PipManager::connect();
    sp<PictureManager> picture = PictureManager::connect();
    ASSERT_NE(pip, nullptr);
    ASSERT_NE(picture, nullptr);
    sp<piptest::ListenerDouble> listener = new piptest::ListenerDouble();
    pip->setListener(listener);
    killTvsim();
    // The death is reported some time after the kill, so the later checks wait until the listener
    // has been told.
    ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    // The PIP client can be checked at once, because its death event has already arrived.
    EXPECT_EQ(pip->enablePipTv(28, 23, {200, 200, 800, 800}), -1);
    // The listener speaks only for the PIP client. The picture client learns of the death on its
    // own, perhaps later, so its default of -1 is polled for.
    EXPECT_TRUE(waitUntil([&] { return picture->getAspectRatio() == -1; }));
}

}  // namespace
