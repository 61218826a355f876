#include "EventSender.h"

#include <algorithm>

namespace tvsim {

EventSender::EventSender() : mThread([this] { loop(); }) {}

EventSender::~EventSender() {
    {
        std::lock_guard<std::mutex> l(mLock);
        mStop = true;
        mJobs.clear();
    }
    mWake.notify_all();
    mThread.join();
}

void EventSender::post(std::function<void()> job, int delayMs) {
    {
        std::lock_guard<std::mutex> l(mLock);
        mJobs.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs),
                         mSeq++, std::move(job)});
    }
    mWake.notify_all();
}

void EventSender::loop() {
    std::unique_lock<std::mutex> l(mLock);
    while (!mStop) {
        if (mJobs.empty()) {
            mWake.wait(l);
            continue;
        }
        auto next = std::min_element(mJobs.begin(), mJobs.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next->due > std::chrono::steady_clock::now()) {
            mWake.wait_until(l, next->due);
            continue;
        }
        std::function<void()> run = std::move(next->run);
        mJobs.erase(next);
        l.unlock();
        run();
        l.lock();
    }
}

}  // namespace tvsim
