// The picture client against the simulated service in another process.
#include <memory>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>
#include <picturemanager/PictureManager.h>

#include "PictureDoubles.h"
#include "PictureService.h"
#include "ProcessHarness.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;
using picturetest::Event;

// Runs a picture client in the test process against a simulated picture service in a child
// process, so calls cross a real binder boundary. The role below is the child's body: it registers
// the service, then serves calls until it is killed. For each test the fixture starts a new child,
// waits for the name to appear and connects, so settings begin at their defaults. Teardown
// reverses this and waits for the name to vanish. The tests write values through the client and
// read them back, check refusals, and finally kill the service to watch the client recover.
LUMO_CHILD_ROLE(picture_service) {
    if (defaultServiceManager()->addService(String16("tarvo.PictureManager"),
                                            new tvsim::PictureService()) != OK) {
        return 2;
    }
    ProcessState::self()->startThreadPool();
    // Joining the pool keeps the main thread serving calls; returning from here would end the
    // process and take the service with it.
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

class PictureProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        // The client process needs binder threads of its own to receive incoming calls such as
        // death notices, which the last test waits for.
        ProcessState::self()->startThreadPool();
    }
    void SetUp() override {
        mChild = ChildProcess::startRole("picture_service");
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.PictureManager"));
        mPicture = PictureManager::connect();
        ASSERT_NE(nullptr, mPicture.get());
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no client yet,
        // hence the null check.
        if (mPicture != nullptr) mPicture->disconnect();
        mPicture.clear();
        mChild.reset();
        // Without this wait, the next SetUp could find the old registration still listed and
        // connect to a dead service.
        BinderEnv::shared().waitForServiceGone("tarvo.PictureManager");
    }

    std::unique_ptr<ChildProcess> mChild;
    sp<PictureManager> mPicture;
};

TEST_F(PictureProcess, AspectRatioIsStoredAndReadBackAcrossConnections) {
    EXPECT_EQ(0, mPicture->getAspectRatio()) << "a fresh service starts at the default";
    for (int32_t ratio : {1, 2, 8, 21, 32, 64}) {
        mPicture->setAspectRatio(ratio);
        EXPECT_EQ(ratio, mPicture->getAspectRatio());
    }
    sp<PictureManager> second = PictureManager::connect();
    ASSERT_NE(nullptr, second.get());
    EXPECT_EQ(64, second->getAspectRatio()) << "one TV behind every connection";
    second->disconnect();
    // A disconnected client answers -1 instead of a ratio, while the first connection goes on
    // reading 64.
    EXPECT_EQ(-1, second->getAspectRatio());
    EXPECT_EQ(64, mPicture->getAspectRatio());
}

TEST_F(PictureProcess, WindowOverscanFreezeAndOsdOperationsAnswer) {
    VideoWindowType win{1080, 1920, 0, 0};
    mPicture->setCropWindow(win);
    mPicture->setDisplayWindow(win);
    EXPECT_TRUE(mPicture->selectWindow(1));
    EXPECT_FALSE(mPicture->selectWindow(5));
    mPicture->disableWindow();
    // Scaling is refused while the window is disabled, so the disable and enable calls around it
    // must keep their order.
    EXPECT_FALSE(mPicture->scaleWindow());
    mPicture->enableWindow();
    EXPECT_TRUE(mPicture->moveWindow());
    mPicture->setWindowInvisible();
    mPicture->setWindowVisible();

    EXPECT_FALSE(mPicture->isOverscanEnabled());
    mPicture->enableOverScan();
    mPicture->setOverscan(1, 2, 3, 4);
    EXPECT_TRUE(mPicture->isOverscanEnabled());
    mPicture->disableOverScan();
    EXPECT_FALSE(mPicture->isOverscanEnabled());

    EXPECT_TRUE(mPicture->freezeImage());
    EXPECT_TRUE(mPicture->IsImageFreezed());
    EXPECT_TRUE(mPicture->unFreezeImage());
    EXPECT_FALSE(mPicture->IsImageFreezed());

    PanelProperty panel{0, 0};
    mPicture->getPanelWidthHeight(panel);
    EXPECT_EQ(3840u, panel.width);
    EXPECT_EQ(2160u, panel.height);

    EXPECT_TRUE(mPicture->setOsdWindow(0, 0, 1920, 0, 1080));
    EXPECT_FALSE(mPicture->setOsdWindow(1, 65535, 10, 0, 10)) << "off the panel";
    EXPECT_TRUE(mPicture->disableOsdWindow(0));
    // Window 0 was closed by the line before, so closing it again fails, whereas closing all
    // windows succeeds even with none open.
    EXPECT_FALSE(mPicture->disableOsdWindow(0));
    EXPECT_TRUE(mPicture->disableAllOsdWindow());
}

