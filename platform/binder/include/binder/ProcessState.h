// Per-process state of the binder layer: the endpoint socket, the context
// object (the service manager) and the binder thread pool.
//
// Environment: LUMO_BINDER_DIR names the socket directory (default
// $XDG_RUNTIME_DIR/lumo-binder or /tmp/lumo-binder-<uid>), created 0700 and
// refused when others may write to it; LUMO_BINDER_ALLOW_UIDS lists further
// uids (comma separated) whose connections are accepted besides the owner's
// and root (they need the directory searchable).
#pragma once

#include <cstddef>
#include <string>

#include <binder/IBinder.h>

namespace android {

class ProcessState : public virtual RefBase {
public:
    static sp<ProcessState> self();
    // Null when self() has not been called yet.
    static sp<ProcessState> selfOrNull();

    // Proxy of the service manager (handle 0); `caller` is unused.
    sp<IBinder> getContextObject(const sp<IBinder>& caller);

    // Starts serving incoming transactions and death notices on pool
    // threads. Only the first call does anything.
    void startThreadPool();
    // Pool threads started while all others are busy, on top of the first
    // (default 15).
    status_t setThreadPoolMaxThreadCount(size_t maxThreads);
    size_t getThreadPoolMaxThreadCount() const;

    // Service manager side: publishes this process at the well-known socket
    // and serves `object` as the context object.
    bool becomeContextManager(const sp<IBinder>& object);

    // Name of this process's endpoint in the socket directory.
    std::string endpointName() const;
    std::string socketDirectory() const;

private:
    ProcessState();
    ~ProcessState() override;
};

}  // namespace android
