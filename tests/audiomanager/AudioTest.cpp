// The audio client's callback interface end to end in one process, and the
// facade over the shared pattern.
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <audiomanager/AudioManager.h>
#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "AudioDoubles.h"
#include "FieldPairs.h"
#include "StdoutCapture.h"

using namespace android;
using namespace audiotest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

using Seen = std::vector<std::vector<int32_t>>;  // {event, values...}

// Each row sends one event through a client proxy whose binder is a tap in front of the real stub.
// Both ends run in this process, so one stdout capture holds the sender's and the receiver's lines
// in order. Event 1 prints on both sides, event 2 on the receiving side alone.
TEST(AudioCallbackWire, BothEventsTravelWithTheirTraceLines) {
    struct Row {
        uint32_t code;
        std::function<void(IAudioManagerClient&)> send;
        const char* trace;
        // The first element is the event number the double records, which here equals the
        // transaction code. The rest are the arguments in order.
        std::vector<int32_t> seen;
    };
    const Row rows[] = {
        {1, [](IAudioManagerClient& c) { c.PostEvent_Template(5, 6, 7); },
         "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n", {1, 5, 6, 7}},
        {2, [](IAudioManagerClient& c) { c.PostEvent_ApSetVolume(30, -1, 0); },
         "Receive EVENT_AP_SET_VOLUME\n", {2, 30, -1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // A new double and tap for each row let the checks below demand the exact contents instead
        // of a growing history.
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        lumo::test::StdoutCapture capture;
        // The proxy is a temporary, but it lives until the end of this full expression, so the
        // reference handed to send stays valid during the call.
        row.send(*interface_cast<IAudioManagerClient>(tap));
        EXPECT_EQ(capture.take(), row.trace);
        // The event number travels as the transaction code and not in the parcel, so it is cut
        // off: {1, 5, 6, 7} leaves the words {5, 6, 7}.
        std::vector<int32_t> words(row.seen.begin() + 1, row.seen.end());
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IAudioManagerClient::descriptor, words));
        EXPECT_EQ(client->seen, Seen{row.seen});
    }
}

// The stub is called directly, without a proxy, because a proxy would write the right token and
// use a known code.
TEST(AudioCallbackWire, WrongTokenAndUnknownCodes) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(String16("tarvo.IAudioManager"));
    // The three words make an otherwise complete event 1, so the token is the one thing that can
    // have it refused.
    for (int32_t v : {5, 6, 7}) data.writeInt32(v);
    lumo::test::StdoutCapture capture;
    EXPECT_EQ(client->transact(1, data, &reply), -1);
    // The receive line appears although the call is refused, so this output does not prove that
    // the listener side was reached. The empty record below shows that it was not.
    EXPECT_EQ(capture.take(), "Receive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_TRUE(client->seen.empty());

    // A second parcel is needed because the first already holds the wrong token. With the right
    // token in place, the refusal of code 3 comes from the code itself.
    Parcel unknown;
    unknown.writeInterfaceToken(IAudioManagerClient::descriptor);
    EXPECT_EQ(client->transact(3, unknown, &reply), UNKNOWN_TRANSACTION);
    // The code is printed padded to eight digits. A count of exactly one also shows that the wrong
    // token above did not log this warning.
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IAudioManagerClient", "Receive unknown code(00000003)\n"),
              1u);
}

// ---- facade ----

class ListenerDouble : public AudioManagerListener {
public:
    // The event is recorded before the hook runs, and add has released the lock by then. A hook
    // may therefore call seen() without deadlocking on the non-recursive mutex.
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add({1, a, b, c});
        // An empty std::function throws when called, so a test that sets no hook relies on this
        // check.
        if (onTemplate) onTemplate();
    }
    void PostEvent_ApSetVolume(int32_t a, int32_t b, int32_t c) override { add({2, a, b, c}); }
    // The tag 9 lies outside the two wire events, so a death notice cannot be mistaken for one of
    // them in the record.
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override { add({9, a, b, c}); }
    // Returns a copy taken under the lock, so the caller can compare it while further events
    // arrive.
    Seen seen() {
        std::lock_guard<std::mutex> l(lock);
        return events;
    }
    // Not guarded by the lock: set it before the listener is registered, as an event may read it
    // from then on.
    std::function<void()> onTemplate;

