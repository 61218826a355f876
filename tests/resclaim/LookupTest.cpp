// The process-wide service handle, from a process that starts without the
// service. One test: each step depends on the process state the last left.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <resourcemanager_sim/SimResourceManager.h>

#include "ResclaimTestSupport.h"

namespace resclaim_test {
namespace {

using tarvo::hardware::resourcemanager::sim::SimResourceManager;
using HidlManager = tarvo::hardware::resourcemanager::V1_0::IResourceManager;

size_t lookups() { return hardware::details::serviceLookups(HidlManager::descriptor, "default"); }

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
    EXPECT_EQ(orphan, listener->client());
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

    SCOPED_TRACE("service died");
    hardware::details::killService(HidlManager::descriptor, "default");
    sim->clearCalls();
    sp<RMClient> late = new RMClient(new RecordingListener(), PRIORITY_2001, CLIENT_TYPE_1);
    EXPECT_EQ(2u, lookups());  // the dead handle is kept
    EXPECT_EQ(-1, ResclaimTestPeer::clientId(late));  // registration failed in transport
    expectNoOp(late, sim);
    late.clear();
    // Clients registered before the death fail quietly.
    first->returnAllResources();
    first.clear();
    second.clear();
    EXPECT_TRUE(sim->calls().empty());
}

}  // namespace
}  // namespace resclaim_test
