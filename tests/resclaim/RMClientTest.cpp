// RMClient against the simulated resource-manager service, through the
// transport's proxies: calls reach the service, callbacks come back on
// hardware-binder threads.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <resourcemanager_sim/SimResourceManager.h>

#include "ResclaimTestSupport.h"

namespace resclaim_test {
namespace {

using Clock = std::chrono::steady_clock;
using tarvo::hardware::resourcemanager::sim::SimResourceManager;
using HidlManager = tarvo::hardware::resourcemanager::V1_0::IResourceManager;

// The id in the decimal form in which the service writes it into its recorded calls.
std::string id(const sp<RMClient>& c) { return std::to_string(ResclaimTestPeer::clientId(c)); }

// Runs each test against one simulated service that is shared by the whole process. A test drives
// the client from the application side, uses sim() to act as the service, and compares the
// recorded calls as text.
class RMClientTest : public testing::Test {
protected:
    // Created and registered on first use and then kept, because the library holds on to the
    // handle it found; a new service object per test would not be seen by later clients. EXPECT is
    // used inside since a lambda that returns a value cannot contain ASSERT.
    static SimResourceManager& sim() {
        static sp<SimResourceManager> service = [] {
            sp<SimResourceManager> s = new SimResourceManager();
            EXPECT_EQ(OK, s->registerAsService("default"));
            return s;
        }();
        return *service;
    }

    // Settings such as held returns would otherwise leak from one test into the next: the test for
    // a confirmation inside the call relies on returns not being held any more.
    void SetUp() override { sim().reset(); }

