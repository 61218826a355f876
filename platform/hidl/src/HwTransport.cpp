/*
 * Provides a service registry and a small thread pool that let clients and services in one process
 * behave as if they were joined by hardware binder. Services are stored as nodes, and handles keep
 * their node, so clearing its alive flag reaches every handle at once. Callbacks are queued to the
 * pool and the calling thread blocks until they finish.
 */
#include <hidl/HwTransport.h>

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace android {
namespace hardware {
namespace details {
namespace {

// The lookup counts are kept apart from the nodes, so they also cover names that were never
// registered and survive the death of a service.
struct Registry {
    std::mutex lock;
    std::map<std::pair<std::string, std::string>, sp<HwNode>> nodes;
    std::map<std::pair<std::string, std::string>, size_t> lookups;
};

Registry& registry() {
    static Registry r;
    return r;
}

thread_local bool tOnHwBinderThread = false;

// Threads of the host process that serve incoming calls. Started at the
// first call and never stopped: the pool outlives every static object.
class HwThreadPool {
public:
    // Two calls from outside the pool can run at once; further ones queue in order of arrival.
    static constexpr int kThreads = 2;

    static HwThreadPool& instance() {
        static HwThreadPool* pool = new HwThreadPool();
        return *pool;
    }

    // The job and fn live on the caller's stack. That works because the caller does not leave
    // before done is set, and the worker does not touch the job after that.
    void call(const std::function<void()>& fn) {
        Job job{&fn, false};
        std::unique_lock<std::mutex> g(mLock);
        mJobs.push_back(&job);
        mWork.notify_one();
        mDone.wait(g, [&job] { return job.done; });
    }

private:
    struct Job {
        const std::function<void()>* fn;
        bool done;
    };

    HwThreadPool() {
        for (int i = 0; i < kThreads; ++i) {
            std::thread([this, i] { loop(i); }).detach();
        }
    }

    void loop(int index) {
        tOnHwBinderThread = true;
        std::string name = "HwBinder:" + std::to_string(index);
        pthread_setname_np(pthread_self(), name.c_str());
        std::unique_lock<std::mutex> g(mLock);
        for (;;) {
            mWork.wait(g, [this] { return !mJobs.empty(); });
            Job* job = mJobs.front();
            mJobs.pop_front();
            // Unlocked while the job runs, so that the other thread can take work and new jobs can
            // be queued.
            g.unlock();
            (*job->fn)();
            g.lock();
            job->done = true;
            // All callers share one condition, so all are woken and each checks its own job.
            mDone.notify_all();
        }
    }

    std::mutex mLock;
    std::condition_variable mWork;
    std::condition_variable mDone;
    std::deque<Job*> mJobs;
};

}  // namespace

status_t registerService(const std::string& descriptor, const std::string& name,
                         const sp<hidl::base::V1_0::IBase>& service) {
    if (service == nullptr) return BAD_VALUE;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto& slot = r.nodes[{descriptor, name}];
    if (slot != nullptr) slot->alive = false;  // replaced: old handles go dead
    slot = new HwNode(service);
    return OK;
}

sp<HwNode> lookupService(const std::string& descriptor, const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Counted whether or not the lookup succeeds.
    ++r.lookups[{descriptor, name}];
    auto it = r.nodes.find({descriptor, name});
    return it == r.nodes.end() ? nullptr : it->second;
}

void callOnHwBinderThread(const std::function<void()>& fn) {
    // A nested call runs inline. If it were queued, two pool threads each waiting for a nested job
    // would leave none to run them.
    if (tOnHwBinderThread) {
        fn();
        return;
    }
    HwThreadPool::instance().call(fn);
}

bool onHwBinderThread() { return tOnHwBinderThread; }

// Existing handles keep the node and see the cleared flag, while new lookups find nothing.
void killService(const std::string& descriptor, const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.nodes.find({descriptor, name});
    if (it == r.nodes.end()) return;
    it->second->alive = false;
    r.nodes.erase(it);
}

size_t serviceLookups(const std::string& descriptor, const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.lookups.find({descriptor, name});
    return it == r.lookups.end() ? 0 : it->second;
}

}  // namespace details
}  // namespace hardware
}  // namespace android
