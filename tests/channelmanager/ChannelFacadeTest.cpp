// The channel facade: look-up texts, callback stub and listener slots, death,
// and each operation's default and text once it holds no interface.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <channelmanager/ChannelManager.h>
#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "Descriptors.h"
#include "ChannelDouble.h"
#include "PatternTestSupport.h"
#include "TapBinder.h"
#include "StdoutCapture.h"

using namespace android;
using channeltest::ChannelDouble;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::ProxyThrough;
using lumo::test::RemoteStandIn;

namespace {

using ServiceDouble = lumo::test::OpsHandingService<BnChannelManagerService, IChannelManager,
                                                    IChannelManagerClient, ChannelDouble>;

// Drives the ChannelManager facade against a service double and compares what each side noticed:
// the operations logged by a ChannelDouble, the captured standard output and the events a listener
// stored. Every connect adds an entry to the service's lists, so the first connection of a test is
// index 0 in clients, remotes and ops, and the second is index 1. Killing a remote plays the death
// of the service. A stored event starts with a tag, 1 for a death and 2 for a template event,
// followed by its three arguments.
class ListenerDouble : public ChannelManagerListener {
public:
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({1, a, b, c});
    }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { seen.push_back({2, a, b, c}); }
    // Events stay in arrival order and are not cleared, so the sizes checked in a test count from
    // its beginning.
    std::vector<std::array<int32_t, 4>> seen;
};

class ChannelFacade : public lumo::test::FacadeFixture<ChannelManager, ServiceDouble> {
protected:
    ChannelFacade() : FacadeFixture("tarvo.channelManager") {}
    void SetUp() override {
        FacadeFixture::SetUp();
        // The hook gives the operations double of a connection its answers. The 4 set here comes
        // back later as the count of reference services.
        service->prepare = [](ChannelDouble& ops) {
            ops.i = 4;
        };
    }
};

// The texts spell the service tarvo.ChannelManager, while the fixture is given
// tarvo.channelManager with a small c. The two spellings are not interchangeable.
TEST_F(ChannelFacade, LooksUpItsServiceWithItsOwnTexts) {
    expectUnpublishedLookUp("ChannelManager", "ChannelManagerService not published, waiting...\n",
                            "Can't get tarvo.ChannelManager service!\n");
}

// One connection goes through the cases in a fixed order: no listener, a listener, a wrong token,
// an unknown code and finally death. The later counts depend on that order.
TEST_F(ChannelFacade, CallbackStubTracesAndHandsEventsToTheListener) {
    sp<ChannelManager> channel = ChannelManager::connect();
    ASSERT_NE(channel, nullptr);
    // This is the callback that the facade handed over while connecting. Its binder lets the test
    // send events the way the service would.
    sp<IBinder> callback = IInterface::asBinder(service->clients[0]);
    // The token is a parameter so that the same three numbers can also be sent under the wrong
    // interface.
    auto send = [&](uint32_t code, const String16& token) {
        Parcel data, reply;
        data.writeInterfaceToken(token);
        for (int32_t v : {5, 6, 7}) data.writeInt32(v);
        return callback->transact(code, data, &reply);
    };
    lumo::test::StdoutCapture capture;
    EXPECT_EQ(send(1, IChannelManagerClient::descriptor), NO_ERROR) << "no listener: dropped";
    sp<ListenerDouble> listener = new ListenerDouble();
    channel->setListener(listener);
    EXPECT_EQ(send(1, IChannelManagerClient::descriptor), NO_ERROR);
    // The token of the operations interface is refused on the callback with -1, and the listener
    // gets no event from it.
    EXPECT_EQ(send(1, String16(lumo::test::descriptor::kChannelManager)), -1);
    LogCapture log;
    EXPECT_EQ(send(3, IChannelManagerClient::descriptor), UNKNOWN_TRANSACTION);
    // The three sends with code 1 each leave a line, the refused one included, so the trace does
    // not depend on the token or on a listener. Code 3 prints nothing here and is reported in the
    // log instead.
    EXPECT_EQ(capture.take(),
              "Receive EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n"
              "Receive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IChannelManagerClient", "Receive unknown code(00000003)\n"),
              1u);
    // Of the three sends with code 1 only the second counts: the first found no listener and the
    // third was refused.
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{2, 5, 6, 7}));

    // The death is reported before kill returns, because the next line already expects the event.
    // It carries three zeros.
    service->remotes[0]->kill();
    ASSERT_EQ(listener->seen.size(), 2u);
    EXPECT_EQ(listener->seen[1], (std::array<int32_t, 4>{1, 0, 0, 0}));
}

