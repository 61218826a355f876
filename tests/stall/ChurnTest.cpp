// Clients that die mid-call, by the hundred: killed while the replies to
// their calls are being written, and while they call tvsim. The daemons
// keep serving, and give back the descriptors the clients held.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <binder/Binder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "StallProbes.h"
#include "TestService.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

namespace {

// `total` clients, `atOnce` at a time, each a fork running `body` that
// writes a byte to `ready` once its calls are under way and goes on calling;
// each is killed (SIGKILL) a random 0-2 ms after that. 0 when every one got
// under way.
int killClients(int total, int atOnce, const std::function<void(int ready)>& body) {
    struct Client {
        pid_t pid;
        int ready;
    };
    std::mt19937 random{uint32_t(getpid())};
    std::vector<Client> live;
    int started = 0, failed = 0;
    while (started < total || !live.empty()) {
        while (started < total && int(live.size()) < atOnce) {
            int p[2];
            if (pipe2(p, O_CLOEXEC) != 0) return 2;
            pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // none outlives a killed driver
                close(p[0]);
                body(p[1]);
                _exit(0);
            }
            close(p[1]);
            if (pid < 0) return 2;
            live.push_back({pid, p[0]});
            ++started;
        }
        Client c = live.front();
        live.erase(live.begin());
        pollfd pf{c.ready, POLLIN, 0};
        char b = 0;
        if (poll(&pf, 1, 20000) != 1 || read(c.ready, &b, 1) != 1) ++failed;
        usleep(useconds_t(random() % 2000));
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        close(c.ready);
    }
    return failed == 0 ? 0 : 1;
}

void signalReady(int fd) {
    char b = 1;
    if (write(fd, &b, 1) != 1) _exit(3);
}

}  // namespace

// Child: argv[2] clients of the test service argv[1], argv[3] at a time,
// each echoing 256 KiB parcels that carry a binder of its own (so the
// service watches it) from two threads, killed while the echoes come back.
LUMO_CHILD_ROLE(churn_echo) {
    const String16 name(argv[1]);
    return killClients(atoi(argv[2]), atoi(argv[3]), [name](int ready) {
        sp<IBinder> service = defaultServiceManager()->checkService(name);
        if (service == nullptr) _exit(4);
        auto echo = [service] {
            Parcel data, reply;
            data.writeStrongBinder(new BBinder);
            std::vector<uint8_t> blob(256 * 1024, 0x3c);
            data.write(blob.data(), blob.size());
            return service->transact(transporttest::ECHO, data, &reply);
        };
        if (echo() != OK) _exit(5);
        signalReady(ready);
        std::thread([echo] { for (;;) echo(); }).detach();
        for (;;) echo();
    });
}

// Child: argv[1] clients of tvsim, each looking up and pinging its TV
// service, killed while it goes on pinging.
LUMO_CHILD_ROLE(churn_ping) {
    return killClients(atoi(argv[1]), 4, [](int ready) {
        sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
        if (tv == nullptr || tv->pingBinder() != OK) _exit(4);
        signalReady(ready);
        for (;;) tv->pingBinder();
    });
}

namespace {

// Clients killed while the replies to them are written, `atOnce` at a time.
void churnEchoes(const char* atOnce) {
    BinderEnv& env = BinderEnv::shared();
    ProcessState::self()->startThreadPool();
    auto service = ChildProcess::startRole("service", {"test.churn"});
    ASSERT_TRUE(env.waitForService("test.churn"));
    sp<IBinder> churned = defaultServiceManager()->checkService(String16("test.churn"));
    ASSERT_EQ(churned->pingBinder(), OK);
    const size_t idleFds = stall::openFds(service->pid());
    auto clients = ChildProcess::startRole("churn_echo", {"test.churn", "200", atOnce});
    EXPECT_EQ(clients->wait(120000), 0) << "every client had its echoes under way";
    EXPECT_TRUE(service->running());
    EXPECT_EQ(churned->pingBinder(), OK);
    size_t fds = 0;
    EXPECT_TRUE(waitUntil([&] { return (fds = stall::openFds(service->pid())) <= idleFds + 4; }))
        << "idle " << idleFds << ", now " << fds;
}

TEST(Churn, ClientsKilledWhileTheirRepliesAreWrittenLeaveTheServiceWhole) { churnEchoes("4"); }

// Eight at once (two threads each): more calls of one uid than the pool's
// share, and each client is still served in time.
TEST(Churn, EightAtOnceEachClientIsServedInTime) { churnEchoes("8"); }

class TvsimChurn : public tvsimtest::TvsimTest {};

TEST_F(TvsimChurn, AThousandClientsKilledMidCallLeaveTvsimServing) {
    start();
    const size_t idleFds = stall::openFds(sim->pid());
    const std::set<String16> names = stall::registeredNames();
    auto clients = ChildProcess::startRole("churn_ping", {"1000"});
    EXPECT_EQ(clients->wait(120000), 0) << "every client was calling when killed";
    EXPECT_TRUE(sim->running());
    EXPECT_EQ(published->pingBinder(), OK);
    EXPECT_TRUE(stall::registeredNames() == names);
    size_t fds = 0;
    EXPECT_TRUE(waitUntil([&] { return (fds = stall::openFds(sim->pid())) <= idleFds + 4; }))
        << "idle " << idleFds << ", now " << fds;
}

}  // namespace
