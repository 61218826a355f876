/*
 * Runs a thread that delivers one message per round and then rests for a second, until deliver has
 * no more or an exit is requested. The flag mExitRequested and the condition mWake, both used
 * under mLock, let a request cut the rest short. The static helpers do the same work on a pointer
 * that may be null.
 */
#include <common/EventSenderThread.h>

#include <utils/Timers.h>

namespace lumo {

using android::Mutex;
using android::status_t;

namespace {
constexpr nsecs_t kRoundNs = 1000000000LL;  // one message a second
}

// The counter is kept by reference and must outlive this object. mThread means nothing until
// mHasThread is true.
EventSenderThreadBase::EventSenderThreadBase(std::atomic<int32_t>& counter, bool canCallJava)
    : android::Thread(canCallJava),
      mCounter(counter),
      mExitRequested(false),
      mHasThread(false),
      mThread() {}

EventSenderThreadBase::~EventSenderThreadBase() = default;

status_t EventSenderThreadBase::start() {
    {
        // Clears the request of an earlier run; otherwise a restarted thread would stop after its
        // first message. The lock is released before run, as the new thread takes it in
        // readyToRun.
        Mutex::Autolock l(mLock);
        mExitRequested = false;
    }
    return run("EventSenderThread", android::PRIORITY_DEFAULT, 0);
}

void EventSenderThreadBase::requestExit() {
    android::Thread::requestExit();
    Mutex::Autolock l(mLock);
    mExitRequested = true;
    // Wakes a thread resting in threadLoop, which would otherwise notice the request only when its
    // second is over.
    mWake.broadcast();
}

status_t EventSenderThreadBase::requestExitAndJoin() {
    requestExit();
    // A thread can't wait for its own end, so a call from inside deliver only leaves the request
    // and returns.
    if (isEventThread()) return android::OK;
    return requestExitAndWait();
}

bool EventSenderThreadBase::isEventThread() const {
    Mutex::Autolock l(mLock);
    return mHasThread && pthread_equal(mThread, pthread_self());
}

status_t EventSenderThreadBase::startThread(const android::sp<EventSenderThreadBase>& t) {
    return t != nullptr ? t->start() : android::NO_INIT;
}

status_t EventSenderThreadBase::stopThread(const android::sp<EventSenderThreadBase>& t) {
    if (t != nullptr) t->requestExit();
    return android::OK;
}

status_t EventSenderThreadBase::joinThread(const android::sp<EventSenderThreadBase>& t) {
    return t != nullptr ? t->requestExitAndJoin() : android::OK;
}

// Runs on the new thread before its first round, so pthread_self is the id isEventThread needs.
status_t EventSenderThreadBase::readyToRun() {
    Mutex::Autolock l(mLock);
    mThread = pthread_self();
    mHasThread = true;
    return android::OK;
}

bool EventSenderThreadBase::threadLoop() {
    // Called without mLock, so deliver may itself request the exit without a deadlock.
    bool more = deliver(mCounter);
    const nsecs_t end = systemTime(SYSTEM_TIME_MONOTONIC) + kRoundNs;
    Mutex::Autolock l(mLock);
    // Waits for the time left, not a full second again: woken after 0.4 s without a request, it
    // waits another 0.6 s.
    while (more && !mExitRequested) {
        const nsecs_t left = end - systemTime(SYSTEM_TIME_MONOTONIC);
        if (left <= 0) break;
        mWake.waitRelative(mLock, left);
    }
    more = more && !mExitRequested;
    // A finished thread's id can be given to a new one, which isEventThread must not take for this
    // one.
    if (!more) mHasThread = false;
    return more;
}

void EventSenderThreadBase::onFirstRef() {}

}  // namespace lumo
