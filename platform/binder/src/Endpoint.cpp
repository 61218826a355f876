#include "Endpoint.h"

#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <log/log.h>
#include <lumo/Log.h>

#include "PeerIdentity.h"

namespace android {
namespace transport {

namespace {

constexpr const char* kTag = "binder";
// Bounds a blocked send and a connect to a full backlog.
constexpr int kSendTimeoutMs = 5000;

std::string defaultDirectory() {
    const char* env = getenv("LUMO_BINDER_DIR");
    if (env != nullptr && env[0] != '\0') return env;
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/lumo-binder";
    return "/tmp/lumo-binder-" + std::to_string(geteuid());
}

// The uid that owns the socket directory (we do when it does not exist yet).
uid_t ownerOf(const std::string& dir) {
    struct stat st;
    return stat(dir.c_str(), &st) == 0 ? st.st_uid : geteuid();
}

// Ours, root, the directory's owner and the uids of LUMO_BINDER_ALLOW_UIDS.
std::vector<uid_t> allowedUids(uid_t dirOwner) {
    std::vector<uid_t> uids{geteuid(), 0};
    if (dirOwner != geteuid()) uids.push_back(dirOwner);
    const char* env = getenv("LUMO_BINDER_ALLOW_UIDS");
    if (env == nullptr) return uids;
    const char* p = env;
    while (*p != '\0') {
        char* end = nullptr;
        errno = 0;
        unsigned long v = strtoul(p, &end, 10);
        if (end == p || errno != 0 || v > 0xfffffffeUL) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "ignoring bad LUMO_BINDER_ALLOW_UIDS \"%s\"",
                           env);
            uids.resize(dirOwner != geteuid() ? 3 : 2);
            return uids;
        }
        uids.push_back(static_cast<uid_t>(v));
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return uids;
}

// The directory must be ours and writable by us alone; a foreign one, or one
// where others could plant sockets, is refused. We create it with `mode`
// (0700 for the shared one; one that was made searchable, 0711, lets the uids
// of LUMO_BINDER_ALLOW_UIDS reach us).
bool prepareDirectory(const std::string& dir, mode_t mode) {
    if (mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot create %s: %s", dir.c_str(),
                       strerror(errno));
        return false;
    }
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 022) != 0) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                       "socket directory %s is not a directory of ours that only we write",
                       dir.c_str());
        return false;
    }
    return true;
}

