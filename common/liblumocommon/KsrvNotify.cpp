/*
 * Logs notifications and supplies a lock that a thread may take again while it already holds it,
 * as happens when a callback calls back in. mMutex does the real exclusion; mHeld and mOwner,
 * guarded by mOwnerLock, tell who has it.
 */
#include <common/KsrvNotify.h>

#include <log/log.h>
#include <lumo/Log.h>

namespace lumo {

using android::Mutex;

// Message types other than these two are passed over without a log line.
void logKsrvMessage(const char* tag, int32_t msgType, int32_t ext1, int32_t ext2) {
    if (msgType == android::KSRV_EVENT_INFO) {
        logPrint(ANDROID_LOG_WARN, tag, "info/warning (%d, %d)", ext1, ext2);
    } else if (msgType == android::KSRV_EVENT_ERROR) {
        logPrint(ANDROID_LOG_ERROR, tag, "error (%d, %d)", ext1, ext2);
    }
}

void logCallbackApplication(const char* tag) {
    logPrint(ANDROID_LOG_WARN, tag, "callback application");
}

void logBackFromCallback(const char* tag) {
    logPrint(ANDROID_LOG_WARN, tag, "back from callback");
}

NotifyLock::NotifyLock() : mHeld(false), mOwner() {}

NotifyLock::Autolock::Autolock(NotifyLock* lock) : mLock(lock), mOwns(false) {
    if (mLock == nullptr) return;
    {
        Mutex::Autolock o(mLock->mOwnerLock);
        // Nested use by the holder: mOwns stays false, so the inner destructor leaves the lock to
        // the outer one.
        if (mLock->mHeld && pthread_equal(mLock->mOwner, pthread_self())) return;
    }
    // Waited for without mOwnerLock, which the holder needs in order to let go.
    mLock->mMutex.lock();
    Mutex::Autolock o(mLock->mOwnerLock);
    mLock->mHeld = true;
    mLock->mOwner = pthread_self();
    mOwns = true;
}

NotifyLock::Autolock::~Autolock() {
    if (!mOwns) return;
    {
        Mutex::Autolock o(mLock->mOwnerLock);
        // Cleared before the unlock; afterwards it could wipe the mark of the next owner.
        mLock->mHeld = false;
    }
    mLock->mMutex.unlock();
}

}  // namespace lumo
