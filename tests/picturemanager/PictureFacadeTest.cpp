// The picture facade over the shared pattern: texts, the operation rule and
// its defaults, window unpacking, events, death and destruction.
#include <atomic>
#include <functional>
#include <thread>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "PictureDoubles.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

class PictureFacade : public ::testing::Test {
protected:
    void SetUp() override {
        service = new ServiceDouble();
        published = new WireTap(service);
        lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
            ++lookups;
            if (name != String16("tarvo.PictureManager") || !publish) return nullptr;
            return published;
        });
    }
    void TearDown() override {
        published->kill();
        lumo::setServiceFinder(nullptr);
    }
    sp<PictureManager> connected() {
        sp<PictureManager> pm = PictureManager::connect();
        EXPECT_NE(pm, nullptr);
        return pm;
    }

    sp<ServiceDouble> service;
    sp<WireTap> published;
    std::atomic<int> lookups{0};
    bool publish = true;
};

TEST_F(PictureFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(PictureManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "PictureManager", "PictureService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "PictureManager", "Can't get tarvo.Picture service!\n"), 1u);
    publish = true;
    EXPECT_NE(PictureManager::connect(), nullptr);
}

struct FacadeRow {
    const char* name;
    int32_t answer;
    std::function<void(PictureManager&)> connectedCall;
    std::function<void(PictureManager&)> defaultCall;
};

TEST_F(PictureFacade, EveryOperationForwardsOrGivesItsDefault) {
    const VideoWindowType win{1080, 1920, 10, 20};
    const FacadeRow rows[] = {
        {"disableWindow", 0, [](PictureManager& p) { p.disableWindow(); }, [](PictureManager& p) { p.disableWindow(); }},
        {"enableWindow", 0, [](PictureManager& p) { p.enableWindow(); }, [](PictureManager& p) { p.enableWindow(); }},
        {"scaleWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.scaleWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.scaleWindow()); }},
        {"selectWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.selectWindow(1)); },
         [](PictureManager& p) { EXPECT_FALSE(p.selectWindow(1)); }},
        {"moveWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.moveWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.moveWindow()); }},
        {"setWindowInvisible", 0, [](PictureManager& p) { p.setWindowInvisible(); },
         [](PictureManager& p) { p.setWindowInvisible(); }},
        {"setWindowVisible", 0, [](PictureManager& p) { p.setWindowVisible(); },
         [](PictureManager& p) { p.setWindowVisible(); }},
        {"setCropWindow", 0, [&](PictureManager& p) { p.setCropWindow(win); },
         [&](PictureManager& p) { p.setCropWindow(win); }},
        {"setDisplayWindow", 0, [&](PictureManager& p) { p.setDisplayWindow(win); },
         [&](PictureManager& p) { p.setDisplayWindow(win); }},
        {"disableOverScan", 0, [](PictureManager& p) { p.disableOverScan(); },
         [](PictureManager& p) { p.disableOverScan(); }},
        {"enableOverScan", 0, [](PictureManager& p) { p.enableOverScan(); },
         [](PictureManager& p) { p.enableOverScan(); }},
        {"isOverscanEnabled", 1, [](PictureManager& p) { EXPECT_TRUE(p.isOverscanEnabled()); },
         [](PictureManager& p) { EXPECT_FALSE(p.isOverscanEnabled()); }},
        {"setOverscan", 0, [](PictureManager& p) { p.setOverscan(1, 2, 3, 4); },
         [](PictureManager& p) { p.setOverscan(1, 2, 3, 4); }},
        {"setAspectRatio", 0, [](PictureManager& p) { p.setAspectRatio(2); },
         [](PictureManager& p) { p.setAspectRatio(2); }},
        {"getAspectRatio", 0, [](PictureManager& p) { EXPECT_EQ(p.getAspectRatio(), 0); },
         [](PictureManager& p) { EXPECT_EQ(p.getAspectRatio(), -1); }},
        {"freezeImage", 1, [](PictureManager& p) { EXPECT_TRUE(p.freezeImage()); },
         [](PictureManager& p) { EXPECT_FALSE(p.freezeImage()); }},
        {"unFreezeImage", 1, [](PictureManager& p) { EXPECT_TRUE(p.unFreezeImage()); },
         [](PictureManager& p) { EXPECT_FALSE(p.unFreezeImage()); }},
        {"IsImageFreezed", 1, [](PictureManager& p) { EXPECT_TRUE(p.IsImageFreezed()); },
         [](PictureManager& p) { EXPECT_FALSE(p.IsImageFreezed()); }},
        {"getPanelWidthHeight", 0,
         [](PictureManager& p) {
             PanelProperty panel{7, 7};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 0u);
         },
         [](PictureManager& p) {
             PanelProperty panel{7, 8};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 7u);
             EXPECT_EQ(panel.height, 8u);
         }},
        {"disableOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.disableOsdWindow(1)); },
         [](PictureManager& p) { EXPECT_FALSE(p.disableOsdWindow(1)); }},
        {"disableAllOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.disableAllOsdWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.disableAllOsdWindow()); }},
        {"setOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.setOsdWindow(0, 1, 2, 3, 4)); },
         [](PictureManager& p) { EXPECT_FALSE(p.setOsdWindow(0, 1, 2, 3, 4)); }},
    };
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<PictureOpsDouble> ops = service->ops[0];
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        ops->answer = row.answer;
        ops->op.clear();
        row.connectedCall(*pm);
        EXPECT_EQ(ops->op, row.name);
    }
    pm->disconnect();
    int before = ops->calls;
    size_t sent = service->taps[0]->callCount();
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.defaultCall(*pm);
    }
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(service->taps[0]->callCount(), sent) << "defaults come without a transaction";
}