TEST_F(PictureProcess, SettersAreReadBackAcrossTheProcessBoundary) {
    int16_t value = 0;
    mPicture->setPictureModeBrightness(int16_t(60));
    EXPECT_TRUE(mPicture->GetPictureModeBrightness(&value));
    EXPECT_EQ(60, value);
    mPicture->setPictureModeColor(30);
    // The value set as colour is read back as saturation, and below, tint is read back as hue.
    EXPECT_TRUE(mPicture->GetPictureModeSaturation(&value));
    EXPECT_EQ(30, value);
    mPicture->setPictureModeTint(-10);
    EXPECT_TRUE(mPicture->GetPictureModeHue(&value));
    EXPECT_EQ(-10, value);

    lumo::test::StdoutCapture capture;
    mPicture->setBacklight(55);
    EXPECT_EQ("PictureManager::setBacklight:55\n", capture.take());
    EXPECT_EQ(55, mPicture->getBacklight());
    EXPECT_EQ(100, mPicture->getBacklightMaxValue());

    // 250 does not fit a signed byte, so this also catches a level that is sign-extended or
    // clipped on the way.
    ST_ULTRA_BLACK_WHITE bw = {3, 250};
    EXPECT_TRUE(mPicture->setUltraBlackWhite(bw));
    bw = mPicture->getUltraBlackWhite();
    EXPECT_EQ(3, bw.u8UltraBlackLevel);
    EXPECT_EQ(250, bw.u8UltraWhiteLevel);

    // The index starts at 9, which is no valid level, so a call that leaves it unwritten is
    // noticed. Levels run from 0 to 2; the refused 3 leaves 2 in place.
    uint16_t index = 9, count = 0;
    EXPECT_TRUE(mPicture->setSwdrLevel(2, 0));
    EXPECT_FALSE(mPicture->setSwdrLevel(3, 0)) << "three levels";
    EXPECT_TRUE(mPicture->getSwdrInfo(&index, &count, 0));
    EXPECT_EQ(2, index);
    EXPECT_EQ(3, count);

    int8_t mode = 0;
    bool reverse = false;
    EXPECT_TRUE(mPicture->SetMfcDemoMode(-2, true));
    EXPECT_TRUE(mPicture->GetMfcDemoMode(&mode, &reverse));
    EXPECT_EQ(-2, mode);
    EXPECT_TRUE(reverse);
}

TEST_F(PictureProcess, TimingListHonoursTheCapacity) {
    EXPECT_EQ(7, mPicture->GetSupportedTimingListCount());
    St_Timing_Info list[4] = {};
    // A marker just past the capacity of 3: it must still be 99 afterwards, showing that the copy
    // stopped after list[2] although seven timings exist.
    list[3].u16TimingID = 99;
    EXPECT_EQ(3, mPicture->GetSupportedTimingList(list, 3));
    EXPECT_EQ(720, list[0].u16HResolution);
    EXPECT_FALSE(list[0].bProgressiveMode);
    EXPECT_EQ(1280, list[2].u16HResolution);
    EXPECT_TRUE(list[2].bProgressiveMode);
    EXPECT_EQ(99, list[3].u16TimingID);
    EXPECT_EQ(7, mPicture->GetSupportedTimingList(list, 0)) << "the count alone";
    EXPECT_TRUE(mPicture->lockOutputTiming(2));
    EXPECT_EQ(2, mPicture->getCurrentTimingId());
}

TEST_F(PictureProcess, HdrAttributesTravelInTheCallersParcels) {
    Parcel set, setReply;
    set.writeInterfaceToken(String16("tarvo.IPictureManager"));
    set.writeInt32(3);
    set.writeInt32(9);
    EXPECT_TRUE(mPicture->setHdrAttributes(set, &setReply));
    EXPECT_EQ(1, setReply.readInt32());

    Parcel get, getReply;
    get.writeInterfaceToken(String16("tarvo.IPictureManager"));
    get.writeInt32(3);
    EXPECT_TRUE(mPicture->getHdrAttributes(get, &getReply));
    EXPECT_EQ(9, getReply.readInt32());

    Parcel bare, bareReply;
    // The same key without the interface token in front; the service refuses the call before
    // giving a value.
    bare.writeInt32(3);
    EXPECT_FALSE(mPicture->getHdrAttributes(bare, &bareReply)) << "refused without the token";
}

