// Per-thread state of the binder layer: the calling identity of the
// transaction being served and the thread's own connections.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <binder/ProcessState.h>

namespace android {

namespace transport {
class Calls;
class Dispatch;
class ThreadConnections;
}

class IPCThreadState {
public:
    // Never null, also during thread and process exit.
    static IPCThreadState* self();
    static IPCThreadState* selfOrNull();

    sp<ProcessState> process();

    // Identity of the process whose transaction this thread is serving; our
    // own outside a transaction.
    pid_t getCallingPid() const;
    uid_t getCallingUid() const;
    int64_t clearCallingIdentity();
    void restoreCallingIdentity(int64_t token);

    // Serves transactions and death notices on this thread; returns only at
    // process exit.
    void joinThreadPool(bool isMain = true);
    // Commands are written when issued; kept for the callers that flush.
    void flushCommands();

private:
    friend class transport::Calls;
    friend class transport::Dispatch;
    IPCThreadState();
    ~IPCThreadState();
    static void threadDestructor(void* st);
    static void makeKey();

    pid_t mCallingPid;
    uid_t mCallingUid;
    transport::ThreadConnections* mConnections;
};

}  // namespace android
