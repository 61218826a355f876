// The service manager's look after names and endpoints: a name stays while
// the process that registered it and its object's process live, whatever
// happens to one connection, and goes with either; socket files of gone
// processes are removed, those of live ones are not.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "Endpoint.h"
#include "Frame.h"
#include "ProcessHarness.h"
#include "RawPeer.h"
#include "StallProbes.h"

using namespace android;
using namespace rawpeer;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

namespace {

// The service manager's sweep period.
constexpr int servicemanagerSweepMs() { return 2000; }

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void note(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::app) << line << "\n";
}

// The status of the reply to the registration sent on `fd`; -1000 when none
// came.
int32_t registrationStatus(int fd) {
    for (;;) {
        FrameHeader h;
        if (readHeader(fd, &h) != 1) return -1000;
        std::vector<uint8_t> body(size_t(h.dataLen) + h.objBytes);
        size_t got = 0;
        while (got < body.size()) {
            ssize_t n = recv(fd, body.data() + got, body.size() - got, 0);
            if (n <= 0) return -1000;
            got += size_t(n);
        }
        if (h.type != android::transport::kFrameReply) continue;
        int32_t st = 0;
        if (h.status != 0 || h.dataLen < 4) return h.status != 0 ? h.status : -1000;
        memcpy(&st, body.data(), 4);
        return st;
    }
}

}  // namespace

// Child: registers argv[1] with an object of its own through raw frames,
// then ends the service manager's connection to it (the one that tells the
// service manager of its death) and lives on; 1.5 s later it registers the
// name again. Notes "closed", then "again <status>", in the file argv[2].
LUMO_CHILD_ROLE(raw_registrant) {
    const std::string self = ownName();
    const std::string dir = getenv("LUMO_BINDER_DIR");
    int listenFd = rawListen(stall::endpointIn(dir, self));
    int fd = rawConnect(stall::endpointIn(dir, "servicemanager"));
    if (listenFd < 0 || fd < 0) return 2;
    Parcel p;
    p.writeInterfaceToken(IServiceManager::descriptor);
    p.writeString16(String16(argv[1]));
    const uint32_t at = uint32_t(p.dataSize());
    p.writeInt32(1);  // a binder, index 0 of the object table
    p.writeInt32(0);
    p.writeInt32(0);  // allowIsolated
    android::transport::WireObject obj;
    obj.kind = 1;
    obj.offset = at;
    obj.id = 0x77;
    obj.owner = self;
    std::vector<uint8_t> record;
    android::transport::encodeObject(obj, &record);
    FrameHeader h = header(android::transport::kFrameTransaction, 0,
                           IServiceManager::ADD_SERVICE_TRANSACTION);
    h.dataLen = uint32_t(p.dataSize());
    h.objCount = 1;
    h.objBytes = uint32_t(record.size());
    std::vector<uint8_t> body(p.data(), p.data() + p.dataSize());
    body.insert(body.end(), record.begin(), record.end());
    const std::vector<uint8_t> add = frame(h, body);
    std::vector<uint8_t> first = concat({hello(self), add});
    if (send(fd, first.data(), first.size(), MSG_NOSIGNAL) != ssize_t(first.size())) return 3;
    if (registrationStatus(fd) != OK) return 4;
    // The service manager connected to watch us while registering.
    int watch = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (watch < 0) return 5;
    shutdown(watch, SHUT_RDWR);
    close(watch);
    note(argv[2], "closed");
    usleep(1500 * 1000);
    if (send(fd, add.data(), add.size(), MSG_NOSIGNAL) != ssize_t(add.size())) return 6;
    note(argv[2], "again " + std::to_string(registrationStatus(fd)));
    for (;;) pause();
}

// Child: an endpoint socket of its own, bound, listening when argv[1] is 1.
LUMO_CHILD_ROLE(bound_endpoint) {
    const std::string path = stall::endpointIn(getenv("LUMO_BINDER_DIR"), ownName());
    sockaddr_un addr = address(path);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 2;
    if (atoi(argv[1]) == 1 && listen(fd, 4) != 0) return 3;
    for (;;) pause();
}

// Child: publishes argv[1] and serves.
LUMO_CHILD_ROLE(plain_service) { return lumo::test::publishAndServe({{argv[1], new BBinder}}); }

namespace {

class Registry : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }
    BinderEnv& env = BinderEnv::shared();
    sp<IServiceManager> sm = defaultServiceManager();
};

