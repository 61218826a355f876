// The process-wide service handle, from a process that starts without the
// service. One test: each step depends on the process state the last left.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <resourcemanager_sim/SimResourceManager.h>

#include "LogCapture.h"
#include "ResclaimTestSupport.h"

namespace resclaim_test {
namespace {

using tarvo::hardware::resourcemanager::sim::SimResourceManager;
using HidlManager = tarvo::hardware::resourcemanager::V1_0::IResourceManager;

// The count covers the whole process, so the exact numbers expected below hold only while no other
// code in it looks the service up.
size_t lookups() { return hardware::details::serviceLookups(HidlManager::descriptor, "default"); }

// Keeps just the client library's error lines, in order, so that other log output cannot upset the
// exact comparisons below.
std::vector<std::string> errors(const lumo::test::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        if (line.prio == ANDROID_LOG_ERROR && line.tag == "RMClient") out.push_back(line.text);
    }
    return out;
}

std::string gone(const std::string& call) {
    return call + " failed, the resource manager has gone: Status(EX_TRANSACTION_FAILED)";
}

// For a client without a registration. The request names a component on purpose: if anything were
// sent, it would show up in the service's record. The record is cleared first, so earlier calls
// are lost to later checks.
void expectNoOp(const sp<RMClient>& client, const sp<SimResourceManager>& sim) {
    sim->clearCalls();
    sp<RMRequest> request = new RMRequest();
    request->addComponent(COMPONENT_11);
    client->requestResourcesAsync(request);
    client->returnAllResources();
    client->returnAllResourcesAsync();
    EXPECT_TRUE(sim->calls().empty());
    EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), STATE_LOADED));
}

TEST(RMClientLookup, LookedUpUntilFoundThenKeptEvenWhenTheServiceDies) {
    ASSERT_EQ(0u, lookups());
    sp<SimResourceManager> sim = new SimResourceManager();

    SCOPED_TRACE("no service yet");
    sp<RecordingListener> listener = new RecordingListener();
    sp<RMClient> orphan = new RMClient(listener, PRIORITY_2001, CLIENT_TYPE_1);
    EXPECT_EQ(1u, lookups());
    EXPECT_EQ(-1, ResclaimTestPeer::clientId(orphan));
    // The listener is given its client even though the registration could not be made.
    EXPECT_EQ(orphan, listener->client());
    // Published only after the orphan was built, to show that an existing client does not look
    // again or register late.
    ASSERT_EQ(OK, sim->registerAsService("default"));
    expectNoOp(orphan, sim);
    orphan.clear();
    EXPECT_TRUE(sim->calls().empty());  // nothing to unregister

    SCOPED_TRACE("service published");
    sp<RMClient> first = new RMClient(new RecordingListener(), PRIORITY_2001, CLIENT_TYPE_1);
    EXPECT_EQ(2u, lookups());  // looked up again
    EXPECT_NE(-1, ResclaimTestPeer::clientId(first));
    sp<RMClient> second = new RMClient(new RecordingListener(), PRIORITY_2001, CLIENT_TYPE_1);
    EXPECT_EQ(2u, lookups());  // the handle is shared
    EXPECT_NE(-1, ResclaimTestPeer::clientId(second));

    // Each call of a client registered before the death, after it.
    const struct {
        // The name is also the word the log line is expected to begin with, through gone(). The
        // last row runs nothing and so stays idle: its failing call is the one made by the
        // destructor.
        const char* call;
        std::function<void(const sp<RMClient>&)> run;
        state_type after;
    } calls[] = {
            {"returnAll", [](const sp<RMClient>& c) { c->returnAllResources(); }, STATE_LOADED},
            {"returnAllAsync", [](const sp<RMClient>& c) { c->returnAllResourcesAsync(); },
             STATE_LOADED},
            {"submitRequest", [](const sp<RMClient>& c) { c->requestResourcesAsync(new RMRequest()); },
             STATE_LOADED},
            {"unregisterClient", [](const sp<RMClient>&) {}, STATE_IDLE},
    };
    std::vector<sp<RMClient>> clients;
    // One client for each of the four rows and a fifth for the request test further down. They
    // must register now, while the service is alive, to have an id that can fail later.
    for (size_t i = 0; i < std::size(calls) + 1; ++i) {
        clients.push_back(new RMClient(new RecordingListener(), PRIORITY_2002, CLIENT_TYPE_2));
        clients.back()->requestResourcesAsync(new RMRequest());  // granted: 'idle'
        ASSERT_TRUE(stateIs(ResclaimTestPeer::state(clients.back()), STATE_IDLE));
    }

    SCOPED_TRACE("service died");
    lumo::test::LogCapture log;
    hardware::details::killService(HidlManager::descriptor, "default");
    // The test's own reference keeps the service object alive after the kill, so its record can
    // still show that nothing reaches it.
    sim->clearCalls();
    sp<RMClient> late = new RMClient(new RecordingListener(), PRIORITY_2001, CLIENT_TYPE_1);
    EXPECT_EQ(2u, lookups());  // the dead handle is kept
    EXPECT_EQ(-1, ResclaimTestPeer::clientId(late));  // registration failed in transport
    EXPECT_EQ(1u, errors(log).size());
    expectNoOp(late, sim);
    late.clear();

    // The first failed call is logged and leaves the client unregistered and
    // 'loaded' (its grants went with the service); the process lives on.
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(calls[i].call);
        // Takes over the only reference, so that clearing it below runs the destructor while this
        // row's log is still being collected.
        sp<RMClient> client = clients[i];
        clients[i].clear();
        log.clear();
        // A failed call must not leave returnAllResources() sitting out its wait for a
        // confirmation.
        const auto start = std::chrono::steady_clock::now();
        calls[i].run(client);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_TRUE(stateIs(ResclaimTestPeer::state(client), calls[i].after));
        client.clear();
        // Exactly one line per row: in the first three the failed call already dropped the
        // registration, so the destructor has nothing to send.
        EXPECT_EQ(std::vector<std::string>{gone(calls[i].call)}, errors(log));
    }

    // A request stops at its first failed call.
    sp<RMClient> last = clients.back();
    clients.clear();
    log.clear();
    sp<RMRequest> request = new RMRequest();
    request->addComponent(COMPONENT_11);
    request->addComponent(COMPONENT_12);
    request->addCapability(CAPABILITY_1002, 3);
    // Were each step tried, there would be four error lines: two components, one capability and
    // the submit.
    last->requestResourcesAsync(request);
    EXPECT_EQ(std::vector<std::string>{gone("requestComponent")}, errors(log));
    EXPECT_EQ(-1, ResclaimTestPeer::clientId(last));
    expectNoOp(last, sim);
    last.clear();
    EXPECT_EQ(std::vector<std::string>{gone("requestComponent")}, errors(log));

    log.clear();
    // Without components, the capability is the first call to fail.
    sp<RMRequest> capabilityOnly = new RMRequest();
    capabilityOnly->addCapability(CAPABILITY_1002, 3);
    first->requestResourcesAsync(capabilityOnly);
    EXPECT_EQ(std::vector<std::string>{gone("requestCapability")}, errors(log));
    first.clear();
    // This client has made no call since the death and still holds its id, so its destructor tries
    // to unregister and fails. The first client lost its id in the failed request and adds no
    // line.
    second.clear();
    EXPECT_EQ((std::vector<std::string>{gone("requestCapability"), gone("unregisterClient")}),
              errors(log));
    EXPECT_TRUE(sim->calls().empty());
}

}  // namespace
}  // namespace resclaim_test
