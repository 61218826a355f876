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

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;
using picturetest::Event;

LUMO_CHILD_ROLE(picture_service) {
    if (defaultServiceManager()->addService(String16("tarvo.PictureManager"),
                                            new tvsim::PictureService()) != OK) {
        return 2;
    }
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

class PictureProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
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
        if (mPicture != nullptr) mPicture->disconnect();
        mPicture.clear();
        mChild.reset();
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
    EXPECT_FALSE(mPicture->disableOsdWindow(0));
    EXPECT_TRUE(mPicture->disableAllOsdWindow());
}

TEST_F(PictureProcess, ServiceDeathIsReportedAndTheNextConnectLooksAgain) {
    sp<picturetest::ListenerDouble> listener = new picturetest::ListenerDouble();
    mPicture->setListener(listener);
    mChild->kill();
    mChild->wait();
    ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(-1, mPicture->getAspectRatio());

    BinderEnv::shared().waitForServiceGone("tarvo.PictureManager");
    mChild = ChildProcess::startRole("picture_service");
    ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.PictureManager"));
    sp<PictureManager> again = PictureManager::connect();
    ASSERT_NE(nullptr, again.get());
    EXPECT_EQ(0, again->getAspectRatio());
    again->disconnect();
}

}  // namespace
