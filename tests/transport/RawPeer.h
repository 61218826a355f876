// A hand-made peer for tests that talk to an endpoint with raw frames.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <binder/IBinder.h>

#include "Frame.h"

namespace rawpeer {

using android::transport::FrameHeader;

inline std::vector<uint8_t> frame(FrameHeader h, const std::vector<uint8_t>& body = {}) {
    std::vector<uint8_t> out(sizeof h + body.size());
    memcpy(out.data(), &h, sizeof h);
    if (!body.empty()) memcpy(out.data() + sizeof h, body.data(), body.size());
    return out;
}

inline FrameHeader header(uint16_t type, uint64_t target = 0, uint32_t code = 0) {
    FrameHeader h{};
    h.magic = android::transport::kFrameMagic;
    h.type = type;
    h.target = target;
    h.code = code;
    return h;
}

// An endpoint name of the calling process, as its connections must claim
// (with its uid when that is not the socket directory's owner).
inline std::string ownName(bool foreign = false, const char* nonce = "0000beef") {
    std::string name = "p" + std::to_string(getpid()) + "-" + nonce;
    return foreign ? "u" + std::to_string(geteuid()) + "." + name : name;
}

inline std::vector<uint8_t> hello(const std::string& name = ownName()) {
    FrameHeader h = header(android::transport::kFrameHello);
    h.dataLen = uint32_t(name.size());
    return frame(h, std::vector<uint8_t>(name.begin(), name.end()));
}

// A ping of an object that does not exist: answered DEAD_OBJECT.
inline std::vector<uint8_t> ping(uint64_t target = 12345) {
    return frame(header(android::transport::kFrameTransaction, target,
                        android::IBinder::PING_TRANSACTION));
}

inline std::vector<uint8_t> concat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline sockaddr_un address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

inline int rawConnect(const std::string& path) {
    sockaddr_un addr = address(path);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline int rawListen(const std::string& path) {
    sockaddr_un addr = address(path);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one frame header within `ms`: 1 when it came, 0 on end of stream
// (the peer closed), -1 on neither.
inline int readHeader(int fd, FrameHeader* out, int ms = 5000) {
    size_t got = 0;
    auto* p = reinterpret_cast<uint8_t*>(out);
    while (got < sizeof *out) {
        pollfd pf{fd, POLLIN, 0};
        if (poll(&pf, 1, ms) != 1) return -1;
        ssize_t n = recv(fd, p + got, sizeof *out - got, 0);
        if (n <= 0) return got == 0 ? 0 : -1;
        got += size_t(n);
    }
    return 1;
}

// 1: the peer closed the connection; 0: it answered with a frame; -1: neither.
inline int sendAndSee(int fd, const std::vector<uint8_t>& bytes) {
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) return 1;
    FrameHeader h;
    int r = readHeader(fd, &h);
    return r == 1 ? 0 : (r == 0 ? 1 : -1);
}

}  // namespace rawpeer
