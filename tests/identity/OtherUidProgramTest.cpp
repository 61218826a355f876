// lumoautotest run by a uid listed in LUMO_BINDER_ALLOW_UIDS, against tvsim
// and a service manager of another uid.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "EmptyRun.h"
#include "ProcessHarness.h"
#include "TvsimFixture.h"

namespace {

using namespace identitytest;

constexpr const char* kOtherUid = "65534";

class OtherUid : public tvsimtest::TvsimTest {
protected:
    // The variable is set first because child processes inherit the environment as it is when they
    // start.
    static void SetUpTestSuite() {
        setenv("LUMO_BINDER_ALLOW_UIDS", kOtherUid, 1);
        TvsimTest::SetUpTestSuite();
        lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
        env.restartServiceManager();  // with the list
        // Others get only the search bit: they can reach a path in the directory by name but
        // cannot list it.
        chmod(env.dir().c_str(), 0711);
    }
    static void TearDownTestSuite() { unsetenv("LUMO_BINDER_ALLOW_UIDS"); }
};

TEST_F(OtherUid, AListedUidRunsTheProgramAgainstTvsim) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another uid";
    start({"--greet-scan-clients", "100"});
    bool greeted = false;
    // The program is still waiting for its INI file while the lambda runs, so it stays connected
    // long enough to receive the event.
    EmptyRun run = runEmpty(
        env.dir() + "/other-uid",
        asUid(kOtherUid),
        [&] {
            // An event reaches the program's own endpoint.
            greeted = lumo::test::waitUntil(
                [&] { return traceCount("ScanManagerImpl event delivered") == 1; }, 10000);
        });
    EXPECT_TRUE(greeted);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Fail to connect"), std::string::npos) << run.out;
    EXPECT_TRUE(endsWith(run.out, kRunEnd)) << run.out;
    EXPECT_EQ(countEndingIn(traces(), " CONNECT"), 11u);
    // The disconnects may be traced a little after the program has exited, so they are waited for,
    // unlike the connects.
    EXPECT_TRUE(lumo::test::waitUntil([&] { return countEndingIn(traces(), " DISCONNECT") == 11; }));
}

}  // namespace
