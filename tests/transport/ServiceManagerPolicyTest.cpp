// What the service manager lets a process register, and how it lists names.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>

#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"
#include "TestService.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

namespace {

constexpr size_t kMaxPerProcess = 128;  // the service manager's bound

std::string longName(const char* prefix, size_t i) {
    std::string n = std::string(prefix) + std::to_string(i) + ".";
    n.resize(255, 'x');
    return n;
}

// argv[1]: a name published by the test; registers it as "test.relay" and
// exits, leaving the name to an object that lives on.
LUMO_CHILD_ROLE(relay) {
    sp<IServiceManager> sm = defaultServiceManager();
    sp<IBinder> other = sm->checkService(String16(argv[1]));
    if (other == nullptr) return 2;
    return sm->addService(String16("test.relay"), other) == OK ? 0 : 3;
}

// Registers one name twice, with two objects, then serves.
LUMO_CHILD_ROLE(republish) {
    sp<IServiceManager> sm = defaultServiceManager();
    sp<IBinder> first = new BBinder, second = new BBinder;
    if (sm->addService(String16("test.again"), first) != OK) return 2;
    if (sm->addService(String16("test.again"), second) != OK) return 3;
    return lumo::test::publishAndServe({{"test.again.done", new BBinder}});
}

// argv[1]: a prefix; registers as many long names as it may hold (the last
// one short), then serves.
LUMO_CHILD_ROLE(many) {
    sp<IServiceManager> sm = defaultServiceManager();
    sp<IBinder> object = new BBinder;
    for (size_t i = 0; i + 1 < kMaxPerProcess; ++i)
        if (sm->addService(String16(longName(argv[1], i).c_str()), object) != OK) return 2;
    return lumo::test::publishAndServe({{"test.many.done", new BBinder}});
}

class ServiceManagerPolicyTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }
    sp<IServiceManager> sm = defaultServiceManager();
};

TEST_F(ServiceManagerPolicyTest, ANameIsTakenOnlyFromAGoneOwner) {
    auto owner = ChildProcess::startRole("service", {"test.owned"});
    ASSERT_TRUE(BinderEnv::shared().waitForService("test.owned"));
    sp<IBinder> theirs = sm->checkService(String16("test.owned"));
    ASSERT_NE(theirs, nullptr);
    sp<IBinder> mine = new BBinder;
    EXPECT_EQ(sm->addService(String16("test.owned"), mine), PERMISSION_DENIED);
    EXPECT_EQ(sm->checkService(String16("test.owned")), theirs);

    // The owner replaces its own.
    auto again = ChildProcess::startRole("republish");
    EXPECT_TRUE(BinderEnv::shared().waitForService("test.again.done"));

    // Once the owner is gone, the name is free.
    owner.reset();
    ASSERT_TRUE(BinderEnv::shared().waitForServiceGone("test.owned"));
    EXPECT_EQ(sm->addService(String16("test.owned"), mine), OK);
    EXPECT_EQ(sm->checkService(String16("test.owned")), mine);

    // A registrant that left, with its object still alive elsewhere.
    ASSERT_EQ(sm->addService(String16("test.lender"), new BBinder), OK);
    EXPECT_EQ(ChildProcess::startRole("relay", {"test.lender"})->wait(), 0);
    ASSERT_NE(sm->checkService(String16("test.relay")), nullptr);
    EXPECT_EQ(sm->addService(String16("test.relay"), mine), OK);
    EXPECT_EQ(sm->checkService(String16("test.relay")), mine);
}

TEST_F(ServiceManagerPolicyTest, RegistrationsPerProcessAreBounded) {
    sp<IBinder> object = new BBinder;
    size_t accepted = 0;
    status_t last = OK;
    for (size_t i = 0; i < kMaxPerProcess + 5; ++i) {
        status_t st = sm->addService(String16(("test.bound." + std::to_string(i)).c_str()), object);
        if (st == OK) ++accepted;
        else last = st;
    }
    EXPECT_EQ(accepted, kMaxPerProcess);
    EXPECT_EQ(last, NO_MEMORY);
    // Its own names it may still replace; other processes have their own share.
    EXPECT_EQ(sm->addService(String16("test.bound.0"), new BBinder), OK);
    auto other = ChildProcess::startRole("service", {"test.bound.other"});
    EXPECT_TRUE(BinderEnv::shared().waitForService("test.bound.other"));
}

class Counted : public BBinder {
public:
    explicit Counted(std::atomic<int>* gone) : mGone(gone) {}
    ~Counted() override { ++*mGone; }

private:
    std::atomic<int>* mGone;
};

