// This process's place in the socket directory: the directory and who may
// reach us (uids), our endpoint's name and listening socket, connecting to a
// peer's endpoint, and the check that a peer is the process its name stands
// for.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace android {
namespace transport {

// Well-known endpoint of the service manager.
constexpr const char* kContextName = "servicemanager";

class Endpoint {
public:
    Endpoint();  // reads LUMO_BINDER_DIR and LUMO_BINDER_ALLOW_UIDS

    const std::string& directory() const { return mDir; }
    uid_t directoryOwner() const { return mDirOwner; }
    // Fixed but for bindAsContext, which comes before any use of it.
    const std::string& name() const {
        return mContextNamed.load(std::memory_order_acquire) ? mContextName : mUniqueName;
    }
    bool isContext() const { return mContextNamed.load(std::memory_order_acquire); }

    // Binds and listens once (later calls answer the first one's result);
    // *listenFd gets the socket when this call made it, else -1.
    bool ensureBound(int* listenFd);
    // Takes the well-known name instead (before any bind).
    bool bindAsContext(int* listenFd);
    bool bound() const;
    // Removes our socket file (at exit).
    void unlinkSelf();

    // Whether a connected socket's peer is a uid we let in.
    bool peerAllowed(int fd, pid_t* pid, uid_t* uid) const;
    // A blocking socket connected to `name`'s endpoint after checking that
    // its server is the process the name stands for; -1 on failure.
    int connectTo(const std::string& name, pid_t* pid, uid_t* uid);
    // Whether the peer with these credentials is the process `name` stands for.
    bool claimHolds(const std::string& name, pid_t pid, uid_t uid) const;

    std::string pathOf(const std::string& name) const;

private:
    bool bindLocked(int* listenFd);

    const std::string mDir;
    const uid_t mDirOwner;
    const bool mForeign;  // another uid owns mDir
    const std::vector<uid_t> mAllowedUids;
    const std::string mUniqueName;
    const std::string mContextName{kContextName};
    std::atomic<bool> mContextNamed{false};  // set under mLock
    mutable std::mutex mLock;  // below
    bool mBound = false;
    bool mBindFailed = false;
};

}  // namespace transport
}  // namespace android