TEST_F(PictureFacade, WindowsTravelHeightWidthThenYBeforeX) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    VideoWindowType win;
    win.height = 1080;
    win.width = 1920;
    win.x = 10;
    win.y = 20;
    pm->setCropWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 23, IPictureManager::descriptor, {1080, 1920, 20, 10}));
    pm->setDisplayWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 25, IPictureManager::descriptor, {1080, 1920, 20, 10}));
    EXPECT_EQ(service->ops[0]->args, (std::vector<int32_t>{1080, 1920, 20, 10}));
}

TEST_F(PictureFacade, AspectRatioIsMinusOneUnconnectedButZeroWhenTheCallFails) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    service->ops[0]->answer = 3;
    EXPECT_EQ(pm->getAspectRatio(), 3);
    service->taps[0]->failWith(DEAD_OBJECT);
    EXPECT_EQ(pm->getAspectRatio(), 0);
    pm->disconnect();
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

TEST_F(PictureFacade, EventsReachTheirListenerOperations) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<IPictureManagerClient> back =
        interface_cast<IPictureManagerClient>(new WireTap(IInterface::asBinder(service->clients[0])));
    testing::internal::CaptureStdout();
    back->notify(9, 9, 9);  // no listener: dropped
    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(pm->setListener(listener), NO_ERROR);
    back->notify(1, 2, 3);
    back->PostEvent_Template(4, 5, 6);
    back->PostEvent_SetAspectratio(7, 8);
    back->PostEvent_4K2KPhotoDisablePip(1, 0);
    back->PostEvent_4K2KPhotoDisablePop(2, 0);
    back->PostEvent_4K2KPhotoDisableDualview(3, 0);
    back->PostEvent_4K2KPhotoDisableTravelingmode(4, 0);
    EXPECT_EQ(pm->setListener(nullptr), NO_ERROR);
    back->notify(9, 9, 9);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener->events(), (std::vector<Event>{
                                      {"notify", {1, 2, 3}},
                                      {"PostEvent_Template", {4, 5, 6}},
                                      {"PostEvent_SetAspectratio", {7, 8}},
                                      {"PostEvent_4K2KPhotoDisablePip", {1, 0}},
                                      {"PostEvent_4K2KPhotoDisablePop", {2, 0}},
                                      {"PostEvent_4K2KPhotoDisableDualview", {3, 0}},
                                      {"PostEvent_4K2KPhotoDisableTravelingmode", {4, 0}},
                                  }));
}

TEST_F(PictureFacade, DeathRaisesServiceDeathAndLeavesDefaults) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    pm->setListener(listener);
    service->taps[0]->kill();
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(pm->getAspectRatio(), -1);
    pm->disconnect();
    EXPECT_EQ(service->ops[0]->calls, 0);
}

TEST_F(PictureFacade, DeathDuringUseNeverLeavesAHalfDroppedInterface) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread user([&] {
        while (!stop) {
            pm->getAspectRatio();
            ++rounds;
        }
    });
    while (rounds < 50) std::this_thread::yield();
    service->taps[0]->kill();
    stop = true;
    user.join();
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

TEST_F(PictureFacade, DestroyedOnAThreadWithoutBinderStateSaysSo) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    pm->disconnect();
    service->clients.clear();
    published->clear();
    testing::internal::CaptureStdout();
    std::thread([p = std::move(pm)]() mutable { p.clear(); }).join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IPCThreadState has no instance.\n");
}

}  // namespace
