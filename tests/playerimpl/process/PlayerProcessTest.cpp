// The player client against the simulated player service in another
// process: scans that end the harness's wait, a handful of operations, and
// the service's death.
#include <cstring>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>
#include <playerimpl/PlayerImpl.h>
#include <unistd.h>

#include "PlayerImplClientListener.h"
#include "PlayerService.h"
#include "ProcessHarness.h"
#include "ServiceConnection.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

// Args: any of "fail-country", "withhold-end", "scan=atv", "scan=dtv".
LUMO_CHILD_ROLE(player_service) {
    // With no arguments the role only serves: nothing is made to fail and no scan runs. For
    // example, "scan=atv" leaves "atv" in scan, and "withhold-end" can be given beside it.
    sp<tvsim::PlayerService> service = new tvsim::PlayerService();
    std::string scan;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "fail-country") service->state()->failSetCountry = true;
        if (a == "withhold-end") service->state()->withholdScanEnd = true;
        if (a.rfind("scan=", 0) == 0) scan = a.substr(5);
    }
    // Exit code 2 means the name could not be registered, in which case the wait for the service
    // in start() cannot succeed.
    if (defaultServiceManager()->addService(String16("tarvo.PlayerImpl"), service) != OK) return 2;
    // The pool must run before the loop below, because this thread only sleeps there and the
    // client's connect has to be served by another thread.
    ProcessState::self()->startThreadPool();
    if (!scan.empty()) {
        // Once a client is there and has had time to set its listener.
        sp<tvsim::PlayerState> state = service->state();
        while (state->clientCount() == 0) usleep(10000);
        // A counted client has only connected. The test calls setListener after start() returns,
        // so a scan begun at once could send its events before the listener is in place.
        usleep(300000);
        if (scan == "atv") state->runAtvScan();
        if (scan == "dtv") state->runDtvScan();
    }
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

class PlayerProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        // Listener events and death notices arrive on binder threads, so the pool must be running
        // while the test thread sleeps in waitUntil.
        ProcessState::self()->startThreadPool();
    }
    // Returns void because the ASSERT macros leave the enclosing function with a plain return. A
    // test sets its listener only after this, since the listener needs the connected mPlayer.
    void start(const std::vector<std::string>& args = {}) {
        mChild = ChildProcess::startRole("player_service", args);
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.PlayerImpl"));
        // A death notice of an earlier service may still be on its way.
        ASSERT_TRUE(waitUntil([&] {
            // Each try replaces mPlayer, so on success it holds the very connection that answered
            // the probe call.
            mPlayer = PlayerImpl::connect();
            return mPlayer != nullptr && mPlayer->isSignalStable();
        }));
    }
    // Can run twice for one test: WithheldScanEndKeepsTheWait calls it after each round and gtest
    // calls it again at the end. The null check and the clear() and reset() calls make the second
    // run harmless. Waiting for the name to go keeps the next start() from finding the old
    // registration.
    void TearDown() override {
        if (mPlayer != nullptr) {
            mPlayer->setListener(nullptr);
            mPlayer->disconnect();
        }
        mPlayer.clear();
        mChild.reset();
        BinderEnv::shared().waitForServiceGone("tarvo.PlayerImpl");
    }

    std::unique_ptr<ChildProcess> mChild;
    sp<PlayerImpl> mPlayer;
};

TEST_F(PlayerProcess, AnalogueScanEndsTheWait) {
    // Set before start(), because the service begins its scan on its own timer once a client is
    // connected. Setting the flag later could overwrite the change that the test waits for.
    bIsWaitEvent = true;
    start({"scan=atv"});
    mPlayer->setListener(new PlayerImplClientListener(mPlayer));
    EXPECT_TRUE(waitUntil([] { return !bIsWaitEvent; }, 10000));
}

TEST_F(PlayerProcess, DigitalScanEndsTheWait) {
    bIsWaitEvent = true;
    start({"scan=dtv"});
    mPlayer->setListener(new PlayerImplClientListener(mPlayer));
    EXPECT_TRUE(waitUntil([] { return !bIsWaitEvent; }, 10000));
}

