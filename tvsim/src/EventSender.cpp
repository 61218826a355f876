/*
 * Runs delayed jobs on one worker thread and per-process jobs on lanes. post queues a job and
 * wakes loop, which picks the earliest due; postTo appends to a process's lane and starts a thread
 * for it if none is running. The worker's queue and the lanes have separate locks, and jobs run
 * with neither held, so a job may post further jobs.
 */
#include "EventSender.h"

#include <algorithm>

#include <binder/IPCThreadState.h>

namespace tvsim {

// The thread starts during construction, so the members loop uses (mLock, mWake, mJobs, mStop)
// must stay declared before mThread.
EventSender::EventSender() : mThread([this] { loop(); }) {}

EventSender::~EventSender() {
    {
        std::lock_guard<std::mutex> l(mLock);
        mStop = true;
        mJobs.clear();
    }
    // Wakes the worker if it is waiting, perhaps for a job due much later; without this the join
    // could last until that job's time.
    mWake.notify_all();
    mThread.join();
    // Lanes end after their job under way; one stuck on a client is left.
    std::unique_lock<std::mutex> l(mLaneLock);
    for (auto& lane : mLanes) lane.second.jobs.clear();
    mLaneDone.wait_for(l, std::chrono::milliseconds(200), [this] { return mLaneThreads == 0; });
}

void EventSender::post(std::function<void()> job, int delayMs) {
    {
        std::lock_guard<std::mutex> l(mLock);
        // The sequence number breaks ties, so jobs with equal due times run in the order they were
        // posted.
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
            // A new post also ends this wait, and the loop picks again: with a job due in 500 ms,
            // one posted with delay 0 runs first.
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

void EventSender::postTo(pid_t pid, std::function<void()> job) {
    std::lock_guard<std::mutex> l(mLaneLock);
    Lane& lane = mLanes[pid];
    // Once 256 jobs are waiting, a new one is dropped without notice to the caller.
    if (lane.jobs.size() >= kMaxLaneJobs) return;
    lane.jobs.push_back(std::move(job));
    lane.given++;
    if (lane.running) return;
    lane.running = true;
    mLaneThreads++;
    std::thread([this, pid] { laneLoop(pid); }).detach();
}

void EventSender::postToCaller(std::function<void()> job) {
    // The calling pid belongs to the current binder thread, so this must run inside the handler of
    // the client's call, not in a job posted from it.
    postTo(android::IPCThreadState::self()->getCallingPid(), std::move(job));
}

bool EventSender::drain(pid_t pid, int ms) {
    std::unique_lock<std::mutex> l(mLaneLock);
    auto it = mLanes.find(pid);
    if (it == mLanes.end()) return true;
    // Jobs given after this point do not prolong the wait. A missing lane counts as drained,
    // because laneLoop erases a lane once it is empty.
    unsigned long target = it->second.given;
    return mLaneDone.wait_for(l, std::chrono::milliseconds(ms), [&] {
        auto lane = mLanes.find(pid);
        return lane == mLanes.end() || lane->second.done >= target;
    });
}

// Runs the lane until it is empty; its entry goes with it.
void EventSender::laneLoop(pid_t pid) {
    std::unique_lock<std::mutex> l(mLaneLock);
    for (;;) {
        Lane& lane = mLanes[pid];
        if (lane.jobs.empty()) {
            // Emptiness check and erase happen under one hold of the lock, so postTo either finds
            // a running lane or starts a fresh one.
            mLanes.erase(pid);
            mLaneThreads--;
            mLaneDone.notify_all();
            return;
        }
        std::function<void()> job = std::move(lane.jobs.front());
        lane.jobs.pop_front();
        l.unlock();
        job();
        job = nullptr;  // what it held goes before the lane counts it done
        l.lock();
        mLanes[pid].done++;
        mLaneDone.notify_all();
    }
}

}  // namespace tvsim
