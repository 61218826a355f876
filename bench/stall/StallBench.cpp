// A well-behaved client's look-up + call latency against a private service
// manager and tvsim, with no probe and with each stall probe running.
//
// The probes: the older stall probes, then the hostile table of the stall
// tests (binder records naming tvsim, getService waiters, trickled frames,
// hoarded large frames, killed clients). Each round measures, per probe, a
// run with no probe and then a run with the probe; a run is `--samples` look-ups of the TV service each followed by a
// ping of it. Per row: p50 and p99 over all rounds' samples, p99 against the
// runs without a probe, and the CPU (share of one core over the runs) and
// largest RSS of tvsim and the service manager while they ran.
//
//   binder_stall_bench [--samples N] [--rounds R]
//
// The daemons' warning lines (a probe makes many) go to a log file, named at
// the end.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

#include "ProcessHarness.h"
#include "StallProbes.h"

using namespace android;
using lumo::test::ChildProcess;

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    std::vector<double> us;  // one look-up + call each
    double wallS = 0;
    long simTicks = 0;
    long smTicks = 0;
    long simRssKb = 0;
    long smRssKb = 0;

    void add(const Figures& o) {
        us.insert(us.end(), o.us.begin(), o.us.end());
        wallS += o.wallS;
        simTicks += o.simTicks;
        smTicks += o.smTicks;
        simRssKb = std::max(simRssKb, o.simRssKb);
        smRssKb = std::max(smRssKb, o.smRssKb);
    }
    double percentile(double p) const {
        std::vector<double> s = us;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(p * double(s.size())))];
    }
};

// What a running probe leaves to stop.
struct Running {
    std::vector<std::unique_ptr<ChildProcess>> children;
    std::vector<pid_t> stopped;  // forked clients, SIGSTOPped

