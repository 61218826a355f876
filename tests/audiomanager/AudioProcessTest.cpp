// The audio client against the simulated service in another process.
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>

#include <audiomanager/AudioManager.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "AudioService.h"
#include "ProcessHarness.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::BinderEnv;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

// Runs in a child process. An exit code of 2 means that the name could not be registered;
// otherwise the main thread joins the binder pool, which keeps the process alive to serve calls.
LUMO_CHILD_ROLE(audio_service) {
    if (defaultServiceManager()->addService(String16("tarvo.AudioManager"),
                                            new tvsim::AudioService()) != OK) {
        return 2;
    }
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

// The simulated service, whose data input also keeps the delivered block as
// advanced-parameter block kEchoType, so a test can read it back.
constexpr int32_t kEchoType = 99;

class EchoSession : public tvsim::AudioSession {
public:
    using tvsim::AudioSession::AudioSession;
    uint8_t CheckInputRequest(uint32_t* addr, uint32_t* bytes, uint8_t check) override {
        // Runs before the base call and whatever check says, so block kEchoType holds the bytes as
        // they arrived. The result still comes from the simulated session.
        setAdvancedSoundEffectParameter(kEchoType, addr, *bytes);
        return tvsim::AudioSession::CheckInputRequest(addr, bytes, check);
    }
};

class EchoService : public BnAudioManagerService {
public:
    sp<IAudioManager> connect(const sp<IAudioManagerClient>& client) override {
        // Each client gets its own session, but all of them share mState, so a value set through
        // one connection is visible through another.
        return new EchoSession(mState, client);
    }

private:
    sp<tvsim::AudioState> mState = new tvsim::AudioState();
};

// Registers under the same name as the plain service, so the client code under test is unchanged
// and a fixture must run one or the other.
LUMO_CHILD_ROLE(audio_echo_service) {
    if (defaultServiceManager()->addService(String16("tarvo.AudioManager"), new EchoService()) !=
        OK) {
        return 2;
    }
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

// Records death notices only. They arrive on another thread than the test's, so both the append
// and the read take mLock.
class DeathListener : public AudioManagerListener {
public:
    void PostEvent_Template(int32_t, int32_t, int32_t) override {}
    void PostEvent_ApSetVolume(int32_t, int32_t, int32_t) override {}
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> g(mLock);
        deaths.push_back({a, b, c});
    }
    // Returns a copy, so the test can compare it without holding the lock while more notices come
    // in.
    std::vector<std::vector<int32_t>> seen() {
        std::lock_guard<std::mutex> g(mLock);
        return deaths;
    }

private:
    std::mutex mLock;
    std::vector<std::vector<int32_t>> deaths;
};

// Starts a fresh service process for each test, so no test sees settings left by another and a
// test may kill its service.
class AudioProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BinderEnv::shared();
        // This process needs binder threads of its own, since death notices and callbacks come in
        // from outside.
        ProcessState::self()->startThreadPool();
    }
    void SetUp() override {
        mChild = ChildProcess::startRole(role());
        ASSERT_TRUE(mChild);
        ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.AudioManager"));
    }
    void TearDown() override {
        mChild.reset();
        // Without this wait, the next SetUp could find the old registration still listed and
        // connect to a dead service.
        BinderEnv::shared().waitForServiceGone("tarvo.AudioManager");
    }
    // Called from SetUp, when the object is fully built, so an override in a derived fixture takes
    // effect. From the constructor it would not.
    virtual const char* role() const { return "audio_service"; }
    std::unique_ptr<ChildProcess> mChild;
};

class AudioEchoProcess : public AudioProcess {
protected:
    const char* role() const override { return "audio_echo_service"; }
};

TEST_F(AudioProcess, ConnectDisconnectAndDeath) {
    // Taken as a baseline because the fixture's own wait may already have looked the name up. The
    // two connects together may add just one.
    int before = BinderEnv::shared().lookupCount("tarvo.AudioManager");
    sp<AudioManager> a = AudioManager::connect();
    sp<AudioManager> b = AudioManager::connect();
    ASSERT_NE(nullptr, a.get());
    ASSERT_NE(nullptr, b.get());
    EXPECT_EQ(before + 1, BinderEnv::shared().lookupCount("tarvo.AudioManager"))
        << "the second connect reuses the cached handle";
    a->disconnect();
    // Repeated on purpose: a second disconnect must be harmless, and b must stay connected for the
    // death check that follows.
    a->disconnect();

    sp<DeathListener> listener = new DeathListener();
    b->setListener(listener);
    mChild->kill();
    mChild->wait();
    // The notice arrives asynchronously after the process has ended, so the test polls for it
    // instead of checking at once. The comparison then expects exactly one event with three zeros.
    ASSERT_TRUE(waitUntil([&] { return !listener->seen().empty(); }));
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 0, 0}}), listener->seen());
    b->disconnect();

    BinderEnv::shared().waitForServiceGone("tarvo.AudioManager");
    // With a new process under the same name, connect must find the new service and not return the
    // cached handle of the dead one. The old name has to be gone first, or the wait below could be
    // met by it.
    mChild = ChildProcess::startRole("audio_service");
    ASSERT_TRUE(BinderEnv::shared().waitForService("tarvo.AudioManager"));
    sp<AudioManager> again = AudioManager::connect();
    ASSERT_NE(nullptr, again.get());
    again->disconnect();
}

