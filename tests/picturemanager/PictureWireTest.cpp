// The picture protocol end to end in one process: real proxies over a tap,
// real stubs behind it, service-side doubles answering.
#include <functional>

#include <gtest/gtest.h>
#include <log/log.h>

#include "PictureDoubles.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

struct OpRow {
    const char* name;
    uint32_t code;
    int32_t answer;
    std::function<void(IPictureManager&)> callAndCheck;
    std::vector<int32_t> request;
    std::vector<int32_t> seen;
};

TEST(PictureWire, EveryOperationCarriesItsValuesBothWays) {
    const OpRow rows[] = {
        {"disconnect", 1, 0, [](IPictureManager& p) { p.disconnect(); }, {}, {}},
        {"disableOverScan", 3, 0, [](IPictureManager& p) { p.disableOverScan(); }, {}, {}},
        {"disableWindow", 4, 0, [](IPictureManager& p) { p.disableWindow(); }, {}, {}},
        {"enableOverScan", 6, 0, [](IPictureManager& p) { p.enableOverScan(); }, {}, {}},
        {"enableWindow", 7, 0, [](IPictureManager& p) { p.enableWindow(); }, {}, {}},
        {"freezeImage", 8, 1, [](IPictureManager& p) { EXPECT_TRUE(p.freezeImage()); }, {}, {}},
        {"getPanelWidthHeight", 14, 0,
         [](IPictureManager& p) {
             PanelProperty panel{1, 1};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 3840u);
             EXPECT_EQ(panel.height, 2160u);
         },
         {}, {}},
        {"IsImageFreezed", 16, 0, [](IPictureManager& p) { EXPECT_FALSE(p.IsImageFreezed()); }, {},
         {}},
        {"isOverscanEnabled", 17, 5, [](IPictureManager& p) { EXPECT_TRUE(p.isOverscanEnabled()); },
         {}, {}},
        {"scaleWindow", 18, 1, [](IPictureManager& p) { EXPECT_TRUE(p.scaleWindow()); }, {}, {}},
        {"selectWindow", 19, 1, [](IPictureManager& p) { EXPECT_TRUE(p.selectWindow(2)); }, {2},
         {2}},
        {"setAspectRatio", 20, 0, [](IPictureManager& p) { p.setAspectRatio(64); }, {64}, {64}},
        {"getAspectRatio", 80, 12, [](IPictureManager& p) { EXPECT_EQ(p.getAspectRatio(), 12); },
         {}, {}},
        {"setCropWindow", 23, 0, [](IPictureManager& p) { p.setCropWindow(1080, 1920, 20, 10); },
         {1080, 1920, 20, 10}, {1080, 1920, 20, 10}},
        {"setDisplayWindow", 25, 0,
         [](IPictureManager& p) { p.setDisplayWindow(720, 1280, -1, 0); }, {720, 1280, -1, 0},
         {720, 1280, -1, 0}},
        {"setOverscan", 32, 0, [](IPictureManager& p) { p.setOverscan(1, 2, 3, 4); },
         {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"setWindowInvisible", 41, 0, [](IPictureManager& p) { p.setWindowInvisible(); }, {}, {}},
        {"setWindowVisible", 42, 0, [](IPictureManager& p) { p.setWindowVisible(); }, {}, {}},
        {"unFreezeImage", 43, 1, [](IPictureManager& p) { EXPECT_TRUE(p.unFreezeImage()); }, {},
         {}},
        {"disableOsdWindow", 45, 0, [](IPictureManager& p) { EXPECT_FALSE(p.disableOsdWindow(3)); },
         {3}, {3}},
        {"disableAllOsdWindow", 46, 1,
         [](IPictureManager& p) { EXPECT_TRUE(p.disableAllOsdWindow()); }, {}, {}},
        {"setOsdWindow zero-extends its 16-bit values", 47, 1,
         [](IPictureManager& p) { EXPECT_TRUE(p.setOsdWindow(-2, 65535, 1920, 0, 32768)); },
         {-2, 65535, 1920, 0, 32768}, {-2, 65535, 1920, 0, 32768}},
        {"moveWindow", 52, 0, [](IPictureManager& p) { EXPECT_FALSE(p.moveWindow()); }, {}, {}},
    };
    for (const OpRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<PictureOpsDouble> service = new PictureOpsDouble();
        service->answer = row.answer;
        service->panel = {3840, 2160};
        sp<WireTap> tap = new WireTap(service);
        sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
        row.callAndCheck(*proxy);
        ASSERT_EQ(tap->callCount(), 1u);
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IPictureManager::descriptor, row.request));
        EXPECT_EQ(service->calls, 1);
        EXPECT_EQ(service->args, row.seen);
    }
}

TEST(PictureWire, OsdWindowStubKeepsTheLow16Bits) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(IPictureManager::descriptor);
    for (int32_t w : {7, 0x10001, -1, 0x12345, 2}) data.writeInt32(w);
    ASSERT_EQ(service->transact(47, data, &reply), NO_ERROR);
    EXPECT_EQ(service->args, (std::vector<int32_t>{7, 1, 65535, 0x2345, 2}));
}

TEST(PictureWire, FailedCallReadsZeros) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    service->answer = 9;
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManager> proxy = interface_cast<IPictureManager>(tap);
    tap->failWith(DEAD_OBJECT);
    EXPECT_EQ(proxy->getAspectRatio(), 0);
    EXPECT_FALSE(proxy->freezeImage());
    PanelProperty panel{5, 6};
    proxy->getPanelWidthHeight(panel);
    EXPECT_EQ(panel.width, 0u);
    EXPECT_EQ(panel.height, 0u);
    EXPECT_EQ(service->calls, 0);
}

