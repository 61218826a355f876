// The TV facade, the pattern's singleton variant, in one process: connection
// counting, listener fan-out, the source-switch lock and the look-up.
#include <chrono>
#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>
#include <log/log.h>

#include "RecordingBinder.h"
#include "TvFacadeOps.h"
#include "TvFacadeSupport.h"
#include "TvOpTable.h"

using namespace android;
using namespace tvtest;
using lumo::test::LogCapture;

namespace {

// Every test ends with the facade disconnected, so tests do not depend on
// their order.
class TvFacade : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after its body, so look-up and connection counts
    // start at zero and the finder is removed at the end.
    PublishedTv tv;
    // Answers 0 or 1, not a total: it checks whether the latest call on the i-th operations object
    // was a disconnect. Any later call on that object would turn it back to 0, and a missing
    // object also gives 0.
    size_t disconnects(size_t i = 0) {
        return tv.service->ops.size() > i && tv.service->ops[i]->last == "disconnect()" ? 1 : 0;
    }
};

TEST_F(TvFacade, ThreeConnectsShareOneConnectionUntilTheThirdDisconnect) {
    sp<TvManager> a = TvManager::connect();
    sp<TvManager> b = TvManager::connect();
    sp<TvManager> c = TvManager::connect();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    EXPECT_EQ(tv.service->clients.size(), 1u) << "one CONNECT";
    EXPECT_EQ(tv.lookups, 1);
    // The facade object is itself the callback stub that the service was given.
    EXPECT_EQ(IInterface::asBinder(tv.service->clients[0]), IInterface::asBinder(a));

    TvManager::disconnect();
    TvManager::disconnect();
    EXPECT_EQ(disconnects(), 0u);
    TvManager::disconnect();
    EXPECT_EQ(disconnects(), 1u) << "DISCONNECT at the third";
    EXPECT_EQ(tv.service->remotes[0]->linkedCount(), 0u) << "unlinked";
    // Counted in transactions because a second disconnect would leave the double's last call
    // looking the same.
    size_t sent = tv.service->remotes[0]->transactCount();
    TvManager::disconnect();
    EXPECT_EQ(tv.service->remotes[0]->transactCount(), sent) << "a fourth does nothing";
    EXPECT_EQ(TvManager::getTvManager(), a) << "the old facade stays current";
}

TEST_F(TvFacade, StaticOperationConnectsFirstWithCountOne) {
    // No connect comes before this, so the operation has to make the connection, which then counts
    // as 1.
    EXPECT_TRUE(TvManager::isSignalStable(28));
    ASSERT_EQ(tv.service->ops.size(), 1u);
    EXPECT_EQ(tv.service->ops[0]->last, "isSignalStable(28)");
    // The count goes from 1 to 2 here, back to 1 at the first disconnect and to 0 at the second,
    // which is when the service hears of it.
    TvManager::connect();  // count 2
    TvManager::disconnect();
    EXPECT_EQ(disconnects(), 0u);
    TvManager::disconnect();
    EXPECT_EQ(disconnects(), 1u);
}

TEST_F(TvFacade, EventsReachTheSingleListenerThenEveryListedOne) {
    sp<TvManager> facade = TvManager::connect();
    ASSERT_NE(facade, nullptr);
    sp<TvListenerDouble> single = new TvListenerDouble();
    sp<TvListenerDouble> first = new TvListenerDouble();
    sp<TvListenerDouble> second = new TvListenerDouble();
    std::vector<std::string> order;
    EXPECT_EQ(facade->setListener(single), NO_ERROR);
    EXPECT_EQ(facade->addListener(first), NO_ERROR);
    // Adding the same listener again is accepted but must not make it hear an event twice.
    EXPECT_EQ(facade->addListener(first), NO_ERROR);
    EXPECT_EQ(facade->addListener(second), NO_ERROR);
    // -22 is BAD_VALUE, the negated EINVAL.
    EXPECT_EQ(facade->addListener(nullptr), -22);
    EXPECT_EQ(facade->removeListener(nullptr), -22);
    // Removing a listener that was never added is not an error.
    EXPECT_EQ(facade->removeListener(new TvListenerDouble()), NO_ERROR);

    // Through the callback stub, as the service sends it.
    sp<ITvManagerClient> toClient =
        new BpTvManagerClient(IInterface::asBinder(tv.service->clients[0]));
    // The binder is local, so the call runs on this thread and has finished when it returns; the
    // lists can be read without the mutex.
    toClient->PostEvent_SignalLock(1, 2, 3);
    EXPECT_EQ(single->seen, (std::vector<std::string>{"SignalLock(1,2,3)"}));
    EXPECT_EQ(first->seen, (std::vector<std::string>{"notify(1,2,3)"})) << "listed once";
    EXPECT_EQ(second->seen, (std::vector<std::string>{"notify(1,2,3)"}));

    facade->removeListener(first);
    toClient->PostEvent_4k2kHDMIDisablePop(4, 5, 6);
    // Still one entry, the event from before its removal.
    EXPECT_EQ(first->seen.size(), 1u);
    EXPECT_EQ(second->seen.back(), "notify(4,5,6)");
    EXPECT_EQ(single->seen.back(), "4k2kHDMIDisablePop(4,5,6)");
    TvManager::disconnect();
}

