// Wire protocol of the database client: requests as the proxies write them,
// and round trips through the real stubs.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <databasemanager/DatabaseSetting.h>
#include <databasemanager/IDatabaseManager.h>
#include <databasemanager/IDatabaseManagerClient.h>
#include <databasemanager/IDatabaseManagerService.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "DatabaseDoubles.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "StdoutCapture.h"

using namespace android;
using dbtest::OpsDouble;
using dbtest::Seen;
using lumo::test::LogCapture;
using lumo::test::ProxyOver;
using lumo::test::RemoteStandIn;
using lumo::test::Reply;

namespace {

const String16 kOther("tarvo.IOther");

std::vector<uint8_t> block(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// A proxy of IDatabaseManager over the real stub of `ops`.
sp<IDatabaseManager> proxyTo(const sp<OpsDouble>& ops) {
    sp<IDatabaseManager> p = interface_cast<IDatabaseManager>(new RemoteStandIn(ops));
    EXPECT_EQ(nullptr, IInterface::asBinder(p)->localBinder());
    return p;
}

TEST(DatabaseProtocol, ProxiesWriteTokenAndArgumentsPerCode) {
    struct Case {
        const char* name;
        uint32_t code;
        std::function<void(IDatabaseManager&)> call;
        std::vector<int32_t> words;
    };
    String8 s;
    const Case cases[] = {
        {"disconnect", 1, [](IDatabaseManager& d) { d.disconnect(); }, {}},
        {"isNativeDatabaseDirty", 2, [](IDatabaseManager& d) { d.isNativeDatabaseDirty(-1); }, {-1}},
        {"clearNativeDatabaseDirty", 3, [](IDatabaseManager& d) { d.clearNativeDatabaseDirty(300); }, {300}},
        {"setDatabaseDirtyByApplication", 4,
         [](IDatabaseManager& d) { d.setDatabaseDirtyByApplication(-32768); }, {-32768}},
        {"setDebugMode", 5, [](IDatabaseManager& d) { d.setDebugMode(true); }, {1}},
        {"getCustomerSqlDbTableName", 6,
         [&](IDatabaseManager& d) { d.getCustomerSqlDbTableName(7, s); }, {7}},
        {"getCustomerSqlDbPathInfo", 7,
         [&](IDatabaseManager& d) { d.getCustomerSqlDbPathInfo(-8, s); }, {-8}},
        {"setRecoveryDbFlag", 8, [](IDatabaseManager& d) { d.setRecoveryDbFlag(true); }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyOver<IDatabaseManager> p;
        c.call(*p.proxy);
        ASSERT_EQ(1u, p.binder->callCount());
        EXPECT_TRUE(lumo::test::isCall(p.binder->lastCall(), c.code, IDatabaseManager::descriptor, c.words));
    }
}

TEST(DatabaseProtocol, RoundTripsThroughTheStub) {
    struct Case {
        const char* name;
        std::function<void(OpsDouble&)> setUp;
        std::function<std::string(IDatabaseManager&)> call;  // what the caller got
        Seen seen;
        std::string result;
    };
    const Case cases[] = {
        {"disconnect", {}, [](IDatabaseManager& d) { d.disconnect(); return std::string(); },
         {"disconnect", {}, {}}, ""},
        {"dirty true", [](OpsDouble& o) { o.dirty = true; },
         [](IDatabaseManager& d) { return std::to_string(d.isNativeDatabaseDirty(-1)); },
         {"isNativeDatabaseDirty", {-1}, {}}, "1"},
        {"dirty false", [](OpsDouble& o) { o.dirty = false; },
         [](IDatabaseManager& d) { return std::to_string(d.isNativeDatabaseDirty(32767)); },
         {"isNativeDatabaseDirty", {32767}, {}}, "0"},
        {"clear dirty", {}, [](IDatabaseManager& d) { d.clearNativeDatabaseDirty(-2); return std::string(); },
         {"clearNativeDatabaseDirty", {-2}, {}}, ""},
        {"dirty by app", {},
         [](IDatabaseManager& d) { d.setDatabaseDirtyByApplication(5); return std::string(); },
         {"setDatabaseDirtyByApplication", {5}, {}}, ""},
        {"debug on", {}, [](IDatabaseManager& d) { d.setDebugMode(true); return std::string(); },
         {"setDebugMode", {1}, {}}, ""},
        {"recovery off", {}, [](IDatabaseManager& d) { d.setRecoveryDbFlag(false); return std::string(); },
         {"setRecoveryDbFlag", {0}, {}}, ""},
        // The implementation fills a string that starts empty; the caller's
        // string is replaced even when the result is false.
        {"table name", {},
         [](IDatabaseManager& d) {
             String8 s("previous");
             bool ok = d.getCustomerSqlDbTableName(3, s);
             return std::string(s.c_str()) + "/" + std::to_string(ok);
         },
         {"getCustomerSqlDbTableName", {3, 0}, {}}, "tbl_main/1"},
        {"path, false", [](OpsDouble& o) { o.named = false; },
         [](IDatabaseManager& d) {
             String8 s("previous");
             bool ok = d.getCustomerSqlDbPathInfo(4, s);
             return std::string(s.c_str()) + "/" + std::to_string(ok);
         },
         {"getCustomerSqlDbPathInfo", {4, 0}, {}}, "/data/db/main.db/0"},
        {"empty name", [](OpsDouble& o) { o.name = String8(); },
         [](IDatabaseManager& d) {
             String8 s("previous");
             bool ok = d.getCustomerSqlDbTableName(0, s);
             return std::string(s.c_str()) + "/" + std::to_string(ok);
         },
         {"getCustomerSqlDbTableName", {0, 0}, {}}, "/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sp<OpsDouble> ops = new OpsDouble();
        if (c.setUp) c.setUp(*ops);
        sp<IDatabaseManager> proxy = proxyTo(ops);
        EXPECT_EQ(c.result, c.call(*proxy));
        EXPECT_EQ(std::vector<Seen>{c.seen}, ops->seen());
    }
}

// The stub keeps the low 16 bits of a database index; a reply word other
// than 0 or 1 still reads as true; a failed call reads false and empty.
TEST(DatabaseProtocol, IndexWidthAndResultReading) {
    struct Cut {
        uint32_t code;
        const char* op;
        int32_t wire, index;
    };
    for (const Cut& c : {Cut{2, "isNativeDatabaseDirty", 0x12345, 0x2345},
                         Cut{3, "clearNativeDatabaseDirty", 0x18000, -32768},
                         Cut{4, "setDatabaseDirtyByApplication", -65535, 1}}) {
        SCOPED_TRACE(c.op);
        sp<OpsDouble> ops = new OpsDouble();
        Parcel data, reply;
        data.writeInterfaceToken(IDatabaseManager::descriptor);
        data.writeInt32(c.wire);
        EXPECT_EQ(NO_ERROR, ops->transact(c.code, data, &reply));
        EXPECT_EQ(std::vector<Seen>{(Seen{c.op, {c.index}, {}})}, ops->seen());
    }

    ProxyOver<IDatabaseManager> p;
    p.binder->setReply(2, Reply::int32s({2}));
    EXPECT_TRUE(p.proxy->isNativeDatabaseDirty(1));

    ProxyOver<IDatabaseManager> failing;
    failing.binder->setReply(Reply::failing(DEAD_OBJECT));
    EXPECT_FALSE(failing.proxy->isNativeDatabaseDirty(1));
    String8 s("previous");
    EXPECT_FALSE(failing.proxy->getCustomerSqlDbTableName(1, s));
    EXPECT_EQ(String8(), s);
}

// Codes 9 and 10 send the caller's parcel as it is and leave the answer in
// the caller's reply parcel.
TEST(DatabaseProtocol, SettingParcelsPassThroughUnchanged) {
    const std::vector<uint8_t> written = block(kVChipSettingSize, 3);
    Parcel set, get;
    ASSERT_EQ(NO_ERROR, writeDatabaseSettingBlock(set, 2, written.data(), kVChipSettingSize));
    ASSERT_EQ(NO_ERROR, writeDatabaseSettingQuery(get, 2, kVChipSettingSize));

    ProxyOver<IDatabaseManager> p;
    Parcel reply;
    p.proxy->setDatabaseSetting(set, &reply);
    p.proxy->getDatabaseSetting(get, &reply);
    std::vector<lumo::test::Call> calls = p.binder->calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_TRUE(lumo::test::isCall(calls[0], 9, lumo::test::parcelBytes(set)));
    EXPECT_TRUE(lumo::test::isCall(calls[1], 10, lumo::test::parcelBytes(get)));

    // Through the stub: the implementation reads after the token and writes
    // the caller's reply.
    sp<OpsDouble> ops = new OpsDouble();
    ops->block = block(kVChipSettingSize, 99);
    sp<IDatabaseManager> proxy = proxyTo(ops);
    Parcel setReply, getReply;
    proxy->setDatabaseSetting(set, &setReply);
    proxy->getDatabaseSetting(get, &getReply);
    EXPECT_EQ(0u, setReply.dataSize());
    std::vector<Seen> seen = ops->seen();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ((Seen{"setDatabaseSetting", {2, kVChipSettingSize}, written}), seen[0]);
    EXPECT_EQ((Seen{"getDatabaseSetting", {2, kVChipSettingSize}, {}}), seen[1]);
    uint8_t record[kVChipSettingSize];
    ASSERT_TRUE(readDatabaseSettingReply(getReply, record, sizeof record));
    EXPECT_EQ(ops->block, std::vector<uint8_t>(record, record + sizeof record));
}

// A setting request built without the token is refused by the stub; the
// proxy does not notice and the caller's reply stays empty.
TEST(DatabaseProtocol, SettingRequestWithoutTokenIsRefused) {
    sp<OpsDouble> ops = new OpsDouble();
    sp<IDatabaseManager> proxy = proxyTo(ops);
    for (uint32_t code : {9u, 10u}) {
        Parcel bare, reply;
        bare.writeInt32(2);
        bare.writeInt32(kVChipSettingSize);
        EXPECT_EQ(-1, ops->transact(code, bare, &reply));
        if (code == 9) proxy->setDatabaseSetting(bare, &reply);
        else proxy->getDatabaseSetting(bare, &reply);
        EXPECT_EQ(0u, reply.dataSize());
        uint8_t record[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(readDatabaseSettingReply(reply, record, sizeof record));
        EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(record, record + 8));
    }
    EXPECT_TRUE(ops->seen().empty());
}

using ClientDouble = lumo::test::KsrvClientDouble<BnDatabaseManagerClient>;

using ConnectDouble = lumo::test::ConnectDouble<BnDatabaseManagerService, IDatabaseManager, IDatabaseManagerClient>;

// Every stub answers -1 to a wrong token and calls nothing; codes it does
// not know go to the binder base, with a warning only from the callback stub.
TEST(DatabaseProtocol, StubsRefuseWrongTokensAndPassUnknownCodesOn) {
    sp<OpsDouble> ops = new OpsDouble();
    sp<ClientDouble> client = new ClientDouble();
    sp<ConnectDouble> service = new ConnectDouble();
    lumo::test::checkStubsRefuseWrongTokens({
        {"operations", ops, 10, nullptr},
        {"callback", client, 2, "IDatabaseManagerClient"},
        {"connection", service, 1, nullptr},
    });
    EXPECT_TRUE(ops->seen().empty());
    EXPECT_TRUE(client->seen.empty());
    EXPECT_EQ(nullptr, service->got.get());
}

// The callback interface: proxy and stub trace lines, and the three values.
TEST(DatabaseProtocol, CallbackTracesAndDelivers) {
    lumo::test::checkKsrvCallbacks<IDatabaseManagerClient, BnDatabaseManagerClient>(true);

    // A wrong token still prints the stub's line; nothing is delivered.
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(kOther);
    data.writeInt32(0);
    data.writeInt32(1);
    data.writeInt32(2);
    lumo::test::StdoutCapture capture;
    EXPECT_EQ(-1, client->transact(1, data, &reply));
    fflush(stdout);
    EXPECT_EQ("Receive NOTIFY_CALLBACK\n", capture.take());
    EXPECT_TRUE(client->seen.empty());

    // The proxy's line comes even when the call fails.
    sp<RemoteStandIn> dead = new RemoteStandIn(client);
    dead->kill();
    lumo::test::StdoutCapture capture2;
    interface_cast<IDatabaseManagerClient>(dead)->PostEvent_Template(1, 2, 3);
    fflush(stdout);
    EXPECT_EQ("Send EVENT_NOTIFY_TEMPLATE\n", capture2.take());
    EXPECT_TRUE(client->seen.empty());
}

// connect carries the client object to the service and the operations
// interface back; no interface comes back as an empty pointer.
TEST(DatabaseProtocol, ConnectCarriesBindersBothWays) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<OpsDouble> ops = new OpsDouble();
    sp<RemoteStandIn> opsRemote = new RemoteStandIn(ops);
    service->answer = interface_cast<IDatabaseManager>(opsRemote);
    sp<IDatabaseManagerService> proxy = interface_cast<IDatabaseManagerService>(new RemoteStandIn(service));
    sp<ClientDouble> client = new ClientDouble();

    sp<IDatabaseManager> got = proxy->connect(client);
    ASSERT_NE(nullptr, got.get());
    EXPECT_EQ(IInterface::asBinder(client), IInterface::asBinder(service->got));
    EXPECT_EQ(sp<IBinder>(opsRemote), IInterface::asBinder(got));
    got->setDebugMode(true);
    EXPECT_EQ(std::vector<Seen>{(Seen{"setDebugMode", {1}, {}})}, ops->seen());

    service->answer = nullptr;
    EXPECT_EQ(nullptr, proxy->connect(client).get());
}

// The reader of a read reply starts from a zeroed record and copies at most
// the record's size, fewer when the size word is smaller; the block reader
// takes the block of the stated size. Both refuse ok 0, negative sizes and
// missing bytes.
TEST(DatabaseSetting, ReplyReaderBoundsTheBlock) {
    struct Case {
        const char* name;
        int32_t ok, size;
        size_t bytes;  // raw bytes actually in the reply
        bool recordRead, blockRead;
    };
    const size_t kRecord = 32;
    const Case cases[] = {
        {"exact", 1, 32, 32, true, true},
        {"longer block, record filled only", 1, 41, 41, true, true},
        {"shorter block, rest of the record zero", 1, 18, 18, true, true},
        {"size 0", 1, 0, 0, true, true},
        {"ok 0", 0, 32, 32, false, false},
        {"negative size", 1, -1, 32, false, false},
        {"size claims more than sent", 1, 32, 12, false, false},
        {"short size claims more than sent", 1, 20, 12, false, false},
        {"huge size, record's worth sent", 1, 0x7fffffff, 32, true, false},
        {"empty reply", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel reply;
        const std::vector<uint8_t> sent = block(c.bytes, 1);
        if (c.bytes > 0 || c.ok != 0) {
            reply.writeInt32(c.ok);
            reply.writeInt32(c.size);
            reply.write(sent.data(), sent.size());
        }
        reply.setDataPosition(0);
        std::vector<uint8_t> record(kRecord + 8, 0xee);  // 8 guard bytes past the record
        EXPECT_EQ(c.recordRead, readDatabaseSettingReply(reply, record.data(), kRecord));
        std::vector<uint8_t> expect(kRecord, 0);
        if (c.recordRead) {
            const size_t n = std::min<size_t>(kRecord, size_t(c.size));
            std::copy(sent.begin(), sent.begin() + long(n), expect.begin());
        }
        expect.resize(kRecord + 8, 0xee);
        EXPECT_EQ(expect, record);

        reply.setDataPosition(0);
        std::vector<uint8_t> whole = {9, 9, 9};
        EXPECT_EQ(c.blockRead, readDatabaseSettingBlock(reply, &whole));
        if (c.blockRead) {
            EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + c.size), whole);
        } else {
            EXPECT_TRUE(whole.empty());
        }
    }
}

}  // namespace