TEST_F(PictureProcess, PqAdvanceColourAndGammaKeepTheirValues) {
    EXPECT_TRUE(mPicture->setPqValue(E_LUMO_PQ_MODEL_HSY_HUE, E_LUMO_PQ_MODELITEM_RED, 0, -20));
    // 60 is out of range for this item, and the read below still finds the earlier -20.
    EXPECT_FALSE(mPicture->setPqValue(E_LUMO_PQ_MODEL_HSY_HUE, E_LUMO_PQ_MODELITEM_RED, 0, 60));
    int32_t values[8] = {};
    EXPECT_TRUE(mPicture->getPqValue(E_LUMO_PQ_MODEL_HSY_HUE, 0, values, 8));
    EXPECT_EQ(-20, values[0]);
    EXPECT_EQ(0, values[1]);
    int32_t lo[2] = {}, hi[2] = {};
    // The range struct carries pointers to the caller's arrays and their length, so lo and hi must
    // outlive the call that fills them.
    ST_LUMO_PQ_RANGE_INFO range = {E_LUMO_PQ_MODEL_GAMMA, 0, lo, hi, 2};
    EXPECT_TRUE(mPicture->getPqRange(&range));
    EXPECT_EQ(255, hi[1]);

    // One slot more than the 16 served, so the later request for 17 stays inside the buffer and is
    // refused for its count alone.
    uint16_t colours[17] = {};
    EXPECT_TRUE(mPicture->setAdvanceColor(80, E_LUMO_COLOR_WIN3, E_LUMO_HSB_SATURATION));
    EXPECT_TRUE(mPicture->getAdvanceColor(colours, 16, E_LUMO_HSB_SATURATION));
    EXPECT_EQ(80, colours[3]);
    EXPECT_EQ(50, colours[4]);
    EXPECT_FALSE(mPicture->getAdvanceColor(colours, 17, E_LUMO_HSB_SATURATION));
    EXPECT_TRUE(mPicture->resetAdvanceColor());
    EXPECT_TRUE(mPicture->getAdvanceColor(colours, 16, E_LUMO_HSB_SATURATION));
    EXPECT_EQ(50, colours[3]);

    uint16_t gamma[10] = {};
    EXPECT_FALSE(mPicture->setGamma(200, E_LUMO_GAMMATABLE_RED)) << "no IRE pattern shown";
    EXPECT_TRUE(mPicture->setIrePattern(E_LUMO_GAMMA_IRE_50IRE));
    EXPECT_TRUE(mPicture->setGamma(200, E_LUMO_GAMMATABLE_RED));
    EXPECT_TRUE(mPicture->getGamma(gamma, 10, E_LUMO_GAMMATABLE_RED));
    // The gamma value lands in the slot of the pattern on show: 50 IRE is the fifth step of ten,
    // so index 4, and its neighbour keeps 60.
    EXPECT_EQ(200, gamma[4]);
    EXPECT_EQ(60, gamma[5]);
    ST_LUMO_IRE_SETTING ire{};
    EXPECT_TRUE(mPicture->getGammaIniSetting(&ire));
    EXPECT_TRUE(ire.b100Ire);

    // The result is judged by the buffer alone: -1 survives in it when the request for 1025
    // entries is turned down.
    std::vector<int32_t> lum(1025, -1);
    mPicture->getDlcLumArray(lum.data(), int32_t(lum.size()));
    EXPECT_EQ(-1, lum[0]) << "longer than served";
    mPicture->getDlcLumArray(lum.data(), 32);
    EXPECT_GT(lum[16], lum[0]);
}

TEST_F(PictureProcess, ServiceDeathIsReportedAndTheNextConnectLooksAgain) {
    sp<picturetest::ListenerDouble> listener = new picturetest::ListenerDouble();
    // The listener has to be in place before the kill, or the death event could be missed.
    mPicture->setListener(listener);
    mChild->kill();
    mChild->wait();
    // The notice arrives on a binder thread some time after the child exits, so the test polls for
    // it.
    ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(-1, mPicture->getAspectRatio());

    // The dead registration must go first, or the wait for the new service could be satisfied by
    // the old entry.
    BinderEnv::shared().waitForServiceGone("tarvo.PictureManager");
    mChild = ChildProcess::startRole("picture_service");
    ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.PictureManager"));
    sp<PictureManager> again = PictureManager::connect();
    ASSERT_NE(nullptr, again.get());
    EXPECT_EQ(0, again->getAspectRatio());
    again->disconnect();
}

}  // namespace