private:
    void add(std::vector<int32_t> e) {
        std::lock_guard<std::mutex> l(lock);
        events.push_back(std::move(e));
    }
    std::mutex lock;
    Seen events;
};

// The fixture supplies the service double, its taps and the lookup count. Element i of ops and
// taps belongs to the same connection, as the tests below use them.
class AudioFacade : public lumo::test::FacadeFixture<AudioManager, ServiceDouble, WireTap> {
protected:
    AudioFacade() : FacadeFixture("tarvo.AudioManager") {}

    // The service's way back to the facade.
    sp<IAudioManagerClient> toClient(size_t i = 0) {
        // The client binder the service received is wrapped in a new tap, so events take the proxy
        // and parcel route instead of a direct virtual call. at() throws when there is no
        // connection i.
        return interface_cast<IAudioManagerClient>(new WireTap(IInterface::asBinder(service->clients.at(i))));
    }
};

// Three lookups fail before connect gives up with null. They leave two waiting warnings and a
// single final error.
TEST_F(AudioFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(AudioManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "AudioManager", "AudioManagerService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "AudioManager", "Can't get tarvo.AudioManager service!\n"), 1u);
}

// Covers two facades side by side: one is disconnected in the ordinary way, the other loses its
// service. Each has its own operations double, so the effects can be told apart by index.
TEST_F(AudioFacade, ConnectDisconnectAndDeath) {
    sp<AudioManager> a = AudioManager::connect();
    sp<AudioManager> b = AudioManager::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The second connect makes a new facade but no new lookup, so the service found the first time
    // is shared.
    EXPECT_EQ(lookups, 1);
    a->disconnect();
    // The repeated disconnect must be harmless: the count below stays at 1 instead of reaching 2.
    a->disconnect();
    EXPECT_EQ(service->ops[0]->calls, 1);
    EXPECT_EQ(service->ops[0]->op, "disconnect");
    // Disconnecting also removes the death link, so this facade leaves no recipient behind on the
    // binder.
    EXPECT_EQ(service->taps[0]->linkedCount(), 0u);

    sp<ListenerDouble> listener = new ListenerDouble();
    b->setListener(listener);
    // Killing the tap stands for the death of the service process. The listener gets its death
    // event with three zero arguments.
    service->taps[1]->kill();
    EXPECT_EQ(listener->seen(), (Seen{{9, 0, 0, 0}}));
    b->disconnect();
    // After the death there is nobody to tell, so disconnect sends no request and the count stays
    // 0.
    EXPECT_EQ(service->ops[1]->calls, 0);
}

TEST_F(AudioFacade, EventsReachTheListenerWhichMayReplaceItself) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    sp<IAudioManagerClient> back = toClient();
    lumo::test::StdoutCapture capture;
    back->PostEvent_Template(1, 1, 1);  // no listener: dropped
    sp<ListenerDouble> first = new ListenerDouble();
    sp<ListenerDouble> second = new ListenerDouble();
    // The listener is exchanged from inside its own callback. That works only if the facade can
    // take a setListener call while it is delivering an event; a non-recursive lock held across
    // the callback would hang here.
    first->onTemplate = [&] { EXPECT_EQ(am->setListener(second), NO_ERROR); };
    am->setListener(first);
    back->PostEvent_Template(5, 6, 7);
    back->PostEvent_ApSetVolume(30, 0, 0);
    // Drains the trace lines of the three events. Their text is checked in the wire test above, so
    // the result is dropped.
    capture.take();
    // The first listener has just the event that made it step aside. The earlier {1, 1, 1} is
    // missing, so an event without a listener is not kept for later delivery.
    EXPECT_EQ(first->seen(), (Seen{{1, 5, 6, 7}}));
    EXPECT_EQ(second->seen(), (Seen{{2, 30, 0, 0}}));
}