// The two operations print the same text but differ: the count is still asked of the service and
// comes back as 4, while the info call ends in the facade.
TEST_F(ChannelFacade, ReferenceServicesAreNotImplemented) {
    sp<ChannelManager> channel = ChannelManager::connect();
    ASSERT_NE(channel, nullptr);
    GetServiceInfos infos;
    infos.info[0].serviceName = String8("mine");
    lumo::test::StdoutCapture capture2;
    EXPECT_EQ(channel->getNvodReferenceServicesCount(), 4);
    channel->getNvodReferenceServicesInfo(8, infos);
    EXPECT_EQ(capture2.take(), "Not Implement\nNot Implement\n");
    // Only the count was logged, which shows that the info call did not reach the service; the
    // record keeps its name for the same reason.
    EXPECT_EQ(service->ops[0]->seen, std::vector<std::string>{"getNvodReferenceServicesCount()"});
    EXPECT_EQ(infos.info[0].serviceName, String8("mine"));
}

// The operations return different types, so each row compares its own result inside call. Taking
// the facade as a parameter lets one row serve several facades.
struct DefaultRow {
    std::function<void(ChannelManager&)> call;  // checks the default itself
    const char* line;                          // printed first, or null
};

// The table is built on the first call and reused after that. A row's position, counted from 0, is
// what a failure trace shows: 7 is the look-up by criteria.
const std::vector<DefaultRow>& defaultRows() {
    static const char* kErr = "get mChannelManager Error";
    static const std::vector<DefaultRow> rows = {
        {[](auto& c) { c.addProgramToFavorite(1, 2, 3, 4); }, nullptr},
        {[](auto& c) { EXPECT_FALSE(c.changeToFirstService(1, 1)); }, nullptr},
        {[](auto& c) { EXPECT_FALSE(c.genMixProgList(false)); }, nullptr},
        {[](auto& c) { c.deleteProgramFromFavorite(1, 2, 3, 4); }, nullptr},
        {[](auto& c) { EXPECT_EQ(c.getCurrChannelNumber(), 0); }, nullptr},
        {[](auto& c) { EXPECT_FALSE(c.getProgramAttribute(1, 2, 3, 4)); }, nullptr},
        {[](auto& c) { EXPECT_EQ(c.getProgramCount(0), 0); }, nullptr},
        {[](auto& c) {
             ProgramInfoQueryCriteria q{};
             ProgramInfo info{};
             // A value other than the initial one is needed here: if the facade cleared or filled
             // the record, the 9 would be gone. The other record rows use the same marker.
             info.number = 9;
             c.getProgramInfo(q, 3, &info);
             EXPECT_EQ(info.number, 9);
         },
         "getProgramInfo Error"},
        {[](auto& c) {
             String8 name("kept");
             c.getProgramName(1, 0, 0, name);
             EXPECT_EQ(name, String8("kept"));
         },
         nullptr},
        {[](auto& c) { c.moveProgram(1, 2); }, nullptr},
        {[](auto& c) { c.programDown(0); }, nullptr},
        {[](auto& c) { c.programUp(0); }, nullptr},
        {[](auto& c) { c.returnToPreviousProgram(); }, nullptr},
        {[](auto& c) { c.selectProgram(1, int8_t(0), int16_t(0)); }, nullptr},
        {[](auto& c) { c.setProgramAttribute(1, 2, 3, 4, true); }, nullptr},
        {[](auto& c) { c.setProgramName(1, int16_t(2), 3, String8("x")); }, nullptr},
        {[](auto& c) { c.switchPrograms(1, 2); }, nullptr},
        {[](auto& c) { EXPECT_EQ(c.getNvodReferenceServicesCount(), 0); }, "Not Implement"},
        {[](auto& c) { EXPECT_FALSE(c.UpdateSscPara()); }, nullptr},
        {[](auto& c) { c.setDebugMode(true); }, nullptr},
        {[](auto& c) { EXPECT_FALSE(c.selectProgram(uint32_t(1))); }, kErr},
        {[](auto& c) { EXPECT_FALSE(c.selectProgram(uint16_t(5), uint16_t(1))); }, kErr},
        {[](auto& c) { c.setProgramName(uint16_t(5), uint16_t(1), String8("x")); }, kErr},
        {[](auto& c) {
             ProgramInfo info{};
             info.number = 9;
             c.getProgramInfo(3, &info);
             EXPECT_EQ(info.number, 9);
         },
         kErr},
        {[](auto& c) {
             ProgramInfo info{};
             info.number = 9;
             c.getCurrentProgramInfo(&info);
             EXPECT_EQ(info.number, 9);
         },
         kErr},
        {[](auto& c) { EXPECT_FALSE(c.changeDtvToManualFirstService(1)); }, kErr},
        {[](auto& c) { EXPECT_FALSE(c.deleteAllMainList()); }, kErr},
        {[](auto& c) { EXPECT_FALSE(c.deleteDtvMainList()); }, kErr},
        {[](auto& c) { EXPECT_FALSE(c.deleteAtvMainList()); }, kErr},
        {[](auto& c) { EXPECT_FALSE(c.deleteChannelInformationByRf(1)); }, kErr},
        {[](auto& c) {
             ChannelInfo info{};
             info.major_num = 9;
             c.getCurrentChannelInformation(&info);
             EXPECT_EQ(info.major_num, 9);
         },
         kErr},
        {[](auto& c) { EXPECT_FALSE(c.changeProgramList()); }, kErr},
        {[](auto& c) {
             // The caller builds this request, with the token first. The default is a status of -1
             // where other rows expect false or 0.
             Parcel request, reply;
             request.writeInterfaceToken(IChannelManager::descriptor);
             EXPECT_EQ(c.getProgramInfoById(request, &reply), -1);
         },
         "get getProgramInfoById Error"},
        {[](auto& c) { EXPECT_FALSE(c.isRFNumberValid(-3)); }, "get isRFNumberValid Error"},
        {[](auto& c) { EXPECT_FALSE(c.setTvDirectTuning(5, 1)); }, "set TvDirectTuning Error"},
    };
    return rows;
}

