// The binder layer between real processes: a service in a child process,
// reached through the service manager.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"
#include "TestService.h"
#include "TransferBlock.h"

using namespace android;
using namespace transporttest;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

namespace {

// Answers CB_ADD like the service's own object and records where it ran.
class Callback : public BBinder {
public:
    explicit Callback(std::atomic<bool>* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~Callback() override {
        if (mDestroyed) *mDestroyed = true;
    }
    std::atomic<int> events{0};
    std::atomic<pthread_t> ranOn{};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        ranOn = pthread_self();
        if (code == CB_ADD) return reply->writeInt32(data.readInt32() + 1000);
        if (code == CB_EVENT) {
            ++events;
            return OK;
        }
        if (code == CB_ECHO) return reply->appendFrom(&data, 0, data.dataSize());
        return BBinder::onTransact(code, data, reply, flags);
    }

private:
    std::atomic<bool>* mDestroyed;
};

class Recipient : public IBinder::DeathRecipient {
public:
    void binderDied(const wp<IBinder>& who) override {
        std::lock_guard<std::mutex> g(mLock);
        died.push_back(who.unsafe_get());
        onPool.push_back(pthread_self() != mainThread);
    }
    std::vector<IBinder*> deaths() {
        std::lock_guard<std::mutex> g(mLock);
        return died;
    }
    pthread_t mainThread = pthread_self();
    std::vector<bool> onPool;

private:
    std::mutex mLock;
    std::vector<IBinder*> died;
};

class TransportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }

    void SetUp() override {
        mChild = ChildProcess::startRole("service");
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService(kServiceName));
        mService = defaultServiceManager()->getService(String16(kServiceName));
        ASSERT_NE(mService, nullptr);
        ASSERT_NE(mService->remoteBinder(), nullptr);
    }

    void TearDown() override {
        mService.clear();
        mChild.reset();  // killed
        BinderEnv::shared().waitForServiceGone(kServiceName);
    }

    status_t call(uint32_t code, Parcel& data, Parcel* reply, uint32_t flags = 0) {
        return mService->transact(code, data, reply, flags);
    }

    // A second service, "transport.small", whose pool has `maxThreads` as its
    // maximum; null when it does not come up.
    sp<IBinder> startSmallService(const char* maxThreads, std::unique_ptr<ChildProcess>* child) {
        *child = ChildProcess::startRole("service", {"transport.small", maxThreads});
        if (!*child || !BinderEnv::shared().waitForService("transport.small")) return nullptr;
        return defaultServiceManager()->getService(String16("transport.small"));
    }

    int32_t callInt(uint32_t code, int32_t arg) {
        Parcel data, reply;
        data.writeInt32(arg);
        EXPECT_EQ(call(code, data, &reply), OK);
        return reply.readInt32();
    }

    std::unique_ptr<ChildProcess> mChild;
    sp<IBinder> mService;
};

TEST_F(TransportTest, EveryParcelTypeRoundTrips) {
    sp<IBinder> local = new Callback;
    const uint8_t raw3[3] = {1, 2, 3};
    std::vector<uint8_t> raw2593(2593);
    for (size_t i = 0; i < raw2593.size(); ++i) raw2593[i] = uint8_t(i * 7);

    Parcel data, reply;
    data.writeInterfaceToken(String16("test.token"));
    data.writeInt32(-5);
    data.writeUint32(0xfffffff0u);
    data.writeInt64(-1234567890123LL);
    data.writeFloat(1.5f);
    data.writeDouble(-2.25);
    data.writeBool(true);
    data.writeCString("cstr");
    data.writeString8(String8("utf8 ü"));
    data.writeString16(String16("utf16"));
    data.write(raw3, sizeof raw3);
    data.write(raw2593.data(), raw2593.size());
    data.writeStrongBinder(nullptr);
    data.writeStrongBinder(local);
    data.setDataPosition(data.dataSize());  // the whole parcel goes whatever the position
    ASSERT_EQ(call(ECHO, data, &reply), OK);

    EXPECT_EQ(reply.dataPosition(), 0u);
    EXPECT_EQ(reply.dataSize(), data.dataSize());
    EXPECT_TRUE(reply.enforceInterface(String16("test.token")));
    EXPECT_EQ(reply.readInt32(), -5);
    EXPECT_EQ(reply.readUint32(), 0xfffffff0u);
    EXPECT_EQ(reply.readInt64(), -1234567890123LL);
    EXPECT_EQ(reply.readFloat(), 1.5f);
    EXPECT_EQ(reply.readDouble(), -2.25);
    EXPECT_TRUE(reply.readBool());
    EXPECT_STREQ(reply.readCString(), "cstr");
    EXPECT_EQ(reply.readString8(), String8("utf8 ü"));
    EXPECT_EQ(reply.readString16(), String16("utf16"));
    uint8_t back3[3] = {};
    EXPECT_EQ(reply.read(back3, 3), OK);
    EXPECT_EQ(memcmp(back3, raw3, 3), 0);
    std::vector<uint8_t> back(raw2593.size());
    EXPECT_EQ(reply.read(back.data(), back.size()), OK);
    EXPECT_EQ(back, raw2593);
    EXPECT_EQ(reply.readStrongBinder(), nullptr);
    EXPECT_EQ(reply.readStrongBinder(), local);  // came home: the local object itself
    EXPECT_EQ(reply.dataAvail(), 0u);
}

TEST_F(TransportTest, LargestParcelCrossesWhole) {
    std::vector<uint8_t> big(Parcel::kMaxDataSize - 4);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 131 + (i >> 12));
    Parcel data, reply;
    ASSERT_EQ(data.write(big.data(), big.size()), OK);
    ASSERT_EQ(call(ECHO, data, &reply), OK);
    std::vector<uint8_t> back(big.size());
    ASSERT_EQ(reply.read(back.data(), back.size()), OK);
    EXPECT_TRUE(back == big);
}

// Each binder record may make the receiver send an acquire: a call carries
// at most 256 objects; at the bound it crosses whole, past it it is refused
// before anything is sent.
TEST_F(TransportTest, ACallCarriesAtMost256Objects) {
    sp<IBinder> local = new Callback;
    for (int count : {256, 257}) {
        SCOPED_TRACE(count);
        Parcel data, reply;
        for (int i = 0; i < count; ++i) data.writeStrongBinder(local);
        if (count == 256) {
            ASSERT_EQ(call(ECHO, data, &reply), OK);
            for (int i = 0; i < count; ++i) ASSERT_EQ(reply.readStrongBinder(), local) << i;
        } else {
            EXPECT_EQ(call(ECHO, data, &reply), BAD_VALUE);
        }
    }
    EXPECT_EQ(callInt(STATUS, 0), 77);  // the connection is intact
}

TEST_F(TransportTest, FileDescriptorCrosses) {
    int fd = memfd_create("fdtest", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "through the socket", 18), 18);
    Parcel data, reply;
    data.writeFileDescriptor(fd, true);
    ASSERT_EQ(call(READ_FD, data, &reply), OK);
    EXPECT_EQ(reply.readString8(), String8("through the socket"));
}

TEST_F(TransportTest, OnlyNegativeStubStatusesCarry) {
    struct Case {
        int32_t stubStatus;
        status_t expected;
        bool replyData;
    };
    const Case cases[] = {
        {-1, -1, false},
        {UNKNOWN_TRANSACTION, UNKNOWN_TRANSACTION, false},
        {0, OK, true},
        {1, OK, true},
        {42, OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stubStatus);
        Parcel data, reply;
        reply.writeInt32(5);  // stale content must go
        data.writeInt32(c.stubStatus);
        EXPECT_EQ(call(STATUS, data, &reply), c.expected);
        EXPECT_EQ(reply.dataSize(), c.replyData ? 4u : 0u);
        if (c.replyData) {
            EXPECT_EQ(reply.readInt32(), 77);
        }
    }
    Parcel data, reply;
    EXPECT_EQ(call(0x00ffff00, data, &reply), UNKNOWN_TRANSACTION);  // BBinder's default
}

