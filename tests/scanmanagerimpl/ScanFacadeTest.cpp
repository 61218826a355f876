// The scan facade: its look-up texts, the callback stub and listener slots,
// death, and the defaults it answers once it holds no operations interface.
#include <array>
#include <functional>
#include <vector>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include "Descriptors.h"
#include "PatternTestSupport.h"
#include "ScanDouble.h"
#include "TapBinder.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::ProxyThrough;
using lumo::test::RemoteStandIn;
using scantest::ScanDouble;

namespace {

using ServiceDouble = lumo::test::OpsHandingService<BnScanManagerImplService, IScanManagerImpl,
                                                    IScanManagerImplClient, ScanDouble>;

// Runs the facade in one process against a service double that keeps an operations double, a
// client and a remote for each connect, in connect order. Index 0 in ops, clients and remotes
// therefore belongs to the first facade a case connects and index 1 to the second, and the order
// of the connect() lines matters. Calls go down from facade to operations double, events come back
// through the client binder to a listener, and killing a remote plays the death of the service.
// This listener keeps what it hears so that the cases can compare it.
class ListenerDouble : public ScanManagerImplListener {
public:
    // The leading 1 here and the 2 below tell which method ran, so one comparison checks both the
    // kind of event and its arguments.
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { seen.push_back({1, a, b, c}); }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({2, a, b, c});
    }
    // Four numbers an entry: the kind, then the three arguments as received. The size of the list
    // shows whether an event was dropped or came twice.
    std::vector<std::array<int32_t, 4>> seen;
};

class ScanFacade : public lumo::test::FacadeFixture<ScanManagerImpl, ServiceDouble> {
protected:
    ScanFacade() : FacadeFixture("tarvo.ScanManagerImpl") {}
    void SetUp() override {
        FacadeFixture::SetUp();
        // Neither value set here equals the false or 0 that expectDefaults looks for, so an answer
        // from a double can't pass for a default of the facade.
        service->prepare = [](ScanDouble& ops) {
            ops.b = true;
            ops.i = 5;
        };
    }
};

TEST_F(ScanFacade, LooksUpItsServiceWithItsOwnTexts) {
    expectUnpublishedLookUp("ScanManagerImpl", "ScanManagerImplService not published, waiting...\n",
                            "Can't get tarvo.ScanManagerImpl service!\n");
}

TEST_F(ScanFacade, ConnectedFacadeForwardsToItsOwnInterface) {
    sp<ScanManagerImpl> a = ScanManagerImpl::connect();
    sp<ScanManagerImpl> b = ScanManagerImpl::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two connects cost one look-up, so the second facade uses the service that the first one
    // found.
    EXPECT_EQ(lookups, 1);
    lumo::test::StdoutCapture capture;
    EXPECT_TRUE(a->setAutoTuningStart(100, 45000, 860000, 2));
    // Without an interface the answer would be 0, so 5 shows that the call went through.
    EXPECT_EQ(b->getCurrentFrequency(), 5);
    capture.take();
    // The two facades make different calls, and each must turn up in the double with its own
    // index. A facade that shared the interface of the other would leave the wrong text here.
    EXPECT_EQ(service->ops[0]->last(), "setAutoTuningStart(100,45000,860000,2)");
    EXPECT_EQ(service->ops[1]->last(), "getCurrentFrequency()");
}

TEST_F(ScanFacade, CallbackStubHandsEventsToTheListener) {
    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(scan, nullptr);
    // This is the client that the facade handed over at connect. Driving its binder directly tests
    // the stub without a proxy in between.
    sp<IBinder> callback = IInterface::asBinder(service->clients[0]);
    // Builds a request by hand, the interface token first and then 5, 6, 7, and returns the status
    // of the transaction. Code and token are the only things that vary between the sends.
    auto send = [&](uint32_t code, const String16& token) {
        Parcel data, reply;
        data.writeInterfaceToken(token);
        for (int32_t v : {5, 6, 7}) data.writeInt32(v);
        // No flags means a two-way call, so the listener has already run when send() returns and
        // the checks need no wait.
        return callback->transact(code, data, &reply);
    };
    EXPECT_EQ(send(1, IScanManagerImplClient::descriptor), NO_ERROR) << "no listener: dropped";

    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(scan->setListener(listener), NO_ERROR);
    EXPECT_EQ(send(1, IScanManagerImplClient::descriptor), NO_ERROR);
    // The token is that of the operations interface, not of the client. The code and the words are
    // good, so the token alone causes the -1.
    EXPECT_EQ(send(1, String16(lumo::test::descriptor::kScanManagerImpl)), -1);
    LogCapture log;
    // On the wire 2 is an unknown code. It has nothing to do with the 2 that ListenerDouble stores
    // for a death, which reaches the listener without a transaction from the service.
    EXPECT_EQ(send(2, IScanManagerImplClient::descriptor), UNKNOWN_TRANSACTION);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IScanManagerImplClient", "Receive unknown code(00000002)\n"),
              1u);
    // Four sends, one entry: the first had no listener, the third a foreign token and the fourth
    // an unknown code.
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{1, 5, 6, 7}));
}

