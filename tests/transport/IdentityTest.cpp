// Peers act only as the process the kernel reports for their connection:
// forged endpoint names are refused, frames touch only the sender's own
// references, and a taken-over endpoint socket is not trusted.
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "Frame.h"
#include "LogCapture.h"
#include "ProcessHarness.h"
#include "RawPeer.h"
#include "TestService.h"

using namespace android;
using namespace android::transport;
using namespace rawpeer;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::LogCapture;

namespace {

constexpr const char* kName = "test.ident";

std::string endpointOf(const std::string& name) {
    return BinderEnv::shared().dir() + "/" + name + ".sock";
}

std::vector<uint8_t> release(uint64_t target, uint32_t count) {
    return frame(header(kFrameRelease, target, count));
}

// One release frame for several objects: (id, count) pairs after the first.
std::vector<uint8_t> releaseAll(uint64_t target, uint32_t count,
                                const std::vector<std::pair<uint64_t, uint32_t>>& more,
                                size_t cut = 0) {
    std::vector<uint8_t> pairs;
    for (const auto& m : more) {
        uint8_t pair[kReleasePair] = {};
        memcpy(pair, &m.first, 8);
        memcpy(pair + 8, &m.second, 4);
        pairs.insert(pairs.end(), pair, pair + sizeof pair);
    }
    pairs.resize(pairs.size() - cut);
    FrameHeader h = header(kFrameRelease, target, count);
    h.dataLen = uint32_t(pairs.size());
    return frame(h, pairs);
}

std::vector<uint8_t> acquire(uint64_t target) { return frame(header(kFrameAcquire, target)); }

class IdentityTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        ProcessState::self()->startThreadPool();
    }

    void SetUp() override {
        mChild = ChildProcess::startRole("service", {kName});
        ASSERT_TRUE(BinderEnv::shared().waitForService(kName));
        mService = defaultServiceManager()->getService(String16(kName));
        ASSERT_NE(mService, nullptr);
        ASSERT_NE(mService->remoteBinder(), nullptr);
        mPath = endpointOf(mService->remoteBinder()->owner());
        mId = mService->remoteBinder()->objectId();
    }

    void TearDown() override {
        mService.clear();
        mChild.reset();
        BinderEnv::shared().waitForServiceGone(kName);
    }

    int32_t status() {
        sp<IBinder> svc = defaultServiceManager()->checkService(String16(kName));
        if (svc == nullptr) return -1;
        Parcel data, reply;
        data.writeInt32(0);
        if (svc->transact(transporttest::STATUS, data, &reply) != OK) return -2;
        return reply.readInt32();
    }

    std::unique_ptr<ChildProcess> mChild;
    sp<IBinder> mService;
    std::string mPath;
    uint64_t mId = 0;
};

TEST_F(IdentityTest, AForgedNameIsRefusedWithALineNamingThePid) {
    // This process serves the raw connections itself, so its log is seen.
    std::string self = ProcessState::self()->endpointName();
    std::string pid = std::to_string(getpid());
    struct Case {
        std::string claim;
        bool refused;
    };
    const Case cases[] = {
        {ownName(), false},
        {"p1-0000beef", true},                  // another pid
        {"servicemanager", true},               // not the process serving it
        {ownName(true), true},                  // the uid form, by the directory's owner
        {"u65534." + ownName(), true},          // a uid that is not ours
        {"p" + pid + "-0000bee", true},         // not a name of the scheme
        {"p" + std::to_string((1ULL << 32) + uint64_t(getpid())) + "-0000beef", true},  // wraps to ours
        {"p0" + pid + "-0000beef", true},       // ours, not written as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claim);
        LogCapture log;
        int fd = rawConnect(endpointOf(self));
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sendAndSee(fd, concat({hello(c.claim), ping()})), c.refused ? 1 : 0);
        close(fd);
        EXPECT_EQ(log.has("pid " + pid + " uid " + std::to_string(geteuid()) +
                              " is not endpoint " + c.claim + "; refused",
                          "binder"),
                  c.refused);
    }
}

