// Event-sender thread: once started, feeds its facade a numbered information
// message (notify(KSRV_EVENT_INFO, n, 0)) about once a second. The number n
// comes from one counter per facade class, shared by all threads of that class
// and starting at 0 in each process.
//
// The thread keeps only a weak pointer to its facade and promotes it for each
// round; when the facade is gone the loop ends. A facade may therefore be
// released from inside its own listener on this thread.
//
// Use in a facade class F that declares
//     virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2);
//
//     class F : public BnFClient, ... {
//         typedef lumo::EventSenderThread<F> EventSenderThread;
//         sp<EventSenderThread> mEventSenderThread;
//         status_t mStatus;
//     };
//     F::F() : mStatus(NO_INIT) {
//         mEventSenderThread = new EventSenderThread(this, true);
//         if (mEventSenderThread != nullptr) mStatus = NO_ERROR;
//     }
//     status_t F::start() { return EventSenderThread::startThread(mEventSenderThread); }
//     status_t F::stop()  { return EventSenderThread::stopThread(mEventSenderThread); }
//     F::~F() {
//         if (mStatus == NO_ERROR) {
//             stop();
//             EventSenderThread::joinThread(mEventSenderThread);
//             mEventSenderThread.clear();
//         }
//         ...
//     }
//
// Holding the thread object does not start it: only start() does.
#pragma once

#include <atomic>
#include <cstdint>

#include <pthread.h>

#include <utils/Condition.h>
#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>
#include <utils/Thread.h>

#include <common/LUMO_Client.h>

namespace lumo {

class EventSenderThreadBase : public android::Thread {
public:
    // Starts the loop under the name "EventSenderThread" with the default
    // priority and stack; returns the status of Thread::run.
    android::status_t start();

    // Asks the loop to end after its current round and cuts its wait short.
    void requestExit() override;

    // requestExit(), then waits for the loop to end, unless called on the
    // event thread itself (from a listener there), where it only requests.
    android::status_t requestExitAndJoin();

    // True when the caller runs on this object's event thread.
    bool isEventThread() const;

    // Null-safe forms for a facade's start(), stop() and destructor.
    static android::status_t startThread(const android::sp<EventSenderThreadBase>& t);
    static android::status_t stopThread(const android::sp<EventSenderThreadBase>& t);
    static android::status_t joinThread(const android::sp<EventSenderThreadBase>& t);

protected:
    EventSenderThreadBase(std::atomic<int32_t>& counter, bool canCallJava);
    ~EventSenderThreadBase() override;

    // One message for the facade; false when the facade no longer exists.
    virtual bool deliver(std::atomic<int32_t>& counter) = 0;

private:
    android::status_t readyToRun() override;
    bool threadLoop() override;
    void onFirstRef() override;

    std::atomic<int32_t>& mCounter;
    mutable android::Mutex mLock;
    android::Condition mWake;
    bool mExitRequested;
    bool mHasThread;
    pthread_t mThread;
};

template <typename Facade>
class EventSenderThread : public EventSenderThreadBase {
public:
    EventSenderThread(Facade* srv, bool bCanCallJava)
        : EventSenderThreadBase(sCounter, bCanCallJava), mFacade(srv) {}

    // The next number this facade class's threads will send.
    static int32_t counterValue() { return sCounter.load(); }

private:
    bool deliver(std::atomic<int32_t>& counter) override {
        android::sp<Facade> facade = mFacade.promote();
        if (facade == nullptr) return false;
        facade->notify(android::KSRV_EVENT_INFO, counter.fetch_add(1), 0);
        return true;
    }

    android::wp<Facade> mFacade;
    static inline std::atomic<int32_t> sCounter{0};
};

}  // namespace lumo
