// The demo client's wire format, both ways: its real proxy over a recording
// binder, and its real stubs fed with request parcels.
#include <functional>

#include <gtest/gtest.h>
#include <log/log.h>

#include "DemoManager.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::Reply;

namespace {

// Each row scripts a reply for `code`, makes one proxy call and then compares the recorded words
// with `request`, so a row covers both directions of one operation.
struct ProxyRow {
    const char* name;
    uint32_t code;
    Reply reply;
    std::function<void(IDemoManager&)> callAndCheck;
    std::vector<int32_t> request;  // after the token
};

TEST(DemoProxy, EachOperationWritesItsRequestAndReadsItsReply) {
    const ProxyRow rows[] = {
        {"disconnect", 1, Reply::int32s({}), [](IDemoManager& dm) { dm.disconnect(); }, {}},
        {"setVolume zero-extends, reads bool", 2, Reply::int32s({2}),
         [](IDemoManager& dm) { EXPECT_TRUE(dm.setVolume(200)); }, {200}},
        {"getLabel reads string then result", 3,
         Reply::with([](Parcel& p) {
             // The label has to come first, because BpDemoManager::getLabel reads the string
             // before the result.
             p.writeString8(String8("front"));
             p.writeInt32(-4);
         }),
         [](IDemoManager& dm) {
             String8 label("old");
             EXPECT_EQ(dm.getLabel(9, label), -4);
             EXPECT_EQ(label, String8("front"));
         },
         {9}},
        {"failed getLabel reads zeros", 3, Reply::failing(DEAD_OBJECT),
         [](IDemoManager& dm) {
             // Starts non-empty, so the check below proves that the failed call replaced the text
             // instead of leaving it alone.
             String8 label("old");
             EXPECT_EQ(dm.getLabel(1, label), 0);
             EXPECT_EQ(label, String8());
         },
         {1}},
    };
    for (const ProxyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh proxy and binder for each row, so that callCount() below counts this row's call
        // alone.
        ProxyOver<IDemoManager> over;
        over.binder->setReply(row.code, row.reply);
        row.callAndCheck(*over.proxy);
        // Stops here unless exactly one transaction went out, since lastCall() below is meant to
        // be that one.
        ASSERT_EQ(over.binder->callCount(), 1u);
        EXPECT_TRUE(isCall(over.binder->lastCall(), row.code, IDemoManager::descriptor, row.request));
    }
}

// Implements the operations behind the real BnDemoManager::onTransact. The answers depend on the
// arguments (volume > 100, index * 2), so a reply also shows which value reached the method.
class DemoDouble : public BnDemoManager {
public:
    void disconnect() override { ++disconnects; }
    bool setVolume(uint8_t volume) override {
        lastVolume = volume;
        return volume > 100;
    }
    int32_t getLabel(int32_t index, String8& label) override {
        label = String8("label");
        return index * 2;
    }
    int disconnects = 0;
    // Wider than uint8_t on purpose: -1 is no possible volume and so marks that setVolume has not
    // run.
    int lastVolume = -1;
};

// Builds a request by hand instead of through a proxy, so that a test can send a foreign token, an
// unknown code or a word too wide for its argument.
status_t transactWords(const sp<IBinder>& b, uint32_t code, const String16& token,
                       const std::vector<int32_t>& words, Parcel* reply) {
    Parcel data;
    data.writeInterfaceToken(token);
    for (int32_t w : words) data.writeInt32(w);
    // BBinder::transact rewinds the request before onTransact and the reply after it, so callers
    // can read the reply from its start.
    return b->transact(code, data, reply);
}

TEST(DemoStub, ReadsRequestNarrowsArgumentsAndWritesReply) {
    sp<DemoDouble> stub = new DemoDouble();
    Parcel reply;
    // 0x1C8 is 456. The stub reads it as uint8_t, which leaves 0xC8 (200); that is above 100, so
    // the reply holds 1.
    ASSERT_EQ(transactWords(stub, 2, IDemoManager::descriptor, {0x1C8}, &reply), NO_ERROR);
    EXPECT_EQ(stub->lastVolume, 0xC8) << "uint8 keeps the low 8 bits";
    EXPECT_EQ(reply.readInt32(), 1);

    Parcel labelReply;
    ASSERT_EQ(transactWords(stub, 3, IDemoManager::descriptor, {21}, &labelReply), NO_ERROR);
    // Label before result, the order in which the proxy reads them; 21 * 2 gives 42.
    EXPECT_EQ(labelReply.readString8(), String8("label"));
    EXPECT_EQ(labelReply.readInt32(), 42);

    Parcel bad;
    // Code 1 is a valid operation here, so the -1 comes from the token alone. The handler must not
    // run and nothing may be written to the reply.
    EXPECT_EQ(transactWords(stub, 1, String16("tarvo.IWrong"), {}, &bad), -1);
    EXPECT_EQ(stub->disconnects, 0);
    EXPECT_EQ(bad.dataSize(), 0u);

    Parcel unknown;
    // The operations use codes 1 to 3, so 4 is the first to reach the default case and the binder
    // base.
    EXPECT_EQ(transactWords(stub, 4, IDemoManager::descriptor, {}, &unknown), UNKNOWN_TRANSACTION);
}

// Records both events in one vector, so that a test can check their order as well as their values.
class ClientDouble : public BnDemoManagerClient {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { seen.push_back({1, a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({2, a, b, c});
    }
    // The first element tells the methods apart: 1 for notify, 2 for PostEvent_Template, the same
    // numbers as their transaction codes.
    std::vector<std::array<int32_t, 4>> seen;
};

TEST(DemoCallbackStub, DeliversKnownCodesWarnsOnUnknownRefusesWrongToken) {
    lumo::test::LogCapture log;
    sp<ClientDouble> stub = new ClientDouble();
    Parcel r;
    // A negative value and one beyond 16 bits (65536) show that the arguments keep their full
    // int32 range.
    EXPECT_EQ(transactWords(stub, 1, IDemoManagerClient::descriptor, {7, -1, 65536}, &r), NO_ERROR);
    EXPECT_EQ(transactWords(stub, 2, IDemoManagerClient::descriptor, {1, 2, 3}, &r), NO_ERROR);
    EXPECT_EQ(transactWords(stub, 2, String16("tarvo.IWrong"), {1, 2, 3}, &r), -1);
    EXPECT_EQ(transactWords(stub, 9, IDemoManagerClient::descriptor, {1, 2, 3}, &r),
              UNKNOWN_TRANSACTION);
    ASSERT_EQ(stub->seen.size(), 2u);
    EXPECT_EQ(stub->seen[0], (std::array<int32_t, 4>{1, 7, -1, 65536}));
    EXPECT_EQ(stub->seen[1], (std::array<int32_t, 4>{2, 1, 2, 3}));
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IDemoManagerClient", "Receive unknown code(00000009)\n"),
              1u);
    // One line for all four transactions: only the unknown code 9 is logged, while the wrong token
    // is refused silently.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DemoCallbackProxy, SendsThreeValuesWithItsCode) {
    ProxyOver<IDemoManagerClient> over;
    over.proxy->PostEvent_Template(4, 5, -6);
    EXPECT_TRUE(isCall(over.binder->lastCall(), 2, IDemoManagerClient::descriptor, {4, 5, -6}));
}

// Connection interface: the proxy's client binder reaches the stub, and the
// stub's answer comes back as an operations interface.
class ServiceDouble : public BnDemoManagerService {
public:
    // Keeps the client it was given and returns whatever the test put in `answer`, including null.
    sp<IDemoManager> connect(const sp<IDemoManagerClient>& client) override {
        lastClient = client;
        return answer;
    }
    sp<IDemoManagerClient> lastClient;
    sp<IDemoManager> answer;
};

TEST(DemoConnection, ProxyAndStubCarryClientAndInterfaceBinders) {
    sp<ServiceDouble> service = new ServiceDouble();
    sp<DemoDouble> ops = new DemoDouble();
    service->answer = ops;
    // Built directly, because interface_cast on a local binder would return the service object
    // itself and no parcel would be written.
    sp<IDemoManagerService> proxy = new BpDemoManagerService(service);
    sp<ClientDouble> client = new ClientDouble();

    sp<IDemoManager> got = proxy->connect(client);
    // Within one process a parcel gives back the same local binder, so identity shows that the
    // right object travelled.
    EXPECT_EQ(IInterface::asBinder(got), sp<IBinder>(ops));
    EXPECT_EQ(IInterface::asBinder(service->lastClient), sp<IBinder>(client));

    service->answer = nullptr;
    // A null interface travels as a null binder and comes back as null, not as a proxy over
    // nothing.
    EXPECT_EQ(proxy->connect(client), nullptr);
}

}  // namespace