// The harness listener, counting the tuning events it was given.
class CountingListener : public PlayerImplClientListener {
public:
    explicit CountingListener(const sp<PlayerImpl>& p) : PlayerImplClientListener(p) {}
    // Counts first and then forwards, so the harness handling still runs and an end event would
    // still clear the flag.
    void PostEvent_AtvAutoTuning(const Parcel& obj) override {
        ++events;
        PlayerImplClientListener::PostEvent_AtvAutoTuning(obj);
    }
    void PostEvent_DtvAutoTuning(const Parcel& obj) override {
        ++events;
        PlayerImplClientListener::PostEvent_DtvAutoTuning(obj);
    }
    // Atomic because binder threads raise it while the test thread polls it.
    std::atomic<int> events{0};
};

TEST_F(PlayerProcess, WithheldScanEndKeepsTheWait) {
    for (const char* scan : {"scan=atv", "scan=dtv"}) {
        SCOPED_TRACE(scan);
        bIsWaitEvent = true;
        start({scan, "withhold-end"});
        sp<CountingListener> listener = new CountingListener(mPlayer);
        mPlayer->setListener(listener);
        // Five events prove that the scan is really reaching the listener. Without this, the next
        // check would also pass if nothing had arrived.
        EXPECT_TRUE(waitUntil([&] { return listener->events >= 5; }));
        // Here waitUntil has to run out its limit: false means that the flag stayed set the whole
        // time.
        EXPECT_FALSE(waitUntil([] { return !bIsWaitEvent; }, 500));
        // The next round registers a new process under the same name, so this one has to be gone
        // first.
        TearDown();
    }
    // The end event never cleared the shared flag, so it is put back by hand for whatever runs
    // next.
    bIsWaitEvent = false;
}

TEST_F(PlayerProcess, SuiteOperationsGetBelievableAnswers) {
    start();
    EXPECT_TRUE(mPlayer->setCountry(52));
    // Starts with a wrong value, so "BRA" can only come from the call.
    String8 code("old");
    mPlayer->getCountryCode(code);
    EXPECT_EQ(code, String8("BRA"));
    EXPECT_EQ(mPlayer->getVideoStandard(), 4);  // PAL-M
    mPlayer->setAntennaType(1);
    EXPECT_EQ(mPlayer->getAntennaType(), 1);
    EXPECT_TRUE(mPlayer->playCurrentProgram());
    EXPECT_TRUE(mPlayer->setManualTuneByFreq(689143));
    EXPECT_TRUE(mPlayer->switchDtvRoute(1));

    VideoInfo v{};
    mPlayer->getVideoInfo(v);
    EXPECT_EQ(v.u16VResolution, 1080);
    EXPECT_EQ(v.u32FrameRate, 500);

    ProgramSignalInfo sig{};
    mPlayer->getCurrentSignalInformation(sig);
    EXPECT_NE(sig.rfNumber, -1);
    EXPECT_GT(sig.networkName.size(), 0u);
}

