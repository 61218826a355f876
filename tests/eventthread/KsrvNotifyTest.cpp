/*
 * Checks how one ksrv notification is turned into log lines and a listener call, and how an
 * optional NotifyLock orders those calls between threads. LogCapture takes over the log sink, so a
 * test can compare the exact lines in order, while Listener records the arguments it is given and
 * can run extra code inside the call. One test covers the log output, one re-enters delivery from
 * inside a listener, and one counts how many threads are in the listener at a time, with and
 * without the lock.
 */
#include <common/KsrvNotify.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>
#include <lumo/Log.h>

using android::sp;

namespace {

struct Line {
    int prio;
    std::string tag, text;
    bool operator==(const Line& o) const { return prio == o.prio && tag == o.tag && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << l.prio << " " << l.tag << ": " << l.text;
}

// Collects log lines while it is alive. The sink holds a pointer to this object, so the destructor
// must put back an empty sink before mLines goes away. The mutex lets lines arrive from several
// threads.
class LogCapture {
public:
    LogCapture() {
        lumo::setLogSink([this](int prio, const std::string& tag, const std::string& text) {
            std::lock_guard<std::mutex> g(mLock);
            mLines.push_back({prio, tag, text});
        });
    }
    ~LogCapture() { lumo::setLogSink({}); }
    std::vector<Line> lines() {
        std::lock_guard<std::mutex> g(mLock);
        return mLines;
    }

private:
    std::mutex mLock;
    std::vector<Line> mLines;
};

struct Listener : public android::RefBase {
    std::function<void(int32_t, int32_t, int32_t)> body;
    std::vector<std::vector<int32_t>> calls;
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) {
        // Recorded before body runs, so when body causes a nested notify the outer call still
        // comes first in calls. There is no lock here: callers on several threads need their own.
        calls.push_back({msgType, ext1, ext2});
        if (body) body(msgType, ext1, ext2);
    }
};

const char* kTag = "SomeManager";
const Line kApp{ANDROID_LOG_WARN, kTag, "callback application"};
const Line kBack{ANDROID_LOG_WARN, kTag, "back from callback"};

TEST(KsrvNotify, LogsByKindAndBracketsTheListenerCall) {
    struct Case {
        int32_t msgType;
        bool listener;
        std::vector<Line> lines;
    };
    const Line info{ANDROID_LOG_WARN, kTag, "info/warning (5, 7)"};
    const Line error{ANDROID_LOG_ERROR, kTag, "error (5, 7)"};
    // With ext1 5 and ext2 7, type 0 logs a warning and type 1 an error; 2 and -1 log no line of
    // their own. The two bracket lines depend only on there being a listener, so type 2 with one
    // gives just those two.
    const Case cases[] = {
        {0, false, {info}},
        {1, false, {error}},
        {2, false, {}},
        {-1, false, {}},
        {0, true, {info, kApp, kBack}},
        {1, true, {error, kApp, kBack}},
        {2, true, {kApp, kBack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "msgType " << c.msgType << " listener " << c.listener);
        sp<Listener> l = c.listener ? new Listener() : nullptr;
        LogCapture log;
        lumo::NotifyLock serial;
        lumo::deliverKsrvNotify(kTag, l, &serial, c.msgType, 5, 7);
        EXPECT_EQ(c.lines, log.lines());
        if (l != nullptr) {
            ASSERT_EQ(1u, l->calls.size());
            EXPECT_EQ((std::vector<int32_t>{c.msgType, 5, 7}), l->calls[0]);
        }
    }
}

// A listener whose notify causes another notify on the same thread gets the
// nested call at once, inside its own.
TEST(KsrvNotify, NestedNotifyOnTheSerialisingThreadIsDeliveredAtOnce) {
    lumo::NotifyLock serial;
    sp<Listener> l = new Listener();
    std::atomic<bool> done{false};
    l->body = [&](int32_t, int32_t ext1, int32_t) {
        // Only the call with ext1 1 sends another, which ends the recursion: the outer call is
        // recorded with 1, its body delivers 2, and that inner body does nothing.
        if (ext1 == 1) lumo::deliverKsrvNotify(kTag, l, &serial, 0, 2, 0);
    };
    std::thread t([&] {
        lumo::deliverKsrvNotify(kTag, l, &serial, 0, 1, 0);
        done = true;
    });
    // Polls for at most about 5 s (500 rounds of 10 ms) before joining, because a join on a thread
    // blocked by its own lock would never return.
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done) << "nested notify blocked on its own lock";
    t.join();
    ASSERT_EQ(2u, l->calls.size());
    EXPECT_EQ(1, l->calls[0][1]);
    EXPECT_EQ(2, l->calls[1][1]);
}

// With a NotifyLock the listener is entered by one thread at a time; without
// one, threads may overlap.
TEST(KsrvNotify, NotifyLockSerialisesListenerCallsOfSeveralThreads) {
    for (bool serialised : {true, false}) {
        SCOPED_TRACE(serialised ? "serialised" : "plain");
        lumo::NotifyLock serial;
        std::atomic<int> inside{0}, most{0};
        std::mutex callsLock;
        sp<Listener> l = new Listener();
        l->body = [&](int32_t, int32_t, int32_t) {
            int now = ++inside;
            int seen = most.load();
            // Raises most to the highest count seen. A failed exchange reloads seen: with now 3
            // and seen 1, if another thread has stored 2, the loop retries with 2; if it has
            // stored 4, the loop ends and 4 stays.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            // Keeps each call inside long enough for the other threads to arrive; without the
            // pause, unserialised calls could finish one by one and most would stay 1.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            --inside;
        };
        // Listener::calls is not thread-safe: guard it through a wrapper body.
        struct Guarded : public android::RefBase {
            sp<Listener> inner;
            std::mutex* lock;
            void notify(int32_t a, int32_t b, int32_t c) {
                // The body runs before the lock is taken. Holding callsLock around it would
                // serialise the calls by itself and hide the overlap that the plain round expects.
                inner->body(a, b, c);
                std::lock_guard<std::mutex> g(*lock);
                inner->calls.push_back({a, b, c});
            }
        };
        sp<Guarded> g = new Guarded();
        g->inner = l;
        g->lock = &callsLock;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                lumo::deliverKsrvNotify(kTag, g, serialised ? &serial : nullptr, 2, i, 0);
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(4u, l->calls.size());
        if (serialised) {
            EXPECT_EQ(1, most.load());
        } else {
            EXPECT_GT(most.load(), 1);
        }
    }
}

}  // namespace