// What the audio suite and the ATV suite rely on, and the other settings:
// each value set is read back, through another connection too.
TEST_F(AudioProcess, SettersAreReadBackByTheirGetters) {
    sp<AudioManager> am = AudioManager::connect();
    sp<AudioManager> other = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    ASSERT_NE(other, nullptr);
    DtvSoundEffect balance{};
    balance.balance = 1;
    struct Row {
        const char* name;
        std::function<void(AudioManager&)> set;
        std::function<int64_t(AudioManager&)> get;
        // 64 bits wide so that unsigned results compare as they are: 0xFFFFFFFFu is expected as
        // 4294967295, not as -1.
        int64_t expected;
    };
    // The rows run in order against one state, and some build on others: unmute proves something
    // only because the row before it muted the same type, and volume 0 must replace the 100 set
    // earlier.
    const Row rows[] = {
        {"volume 100", [](AudioManager& a) { a.setAudioVolume(1, 100); },
         [](AudioManager& a) { return a.getAudioVolume(1); }, 100},
        {"volume 0", [](AudioManager& a) { a.setAudioVolume(1, 0); },
         [](AudioManager& a) { return a.getAudioVolume(1); }, 0},
        {"language 1", [](AudioManager& a) { a.setAudioLanguage1(17); },
         [](AudioManager& a) { return a.getAudioLanguage1(); }, 17},
        {"language 2", [](AudioManager& a) { a.setAudioLanguage2(9); },
         [](AudioManager& a) { return a.getAudioLanguage2(); }, 9},
        {"balance effect",
         [&](AudioManager& a) {
             a.enableBasicSoundEffect(3, true);
             a.setBasicSoundEffect(3, balance);
         },
         [](AudioManager& a) { return a.getBasicSoundEffect(3); }, 1},
        {"mute", [](AudioManager& a) { a.enableMute(2); },
         [](AudioManager& a) { return a.isMuteEnabled(2); }, 1},
        {"unmute", [](AudioManager& a) { a.disableMute(2); },
         [](AudioManager& a) { return a.isMuteEnabled(2); }, 0},
        {"next MTS mode wraps", [](AudioManager& a) { a.setAtvMtsMode(3); },
         [](AudioManager& a) { return a.setToNextAtvMtsMode(); }, 0},
        {"ATV sound system", [](AudioManager& a) { a.setAtvSoundSystem(4); },
         [](AudioManager& a) { return a.getAtvSoundSystem(); }, 4},
        {"input level", [](AudioManager& a) { a.setInputLevel(2, -3); },
         [](AudioManager& a) { return a.getInputLevel(2); }, -3},
        {"sound parameter", [](AudioManager& a) { a.setSoundParameter(1, 2, -7); },
         [](AudioManager& a) { return a.getSoundParameter(1, 2); }, -7},
        {"auto volume", [](AudioManager& a) { a.setAutoVolume(true); },
         [](AudioManager& a) { return a.getAutoVolume(); }, 1},
        {"AC3 info", [](AudioManager& a) { a.SetSNDAC3Info(5, 0xFFFFFFFFu, 0); },
         [](AudioManager& a) { return a.GetSNDAC3Info(5); }, 0xFFFFFFFFu},
        {"Dolby DAP user parameter", [](AudioManager& a) { a.setDolbyDapUserParam(2, 11); },
         [](AudioManager& a) { return a.getDolbyDapUserParam(2); }, 11},
        {"advanced effect value", [](AudioManager& a) { a.setAdvancedSoundEffect(6, 40); },
         [](AudioManager& a) { return a.getAdvancedSoundEffect(6); }, 40},
    };
    lumo::test::StdoutCapture capture;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(*am);
        EXPECT_EQ(row.get(*am), row.expected);
        // This row's getter changes the state as it reads: from mode 3 the first call wraps to 0,
        // and a second call would step on instead of repeating it. It is therefore not asked again
        // through the other connection.
        if (std::string(row.name) != "next MTS mode wraps") {
            EXPECT_EQ(row.get(*other), row.expected) << "one sound state behind every connection";
        }
    }
    capture.take();
    am->disconnect();
    other->disconnect();
}

TEST_F(AudioProcess, AdvancedParametersCrossInSharedMemoryBothWays) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    std::vector<uint8_t> mine(64);
    // Fills the block with 3 to 66, all different and none zero, so shifted, repeated or cleared
    // bytes would show in the comparison.
    std::iota(mine.begin(), mine.end(), uint8_t(3));
    EXPECT_EQ(am->setAdvancedSoundEffectParameter(5, mine.data(), 64), 1);

    // The service writes the block, then zeros, into the caller's heap; the
    // caller's buffer receives it after the reply.
    std::vector<uint8_t> back(128, 0xEE);
    // Asks for 128 bytes where 64 were stored. The 0xEE fill shows that the second half was really
    // overwritten with zeros and not just left alone.
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(5, back.data(), 128), 1);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 64), mine);
    EXPECT_EQ(std::vector<uint8_t>(back.begin() + 64, back.end()), std::vector<uint8_t>(64, 0));

    // Type 6 was never set, so the call returns 0, yet the buffer is still cleared; the 0xEE fill
    // makes that visible.
    std::vector<uint8_t> none(16, 0xEE);
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(6, none.data(), 16), 0);
    EXPECT_EQ(none, std::vector<uint8_t>(16, 0));
    am->disconnect();
}

