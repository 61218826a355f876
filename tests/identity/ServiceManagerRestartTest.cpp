// tvsim registers its services again with a service manager that replaced a
// dead one, and a program started after that connects all eleven.
#include <string>

#include <binder/IServiceManager.h>
#include <gtest/gtest.h>

#include "EmptyRun.h"
#include "ProcessHarness.h"
#include "TvsimFixture.h"

namespace {

using namespace identitytest;
using android::defaultServiceManager;

class ServiceManagerRestart : public tvsimtest::TvsimTest {};

TEST_F(ServiceManagerRestart, TvsimPublishesAgainAndTheProgramConnectsAll) {
    start();
    ASSERT_EQ(defaultServiceManager()->listServices().size(), 11u);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        env.restartServiceManager();  // the old one killed, an empty one in its place
        ASSERT_TRUE(lumo::test::waitUntil(
            [&] { return traceCount("published 11 services again") == size_t(round); }, 10000));
        EXPECT_EQ(defaultServiceManager()->listServices().size(), 11u);
    }
    EmptyRun run = runEmpty(env.dir() + "/after-restart");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Fail to connect"), std::string::npos) << run.out;
    EXPECT_TRUE(endsWith(run.out, kRunEnd)) << run.out;
    EXPECT_EQ(countEndingIn(traces(), " CONNECT"), 11u);
}

}  // namespace
