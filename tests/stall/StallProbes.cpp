// The probes' child roles and the /proc figures (see StallProbes.h).
#include "StallProbes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <binder/IBinder.h>
#include <binder/IServiceManager.h>

#include "Frame.h"
#include "ProcessHarness.h"
#include "RawPeer.h"

using namespace android;
using namespace rawpeer;
using android::transport::kFrameTransaction;
using android::transport::kMaxFrameData;
using android::transport::WireObject;

namespace stall {

std::string endpointIn(const std::string& dir, const std::string& name) {
    return dir + "/" + name + ".sock";
}

// CPU time (user + system) of a process, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Share of one core a process used over `ms`.
double cpuShare(pid_t pid, int ms) {
    long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return double(cpuTicks(pid) - before) / double(sysconf(_SC_CLK_TCK)) * 1000.0 / ms;
}

long rssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return -1;
}

size_t openFds(pid_t pid) {
    size_t n = 0;
    DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (d == nullptr) return 0;
    while (readdir(d) != nullptr) ++n;
    closedir(d);
    return n - 2;
}

pid_t spawnSuite(const std::string& path, const std::string& suite) {
    lumo::test::ProgramExec program(path, {suite}, environ);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        program.exec();
        _exit(127);
    }
    return pid;
}

}  // namespace stall

namespace {

std::vector<uint8_t> pings(int n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> p = ping();
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// A ping of the context object carrying a binder of `owner`.
std::vector<uint8_t> pingCarrying(const std::string& owner, uint64_t id) {
    FrameHeader h = header(kFrameTransaction, 0, IBinder::PING_TRANSACTION);
    std::vector<uint8_t> body(8, 0);
    body[0] = 1;  // a binder, index 0 of the object table
    WireObject obj;
    obj.kind = 1;
    obj.offset = 0;
    obj.id = id;
    obj.owner = owner;
    std::vector<uint8_t> record;
    android::transport::encodeObject(obj, &record);
    h.dataLen = 8;
    h.objCount = 1;
    h.objBytes = uint32_t(record.size());
    body.insert(body.end(), record.begin(), record.end());
    return frame(h, body);
}

void sendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return;
        off += size_t(n);
    }
}

}  // namespace

// Child: `conns` connections to the endpoint at argv[1] that send calls
// without end and never read a reply; a dropped one comes back.
LUMO_CHILD_ROLE(stall_nonreader) {
    const std::string path = argv[1];
    const std::vector<uint8_t> calls = pings(64);
    const size_t frameLen = calls.size() / 64;
    struct Conn {
        int fd = -1;
        size_t sent = 0;
    };
    std::vector<Conn> conns(size_t(atoi(argv[2])));
    for (;;) {
        for (Conn& c : conns) {
            if (c.fd < 0) {
                c.fd = rawConnect(path);
                if (c.fd < 0) continue;
                sendAll(c.fd, hello());
                c.sent = 0;
            }
            // Whole frames only: a send may stop inside one.
            size_t at = c.sent % frameLen;
            ssize_t n = send(c.fd, calls.data() + at, calls.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.sent += size_t(n);
            } else if (n < 0 && errno != EAGAIN) {
                close(c.fd);
                c.fd = -1;
            }
        }
        usleep(2000);
    }
}

// Child: an endpoint that accepts and never answers, and argv[2] calls to
// the endpoint at argv[1], each on a connection of its own and carrying one
// of its binders.
LUMO_CHILD_ROLE(stall_silent_owner) {
    const std::string owner = ownName(false, "0000dead");
    int listenFd = rawListen(stall::endpointIn(getenv("LUMO_BINDER_DIR"), owner));
    if (listenFd < 0) return 2;
    std::thread([listenFd] {
        std::vector<int> held;
        for (;;) {
            int fd = accept(listenFd, nullptr, nullptr);
            if (fd >= 0) held.push_back(fd);
        }
    }).detach();
    std::vector<int> fds;  // one call on each, served at once
    for (int i = 0; i < atoi(argv[2]); ++i) {
        int fd = rawConnect(argv[1]);
        if (fd < 0) return 3;
        sendAll(fd, concat({hello(), pingCarrying(owner, 0x5100 + uint64_t(i))}));
        fds.push_back(fd);
    }
    for (;;) pause();
}

