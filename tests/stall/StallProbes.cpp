// The probes' child roles and the /proc figures (see StallProbes.h).
#include "StallProbes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <binder/IBinder.h>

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