TEST_F(ServiceManagerPolicyTest, AReplacedObjectIsLetGo) {
    constexpr int kRounds = 3 * int(kMaxPerProcess);
    std::atomic<int> gone{0};
    for (int i = 0; i < kRounds; ++i)
        ASSERT_EQ(sm->addService(String16("test.swap"), new Counted(&gone)), OK);
    // All but the one registered last.
    EXPECT_TRUE(waitUntil([&] { return gone == kRounds - 1; })) << gone;
    usleep(100 * 1000);
    EXPECT_EQ(gone, kRounds - 1);
}

TEST_F(ServiceManagerPolicyTest, ListServicesHoldsEveryNameOnceAcrossPages) {
    // Two processes with as many of the longest names as they may hold: the
    // list takes several pages.
    auto a = ChildProcess::startRole("many", {"a"});
    ASSERT_TRUE(BinderEnv::shared().waitForService("test.many.done", 10000));
    sp<IBinder> object = new BBinder;
    for (size_t i = 0; i < kMaxPerProcess; ++i)
        ASSERT_EQ(sm->addService(String16(longName("b", i).c_str()), object), OK);

    std::set<std::string> expected{"test.many.done"};
    for (size_t i = 0; i < kMaxPerProcess; ++i) {
        if (i + 1 < kMaxPerProcess) expected.insert(longName("a", i));
        expected.insert(longName("b", i));
    }
    Vector<String16> names = sm->listServices();
    std::multiset<std::string> got;
    for (size_t i = 0; i < names.size(); ++i) got.insert(String8(names[i]).c_str());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), expected);
}

// A unit count of 2^31 - 1 makes (count + 1) * 2 wrap to 0 in a 32-bit
// size_t: in the interface token or in the name, the request is refused and
// the service manager stays up and serves on.
TEST_F(ServiceManagerPolicyTest, AStringLengthThatWrapsIsRefusedAndTheServiceManagerServesOn) {
    sp<IBinder> context = ProcessState::self()->getContextObject(nullptr);
    const pid_t servicemanager = BinderEnv::shared().serviceManagerPid();
    ASSERT_EQ(sm->addService(String16("test.still.here"), new BBinder), OK);
    struct Row {
        const char* what;
        bool inToken;
        status_t status;
    };
    const Row rows[] = {{"interface token", true, PERMISSION_DENIED}, {"service name", false, OK}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Parcel data, reply;
        if (r.inToken) {
            data.writeInt32(0);  // strict-mode word
        } else {
            data.writeInterfaceToken(IServiceManager::descriptor);
        }
        data.writeInt32(0x7fffffff);
        data.writeInt32(0x00420041);  // two units, far fewer than claimed
        EXPECT_EQ(context->transact(IServiceManager::CHECK_SERVICE_TRANSACTION, data, &reply),
                  r.status);
        if (r.status == OK) {
            sp<IBinder> found;
            EXPECT_EQ(reply.readNullableStrongBinder(&found), OK);
            EXPECT_EQ(found, nullptr);
        }
        EXPECT_EQ(kill(servicemanager, 0), 0);
        EXPECT_NE(sm->checkService(String16("test.still.here")), nullptr);
    }
}

TEST(ServiceManagerListedUid, LooksUpAndCallsButDoesNotRegister) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another uid";
    if (lumo::test::underEmulator())
        GTEST_SKIP() << "qemu-user: a child forked from a process whose threads are running "
                        "trips the emulator (its translator state is not fork-safe)";
    constexpr uid_t kOther = 65534;
    setenv("LUMO_BINDER_ALLOW_UIDS", "65534", 1);
    BinderEnv& env = BinderEnv::shared();
    env.restartServiceManager();  // with the list
    ASSERT_EQ(chmod(env.dir().c_str(), 0711), 0);
    auto service = ChildProcess::startRole("service", {"test.shared"});
    ASSERT_TRUE(env.waitForService("test.shared"));
    pid_t pid = fork();
    if (pid == 0) {
        if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0)
            _exit(10);
        sp<IServiceManager> sm = defaultServiceManager();
        sp<IBinder> svc = sm->getService(String16("test.shared"));
        if (svc == nullptr) _exit(11);
        Parcel data, reply;
        data.writeInt32(0);
        if (svc->transact(transporttest::STATUS, data, &reply) != OK || reply.readInt32() != 77)
            _exit(12);
        if (sm->addService(String16("test.mine"), new BBinder) != PERMISSION_DENIED) _exit(13);
        if (sm->addService(String16("test.shared"), new BBinder) != PERMISSION_DENIED) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(defaultServiceManager()->checkService(String16("test.mine")), nullptr);
    unsetenv("LUMO_BINDER_ALLOW_UIDS");
    std::string own = env.dir() + ".u" + std::to_string(kOther);  // the child's endpoint folder
    EXPECT_EQ(system(("rm -rf '" + own + "'").c_str()), 0);
}

}  // namespace