TEST(PictureWire, StubServesOnlyItsOperationsAndChecksTheToken) {
    sp<PictureOpsDouble> service = new PictureOpsDouble();
    const uint32_t served[] = {1, 3, 4, 6, 7, 8, 14, 16, 17, 18, 19, 20, 80,
                               23, 25, 32, 41, 42, 43, 45, 46, 47, 52};
    for (uint32_t code : served) {
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManagerClient::descriptor);
        data.writeInt32(1);
        EXPECT_EQ(service->transact(code, data, &reply), -1) << code;
    }
    EXPECT_EQ(service->calls, 0);
    // Unnamed and unused codes, and codes outside the table.
    for (uint32_t code : {0u, 40u, 118u, 119u, 163u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManager::descriptor);
        EXPECT_EQ(service->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
    }
}

// ---- callback interface ----

struct EventRow {
    const char* name;
    uint32_t code;
    std::function<void(IPictureManagerClient&)> send;
    std::vector<int32_t> request;
    const char* trace;  // what both sides print
    Event expected;
};

TEST(PictureCallbackWire, EveryEventReachesItsOperationWithTraceLines) {
    const EventRow rows[] = {
        {"notify", 1, [](IPictureManagerClient& c) { c.notify(1, 2, 3); }, {1, 2, 3},
         "Send NOTIFY_CALLBACK\nReceive NOTIFY_CALLBACK\n", {"notify", {1, 2, 3}}},
        {"template", 2, [](IPictureManagerClient& c) { c.PostEvent_Template(4, 5, 6); }, {4, 5, 6},
         "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n",
         {"PostEvent_Template", {4, 5, 6}}},
        {"aspect ratio prints its code", 3,
         [](IPictureManagerClient& c) { c.PostEvent_SetAspectratio(7, 8); }, {7, 8},
         "Send EVENT_SET_ASPECTRATIO (00000003)\nReceive EVENT_SET_ASPECTRATIO\n",
         {"PostEvent_SetAspectratio", {7, 8}}},
        {"disable pip", 4, [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisablePip(1, 0); },
         {1, 0}, "Send EVENT_4K2K_PHOTO_DISABLE_PIP\nReceive EVENT_4K2K_PHOTO_DISABLE_PIP\n",
         {"PostEvent_4K2KPhotoDisablePip", {1, 0}}},
        {"disable pop", 5, [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisablePop(2, 0); },
         {2, 0}, "Send EVENT_4K2K_PHOTO_DISABLE_POP\nReceive EVENT_4K2K_PHOTO_DISABLE_POP\n",
         {"PostEvent_4K2KPhotoDisablePop", {2, 0}}},
        {"disable dualview", 6,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisableDualview(3, -1); }, {3, -1},
         "Send EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\nReceive EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\n",
         {"PostEvent_4K2KPhotoDisableDualview", {3, -1}}},
        {"disable travelingmode", 7,
         [](IPictureManagerClient& c) { c.PostEvent_4K2KPhotoDisableTravelingmode(4, 4); }, {4, 4},
         "Send EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n"
         "Receive EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n",
         {"PostEvent_4K2KPhotoDisableTravelingmode", {4, 4}}},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        sp<IPictureManagerClient> proxy = interface_cast<IPictureManagerClient>(tap);
        testing::internal::CaptureStdout();
        row.send(*proxy);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.trace);
        ASSERT_EQ(tap->callCount(), 1u);
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IPictureManagerClient::descriptor,
                           row.request));
        EXPECT_EQ(client->events(), std::vector<Event>{row.expected});
    }
}

TEST(PictureCallbackWire, WrongTokenPrintsItsLineButCallsNothing) {
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(String16("tarvo.IPictureManager"));
    data.writeInt32(1);
    data.writeInt32(2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(client->transact(3, data, &reply), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Receive EVENT_SET_ASPECTRATIO\n");
    EXPECT_TRUE(client->events().empty());
}

TEST(PictureCallbackWire, UnknownCodesAreWarnedAboutAndPassedOn) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    for (uint32_t code : {0u, 8u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPictureManagerClient::descriptor);
        EXPECT_EQ(client->transact(code, data, &reply), UNKNOWN_TRANSACTION);
    }
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IPictureManagerClient",
                        "Receive unknown code(00000000)\n"), 1u);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IPictureManagerClient",
                        "Receive unknown code(00000008)\n"), 1u);
}

// ---- connection interface ----

class ConnectDouble : public BnPictureManagerService {
public:
    sp<IPictureManager> connect(const sp<IPictureManagerClient>& client) override {
        lastClient = client;
        return answer;
    }
    sp<IPictureManagerClient> lastClient;
    sp<IPictureManager> answer;
};

TEST(PictureConnectionWire, ClientBinderGoesOutAndOperationsBinderComesBack) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<PictureOpsDouble> ops = new PictureOpsDouble();
    service->answer = ops;
    sp<WireTap> tap = new WireTap(service);
    sp<IPictureManagerService> proxy = interface_cast<IPictureManagerService>(tap);
    sp<ClientDouble> client = new ClientDouble();
    EXPECT_EQ(IInterface::asBinder(proxy->connect(client)), sp<IBinder>(ops));
    EXPECT_EQ(IInterface::asBinder(service->lastClient), sp<IBinder>(client));
    EXPECT_TRUE(isCall(tap->lastCall(), 1,
                       lumo::test::requestBytes(IPictureManagerService::descriptor, [&](Parcel& p) {
                           p.writeStrongBinder(client);
                       })));
    tap->failWith(DEAD_OBJECT);
    EXPECT_EQ(proxy->connect(client), nullptr);

    Parcel data, reply;
    data.writeInterfaceToken(IPictureManager::descriptor);
    EXPECT_EQ(service->transact(1, data, &reply), -1);
}

}  // namespace
