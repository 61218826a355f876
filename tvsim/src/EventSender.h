// The worker thread from which services send their events, so that no event
// is sent inside the handler of the call that caused it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tvsim {

class EventSender {
public:
    EventSender();
    ~EventSender();  // drops what is still queued and joins the thread
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // Runs `job` on the worker thread after `delayMs`, in order of due time.
    void post(std::function<void()> job, int delayMs = 0);

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        unsigned long seq;
        std::function<void()> run;
    };
    void loop();

    std::mutex mLock;
    std::condition_variable mWake;
    std::vector<Job> mJobs;
    unsigned long mSeq = 0;
    bool mStop = false;
    std::thread mThread;
};

}  // namespace tvsim
