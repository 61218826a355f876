// The timer events from the service's proxy through the facade's callback
// stub to its listener.
#include <gtest/gtest.h>
#include <log/log.h>

#include <functional>
#include <string>
#include <vector>

#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "TapBinder.h"
#include "TimerFixture.h"
#include "TimerTestSupport.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::LogCapture;
using namespace timertest;

namespace {

// A connected facade with a listener, and the service's proxy of its
// callback object behind a tap.
class TimerEvents : public TimerFixture {
protected:
    // The order matters: the base fixture comes first, then the connected facade, whose callback
    // object is expected as the service's only client, and last the tap around that object.
    void SetUp() override {
        TimerFixture::SetUp();
        timer = connected();
        ASSERT_NE(timer, nullptr);
        listener = new ListenerDouble();
        timer->setListener(listener);
        ASSERT_EQ(service->clients.size(), 1u);
        toClientTap = new lumo::test::TapBinder(IInterface::asBinder(service->clients[0]),
                                                ITimerManagerClient::descriptor);
        // A request from this proxy passes the tap and enters the facade's own stub, so writing
        // and reading both run for real within one process.
        toClient = new BpTimerManagerClient(toClientTap);
    }

    sp<TimerManager> timer;
    sp<ListenerDouble> listener;
    sp<lumo::test::TapBinder> toClientTap;
    sp<ITimerManagerClient> toClient;
};

// Ties a transaction code to the sending method and to the name the listener double notes for it.
struct EventRow {
    uint32_t code;
    void (ITimerManagerClient::*send)(int32_t, int32_t, int32_t);
    const char* listenerOp;
};

TEST_F(TimerEvents, EachThreeValueEventReachesItsListenerOperation) {
    // Codes 3 to 14 share one shape of three integers. Codes 1 and 15 carry more and have their
    // own tests below; code 2 is tested as unknown.
    const EventRow rows[] = {
        {3, &ITimerManagerClient::PostEvent_DestroyCountDown, "PostEvent_DestroyCountDown"},
        {4, &ITimerManagerClient::PostEvent_OneSecondBeat, "PostEvent_OneSecondBeat"},
        {5, &ITimerManagerClient::PostEvent_LastMinuteWarn, "PostEvent_LastMinuteWarn"},
        {6, &ITimerManagerClient::PostEvent_UpdateLastMinute, "PostEvent_UpdateLastMinute"},
        {7, &ITimerManagerClient::PostEvent_SignalLock, "PostEvent_SignalLock"},
        {8, &ITimerManagerClient::PostEvent_EpgTimeUp, "PostEvent_EpgTimeUp"},
        {9, &ITimerManagerClient::PostEvent_EpgTimerCountDown, "PostEvent_EpgTimerCountDown"},
        {10, &ITimerManagerClient::PostEvent_EpgTimerRecordStart, "PostEvent_EpgTimerRecordStart"},
        {11, &ITimerManagerClient::PostEvent_PvrNotifyRecordStop, "PostEvent_PvrNotifyRecordStop"},
        {12, &ITimerManagerClient::PostEvent_OadTimeScan, "PostEvent_OadTimeScan"},
        {13, &ITimerManagerClient::PostEvent_Power, "PostEvent_Power"},
        {14, &ITimerManagerClient::PostEvent_SystemClkChg, "PostEvent_SystemClkChg"},
    };
    // Lives across all rows, so the check after the loop covers each event.
    LogCapture log;
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.listenerOp);
        toClientTap->clear();
        // The listener's notes pile up over the rows while the tap is cleared for each, so growth
        // is measured from here.
        size_t before = listener->seen().size();
        ((*toClient).*row.send)(int32_t(row.code), -1, 65536);
        ASSERT_EQ(toClientTap->callCount(), 1u);
        // The three values are distinct, so a swap shows, and 65536 would turn into 0 if it were
        // cut to 16 bits. For code 3 the request must carry 3, -1, 65536.
        EXPECT_TRUE(isCall(toClientTap->lastCall(), row.code, ITimerManagerClient::descriptor,
                           {int32_t(row.code), -1, 65536}));
        // The stub writes nothing back for these events, not even a status word.
        EXPECT_TRUE(toClientTap->lastReplyBytes().empty());
        std::vector<std::string> got = listener->seen();
        // Exactly one new note: an event that is lost or delivered twice fails here, before its
        // text is compared.
        ASSERT_EQ(got.size(), before + 1);
        EXPECT_EQ(got.back(), note(row.listenerOp, {row.code, -1, 65536}));
    }
    EXPECT_TRUE(log.lines().empty()) << "these events log nothing";
}