    // A client whose registration is already out of the recorded calls.
    sp<RMClient> makeClient(const sp<RMClientListener>& listener,
                            RMClientPriority priority = PRIORITY_2001,
                            RMClientType type = CLIENT_TYPE_1) {
        // Clearing afterwards drops the calls of other clients too, so a test with several clients
        // has to compare before making the next one.
        sp<RMClient> client = new RMClient(listener, priority, type);
        sim().clearCalls();
        return client;
    }
};

TEST_F(RMClientTest, RegistersWithTranslatedValuesItsHandleAndPid) {
    struct Row {
        int priority;
        int type;
        std::string registered;
    };
    // Two rows pass through unchanged, one has both values unknown and falls back to 2000 and 0,
    // and one gives those defaults directly. The third row therefore must reach the service as
    // "2000,0" and not as "7,9".
    const Row rows[] = {
            {2003, 4, "2003,4"}, {2004, 6, "2004,6"}, {7, 9, "2000,0"}, {2000, 0, "2000,0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.registered);
        // The client of the previous row was destroyed at the end of its pass and left an
        // unregister call in the record.
        sim().clearCalls();
        sp<RecordingListener> listener = new RecordingListener();
        sp<RMClient> client =
                new RMClient(listener, RMClientPriority(row.priority), RMClientType(row.type));
        // The whole record is compared, so a second registration or any further call from the
        // constructor would fail as well.
        EXPECT_EQ(std::vector<std::string>{"registerClient(listener," + row.registered + ",self," +
                                           pidText() + ")"},
                  sim().calls());
        EXPECT_NE(-1, ResclaimTestPeer::clientId(client));
        EXPECT_TRUE(sim().isRegistered(ResclaimTestPeer::clientId(client)));
        EXPECT_EQ(client, listener->client());
        EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
    }
}

TEST_F(RMClientTest, TwoClientsShareOneServiceHandle) {
    const std::string name = "default";
    sp<RMClient> first = new RMClient(new RecordingListener(), PRIORITY_2001, CLIENT_TYPE_1);
    // Taken as a starting point and not compared with 1, since the number of lookups made before
    // this test depends on which tests ran.
    const size_t lookups = hardware::details::serviceLookups(HidlManager::descriptor, name);
    EXPECT_GE(lookups, 1u);
    sp<RMClient> second = new RMClient(new RecordingListener(), PRIORITY_2002, CLIENT_TYPE_2);
    EXPECT_EQ(lookups, hardware::details::serviceLookups(HidlManager::descriptor, name));
    EXPECT_NE(ResclaimTestPeer::clientId(first), ResclaimTestPeer::clientId(second));
    EXPECT_TRUE(sim().isRegistered(ResclaimTestPeer::clientId(first)));
    EXPECT_TRUE(sim().isRegistered(ResclaimTestPeer::clientId(second)));
}

TEST_F(RMClientTest, RequestSendsComponentsCapabilitiesAndSubmit) {
    struct Row {
        const char* name;
        std::vector<int> components;
        std::vector<std::pair<int, int>> capabilities;
        std::vector<std::string> sent;  // with "#" for the client id
    };
    // In the third row 1001 is added with 5 and again with 7, so it is sent once, with 7, and
    // ahead of 1003 and 10000 whatever the order of adding. In the last row component 7 becomes 10
    // and capability 42 becomes 1000, while the value -3 goes through untouched. Components, in
    // contrast, keep their order and their duplicates.
    const Row rows[] = {
            {"empty", {}, {}, {"submitRequest(#)"}},
            {"duplicate components", {13, 11, 13}, {},
             {"requestComponent(#,13)", "requestComponent(#,11)", "requestComponent(#,13)",
              "submitRequest(#)"}},
            {"capabilities once, last value, ascending",
             {},
             {{10000, 2}, {1001, 5}, {1003, 1}, {1001, 7}},
             {"requestCapability(#,1001,7)", "requestCapability(#,1003,1)",
              "requestCapability(#,10000,2)", "submitRequest(#)"}},
            {"components before capabilities, unknown values defaulted",
             {7, 1001},
             {{42, -3}},
             {"requestComponent(#,10)", "requestComponent(#,1001)", "requestCapability(#,1000,-3)",
              "submitRequest(#)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sp<RecordingListener> listener = new RecordingListener();
        sp<RMClient> client = makeClient(listener);
        sp<RMRequest> request = new RMRequest();
        for (int c : row.components) request->addComponent(ComponentType(c));
        for (auto [cap, value] : row.capabilities) request->addCapability(RMCapabilityType(cap), value);
        client->requestResourcesAsync(request);

        std::vector<std::string> expected;
        // Copied, because the id is known only once the client exists and the table is constant.
        // Each line must hold one '#', as the position found is used without a check.
        for (std::string line : row.sent) {
            line.replace(line.find('#'), 1, id(client));
            expected.push_back(line);
        }
        EXPECT_EQ(expected, sim().calls());
        // The service granted at the submit: the listener heard it and the
        // state moved from 'wait' to 'idle'.
        EXPECT_EQ(std::vector<std::string>{"handleRequestDone"}, listener->names());
        EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_IDLE));
    }
}

// Unlike an empty request, which is still submitted and granted, a null one ends before the submit
// and leaves the state at 'loaded'.
TEST_F(RMClientTest, NullRequestSendsNothing) {
    sp<RMClient> client = makeClient(new RecordingListener());
    client->requestResourcesAsync(nullptr);
    EXPECT_TRUE(sim().calls().empty());
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
}

TEST_F(RMClientTest, GrantsAccumulateInOneResponse) {
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    // Only COMPONENT_11 gets a fixed grant; what COMPONENT_12 receives is left to the service, so
    // its value is read here and compared with itself later.
    sim().setGrant(tarvo::hardware::resourcemanager::V1_0::ComponentType::COMPONENT_11, {5, 6});
    sp<RMRequest> request = new RMRequest();
    request->addComponent(COMPONENT_11);
    request->addComponent(COMPONENT_12);
    client->requestResourcesAsync(request);
    sp<RMResponse> response = listener->response();
    ASSERT_NE(nullptr, response.get());
    uint32_t first = 0, other = 0;
    EXPECT_TRUE(response->getFirstResourceFor(COMPONENT_11, &first));
    EXPECT_EQ(5u, first);
    EXPECT_TRUE(response->getFirstResourceFor(COMPONENT_12, &other));

    sim().setGrant(tarvo::hardware::resourcemanager::V1_0::ComponentType::COMPONENT_11, {9});
    sp<RMRequest> again = new RMRequest();
    again->addComponent(COMPONENT_11);
    client->requestResourcesAsync(again);
    EXPECT_EQ(response, listener->response());  // the same object
    EXPECT_TRUE(response->getFirstResourceFor(COMPONENT_11, &first));
    // The new list {9} took the place of {5, 6}; had it been appended, the first id would still be
    // 5.
    EXPECT_EQ(9u, first);
    uint32_t kept = 0;
    EXPECT_TRUE(response->getFirstResourceFor(COMPONENT_12, &kept));
    EXPECT_EQ(other, kept);  // not named by the second grant
}

TEST_F(RMClientTest, CallbacksArriveOnHwBinderThreads) {
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    client->requestResourcesAsync(new RMRequest());
    // The test thread starts this as the service, yet the callback must come in on another thread,
    // as the checks below show.
    sim().preemptAll(ResclaimTestPeer::clientId(client));
    client->returnAllResources();
    const auto events = listener->events();
    // One event each for the grant, the pre-emption and the return. Returns are not held here, so
    // the last one has arrived by the time returnAllResources() is back.
    ASSERT_EQ(3u, events.size());
    for (const auto& e : events) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(e.onHwBinderThread);
        EXPECT_NE(std::this_thread::get_id(), e.thread);
    }
}

TEST_F(RMClientTest, PreemptionReachesListenerAndAnswersTheService) {
    struct Row {
        const char* name;
        bool answer;
        // Makes the service-side call for a client id and gives back what the client answered.
        std::function<bool(SimResourceManager&, int32_t)> call;
        state_type after;  // from 'idle'
        std::string event;
    };
    // The conversion to bool takes the plain answer out of what the call returns, so that the
    // three lambdas fit the same function type.
    auto all = [](SimResourceManager& s, int32_t c) { return bool(s.preemptAll(c)); };
    auto type = [](SimResourceManager& s, int32_t c) {
        return bool(s.preemptType(c, tarvo::hardware::resourcemanager::V1_0::RMClientType::CLIENT_TYPE_3));
    };
    auto preemptor = [](SimResourceManager& s, int32_t c) { return bool(s.askPreemptor(c)); };
    // Each kind of call is run with both answers, and the expected state is the same for the two:
    // the listener's answer goes back to the service but does not decide the state. Being asked as
    // a preemptor leaves the client idle, as it loses nothing itself.
    const Row rows[] = {
            {"all", true, all, STATE_PREEMPTED, "handleAllResourcePreempted"},
            {"all", false, all, STATE_PREEMPTED, "handleAllResourcePreempted"},
            {"type", true, type, STATE_PREEMPTED, "handleResourcePreempted(3)"},
            {"type", false, type, STATE_PREEMPTED, "handleResourcePreempted(3)"},
            {"preemptor", true, preemptor, STATE_IDLE, "notifyPreemptor"},
            {"preemptor", false, preemptor, STATE_IDLE, "notifyPreemptor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.answer);
        sp<RecordingListener> listener = new RecordingListener();
        listener->setAnswer(row.answer);
        sp<RMClient> client = makeClient(listener);
        client->requestResourcesAsync(new RMRequest());
        EXPECT_EQ(row.answer, row.call(sim(), ResclaimTestPeer::clientId(client)));
        EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), row.after));
        // Comparing the complete list also shows that each callback reached the listener once and
        // under its own name.
        EXPECT_EQ((std::vector<std::string>{"handleRequestDone", row.event}), listener->names());
    }
}

