// lumoautotest run by a uid listed in LUMO_BINDER_ALLOW_UIDS, against tvsim
// and a service manager of another uid.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProcessHarness.h"
#include "TvsimFixture.h"

namespace {

constexpr const char* kOtherUid = "65534";
const std::string kRunEnd = "[TestCaseCount]:0 \n[KEMT][Testend]\n";

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OtherUid : public tvsimtest::TvsimTest {
protected:
    static void SetUpTestSuite() {
        setenv("LUMO_BINDER_ALLOW_UIDS", kOtherUid, 1);
        TvsimTest::SetUpTestSuite();
        lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
        env.restartServiceManager();  // with the list
        chmod(env.dir().c_str(), 0711);
    }
    static void TearDownTestSuite() {
        unsetenv("LUMO_BINDER_ALLOW_UIDS");
        std::string own = lumo::test::BinderEnv::shared().dir() + ".u" + kOtherUid;
        if (system(("rm -rf '" + own + "'").c_str()) != 0) perror("rm");
    }
};

TEST_F(OtherUid, AListedUidRunsTheProgramAgainstTvsim) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another uid";
    start();
    std::string base = env.dir() + "/other-uid";
    {
        std::ofstream ini(base + ".ini");
        ini << "[TSEnable]\n";  // no suite: connect, run nothing, stop
    }
    chmod((base + ".ini").c_str(), 0644);
    std::string cmd = std::string("LSAN_OPTIONS='print_suppressions=0:suppressions=") +
                      LSAN_SUPPRESSIONS + "' exec setpriv --reuid=" + kOtherUid + " --regid=" +
                      kOtherUid + " --clear-groups '" + LUMOAUTOTEST_BIN + "' '" + base +
                      ".ini' 1 > '" + base + ".out' 2> '" + base + ".err'";
    auto run = lumo::test::ChildProcess::exec("/bin/sh", {"-c", cmd});
    EXPECT_EQ(run->wait(30000), 0) << slurp(base + ".err");
    const std::string out = slurp(base + ".out");
    EXPECT_EQ(out.find("Fail to connect"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), kRunEnd.size())), kRunEnd) << out;
    size_t connects = 0;
    for (const std::string& l : traces())
        connects += l.size() > 8 && l.compare(l.size() - 8, 8, " CONNECT") == 0;
    EXPECT_EQ(connects, 11u);
    EXPECT_TRUE(lumo::test::waitUntil([&] {
        size_t n = 0;
        for (const std::string& l : traces())
            n += l.size() > 11 && l.compare(l.size() - 11, 11, " DISCONNECT") == 0;
        return n == 11;
    }));
}

}  // namespace