    ~Running() {
        for (pid_t pid : stopped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct Probe {
    const char* name;
    std::function<void(Running*)> start;
};

size_t countLines(const std::string& file, const std::string& line) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

class Bench {
public:
    Bench() : env(lumo::test::BinderEnv::shared()) {}

    bool startTvsim() {
        traceFile = env.dir() + "/tvsim-trace";
        sim = ChildProcess::exec(
            "/bin/sh", {"-c", std::string("exec '") + TVSIM_PATH + "' --trace > '" + traceFile + "'"});
        if (!env.waitForService("tarvo.TvManager", 10000)) return false;
        sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
        tvsimPath = stall::endpointIn(env.dir(), tv->remoteBinder()->owner());
        smPath = stall::endpointIn(env.dir(), "servicemanager");
        targets.serviceManager = smPath;
        targets.tvsim = tvsimPath;
        targets.tvsimName = tv->remoteBinder()->owner();
        targets.tvsimPid = sim->pid();
        return true;
    }

    Figures measure(int samples) {
        Figures f;
        pid_t simPid = sim->pid(), smPid = env.serviceManagerPid();
        long sim0 = stall::cpuTicks(simPid), sm0 = stall::cpuTicks(smPid);
        Clock::time_point start = Clock::now();
        for (int i = 0; i < samples; ++i) {
            Clock::time_point t0 = Clock::now();
            sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
            bool ok = tv != nullptr && tv->pingBinder() == OK;
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            if (!ok) ++failures;
            f.us.push_back(us);
        }
        f.wallS = std::chrono::duration<double>(Clock::now() - start).count();
        f.simTicks = stall::cpuTicks(simPid) - sim0;
        f.smTicks = stall::cpuTicks(smPid) - sm0;
        f.simRssKb = stall::rssKb(simPid);
        f.smRssKb = stall::rssKb(smPid);
        return f;
    }

    std::vector<Probe> probes() {
        auto role = [](const char* name, std::string path, int n) {
            return ChildProcess::startRole(name, {std::move(path), std::to_string(n)});
        };
        auto settle = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        std::vector<Probe> out = {
            {"stopped client (suite run, SIGSTOP)",
             [this, settle](Running* r) {
                 size_t before = countLines(traceFile, "tvsim: PlayerImpl CONNECT");
                 pid_t pid = stall::spawnSuite(LUMOAUTOTEST_BIN, "TestSuite_ChannelChange_PIP_POP_LUMO");
                 lumo::test::waitUntil(
                     [&] { return countLines(traceFile, "tvsim: PlayerImpl CONNECT") > before; }, 10000);
                 kill(pid, SIGSTOP);
                 r->stopped.push_back(pid);
                 settle(500);
             }},
            {"24+24 non-readers (sm, tvsim)",
             [this, role, settle](Running* r) {
                 r->children.push_back(role("stall_nonreader", smPath, 24));
                 r->children.push_back(role("stall_nonreader", tvsimPath, 24));
                 settle(500);
             }},
            {"40+40 silent-owner binders",
             [this, role, settle](Running* r) {
                 r->children.push_back(role("stall_silent_owner", smPath, 40));
                 r->children.push_back(role("stall_silent_owner", tvsimPath, 40));
                 settle(500);
             }},
            {"3000-connection flood (tvsim)",
             [this, role](Running* r) {
                 size_t before = stall::openFds(sim->pid());
                 r->children.push_back(role("stall_flood", tvsimPath, 3000));
                 lumo::test::waitUntil([&] { return stall::openFds(sim->pid()) >= before + 500; });
             }},
            {"3000-connection flood (sm)",
             [this, role](Running* r) {
                 size_t before = stall::openFds(env.serviceManagerPid());
                 r->children.push_back(role("stall_flood", smPath, 3000));
                 lumo::test::waitUntil(
                     [&] { return stall::openFds(env.serviceManagerPid()) >= before + 500; });
             }},
            {"160 held 1 MiB frames (tvsim)",
             [this, role, settle](Running* r) {
                 r->children.push_back(role("stall_hoard", tvsimPath, 160));
                 settle(1000);
             }},
        };
        // The hostile table of the stall tests, as they run it.
        for (const stall::Probe& p : stall::hostileProbes()) {
            out.push_back({p.name, [this, p, settle](Running* r) {
                               r->children = p.start(targets);
                               settle(500);
                           }});
        }
        return out;
    }

    lumo::test::BinderEnv& env;
    std::unique_ptr<ChildProcess> sim;
    stall::Targets targets;
    std::string traceFile, tvsimPath, smPath;
    long failures = 0;
};

void printRow(const char* name, const Figures& f, double baseP99) {
    double tick = double(sysconf(_SC_CLK_TCK));
    double p99 = f.percentile(0.99);
    printf("%-38s %8.0f %8.0f %7.2fx %8.1f%% %7.1f%% %9.1f %7.1f\n", name, f.percentile(0.50), p99,
           p99 / baseP99, 100.0 * double(f.simTicks) / tick / f.wallS,
           100.0 * double(f.smTicks) / tick / f.wallS, double(f.simRssKb) / 1024.0,
           double(f.smRssKb) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (lumo::test::runChildRole(argc, argv, &status)) return status;
    int samples = 2000, rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--samples") == 0) samples = atoi(argv[i + 1]);
        if (strcmp(argv[i], "--rounds") == 0) rounds = atoi(argv[i + 1]);
    }
    // The service manager and tvsim inherit it.
    const std::string log = "/tmp/binder_stall_bench-" + std::to_string(getpid()) + ".log";
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd >= 0) dup2(logFd, 2);
    Bench bench;
    ProcessState::self()->startThreadPool();
    if (!bench.startTvsim()) {
        printf("tvsim did not publish its TV service (see %s)\n", log.c_str());
        return 1;
    }
    std::vector<Probe> probes = bench.probes();
    bench.measure(200);  // warm-up
    Figures base;
    std::vector<Figures> with(probes.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t p = 0; p < probes.size(); ++p) {
            base.add(bench.measure(samples));
            Running running;
            probes[p].start(&running);
            with[p].add(bench.measure(samples));
        }
    }
    printf("%d rounds x %d look-up + call samples per row (microseconds)\n", rounds, samples);
    printf("%-38s %8s %8s %8s %9s %8s %9s %7s\n", "probe", "p50", "p99", "p99/base", "tvsim cpu",
           "sm cpu", "tvsim MB", "sm MB");
    double baseP99 = base.percentile(0.99);
    printRow("none", base, baseP99);
    for (size_t p = 0; p < probes.size(); ++p) printRow(probes[p].name, with[p], baseP99);
    if (bench.failures > 0) printf("%ld look-ups or calls failed\n", bench.failures);
    printf("daemon warnings: %s\n", log.c_str());
    return bench.failures > 0 ? 1 : 0;
}