// Child: up to argv[2] connections to the endpoint at argv[1], held open.
LUMO_CHILD_ROLE(stall_flood) {
    sockaddr_un addr = address(argv[1]);
    std::vector<int> held;
    const std::vector<uint8_t> greeting = hello();
    for (int i = 0; i < atoi(argv[2]); ++i) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            usleep(1000);
            continue;
        }
        send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL);
        held.push_back(fd);
    }
    for (;;) pause();
}

// Child: argv[2] connections to the endpoint at argv[1], each holding a
// frame of the largest size one byte short of complete. Exits 0 once every
// one was closed by the other end (within 20 s), else 1.
LUMO_CHILD_ROLE(stall_hoard) {
    FrameHeader h = header(kFrameTransaction, 0, IBinder::PING_TRANSACTION);
    h.dataLen = uint32_t(kMaxFrameData);
    std::vector<uint8_t> almost = frame(h, std::vector<uint8_t>(kMaxFrameData - 1, 0x6b));
    std::vector<int> fds;
    for (int i = 0; i < atoi(argv[2]); ++i) {
        int fd = rawConnect(argv[1]);
        if (fd < 0) return 2;
        timeval tv{1, 0};  // a dropped connection may stop taking bytes
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        sendAll(fd, hello());
        sendAll(fd, almost);
        fds.push_back(fd);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t open = fds.size();
    while (open > 0 && std::chrono::steady_clock::now() < until) {
        open = 0;
        for (int fd : fds) {
            char b;
            ssize_t n = recv(fd, &b, 1, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ++open;
        }
        usleep(100 * 1000);
    }
    return open == 0 ? 0 : 1;
}

// Child: one call to the endpoint at argv[1] carrying argv[2] binder records
// that name the endpoint argv[3], each with a random id. Exits once the reply
// came (0) or the connection closed (1), within 20 s.
LUMO_CHILD_ROLE(stall_records) {
    const size_t count = size_t(atol(argv[2]));
    const std::string owner = argv[3];
    std::mt19937_64 random(uint64_t(getpid()) * 0x9e3779b97f4a7c15ull);
    FrameHeader h = header(kFrameTransaction, 0, IBinder::PING_TRANSACTION);
    std::vector<uint8_t> body(count * 8, 0);
    std::vector<uint8_t> records;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t kind = 1, index = uint32_t(i);  // a binder, its place in the table
        memcpy(&body[i * 8], &kind, 4);
        memcpy(&body[i * 8 + 4], &index, 4);
        WireObject obj;
        obj.kind = 1;
        obj.offset = uint32_t(i * 8);
        obj.id = random() | 1;
        obj.owner = owner;
        android::transport::encodeObject(obj, &records);
    }
    h.dataLen = uint32_t(body.size());
    h.objCount = uint32_t(count);
    h.objBytes = uint32_t(records.size());
    body.insert(body.end(), records.begin(), records.end());
    int fd = rawConnect(argv[1]);
    if (fd < 0) return 2;
    sendAll(fd, concat({hello(), frame(h, body)}));
    FrameHeader reply;
    int got = readHeader(fd, &reply, 20000);
    close(fd);
    return got == 1 ? 0 : 1;
}

// Child: argv[2] threads, each on a connection of its own, asking the
// service manager without end for a name nobody registers, with a 10 s wait.
LUMO_CHILD_ROLE(stall_waiter) {
    setenv("LUMO_BINDER_GETSERVICE_WAIT_MS", "10000", 1);
    for (int i = 0; i < atoi(argv[2]); ++i) {
        std::thread([] {
            for (;;) defaultServiceManager()->getService(String16("stall.missing"));
        }).detach();
    }
    for (;;) pause();
}

// Child: argv[2] connections to the endpoint at argv[1], each sending calls
// whose header comes whole and whose 44 bytes of parcel then come one per
// 190 ms (a frame complete in 8.4 s, within the limit on an incomplete
// frame); a dropped one comes back.
LUMO_CHILD_ROLE(stall_trickle) {
    const std::string path = argv[1];
    FrameHeader h = header(kFrameTransaction, 12345, IBinder::PING_TRANSACTION);
    h.dataLen = 44;
    const std::vector<uint8_t> call = frame(h, std::vector<uint8_t>(h.dataLen, 0x5a));
    struct Conn {
        int fd = -1;
        size_t at = 0;  // of `call`
    };
    std::vector<Conn> conns(size_t(atoi(argv[2])));
    for (;;) {
        for (Conn& c : conns) {
            if (c.fd < 0) {
                c.fd = rawConnect(path);
                if (c.fd < 0) continue;
                sendAll(c.fd, hello());
                c.at = 0;
            }
            size_t n = c.at == 0 ? sizeof(FrameHeader) : 1;
            if (send(c.fd, &call[c.at], n, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(n)) {
                c.at = (c.at + n) % call.size();
            } else {
                close(c.fd);
                c.fd = -1;
            }
        }
        usleep(190 * 1000);
    }
}

// Child: argv[2] clients, up to 16 at a time, each a fork that looks up and
// pings tarvo.TvManager (so it has an endpoint) and is then killed by
// SIGKILL. Exits 0 when every one got that far.
LUMO_CHILD_ROLE(stall_churn) {
    const int total = atoi(argv[2]);
    constexpr int kAtOnce = 16;
    struct Client {
        pid_t pid;
        int ready;  // read end: a byte once it has its endpoint
    };
    std::vector<Client> live;
    int started = 0, failed = 0;
    auto finish = [&](const Client& c) {
        pollfd pf{c.ready, POLLIN, 0};
        char b = 0;
        if (poll(&pf, 1, 10000) != 1 || read(c.ready, &b, 1) != 1 || b != 1) ++failed;
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        close(c.ready);
    };
    while (started < total || !live.empty()) {
        while (started < total && live.size() < kAtOnce) {
            int p[2];
            if (pipe2(p, O_CLOEXEC) != 0) return 2;
            pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // none outlives a killed parent
                sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
                char b = tv != nullptr && tv->pingBinder() == OK ? 1 : 0;
                if (write(p[1], &b, 1) != 1) _exit(3);
                for (;;) pause();
            }
            close(p[1]);
            if (pid < 0) return 2;
            live.push_back({pid, p[0]});
            ++started;
        }
        finish(live.front());
        live.erase(live.begin());
    }
    return failed == 0 ? 0 : 1;
}

namespace stall {

std::set<String16> registeredNames() {
    std::set<String16> out;
    for (const String16& n : defaultServiceManager()->listServices()) out.insert(n);
    return out;
}

std::vector<std::string> deadEndpoints(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const size_t dash = name.find('-');
        if (name.size() < 8 || name[0] != 'p' || dash == std::string::npos || dash < 2 ||
            name.compare(name.size() - 5, 5, ".sock") != 0 ||
            name.find_first_not_of("0123456789", 1) != dash)
            continue;
        const long pid = atol(name.c_str() + 1);
        if (kill(pid, 0) != 0 && errno == ESRCH) out.push_back(name);
    }
    closedir(d);
    return out;
}

LookupPinger::LookupPinger(int periodMs) : mThread([this, periodMs] { run(periodMs); }) {}

LookupPinger::~LookupPinger() { stop(); }

void LookupPinger::stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
}