// The client has requested nothing yet, so this also shows that the service may call back at any
// time after the registration. The two default answers differ: a pre-emption by type is accepted,
// the preemptor question is declined.
TEST_F(RMClientTest, ListenerDefaultsAnswerTheService) {
    sp<RMClient> client = makeClient(new MinimalListener());
    const int32_t c = ResclaimTestPeer::clientId(client);
    EXPECT_TRUE(bool(sim().preemptType(c, HIDL_RMClientType::CLIENT_TYPE_2)));
    EXPECT_FALSE(bool(sim().askPreemptor(c)));
}

TEST_F(RMClientTest, ReturnAllResourcesRightAfterConstructionDoesNotWait) {
    // Holding the confirmation is what gives the time check its meaning: a client that waited here
    // could not be back within 500 ms by luck.
    sim().holdReturns(true);  // no confirmation would come
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    const auto start = Clock::now();
    client->returnAllResources();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    // Skipping the wait does not mean skipping the call; the service is told even when the client
    // has been granted nothing.
    EXPECT_EQ(std::vector<std::string>{"returnAll(" + id(client) + ")"}, sim().calls());
}

TEST_F(RMClientTest, ReturnAllResourcesConfirmedInTheCall) {
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    client->requestResourcesAsync(new RMRequest());
    // The confirmation comes back while the call to the service is still running, before any wait
    // could begin. The client has to notice that the state has already moved, or it would wait for
    // a change that is over.
    client->returnAllResources();
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
    EXPECT_EQ((std::vector<std::string>{"handleRequestDone", "handleAllResourcesReturned"}),
              listener->names());
}

