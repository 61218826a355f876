// The notify rule of the facades whose services send ksrv messages
// (msgType a ksrv_event_type): log the message by its kind, then hand it to
// the listener's notify between "callback application" and "back from
// callback". The listener is copied by the caller under its class mutex and
// called with no lock of the facade held, except an optional NotifyLock.
#pragma once

#include <cstdint>

#include <pthread.h>

#include <utils/Mutex.h>
#include <utils/RefBase.h>

#include <common/LUMO_Client.h>

namespace lumo {

// Writes "info/warning (%d, %d)" (warning) or "error (%d, %d)" (error) for
// KSRV_EVENT_INFO and KSRV_EVENT_ERROR; nothing for other kinds.
void logKsrvMessage(const char* tag, int32_t msgType, int32_t ext1, int32_t ext2);
void logCallbackApplication(const char* tag);
void logBackFromCallback(const char* tag);

// Serialises listener notify calls of one facade. A call made on the thread
// that already holds it (a listener that causes another notify) goes through
// at once instead of waiting for itself.
class NotifyLock {
public:
    NotifyLock();
    NotifyLock(const NotifyLock&) = delete;
    NotifyLock& operator=(const NotifyLock&) = delete;

    class Autolock {
    public:
        explicit Autolock(NotifyLock* lock);  // null: no serialisation
        ~Autolock();
        Autolock(const Autolock&) = delete;
        Autolock& operator=(const Autolock&) = delete;

    private:
        NotifyLock* mLock;
        bool mOwns;
    };

private:
    android::Mutex mMutex;
    android::Mutex mOwnerLock;
    bool mHeld;
    pthread_t mOwner;
};

// The rule, for a listener copy taken by the caller.
template <typename Listener>
void deliverKsrvNotify(const char* tag, const android::sp<Listener>& listener,
                       NotifyLock* serial, int32_t msgType, int32_t ext1, int32_t ext2) {
    logKsrvMessage(tag, msgType, ext1, ext2);
    if (listener == nullptr) return;
    NotifyLock::Autolock l(serial);
    logCallbackApplication(tag);
    listener->notify(msgType, ext1, ext2);
    logBackFromCallback(tag);
}

}  // namespace lumo
