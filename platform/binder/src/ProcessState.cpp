/*
 * Gives the process a single ProcessState, made on first use, whose methods pass their work
 * straight to the transport Runtime. Only the creation of that object is guarded here; the
 * forwarding calls take no lock of their own.
 */
#include <binder/ProcessState.h>

#include <atomic>
#include <mutex>

#include "Runtime.h"

namespace android {

namespace {
// Never destroyed: the layer keeps working during static destruction.
std::atomic<ProcessState*> gProcess{nullptr};
std::mutex gProcessLock;
}  // namespace

sp<ProcessState> ProcessState::self() {
    ProcessState* ps = gProcess.load(std::memory_order_acquire);
    if (ps != nullptr) return ps;
    std::lock_guard<std::mutex> g(gProcessLock);
    // Looked at again because another thread may have created it before we got the lock, which
    // also makes a relaxed load enough.
    ps = gProcess.load(std::memory_order_relaxed);
    if (ps == nullptr) {
        ps = new ProcessState();
        ps->incStrong(&gProcess);  // the process's own reference, kept for good
        // Stored last: self() reads without the lock, so the object must be built and hold its
        // lasting reference first.
        gProcess.store(ps, std::memory_order_release);
    }
    return ps;
}

// Null until some thread has called self(); never creates the object.
sp<ProcessState> ProcessState::selfOrNull() { return gProcess.load(std::memory_order_acquire); }

ProcessState::ProcessState() { transport::Runtime::get(); }

ProcessState::~ProcessState() = default;

sp<IBinder> ProcessState::getContextObject(const sp<IBinder>& /*caller*/) {
    return transport::Runtime::get()->contextObject();
}

void ProcessState::startThreadPool() { transport::Runtime::get()->startThreadPool(); }

// OK says only that the count was handed on; no range is checked here.
status_t ProcessState::setThreadPoolMaxThreadCount(size_t maxThreads) {
    transport::Runtime::get()->setMaxThreads(maxThreads);
    return OK;
}

size_t ProcessState::getThreadPoolMaxThreadCount() const {
    return transport::Runtime::get()->maxThreads();
}

bool ProcessState::becomeContextManager(const sp<IBinder>& object) {
    return transport::Runtime::get()->becomeContextManager(object);
}

std::string ProcessState::endpointName() const { return transport::Runtime::get()->selfName(); }

std::string ProcessState::socketDirectory() const {
    return transport::Runtime::get()->directory();
}

}  // namespace android
