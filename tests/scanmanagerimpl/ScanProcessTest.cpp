// The scan and channel clients against the simulated services in another
// process: tuning events reach a player client on a binder pool thread,
// channel stepping and selection, and the death of the service mid-scan.
#include <memory>
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <channelmanager/ChannelManager.h>
#include <gtest/gtest.h>
#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include "ChannelService.h"
#include "PlayerImplClientListener.h"
#include "PlayerService.h"
#include "ProcessHarness.h"
#include "ServiceConnection.h"
#include "ScanService.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

// Serves the player, channel and scan services from a child process, while the cases below act as
// their client. The scan and channel services share one store, so programs found by a scan can be
// read through the channel client. Tuning events take another way: from the scan engine to the
// player state and from there to the connected player clients, where EventSink keeps them. Each
// case starts its own child in SetUp and drops it in TearDown, so no programs carry over. Events
// and death notices arrive on binder threads, which is why the collectors lock and the cases poll.
LUMO_CHILD_ROLE(scan_channel_services) {
    sp<tvsim::ChannelStore> store = new tvsim::ChannelStore();
    sp<tvsim::PlayerService> player = new tvsim::PlayerService();
    sp<tvsim::PlayerState> state = player->state();
    // The order matters: the analogue handler comes first, the digital one second. Both hold a
    // strong reference to the player state, so it lives as long as the handlers do.
    tvsim::ScanEngine::TuningEvents events{
        [state](const stAtvEventScan& e) { state->postAtvAutoTuning(e); },
        [state](const stDtvEventScan& e) { state->postDtvAutoTuning(e); },
    };
    return lumo::test::publishAndServe({
        {"tarvo.PlayerImpl", player},
        {"tarvo.channelManager", new tvsim::ChannelService(store)},
        {"tarvo.ScanManagerImpl", new tvsim::ScanService(store, events)},
    });
}

namespace {

using Clock = std::chrono::steady_clock;

// One received event, with the thread and the time of its arrival, so that a case can check how it
// was delivered as well as what it said.
struct Event {
    int code;  // 3 analogue, 5 digital
    // Five words for an analogue event, with the percentage at 0 and the frequency at 1; ten for a
    // digital one, with the status at 0 and the percentage at 2.
    std::vector<int32_t> values;
    std::thread::id thread;
    Clock::time_point at;
};

// A player client that keeps the tuning events it receives.
class EventSink : public BnPlayerImplClient {
public:
    void notify(int32_t, int32_t, int32_t) override {}
    void notifyCB(int32_t, int32_t, int32_t, const Parcel*) override {}
// The event list is expanded into one override per event, and its kind picks the body. A new kind
// in the list needs a SINK_BODY_ macro here. The casts to void keep unused parameters from raising
// warnings.
#define SINK_BODY_PAIR(NAME) { (void)ext1; (void)ext2; }
#define SINK_BODY_UVALUE(NAME) SINK_BODY_PAIR(NAME)
#define SINK_BODY_TRACE(NAME) SINK_BODY_PAIR(NAME)
#define SINK_BODY_RECORD(NAME) { (void)ext1; (void)ext2; (void)obj; }
// The one kind that is kept. The method name goes along as text, because onParcel tells analogue
// from digital by it.
#define SINK_BODY_PARCEL(NAME) { (void)ext1; (void)ext2; onParcel(#NAME, obj); }
// The parameter list comes from a macro of the same kind, and the bodies rely on its names ext1,
// ext2 and obj.
#define PLAYER_EVENT(KIND, CODE, NAME) void NAME PLAYER_EVENT_PARAMS_##KIND override SINK_BODY_##KIND(NAME)
#include <playerimpl/PlayerImplEvents.def>
#undef PLAYER_EVENT

