// Where services send their events from, so that no event is sent inside the
// handler of the call that caused it.
//
// post() runs jobs on one worker thread in order of due time; a job that
// sends to clients hands each client's call to that client's lane (postTo),
// so the worker never waits on a client. A lane is a thread per client
// process running its jobs in order: a process that does not answer holds
// only its own lane, whose backlog is bounded (kMaxLaneJobs; later jobs are
// dropped until it drains).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tvsim {

class EventSender {
public:
    static constexpr size_t kMaxLaneJobs = 256;

    EventSender();
    ~EventSender();  // drops what is still queued and joins the worker
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // Runs `job` on the worker thread after `delayMs`, in order of due time.
    void post(std::function<void()> job, int delayMs = 0);

    // Runs `job` on the lane of client process `pid`, after its earlier jobs.
    void postTo(pid_t pid, std::function<void()> job);
    // postTo() for the process whose call the current thread serves.
    void postToCaller(std::function<void()> job);
    // Waits until the lane of `pid` ran everything given to it so far, at
    // most `ms`; false when it did not.
    bool drain(pid_t pid, int ms);

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        unsigned long seq;
        std::function<void()> run;
    };
    struct Lane {
        std::deque<std::function<void()>> jobs;
        bool running = false;  // its thread is at work
        unsigned long given = 0;
        unsigned long done = 0;
    };
    void loop();
    void laneLoop(pid_t pid);

    std::mutex mLock;
    std::condition_variable mWake;
    std::vector<Job> mJobs;
    unsigned long mSeq = 0;
    bool mStop = false;
    std::thread mThread;

    std::mutex mLaneLock;
    std::condition_variable mLaneDone;
    std::map<pid_t, Lane> mLanes;
    size_t mLaneThreads = 0;
};

}  // namespace tvsim