TEST_F(TvFacade, ListenerMayCallTheFacadeWhileAnEventIsDelivered) {
    sp<TvManager> facade = TvManager::connect();
    struct Reentrant : TvListenerDouble {
        void PostEvent_SignalUnlock(int32_t, int32_t, int32_t) override {
            hit("SignalUnlock", TvManager::getCurrentInputSource(), 0, 0);
            // Replaces the listener from inside its own callback. The test's own strong pointer
            // keeps the object alive until the callback returns.
            TvManager::getTvManager()->setListener(nullptr);
        }
    };
    sp<Reentrant> listener = new Reentrant();
    facade->setListener(listener);
    facade->PostEvent_SignalUnlock(0, 0, 0);  // would deadlock if called under mLock
    // -7 is the double's answer to getCurrentInputSource, which shows that the nested call got
    // through.
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"SignalUnlock(-7,0,0)"}));
    TvManager::disconnect();
}

// A double whose setInputSource blocks until released.
class BlockingTv : public TvDouble {
public:
    // Guards the flags and the timeline, which the test and both worker threads use.
    std::mutex m;
    std::condition_variable cv;
    bool inSwitch = false;
    bool release = false;
    std::vector<std::string> timeline;

    bool setInputSource(int32_t src) override {
        std::unique_lock<std::mutex> l(m);
        timeline.push_back("switch begins");
        inSwitch = true;
        cv.notify_all();
        // Waiting gives up the mutex, so a profile read that was not held back by the facade could
        // get in and would show up between the two switch entries.
        cv.wait(l, [this] { return release; });
        timeline.push_back("switch ends");
        (void)src;
        return true;
    }
    bool getProfileValue(ST_PROFILE_CONTAINER* p) override {
        std::lock_guard<std::mutex> l(m);
        timeline.push_back("profile read");
        return TvDouble::getProfileValue(p);
    }
};

TEST_F(TvFacade, SourceSwitchAndProfileReadDoNotOverlap) {
    sp<BlockingTv> blocking = new BlockingTv();
    // Must be set before connect, since that is when the operations object is requested.
    tv.service->makeOps = [&] { return sp<TvDouble>(blocking); };
    ASSERT_NE(TvManager::connect(), nullptr);

    LogCapture log;
    // Needs its own thread, as the call does not return until the test releases it.
    std::thread switcher([] { TvManager::setInputSource(28); });
    {
        std::unique_lock<std::mutex> l(blocking->m);
        // Makes sure the switch is under way before the reader starts; otherwise the read could
        // come first and prove nothing.
        blocking->cv.wait(l, [&] { return blocking->inSwitch; });
    }
    // The switch is still blocked here, so the line must have been logged before the call.
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "TvManager", "TvManager setInputSource : 28\n"), 1u);
    std::thread reader([] {
        ST_PROFILE_CONTAINER p{};
        TvManager::getProfileValue(&p);
    });
    // Gives the reader time to reach the facade's lock. On a slow machine the check below still
    // passes, but with less force.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> l(blocking->m);
        EXPECT_EQ(blocking->timeline, (std::vector<std::string>{"switch begins"}))
            << "the profile read waits for the switch";
        // Set under the mutex and before the joins, which would otherwise wait forever.
        blocking->release = true;
        blocking->cv.notify_all();
    }
    switcher.join();
    reader.join();
    EXPECT_EQ(blocking->timeline,
              (std::vector<std::string>{"switch begins", "switch ends", "profile read"}));
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "TvManager", "TvManager getProfileValue\n"), 1u);
    TvManager::disconnect();
}

