// What an endpoint lets in: peers of other uids and malformed frames are
// disconnected without harm to the process.
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "Frame.h"
#include "ProcessHarness.h"
#include "RawPeer.h"
#include "TestService.h"

using namespace android;
using namespace android::transport;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;

namespace {

using namespace rawpeer;

// Starts real service processes and talks to their endpoints over hand-fed sockets, to see whether
// each connection is answered or closed. startService gives a test the socket path; the test
// connects with rawConnect and passes its bytes to sendAndSee, where 1 means closed and 0 means a
// frame came back. Child handles and service references stay in the fixture, so a service started
// early in a test is still there for its last check.
class PeerCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }

    // Starts a service (with `allowUids` in its environment) and returns its
    // endpoint's socket path.
    std::string startService(const char* name, const char* allowUids = nullptr) {
        // Set only around the start, so that a service started later without a list does not
        // inherit this one.
        if (allowUids) setenv("LUMO_BINDER_ALLOW_UIDS", allowUids, 1);
        mChildren.push_back(ChildProcess::startRole("service", {name}));
        unsetenv("LUMO_BINDER_ALLOW_UIDS");
        EXPECT_TRUE(BinderEnv::shared().waitForService(name));
        sp<IBinder> svc = defaultServiceManager()->checkService(String16(name));
        // The EXPECT above does not stop the function, so a service that never came, or a binder
        // with no remote side, ends here as an empty path for the caller to assert on.
        if (svc == nullptr || svc->remoteBinder() == nullptr) return {};
        mServices.push_back(svc);
        return BinderEnv::shared().dir() + "/" + svc->remoteBinder()->owner() + ".sock";
    }

    std::vector<std::unique_ptr<ChildProcess>> mChildren;
    std::vector<sp<IBinder>> mServices;
};

TEST_F(PeerCheckTest, MalformedFramesDisconnectOnlyTheirSender) {
    std::string path = startService("test.garbage");
    ASSERT_FALSE(path.empty());

    FrameHeader oversized = header(kFrameTransaction);
    // Only the header is sent, so the endpoint has to refuse the claimed 2 MiB without waiting for
    // a body; waiting would make sendAndSee time out with -1.
    oversized.dataLen = 2 * 1024 * 1024;
    FrameHeader outside = header(kFrameTransaction);
    outside.dataLen = 8;
    outside.objCount = 1;
    // The lengths agree: five 32-bit words make 20 bytes, and the body is 8 + 20 = 28. What is out
    // of range is the offset, as the data ends at byte 7.
    outside.objBytes = 20;
    std::vector<uint8_t> body(8 + 20, 0);
    uint32_t rec[5] = {1, 8, 7, 0, 0};  // binder at offset 8 of 8 bytes
    memcpy(body.data() + 8, rec, sizeof rec);
    std::vector<uint8_t> junk(48, 0xab);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool closed;
    };
    // The first row is the control: the same hello and ping get an answer, so a close in a later
    // row comes from what that row changes.
    const Case cases[] = {
        {"well-formed ping", concat({hello(), ping()}), false},
        {"garbage", junk, true},
        {"transaction before hello", ping(), true},
        {"hello with a path in the name", concat({hello("../x"), ping()}), true},
        {"oversized frame", concat({hello(), frame(oversized)}), true},
        {"object outside the data", concat({hello(), frame(outside, body)}), true},
        {"reply sent to a server", concat({hello(), frame(header(kFrameReply))}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = rawConnect(path);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sendAndSee(fd, c.bytes), c.closed ? 1 : 0);
        close(fd);
    }
    // The service lives on.
    Parcel data, reply;
    data.writeInt32(3);
    EXPECT_EQ(mServices[0]->transact(transporttest::STATUS, data, &reply), OK);
    EXPECT_EQ(reply.readInt32(), 77);
}

TEST_F(PeerCheckTest, OtherUidsNeedToBeListed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another uid";
    constexpr uid_t kOther = 65534;
    // A directory made searchable, as for services of other users.
    ASSERT_EQ(chmod(BinderEnv::shared().dir().c_str(), 0711), 0);
    struct Case {
        const char* allowUids;
        bool refused;
    };
    const Case cases[] = {{nullptr, true}, {"1234, 65534", false}};
    // Each round needs its own name, because the service of the round before runs until the
    // fixture goes.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowUids ? c.allowUids : "(none)");
        std::string name = "test.uid" + std::to_string(n++);
        std::string path = startService(name.c_str(), c.allowUids);
        ASSERT_FALSE(path.empty());
        pid_t pid = fork();
        if (pid == 0) {
            // The saved uid stays 0, which is what lets setfsuid(0) below succeed after the
            // effective uid has changed.
            if (setresuid(kOther, kOther, 0) != 0) _exit(10);
            // Built after the switch and in the child, since ownName reads the current uid and
            // pid.
            std::vector<uint8_t> bytes = concat({hello(ownName(true)), ping()});
            // An unlisted uid gets past the file modes here, to meet the peer check.
            if (c.refused) setfsuid(0);
            int fd = rawConnect(path);
            if (fd < 0) _exit(11);
            // _exit leaves without running the parent's cleanup in the forked copy. Codes 10 and
            // 11 match neither expected status, so a failed setup cannot pass for a result.
            _exit(sendAndSee(fd, bytes) == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.refused ? 0 : 1);
    }
}

}  // namespace
