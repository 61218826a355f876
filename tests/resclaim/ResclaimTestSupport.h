// Helpers of the resource-manager client tests: a listener that records what
// reaches it, and a peer that reads the client's private state.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <hidl/HwTransport.h>
#include <resclaim/RMClient.h>
#include <resclaim/ValueUpdateListener.h>

namespace android {

// Static access only, so no peer object is needed. What state() returns is the client's own
// listener rather than a snapshot: a set() or a wait through it acts on the live client.
struct ResclaimTestPeer {
    static sp<ValueUpdateListener<state_type>> state(const sp<RMClient>& client) {
        return client->mState;
    }
    static int32_t clientId(const sp<RMClient>& client) { return client->mClientId; }
    // The value and the id must both match. Ids start at 0 and count on across values, so a second
    // waiter has id 1 even when it waits for another value.
    template <typename T>
    static bool waiting(const sp<ValueUpdateListener<T>>& listener, T value, uint32_t id) {
        return listener->mQueue.has(value, id);
    }
};

}  // namespace android

namespace resclaim_test {

using namespace android;

// The current value, read without waiting.
inline bool stateIs(const sp<ValueUpdateListener<state_type>>& state, state_type value) {
    // With a time limit of 0 the answer comes from the current value at once, and no waiter is
    // left behind.
    return state->waitForValue(value, 0);
}

// Polls about 5 seconds: 500 checks with 10 ms after each, then a last one for a condition that
// came true during the final sleep. done may run 501 times, so it must be harmless to repeat.
inline bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Callbacks may come in on other threads while the test reads, so both sides take mLock and the
// getters hand out copies. The order of the events is the order in which the callbacks got the
// lock.
class RecordingListener : public RMClientListener {
public:
    struct Event {
        std::string name;
        bool onHwBinderThread;
        std::thread::id thread;
    };

    void handleRequestDone(const sp<RMResponse>& response) override {
        std::lock_guard<std::mutex> g(mLock);
        note("handleRequestDone");
        mResponse = response;
        // Raw addresses, for telling responses apart. Only the latest response is kept alive, by
        // mResponse, so don't dereference an earlier entry.
        mResponses.push_back(response.get());
    }
    bool handleAllResourcePreempted() override {
        std::lock_guard<std::mutex> g(mLock);
        note("handleAllResourcePreempted");
        return mAnswer;
    }
    bool handleResourcePreempted(RMClientType type) override {
        std::lock_guard<std::mutex> g(mLock);
        // The type is written as its number: a type of value 2 gives "handleResourcePreempted(2)".
        note("handleResourcePreempted(" + std::to_string(type) + ")");
        return mAnswer;
    }
    bool notifyPreemptor() override {
        std::lock_guard<std::mutex> g(mLock);
        note("notifyPreemptor");
        return mAnswer;
    }
    void handleAllResourcesReturned() override {
        std::lock_guard<std::mutex> g(mLock);
        note("handleAllResourcesReturned");
    }

    // One answer serves the three callbacks that return bool. It holds from the next callback on,
    // until it is set again.
    void setAnswer(bool answer) {
        std::lock_guard<std::mutex> g(mLock);
        mAnswer = answer;
    }
    std::vector<Event> events() const {
        std::lock_guard<std::mutex> g(mLock);
        return mEvents;
    }
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> g(mLock);
        std::vector<std::string> out;
        for (const auto& e : mEvents) out.push_back(e.name);
        return out;
    }
    sp<RMResponse> response() const {
        std::lock_guard<std::mutex> g(mLock);
        return mResponse;
    }
    std::vector<RMResponse*> responses() const {
        std::lock_guard<std::mutex> g(mLock);
        return mResponses;
    }
    // Null once the client has no strong reference left, so check the result before using it.
    sp<RMClient> client() const { return mClient.promote(); }

private:
    // Call with mLock held; locking again here would deadlock, as the mutex is not recursive. It
    // must run on the callback's own thread, since both thread fields describe the current one.
    void note(std::string name) {
        mEvents.push_back({std::move(name), hardware::details::onHwBinderThread(),
                           std::this_thread::get_id()});
    }

    mutable std::mutex mLock;
    std::vector<Event> mEvents;
    sp<RMResponse> mResponse;
    std::vector<RMResponse*> mResponses;
    bool mAnswer = true;
};

// A listener that keeps the base class's answers for the optional callbacks.
class MinimalListener : public RMClientListener {
public:
    void handleRequestDone(const sp<RMResponse>&) override {}
    bool handleAllResourcePreempted() override { return true; }
    void handleAllResourcesReturned() override {}
};

inline std::string pidText() { return std::to_string(getpid()); }

}  // namespace resclaim_test
