// A value shared between threads, with a bounded wait until it takes a given
// value. Setting a value releases every thread waiting for exactly that value,
// even when the value changes again before the waiter runs.
#pragma once

#include <pthread.h>
#include <time.h>

#include <cstdint>
#include <limits>

#include <utils/KeyedVector.h>
#include <utils/RefBase.h>
#include <utils/SortedVector.h>

namespace android {

// Which waiters wait for which value.
template <typename T>
class WaitingQueue {
public:
    WaitingQueue() { pthread_mutex_init(&mLock, nullptr); }
    ~WaitingQueue() { pthread_mutex_destroy(&mLock); }
    WaitingQueue(const WaitingQueue&) = delete;
    WaitingQueue& operator=(const WaitingQueue&) = delete;

    uint32_t add(T value) {
        pthread_mutex_lock(&mLock);
        uint32_t id = mNextId++;
        ssize_t index = mWaiters.indexOfKey(value);
        if (index < 0) index = mWaiters.add(value, SortedVector<uint32_t>());
        mWaiters.editValueAt(static_cast<size_t>(index)).add(id);
        pthread_mutex_unlock(&mLock);
        return id;
    }

    bool has(T value, uint32_t id) {
        pthread_mutex_lock(&mLock);
        ssize_t index = mWaiters.indexOfKey(value);
        bool found = index >= 0 && mWaiters.valueAt(static_cast<size_t>(index)).indexOf(id) >= 0;
        pthread_mutex_unlock(&mLock);
        return found;
    }

    // The value's entry stays, possibly empty.
    void removeValueId(T value, uint32_t id) {
        pthread_mutex_lock(&mLock);
        ssize_t index = mWaiters.indexOfKey(value);
        if (index >= 0) mWaiters.editValueAt(static_cast<size_t>(index)).remove(id);
        pthread_mutex_unlock(&mLock);
    }

    // Releases every waiter of `value`.
    void removeValue(T value) {
        pthread_mutex_lock(&mLock);
        mWaiters.removeItem(value);
        pthread_mutex_unlock(&mLock);
    }

private:
    uint32_t mNextId = 0;
    KeyedVector<T, SortedVector<uint32_t>> mWaiters;
    pthread_mutex_t mLock;
};

template <typename T>
class ValueUpdateListener : public RefBase {
public:
    explicit ValueUpdateListener(T initial) : mValue(initial) {
        pthread_mutex_init(&mLock, nullptr);
        pthread_condattr_t attr;
        pthread_condattr_init(&attr);
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        pthread_cond_init(&mCondition, &attr);
        pthread_condattr_destroy(&attr);
    }

    // Lock order: mLock, then the queue's lock.
    void set(T value) {
        pthread_mutex_lock(&mLock);
        mValue = value;
        mQueue.removeValue(value);
        pthread_cond_broadcast(&mCondition);
        pthread_mutex_unlock(&mLock);
    }

    // True when the value is or became `value` (or a set of it released this
    // waiter); false once `timeoutUs` passed. Wakes at least every 100 ms.
    bool waitForValue(T value, int64_t timeoutUs) {
        pthread_mutex_lock(&mLock);
        if (mValue == value) {
            pthread_mutex_unlock(&mLock);
            return true;
        }
        // Registered under mLock, so no set() falls between the test above
        // and the registration.
        const uint32_t id = mQueue.add(value);
        const int64_t startUs = nowUs();
        bool result = false;
        for (;;) {
            if (!mQueue.has(value, id)) {
                result = true;
                break;
            }
            const int64_t elapsedUs = nowUs() - startUs;
            if (elapsedUs >= timeoutUs) break;
            const int64_t remainingUs = timeoutUs - elapsedUs;
            const int64_t sliceUs = remainingUs > kSliceUs ? kSliceUs : remainingUs;
            timespec deadline = deadlineAfter(sliceUs);
            pthread_cond_timedwait(&mCondition, &mLock, &deadline);
            if (mValue == value) {
                result = true;
                break;
            }
        }
        pthread_mutex_unlock(&mLock);
        mQueue.removeValueId(value, id);
        return result;
    }

protected:
    // Wakes any waiter before the lock and condition go; owners keep the
    // object alive while a thread waits on it.
    ~ValueUpdateListener() override {
        pthread_mutex_lock(&mLock);
        pthread_cond_broadcast(&mCondition);
        pthread_mutex_unlock(&mLock);
        pthread_cond_destroy(&mCondition);
        pthread_mutex_destroy(&mLock);
    }

private:
    friend struct ResclaimTestPeer;

    static constexpr int64_t kSliceUs = 100000;

    // Elapsed time on the monotonic clock: a change of the wall clock neither
    // stretches nor cuts the wait.
    static int64_t nowUs() {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    static timespec deadlineAfter(int64_t us) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        int64_t sec = static_cast<int64_t>(now.tv_sec) + us / 1000000;
        int64_t nsec = static_cast<int64_t>(now.tv_nsec) + (us % 1000000) * 1000;
        if (nsec >= 1000000000) {
            sec += nsec / 1000000000;
            nsec %= 1000000000;
        }
        if (sec > std::numeric_limits<int32_t>::max()) sec = std::numeric_limits<int32_t>::max();
        timespec deadline;
        deadline.tv_sec = static_cast<time_t>(sec);
        deadline.tv_nsec = static_cast<long>(nsec);
        return deadline;
    }

    T mValue;
    pthread_mutex_t mLock;
    pthread_cond_t mCondition;
    WaitingQueue<T> mQueue;
};

}  // namespace android
