/*
 * Keeps one state per thread, holding the identity of the caller being served and the thread's
 * connections. self() answers from a thread-local pointer and otherwise goes through a pthread
 * key, whose destructor deletes the state when the thread ends.
 */
#include <binder/IPCThreadState.h>

#include <pthread.h>
#include <unistd.h>

#include "CallPath.h"
#include "Runtime.h"

namespace android {

namespace {
pthread_key_t gKey;
pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
// The thread's state, as its key holds it; trivially destructible, so it is
// readable until the thread's very end (the key's destructor clears it).
thread_local IPCThreadState* tSelf = nullptr;
}  // namespace

void IPCThreadState::makeKey() { pthread_key_create(&gKey, &IPCThreadState::threadDestructor); }

LUMO_CALL_PATH
IPCThreadState* IPCThreadState::self() {
    if (IPCThreadState* st = tSelf) return st;
    pthread_once(&gKeyOnce, &IPCThreadState::makeKey);
    auto* st = static_cast<IPCThreadState*>(pthread_getspecific(gKey));
    if (st == nullptr) {
        st = new IPCThreadState();
        pthread_setspecific(gKey, st);
    }
    tSelf = st;
    return st;
}

// Never creates a state: null on a thread without one.
IPCThreadState* IPCThreadState::selfOrNull() {
    pthread_once(&gKeyOnce, &IPCThreadState::makeKey);
    return static_cast<IPCThreadState*>(pthread_getspecific(gKey));
}

void IPCThreadState::threadDestructor(void* st) {
    // Cleared before the delete, so that a self() call made during it cannot return the dying
    // state.
    tSelf = nullptr;
    delete static_cast<IPCThreadState*>(st);
}

IPCThreadState::IPCThreadState()
    : mCallingPid(-1), mCallingUid(0),
      mConnections(new transport::ThreadConnections()) {}

IPCThreadState::~IPCThreadState() { delete mConnections; }

sp<ProcessState> IPCThreadState::process() { return ProcessState::self(); }

// -1: not serving a transaction, the identity is our own.
pid_t IPCThreadState::getCallingPid() const { return mCallingPid < 0 ? getpid() : mCallingPid; }

// Tests the pid, because uid 0 is also a real caller's (root).
uid_t IPCThreadState::getCallingUid() const { return mCallingPid < 0 ? geteuid() : mCallingUid; }

int64_t IPCThreadState::clearCallingIdentity() {
    // Uid in the high half, pid in the low: uid 1000 and pid 42 give (1000 << 32) | 42. The
    // uint32_t cast keeps a pid of -1 from sign-extending over the uid.
    int64_t token = (int64_t(mCallingUid) << 32) | uint32_t(mCallingPid);
    mCallingPid = -1;
    mCallingUid = 0;
    return token;
}

void IPCThreadState::restoreCallingIdentity(int64_t token) {
    mCallingUid = static_cast<uid_t>(uint64_t(token) >> 32);
    mCallingPid = static_cast<pid_t>(uint32_t(token));
}

void IPCThreadState::joinThreadPool(bool /*isMain*/) {
    ProcessState::self();
    transport::Runtime::get()->joinThreadPool();
}

void IPCThreadState::flushCommands() {}

}  // namespace android