TEST_F(TransportTest, BindersTravelBothWays) {
    Parcel data, reply;
    ASSERT_EQ(call(GET_OPS, data, &reply), OK);
    sp<IBinder> ops = reply.readStrongBinder();
    ASSERT_NE(ops, nullptr);
    ASSERT_NE(ops->remoteBinder(), nullptr);

    // The same remote object reads as the same proxy.
    Parcel again;
    ASSERT_EQ(call(GET_OPS, data, &again), OK);
    EXPECT_EQ(again.readStrongBinder(), ops);

    // Calls on the received proxy, and the proxy sent home reads as the local object.
    Parcel d, r;
    d.writeInt32(4);
    ASSERT_EQ(ops->transact(CB_ADD, d, &r), OK);
    EXPECT_EQ(r.readInt32(), 5);
    Parcel isOps, isOpsReply;
    isOps.writeStrongBinder(ops);
    ASSERT_EQ(call(IS_OPS, isOps, &isOpsReply), OK);
    EXPECT_EQ(isOpsReply.readInt32(), 1);

    // A third process (the service manager) passes the service on: same proxy.
    EXPECT_EQ(defaultServiceManager()->checkService(String16(kServiceName)), mService);
    EXPECT_EQ(mService->getInterfaceDescriptor(), String16());
    EXPECT_EQ(mService->pingBinder(), OK);
}

TEST_F(TransportTest, NestedCallbackRunsOnTheWaitingThread) {
    sp<Callback> cb = new Callback;
    Parcel data, reply;
    data.writeStrongBinder(cb);
    data.writeInt32(7);
    ASSERT_EQ(call(CALL_BACK, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 7 + 1000 + 1);
    EXPECT_TRUE(pthread_equal(cb->ranOn.load(), pthread_self()));
}

// A small request is used by the service where it was read; the replies of
// its calls back to us come in on the same connection meanwhile, also more
// than one read's room.
TEST_F(TransportTest, ARequestKeepsItsBytesWhileItsServiceCallsBackOnItsConnection) {
    sp<Callback> cb = new Callback;
    {
        Parcel data, reply;
        data.writeStrongBinder(cb);
        ASSERT_EQ(call(KEEP, data, &reply), OK);
    }
    struct Row {
        int32_t callbacks;
        int32_t callbackBytes;
        size_t requestBytes;
    };
    for (const Row& row : {Row{1, 4, 24}, Row{9, 5000, 700}, Row{3, 12000, 3000}}) {
        SCOPED_TRACE(row.callbacks);
        Parcel data, reply;
        data.writeInt32(row.callbacks);
        data.writeInt32(row.callbackBytes);
        std::vector<uint8_t> bytes(row.requestBytes);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + row.callbacks);
        data.write(bytes.data(), bytes.size());
        ASSERT_EQ(call(CALL_KEPT_ECHO, data, &reply), OK);
        ASSERT_EQ(reply.dataSize(), data.dataSize());
        EXPECT_EQ(memcmp(reply.data(), data.data(), data.dataSize()), 0);
    }
}

// A pool thread waits on a connection it served for a while, then leaves it
// to the epoll set again: calls after each such pause are served, one-way
// ones among them.
TEST_F(TransportTest, AConnectionLeftIdleIsServedAgain) {
    for (int32_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Parcel data;
        data.writeInt32(round);
        ASSERT_EQ(call(ONEWAY_BUMP, data, nullptr, IBinder::FLAG_ONEWAY), OK);
        EXPECT_EQ(callInt(ECHO, 40 + round), 40 + round);
        EXPECT_EQ(callInt(BUMPS, 0), round);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the thread's wait
    }
}

// A stub that writes past the end of its request gets a copy of its own; the
// frames read behind it are untouched.
TEST_F(TransportTest, AStubGrowingItsRequestDisturbsNoLaterCall) {
    constexpr int32_t kCalls = 64;
    for (int32_t i = 0; i < kCalls; ++i) {
        Parcel data;
        data.writeInt32(i);
        ASSERT_EQ(call(GROW_BUMP, data, nullptr, IBinder::FLAG_ONEWAY), OK);
    }
    EXPECT_EQ(callInt(BUMPS, 0), kCalls);
}

// A one-way call's service may write a reply anyway: what it wrote, objects
// included, is gone before the next call, whose reply is as new.
TEST_F(TransportTest, AReplyWrittenToAOneWayCallIsGoneBeforeTheNext) {
    constexpr int32_t kCalls = 48;
    for (int32_t i = 0; i < kCalls; ++i) {
        Parcel data;
        data.writeInt32(i + 5);
        ASSERT_EQ(call(REPLY_BUMP, data, nullptr, IBinder::FLAG_ONEWAY), OK);
    }
    EXPECT_EQ(callInt(BUMPS, 0), kCalls);
}

// Child without a pool: the service calls it back while serving its call, and
// the callback calls the service again; all of it on the one waiting thread.
LUMO_CHILD_ROLE(callback_without_pool) {
    sp<IBinder> svc = defaultServiceManager()->getService(String16(kServiceName));
    if (svc == nullptr) return 2;
    class Nested : public BBinder {
    public:
        explicit Nested(const sp<IBinder>& s) : svc(s) {}
        sp<IBinder> svc;
        pthread_t ranOn{};

    protected:
        status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                            uint32_t flags) override {
            if (code != CB_ADD) return BBinder::onTransact(code, data, reply, flags);
            ranOn = pthread_self();
            Parcel d, r;
            d.writeInt32(3);
            int32_t inner = svc->transact(STATUS, d, &r) == OK ? r.readInt32() : -1;
            return reply->writeInt32(data.readInt32() + inner * 10);
        }
    };
    sp<Nested> cb = new Nested(svc);
    for (int32_t n : {5, 9}) {
        Parcel data, reply;
        data.writeStrongBinder(cb);
        data.writeInt32(n);
        if (svc->transact(CALL_BACK, data, &reply) != OK) return 3;
        if (reply.readInt32() != n + 770 + 1) return 4;
        if (!pthread_equal(cb->ranOn, pthread_self())) return 5;
    }
    return 0;
}

// Child: argv[1] threads, each calling the service (argv[2], default the
// test's) with a callback that never returns (the service's thread waits on
// it for good).
LUMO_CHILD_ROLE(callback_hog) {
    sp<IBinder> svc =
        defaultServiceManager()->getService(String16(argc > 2 ? argv[2] : kServiceName));
    if (svc == nullptr) return 2;
    class Never : public BBinder {
    protected:
        status_t onTransact(uint32_t, const Parcel&, Parcel*, uint32_t) override {
            for (;;) pause();
        }
    };
    sp<IBinder> cb = new Never;
    for (int i = 0; i < atoi(argv[1]); ++i) {
        std::thread([svc, cb] {
            Parcel data, reply;
            data.writeStrongBinder(cb);
            data.writeInt32(1);
            svc->transact(CALL_BACK, data, &reply);
        }).detach();
    }
    for (;;) pause();
}