TEST_F(AudioFacade, DestroyedOnAThreadWithoutBinderStateSaysSoLikeTheOthers) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    am->disconnect();
    // The service and the published list may still refer to the facade's objects. Dropping those
    // references first leaves the one in am as the last, so the destructor runs on the thread
    // below.
    service->clients.clear();
    published->clear();
    lumo::test::StdoutCapture capture;
    // The lambda owns the pointer and must be mutable for clear() to change it. The new thread has
    // made no binder call, hence no IPCThreadState, and join ensures the line is printed before it
    // is read.
    std::thread([p = std::move(am)]() mutable { p.clear(); }).join();
    EXPECT_EQ(capture.take(), "IPCThreadState has no instance.\n");
}

// A row runs one call twice with the same arguments: through the facade, and
// straight through the library's proxy to a second operations double. The
// facade must cause the same request, answer and written-back buffers.
using FacadeCall = std::function<int64_t(AudioManager&)>;
using ProxyCall = std::function<int64_t(IAudioManager&)>;
// Expands to two initialisers, for call and direct. Both lambdas name their parameter a, so the
// same text compiles against the facade and the proxy, and the cast brings bool, narrow and wide
// answers to one comparable type.
#define SAME(expr)                                                   \
    [&](AudioManager& a) -> int64_t { return int64_t(expr); },       \
        [&](IAudioManager& a) -> int64_t { return int64_t(expr); }
// For calls that return void. The constant 0 equals the rows' default, which is why these rows set
// answered to false.
#define SAMEVOID(expr)                                               \
    [&](AudioManager& a) -> int64_t { expr; return 0; },             \
        [&](IAudioManager& a) -> int64_t { expr; return 0; }

// One operation with the same call in two forms. Member order matters, as the macros fill call and
// direct together from one table entry.
struct FacadeRow {
    const char* op;  // what the service saw
    FacadeCall call;
    ProxyCall direct;
    int64_t notConnected;  // the default, without a transaction
    bool answered = true;  // false: no answer (or none from the stub) to tell apart
};

// Distinct words, base + position.
template <typename T>
void fillWords(T& v, uint32_t base) {
    static_assert(sizeof(T) % 4 == 0, "whole words");
    // The words are built in a separate array and copied bytewise, so T may be a byte array or a
    // record without breaking alignment or aliasing rules. For the 324-byte block this gives 81
    // words, 0x65000000 to 0x65000050.
    uint32_t w[sizeof(T) / 4];
    for (size_t i = 0; i < sizeof(T) / 4; ++i) w[i] = base + uint32_t(i);
    std::memcpy(&v, w, sizeof(T));
}