TEST_F(Registry, ANameOutlivesALostConnectionToItsLiveRegistrantAndGoesWithIt) {
    const std::string notes = env.dir() + "/registrant-notes";
    unlink(notes.c_str());
    auto registrant = ChildProcess::startRole("raw_registrant", {"test.kept", notes});
    ASSERT_TRUE(waitUntil([&] { return slurp(notes) == "closed\n"; })) << registrant->wait(0);
    // Its connection gone, the registrant still runs and listens. (Listed,
    // not looked up: a look-up would take a reference from the registrant,
    // which answers nothing.)
    int missing = 0;
    for (int i = 0; i < 10; ++i) {
        missing += stall::registeredNames().count(String16("test.kept")) == 0 ? 1 : 0;
        usleep(100 * 1000);
    }
    EXPECT_EQ(missing, 0) << "of 10 listings over the second after";
    ASSERT_TRUE(waitUntil([&] { return slurp(notes).find("again") != std::string::npos; }));
    EXPECT_EQ(slurp(notes), "closed\nagain 0\n") << "registered again, as it was";
    EXPECT_EQ(stall::registeredNames().count(String16("test.kept")), 1u);
    registrant->kill();
    registrant->wait();
    // No death notice comes any more: the sweep finds it gone.
    EXPECT_TRUE(waitUntil([] { return stall::registeredNames().count(String16("test.kept")) == 0; },
                          3 * servicemanagerSweepMs()));
}

TEST_F(Registry, ANameGoesWithItsObjectWhileItsRegistrantLives) {
    auto owner = ChildProcess::startRole("plain_service", {"test.owned.object"});
    ASSERT_TRUE(env.waitForService("test.owned.object"));
    sp<IBinder> theirs = sm->checkService(String16("test.owned.object"));
    ASSERT_EQ(sm->addService(String16("test.relayed"), theirs), OK);  // we stay
    owner->kill();
    owner->wait();
    EXPECT_TRUE(env.waitForServiceGone("test.relayed"));
    EXPECT_TRUE(env.waitForServiceGone("test.owned.object"));
}

TEST_F(Registry, SocketsOfGoneProcessesAreRemovedThoseOfLiveOnesStay) {
    auto path = [&](pid_t pid, const char* nonce) {
        return stall::endpointIn(env.dir(), "p" + std::to_string(pid) + "-" + nonce);
    };
    auto killed = ChildProcess::startRole("bound_endpoint", {"1"});
    auto binding = ChildProcess::startRole("bound_endpoint", {"0"});  // bound, not listening yet
    auto listening = ChildProcess::startRole("bound_endpoint", {"1"});
    const std::string killedPath = path(killed->pid(), "0000beef");
    const std::string bindingPath = path(binding->pid(), "0000beef");
    const std::string listeningPath = path(listening->pid(), "0000beef");
    ASSERT_TRUE(waitUntil([&] {
        return access(killedPath.c_str(), F_OK) == 0 && access(bindingPath.c_str(), F_OK) == 0 &&
               access(listeningPath.c_str(), F_OK) == 0;
    }));
    // A socket left by an earlier process of the pid that `binding` has now.
    const std::string earlierPath = path(binding->pid(), "00c0ffee");
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr = address(earlierPath);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    timespec past[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, earlierPath.c_str(), past, AT_SYMLINK_NOFOLLOW), 0);
    // A socket file that is not an endpoint's name is none of its business.
    const std::string other = env.dir() + "/p1-notanendpoint.sock";
    std::ofstream(other) << "x";

    killed->kill();
    killed->wait();
    EXPECT_TRUE(waitUntil([&] { return access(killedPath.c_str(), F_OK) != 0; },
                          3 * servicemanagerSweepMs()));
    EXPECT_TRUE(waitUntil([&] { return access(earlierPath.c_str(), F_OK) != 0; },
                          3 * servicemanagerSweepMs()));
    EXPECT_EQ(access(bindingPath.c_str(), F_OK), 0) << "between bind and listen";
    EXPECT_EQ(access(listeningPath.c_str(), F_OK), 0);
    EXPECT_EQ(access(other.c_str(), F_OK), 0);
    EXPECT_EQ(access(stall::endpointIn(env.dir(), ProcessState::self()->endpointName()).c_str(), F_OK), 0);
    unlink(other.c_str());
}

TEST_F(Registry, AConnectThatFindsAGoneProcessesSocketRemovesIt) {
    auto killed = ChildProcess::startRole("bound_endpoint", {"1"});
    auto binding = ChildProcess::startRole("bound_endpoint", {"0"});  // bound, not listening yet
    const std::string killedName = "p" + std::to_string(killed->pid()) + "-0000beef";
    const std::string bindingName = "p" + std::to_string(binding->pid()) + "-0000beef";
    android::transport::Endpoint self;
    ASSERT_TRUE(waitUntil([&] {
        return access(self.pathOf(killedName).c_str(), F_OK) == 0 &&
               access(self.pathOf(bindingName).c_str(), F_OK) == 0;
    }));
    killed->kill();
    killed->wait();
    EXPECT_EQ(self.connectTo(killedName, nullptr, nullptr), -1);
    EXPECT_NE(access(self.pathOf(killedName).c_str(), F_OK), 0) << "gone with the connect";
    EXPECT_EQ(self.connectTo(bindingName, nullptr, nullptr), -1);
    EXPECT_EQ(access(self.pathOf(bindingName).c_str(), F_OK), 0) << "between bind and listen";
}

}  // namespace
