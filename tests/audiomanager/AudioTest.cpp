// The audio client's callback interface end to end in one process, and the
// facade over the shared pattern.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <audiomanager/AudioManager.h>
#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "AudioDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using namespace audiotest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

using Seen = std::vector<std::vector<int32_t>>;  // {event, values...}

TEST(AudioCallbackWire, BothEventsTravelWithTheirTraceLines) {
    struct Row {
        uint32_t code;
        std::function<void(IAudioManagerClient&)> send;
        const char* trace;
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
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        lumo::test::StdoutCapture capture;
        row.send(*interface_cast<IAudioManagerClient>(tap));
        EXPECT_EQ(capture.take(), row.trace);
        std::vector<int32_t> words(row.seen.begin() + 1, row.seen.end());
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IAudioManagerClient::descriptor, words));
        EXPECT_EQ(client->seen, Seen{row.seen});
    }
}

TEST(AudioCallbackWire, WrongTokenAndUnknownCodes) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(String16("tarvo.IAudioManager"));
    for (int32_t v : {5, 6, 7}) data.writeInt32(v);
    lumo::test::StdoutCapture capture;
    EXPECT_EQ(client->transact(1, data, &reply), -1);
    EXPECT_EQ(capture.take(), "Receive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_TRUE(client->seen.empty());

    Parcel unknown;
    unknown.writeInterfaceToken(IAudioManagerClient::descriptor);
    EXPECT_EQ(client->transact(3, unknown, &reply), UNKNOWN_TRANSACTION);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IAudioManagerClient", "Receive unknown code(00000003)\n"),
              1u);
}

// ---- facade ----

class ListenerDouble : public AudioManagerListener {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add({1, a, b, c});
        if (onTemplate) onTemplate();
    }
    void PostEvent_ApSetVolume(int32_t a, int32_t b, int32_t c) override { add({2, a, b, c}); }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override { add({9, a, b, c}); }
    Seen seen() {
        std::lock_guard<std::mutex> l(lock);
        return events;
    }
    std::function<void()> onTemplate;

private:
    void add(std::vector<int32_t> e) {
        std::lock_guard<std::mutex> l(lock);
        events.push_back(std::move(e));
    }
    std::mutex lock;
    Seen events;
};

class AudioFacade : public lumo::test::FacadeFixture<AudioManager, ServiceDouble, WireTap> {
protected:
    AudioFacade() : FacadeFixture("tarvo.AudioManager") {}

    // The service's way back to the facade.
    sp<IAudioManagerClient> toClient(size_t i = 0) {
        return interface_cast<IAudioManagerClient>(new WireTap(IInterface::asBinder(service->clients.at(i))));
    }
};

TEST_F(AudioFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(AudioManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "AudioManager", "AudioManagerService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "AudioManager", "Can't get tarvo.AudioManager service!\n"), 1u);
}

TEST_F(AudioFacade, ConnectDisconnectAndDeath) {
    sp<AudioManager> a = AudioManager::connect();
    sp<AudioManager> b = AudioManager::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(lookups, 1);
    a->disconnect();
    a->disconnect();
    EXPECT_EQ(service->ops[0]->calls, 1);
    EXPECT_EQ(service->ops[0]->op, "disconnect");
    EXPECT_EQ(service->taps[0]->linkedCount(), 0u);

    sp<ListenerDouble> listener = new ListenerDouble();
    b->setListener(listener);
    service->taps[1]->kill();
    EXPECT_EQ(listener->seen(), (Seen{{9, 0, 0, 0}}));
    b->disconnect();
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
    first->onTemplate = [&] { EXPECT_EQ(am->setListener(second), NO_ERROR); };
    am->setListener(first);
    back->PostEvent_Template(5, 6, 7);
    back->PostEvent_ApSetVolume(30, 0, 0);
    capture.take();
    EXPECT_EQ(first->seen(), (Seen{{1, 5, 6, 7}}));
    EXPECT_EQ(second->seen(), (Seen{{2, 30, 0, 0}}));
}

TEST_F(AudioFacade, DestroyedOnAThreadWithoutBinderStateSaysSoLikeTheOthers) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    am->disconnect();
    service->clients.clear();
    published->clear();
    lumo::test::StdoutCapture capture;
    std::thread([p = std::move(am)]() mutable { p.clear(); }).join();
    EXPECT_EQ(capture.take(), "IPCThreadState has no instance.\n");
}

using FacadeCall = std::function<int64_t(AudioManager&)>;
#define RESULT(expr) [&](AudioManager& a) -> int64_t { return int64_t(expr); }
#define NORESULT(expr) [&](AudioManager& a) -> int64_t { expr; return 0; }