TEST_F(IdentityTest, ReferenceFramesActOnlyOnTheSendersOwn) {
    const char* sm = "servicemanager";
    struct Case {
        const char* what;
        std::string claim;
        std::vector<uint8_t> frames;
        bool refused;
    };
    const Case cases[] = {
        {"releases as the service manager", sm, release(mId, 1000), true},
        {"acquire as the service manager", sm, acquire(mId), true},
        {"releases as another pid", "p1-0000beef", release(mId, 1000), true},
        // Its own name holds nothing there: dropping "its" references is harmless.
        {"releases as itself", ownName(), release(mId, 1000), false},
        {"releases of several as itself", ownName(),
         releaseAll(4242, 3, {{mId, 1000}, {mId + 1, 7}}), false},
        // Malformed: the connection goes.
        {"a release with a torn pair", ownName(), releaseAll(mId, 2, {{mId, 1000}}, 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = rawConnect(mPath);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sendAndSee(fd, concat({hello(c.claim), c.frames, ping()})),
                  c.refused ? 1 : 0);
        close(fd);
    }
    // Our reference and the service manager's stand: with ours dropped too
    // the service lives on through the registry's.
    EXPECT_EQ(status(), 77);
    mService.clear();
    usleep(300 * 1000);  // our release is on its way on another connection
    EXPECT_EQ(status(), 77);
}

TEST_F(IdentityTest, CallsReachOnlyObjectsTheCallerWasHanded) {
    // Ids are not guessable from one another.
    EXPECT_GT(mId, uint64_t(1) << 32);
    int fd = rawConnect(mPath);
    ASSERT_GE(fd, 0);
    FrameHeader call = header(kFrameTransaction, mId, transporttest::STATUS);
    std::vector<uint8_t> bytes = concat({hello(), frame(call)});
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    FrameHeader reply;
    ASSERT_EQ(readHeader(fd, &reply), 1);
    EXPECT_EQ(reply.type, kFrameReply);
    EXPECT_EQ(reply.status, DEAD_OBJECT);
    close(fd);
    EXPECT_EQ(status(), 77);  // a holder gets through
}

TEST_F(IdentityTest, ATakenOverSocketIsNotTrustedAsItsName) {
    // A raw peer of our pid, with an endpoint so that the service accepts its
    // reference, hands the service a binder said to be owned by "p1-...",
    // whose socket this process serves.
    std::string peer = ownName(false, "0000cafe");
    int peerListen = rawListen(endpointOf(peer));
    ASSERT_GE(peerListen, 0);
    std::string impostor = "p1-0000beef";
    int impostorListen = rawListen(endpointOf(impostor));
    ASSERT_GE(impostorListen, 0);

    int fd = rawConnect(mPath);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(sendAndSee(fd, concat({hello(peer), acquire(mId)})), 0);

    FrameHeader echo = header(kFrameTransaction, mId, transporttest::ECHO);
    std::vector<uint8_t> body(8, 0);
    body[0] = 1;  // a binder, index 0 of the object table
    WireObject obj;
    obj.kind = 1;
    obj.offset = 0;
    obj.id = 0x1234567890abcdefULL;
    obj.owner = impostor;
    std::vector<uint8_t> record;
    encodeObject(obj, &record);
    echo.dataLen = 8;
    echo.objCount = 1;
    echo.objBytes = uint32_t(record.size());
    body.insert(body.end(), record.begin(), record.end());
    EXPECT_EQ(sendAndSee(fd, frame(echo, body)), 0);

    // The service looked at the impostor's socket and left without a word.
    pollfd p{impostorListen, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    int in = accept(impostorListen, nullptr, nullptr);
    ASSERT_GE(in, 0);
    FrameHeader h;
    EXPECT_EQ(readHeader(in, &h), 0);
    close(in);
    close(fd);
    close(impostorListen);
    close(peerListen);
    unlink(endpointOf(impostor).c_str());
    unlink(endpointOf(peer).c_str());
}

}  // namespace