TEST_F(TimerEvents, NotifyCarriesAppendedBytesAndAlwaysAParcel) {
    LogCapture log;
    Parcel extra;
    extra.writeInt32(0x11);
    extra.writeString8(String8("abc"));
    // The raw bytes, including the string's length and padding, since the payload has to arrive
    // unchanged.
    const std::vector<uint8_t> extraBytes(extra.data(), extra.data() + extra.dataSize());
    Parcel empty;

    struct Case {
        const char* name;
        const Parcel* obj;
        // What the listener should find in its parcel: the appended bytes alone, without the token
        // or the three integers.
        std::vector<uint8_t> delivered;
    };
    // A null and an empty parcel give the same request and the same delivery, so the receiver
    // cannot tell them apart.
    const Case cases[] = {
        {"null parcel", nullptr, {}},
        {"empty parcel", &empty, {}},
        {"appended bytes", &extra, extraBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toClientTap->clear();
        toClient->notifyCB(9, 8, 7, c.obj);
        ASSERT_EQ(toClientTap->callCount(), 1u);
        // Written out by hand to pin the layout: token, three integers, then the appended bytes
        // directly, with no length or presence word between. A null parcel adds nothing after the
        // 7.
        Parcel expected;
        expected.writeInterfaceToken(ITimerManagerClient::descriptor);
        expected.writeInt32(9);
        expected.writeInt32(8);
        expected.writeInt32(7);
        if (c.obj != nullptr) expected.appendFrom(c.obj, 0, c.obj->dataSize());
        EXPECT_TRUE(isCall(toClientTap->lastCall(), 1, lumo::test::parcelBytes(expected)));
        EXPECT_EQ(listener->seen().back(), "notifyCB 9 8 7");
        // Holds for the null case too: the listener gets a parcel, though an empty one.
        EXPECT_TRUE(listener->notifyHadParcel());
        EXPECT_EQ(listener->notifyBytes(), c.delivered);
    }
    // One send line and one receive line for each of the three cases.
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "ITimerManagerClient", "Send NOTIFY_CALLBACK\n"), 3u);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "ITimerManagerClient", "Receive NOTIFY_CALLBACK\n"), 3u);
}

TEST_F(TimerEvents, TimeZoneEventCarriesItsNameToTheListener) {
    LogCapture log;
    toClient->PostEvent_TimeZoneChg(15, 2, String8("UTC+8"));
    ASSERT_EQ(toClientTap->callCount(), 1u);
    // The name follows the two integers as a UTF-8 string; there is no third integer on the wire.
    EXPECT_TRUE(isCall(toClientTap->lastCall(), 15,
                       lumo::test::requestBytes(ITimerManagerClient::descriptor, [](Parcel& p) {
                           p.writeInt32(15);
                           p.writeInt32(2);
                           p.writeString8(String8("UTC+8"));
                       })));
    EXPECT_EQ(listener->seen().back(), "PostEvent_TimeZoneChg 15 2 UTC+8");
    EXPECT_EQ(log.count(ANDROID_LOG_INFO, "TimerManager", "PostEvent_TimeZoneChg\n"), 1u);

    // ext2 is never taken for an address: the interface form sends no name.
    Parcel unused;
    toClient->PostEvent_TimeZoneChg(15, 3, 0x1234, unused);
    // The trailing space is the separator before an empty name, and 0x1234 appears nowhere.
    EXPECT_EQ(listener->seen().back(), "PostEvent_TimeZoneChg 15 3 ");

    // Logged also when nobody listens.
    timer->setListener(nullptr);
    toClient->PostEvent_TimeZoneChg(15, 4, String8("UTC"));
    // The count runs over the whole test: one line from each of the three calls so far, the last
    // of them without a listener.
    EXPECT_EQ(log.count(ANDROID_LOG_INFO, "TimerManager", "PostEvent_TimeZoneChg\n"), 3u);
}

TEST_F(TimerEvents, LocalSenderFormReachesTheFacadeOverTheSameWire) {
    // The call is made on the interface pointer the service was given, so neither the tap nor the
    // test's proxy takes part.
    sp<ITimerManagerClient> local = service->clients[0];
    local->PostEvent_TimeZoneChg(1, 2, String8("Europe/Berlin"));
    EXPECT_EQ(listener->seen().back(), "PostEvent_TimeZoneChg 1 2 Europe/Berlin");
}

TEST_F(TimerEvents, UnknownCodesWarnAndWrongTokensAreRefused) {
    LogCapture log;
    sp<IBinder> client = IInterface::asBinder(service->clients[0]);
    // Transacts on the stub directly, because the proxy's event methods return no status. The
    // payload stays the same, so only the code and the token vary.
    auto send = [&](uint32_t code, const String16& token) {
        Parcel data, reply;
        data.writeInterfaceToken(token);
        data.writeInt32(1);
        data.writeInt32(2);
        data.writeInt32(3);
        return client->transact(code, data, &reply);
    };
    // The stub handles 1 and 3 to 15, so 2 is the gap and 16 the first code past the end. The log
    // prints codes as eight hex digits, which makes 16 appear as 00000010.
    EXPECT_EQ(send(2, ITimerManagerClient::descriptor), UNKNOWN_TRANSACTION);
    EXPECT_EQ(send(16, ITimerManagerClient::descriptor), UNKNOWN_TRANSACTION);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "ITimerManagerClient", "Receive unknown code(00000002)\n"), 1u);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "ITimerManagerClient", "Receive unknown code(00000010)\n"), 1u);

    // Each handled code in turn, sent with the operations interface's token in place of the
    // callback's. The result -1 is the value of PERMISSION_DENIED.
    for (uint32_t code : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(send(code, ITimerManager::descriptor), -1);
    }
    // Neither the unknown codes nor the refused ones may get as far as the listener.
    EXPECT_TRUE(listener->seen().empty());
}