TEST_F(ScanFacade, ServiceDeathReachesTheListenerOnce) {
    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    sp<ScanManagerImpl> quiet = ScanManagerImpl::connect();
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(quiet, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    sp<ListenerDouble> gone = new ListenerDouble();
    scan->setListener(listener);
    quiet->setListener(gone);
    // Disconnecting comes before the kill of remotes[1]. The listener stays set, so what keeps it
    // silent is the disconnect and not an empty slot.
    quiet->disconnect();
    service->remotes[0]->kill();
    service->remotes[1]->kill();
    // Checked straight after kill() without a wait, so the notice has to arrive before kill()
    // returns.
    ASSERT_EQ(listener->seen.size(), 1u);
    // A death carries no data: the kind is 2 and the three arguments are 0.
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{2, 0, 0, 0}));
    EXPECT_TRUE(gone->seen.empty()) << "a disconnected facade hears nothing";
}

// Every operation, with the default it answers without an interface.
void expectDefaults(ScanManagerImpl& f) {
    // The arguments are arbitrary, since false is expected whatever they are. A failure is
    // reported by position in this list, counted from 0, so an entry put in the middle shifts the
    // numbers after it.
    const std::vector<std::function<bool(ScanManagerImpl&)>> bools = {
        [](auto& s) { return s.getSmartScanMode(); },
        [](auto& s) { return s.isScanning(); },
        [](auto& s) { return s.UpdateSameProgram(true); },
        [](auto& s) { return s.setAutoTuningEnd(); },
        [](auto& s) { return s.setAutoTuningPause(); },
        [](auto& s) { return s.setAutoTuningResume(); },
        [](auto& s) { return s.setAutoTuningStart(1, 2, 3, 4); },
        [](auto& s) { return s.setManualTuningStart(1, 2, 3); },
        [](auto& s) { return s.setAtvProgramInfo(1, 2, 3); },
        [](auto& s) {
            String8 name("n");
            return s.setAtvStationName(1, name);
        },
        [](auto& s) { return s.setProgramControl(1, 2, 3); },
        [](auto& s) {
            AtvProgramData d{};
            return s.setAtvProgramMiscInfo(1, d);
        },
        [](auto& s) { return s.setNtscAntenna(1); },
        [](auto& s) { return s.connectDatabase(1); },
        [](auto& s) { return s.pauseScan(); },
        [](auto& s) { return s.resumeScan(); },
        [](auto& s) { return s.setBandwidth(1); },
        [](auto& s) { return s.startFullScan(); },
        [](auto& s) { return s.startManualScan(); },
        [](auto& s) { return s.stopScan(); },
        [](auto& s) { return s.startAutoUpdateScanWithType(1); },
        [](auto& s) { return s.setScanParam(1, 2, 3, 4, 5, true); },
        [](auto& s) { return s.startQuickScan(); },
        [](auto& s) { return s.resolveConflictLcn(); },
        [](auto& s) { return s.setRegion(String8("GBR"), 1, 2, 3); },
        [](auto& s) { return s.setRegionalChannelListID(1); },
        [](auto& s) {
            Parcel request, reply;
            request.writeInterfaceToken(IScanManagerImpl::descriptor);
            return s.setDvbsScanParam(request, &reply);
        },
        [](auto& s) {
            ST_SI_SGT_BASIC_SERVICE_LIST_INFO e;
            // A record passed for output must come back as it went in, so it starts with a name
            // that a cleared or filled record would not have.
            e.ServiceListName = String8("mine");
            bool r = s.getLcnNameList(1, &e);
            EXPECT_EQ(e.ServiceListName, String8("mine"));
            return r;
        },
        [](auto& s) { return s.selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO()); },
        [](auto& s) {
            Parcel reply;
            bool r = s.getConflictProgramList(&reply);
            // An untouched reply has size 0. A caller has to go by the result before it reads
            // anything from the parcel.
            EXPECT_EQ(reply.dataSize(), 0u);
            return r;
        },
        [](auto& s) { return s.setConflictLCNServiceListIndex(1, 2); },
    };
    for (size_t k = 0; k < bools.size(); ++k) EXPECT_FALSE(bools[k](f)) << "bool operation " << k;

    const std::vector<std::function<int32_t(ScanManagerImpl&)>> ints = {
        [](auto& s) { return s.getCurrentFrequency(); },
        [](auto& s) { return s.getAtvProgramInfo(1, 2); },
        [](auto& s) { return s.getProgramControl(9, 0, 0); },
        [](auto& s) { return s.commondCmd(1, 2, 3); },
        [](auto& s) { return s.getNtscAntenna(); },
        [](auto& s) { return s.getAtvSoundSystem(); },
        [](auto& s) { return s.getDefaultHomingChannelFrequency(); },
        [](auto& s) { return s.getDefaultNetworkId(); },
        [](auto& s) { return s.getLcnNameListSize(); },
        [](auto& s) { return s.getDefaultFocusIndexOfLcnNameList(); },
    };
    for (size_t k = 0; k < ints.size(); ++k) EXPECT_EQ(ints[k](f), 0) << "int operation " << k;

    // These two answer -1 where the other integer operations answer 0. They share one reply, so
    // the size check after them covers both.
    Parcel request, reply;
    request.writeInterfaceToken(IScanManagerImpl::descriptor);
    EXPECT_EQ(f._getRegionInfo(request, &reply), -1);
    EXPECT_EQ(f._getRegionChannellistInfo(request, &reply), -1);
    EXPECT_EQ(reply.dataSize(), 0u);

    // Operations that return their result through a reference leave it alone. The values kept, 77
    // and 3 differ from those of a fresh record, so a reset would show as well as a write.
    String8 name("kept");
    f.getAtvStationName(1, name);
    EXPECT_EQ(name, String8("kept"));
    AtvProgramData atv{};
    atv.pll = 77;
    f.getAtvProgramMiscInfo(1, atv);
    EXPECT_EQ(atv.pll, 77);
    DtvNetworkRegionInfo region{};
    region.networkRegionsCount = 3;
    f.getRegionNetworks(region);
    EXPECT_EQ(region.networkRegionsCount, 3);

    // These have no result to compare. They must return normally, and the calling case then checks
    // that nothing was printed and that no double was called.
    f.setSmartScanMode(true);
    f.setManualTuningEnd();
    f.startNtscDirectTune(1, 2);
    f.startAutoScan();
    f.startAutoUpdateScan();
    f.startStandbyScan();
    f.setCableOperator(1);
    f.setDebugMode(true);
    f.setSkipMinorChannel(true);
}