std::string uniqueName(bool foreign) {
    uint32_t r = 0;
    if (getrandom(&r, sizeof r, 0) != sizeof r) {
        r = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return processEndpointName(getpid(), r, foreign, geteuid());
}

bool toAddress(const std::string& path, sockaddr_un* addr) {
    *addr = sockaddr_un{};
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path) return false;
    memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void setSendTimeout(int fd, int ms) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

Endpoint::Endpoint()
    : mDir(defaultDirectory()),
      mDirOwner(ownerOf(mDir)),
      mForeign(mDirOwner != geteuid()),
      mAllowedUids(allowedUids(mDirOwner)),
      mUniqueName(uniqueName(mForeign)) {}

bool Endpoint::bound() const {
    std::lock_guard<std::mutex> g(mLock);
    return mBound;
}

std::string Endpoint::pathOf(const std::string& name) const { return endpointPath(mDir, name); }

bool Endpoint::ensureBound(int* listenFd) {
    *listenFd = -1;
    std::lock_guard<std::mutex> g(mLock);
    if (mBound) return true;
    if (mBindFailed) return false;
    if (!bindLocked(listenFd)) mBindFailed = true;
    return mBound;
}

bool Endpoint::bindAsContext(int* listenFd) {
    *listenFd = -1;
    std::lock_guard<std::mutex> g(mLock);
    if (mBound) return false;
    mContextNamed.store(true, std::memory_order_release);
    if (!bindLocked(listenFd)) {
        mBindFailed = true;
        return false;
    }
    return true;
}

bool Endpoint::bindLocked(int* listenFd) {
    // A process of another uid than the directory's owner keeps its endpoint
    // in a directory of its own beside it, searchable for the owner's peers.
    bool foreign = mForeign && !isContext();
    if (foreign) {
        // The owner of the directory made our place (so no other uid could
        // take it first): we only check it.
        if (!foreignEndpointDirHolds(mDir, geteuid(), mDirOwner)) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                           "no place for the endpoints of uid %u in %s: %s is made by its owner "
                           "(uid %u), listing the uid in LUMO_BINDER_ALLOW_UIDS",
                           static_cast<unsigned>(geteuid()), mDir.c_str(),
                           foreignEndpointDir(mDir, geteuid()).c_str(),
                           static_cast<unsigned>(mDirOwner));
            return false;
        }
    } else if (!prepareDirectory(mDir, 0700)) {
        return false;
    } else {
        // The places of the listed uids.
        for (uid_t u : mAllowedUids) {
            if (u == geteuid() || u == 0 || u == mDirOwner) continue;
            if (!makeForeignEndpointDir(mDir, u))
                lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot make %s for uid %u",
                               foreignEndpointDir(mDir, u).c_str(), static_cast<unsigned>(u));
        }
    }
    std::string path = pathOf(name());
    sockaddr_un addr;
    if (!toAddress(path, &addr)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "socket path too long: %s", path.c_str());
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        bool replaced = false;
        if (errno == EADDRINUSE) {
            // A socket left by a process that is gone can be replaced.
            int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            bool live = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(probe);
            if (!live && unlink(path.c_str()) == 0 &&
                bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                replaced = true;
        }
        if (!replaced) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "cannot bind %s: %s", path.c_str(),
                           strerror(errno));
            close(fd);
            return false;
        }
    }
    // Who may connect is decided by the peer check; listed uids need the
    // socket to be writable to them.
    if (foreign || mAllowedUids.size() > 2) chmod(path.c_str(), 0666);
    if (listen(fd, 128) != 0) {
        close(fd);
        return false;
    }
    mBound = true;
    *listenFd = fd;
    return true;
}

void Endpoint::unlinkSelf() {
    std::lock_guard<std::mutex> g(mLock);
    if (mBound) unlink(pathOf(name()).c_str());
}

bool Endpoint::peerAllowed(int fd, pid_t* pid, uid_t* uid) const {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    if (pid) *pid = cred.pid;
    if (uid) *uid = cred.uid;
    for (uid_t u : mAllowedUids)
        if (u == cred.uid) return true;
    return false;
}

int Endpoint::connectTo(const std::string& name, pid_t* pidOut, uid_t* uidOut) {
    sockaddr_un addr;
    if (!toAddress(pathOf(name), &addr)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    setSendTimeout(fd, kSendTimeoutMs);
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // The socket of a process that is gone goes with it.
        if (errno == ECONNREFUSED) removeIfStale(pathOf(name), parseEndpointName(name));
        close(fd);
        return -1;
    }
    pid_t pid = 0;
    uid_t uid = 0;
    if (!peerAllowed(fd, &pid, &uid)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "endpoint %s belongs to uid %u, not allowed",
                       name.c_str(), static_cast<unsigned>(uid));
        close(fd);
        return -1;
    }
    // The socket of a name must be served by the process the name stands for
    // (a stale socket may have been taken over by another).
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kContext ? uid != mDirOwner
                                              : !processClaimHolds(claim, pid, uid, mDirOwner)) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                       "endpoint %s is served by pid %d uid %u, not its owner", name.c_str(),
                       static_cast<int>(pid), static_cast<unsigned>(uid));
        close(fd);
        return -1;
    }
    if (pidOut) *pidOut = pid;
    if (uidOut) *uidOut = uid;
    return fd;
}

bool Endpoint::claimHolds(const std::string& name, pid_t pid, uid_t uid) const {
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kProcess)
        return processClaimHolds(claim, pid, uid, mDirOwner);
    if (claim.kind != EndpointClaim::kContext) return false;
    // The well-known name: the process must be the one serving its socket.
    if (this->name() == kContextName) return pid == getpid();
    sockaddr_un addr;
    if (!toAddress(pathOf(kContextName), &addr)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ucred cred{};
    socklen_t len = sizeof cred;
    bool holds = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                 getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.pid == pid &&
                 cred.uid == uid && uid == mDirOwner;
    close(fd);
    return holds;
}

}  // namespace transport
}  // namespace android