// Events sent while no listener is set are dropped and not queued: after the listener returns,
// only 4 5 6 is seen, and 1 2 3 never turns up.
TEST_F(TimerEvents, NoListenerDropsEvents) {
    EXPECT_EQ(timer->setListener(nullptr), NO_ERROR);
    toClient->PostEvent_Power(1, 2, 3);
    toClient->notifyCB(1, 2, 3, nullptr);
    EXPECT_TRUE(listener->seen().empty());
    timer->setListener(listener);
    toClient->PostEvent_Power(4, 5, 6);
    EXPECT_EQ(listener->seen(), std::vector<std::string>{"PostEvent_Power 4 5 6"});
}

// The connection interface carries the client's binder one way and the
// operations interface's binder back.
TEST(TimerConnection, ProxyAndStubCarryClientAndInterfaceBinders) {
    // Keeps the client it was handed and returns a preset answer, so the test can compare both
    // with what the proxy passed and received.
    class Service : public BnTimerManagerService {
    public:
        sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
            lastClient = client;
            return answer;
        }
        sp<ITimerManagerClient> lastClient;
        sp<ITimerManager> answer;
    };
    // Serves only as a binder to hand over, so its callbacks do nothing.
    class Client : public BnTimerManagerClient {
    public:
        void notifyCB(int32_t, int32_t, int32_t, const Parcel*) override {}
        void PostEvent_DestroyCountDown(int32_t, int32_t, int32_t) override {}
        void PostEvent_OneSecondBeat(int32_t, int32_t, int32_t) override {}
        void PostEvent_LastMinuteWarn(int32_t, int32_t, int32_t) override {}
        void PostEvent_UpdateLastMinute(int32_t, int32_t, int32_t) override {}
        void PostEvent_SignalLock(int32_t, int32_t, int32_t) override {}
        void PostEvent_EpgTimeUp(int32_t, int32_t, int32_t) override {}
        void PostEvent_EpgTimerCountDown(int32_t, int32_t, int32_t) override {}
        void PostEvent_EpgTimerRecordStart(int32_t, int32_t, int32_t) override {}
        void PostEvent_PvrNotifyRecordStop(int32_t, int32_t, int32_t) override {}
        void PostEvent_OadTimeScan(int32_t, int32_t, int32_t) override {}
        void PostEvent_Power(int32_t, int32_t, int32_t) override {}
        void PostEvent_SystemClkChg(int32_t, int32_t, int32_t) override {}
        void PostEvent_TimeZoneChg(int32_t, int32_t, int32_t, const Parcel&) override {}
    };
    sp<Service> service = new Service();
    sp<OpsDouble> ops = new OpsDouble();
    service->answer = ops;
    sp<lumo::test::TapBinder> tap =
        new lumo::test::TapBinder(service, ITimerManagerService::descriptor);
    sp<ITimerManagerService> proxy = new BpTimerManagerService(tap);
    sp<Client> client = new Client();

    sp<ITimerManager> got = proxy->connect(client);
    // Within one process a binder sent through a parcel comes back as the same object, so identity
    // can be checked. Both sides are reduced to IBinder first, which compares like with like.
    EXPECT_EQ(IInterface::asBinder(got), sp<IBinder>(ops));
    EXPECT_EQ(IInterface::asBinder(service->lastClient), sp<IBinder>(client));
    ASSERT_EQ(tap->callCount(), 1u);
    EXPECT_EQ(tap->lastCall().code, 1u);

    // A null answer has to reach the caller as null, not as a proxy with nothing behind it.
    service->answer = nullptr;
    EXPECT_EQ(proxy->connect(client), nullptr);

    Parcel data, reply;
    data.writeInterfaceToken(ITimerManager::descriptor);
    // The token is that of the operations interface, so connect is refused with -1.
    EXPECT_EQ(IInterface::asBinder(service)->transact(1, data, &reply), -1);
    // The same parcel serves again because BBinder::transact rewinds its data. An unknown code is
    // reported as such even with the wrong token.
    EXPECT_EQ(IInterface::asBinder(service)->transact(2, data, &reply), UNKNOWN_TRANSACTION);
}

}  // namespace