void LookupPinger::run(int periodMs) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!mStop) {
        auto t0 = Clock::now();
        sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
        bool ok = tv != nullptr && tv->pingBinder() == OK;
        mMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) ++mFailures;
        next += std::chrono::milliseconds(periodMs);
        std::this_thread::sleep_until(std::max(next, Clock::now()));
    }
}

double LookupPinger::percentileMs(double p) const {
    std::vector<double> s = mMs;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(p * double(s.size())))];
}

std::vector<Probe> hostileProbes() {
    using lumo::test::ChildProcess;
    auto several = [](const char* role, int processes, const std::vector<std::string>& args) {
        Children out;
        for (int i = 0; i < processes; ++i) out.push_back(ChildProcess::startRole(role, args));
        return out;
    };
    auto records = [several](int n) {
        return [several, n](const Targets& t) {
            return several("stall_records", 1, {t.serviceManager, std::to_string(n), t.tvsimName});
        };
    };
    return {
        {"records-5000", records(5000)},
        {"records-20000", records(20000)},
        {"waiters", [several](const Targets& t) {
             return several("stall_waiter", 5, {t.serviceManager, "8"});
         }},
        {"tricklers", [several](const Targets& t) {
             return several("stall_trickle", 5, {t.tvsim, "8"});
         }},
        {"hoarders", [several](const Targets& t) {
             return several("stall_hoard", 8, {t.tvsim, "31"});
         }},
        {"churn", [several](const Targets& t) {
             return several("stall_churn", 1, {t.serviceManager, "1000"});
         }},
    };
}

const Probe& hostileProbe(const std::string& name) {
    static const std::vector<Probe> all = hostileProbes();
    for (const Probe& p : all)
        if (name == p.name) return p;
    abort();
}

}  // namespace stall