TEST_F(TransportTest, APeerThatNeverAnswersHoldsOnlyItsShareOfThePool) {
    auto hog = ChildProcess::startRole("callback_hog", {"24"});  // more than the pool's 16
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto answered = std::make_shared<std::atomic<int>>(0);
    for (int t = 0; t < 4; ++t) {
        std::thread([answered, svc = mService, t] {
            Parcel data, reply;
            data.writeInt32(t);
            if (svc->transact(STATUS, data, &reply) == OK && reply.readInt32() == 77) ++*answered;
        }).detach();
    }
    EXPECT_TRUE(waitUntil([&] { return answered->load() == 4; }, 3000));
}

TEST_F(TransportTest, CallbackReachesAClientWithoutAPool) {
    auto child = ChildProcess::startRole("callback_without_pool");
    EXPECT_EQ(child->wait(), 0);
}

TEST_F(TransportTest, OneWayCallsArriveInOrderBeforeALaterCall) {
    for (int i = 0; i < 200; ++i) {
        Parcel data;
        ASSERT_EQ(call(ONEWAY_BUMP, data, nullptr, IBinder::FLAG_ONEWAY), OK);
    }
    Parcel data, reply;
    ASSERT_EQ(call(BUMPS, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 200);
}

// Far more one-way calls than the connection's queue holds, to a live
// service slower than the caller: the caller waits for room; the service is
// not taken for dead.
TEST_F(TransportTest, AOneWayFloodToASlowServiceIsHeldBackNotDropped) {
    constexpr int kCalls = 20000;
    sp<Recipient> r = new Recipient;
    ASSERT_EQ(mService->linkToDeath(r), OK);
    for (int i = 0; i < kCalls; ++i) {
        Parcel data;
        data.writeInt32(i);
        ASSERT_EQ(call(SLOW_IN_ORDER, data, nullptr, IBinder::FLAG_ONEWAY), OK) << "call " << i;
    }
    Parcel data, reply;
    ASSERT_EQ(call(IN_ORDER, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), kCalls);
    EXPECT_EQ(reply.readInt32(), 0) << "out of order";
    EXPECT_TRUE(r->deaths().empty());
    EXPECT_EQ(mService->unlinkToDeath(r), OK);
}

// Sizes of the transfer blocks mapped in process `pid`, in the order listed.
std::vector<size_t> transferBlocksOf(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<size_t> sizes;
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("memfd:binder-transfer") == std::string::npos) continue;
        unsigned long long from = 0, to = 0;
        if (sscanf(line.c_str(), "%llx-%llx", &from, &to) == 2) sizes.push_back(size_t(to - from));
    }
    return sizes;
}

// Appends n bytes of pattern `seed`, each as at its offset in the parcel.
void writePattern(Parcel& p, int32_t seed, size_t n) {
    const size_t at = p.dataSize();
    std::vector<uint8_t> bytes(n);
    for (size_t k = 0; k < n; ++k) bytes[k] = patternByte(seed, at + k);
    p.write(bytes.data(), n);
}

// Large bodies go through each side's transfer block, the block grows with
// the body (the old mapping going), and both ways every byte comes back.
TEST_F(TransportTest, LargeBodiesCrossWholeBothWaysAsTheirBlocksGrow) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t min = transport::kBlockBodyMin;
    struct Row {
        size_t bytes;
        size_t blockBody;  // of each side's block after the call; 0 for none
    } rows[] = {
        {min - 4, 0},                 // just below: the socket's
        {min, min},                   // at the threshold
        {min + 4096 + 12, 2 * min},   // a second, larger body: a new block
        {300 * 1024 + 8, 8 * min},    // and a third
        {Parcel::kMaxDataSize, Parcel::kMaxDataSize},
        {min + 20, Parcel::kMaxDataSize},  // a smaller one keeps the largest block
    };
    int32_t seed = 11;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        Parcel data, reply;
        writePattern(data, ++seed, row.bytes);
        ASSERT_EQ(call(COMPLEMENT, data, &reply), OK);
        ASSERT_EQ(reply.dataSize(), row.bytes);
        const uint8_t* back = reply.data();
        size_t wrong = 0;
        for (size_t k = 0; k < row.bytes; ++k) wrong += back[k] != uint8_t(~patternByte(seed, k));
        EXPECT_EQ(wrong, 0u);
        const std::vector<size_t> blocks = transferBlocksOf(mChild->pid());
        if (row.blockBody == 0)
            EXPECT_TRUE(blocks.empty());
        else
            EXPECT_EQ(blocks, std::vector<size_t>(2, page + row.blockBody))
                << "its own and ours, one each";
    }
}

// Large one-way bodies sent faster than the service copies them out: while
// its block is busy a body takes the socket, and every body arrives whole and
// in order, the first two sent while the service reads nothing at all.
TEST_F(TransportTest, LargeOneWayBodiesArriveWholeAndInOrderWhileTheBlockIsBusy) {
    EXPECT_EQ(callInt(ECHO, 5), 5);  // connected
    auto state = [&] {
        std::ifstream stat("/proc/" + std::to_string(mChild->pid()) + "/stat");
        std::string pid, name, st;
        stat >> pid >> name >> st;
        return st;
    };
    const size_t sizes[] = {96 * 1024, 64 * 1024 + 4, Parcel::kMaxDataSize - 4, 200 * 1024};
    constexpr int32_t kCalls = 40;
    for (int32_t i = 0; i < kCalls; ++i) {
        if (i == 0) {
            kill(mChild->pid(), SIGSTOP);
            ASSERT_TRUE(waitUntil([&] { return state() == "T"; }));
        }
        // Both fit the socket's buffer whole: the block's body and the next one.
        const size_t n = i < 2 ? 96 * 1024 : sizes[i % 4];
        Parcel data;
        data.writeInt32(i);
        writePattern(data, i, n);
        ASSERT_EQ(call(PATTERN_IN_ORDER, data, nullptr, IBinder::FLAG_ONEWAY), OK) << i;
        if (i == 1) kill(mChild->pid(), SIGCONT);
    }
    Parcel data, reply;
    ASSERT_EQ(call(IN_ORDER, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), kCalls);
    EXPECT_EQ(reply.readInt32(), 0) << "out of order or garbled";
}

// A service that takes nothing for the caller's whole wait: that call fails,
// the service stays alive and gets what was sent before it once it reads.
TEST_F(TransportTest, AOneWayCallToAStoppedServiceFailsAtTheBoundWithoutADeath) {
    sp<Recipient> r = new Recipient;
    ASSERT_EQ(mService->linkToDeath(r), OK);
    ASSERT_EQ(kill(mChild->pid(), SIGSTOP), 0);
    int sent = 0;
    status_t st = OK;
    auto start = std::chrono::steady_clock::now();
    while (st == OK && sent < 100000) {
        Parcel data;
        data.writeInt32(sent);
        st = call(SLOW_IN_ORDER, data, nullptr, IBinder::FLAG_ONEWAY);
        if (st == OK) ++sent;
    }
    auto waited = std::chrono::steady_clock::now() - start;
    kill(mChild->pid(), SIGCONT);
    EXPECT_EQ(st, FAILED_TRANSACTION);
    EXPECT_GE(waited, std::chrono::seconds(4));
    Parcel data, reply;
    ASSERT_EQ(call(IN_ORDER, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), sent);
    EXPECT_EQ(reply.readInt32(), 0) << "out of order";
    EXPECT_TRUE(r->deaths().empty());
}

TEST_F(TransportTest, ConcurrentCallersDoNotDisturbEachOther) {
    constexpr int kThreads = 8;
    constexpr int kCalls = 10;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                Parcel data, reply;
                int32_t v = t * 1000 + i;
                data.writeInt32(v);
                if (mService->transact(SLOW_DOUBLE, data, &reply) != OK || reply.readInt32() != 2 * v)
                    ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    Parcel data, reply;
    ASSERT_EQ(call(MAX_PARALLEL, data, &reply), OK);
    EXPECT_GE(reply.readInt32(), 2);  // the service's pool serves several at once
}