// First each row runs against the mirror and then the facade, and the results are compared. After
// the disconnect the same rows run again and must give their defaults without reaching the
// service.
TEST_F(AudioFacade, EveryOperationForwardsOrGivesItsDefault) {
    DtvSoundEffect effect{};
    AdvancedSoundParam advanced{};
    int32_t words[3];
    uint32_t input[4];
    uint32_t inputBytes = 0;
    uint8_t block[324];
    uint32_t params[5];
    String8 cmd("eq");
    DTSSRSTableEntries_t table[2];
    Parcel dapData, dapReply;
    dapData.writeInterfaceToken(IAudioManager::descriptor);
    for (int32_t w : {0x6A000001, 0x6A000002, 0x6A000003}) dapData.writeInt32(w);
    // Fresh arguments and buffers before each call.
    auto fresh = [&] {
        fillWords(effect, 0x61000000);
        fillWords(advanced, 0x62000000);
        fillWords(words, 0x63000000);
        fillWords(input, 0x64000000);
        // 12 bytes of a 16-byte buffer, so code that used the buffer's size instead of the stated
        // length would show.
        inputBytes = sizeof(input) - 4;
        fillWords(block, 0x65000000);
        fillWords(params, 0x66000000);
        // Replaces 0x66000001, which fillWords has just put there and which would otherwise be
        // taken as the size.
        params[1] = 20;  // the block's size
        fillWords(table, 0x67000000);
        // The parcel is used by both calls of a row and by later rows, so it is rewound rather
        // than rebuilt. The reply is emptied, or words from an earlier row would count as this
        // row's output.
        dapData.setDataPosition(0);
        dapReply.freeData();
    };
    // What a call left in the caller's buffers.
    auto written = [&] {
        // All output buffers go into one byte string, whether or not the row uses them, so a write
        // to the wrong buffer is caught too. The reply comes last because its length varies.
        std::vector<uint8_t> out;
        auto add = [&](const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            out.insert(out.end(), b, b + n);
        };
        add(block, sizeof(block));
        add(params, sizeof(params));
        add(table, sizeof(table));
        add(dapReply.data(), dapReply.dataSize());
        return out;
    };
    // Arguments within a row differ, so a swap changes the request. Narrow signed ones are
    // negative and some unsigned ones exceed the int32 range, so a wrong width or sign shows as
    // well. The one default that is not 0 is the -1 of checkAtvSoundSystem.
    const FacadeRow rows[] = {
        {"setAudioVolume", SAMEVOID(a.setAudioVolume(0x7A5B3C11, int8_t(-0x4A))), 0, false},
        {"getAudioVolume", SAME(a.getAudioVolume(0x7A5B3C11)), 0},
        {"checkAtvSoundSystem", SAME(a.checkAtvSoundSystem()), -1},
        {"enableMute", SAME(a.enableMute(0x7A5B3C11)), 0},
        {"disableMute", SAME(a.disableMute(0x7A5B3C11)), 0},
        {"isMuteEnabled", SAME(a.isMuteEnabled(0x7A5B3C11)), 0},
        {"setAtvMtsMode", SAME(a.setAtvMtsMode(0x7A5B3C11)), 0},
        {"getAtvMtsMode", SAME(a.getAtvMtsMode()), 0},
        {"setToNextAtvMtsMode", SAME(a.setToNextAtvMtsMode()), 0},
        {"setAtvSoundSystem", SAME(a.setAtvSoundSystem(0x7A5B3C11)), 0},
        {"getAtvSoundSystem", SAME(a.getAtvSoundSystem()), 0},
        {"setAtvInfo", SAME(a.setAtvInfo(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"getAtvInfo", SAME(a.getAtvInfo()), 0},
        {"setDtvOutputMode", SAMEVOID(a.setDtvOutputMode(0x7A5B3C11)), 0, false},
        {"getDtvOutputMode", SAME(a.getDtvOutputMode()), 0},
        {"setMuteStatus", SAME(a.setMuteStatus(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"enableBasicSoundEffect", SAME(a.enableBasicSoundEffect(0x7A5B3C11, true)), 0},
        {"getBasicSoundEffect", SAME(a.getBasicSoundEffect(0x7A5B3C11)), 0},
        {"setInputLevel", SAMEVOID(a.setInputLevel(0x7A5B3C11, int16_t(-0x2B32))), 0, false},
        {"getInputLevel", SAME(a.getInputLevel(0x7A5B3C11)), 0},
        {"setDigitalOut", SAMEVOID(a.setDigitalOut(0x7A5B3C11)), 0, false},
        {"setInputSource", SAMEVOID(a.setInputSource(0x7A5B3C11)), 0, false},
        {"getInputSource", SAME(a.getInputSource()), 0},
        {"getAtvSoundMode", SAME(a.getAtvSoundMode()), 0},
        {"enableAdvancedSoundEffect", SAME(a.enableAdvancedSoundEffect(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"getAdvancedSoundEffect", SAME(a.getAdvancedSoundEffect(0x7A5B3C11)), 0},
        {"setSubWooferVolume", SAME(a.setSubWooferVolume(true, int16_t(-0x2B32))), 0},
        {"setDebugMode", SAMEVOID(a.setDebugMode(true)), 0, false},
        {"setAmplifierMute", SAME(a.setAmplifierMute(true)), 0},
        {"setAmplifierEqualizerByMode", SAMEVOID(a.setAmplifierEqualizerByMode(0x7A5B3C11)), 0, false},
        {"setSoundParameter", SAME(a.setSoundParameter(0x7A5B3C11, int16_t(-0x2B32), int16_t(-0x2B33))), 0},
        {"getSoundParameter", SAME(a.getSoundParameter(0x7A5B3C11, int16_t(-0x2B32))), 0},
        {"setSpeakerDelay", SAME(a.setSpeakerDelay(0xF0E1D2C1u)), 0},
        {"setSpdifDelay", SAME(a.setSpdifDelay(0xF0E1D2C1u)), 0},
        {"setKtvMixModeVolume", SAME(a.setKtvMixModeVolume(0x7A5B3C11, uint8_t(0xB2), uint8_t(0xB3))), 0},
        {"enableKtvMixModeMute", SAME(a.enableKtvMixModeMute(0x7A5B3C11)), 0},
        {"disableKtvMixModeMute", SAME(a.disableKtvMixModeMute(0x7A5B3C11)), 0},
        {"setAudioCaptureSource", SAME(a.setAudioCaptureSource(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"setOutputSourceInfo", SAME(a.setOutputSourceInfo(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"setKtvSoundInfo", SAME(a.setKtvSoundInfo(0x7A5B3C11, 0x7A5B3C12, 0x7A5B3C13)), 0},
        {"getKtvSoundInfo", SAME(a.getKtvSoundInfo(0x7A5B3C11)), 0},
        {"setKtvSoundTrack", SAME(a.setKtvSoundTrack(0x7A5B3C11)), 0},
        {"setCommonAudioInfo", SAME(a.setCommonAudioInfo(0x7A5B3C11, 0x7A5B3C12, 0x7A5B3C13)), 0},
        {"setAudioSource", SAME(a.setAudioSource(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"setAudioLanguage1", SAMEVOID(a.setAudioLanguage1(0x7A5B3C11)), 0, false},
        {"setAudioLanguage2", SAMEVOID(a.setAudioLanguage2(0x7A5B3C11)), 0, false},
        {"getAudioLanguage1", SAME(a.getAudioLanguage1()), 0},
        {"getAudioLanguage2", SAME(a.getAudioLanguage2()), 0},
        {"setAutoVolume", SAMEVOID(a.setAutoVolume(true)), 0, false},
        {"getAutoVolume", SAME(a.getAutoVolume()), 0},
        {"SetSNDDTSInfo", SAME(a.SetSNDDTSInfo(0x7A5B3C11, 0xF0E1D2C2u, 0xF0E1D2C3u)), 0},
        {"GetSNDAACInfo", SAME(a.GetSNDAACInfo(0x7A5B3C11)), 0},
        {"SetSNDAACInfo", SAME(a.SetSNDAACInfo(0x7A5B3C11, 0xF0E1D2C2u, 0xF0E1D2C3u)), 0},
        {"GetSNDAC3Info", SAME(a.GetSNDAC3Info(0x7A5B3C11)), 0},
        {"SetSNDAC3Info", SAME(a.SetSNDAC3Info(0x7A5B3C11, 0xF0E1D2C2u, 0xF0E1D2C3u)), 0},
        {"GetSNDAC3PInfo", SAME(a.GetSNDAC3PInfo(0x7A5B3C11)), 0},
        {"SetSNDAC3PInfo", SAME(a.SetSNDAC3PInfo(0x7A5B3C11, 0xF0E1D2C2u, 0xF0E1D2C3u)), 0},
        {"GetSNDMpegInfo", SAME(a.GetSNDMpegInfo(0x7A5B3C11)), 0},
        {"GetMpegFrameCnt", SAME(a.GetMpegFrameCnt()), 0},
        {"GetAudioCommInfo", SAME(a.GetAudioCommInfo(0x7A5B3C11)), 0},
        {"SetInput", SAMEVOID(a.SetInput()), 0, false},
        {"StartDecode", SAMEVOID(a.StartDecode()), 0, false},
        {"StopDecode", SAMEVOID(a.StopDecode()), 0, false},
        {"SwitchAudioDSPSystem", SAMEVOID(a.SwitchAudioDSPSystem(0x7A5B3C11)), 0, false},
        {"setAudioSpidifOutPut", SAMEVOID(a.setAudioSpidifOutPut(0x7A5B3C11)), 0, false},
        {"setAudioHDMIOutPut", SAMEVOID(a.setAudioHDMIOutPut(0x7A5B3C11)), 0, false},
        {"setAudioHDMITx_HDBypass", SAMEVOID(a.setAudioHDMITx_HDBypass(true)), 0, false},
        {"getAudioHDMITx_HDBypass", SAME(a.getAudioHDMITx_HDBypass()), 0},
        {"getAudioHDMITx_HDBypass_Capability", SAME(a.getAudioHDMITx_HDBypass_Capability()), 0},
        {"setAudioSystemDelay", SAMEVOID(a.setAudioSystemDelay(0xF0E1D2C1u)), 0, false},
        {"setDolbyDapMode", SAME(a.setDolbyDapMode(0x7A5B3C11)), 0},
        {"getDolbyDapMode", SAME(a.getDolbyDapMode()), 0},
        {"setDolbyDapUserParam", SAME(a.setDolbyDapUserParam(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"getDolbyDapUserParam", SAME(a.getDolbyDapUserParam(0x7A5B3C11)), 0},
        {"isEnableAdvancedSoundEffect", SAME(a.isEnableAdvancedSoundEffect(0x7A5B3C11)), 0},
        {"setAC4DialogEnhance", SAME(a.setAC4DialogEnhance(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"getAC4DialogEnhance", SAME(a.getAC4DialogEnhance()), 0},
        {"setAC4Presentation", SAME(a.setAC4Presentation(0xF0E1D2C1u, 0x7A5B3C12)), 0},
        {"getDTSSRSTableSize", SAME(a.getDTSSRSTableSize()), 0},
        {"getAudioCapability", SAME(a.getAudioCapability(0x7A5B3C11)), 0},
        {"setAudioOutput", SAME(a.setAudioOutput(0x7A5B3C11, {0x6C000001, 0x6C000002, 0x6C000003, 0x6C000004})), 0},
        {"setBasicSoundEffect", SAME(a.setBasicSoundEffect(0x7A5B3C11, effect)), 0},
        {"setAdvancedSoundEffect(record)", SAME(a.setAdvancedSoundEffect(0x7A5B3C11, advanced)), 0},
        {"setAdvancedSoundEffect", SAME(a.setAdvancedSoundEffect(0x7A5B3C11, 0x7A5B3C12)), 0},
        {"exectueAmplifierExtendedCommand",
         SAME(a.exectueAmplifierExtendedCommand(int8_t(-0x49), 0x7A5B3C12, 0x7A5B3C13, words, 3)), 0},
        {"CheckInputRequest", SAME(a.CheckInputRequest(input, &inputBytes, 0)), 0},
        // A check sends its flag alone, and the stub answers nothing: the answer is the default.
        {"", SAME(a.CheckInputRequest(input, &inputBytes, uint8_t(0xB3))), 0, false},
        {"setAdvancedSoundEffectParameter",
         SAME(a.setAdvancedSoundEffectParameter(0x7A5B3C11, block, 40u)), 0},
        {"getAdvancedSoundEffectParameter",
         SAME(a.getAdvancedSoundEffectParameter(0x7A5B3C11, block, 40u)), 0},
        {"setParameter", SAME(a.setParameter(cmd, params)), 0},
        {"getParameter", SAME(a.getParameter(cmd, params)), 0},
        {"setDolbyDapParam", SAME(a.setDolbyDapParam(dapData, &dapReply)), 0},
        {"getDolbyDapParam", SAME(a.getDolbyDapParam(dapData, &dapReply)), 0},
        {"getAC4Presentation", SAME(a.getAC4Presentation(block, 0xF0E1D2C2u, 0x7A5B3C13)), 0},
        {"getDTSSRSTable", SAME(a.getDTSSRSTable(table, 2u)), 0},
        {"setDTSSRSTable", SAME(a.setDTSSRSTable(table, 2u)), 0},
    };
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    sp<AudioOpsDouble> ops = service->ops[0];
    sp<WireTap> tap = service->taps[0];
    // The mirror is the same kind of double behind its own tap, reached without the facade. It
    // yields the expected values, so the table need not spell out any request.
    sp<AudioOpsDouble> mirror = new AudioOpsDouble();
    sp<WireTap> mirrorTap = new WireTap(mirror);
    sp<IAudioManager> direct = interface_cast<IAudioManager>(mirrorTap);
    for (AudioOpsDouble* d : {ops.get(), mirror.get()}) {
        // Cut to 32, 16 or 8 bits this leaves 0x89ABCDEF, 0xCDEF or 0xEF, none of them 0 or -1, so
        // a real answer differs from each default.
        d->answer = int64_t(0x7123456789ABCDEFll);  // fills every answer type
        d->reportedSize = 20;
        d->writeBack.resize(sizeof(block));
        // The pattern wraps at a byte: index 127 gives 0xFF and index 128 gives 0x00. Both doubles
        // get the same bytes, so a difference in the output can come only from the way there.
        for (size_t i = 0; i < d->writeBack.size(); ++i) d->writeBack[i] = uint8_t(0x80 + i);
        d->dapReply = {0x6B000001, 0x6B000002};
    }
    lumo::test::StdoutCapture capture;  // the proxies' own lines
    std::vector<lumo::test::FieldRow> requests;
    for (const FacadeRow& row : rows) {
        // The check row has an empty op, so it needs a name of its own in failure messages.
        SCOPED_TRACE(row.op[0] ? row.op : "CheckInputRequest(check)");
        fresh();
        // A row that carries no block would otherwise still show the one from the row before.
        mirror->block.clear();
        const int64_t expected = row.direct(*direct);
        // Taken before the next fresh(), which overwrites the very buffers that hold the mirror's
        // results.
        const std::vector<uint8_t> expectedOut = written();
        ASSERT_GT(mirrorTap->callCount(), 0u);
        const lumo::test::Call want = mirrorTap->lastCall();
        // Emptied for the next row, so that its call count cannot be satisfied by this row's
        // request.
        mirrorTap->clear();
        // Guards the table itself: if the forwarded answer equalled the default, a facade that
        // never forwarded would pass.
        if (row.answered) {
            EXPECT_NE(expected, row.notConnected) << "the answer shows no default";
        }

        fresh();
        // Clearing op gives the check row its meaning: its stub calls no operation, so the empty
        // string must survive the call.
        ops->op.clear();
        ops->block.clear();
        tap->clear();
        EXPECT_EQ(row.call(*am), expected);
        EXPECT_EQ(ops->op, row.op);
        EXPECT_EQ(ops->block, mirror->block) << "the shared or copied block";
        EXPECT_EQ(written(), expectedOut) << "what came back to the caller";
        // Exactly one transaction: a facade that asked twice could still return the right answer.
        ASSERT_EQ(tap->callCount(), 1u);
        // The whole request is compared, interface token included, and so are the transaction
        // flags.
        EXPECT_TRUE(isCall(tap->lastCall(), want.code, want.bytes(), want.flags));
        // A request that carries the shared block holds its binder's words,
        // which are no arguments.
        if (std::string(row.op) != "CheckInputRequest") {
            // The check row passes this filter because its op is empty, and rightly so, since its
            // request holds a plain flag and no binder.
            requests.push_back(lumo::test::requestWordRow(want.code, want.bytes(), IAudioManager::descriptor));
        }
    }
    // Checks the collected requests together: two same-typed arguments that are equal in each row
    // would let a swap go unnoticed.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(requests)) << "two arguments alike in every row";
    am->disconnect();
    // Both counts are taken after the disconnect, which sends a transaction of its own.
    int before = ops->calls;
    size_t sent = tap->callCount();
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.op);
        fresh();
        // The doubles would still answer with their non-zero pattern, so a default here means the
        // call ended in the facade.
        EXPECT_EQ(row.call(*am), row.notConnected);
    }
    capture.take();
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(tap->callCount(), sent) << "defaults come without a transaction";
}

TEST_F(AudioFacade, BlockOperationsWithoutDataSendNothingEvenWhenConnected) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    uint32_t input[2] = {1, 2};
    uint32_t bytes = 8;
    uint8_t block[8] = {};
    // Counted after connecting, so any transaction made by connect itself is left out of the
    // comparison.
    size_t sent = service->taps[0]->callCount();
    // Each operation is tried with one argument missing at a time, a null pointer or a zero
    // length, while the other is valid. A check that looked at just one of them would let a case
    // through.
    EXPECT_EQ(am->CheckInputRequest(input, nullptr, 0), 0);
    EXPECT_EQ(am->CheckInputRequest(nullptr, &bytes, 1), 0);
    EXPECT_EQ(am->setAdvancedSoundEffectParameter(1, block, 0), 0);
    EXPECT_EQ(am->setAdvancedSoundEffectParameter(1, nullptr, 8), 0);
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(1, block, 0), 0);
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(1, nullptr, 8), 0);
    // The zeros above could also have come from the service, so the unchanged count is what shows
    // that nothing was sent.
    EXPECT_EQ(service->taps[0]->callCount(), sent);
    am->disconnect();
}

// The accessibility setters print their own line before anything else, some
// without a line break, so the proxy's line follows on the same line.
TEST_F(AudioFacade, AccessibilitySettersPrintTheirLinesConnectedOrNot) {
    struct Row {
        std::function<void(AudioManager&)> call;
        const char* alone;      // not connected
        const char* connected;  // facade line, then the proxy's
        uint32_t code;
        // The single word of the request. A bool travels as an int32, 1 for true and 0 for false.
        int32_t value;
    };
    // The texts are compared exactly, spelling and line breaks included. Of the facade's own lines
    // just the one of setAutoHOHEnable ends with a break; setADEnable gives "...:1" directly
    // followed by "BpAudioManager::...".
    const Row rows[] = {
        {[](AudioManager& a) { a.setADEnable(true); }, "AudioManager::setADEnable(bool enable):1",
         "AudioManager::setADEnable(bool enable):1BpAudioManager::setADEnable(bool enable)\n", 72, 1},
        {[](AudioManager& a) { a.setADAbsoluteVolume(-4); },
         "AudioManager::setADAbsoluteVolume(int32_t value):-4",
         "AudioManager::setADAbsoluteVolume(int32_t value):-4BpAudioManager::setADAbsoluteVolume\n",
         73, -4},
        {[](AudioManager& a) { a.setAutoHOHEnable(false); },
         "AudioManager::setAutoHOHEnable(bool eanble): enable=0\n",
         "AudioManager::setAutoHOHEnable(bool eanble): enable=0\nBpAudioManager::setAutoHOHEnable\n",
         74, 0},
        {[](AudioManager& a) { a.setVDEnable(true); }, "AudioManager::setVDEnable(bool enable):1",
         "AudioManager::setVDEnable(bool enable):1BpAudioManager::setVDEnable(bool enable)\n", 83, 1},
    };
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        lumo::test::StdoutCapture capture;
        row.call(*am);
        // The facade's text must come first, which shows that it prints before it calls the proxy.
        EXPECT_EQ(capture.take(), row.connected);
        EXPECT_TRUE(isCall(service->taps[0]->lastCall(), row.code, IAudioManager::descriptor,
                           {row.value}));
    }
    am->disconnect();
    // Taken after the disconnect, so its request is not blamed on the setters that follow.
    size_t sent = service->taps[0]->callCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        lumo::test::StdoutCapture capture2;
        row.call(*am);
        // The facade's line still appears without a connection, as it does not depend on the
        // proxy; the proxy's half is gone.
        EXPECT_EQ(capture2.take(), row.alone);
    }
    EXPECT_EQ(service->taps[0]->callCount(), sent);
    // The counterpart to the setters: these two facade calls print nothing themselves, so without
    // a proxy the output stays empty.
    lumo::test::StdoutCapture capture3;
    EXPECT_FALSE(am->getAutoVolume());
    am->setMuteStatus(1, 2);
    EXPECT_EQ(capture3.take(), "") << "proxy lines need a proxy";
}

}  // namespace
