// Past a per-peer bound a serving process drops the offending connection
// with a warning line naming the peer. This process serves; a child plays
// the peer.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ProcessHarness.h"
#include "RawPeer.h"

using namespace android;
using namespace rawpeer;
using android::transport::kFrameTransaction;
using android::transport::kMaxFrameData;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::LogCapture;

namespace {

bool closedByPeer(int fd) {
    char b;
    ssize_t n = recv(fd, &b, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// One sendmsg of `len` bytes with `fds` (at most 64) attached.
bool sendWith(int fd, const void* data, size_t len, const std::vector<int>& fds) {
    iovec iov{const_cast<void*>(data), len};
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * 64)];
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = ctl;
    msg.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    return sendmsg(fd, &msg, MSG_NOSIGNAL) == ssize_t(len);
}

// Sends one byte with `count` descriptors (of /dev/null) attached.
bool sendWithFds(int fd, const uint8_t* byte, int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) fds.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    bool ok = sendWith(fd, byte, 1, fds);
    for (int d : fds) close(d);
    return ok;
}

// Sends a frame whose largest body lies in a transfer block of its own (a
// sealed memfd, marked busy), the block's descriptor attached.
bool sendThroughBlock(int fd, uint32_t generation) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t size = page + kMaxFrameData;
    int mfd = memfd_create("probe-block", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (mfd < 0 || ftruncate(mfd, off_t(size)) != 0 ||
        fcntl(mfd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return false;
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, mfd, 0);
    if (map == MAP_FAILED) return false;
    uint32_t busy = android::transport::kBlockBusy;
    memcpy(map, &busy, sizeof busy);
    memset(static_cast<uint8_t*>(map) + page, 0x3d, kMaxFrameData);
    munmap(map, size);
    FrameHeader h = header(kFrameTransaction, 12345, IBinder::PING_TRANSACTION);
    h.reserved = android::transport::kFrameInBlock;
    h.pad = generation;
    h.dataLen = uint32_t(kMaxFrameData);
    h.fdCount = 1;
    bool ok = sendWith(fd, &h, sizeof h, {mfd});
    close(mfd);
    return ok;
}

}  // namespace

// Child: a peer of the endpoint at argv[2] that passes one bound (argv[1]);
// exits 0 once the endpoint closed on it, 1 when it did not within 15 s.
LUMO_CHILD_ROLE(bound_probe) {
    const std::string mode = argv[1];
    const char* path = argv[2];
    std::vector<int> conns;
    auto open1 = [&] {
        int fd = rawConnect(path);
        if (fd >= 0) {
            std::vector<uint8_t> h = hello();
            send(fd, h.data(), h.size(), MSG_NOSIGNAL);
            conns.push_back(fd);
        }
        return fd;
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    auto anyClosed = [&] {
        for (int fd : conns)
            if (closedByPeer(fd)) return true;
        return false;
    };
    if (mode == "never-reads") {
        int fd = open1();
        const std::vector<uint8_t> p = ping();
        while (std::chrono::steady_clock::now() < until) {
            if (send(fd, p.data(), p.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
                return 0;
            if (errno == EAGAIN) usleep(1000);
        }
        return 1;
    }
    if (mode == "large-frames") {
        FrameHeader h = header(kFrameTransaction, 0, IBinder::PING_TRANSACTION);
        h.dataLen = uint32_t(kMaxFrameData);
        const std::vector<uint8_t> almost = frame(h, std::vector<uint8_t>(kMaxFrameData - 1, 0x2c));
        for (int i = 0; i < 40 && !anyClosed(); ++i) {
            int fd = open1();
            timeval tv{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            for (size_t off = 0; off < almost.size();) {
                ssize_t n = send(fd, almost.data() + off, almost.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += size_t(n);
            }
        }
    } else if (mode == "blocks") {
        // Whole frames, each leaving its block mapped on its connection.
        for (uint32_t i = 0; i < 40 && !anyClosed(); ++i) {
            int fd = open1();
            if (fd < 0 || !sendThroughBlock(fd, i + 1)) return 3;
            usleep(20 * 1000);
        }
    } else if (mode == "descriptors") {
        int fd = open1();
        const std::vector<uint8_t> p = ping();
        for (int i = 0; i < 3; ++i) sendWithFds(fd, p.data() + i, 64);  // a header begun
    } else if (mode == "incomplete") {
        int fd = open1();
        const std::vector<uint8_t> p = ping();
        send(fd, p.data(), 10, MSG_NOSIGNAL);
    } else if (mode == "trickle") {
        // Whole pings, each a byte at a time, each well within the 10 s.
        int fd = open1();
        const std::vector<uint8_t> p = ping();
        for (size_t i = 0; std::chrono::steady_clock::now() < until && !anyClosed(); ++i) {
            send(fd, p.data() + i % p.size(), 1, MSG_NOSIGNAL);
            usleep(100 * 1000);
        }
    } else {
        return 2;
    }
    while (std::chrono::steady_clock::now() < until) {
        if (anyClosed()) return 0;
        usleep(50 * 1000);
    }
    return 1;
}

namespace {

class Bounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }
};

TEST_F(Bounds, APeerPastABoundIsDisconnectedWithALineNamingIt) {
    const std::string self = BinderEnv::shared().dir() + "/" +
                             ProcessState::self()->endpointName() + ".sock";
    struct Case {
        const char* mode;
        const char* what;  // the line's text after "peer <name> (pid <pid>) "
    };
    const Case cases[] = {
        {"never-reads", "reads nothing: more than 1024 frames or 4194304 bytes queued; disconnected"},
        {"large-frames", "holds too many bytes of incomplete frames and transfer blocks; disconnected"},
        {"blocks", "holds too many bytes of incomplete frames and transfer blocks; disconnected"},
        {"descriptors", "holds too many descriptors on one connection; disconnected"},
        {"incomplete", "left a frame incomplete for 10000 ms; disconnected"},
        {"trickle", "sends a frame at less than 1024 bytes/s; disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LogCapture log;
        auto peer = ChildProcess::startRole("bound_probe", {c.mode, self});
        EXPECT_EQ(peer->wait(20000), 0) << "its connection was closed";
        std::string pid = std::to_string(peer->pid());
        EXPECT_TRUE(log.has("peer p" + pid + "-0000beef (pid " + pid + ") " + c.what, "binder"));
    }
}

}  // namespace