// Beyond its share of the pool a peer's calls run on overflow threads while
// those are free, rather than one after another.
TEST_F(TransportTest, OnePeersCallsBeyondItsShareRunAtOnce) {
    constexpr int kThreads = 12;  // three times the share
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                Parcel data, reply;
                data.writeInt32(t);
                call(SLOW_DOUBLE, data, &reply);
            }
        });
    }
    for (auto& th : threads) th.join();
    Parcel data, reply;
    ASSERT_EQ(call(MAX_PARALLEL, data, &reply), OK);
    EXPECT_GT(reply.readInt32(), 4);
}

// Child: one call to service argv[1], then its connection stays, quiet, and
// "transport.quiet.ready" is published. The call comes once the service's
// threads are back from waiting on the connections of the look-ups.
LUMO_CHILD_ROLE(quiet_caller) {
    sp<IBinder> svc = defaultServiceManager()->getService(String16(argv[1]));
    if (svc == nullptr) return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Parcel data, reply;
    data.writeInt32(1);
    if (svc->transact(STATUS, data, &reply) != OK) return 3;
    ProcessState::self()->startThreadPool();  // answers the test's look-up of the marker
    if (defaultServiceManager()->addService(String16("transport.quiet.ready"), new BBinder) != OK)
        return 4;
    for (;;) pause();
}

