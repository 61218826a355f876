// The hostile peers of the probe table, each against the service manager
// and tvsim while a well-behaved client looks up and pings every 50 ms: the
// registry keeps its eleven names, the client's look-up + ping p99 stays
// within 1 s, and tvsim's resident memory comes back to within 32 MiB of
// its idle size once the hostile peers are gone.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include <binder/BpBinder.h>
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>

#include "EmptyRun.h"
#include "ProcessHarness.h"
#include "StallProbes.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;

namespace {

constexpr long kRssSlackKb = 32 * 1024;

std::string describe(const std::set<String16>& names) {
    std::string out;
    for (const String16& n : names) out += " " + std::string(String8(n).c_str());
    return out;
}

struct ProbeRun {
    const char* probe;
    int clientMs;  // how long the client runs beside the probe's peers
};

void PrintTo(const ProbeRun& r, std::ostream* os) { *os << r.probe; }

class HostileProbe : public tvsimtest::TvsimTest, public testing::WithParamInterface<ProbeRun> {
protected:
    void SetUp() override {
        start();
        targets.serviceManager = stall::endpointIn(env.dir(), "servicemanager");
        targets.tvsimName = published->remoteBinder()->owner();
        targets.tvsim = stall::endpointIn(env.dir(), targets.tvsimName);
        targets.tvsimPid = sim->pid();
        idleNames = stall::registeredNames();
        ASSERT_EQ(idleNames.size(), 11u) << describe(idleNames);
        idleRssKb = stall::rssKb(sim->pid());
    }

    // The registry and tvsim's memory once the probe's peers are gone, and
    // the client's figures; one line of them for the record.
    void expectHeld(const char* probe, const stall::LookupPinger& client) {
        EXPECT_EQ(client.failures(), 0u) << "of " << client.rounds() << " look-ups + pings";
        // Under an emulator every instruction of both sides is many times
        // slower: the bound is the native one.
        if (!lumo::test::underEmulator()) {
            EXPECT_LT(client.percentileMs(0.99), 1000.0)
                << "p50 " << client.percentileMs(0.5) << " ms, max " << client.percentileMs(1.0)
                << " ms over " << client.rounds();
        }
        long rss = 0;
        waitUntil([&] { return (rss = stall::rssKb(sim->pid())) - idleRssKb < kRssSlackKb; }, 5000);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // A sanitizer's allocator keeps freed blocks (ASan's quarantine) and
        // shadows every page: there resident memory tells nothing of ours.
        EXPECT_LT(rss - idleRssKb, kRssSlackKb) << "tvsim kB: idle " << idleRssKb << ", after " << rss;
#endif
        std::set<String16> names = stall::registeredNames();
        EXPECT_TRUE(names == idleNames)
            << "registered:" << describe(names) << "\nat idle:" << describe(idleNames);
        printf("probe %s: look-up+ping p50 %.2f ms, p99 %.2f ms, max %.2f ms, %zu of %zu failed; "
               "tvsim RSS %ld -> %ld kB; %zu of %zu names\n",
               probe, client.percentileMs(0.5), client.percentileMs(0.99), client.percentileMs(1.0),
               client.failures(), client.rounds(), idleRssKb, rss, names.size(), idleNames.size());
    }

    stall::Targets targets;
    std::set<String16> idleNames;
    long idleRssKb = 0;
};

TEST_P(HostileProbe, TheRegistryTheClientAndTvsimsMemoryHold) {
    stall::LookupPinger client;
    stall::Children peers = stall::hostileProbe(GetParam().probe).start(targets);
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().clientMs));
    peers.clear();  // killed
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.stop();
    expectHeld(GetParam().probe, client);
}

std::string rowName(const testing::TestParamInfo<ProbeRun>& info) {
    std::string n = info.param.probe;
    for (char& c : n) c = c == '-' ? '_' : c;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileProbe,
                         testing::Values(ProbeRun{"records-5000", 3000},
                                         ProbeRun{"records-20000", 3000},
                                         ProbeRun{"waiters", 3000},
                                         ProbeRun{"tricklers", 3000},
                                         ProbeRun{"hoarders", 3000}),
                         rowName);

using ClientChurn = HostileProbe;

TEST_F(ClientChurn, KilledClientsLeaveNoSocketFiles) {
    stall::LookupPinger client;
    stall::Children churn = stall::hostileProbe("churn").start(targets);
    EXPECT_EQ(churn.front()->wait(60000), 0) << "every client reached tvsim before it was killed";
    client.stop();
    std::vector<std::string> dead;
    EXPECT_TRUE(waitUntil([&] { return (dead = stall::deadEndpoints(env.dir())).empty(); }, 5000))
        << dead.size() << " endpoints of gone processes, " << (dead.empty() ? "" : dead.front());
    expectHeld("churn", client);
}

// Another uid makes the listed uid's endpoint directory before it does.
class ListedUidPlace : public tvsimtest::TvsimTest {
protected:
    static constexpr const char* kListed = "65534";
    static constexpr uid_t kSquatter = 65533;

    static void SetUpTestSuite() {
        setenv("LUMO_BINDER_ALLOW_UIDS", kListed, 1);
        TvsimTest::SetUpTestSuite();
        lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
        env.restartServiceManager();  // with the list
        chmod(env.dir().c_str(), 0711);
    }
    static void TearDownTestSuite() {
        unsetenv("LUMO_BINDER_ALLOW_UIDS");
        lumo::test::BinderEnv::shared().restartServiceManager();
        const std::string beside = lumo::test::BinderEnv::shared().dir() + ".u" + kListed;
        if (system(("rm -rf '" + beside + "'").c_str()) != 0) perror("rm");
    }
};

TEST_F(ListedUidPlace, TakenFirstByAnotherUidTheListedUidStillConnects) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other uids";
    // The squatter takes the place beside the directory; the one in it is
    // not its to make.
    auto squat = [](const std::string& place) {
        std::vector<std::string> argv = identitytest::asUid(std::to_string(kSquatter));
        argv.insert(argv.end(), {"/bin/mkdir", "-m", "0755", place});
        auto mkdir = lumo::test::ChildProcess::exec(argv[0], {argv.begin() + 1, argv.end()});
        return mkdir->wait();
    };
    ASSERT_EQ(squat(env.dir() + ".u" + kListed), 0);
    EXPECT_NE(squat(env.dir() + "/u" + kListed), 0);
    start();
    identitytest::EmptyRun run =
        identitytest::runEmpty(env.dir() + "/squatted", identitytest::asUid(kListed));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Fail to connect"), std::string::npos) << run.out;
    EXPECT_TRUE(identitytest::endsWith(run.out, identitytest::kRunEnd)) << run.out;
}

}  // namespace