    // Returns a copy made under the lock, so a case can walk through it while further events come
    // in.
    std::vector<Event> events() {
        std::lock_guard<std::mutex> g(mLock);
        return mEvents;
    }
    // Needed between two scans of one case: an end event left from the first would make ended()
    // true at once for the second.
    void clear() {
        std::lock_guard<std::mutex> g(mLock);
        mEvents.clear();
    }
    // An analogue scan is over at 100 percent, a digital one at status 8. Both kinds are looked
    // for, so callers need not say which scan they started.
    bool ended() {
        std::lock_guard<std::mutex> g(mLock);
        for (const Event& e : mEvents) {
            if ((e.code == 3 && e.values[0] == 100) || (e.code == 5 && e.values[0] == 8)) return true;
        }
        return false;
    }

private:
    void onParcel(const char* name, const Parcel& obj) {
        // Anything but this name is filed as digital and read as ten words.
        bool atv = std::string(name) == "PostEvent_AtvAutoTuning";
        // Thread and time are taken before the lock, so waiting for a reader does not make the
        // event look later than it was.
        Event e{atv ? 3 : 5, {}, std::this_thread::get_id(), Clock::now()};
        for (int k = 0; k < (atv ? 5 : 10); ++k) e.values.push_back(obj.readInt32());
        std::lock_guard<std::mutex> g(mLock);
        mEvents.push_back(e);
    }

    std::mutex mLock;
    std::vector<Event> mEvents;
};

// Both listener interfaces declare the same death method, and the one override serves them both.
// The death case uses an object for each client, so the two counts stay apart.
class DeathCounter : public ScanManagerImplListener, public ChannelManagerListener {
public:
    void PostEvent_Template(int32_t, int32_t, int32_t) override {}
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> g(mLock);
        deaths.push_back({a, b, c});
    }
    // A copy under the lock, as the notice may arrive on a binder thread during the polling.
    std::vector<std::vector<int32_t>> seen() {
        std::lock_guard<std::mutex> g(mLock);
        return deaths;
    }

private:
    std::mutex mLock;
    std::vector<std::vector<int32_t>> deaths;
};

class ScanProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        // Without pool threads nothing in this process would pick up the events and death notices
        // that arrive while the test thread sleeps or polls.
        ProcessState::self()->startThreadPool();
    }
    void SetUp() override {
        mChild = ChildProcess::startRole("scan_channel_services");
        ASSERT_TRUE(mChild);
        // The scan service stands last in the child's list and is the one waited for; the others
        // are looked up after it.
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.ScanManagerImpl"));
        sp<IPlayerImplService> players = interface_cast<IPlayerImplService>(
            defaultServiceManager()->getService(String16("tarvo.PlayerImpl")));
        ASSERT_NE(players, nullptr);
        mSink = new EventSink();
        // What connect() returns is not kept, since this client is here for the events alone.
        players->connect(mSink);
        mScan = ScanManagerImpl::connect();
        mChannel = ChannelManager::connect();
        ASSERT_NE(mScan, nullptr);
        ASSERT_NE(mChannel, nullptr);
        mCapture = std::make_unique<lumo::test::StdoutCapture>();  // the scan client's trace lines
    }
    void TearDown() override {
        mCapture.reset();
        // TearDown also runs when an assertion in SetUp has failed, so either client may still be
        // null.
        if (mScan != nullptr) mScan->disconnect();
        if (mChannel != nullptr) mChannel->disconnect();
        mScan.clear();
        mChannel.clear();
        // The child ends after both clients have disconnected, so its end is not a service death
        // for them.
        mChild.reset();
        // The next case starts a child under the same names. If the old entry were still there,
        // its wait could succeed on the service that is going away.
        BinderEnv::shared().waitForServiceGone("tarvo.ScanManagerImpl");
    }

    // False means that the time ran out, so callers assert on it before they read the events.
    bool waitForEnd() { return waitUntil([&] { return mSink->ended(); }, 10000); }

    std::unique_ptr<ChildProcess> mChild;
    sp<EventSink> mSink;
    std::unique_ptr<lumo::test::StdoutCapture> mCapture;
    sp<ScanManagerImpl> mScan;
    sp<ChannelManager> mChannel;
};