// A facade can lose its interface by its own disconnect or by the death of the service. Both must
// end in the same defaults and texts, so the whole table runs against each.
TEST_F(ChannelFacade, WithoutAnInterfaceEachOperationAnswersItsDefaultAndText) {
    sp<ChannelManager> closed = ChannelManager::connect();
    sp<ChannelManager> orphan = ChannelManager::connect();
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(orphan, nullptr);
    closed->disconnect();
    // Index 1 belongs to orphan because it connected second; swapping the two connect calls would
    // kill the wrong remote.
    service->remotes[1]->kill();
    for (ChannelManager* facade : {closed.get(), orphan.get()}) {
        for (size_t k = 0; k < defaultRows().size(); ++k) {
            SCOPED_TRACE(k);
            const DefaultRow& row = defaultRows()[k];
            // A new capture for each row keeps the text of one operation from being counted for
            // another.
            lumo::test::StdoutCapture capture3;
            row.call(*facade);
            // The row's text is stored without its line end, which is added here. A null line
            // means that nothing at all may be printed.
            EXPECT_EQ(capture3.take(),
                      row.line != nullptr ? std::string(row.line) + "\n" : std::string());
        }
    }
    // The only call logged for closed is its own disconnect, so no row got through to the service.
    // The orphan's log is empty, since its connection ended without a call.
    EXPECT_EQ(service->ops[0]->seen, std::vector<std::string>{"disconnect()"});
    EXPECT_TRUE(service->ops[1]->seen.empty());
}

TEST_F(ChannelFacade, ServiceSideProxiesReachTheClientAndTheService) {
    sp<ChannelManager> channel = ChannelManager::connect();
    ASSERT_NE(channel, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    channel->setListener(listener);
    // The tap sits between the proxy and the callback's binder: it records the transaction and
    // still delivers it, so both the wire form and the effect can be checked.
    ProxyThrough<IChannelManagerClient> events(IInterface::asBinder(service->clients[0]));
    lumo::test::StdoutCapture capture4;
    events.proxy->PostEvent_Template(5, -6, 7);
    // The proxy prints the first line and the callback stub the second. The negative argument
    // shows that the sign survives the trip.
    EXPECT_EQ(capture4.take(),
              "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_TRUE(isCall(events.tap->lastCall(), 1, IChannelManagerClient::descriptor, {5, -6, 7}));
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{2, 5, -6, 7}));

    ProxyThrough<IChannelManagerService> connection(service);
    // The facade itself is passed as the client of a second connection, which is why two clients
    // are expected below.
    sp<IChannelManager> ops = connection.proxy->connect(channel);
    EXPECT_EQ(connection.tap->lastCall().code, 1u);
    ASSERT_EQ(service->clients.size(), 2u);
    // A binder that stays within the process comes out as the same object, so the client the
    // service received is the facade and not a proxy for it.
    EXPECT_EQ(IInterface::asBinder(service->clients[1]), IInterface::asBinder(channel));
    EXPECT_EQ(IInterface::asBinder(ops), sp<IBinder>(service->remotes[1]))
        << "the operations binder that the service handed out";
}

}  // namespace
