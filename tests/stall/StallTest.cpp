// Peers that stop, never read, never answer, flood or hoard, each against a
// daemon that a well-behaved client keeps using meanwhile: its look-ups and
// calls answer and a suite run passes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

#include "RawPeer.h"
#include "StallProbes.h"
#include "SuiteRun.h"

using namespace android;
using namespace rawpeer;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;
using stall::cpuShare;
using stall::endpointIn;
using stall::openFds;
using stall::rssKb;

namespace {

class Stall : public moresuites::SuiteProgramTest {
protected:
    std::string serviceManagerPath() { return endpointIn(env.dir(), "servicemanager"); }
    std::string tvsimPath() { return endpointIn(env.dir(), published->remoteBinder()->owner()); }

    // The well-behaved client: look-ups and calls answer (each well within
    // the 5 s a blocked send used to take) and a suite run passes.
    void expectOthersServed() {
        for (int i = 0; i < 20; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            sp<IBinder> tv = defaultServiceManager()->checkService(String16("tarvo.TvManager"));
            ASSERT_NE(tv, nullptr) << "look-up " << i;
            EXPECT_EQ(tv->pingBinder(), OK) << "call " << i;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - t0)
                          .count();
            EXPECT_LT(ms, 2000) << "look-up and call " << i;
        }
        const std::string suite = "TestSuite_WQ_Option_LUMO";
        moresuites::SuiteRun r = runSuite(suite);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(r.outHas("[KEMT][" + suite + "][Test Case 1][Pass][Result]")) << r.out;
    }
};

TEST_F(Stall, AStoppedClientHoldsOnlyItsOwnEvents) {
    start();
    const std::string suite = "TestSuite_ChannelChange_PIP_POP_LUMO";
    // Its scans and source switches send events to every client.
    pid_t stopped = stall::spawnSuite(LUMOAUTOTEST_BIN, suite);
    ASSERT_TRUE(waitUntil([&] { return traceCount("PlayerImpl CONNECT") >= 1; }, 10000));
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    moresuites::SuiteRun r = runSuite(suite);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.outHas("[KEMT][" + suite + "][Test Case 1][Pass][Result]")) << r.out;
    EXPECT_FALSE(r.errHas("Fail")) << r.err;
    expectOthersServed();
    kill(stopped, SIGKILL);
    waitpid(stopped, nullptr, 0);
}

TEST_F(Stall, PeersThatNeverReadTheirRepliesHoldNoThread) {
    start();
    auto atManager = ChildProcess::startRole("stall_nonreader", {serviceManagerPath(), "24"});
    auto atTvsim = ChildProcess::startRole("stall_nonreader", {tvsimPath(), "24"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    expectOthersServed();
    EXPECT_TRUE(atManager->running());
    EXPECT_TRUE(atTvsim->running());
}

TEST_F(Stall, BindersOfAnOwnerThatNeverAnswersPinNoThread) {
    start();
    auto atManager = ChildProcess::startRole("stall_silent_owner", {serviceManagerPath(), "40"});
    auto atTvsim = ChildProcess::startRole("stall_silent_owner", {tvsimPath(), "40"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    expectOthersServed();
    EXPECT_TRUE(atManager->running());
    EXPECT_TRUE(atTvsim->running());
}

TEST_F(Stall, AConnectionFloodIsCappedPerPeer) {
    start();
    size_t before = openFds(sim->pid());
    auto flood = ChildProcess::startRole("stall_flood", {tvsimPath(), "3000"});
    ASSERT_TRUE(waitUntil([&] { return openFds(sim->pid()) >= before + 500; }));
    EXPECT_LT(cpuShare(sim->pid(), 1000), 0.3);
    expectOthersServed();
    // Its connections beyond the cap were refused.
    EXPECT_LT(openFds(sim->pid()), before + 600);
}

TEST_F(Stall, OutOfDescriptorsNewClientsAreRefusedWithoutSpinningAndServedAgainAfter) {
#if defined(__SANITIZE_ADDRESS__)
    // UBSan's vptr check reads an object's vtable only after probing that
    // memory through a pipe it opens; with the daemon at its descriptor limit
    // the pipe fails and every live polymorphic object it checks is reported
    // as having an invalid vptr (first the shared_ptr control block of a
    // connection closed after the refused accept), which aborts the daemon.
    // The block is live (one use, one weak); built without the vptr check
    // the test passes under ASan and the rest of UBSan.
    // The sanitizer build turns UBSan on with ASan, so both skip.
    GTEST_SKIP() << "UBSan's vptr check needs a descriptor of its own";
#endif
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit low{160, old.rlim_max};
    setrlimit(RLIMIT_NOFILE, &low);  // tvsim inherits it
    start();
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_EQ(published->pingBinder(), OK);  // our connection, made before the flood
    auto flood = ChildProcess::startRole("stall_flood", {tvsimPath(), "400"});
    ASSERT_TRUE(waitUntil([&] { return openFds(sim->pid()) >= 150; }));
    EXPECT_LT(cpuShare(sim->pid(), 1000), 0.3);
    int fd = rawConnect(tvsimPath());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sendAndSee(fd, concat({hello(), ping()})), 1) << "refused, not left hanging";
    close(fd);
    EXPECT_EQ(published->pingBinder(), OK);
    flood.reset();
    ASSERT_TRUE(waitUntil([&] { return openFds(sim->pid()) < 100; }));
    expectOthersServed();
}

TEST_F(Stall, HeldLargeFramesAreBoundedThenDropped) {
    start();
    long before = rssKb(sim->pid());
    auto hoard = ChildProcess::startRole("stall_hoard", {tvsimPath(), "160"});
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    // 160 MiB held without bounds; with them 32 MiB of incomplete frames per
    // peer, beside what the pool threads keep of their message buffers.
    EXPECT_LT(rssKb(sim->pid()) - before, 96 * 1024);
    expectOthersServed();
    EXPECT_EQ(hoard->wait(25000), 0) << "every held frame's connection was dropped";
}

}  // namespace