TEST_F(ScanProcess, AnalogueScanReportsProgressAndLeavesPrograms) {
    ASSERT_TRUE(mScan->setAutoTuningStart(800000, 45000, 860000, 0));
    // Taken after the call has returned, so the delay measured below leaves out the time of the
    // call itself.
    Clock::time_point replied = Clock::now();
    EXPECT_TRUE(mScan->isScanning());
    int32_t freq = mScan->getCurrentFrequency();
    EXPECT_GE(freq, 45000);
    // While the scan runs the frequency stays below the upper limit of 860000. The events, checked
    // further down, may report the limit itself.
    EXPECT_LE(freq, 859999);
    ASSERT_TRUE(waitForEnd());
    // The scan state must be cleared by the time the last event can be seen here, or a client that
    // reacts to that event would still find a scan running.
    EXPECT_FALSE(mScan->isScanning());

    std::vector<Event> events = mSink->events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_GE(events.front().at - replied, std::chrono::milliseconds(400))
        << "the first event comes about half a second after the reply";
    // Starting at -1 lets the first event report 0 percent. From then on both values must rise
    // strictly, so a repeated event fails too.
    int32_t lastPercent = -1, lastFreq = 0;
    for (const Event& e : events) {
        EXPECT_EQ(e.code, 3);
        EXPECT_NE(e.thread, std::this_thread::get_id()) << "delivered on a binder thread";
        EXPECT_GT(e.values[0], lastPercent);
        EXPECT_GT(e.values[1], lastFreq);
        EXPECT_GE(e.values[1], 45000);
        EXPECT_LE(e.values[1], 860000);
        lastPercent = e.values[0];
        lastFreq = e.values[1];
    }
    EXPECT_EQ(events.back().values[0], 100);

    int32_t count = mChannel->getProgramCount(1);
    ASSERT_GE(count, 2);
    ASSERT_LE(count, 4);
    std::set<int32_t> freqs;
    for (int32_t i = 0; i < count; ++i) {
        ProgramInfoQueryCriteria q{};
        q.queryIndex = i;
        ProgramInfo info{};
        mChannel->getProgramInfo(q, 3, &info);
        EXPECT_EQ(info.queryIndex, i);
        EXPECT_EQ(info.serviceType, 0);
        EXPECT_TRUE(info.isVisible);
        EXPECT_NE(info.majorNum, 0);
        freqs.insert(info.frequency);
    }
    // The set drops duplicates, so the sizes agree only if no two programs share a frequency.
    EXPECT_EQ(freqs.size(), size_t(count)) << "distinct frequencies";
    EXPECT_GT(mScan->getProgramControl(9, 0, 0), 0);
    EXPECT_LE(mScan->getProgramControl(10, 0, 0), mScan->getProgramControl(9, 0, 0));
}

TEST_F(ScanProcess, DigitalScansEndWithScanEnd) {
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The sink outlives the run, and without this the second and third pass would end on the
        // previous end event.
        mSink->clear();
        if (kind == 0) {
            mScan->startAutoScan();
        } else {
            EXPECT_TRUE(kind == 1 ? mScan->startFullScan() : mScan->startManualScan());
        }
        EXPECT_TRUE(mScan->isScanning());
        ASSERT_TRUE(waitForEnd());
        std::vector<Event> events = mSink->events();
        ASSERT_GE(events.size(), 2u);
        // Leaves out the last event, which has its own checks. With four events k runs from 0 to
        // 2; writing k + 1 on the left avoids subtracting from an unsigned size.
        for (size_t k = 0; k + 1 < events.size(); ++k) {
            EXPECT_EQ(events[k].code, 5);
            EXPECT_EQ(events[k].values[0], 1) << "progress status";
            EXPECT_NE(events[k].thread, std::this_thread::get_id());
        }
        EXPECT_EQ(events.back().values[0], 8);
        EXPECT_EQ(events.back().values[2], 100);
    }
    int32_t count = mChannel->getProgramCount(2);
    // Read after three runs against the same store, so the programs of repeated scans do not pile
    // up.
    ASSERT_EQ(count, 3);
    std::map<int32_t, int> perMultiplex;
    for (int32_t i = 0; i < count; ++i) {
        ProgramInfo info{};
        mChannel->getProgramInfo(i, &info);
        EXPECT_EQ(info.majorNum, info.number);
        EXPECT_EQ(info.minorNum, 1);
        EXPECT_EQ(info.serviceType, 1);
        ++perMultiplex[info.frequency];
    }
    EXPECT_EQ(perMultiplex.size(), 2u);
    std::vector<int> sizes;
    for (auto& [freq, n] : perMultiplex) sizes.push_back(n);
    // Which of the two frequencies holds two programs is left open, so the counts are sorted
    // before they are compared.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{1, 2}));
}