TEST_F(PlayerProcess, SecondHalfOperationsAcrossTheTransport) {
    start();
    // 5000000000 does not fit in 32 bits and 4294967295 is the largest uint32_t. Only the returned
    // results are checked for these two calls.
    EXPECT_TRUE(mPlayer->startApplication(5000000000LL, -2));
    EXPECT_TRUE(mPlayer->processKey(4294967295u, true));

    Dtv_Demod_Version ver;
    // Filled with 0xFF so that the bytes checked below must have been written by the call.
    std::memset(&ver, 0xFF, sizeof ver);
    EXPECT_TRUE(mPlayer->getDTVDemodVersion(E_DEMOD_DVB_T, &ver));
    EXPECT_EQ(std::memcmp(ver.name, "ISDB", 4), 0);
    EXPECT_EQ(ver.build[1], 0x12);

    Dtv_Demod_DVBC_info c{};
    EXPECT_TRUE(mPlayer->GetDemodDVBCInfo(&c));
    EXPECT_EQ(c.u16SymbolRateHal, 6900);

    // The menu is both input and output: it goes in as CITY and must come back as ZONE.
    EN_EWBS_MENU_NAME_LUMO menu = E_EWBS_LUMO_MENU_CITY;
    std::vector<EN_EWBS_AREA_CODE_LUMO> zones;
    EXPECT_EQ(mPlayer->getEWBSInfo(E_LUMO_ROOT_PH_MENU, menu, zones), E_EWBS_LUMO_FUN_OK);
    EXPECT_EQ(menu, E_EWBS_LUMO_MENU_ZONE);
    EXPECT_EQ(zones.size(), 3u);

    EXPECT_TRUE(mPlayer->setLcnOnOff(false));
    // Starts as the opposite of the expected answer, so a call that wrote nothing would fail the
    // check.
    bool on = true;
    EXPECT_TRUE(mPlayer->getLcnOnOff(&on));
    EXPECT_FALSE(on);
    // Above 2147483647, so the value survives the round trip only if the top bit is kept as part
    // of an unsigned number.
    mPlayer->setUserLocationCode(4000000000u);
    EXPECT_EQ(mPlayer->getUserLocationCode(), 4000000000u);

    Parcel request, reply;
    request.writeInterfaceToken(IPlayerImpl::descriptor);
    request.writeInt32(5);
    EXPECT_TRUE(mPlayer->getEWSInfo(request, &reply));
    // Rewinds the reply so that the read starts at its first word, wherever the call left the
    // position.
    reply.setDataPosition(0);
    EXPECT_EQ(reply.readInt32(), 5);

    // One word more than the service accepts. The width starts at 9, so the 0 expected below shows
    // that a refusal also resets it.
    std::vector<uint32_t> logo(BnPlayerImpl::kMaxChannelLogoWords + 1, 7);
    uint32_t w = 9, h = 9;
    EXPECT_FALSE(mPlayer->getChannelLogoARGB(logo.data(), static_cast<uint32_t>(logo.size()), w, h))
        << "the service refuses an oversized logo";
    EXPECT_EQ(w, 0u);
    std::vector<uint32_t> small(128, 0);
    EXPECT_TRUE(mPlayer->getChannelLogoARGB(small.data(), 128, w, h));
    // Index 127 is the last of the 128 words, so this shows that the buffer was filled to its end.
    EXPECT_EQ(small[127], 0xFF2060A0u);
    EXPECT_EQ(w, 64u);
}

TEST_F(PlayerProcess, SetCountryCanBeMadeToFail) {
    start({"fail-country"});
    EXPECT_FALSE(mPlayer->setCountry(52));
}

class DeathCounter : public PlayerImplClientListener {
public:
    explicit DeathCounter(const sp<PlayerImpl>& p) : PlayerImplClientListener(p) {}
    // Does not forward to the base class. The lock is needed because the notice comes on a binder
    // thread while the test polls count().
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b) override {
        std::lock_guard<std::mutex> l(mLock);
        deaths.push_back({a, b});
    }
    size_t count() {
        std::lock_guard<std::mutex> l(mLock);
        return deaths.size();
    }
    std::mutex mLock;
    std::vector<std::pair<int32_t, int32_t>> deaths;
};

TEST_F(PlayerProcess, ServiceDeathIsReportedOnceAndLeavesDefaults) {
    start();
    sp<DeathCounter> listener = new DeathCounter(mPlayer);
    mPlayer->setListener(listener);
    mChild->kill();
    mChild->wait();
    ASSERT_TRUE(waitUntil([&] { return listener->count() > 0; }));
    // Leaves time for a second notice to turn up, since the wait above ends at the first one.
    usleep(100000);
    EXPECT_EQ(listener->count(), 1u);
    EXPECT_EQ(listener->deaths[0], std::make_pair(0, 0));
    // With the service dead the calls still return, giving -1 and false where a live service gave
    // 4 and true.
    EXPECT_EQ(mPlayer->getVideoStandard(), -1);
    EXPECT_FALSE(mPlayer->setCountry(52));
}

}  // namespace