TEST_F(AudioEchoProcess, InputBlockReachesTheServiceInSharedMemory) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    uint32_t data[4] = {0x01020304, 0xA0B0C0D0, 0, 0xFFFFFFFF};
    uint32_t bytes = sizeof(data);
    EXPECT_EQ(am->CheckInputRequest(data, &bytes, 0), 1);
    EXPECT_EQ(am->GetAudioCommInfo(0), 16u) << "bytes delivered";
    uint32_t seen[4] = {};
    // Reads back what EchoSession stored on arrival, which proves the content of the block, where
    // the count above proves only its length of four words, 16 bytes.
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(kEchoType, seen, sizeof(seen)), 1);
    EXPECT_EQ(std::memcmp(seen, data, sizeof(data)), 0);

    EXPECT_EQ(am->CheckInputRequest(data, &bytes, 1), 0) << "check mode delivers nothing";
    EXPECT_EQ(am->GetAudioCommInfo(0), 16u);
    am->disconnect();
}

TEST_F(AudioProcess, RawBlocksAndCallerParcelsCrossProcesses) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);

    // DTS/SRS table: read it, change one value, read it again.
    uint32_t n = am->getDTSSRSTableSize();
    // Entries 0 and 2 are used below, so the table must have at least three.
    ASSERT_GE(n, 3u);
    std::vector<DTSSRSTableEntries_t> table(n);
    ASSERT_TRUE(am->getDTSSRSTable(table.data(), n));
    EXPECT_STREQ(table[0].ptrTableEntryname, "TruSurround");
    DTSSRSTableEntries_t change = table[2];
    change.u32TableEntryValue = change.u32MaxTableEntryValue;
    // Sends a table of one entry. It reaches entry 2 through the index it carries, not through its
    // position in the array, as the second read shows.
    EXPECT_TRUE(am->setDTSSRSTable(&change, 1));
    // One past the maximum must be refused, and the maximum stored just before must survive the
    // refused write.
    change.u32TableEntryValue = change.u32MaxTableEntryValue + 1;
    EXPECT_FALSE(am->setDTSSRSTable(&change, 1)) << "out of the entry's range";
    std::vector<DTSSRSTableEntries_t> again(n);
    ASSERT_TRUE(am->getDTSSRSTable(again.data(), n));
    EXPECT_EQ(again[2].u32TableEntryValue, table[2].u32MaxTableEntryValue);
    EXPECT_EQ(again[2].u16TableEntryIndex, 2);

    // Parameter block by command.
    String8 cmd("surround");
    uint32_t set[5] = {3, 20, 0x111, 0x222, 0x333};
    EXPECT_EQ(am->setParameter(cmd, set), 0);
    // The second word tells the service how large the buffer is, so it must be 20 before the call
    // even though the values are still empty.
    uint32_t get[5] = {3, 20, 0, 0, 0};
    EXPECT_EQ(am->getParameter(cmd, get), 0);
    EXPECT_EQ(std::memcmp(get, set, sizeof(set)), 0);

    // AC4 presentation block.
    am->setAC4Presentation(1, 0);
    uint8_t ac4[324];
    std::memset(ac4, 0xEE, sizeof(ac4));
    EXPECT_EQ(am->getAC4Presentation(ac4, 324, 0), 0);
    uint32_t chosen = 0;
    // Copied out because a byte array need not be aligned for a uint32_t. The first word of the
    // block is the presentation chosen above.
    std::memcpy(&chosen, ac4, 4);
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ac4 + 8)), "eng");

    // Dolby DAP parameter parcels, written and read by the caller.
    Parcel setData, setReply;
    // The caller builds these parcels itself, so it must write the interface token first, ahead of
    // the parameter 7 and its value -12.
    setData.writeInterfaceToken(IAudioManager::descriptor);
    setData.writeInt32(7);
    setData.writeInt32(-12);
    EXPECT_EQ(am->setDolbyDapParam(setData, &setReply), 1);
    EXPECT_EQ(setReply.readInt32(), 0);
    Parcel getData, getReply;
    getData.writeInterfaceToken(IAudioManager::descriptor);
    getData.writeInt32(7);
    EXPECT_EQ(am->getDolbyDapParam(getData, &getReply), 1);
    // The reply starts with a zero word and the value follows, so the two reads must stay in this
    // order.
    EXPECT_EQ(getReply.readInt32(), 0);
    EXPECT_EQ(getReply.readInt32(), -12);
    am->disconnect();
}

}  // namespace
