// Hostile or stuck peers, shared by the stall tests and the stall benchmark.
//
// Linking `stall_probes` registers these child roles (argv[1] the endpoint's
// socket path, argv[2] a count):
//   stall_nonreader     connections that send calls and never read a reply
//   stall_silent_owner  calls carrying binders of an owner that never answers
//   stall_flood         connections held open
//   stall_hoard         connections each holding a largest frame one byte short;
//                       exits 0 once every one was dropped (within 20 s)
//   stall_records       one call carrying argv[2] binder records of the
//                       endpoint argv[3], with random ids; exits after the reply
//   stall_waiter        argv[2] threads looping getService of a missing name
//                       with a 10 s wait (argv[1] unused: the service manager)
//   stall_trickle       connections each sending its calls' parcels one byte
//                       per 190 ms
//   stall_churn         argv[2] clients forked one after another, each killed
//                       (SIGKILL) once it has an endpoint; exits 0 when all ran
// and gives the process figures both read from /proc, the probes of the
// hostile table as a list, and the well-behaved client that runs beside them.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <utils/String16.h>

#include "ProcessHarness.h"

namespace stall {

std::string endpointIn(const std::string& dir, const std::string& name);

// CPU time (user + system) of a process, in clock ticks.
long cpuTicks(pid_t pid);
// Share of one core a process used over `ms`.
double cpuShare(pid_t pid, int ms);
long rssKb(pid_t pid);
size_t openFds(pid_t pid);

// The program at `path` running `suite` with its output discarded.
pid_t spawnSuite(const std::string& path, const std::string& suite);

// Names in the registry now (listServices).
std::set<android::String16> registeredNames();

// Process endpoints in `dir` ("p<pid>-<nonce>.sock") whose pid has no
// process.
std::vector<std::string> deadEndpoints(const std::string& dir);

// Looks up tarvo.TvManager and pings it, every `periodMs`, on a thread of
// its own until stopped; one sample per round, failures counted apart.
class LookupPinger {
public:
    explicit LookupPinger(int periodMs = 50);
    ~LookupPinger();
    void stop();
    size_t rounds() const { return mMs.size(); }
    size_t failures() const { return mFailures; }
    // Of look-up + ping, in milliseconds (stop() first).
    double percentileMs(double p) const;

private:
    void run(int periodMs);
    std::atomic<bool> mStop{false};
    std::vector<double> mMs;
    size_t mFailures = 0;
    std::thread mThread;
};

// Where the probes aim.
struct Targets {
    std::string serviceManager;  // socket paths
    std::string tvsim;
    std::string tvsimName;  // tvsim's endpoint name
    pid_t tvsimPid = 0;
};

using Children = std::vector<std::unique_ptr<lumo::test::ChildProcess>>;

// One hostile probe: `start` launches its peers (children of the calling
// thread) and returns once they are at work.
struct Probe {
    const char* name;
    std::function<Children(const Targets&)> start;
};

// The hostile peers of the table, in its order: binder records naming tvsim
// (5,000 and 20,000), getService waiters, tricklers, hoarders of large
// frames, clients killed by the thousand.
std::vector<Probe> hostileProbes();
const Probe& hostileProbe(const std::string& name);

}  // namespace stall