TEST_F(RMClientTest, ReturnAllResourcesWaitsForALaterConfirmation) {
    sim().holdReturns(true);
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    client->requestResourcesAsync(new RMRequest());
    const int32_t c = ResclaimTestPeer::clientId(client);
    // The confirmation needs a thread of its own because the test thread is blocked inside
    // returnAllResources() until it comes.
    std::thread service([&] {
        // The registration was cleared from the record by makeClient(), so the two calls are the
        // submit and the return.
        EXPECT_TRUE(eventually([&] { return sim().calls().size() == 2; }));  // returnAll arrived
        // Gives the test thread time to get from the sent call into the wait, so that the
        // confirmation really arrives late.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sim().confirmReturn(c);
    });
    client->returnAllResources();
    // Back only once confirmed (the listener ran before the state moved).
    EXPECT_EQ((std::vector<std::string>{"handleRequestDone", "handleAllResourcesReturned"}),
              listener->names());
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
    // The thread uses locals of this test by reference, and destroying a std::thread that is still
    // joinable would end the process.
    service.join();
}

TEST_F(RMClientTest, ReturnAllResourcesGivesUpWhenNoConfirmationComes) {
    sim().holdReturns(true);
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    client->requestResourcesAsync(new RMRequest());
    client->returnAllResources();  // returns after its time limit
    // Giving up changes nothing on the client's side: it stays idle, and the listener is not told
    // of a return that was never confirmed.
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_IDLE));
    EXPECT_EQ(std::vector<std::string>{"handleRequestDone"}, listener->names());

    // A late confirmation still lands.
    sim().confirmReturn(ResclaimTestPeer::clientId(client));
    // Checked without polling, since the state has moved by the time confirmReturn() is back.
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
}

TEST_F(RMClientTest, ReturnAllResourcesAsyncDoesNotWait) {
    sim().holdReturns(true);
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    client->requestResourcesAsync(new RMRequest());
    // Drops the submit, so that the comparison below sees the asynchronous return alone.
    sim().clearCalls();
    const auto start = Clock::now();
    client->returnAllResourcesAsync();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(std::vector<std::string>{"returnAllAsync(" + id(client) + ")"}, sim().calls());
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_IDLE));

    sim().holdReturns(false);
    client->returnAllResourcesAsync();
    // Polled, because the asynchronous call promises nothing about when the confirmation will have
    // been handled.
    EXPECT_TRUE(eventually([&] { return stateIs(ResclaimTestPeer::state(client), STATE_LOADED); }));
}

TEST_F(RMClientTest, DestructorUnregisters) {
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = makeClient(listener);
    // Read now, since the id cannot be asked for once the client is gone.
    const int32_t c = ResclaimTestPeer::clientId(client);
    // Releases the last strong reference and so runs the destructor here. This works only because
    // the listener does not keep its client alive, and afterwards it finds null in place of it.
    client.clear();
    EXPECT_EQ(std::vector<std::string>{"unregisterClient(" + std::to_string(c) + "," + pidText() + ")"},
              sim().calls());
    EXPECT_FALSE(sim().isRegistered(c));
    EXPECT_EQ(nullptr, listener->client().get());
}

TEST_F(RMClientTest, RefusedClientDoesNothing) {
    // An id of -1 from the service is a refusal, and the client keeps it as its mark of not being
    // registered.
    sim().setNextClientId(-1);
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> client = new RMClient(listener, PRIORITY_2002, CLIENT_TYPE_5);
    // A usable id is on offer again, so a client that tried to register once more would succeed
    // and show up as a second call.
    sim().setNextClientId(500);
    EXPECT_EQ(-1, ResclaimTestPeer::clientId(client));
    EXPECT_EQ(1u, sim().calls().size());  // the registration only

    sp<RMRequest> request = new RMRequest();
    request->addComponent(COMPONENT_11);
    request->addCapability(CAPABILITY_1002, 1);
    client->requestResourcesAsync(request);
    client->returnAllResources();
    client->returnAllResourcesAsync();
    client.clear();
    // This is checked after the clear, so it covers the destructor too: a refused client has
    // nothing to unregister.
    EXPECT_EQ(1u, sim().calls().size());
    EXPECT_TRUE(listener->names().empty());
}

TEST_F(RMClientTest, NullListenerStillRegisters) {
    sp<RMClient> client = new RMClient(nullptr, PRIORITY_2001, CLIENT_TYPE_1);
    const int32_t c = ResclaimTestPeer::clientId(client);
    // ASSERT, because the calls below made with this id would mean nothing for a client that is
    // not registered.
    ASSERT_NE(-1, c);
    client->requestResourcesAsync(new RMRequest());
    // No one to tell: the grant leaves the state at 'wait', pre-emption
    // answers false.
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_WAIT));
    EXPECT_FALSE(bool(sim().preemptAll(c)));
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_WAIT));
}

}  // namespace
}  // namespace resclaim_test