TEST_F(ScanProcess, EndingARunStopsItsEvents) {
    ASSERT_TRUE(mScan->setAutoTuningStart(800000, 45000, 860000, 0));
    // Ends the run at once, well inside the half second before its first event, so the sink must
    // still be empty.
    EXPECT_TRUE(mScan->setAutoTuningEnd());
    EXPECT_FALSE(mScan->isScanning());
    EXPECT_TRUE(mSink->events().empty());

    ASSERT_TRUE(mScan->startFullScan());
    ASSERT_TRUE(waitUntil([&] { return mSink->events().size() >= 2; }));
    EXPECT_TRUE(mScan->stopScan());
    // Counted after stopScan() has replied: events up to that point are in order, and later ones
    // are what the case looks for.
    size_t seen = mSink->events().size();
    // Longer than the start delay and three steps together, so a run that went on would have sent
    // something by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(
        tvsim::ScanEngine::kStartDelayMs + 3 * tvsim::ScanEngine::kStepMs));
    EXPECT_EQ(mSink->events().size(), seen) << "no late event";
    // Stopping sends no end event, so a client that waits for one is not released by stopScan().
    EXPECT_FALSE(mSink->ended());
}

TEST_F(ScanProcess, ChannelStepsAndSelections) {
    ASSERT_TRUE(mScan->setAutoTuningStart(800000, 45000, 860000, 0));
    ASSERT_TRUE(waitForEnd());
    int32_t count = mChannel->getProgramCount(1);
    ASSERT_GE(count, 2);

    std::set<int32_t> visited;
    const int32_t start = mChannel->getCurrChannelNumber();
    int32_t before = start;
    visited.insert(before);
    // With three programs the first two steps reach the other two and the third returns to the
    // start, which gives three distinct numbers. At least two programs are needed, or a step could
    // not change the channel.
    for (int32_t k = 0; k < count; ++k) {
        mChannel->programUp(1);
        int32_t after = mChannel->getCurrChannelNumber();
        EXPECT_NE(after, before);
        visited.insert(after);
        before = after;
    }
    EXPECT_EQ(visited.size(), size_t(count)) << "up walks the whole list";
    EXPECT_EQ(before, start) << "up wraps round to the start";
    mChannel->programDown(0);
    EXPECT_NE(mChannel->getCurrChannelNumber(), before);
    mChannel->programUp(0);
    EXPECT_EQ(mChannel->getCurrChannelNumber(), before) << "down then up returns";

    ProgramInfo last{};
    mChannel->getProgramInfo(count - 1, &last);
    // Selects by channel number. The form with two arguments, used further down, goes by major and
    // minor number and reports whether it found the pair.
    mChannel->selectProgram(last.number, int8_t(0), int16_t(0));
    EXPECT_EQ(mChannel->getCurrChannelNumber(), last.number);
    ProgramInfo current{};
    // A value no query would give, so it shows whether the call wrote the field.
    current.queryIndex = -5;
    mChannel->getCurrentProgramInfo(&current);
    EXPECT_EQ(current.number, last.number);
    EXPECT_EQ(current.progId, last.progId);
    EXPECT_EQ(current.queryIndex, -5) << "not carried by code 25";

    ASSERT_TRUE(mScan->startFullScan());
    // Cleared after the start, which removes the analogue end event. Nothing of the new run is
    // lost, as its first event comes only after the start delay.
    mSink->clear();
    ASSERT_TRUE(waitForEnd());
    ProgramInfo dtv{};
    mChannel->getProgramInfo(1, &dtv);
    EXPECT_TRUE(mChannel->selectProgram(dtv.majorNum, dtv.minorNum));
    EXPECT_EQ(mChannel->getCurrChannelNumber(), dtv.number);
    // No program has this pair, and the selection must say so by returning false.
    EXPECT_FALSE(mChannel->selectProgram(uint16_t(999), uint16_t(1)));
    EXPECT_TRUE(mChannel->changeToFirstService(2, 4));
    ProgramInfo first{};
    mChannel->getProgramInfo(0, &first);
    EXPECT_EQ(first.serviceType, 0) << "the analogue list is current again";
    EXPECT_EQ(mChannel->getCurrChannelNumber(), first.number);
    EXPECT_TRUE(mChannel->deleteAllMainList());
    EXPECT_EQ(mChannel->getProgramCount(0), 0);
}