struct FacadeRow {
    const char* op;  // what the service saw
    int64_t answer;
    FacadeCall call;
    int64_t connected;     // result through the service
    int64_t notConnected;  // the default, without a transaction
};

TEST_F(AudioFacade, EveryOperationForwardsOrGivesItsDefault) {
    DtvSoundEffect effect{};
    AdvancedSoundParam advanced{};
    int32_t words[2] = {1, 2};
    uint32_t input[4] = {1, 2, 3, 4};
    uint32_t inputBytes = sizeof(input);
    uint8_t block[324] = {};
    uint32_t params[5] = {1, 20, 0, 0, 0};
    String8 cmd("eq");
    DTSSRSTableEntries_t table[1] = {};
    Parcel dapData, dapReply;
    dapData.writeInterfaceToken(IAudioManager::descriptor);
    const FacadeRow rows[] = {
        {"setAudioVolume", 1, NORESULT(a.setAudioVolume(1, 1)), 0, 0},
        {"getAudioVolume", 1, RESULT(a.getAudioVolume(1)), 1, 0},
        {"checkAtvSoundSystem", 1, RESULT(a.checkAtvSoundSystem()), 1, -1},
        {"enableMute", 1, RESULT(a.enableMute(1)), 1, 0},
        {"disableMute", 1, RESULT(a.disableMute(1)), 1, 0},
        {"isMuteEnabled", 1, RESULT(a.isMuteEnabled(1)), 1, 0},
        {"setAtvMtsMode", 1, RESULT(a.setAtvMtsMode(1)), 1, 0},
        {"getAtvMtsMode", 1, RESULT(a.getAtvMtsMode()), 1, 0},
        {"setToNextAtvMtsMode", 1, RESULT(a.setToNextAtvMtsMode()), 1, 0},
        {"setAtvSoundSystem", 1, RESULT(a.setAtvSoundSystem(1)), 1, 0},
        {"getAtvSoundSystem", 1, RESULT(a.getAtvSoundSystem()), 1, 0},
        {"setAtvInfo", 1, RESULT(a.setAtvInfo(1, 1)), 1, 0},
        {"getAtvInfo", 1, RESULT(a.getAtvInfo()), 1, 0},
        {"setDtvOutputMode", 1, NORESULT(a.setDtvOutputMode(1)), 0, 0},
        {"getDtvOutputMode", 1, RESULT(a.getDtvOutputMode()), 1, 0},
        {"setMuteStatus", 1, RESULT(a.setMuteStatus(1, 1)), 1, 0},
        {"enableBasicSoundEffect", 1, RESULT(a.enableBasicSoundEffect(1, true)), 1, 0},
        {"getBasicSoundEffect", 1, RESULT(a.getBasicSoundEffect(1)), 1, 0},
        {"setInputLevel", 1, NORESULT(a.setInputLevel(1, 1)), 0, 0},
        {"getInputLevel", 1, RESULT(a.getInputLevel(1)), 1, 0},
        {"setDigitalOut", 1, NORESULT(a.setDigitalOut(1)), 0, 0},
        {"setInputSource", 1, NORESULT(a.setInputSource(1)), 0, 0},
        {"getInputSource", 1, RESULT(a.getInputSource()), 1, 0},
        {"getAtvSoundMode", 1, RESULT(a.getAtvSoundMode()), 1, 0},
        {"enableAdvancedSoundEffect", 1, RESULT(a.enableAdvancedSoundEffect(1, 1)), 1, 0},
        {"getAdvancedSoundEffect", 1, RESULT(a.getAdvancedSoundEffect(1)), 1, 0},
        {"setSubWooferVolume", 1, RESULT(a.setSubWooferVolume(true, 1)), 1, 0},
        {"setDebugMode", 1, NORESULT(a.setDebugMode(true)), 0, 0},
        {"setAmplifierMute", 1, RESULT(a.setAmplifierMute(true)), 1, 0},
        {"setAmplifierEqualizerByMode", 1, NORESULT(a.setAmplifierEqualizerByMode(1)), 0, 0},
        {"setSoundParameter", 1, RESULT(a.setSoundParameter(1, 1, 1)), 1, 0},
        {"getSoundParameter", 1, RESULT(a.getSoundParameter(1, 1)), 1, 0},
        {"setSpeakerDelay", 1, RESULT(a.setSpeakerDelay(1u)), 1, 0},
        {"setSpdifDelay", 1, RESULT(a.setSpdifDelay(1u)), 1, 0},
        {"setKtvMixModeVolume", 1, RESULT(a.setKtvMixModeVolume(1, 1, 1)), 1, 0},
        {"enableKtvMixModeMute", 1, RESULT(a.enableKtvMixModeMute(1)), 1, 0},
        {"disableKtvMixModeMute", 1, RESULT(a.disableKtvMixModeMute(1)), 1, 0},
        {"setAudioCaptureSource", 1, RESULT(a.setAudioCaptureSource(1, 1)), 1, 0},
        {"setOutputSourceInfo", 1, RESULT(a.setOutputSourceInfo(1, 1)), 1, 0},
        {"setKtvSoundInfo", 1, RESULT(a.setKtvSoundInfo(1, 1, 1)), 1, 0},
        {"getKtvSoundInfo", 1, RESULT(a.getKtvSoundInfo(1)), 1, 0},
        {"setKtvSoundTrack", 1, RESULT(a.setKtvSoundTrack(1)), 1, 0},
        {"setCommonAudioInfo", 1, RESULT(a.setCommonAudioInfo(1, 1, 1)), 1, 0},
        {"setAudioSource", 1, RESULT(a.setAudioSource(1, 1)), 1, 0},
        {"setAudioLanguage1", 1, NORESULT(a.setAudioLanguage1(1)), 0, 0},
        {"setAudioLanguage2", 1, NORESULT(a.setAudioLanguage2(1)), 0, 0},
        {"getAudioLanguage1", 1, RESULT(a.getAudioLanguage1()), 1, 0},
        {"getAudioLanguage2", 1, RESULT(a.getAudioLanguage2()), 1, 0},
        {"setAutoVolume", 1, NORESULT(a.setAutoVolume(true)), 0, 0},
        {"getAutoVolume", 1, RESULT(a.getAutoVolume()), 1, 0},
        {"SetSNDDTSInfo", 1, RESULT(a.SetSNDDTSInfo(1, 1u, 1u)), 1, 0},
        {"GetSNDAACInfo", 1, RESULT(a.GetSNDAACInfo(1)), 1, 0},
        {"SetSNDAACInfo", 1, RESULT(a.SetSNDAACInfo(1, 1u, 1u)), 1, 0},
        {"GetSNDAC3Info", 1, RESULT(a.GetSNDAC3Info(1)), 1, 0},
        {"SetSNDAC3Info", 1, RESULT(a.SetSNDAC3Info(1, 1u, 1u)), 1, 0},
        {"GetSNDAC3PInfo", 1, RESULT(a.GetSNDAC3PInfo(1)), 1, 0},
        {"SetSNDAC3PInfo", 1, RESULT(a.SetSNDAC3PInfo(1, 1u, 1u)), 1, 0},
        {"GetSNDMpegInfo", 1, RESULT(a.GetSNDMpegInfo(1)), 1, 0},
        {"GetMpegFrameCnt", 1, RESULT(a.GetMpegFrameCnt()), 1, 0},
        {"GetAudioCommInfo", 1, RESULT(a.GetAudioCommInfo(1)), 1, 0},
        {"SetInput", 1, NORESULT(a.SetInput()), 0, 0},
        {"StartDecode", 1, NORESULT(a.StartDecode()), 0, 0},
        {"StopDecode", 1, NORESULT(a.StopDecode()), 0, 0},
        {"SwitchAudioDSPSystem", 1, NORESULT(a.SwitchAudioDSPSystem(1)), 0, 0},
        {"setAudioSpidifOutPut", 1, NORESULT(a.setAudioSpidifOutPut(1)), 0, 0},
        {"setAudioHDMIOutPut", 1, NORESULT(a.setAudioHDMIOutPut(1)), 0, 0},
        {"setAudioHDMITx_HDBypass", 1, NORESULT(a.setAudioHDMITx_HDBypass(true)), 0, 0},
        {"getAudioHDMITx_HDBypass", 1, RESULT(a.getAudioHDMITx_HDBypass()), 1, 0},
        {"getAudioHDMITx_HDBypass_Capability", 1, RESULT(a.getAudioHDMITx_HDBypass_Capability()), 1, 0},
        {"setAudioSystemDelay", 1, NORESULT(a.setAudioSystemDelay(1u)), 0, 0},
        {"setDolbyDapMode", 1, RESULT(a.setDolbyDapMode(1)), 1, 0},
        {"getDolbyDapMode", 1, RESULT(a.getDolbyDapMode()), 1, 0},
        {"setDolbyDapUserParam", 1, RESULT(a.setDolbyDapUserParam(1, 1)), 1, 0},
        {"getDolbyDapUserParam", 1, RESULT(a.getDolbyDapUserParam(1)), 1, 0},
        {"isEnableAdvancedSoundEffect", 1, RESULT(a.isEnableAdvancedSoundEffect(1)), 1, 0},
        {"setAC4DialogEnhance", 1, RESULT(a.setAC4DialogEnhance(1, 1)), 1, 0},
        {"getAC4DialogEnhance", 1, RESULT(a.getAC4DialogEnhance()), 1, 0},
        {"setAC4Presentation", 1, RESULT(a.setAC4Presentation(1u, 1)), 1, 0},
        {"getDTSSRSTableSize", 1, RESULT(a.getDTSSRSTableSize()), 1, 0},
        {"getAudioCapability", 1, RESULT(a.getAudioCapability(1)), 1, 0},
        {"setAudioOutput", 1, RESULT(a.setAudioOutput(1, {1, 2, 3, 4})), 1, 0},
        {"setBasicSoundEffect", 1, RESULT(a.setBasicSoundEffect(3, effect)), 1, 0},
        {"setAdvancedSoundEffect(record)", 1, RESULT(a.setAdvancedSoundEffect(1, advanced)), 1, 0},
        {"setAdvancedSoundEffect", 1, RESULT(a.setAdvancedSoundEffect(1, 2)), 1, 0},
        {"exectueAmplifierExtendedCommand", 1,
         RESULT(a.exectueAmplifierExtendedCommand(1, 2, 3, words, 2)), 1, 0},
        {"CheckInputRequest", 1, RESULT(a.CheckInputRequest(input, &inputBytes, 0)), 1, 0},
        {"setAdvancedSoundEffectParameter", 1,
         RESULT(a.setAdvancedSoundEffectParameter(1, block, 8)), 1, 0},
        {"getAdvancedSoundEffectParameter", 1,
         RESULT(a.getAdvancedSoundEffectParameter(1, block, 8)), 1, 0},
        {"setParameter", 1, RESULT(a.setParameter(cmd, params)), 1, 0},
        {"getParameter", 1, RESULT(a.getParameter(cmd, params)), 1, 0},
        {"setDolbyDapParam", 1, RESULT(a.setDolbyDapParam(dapData, &dapReply)), 1, 0},
        {"getDolbyDapParam", 1, RESULT(a.getDolbyDapParam(dapData, &dapReply)), 1, 0},
        {"getAC4Presentation", 1, RESULT(a.getAC4Presentation(block, 16, 1)), 1, 0},
        {"getDTSSRSTable", 1, RESULT(a.getDTSSRSTable(table, 1)), 1, 0},
        {"setDTSSRSTable", 1, RESULT(a.setDTSSRSTable(table, 1)), 1, 0},
    };
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    sp<AudioOpsDouble> ops = service->ops[0];
    lumo::test::StdoutCapture capture;
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.op);
        ops->answer = row.answer;
        ops->reportedSize = 20;
        ops->op.clear();
        dapData.setDataPosition(0);
        EXPECT_EQ(row.call(*am), row.connected);
        EXPECT_EQ(ops->op, row.op);
    }
    am->disconnect();
    int before = ops->calls;
    size_t sent = service->taps[0]->callCount();
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.op);
        EXPECT_EQ(row.call(*am), row.notConnected);
    }
    capture.take();
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(service->taps[0]->callCount(), sent) << "defaults come without a transaction";
}