TEST_F(TvFacade, UnpublishedServiceIsAskedThreeTimesAndOperationsAnswerDefaults) {
    tv.publish = false;
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TvManager::connect(), nullptr);
    // Three look-ups have two waits between them, matching the two warnings below; the bound
    // leaves some slack for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(950));
    EXPECT_EQ(tv.lookups, 3);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "TvManager", "TvManagerService not published, waiting...\n"),
        2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "TvManager", "Can't get tarvo.TvManager service!\n"),
              1u);

    // Starts at a value other than 0, so that the check below proves the length was written.
    int32_t length = 5;
    int16_t* block = TvManager::setLumoCommonCommand(String8("TVEventListenerReady"), length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 0);
    // The failed connect is not remembered: three look-ups from connect and three more from this
    // operation make 6.
    EXPECT_EQ(tv.lookups, 6) << "a static operation tries to connect again";
}

TEST_F(TvFacade, ServiceThatCannotBeLinkedLeavesNothingConnected) {
    tv.published->setLinkResult(DEAD_OBJECT);
    EXPECT_EQ(TvManager::connect(), nullptr);
    tv.published->setLinkResult(NO_ERROR);
    ASSERT_NE(TvManager::connect(), nullptr);
    // One look-up for each attempt. The service was found the first time, so there was no waiting
    // and retrying, but its handle was not kept after the link failed.
    EXPECT_EQ(tv.lookups, 2);
    TvManager::disconnect();
}

}  // namespace

namespace {

TEST_F(TvFacade, FacadeLinesPrecedeTheirCalls) {
    ASSERT_NE(TvManager::connect(), nullptr);
    // Opened after connect, so that only lines from the operations below are captured.
    lumo::test::LogCapture log;
    TvManager::setProfileValue(3, uint8_t(0xFE), 9);
    EXPECT_EQ(tv.service->ops[0]->last, "setProfileValue(3,254,9)");
    TvManager::writeSystemFile(String8("f"), String8("k"));
    // The overload with four arguments logs the same text as the short one, with the source alone
    // and none of the flags.
    TvManager::setInputSource(28, true, false, true);
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "TvManager", "TvManager setProfileValue\n"), 1u);
    EXPECT_EQ(log.count(ANDROID_LOG_INFO, "TvManager", "TvManager systemFile\n"), 1u);
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "TvManager", "TvManager setInputSource : 28\n"), 1u);
    TvManager::disconnect();
}

}  // namespace

namespace {

// Every row of the operation table through the facade's static operation:
// the same request and the same results as through the proxy alone.
TEST_F(TvFacade, EveryStaticOperationForwardsArgumentsAndResults) {
    sp<lumo::test::RecordingBinder> ops = new lumo::test::RecordingBinder(ITvManager::descriptor);
    // With this set, connect hands out the recording binder and makes no TvDouble, so the ops list
    // stays empty in this test.
    tv.service->opsBinder = ops;
    ASSERT_NE(TvManager::connect(), nullptr);
    sp<TvFacadeOps> facade = new TvFacadeOps();
    size_t checked = 0;
    for (const TvOpRow& row : tvOpRows()) {
        if (!row.notConnected) continue;  // not a facade operation
        SCOPED_TRACE(row.name);
        // Drops the previous row's call, so that the count below covers this row alone.
        ops->clear();
        ops->setReply(row.code, row.reply);
        row.call(*facade);
        // Stops at once if nothing was sent, as the next check needs a last call to inspect.
        ASSERT_EQ(ops->callCount(), 1u);
        EXPECT_TRUE(lumo::test::isCall(
            ops->lastCall(), row.code,
            lumo::test::requestBytes(ITvManager::descriptor, row.request), row.flags));
        ++checked;
    }
    // Guards against rows being skipped unnoticed: with 100 rows, 99 must have been checked.
    EXPECT_EQ(checked, tvOpRows().size() - 1) << "every row but disconnect";
    TvManager::disconnect();
}

// The further flag rows through the facade's static operations.
TEST_F(TvFacade, EveryFlagRowForwardsArgumentsAndResults) {
    sp<lumo::test::RecordingBinder> ops = new lumo::test::RecordingBinder(ITvManager::descriptor);
    tv.service->opsBinder = ops;
    ASSERT_NE(TvManager::connect(), nullptr);
    sp<TvFacadeOps> facade = new TvFacadeOps();
    // Unlike the main table, these rows are run without a filter, so none of them may be a
    // disconnect.
    for (const TvOpRow& row : tvFlagRows()) {
        SCOPED_TRACE(row.name);
        ops->clear();
        ops->setReply(row.code, row.reply);
        row.call(*facade);
        ASSERT_EQ(ops->callCount(), 1u);
        EXPECT_TRUE(lumo::test::isCall(ops->lastCall(), row.code,
                                       lumo::test::requestBytes(ITvManager::descriptor, row.request), row.flags));
    }
    TvManager::disconnect();
}

}  // namespace