// The thread that waits on a quiet connection for its next call is not one
// the pool's maximum counts: another process's calls still get them all.
TEST_F(TransportTest, AQuietConnectionsThreadLeavesThePoolItsThreads) {
    // A pool of two threads and one beyond: a process's share is two, and
    // three of its calls can run at once.
    std::unique_ptr<ChildProcess> small;
    sp<IBinder> svc = startSmallService("0", &small);
    ASSERT_NE(svc, nullptr);
    auto quiet = ChildProcess::startRole("quiet_caller", {"transport.small"});
    ASSERT_TRUE(BinderEnv::shared().waitForService("transport.quiet.ready"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([svc, t] {
            for (int i = 0; i < 20; ++i) {
                Parcel data, reply;
                data.writeInt32(t);
                svc->transact(SLOW_DOUBLE, data, &reply);
            }
        });
    }
    for (auto& th : threads) th.join();
    Parcel data, reply;
    ASSERT_EQ(svc->transact(MAX_PARALLEL, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 3);
    quiet.reset();
    small.reset();
    EXPECT_TRUE(BinderEnv::shared().waitForServiceGone("transport.quiet.ready"));
    EXPECT_TRUE(BinderEnv::shared().waitForServiceGone("transport.small"));
}

// Two connections of this process left quiet after a call, while another
// process holds the threads beyond the shares: only one of the two is waited
// on with no limit, so this process's next call, held back for its share,
// is still passed on.
TEST_F(TransportTest, ACallHeldBackForItsShareIsServedWhileItsOtherConnectionsAreQuiet) {
    // A process's share is two threads, and two are beyond the shares.
    std::unique_ptr<ChildProcess> small;
    sp<IBinder> svc = startSmallService("1", &small);
    ASSERT_NE(svc, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the look-up's wait is over
    std::promise<void> end;
    std::shared_future<void> ended = end.get_future().share();
    std::vector<std::thread> quiet;
    for (int i = 0; i < 2; ++i) {
        std::promise<void> called;
        std::future<void> calledFuture = called.get_future();
        quiet.emplace_back([svc, ended, called = std::move(called)]() mutable {
            Parcel data, reply;
            data.writeInt32(1);
            svc->transact(SLOW_DOUBLE, data, &reply);
            called.set_value();
            ended.wait();  // the thread, and so its connection, stays
        });
        calledFuture.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto others = ChildProcess::startRole("callback_hog", {"4", "transport.small"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    std::atomic<bool> answered{false};
    std::thread next([&] {
        Parcel data, reply;
        data.writeInt32(5);
        answered = svc->transact(STATUS, data, &reply) == OK && reply.readInt32() == 77;
    });
    EXPECT_TRUE(waitUntil([&] { return answered.load(); }, 3000));
    end.set_value();  // their connections end: a call held back is passed on then
    for (auto& th : quiet) th.join();
    next.join();
    others.reset();
    small.reset();
    EXPECT_TRUE(BinderEnv::shared().waitForServiceGone("transport.small"));
}

TEST_F(TransportTest, CallingIdentityIsTheCaller) {
    Parcel data, reply;
    ASSERT_EQ(call(CALLER, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), getpid());
    EXPECT_EQ(static_cast<uid_t>(reply.readInt32()), geteuid());
    EXPECT_EQ(IPCThreadState::self()->getCallingPid(), getpid());
}

TEST_F(TransportTest, DeathNoticesOncePerLinkedRecipient) {
    Parcel data, reply;
    ASSERT_EQ(call(GET_OPS, data, &reply), OK);
    sp<IBinder> ops = reply.readStrongBinder();
    ASSERT_NE(ops, nullptr);

    sp<Recipient> a = new Recipient, b = new Recipient, gone = new Recipient;
    int cookie = 0;
    ASSERT_EQ(mService->linkToDeath(a), OK);
    ASSERT_EQ(mService->linkToDeath(b, &cookie), OK);
    ASSERT_EQ(mService->linkToDeath(gone), OK);
    ASSERT_EQ(ops->linkToDeath(a), OK);  // one recipient on two binders
    EXPECT_EQ(mService->unlinkToDeath(gone), OK);
    EXPECT_EQ(mService->unlinkToDeath(b), NAME_NOT_FOUND);  // cookie differs
    wp<IBinder::DeathRecipient> out;
    ASSERT_EQ(mService->unlinkToDeath(b, &cookie, 0, &out), OK);
    EXPECT_EQ(out.unsafe_get(), b.get());
    ASSERT_EQ(mService->linkToDeath(b, &cookie), OK);

    mChild->kill();
    ASSERT_TRUE(waitUntil([&] { return a->deaths().size() == 2 && b->deaths().size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // nothing more comes
    std::vector<IBinder*> da = a->deaths();
    ASSERT_EQ(da.size(), 2u);
    EXPECT_TRUE((da[0] == mService.get() && da[1] == ops.get()) ||
                (da[1] == mService.get() && da[0] == ops.get()));
    EXPECT_EQ(b->deaths(), std::vector<IBinder*>{mService.get()});
    EXPECT_TRUE(gone->deaths().empty());
    EXPECT_EQ(a->onPool, (std::vector<bool>{true, true}));

    EXPECT_FALSE(mService->isBinderAlive());
    EXPECT_EQ(mService->linkToDeath(a), DEAD_OBJECT);
    Parcel d2, r2;
    r2.writeInt32(1);
    EXPECT_EQ(call(ECHO, d2, &r2), DEAD_OBJECT);
    EXPECT_EQ(r2.dataSize(), 0u);
    // Its entry leaves the service manager.
    EXPECT_TRUE(BinderEnv::shared().waitForServiceGone(kServiceName));
}

TEST_F(TransportTest, PeerKeepsALocalObjectAliveUntilItDropsOrDies) {
    std::atomic<bool> destroyed{false};
    {
        sp<IBinder> cb = new Callback(&destroyed);
        Parcel data, reply;
        data.writeStrongBinder(cb);
        ASSERT_EQ(call(KEEP, data, &reply), OK);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(destroyed);  // the service holds it
    Parcel n, nr;
    n.writeInt32(1);
    ASSERT_EQ(call(NOTIFY_KEPT, n, &nr), OK);
    Parcel data, reply;
    ASSERT_EQ(call(DROP, data, &reply), OK);
    EXPECT_TRUE(waitUntil([&] { return destroyed.load(); }));

    std::atomic<bool> destroyed2{false};
    {
        sp<IBinder> cb = new Callback(&destroyed2);
        Parcel d, r;
        d.writeStrongBinder(cb);
        ASSERT_EQ(call(KEEP, d, &r), OK);
    }
    mChild->kill();
    EXPECT_TRUE(waitUntil([&] { return destroyed2.load(); }));
}

// Records which thread let it go.
class Marked : public BBinder {
public:
    struct Seen {
        std::atomic<bool> gone{false};
        std::atomic<pthread_t> by{};
    };
    explicit Marked(Seen* seen) : mSeen(seen) {}
    ~Marked() override {
        mSeen->by = pthread_self();
        mSeen->gone = true;
    }

private:
    Seen* mSeen;
};

// Hands the service a new Marked object, which it lets go at once.
void handDropped(const sp<IBinder>& service, Marked::Seen* seen) {
    sp<IBinder> cb = new Marked(seen);
    Parcel data, reply;
    data.writeStrongBinder(cb);
    ASSERT_EQ(service->transact(IS_OPS, data, &reply), OK);
    ASSERT_EQ(reply.readInt32(), 0);
}

// What the service lets go of once it answered a call comes back with its
// next reply, taken by the calling thread, and through the pool when no call
// follows.
TEST_F(TransportTest, ObjectsTheServiceDropsAreReleasedWithItsNextReply) {
    constexpr int kCalls = 20;
    std::vector<Marked::Seen> seen(kCalls);
    int withReply = 0;
    for (int i = 0; i < kCalls; ++i) {
        handDropped(mService, &seen[i]);
        if (HasFatalFailure()) return;
        if (i > 0 && seen[i - 1].gone && pthread_equal(seen[i - 1].by, pthread_self())) ++withReply;
    }
    for (int i = 0; i < kCalls; ++i)
        ASSERT_TRUE(waitUntil([&] { return seen[i].gone.load(); })) << "object " << i;
    // Nearly all: a pool thread that left the connection between two calls
    // sends what it holds the usual way.
    EXPECT_GE(withReply, (kCalls - 1) * 3 / 4);

    // A kept one stays.
    std::atomic<bool> kept{false};
    {
        sp<IBinder> cb = new Callback(&kept);
        Parcel data, reply;
        data.writeStrongBinder(cb);
        ASSERT_EQ(call(KEEP, data, &reply), OK);
    }
    EXPECT_FALSE(kept);
    Parcel data, reply;
    ASSERT_EQ(call(DROP, data, &reply), OK);
    EXPECT_TRUE(waitUntil([&] { return kept.load(); }));
}

// Several objects let go at once go back together, each of them, with the
// next reply.
TEST_F(TransportTest, ObjectsTheServiceDropsTogetherAreAllReleased) {
    constexpr int kCalls = 12;
    constexpr int kPerCall = 3;
    std::vector<Marked::Seen> seen(kCalls * kPerCall);
    int withReply = 0;
    for (int i = 0; i < kCalls; ++i) {
        {
            Parcel data, reply;
            for (int j = 0; j < kPerCall; ++j)
                data.writeStrongBinder(sp<IBinder>(new Marked(&seen[i * kPerCall + j])));
            ASSERT_EQ(call(IS_OPS, data, &reply), OK);
        }
        if (i == 0) continue;
        bool all = true;
        for (int j = 0; j < kPerCall; ++j) {
            const Marked::Seen& s = seen[(i - 1) * kPerCall + j];
            all = all && s.gone && pthread_equal(s.by, pthread_self());
        }
        if (all) ++withReply;
    }
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_TRUE(waitUntil([&] { return seen[i].gone.load(); })) << "object " << i;
    EXPECT_GE(withReply, (kCalls - 1) * 3 / 4);
}

// An object handed over call after call is counted for each handing: its
// proxy there, let go and made again each time, holds one reference while
// it is kept, and none once it is dropped.
TEST_F(TransportTest, AnObjectHandedAgainAndAgainIsCountedEachTime) {
    std::atomic<bool> gone{false};
    {
        sp<IBinder> cb = new Callback(&gone);
        for (int i = 0; i < 6; ++i) {
            Parcel data, reply;
            data.writeStrongBinder(cb);
            ASSERT_EQ(call(IS_OPS, data, &reply), OK);
            EXPECT_EQ(reply.readInt32(), 0);
        }
        Parcel data, reply;
        data.writeStrongBinder(cb);
        ASSERT_EQ(call(KEEP, data, &reply), OK);
    }
    // The releases of the handings before came with these replies.
    for (int i = 0; i < 2; ++i) {
        Parcel data, reply;
        ASSERT_EQ(call(IS_OPS, data, &reply), OK);
    }
    EXPECT_FALSE(gone);
    Parcel data, reply;
    ASSERT_EQ(call(DROP, data, &reply), OK);
    EXPECT_TRUE(waitUntil([&] { return gone.load(); }));
}

// A proxy let go is gone for its holders of weak references, and one made
// again for the same object starts afresh: no death notices linked before.
TEST_F(TransportTest, AProxyLetGoStartsAfreshWhenItsObjectComesAgain) {
    sp<Recipient> r = new Recipient;
    wp<IBinder> weak;
    {
        Parcel data, reply;
        ASSERT_EQ(call(GET_OPS, data, &reply), OK);
        sp<IBinder> ops = reply.readStrongBinder();
        ASSERT_NE(ops, nullptr);
        ASSERT_EQ(ops->linkToDeath(r), OK);
        weak = ops;
    }
    EXPECT_EQ(weak.promote(), nullptr);
    Parcel data, reply;
    ASSERT_EQ(call(GET_OPS, data, &reply), OK);
    sp<IBinder> ops = reply.readStrongBinder();
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->unlinkToDeath(r), NAME_NOT_FOUND);
    EXPECT_TRUE(ops->isBinderAlive());
    Parcel d, rr;
    d.writeInt32(9);
    ASSERT_EQ(ops->transact(CB_ADD, d, &rr), OK);
    EXPECT_EQ(rr.readInt32(), 10);
}

TEST_F(TransportTest, SharedMemoryIsSeenOnBothSides) {
    // Ours, written there.
    sp<MemoryHeapBase> heap = new MemoryHeapBase(4096, 0, "ours");
    ASSERT_NE(heap->getBase(), MAP_FAILED);
    sp<MemoryBase> mem = new MemoryBase(heap, 128, 256);
    auto* p = static_cast<uint8_t*>(mem->unsecurePointer());
    for (int i = 0; i < 256; ++i) p[i] = uint8_t(i);
    for (int round = 1; round <= 2; ++round) {
        Parcel data, reply;
        data.writeStrongBinder(IInterface::asBinder(mem));
        ASSERT_EQ(call(SHM_TOUCH, data, &reply), OK);
        EXPECT_EQ(reply.readInt32(), 256);
        EXPECT_EQ(reply.readInt32(), 128);
        EXPECT_EQ(p[0], uint8_t(round));
        EXPECT_EQ(p[255], uint8_t(255 + round));
    }
    EXPECT_EQ(static_cast<uint8_t*>(heap->getBase())[127], 0);  // outside the region

    // Theirs, written here.
    Parcel data, reply;
    ASSERT_EQ(call(SHM_MAKE, data, &reply), OK);
    sp<IMemory> theirs = interface_cast<IMemory>(reply.readStrongBinder());
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->size(), 100u);
    EXPECT_EQ(theirs->offset(), 4096);
    auto* q = static_cast<uint8_t*>(theirs->unsecurePointer());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q[0], 0x5a);
    EXPECT_EQ(q[99], 0x5a);
    memset(q, 1, 100);
    Parcel sum, sumReply;
    ASSERT_EQ(call(SHM_SUM, sum, &sumReply), OK);
    EXPECT_EQ(sumReply.readInt32(), 100);
}

// Counts the queries a proxy of it sends (what maps the heap, where a block is).
class CountedHeap : public MemoryHeapBase {
public:
    using MemoryHeapBase::MemoryHeapBase;
    std::atomic<int> queries{0};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        ++queries;
        return MemoryHeapBase::onTransact(code, data, reply, flags);
    }
};

class CountedBlock : public MemoryBase {
public:
    CountedBlock(const sp<IMemoryHeap>& heap, ssize_t offset, size_t size)
        : MemoryBase(heap, offset, size) {}
    std::atomic<int> queries{0};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        ++queries;
        return MemoryBase::onTransact(code, data, reply, flags);
    }
};

TEST_F(TransportTest, ABlockArrivesWithItsHeapMappedOncePerProcess) {
    sp<CountedHeap> heap = new CountedHeap(3 * 4096, 0, "counted");
    sp<CountedBlock> first = new CountedBlock(heap, 4096 + 24, 40);
    sp<CountedBlock> second = new CountedBlock(heap, 2 * 4096 + 200, 12);
    auto* base = static_cast<uint8_t*>(heap->getBase());
    for (const sp<CountedBlock>& block : {first, second}) {
        Parcel data, reply;
        data.writeStrongBinder(IInterface::asBinder(block));
        ASSERT_EQ(call(SHM_TOUCH, data, &reply), OK);
        EXPECT_EQ(reply.readInt32(), int32_t(block->size()));
        EXPECT_EQ(reply.readInt32(), int32_t(block->offset()));
    }
    // Each block's bytes, and only those, were touched there.
    for (size_t i = 0; i < 3 * 4096; ++i) {
        bool inside = (i >= 4096 + 24 && i < 4096 + 64) || (i >= 2 * 4096 + 200 && i < 2 * 4096 + 212);
        ASSERT_EQ(base[i], inside ? 1 : 0) << i;
    }
    // Both blocks in one call: one mapping of the heap holds them.
    Parcel data, reply;
    data.writeStrongBinder(IInterface::asBinder(second));
    data.writeStrongBinder(IInterface::asBinder(first));
    ASSERT_EQ(call(SHM_SPAN, data, &reply), OK);
    EXPECT_EQ(reply.readInt64(), first->offset() - second->offset());
    // Without a query back to us.
    EXPECT_EQ(heap->queries.load(), 0);
    EXPECT_EQ(first->queries.load(), 0);
    EXPECT_EQ(second->queries.load(), 0);
}

// Mappings in process `pid` of the shared memory named `name`.
int mappingsOf(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find("memfd:" + name + " ") != std::string::npos) ++n;
    return n;
}

TEST_F(TransportTest, AHeapStaysMappedWhileABlockOfItLivesThere) {
    sp<CountedHeap> heap = new CountedHeap(2 * 4096, 0, "kept");
    sp<CountedBlock> block = new CountedBlock(heap, 4096 + 8, 16);
    Parcel data, reply;
    data.writeStrongBinder(IInterface::asBinder(block));
    ASSERT_EQ(call(SHM_TWICE, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 16);
    auto* base = static_cast<uint8_t*>(heap->getBase());
    EXPECT_EQ(base[4096 + 8], 2);
    EXPECT_EQ(base[4096 + 23], 2);
    EXPECT_EQ(base[4096 + 24], 0);
    // The second interface found the first one's mapping, asking nothing.
    EXPECT_EQ(heap->queries.load(), 0);
    EXPECT_EQ(block->queries.load(), 0);
    // The mapping goes with the block.
    EXPECT_TRUE(waitUntil([&] { return mappingsOf(mChild->pid(), "kept") == 0; }));
}

// Notes when it is destroyed: our references went back from the other side.
class NotedHeap : public MemoryHeapBase {
public:
    NotedHeap(size_t size, const char* name, std::atomic<bool>* gone)
        : MemoryHeapBase(size, 0, name), mGone(gone) {}
    ~NotedHeap() override { *mGone = true; }

private:
    std::atomic<bool>* mGone;
};

class NotedBlock : public MemoryBase {
public:
    NotedBlock(const sp<IMemoryHeap>& heap, ssize_t offset, size_t size, std::atomic<bool>* gone)
        : MemoryBase(heap, offset, size), mGone(gone) {}
    ~NotedBlock() override { *mGone = true; }

private:
    std::atomic<bool>* mGone;
};

// A block's heap kept there through getMemory outlives the block: the block
// comes back to us alone, the heap stays mapped there, read in place, and
// goes back with its mapping when it is let go.
TEST_F(TransportTest, ABlocksHeapKeptThereOutlivesTheBlock) {
    std::atomic<bool> heapGone{false}, blockGone{false};
    const ssize_t blockOffset = 4096 + 88;
    {
        sp<NotedHeap> heap = new NotedHeap(3 * 4096, "outlives", &heapGone);
        sp<NotedBlock> block = new NotedBlock(heap, blockOffset, 48, &blockGone);
        static_cast<uint8_t*>(heap->getBase())[blockOffset + 5] = 0xc3;
        Parcel data, reply;
        data.writeStrongBinder(IInterface::asBinder(block));
        ASSERT_EQ(call(SHM_KEEP_HEAP, data, &reply), OK);
        EXPECT_EQ(reply.readInt64(), blockOffset);
    }
    EXPECT_TRUE(waitUntil([&] { return blockGone.load(); }));
    EXPECT_FALSE(heapGone);
    EXPECT_EQ(mappingsOf(mChild->pid(), "outlives"), 1);

    Parcel data, reply;
    data.writeInt64(blockOffset + 5);
    ASSERT_EQ(call(SHM_HEAP_BYTE, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 0xc3);
    EXPECT_TRUE(waitUntil([&] { return heapGone.load(); }));
    EXPECT_TRUE(waitUntil([&] { return mappingsOf(mChild->pid(), "outlives") == 0; }));
}

// However the service lets a block go (after the call that read it, inside a
// later call, on a thread serving none), the references it held to the block
// and to its heap come back, and its mapping there goes.
TEST_F(TransportTest, ABlockLetGoThereGivesBackItsHeapToo) {
    struct Route {
        const char* name;
        uint32_t hand;  // the call that hands the block over
        uint32_t drop;  // the call after which it is let go there, or 0
    };
    const Route routes[] = {
        {"after its call", SHM_TOUCH, 0},
        {"inside a later call", KEEP, DROP},
        {"on a thread of its own", KEEP, DROP_APART},
    };
    for (const Route& r : routes) {
        std::atomic<bool> heapGone{false}, blockGone{false};
        {
            sp<NotedHeap> heap = new NotedHeap(2 * 4096, "given-back", &heapGone);
            sp<NotedBlock> block = new NotedBlock(heap, 4096 + 24, 40, &blockGone);
            Parcel data, reply;
            data.writeStrongBinder(IInterface::asBinder(block));
            ASSERT_EQ(call(r.hand, data, &reply), OK) << r.name;
        }
        if (r.drop != 0) {
            EXPECT_FALSE(blockGone) << r.name;
            Parcel data, reply;
            ASSERT_EQ(call(r.drop, data, &reply), OK) << r.name;
        }
        EXPECT_TRUE(waitUntil([&] { return blockGone.load() && heapGone.load(); })) << r.name;
        EXPECT_TRUE(waitUntil([&] { return mappingsOf(mChild->pid(), "given-back") == 0; }))
            << r.name;
    }
}

// A service confined to one CPU (as on a single-core device) lets a call's
// request go before it answers: nothing would overlap that with the caller's
// work there.
class OneCpuTest : public TransportTest {
protected:
    void SetUp() override {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
        int cpu = 0;
        while (!CPU_ISSET(cpu, &set)) ++cpu;
        mChild = ChildProcess::startRole("service", {kOneCpuName, "4", std::to_string(cpu)});
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService(kOneCpuName));
        mService = defaultServiceManager()->getService(String16(kOneCpuName));
        ASSERT_NE(mService, nullptr);
    }
    void TearDown() override {
        mService.clear();
        mChild.reset();
        BinderEnv::shared().waitForServiceGone(kOneCpuName);
    }
    static constexpr const char* kOneCpuName = "transport.onecpu";
};

// What the request held comes back ahead of the reply, in the same write:
// once the call returns, nothing of ours is held there, and a block's heap
// is unmapped there already.
TEST_F(OneCpuTest, WhatTheRequestHeldComesBackAheadOfTheReply) {
    constexpr int kCalls = 4;
    std::vector<Marked::Seen> seen(kCalls);
    std::atomic<bool> heapGone[kCalls] = {}, blockGone[kCalls] = {};
    for (int i = 0; i < kCalls; ++i) {
        handDropped(mService, &seen[i]);
        EXPECT_TRUE(seen[i].gone) << "binder, call " << i;

        {
            sp<NotedHeap> heap = new NotedHeap(2 * 4096, "one-cpu", &heapGone[i]);
            sp<NotedBlock> block = new NotedBlock(heap, 4096 + 40, 24, &blockGone[i]);
            auto* p = static_cast<uint8_t*>(block->unsecurePointer());
            p[0] = uint8_t(10 + i);
            Parcel data, reply;
            data.writeStrongBinder(IInterface::asBinder(block));
            EXPECT_EQ(call(SHM_TOUCH, data, &reply), OK);
            EXPECT_EQ(reply.readInt32(), 24);
            EXPECT_EQ(reply.readInt32(), 4096 + 40);
            EXPECT_EQ(p[0], uint8_t(11 + i));  // written there before it went
            EXPECT_EQ(mappingsOf(mChild->pid(), "one-cpu"), 0) << "call " << i;
        }
        EXPECT_TRUE(blockGone[i] && heapGone[i]) << "block, call " << i;
    }
    // Whatever failed above, nothing points into the marks once they go.
    for (int i = 0; i < kCalls; ++i)
        ASSERT_TRUE(waitUntil([&] { return seen[i].gone && blockGone[i] && heapGone[i]; }));
}

// A descriptor of the request that the reply names (not a copy of it) is
// still open when the reply goes: a request with descriptors waits.
TEST_F(OneCpuTest, ADescriptorOfTheRequestNamedByTheReplyReachesTheCaller) {
    for (int i = 0; i < 3; ++i) {
        int fd = memfd_create("fd-back", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat sent;
        ASSERT_EQ(fstat(fd, &sent), 0);
        Parcel data, reply;
        data.writeFileDescriptor(fd, true);
        ASSERT_EQ(call(FD_BACK, data, &reply), OK) << "call " << i;
        int back = reply.readFileDescriptor();
        ASSERT_GE(back, 0);
        struct stat got;
        ASSERT_EQ(fstat(back, &got), 0);
        EXPECT_EQ(got.st_ino, sent.st_ino) << "call " << i;
        EXPECT_EQ(got.st_dev, sent.st_dev) << "call " << i;
    }
}

// Read through getMemory, a block's heap is the mapping its pointer lies in,
// with the heap's size and flags, and no query back to us.
TEST_F(TransportTest, ABlocksHeapIsTheMappingItsPointerLiesIn) {
    const uint32_t flags = MemoryHeapBase::READ_ONLY | MemoryHeapBase::NO_CACHING;
    sp<CountedHeap> heap = new CountedHeap(3 * 4096, flags, "heap-read");
    sp<CountedBlock> block = new CountedBlock(heap, 2 * 4096 + 56, 72);
    Parcel data, reply;
    data.writeStrongBinder(IInterface::asBinder(block));
    ASSERT_EQ(call(SHM_HEAP, data, &reply), OK);
    EXPECT_EQ(reply.readInt64(), 2 * 4096 + 56);
    EXPECT_EQ(reply.readUint64(), 3u * 4096);
    EXPECT_EQ(reply.readUint32(), flags);
    EXPECT_EQ(heap->queries.load(), 0);
    EXPECT_EQ(block->queries.load(), 0);
}

// A heap over a descriptor is handed over with its blocks only when it lies
// inside the file; else the receiver asks, finds it short and reads nothing
// (touching it there would fault).
TEST_F(TransportTest, AHeapOverADescriptorIsUsedThereOnlyInsideItsFile) {
    struct Row {
        const char* what;
        off_t fileSize;
        size_t heapSize;
        off_t heapOffset;
        ssize_t blockOffset;  // past the file's end where it is not usable
        bool usable;
    };
    const Row rows[] = {
        {"inside", 4 * 4096, 2 * 4096, 4096, 40, true},
        {"past the end", 4096, 3 * 4096, 0, 2 * 4096 + 48, false},
        {"offset leaves too little", 2 * 4096, 2 * 4096, 2 * 4096, 56, false},
    };
    const size_t blockSize = 24;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int fd = memfd_create("heap-over-fd", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, row.fileSize), 0);
        sp<CountedHeap> heap = new CountedHeap(fd, row.heapSize, 0, row.heapOffset);
        sp<CountedBlock> block = new CountedBlock(heap, row.blockOffset, blockSize);
        Parcel data, reply;
        data.writeStrongBinder(IInterface::asBinder(block));
        status_t st = call(SHM_TOUCH, data, &reply);
        // The file's bytes, read without a mapping that could fault.
        std::vector<uint8_t> bytes(size_t(row.fileSize));
        ASSERT_EQ(pread(fd, bytes.data(), bytes.size(), 0), row.fileSize);
        close(fd);
        if (row.usable) {
            ASSERT_EQ(st, OK);
            EXPECT_EQ(reply.readInt32(), int32_t(blockSize));
            EXPECT_EQ(heap->queries.load(), 0);
            for (size_t i = 0; i < bytes.size(); ++i) {
                size_t at = size_t(row.heapOffset + row.blockOffset);
                ASSERT_EQ(bytes[i], i >= at && i < at + blockSize ? 1 : 0) << i;
            }
        } else {
            EXPECT_EQ(st, NO_MEMORY);
            for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
        }
    }
}

// Child: a callback held by the service gets nothing before the pool runs.
LUMO_CHILD_ROLE(late_pool) {
    sp<IBinder> svc = defaultServiceManager()->getService(String16(kServiceName));
    if (svc == nullptr) return 2;
    sp<Callback> cb = new Callback;
    Parcel keep, none;
    keep.writeStrongBinder(cb);
    if (svc->transact(KEEP, keep, &none) != OK) return 3;
    Parcel notify;
    notify.writeInt32(1);
    if (svc->transact(NOTIFY_KEPT, notify, &none) != OK) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (cb->events != 0) return 5;
    ProcessState::self()->startThreadPool();
    ProcessState::self()->startThreadPool();  // later calls do nothing
    return waitUntil([&] { return cb->events == 1; }) ? 0 : 6;
}

TEST_F(TransportTest, NothingIsDeliveredBeforeThePoolRuns) {
    auto child = ChildProcess::startRole("late_pool");
    EXPECT_EQ(child->wait(), 0);
}

TEST_F(TransportTest, ForkedChildIsAPeerOfItsOwn) {
    if (lumo::test::underEmulator())
        GTEST_SKIP() << "qemu-user: a child forked from a process whose threads are running "
                        "trips the emulator (its translator state is not fork-safe)";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer: a child forked from a process whose threads are running "
                    "keeps their thread ids, and refuses a thread of its own that gets one of "
                    "their stacks (\"dup thread with used id\"); it checks nothing in such a "
                    "child anyway";
#endif
    // The parent has used the layer: endpoint, pool, connections.
    EXPECT_EQ(callInt(STATUS, 0), 77);
    pid_t pid = fork();
    if (pid == 0) {
        sp<IServiceManager> sm = defaultServiceManager();
        if (sm->addService(String16("test.forked"), new Callback) != OK) _exit(2);
        IPCThreadState::self()->joinThreadPool();
        _exit(3);
    }
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(BinderEnv::shared().waitForService("test.forked"));
    sp<IBinder> forked = defaultServiceManager()->checkService(String16("test.forked"));
    ASSERT_NE(forked, nullptr);
    ASSERT_NE(forked->remoteBinder(), nullptr);
    EXPECT_NE(forked->remoteBinder()->owner(), ProcessState::self()->endpointName());
    Parcel data, reply;
    data.writeInt32(1);
    EXPECT_EQ(forked->transact(CB_ADD, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 1001);
    EXPECT_EQ(callInt(STATUS, 0), 77);  // and the parent still works
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

namespace exitcase {
std::mutex gLock;
std::vector<int> gSeen;
struct AtExit {
    ~AtExit() {
        // Still usable while statics go.
        IPCThreadState* self = IPCThreadState::self();
        if (self == nullptr) abort();
        self->flushCommands();
    }
} gAtExit;
class Recorder : public BBinder {
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != CB_EVENT) return BBinder::onTransact(code, data, reply, flags);
        std::lock_guard<std::mutex> g(gLock);
        gSeen.push_back(data.readInt32());
        return OK;
    }
};
}  // namespace exitcase

// Child: returns from main while events pour in.
LUMO_CHILD_ROLE(exit_under_events) {
    using namespace exitcase;
    sp<IBinder> svc = defaultServiceManager()->getService(String16(kServiceName));
    if (svc == nullptr) return 2;
    ProcessState::self()->startThreadPool();
    Parcel data, reply;
    data.writeStrongBinder(new Recorder);
    if (svc->transact(FLOOD, data, &reply) != OK) return 3;
    bool flowing = waitUntil([] {
        std::lock_guard<std::mutex> g(gLock);
        return gSeen.size() > 100;
    });
    return flowing ? 0 : 4;
}

TEST_F(TransportTest, ExitStopsDeliveryBeforeStaticsGo) {
    for (int i = 0; i < 3; ++i) {
        auto child = ChildProcess::startRole("exit_under_events");
        EXPECT_EQ(child->wait(), 0);
    }
}

// Child: one getService that the service manager holds until the name appears.
LUMO_CHILD_ROLE(waiting_lookup) {
    return defaultServiceManager()->getService(String16("test.late")) != nullptr ? 0 : 1;
}

TEST(ServiceManagerTest, GetServiceWaitsTheConfiguredBound) {
    BinderEnv& env = BinderEnv::shared();
    setenv("LUMO_BINDER_GETSERVICE_WAIT_MS", "5000", 1);
    auto waiting = ChildProcess::startRole("waiting_lookup");
    unsetenv("LUMO_BINDER_GETSERVICE_WAIT_MS");
    ASSERT_TRUE(waitUntil([&] { return env.lookupCount("test.late") == 1; }));
    auto service = ChildProcess::startRole("service", {"test.late"});
    EXPECT_EQ(waiting->wait(), 0);
    EXPECT_EQ(env.lookupCount("test.late"), 1);
}

// Child: argv[1] threads at once look up a name nobody registers, each held
// for the wait it asked for; exits 0 when every one came back empty after it.
LUMO_CHILD_ROLE(lookups_of_a_missing_name) {
    int threads = atoi(argv[1]);
    std::atomic<int> empty{0};
    std::vector<std::thread> ts;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < threads; ++i)
        ts.emplace_back([&] {
            if (defaultServiceManager()->getService(String16("test.never")) == nullptr) ++empty;
        });
    for (auto& t : ts) t.join();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - t0)
                  .count();
    return empty == threads && ms >= 3500 ? 0 : 1;
}

// Waits park the look-up, not a thread of the service manager: more of them
// than its whole pool hold none of its threads, and each ends at its bound.
TEST(ServiceManagerTest, LookupsWaitingForANameHoldNoThread) {
    BinderEnv::shared();
    setenv("LUMO_BINDER_GETSERVICE_WAIT_MS", "4000", 1);
    std::vector<std::unique_ptr<ChildProcess>> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(ChildProcess::startRole("lookups_of_a_missing_name", {"16"}));
    unsetenv("LUMO_BINDER_GETSERVICE_WAIT_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sp<IBinder> local = new Callback;
    ASSERT_EQ(defaultServiceManager()->addService(String16("test.meanwhile"), local), OK);
    EXPECT_EQ(defaultServiceManager()->checkService(String16("test.meanwhile")), local);
    // Answered while the waits still run, not after them.
    for (auto& w : waiting) EXPECT_TRUE(w->running());
    for (auto& w : waiting) EXPECT_EQ(w->wait(), 0);
}

TEST(ServiceManagerTest, LookupsAreSingleRequests) {
    BinderEnv& env = BinderEnv::shared();
    ProcessState::self()->startThreadPool();
    sp<IServiceManager> sm = defaultServiceManager();
    EXPECT_EQ(sm->getService(String16("test.missing")), nullptr);
    EXPECT_EQ(env.lookupCount("test.missing"), 1);
    EXPECT_EQ(sm->checkService(String16("test.missing")), nullptr);
    EXPECT_EQ(env.lookupCount("test.missing"), 2);

    sp<IBinder> local = new Callback;
    EXPECT_EQ(sm->addService(String16("test.local"), local), OK);
    EXPECT_EQ(sm->addService(String16(""), local), BAD_VALUE);
    EXPECT_EQ(sm->getService(String16("test.local")), local);  // home again
    Vector<String16> names = sm->listServices();
    bool found = false;
    for (size_t i = 0; i < names.size(); ++i) found |= names[i] == String16("test.local");
    EXPECT_TRUE(found);

    sp<IBinder> context = ProcessState::self()->getContextObject(nullptr);
    sp<Recipient> r = new Recipient;
    ASSERT_EQ(context->linkToDeath(r), OK);
    env.stopServiceManager();
    EXPECT_TRUE(waitUntil([&] { return r->deaths().size() == 1; }));
    EXPECT_EQ(sm->getService(String16("test.local")), nullptr);  // none reachable
    EXPECT_TRUE(sm->listServices().isEmpty());
    env.restartServiceManager();
    EXPECT_EQ(context->linkToDeath(r), OK);  // the proxy serves the new one
    EXPECT_EQ(sm->checkService(String16("test.local")), nullptr);  // fresh registry
    EXPECT_EQ(sm->addService(String16("test.local"), local), OK);
    EXPECT_EQ(sm->checkService(String16("test.local")), local);
}

}  // namespace