TEST_F(AudioFacade, BlockOperationsWithoutDataSendNothingEvenWhenConnected) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    uint32_t input[2] = {1, 2};
    uint32_t bytes = 8;
    uint8_t block[8] = {};
    size_t sent = service->taps[0]->callCount();
    EXPECT_EQ(am->CheckInputRequest(input, nullptr, 0), 0);
    EXPECT_EQ(am->CheckInputRequest(nullptr, &bytes, 1), 0);
    EXPECT_EQ(am->setAdvancedSoundEffectParameter(1, block, 0), 0);
    EXPECT_EQ(am->setAdvancedSoundEffectParameter(1, nullptr, 8), 0);
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(1, block, 0), 0);
    EXPECT_EQ(am->getAdvancedSoundEffectParameter(1, nullptr, 8), 0);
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
        int32_t value;
    };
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
        EXPECT_EQ(capture.take(), row.connected);
        EXPECT_TRUE(isCall(service->taps[0]->lastCall(), row.code, IAudioManager::descriptor,
                           {row.value}));
    }
    am->disconnect();
    size_t sent = service->taps[0]->callCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        lumo::test::StdoutCapture capture2;
        row.call(*am);
        EXPECT_EQ(capture2.take(), row.alone);
    }
    EXPECT_EQ(service->taps[0]->callCount(), sent);
    lumo::test::StdoutCapture capture3;
    EXPECT_FALSE(am->getAutoVolume());
    am->setMuteStatus(1, 2);
    EXPECT_EQ(capture3.take(), "") << "proxy lines need a proxy";
}

}  // namespace