TEST_F(ScanFacade, WithoutAnInterfaceEveryOperationAnswersItsDefault) {
    sp<ScanManagerImpl> closed = ScanManagerImpl::connect();
    sp<ScanManagerImpl> orphan = ScanManagerImpl::connect();
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(orphan, nullptr);
    // The two facades lose their interface in different ways, one by its own disconnect and the
    // other by the death of the remote. Both must end up with the same defaults.
    closed->disconnect();
    service->remotes[1]->kill();

    lumo::test::StdoutCapture capture2;
    expectDefaults(*closed);
    expectDefaults(*orphan);
    EXPECT_EQ(capture2.take(), "") << "no proxy was reached";
    // The one entry comes from closing the facade, before the defaults were asked for. The orphan
    // has none at all, so a death does not send a disconnect either.
    EXPECT_EQ(service->ops[0]->seen, std::vector<std::string>{"disconnect()"});
    EXPECT_TRUE(service->ops[1]->seen.empty());
}

TEST_F(ScanFacade, ServiceSideProxiesReachTheClientAndTheService) {
    sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(scan, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    scan->setListener(listener);
    // The tap sits between the proxy and the real binder: it records the transaction and still
    // passes it on, so both the wire form and the delivery can be checked.
    ProxyThrough<IScanManagerImplClient> events(IInterface::asBinder(service->clients[0]));
    lumo::test::StdoutCapture capture3;
    // The negative middle value shows that the sign survives the parcel and that the arguments
    // keep their order.
    events.proxy->PostEvent_Template(5, -6, 7);
    EXPECT_EQ(capture3.take(), "");
    EXPECT_TRUE(isCall(events.tap->lastCall(), 1, IScanManagerImplClient::descriptor, {5, -6, 7}));
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], (std::array<int32_t, 4>{1, 5, -6, 7}));

    ProxyThrough<IScanManagerImplService> connection(service);
    // The facade is passed as a client once more, which makes this the second connect of the case
    // and explains the index 1 below.
    sp<IScanManagerImpl> ops = connection.proxy->connect(scan);
    EXPECT_EQ(connection.tap->lastCall().code, 1u);
    ASSERT_EQ(service->clients.size(), 2u);
    // Within one process a binder comes out of the parcel as the same object, so identity can be
    // compared and not just equal behaviour.
    EXPECT_EQ(IInterface::asBinder(service->clients[1]), IInterface::asBinder(scan));
    EXPECT_EQ(IInterface::asBinder(ops), sp<IBinder>(service->remotes[1]));
}

}  // namespace