// The harness's own player listener releases a waiting case at the end of
// both kinds of scan.
TEST_F(ScanProcess, ScanEndReleasesTheHarnessWaitFlag) {
    sp<PlayerImpl> player = PlayerImpl::connect();
    ASSERT_NE(player, nullptr);
    player->setListener(new PlayerImplClientListener(player));
    for (bool digital : {false, true}) {
        SCOPED_TRACE(digital);
        // Set before the scan starts. Set afterwards, it could overwrite the release and the wait
        // would run into its limit.
        bIsWaitEvent = true;
        ASSERT_TRUE(digital ? mScan->startFullScan()
                            : mScan->setAutoTuningStart(800000, 45000, 860000, 0));
        EXPECT_TRUE(bIsWaitEvent.load()) << "not before the first event";
        EXPECT_TRUE(waitUntil([] { return !bIsWaitEvent.load(); }, 10000));
    }
    player->disconnect();
}

TEST_F(ScanProcess, ServiceDeathMidScanIsReportedOnceAndLeavesDefaults) {
    sp<DeathCounter> scanDeaths = new DeathCounter(), channelDeaths = new DeathCounter();
    mScan->setListener(scanDeaths);
    mChannel->setListener(channelDeaths);
    ASSERT_TRUE(mScan->setAutoTuningStart(800000, 45000, 860000, 0));
    // The first event proves that the scan is under way, so the kill falls in the middle of it.
    ASSERT_TRUE(waitUntil([&] { return !mSink->events().empty(); }));

    mChild->kill();
    mChild->wait();
    // The child is gone by now, but the two notices arrive on their own, in either order, so both
    // are waited for.
    ASSERT_TRUE(waitUntil([&] { return !scanDeaths->seen().empty() && !channelDeaths->seen().empty(); }));
    EXPECT_EQ(scanDeaths->seen(), (std::vector<std::vector<int32_t>>{{0, 0, 0}}));
    EXPECT_EQ(channelDeaths->seen(), (std::vector<std::vector<int32_t>>{{0, 0, 0}}));
    // From here on the clients answer their defaults, false and 0, and do not fail or block.
    EXPECT_FALSE(mScan->isScanning());
    EXPECT_EQ(mScan->getCurrentFrequency(), 0);
    EXPECT_FALSE(mScan->stopScan());
    EXPECT_EQ(mChannel->getProgramCount(1), 0);
    mScan->disconnect();
    // Gives a second notice time to arrive, as disconnecting after the death must not report it
    // again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(scanDeaths->seen().size(), 1u);
}

}  // namespace
