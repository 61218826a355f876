// The audio operations end to end in one process: the real proxy over a tap,
// the real stub behind it, a service double answering.
#include <cstring>
#include <functional>
#include <numeric>
#include <string>

#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "AudioDoubles.h"
#include "FieldPairs.h"
#include "StdoutCapture.h"

using namespace android;
using namespace audiotest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::WireTap;

namespace {

using Call = std::function<int64_t(IAudioManager&)>;
// Turns one interface call into a function the tables can store. The int64_t conversion keeps the
// value of narrow types, so an int8_t of -56 stays -56 and an unsigned 0xFFFFFFF0 stays positive.
// The expression has to name its object a. Commas inside the call's own parentheses, as in
// setAudioOutput(2, {10, 20, 1, 0}), do not split the macro argument.
#define RESULT(expr) [](IAudioManager& a) -> int64_t { return int64_t(expr); }
// For operations without a return value: the wrapper supplies 0, so such a row carries 0 as its
// result and only the request, the trace and what the service saw are really tested.
#define NORESULT(expr) [](IAudioManager& a) -> int64_t { expr; return 0; }

// A call goes from proxy through tap to service and back on the calling thread. The tap keeps the
// request for inspection, the double keeps the arguments it was handed, and a test compares both
// with the same expectation. The members are initialised in declaration order, and each one needs
// the one before it.
class AudioWire : public ::testing::Test {
protected:
    sp<AudioOpsDouble> service = new AudioOpsDouble();
    sp<WireTap> tap = new WireTap(service);
    sp<IAudioManager> proxy = interface_cast<IAudioManager>(tap);

    // The request as 32-bit words with the interface token cut off. A start beyond the end is
    // clamped to the size, so it gives an empty vector instead of an invalid iterator.
    std::vector<int32_t> words(size_t from = 0) const {
        std::vector<int32_t> w = tap->lastCall().wordsAfterToken();
        return std::vector<int32_t>(w.begin() + std::min(from, w.size()), w.end());
    }
};

// One operation with its expectation on both sides of the wire. Adding an operation means adding a
// row; the loop below needs no change.
struct OpRow {
    const char* name;
    uint32_t code;
    // Kept as 64 bits because some operations answer more than a word, such as 0x123456789 from
    // GetAudioCommInfo. It may differ from result where the type on the way narrows it.
    int64_t answer;  // what the service returns
    Call call;
    int64_t result;  // what the caller gets
    // Used twice, against the words in the parcel and against the arguments the double recorded,
    // so it fits only operations whose wire order equals their argument order. A bool counts as 0
    // or 1 and an unsigned value as the signed word with the same bits.
    std::vector<int32_t> request;  // after the token; also what the service saw
    // A row that leaves this out still makes a claim: neither side may print anything.
    const char* trace = "";        // standard output of both sides
};

TEST_F(AudioWire, EveryScalarOperationCarriesItsValuesBothWays) {
    // Unsigned arguments are compared as signed words, so 4000000000 appears in the request as
    // 4000000000 - 4294967296 = -294967296.
    const int32_t big = int32_t(4000000000u);
    // In most rows answer and result are equal. Where the interface returns a bool they can
    // differ: isMuteEnabled is answered with 7 and getAutoVolume with 2, and both callers get 1.
    // Rows such as setMuteStatus expect text from both sides, the proxy's "Send" line first and
    // the stub's "Receive" line second, since both write to the same standard output.
    const OpRow rows[] = {
        {"setADEnable", 72, 0, NORESULT(a.setADEnable(true)), 0, {1},
         "BpAudioManager::setADEnable(bool enable)\n"},
        {"setADAbsoluteVolume", 73, 0, NORESULT(a.setADAbsoluteVolume(-7)), 0, {-7},
         "BpAudioManager::setADAbsoluteVolume\n"},
        {"setAutoHOHEnable", 74, 0, NORESULT(a.setAutoHOHEnable(false)), 0, {0},
         "BpAudioManager::setAutoHOHEnable\n"},
        {"setVDEnable", 83, 0, NORESULT(a.setVDEnable(true)), 0, {1},
         "BpAudioManager::setVDEnable(bool enable)\n"},
        {"disconnect", 1, 0, NORESULT(a.disconnect()), 0, {}},
        {"setAudioVolume", 3, 0, NORESULT(a.setAudioVolume(1, 100)), 0, {1, 100}},
        {"setAudioVolume", 3, 0, NORESULT(a.setAudioVolume(0, -1)), 0, {0, -1}},
        {"getAudioVolume", 4, 100, RESULT(a.getAudioVolume(1)), 100, {1}},
        {"checkAtvSoundSystem", 2, -5, RESULT(a.checkAtvSoundSystem()), -5, {}},
        {"enableMute", 12, 1, RESULT(a.enableMute(3)), 1, {3}},
        {"disableMute", 13, 0, RESULT(a.disableMute(3)), 0, {3}},
        {"isMuteEnabled", 14, 7, RESULT(a.isMuteEnabled(2)), 1, {2}},
        {"setAtvMtsMode", 15, 3, RESULT(a.setAtvMtsMode(2)), 3, {2}},
        {"getAtvMtsMode", 16, 2, RESULT(a.getAtvMtsMode()), 2, {}},
        {"setToNextAtvMtsMode", 17, -2, RESULT(a.setToNextAtvMtsMode()), -2, {}},
        {"setAtvSoundSystem", 18, 1, RESULT(a.setAtvSoundSystem(4)), 1, {4}},
        {"getAtvSoundSystem", 19, 6, RESULT(a.getAtvSoundSystem()), 6, {}},
        {"setAtvInfo", 5, 9, RESULT(a.setAtvInfo(1, 2)), 9, {1, 2}},
        {"getAtvInfo", 6, 11, RESULT(a.getAtvInfo()), 11, {}},
        {"setAudioOutput", 7, 4, RESULT(a.setAudioOutput(2, {10, 20, 1, 0})), 4,
         {2, 10, 20, 1, 0}},
        {"setDtvOutputMode", 20, 0, NORESULT(a.setDtvOutputMode(5)), 0, {5}},
        {"getDtvOutputMode", 21, 5, RESULT(a.getDtvOutputMode()), 5, {}},
        {"setMuteStatus", 31, 1, RESULT(a.setMuteStatus(500, 28)), 1, {500, 28},
         "Send AUDIOMANAGER_SET_AUDIO_MUTE\nReceive AUDIOMANAGER_SET_AUDIO_MUTE\n"},
        {"enableBasicSoundEffect", 8, 0, RESULT(a.enableBasicSoundEffect(3, true)), 0, {3, 1}},
        {"getBasicSoundEffect", 23, 1, RESULT(a.getBasicSoundEffect(3)), 1, {3}},
        {"setInputLevel", 24, 0, NORESULT(a.setInputLevel(1, -3)), 0, {1, -3}},
        {"getInputLevel", 25, -3, RESULT(a.getInputLevel(1)), -3, {1}},
        {"setDigitalOut", 27, 0, NORESULT(a.setDigitalOut(2)), 0, {2}},
        {"setInputSource", 28, 0, NORESULT(a.setInputSource(4)), 0, {4}},
        {"getInputSource", 29, 4, RESULT(a.getInputSource()), 4, {}},
        {"getAtvSoundMode", 30, 2, RESULT(a.getAtvSoundMode()), 2, {}},
        {"enableAdvancedSoundEffect", 33, 0, RESULT(a.enableAdvancedSoundEffect(1, 2)), 0, {1, 2}},
        {"getAdvancedSoundEffect", 35, 8, RESULT(a.getAdvancedSoundEffect(6)), 8, {6}},
        {"setSubWooferVolume", 36, -5, RESULT(a.setSubWooferVolume(false, -5)), -5, {0, -5}},
        {"setDebugMode", 32, 0, NORESULT(a.setDebugMode(true)), 0, {1}},
        {"setAmplifierMute", 38, 1, RESULT(a.setAmplifierMute(true)), 1, {1}},
        {"setAmplifierEqualizerByMode", 39, 0, NORESULT(a.setAmplifierEqualizerByMode(2)), 0, {2}},
        {"setSoundParameter", 40, 200, RESULT(a.setSoundParameter(1, -2, 3)), 200, {1, -2, 3}},
        {"getSoundParameter", 41, -300, RESULT(a.getSoundParameter(1, -2)), -300, {1, -2}},
        {"setSpeakerDelay", 42, 250, RESULT(a.setSpeakerDelay(4000000000u)), 250, {big}},
        {"setSpdifDelay", 71, 7, RESULT(a.setSpdifDelay(30)), 7, {30}},
        {"setKtvMixModeVolume", 43, 255, RESULT(a.setKtvMixModeVolume(0, 200, 10)), 255,
         {0, 200, 10}},
        {"enableKtvMixModeMute", 44, 1, RESULT(a.enableKtvMixModeMute(1)), 1, {1}},
        {"disableKtvMixModeMute", 45, 1, RESULT(a.disableKtvMixModeMute(1)), 1, {1}},
        {"setAudioCaptureSource", 46, -2, RESULT(a.setAudioCaptureSource(1, 2)), -2, {1, 2}},
        {"setOutputSourceInfo", 77, 3, RESULT(a.setOutputSourceInfo(0, 5)), 3, {0, 5}},
        {"setKtvSoundInfo", 47, -2, RESULT(a.setKtvSoundInfo(1, 2, 3)), -2, {1, 2, 3}},
        {"getKtvSoundInfo", 48, 70000, RESULT(a.getKtvSoundInfo(1)), 70000, {1}},
        {"setKtvSoundTrack", 49, 0, RESULT(a.setKtvSoundTrack(2)), 0, {2}},
        {"setCommonAudioInfo", 50, 1, RESULT(a.setCommonAudioInfo(1, 2, 3)), 1, {1, 2, 3}},
        {"setAudioSource", 51, 0, RESULT(a.setAudioSource(28, 1)), 0, {28, 1}},
        {"setAudioLanguage1", 67, 0, NORESULT(a.setAudioLanguage1(17)), 0, {17}},
        {"setAudioLanguage2", 68, 0, NORESULT(a.setAudioLanguage2(18)), 0, {18}},
        {"getAudioLanguage1", 69, 17, RESULT(a.getAudioLanguage1()), 17, {}},
        {"getAudioLanguage2", 70, 18, RESULT(a.getAudioLanguage2()), 18, {}},
        {"setAutoVolume", 75, 0, NORESULT(a.setAutoVolume(true)), 0, {1},
         "BpAudioManager::setAutoVolume\n"},
        {"getAutoVolume", 76, 2, RESULT(a.getAutoVolume()), 1, {},
         "BpAudioManager::getAutoVolume\n"},
        {"SetSNDDTSInfo", 52, 1, RESULT(a.SetSNDDTSInfo(1, 0xFFFFFFFFu, 2)), 1, {1, -1, 2}},
        {"GetSNDAACInfo", 53, 0xFFFFFFF0, RESULT(a.GetSNDAACInfo(2)), 0xFFFFFFF0, {2}},
        {"SetSNDAACInfo", 54, 0, RESULT(a.SetSNDAACInfo(2, 3, 4)), 0, {2, 3, 4}},
        {"GetSNDAC3Info", 55, 44100, RESULT(a.GetSNDAC3Info(1)), 44100, {1}},
        {"SetSNDAC3Info", 56, 1, RESULT(a.SetSNDAC3Info(1, big, 0)), 1, {1, big, 0}},
        {"GetSNDAC3PInfo", 78, 5, RESULT(a.GetSNDAC3PInfo(7)), 5, {7}},
        {"SetSNDAC3PInfo", 79, 1, RESULT(a.SetSNDAC3PInfo(7, 8, 9)), 1, {7, 8, 9}},
        {"GetSNDMpegInfo", 57, 48000, RESULT(a.GetSNDMpegInfo(0)), 48000, {0}},
        {"GetMpegFrameCnt", 58, 1234, RESULT(a.GetMpegFrameCnt()), 1234, {}},
        {"GetAudioCommInfo", 59, 0x123456789LL, RESULT(a.GetAudioCommInfo(3)), 0x123456789LL, {3}},
        {"SetInput", 61, 0, NORESULT(a.SetInput()), 0, {}},
        {"StartDecode", 62, 0, NORESULT(a.StartDecode()), 0, {}},
        {"StopDecode", 63, 0, NORESULT(a.StopDecode()), 0, {}},
        {"SwitchAudioDSPSystem", 64, 0, NORESULT(a.SwitchAudioDSPSystem(2)), 0, {2}},
        {"setAudioSpidifOutPut", 65, 0, NORESULT(a.setAudioSpidifOutPut(1)), 0, {1}},
        {"setAudioHDMIOutPut", 66, 0, NORESULT(a.setAudioHDMIOutPut(2)), 0, {2}},
        {"setAudioHDMITx_HDBypass", 80, 0, NORESULT(a.setAudioHDMITx_HDBypass(true)), 0, {1}},
        {"getAudioHDMITx_HDBypass", 81, 1, RESULT(a.getAudioHDMITx_HDBypass()), 1, {}},
        {"getAudioHDMITx_HDBypass_Capability", 82, 0,
         RESULT(a.getAudioHDMITx_HDBypass_Capability()), 0, {}},
        {"setAudioSystemDelay", 86, 0, NORESULT(a.setAudioSystemDelay(4000000000u)), 0, {big}},
        {"getAudioCapability", 104, 0x300000F1FLL, RESULT(a.getAudioCapability(0)),
         0x300000F1FLL, {0}},
        {"isEnableAdvancedSoundEffect", 95, 1, RESULT(a.isEnableAdvancedSoundEffect(2)), 1, {2}},
        {"setAdvancedSoundEffect", 96, -1, RESULT(a.setAdvancedSoundEffect(3, 9)), -1, {3, 9}},
        {"setDolbyDapMode", 89, 1, RESULT(a.setDolbyDapMode(2)), 1, {2}},
        {"getDolbyDapMode", 90, 2, RESULT(a.getDolbyDapMode()), 2, {}},
        {"setDolbyDapUserParam", 91, -1, RESULT(a.setDolbyDapUserParam(1, 2)), -1, {1, 2}},
        {"getDolbyDapUserParam", 92, 5, RESULT(a.getDolbyDapUserParam(1)), 5, {1}},
        {"setAC4DialogEnhance", 97, 0, RESULT(a.setAC4DialogEnhance(6, 28)), 0, {6, 28}},
        {"getAC4DialogEnhance", 98, 6, RESULT(a.getAC4DialogEnhance()), 6, {}},
        {"setAC4Presentation", 99, 0, RESULT(a.setAC4Presentation(0xFFFFFFFFu, 28)), 0, {-1, 28}},
        {"getDTSSRSTableSize", 101, 6, RESULT(a.getDTSSRSTableSize()), 6, {}},
    };
    {
        // This checks the table itself before any call is made. A request such as {1, 100} would
        // show swapped arguments as {100, 1}, while one such as {1, 1} would hide them, so new
        // rows need distinct values within a request.
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const OpRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The tap and the counter outlive a row, so both are reset here; otherwise the checks for
        // exactly one call below would count the calls of earlier rows.
        tap->clear();
        service->calls = 0;
        // The double returns this one value whichever operation arrives, so it has to be set
        // before the call.
        service->answer = row.answer;
        // Capturing starts just before the call and is read right after it, so the text belongs to
        // this row alone.
        lumo::test::StdoutCapture capture;
        int64_t result = row.call(*proxy);
        EXPECT_EQ(capture.take(), row.trace);
        EXPECT_EQ(result, row.result);
        // This one is an ASSERT because the next line looks at the last call, which would not be
        // this row's if nothing had been sent.
        ASSERT_EQ(tap->callCount(), 1u);
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IAudioManager::descriptor, row.request));
        EXPECT_EQ(service->calls, 1);
        // The code alone shows only what the proxy asked for. The name recorded by the double
        // shows that the stub led that code to the matching method.
        EXPECT_EQ(service->op, row.name);
        EXPECT_EQ(service->args, row.request);
    }
}

// Reply values the service's own types could not produce: the proxy keeps
// the low bits after its result type.
TEST(AudioProxyReplies, NarrowResultsKeepTheirLowBits) {
    // Here a canned reply stands in for the stub and the service, so the reply word can be any
    // int32_t, also one outside the range of the operation's result type.
    struct Row {
        const char* name;
        uint32_t code;
        int32_t reply;
        Call call;
        int64_t result;
    };
    // An 8-bit signed result turns 300 (0x12C) into 0x2C = 44, and 200 into 200 - 256 = -56. A
    // 16-bit one turns 70000 into 70000 - 65536 = 4464 and 40000 into -25536. An unsigned byte
    // makes 511 into 255 and 256 into 0. The bool is the exception: it tests for nonzero, so -8
    // becomes 1 although its lowest bit is 0.
    const Row rows[] = {
        {"getAudioVolume 300", 4, 300, RESULT(a.getAudioVolume(1)), 44},
        {"getAudioVolume 200", 4, 200, RESULT(a.getAudioVolume(1)), -56},
        {"setToNextAtvMtsMode", 17, 70000, RESULT(a.setToNextAtvMtsMode()), 4464},
        {"isMuteEnabled", 14, -8, RESULT(a.isMuteEnabled(0)), 1},
        {"setSpdifDelay", 71, 511, RESULT(a.setSpdifDelay(1)), 255},
        {"setAudioCaptureSource", 46, 40000, RESULT(a.setAudioCaptureSource(1, 2)), -25536},
        {"amplifier command", 37, 255,
         RESULT(a.exectueAmplifierExtendedCommand(1, 0, 0, nullptr, 0)), -1},
        {"setKtvMixModeVolume", 43, 255, RESULT(a.setKtvMixModeVolume(0, 1, 2)), 255},
        {"setKtvSoundInfo", 47, 65534, RESULT(a.setKtvSoundInfo(1, 2, 3)), -2},
        {"setSubWooferVolume", 36, 65535, RESULT(a.setSubWooferVolume(true, 1)), -1},
        {"getSoundParameter", 41, 65535, RESULT(a.getSoundParameter(1, 2)), -1},
        {"setSoundParameter", 40, 256, RESULT(a.setSoundParameter(1, 2, 3)), 0},
        {"SetSNDAC3Info", 56, 0x1FF, RESULT(a.SetSNDAC3Info(1, 2, 3)), 0xFF},
        {"setDolbyDapMode", 89, 0x180, RESULT(a.setDolbyDapMode(1)), -128},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh proxy and binder for each row, so a reply set for one code cannot answer a later
        // row.
        ProxyOver<IAudioManager> over;
        over.binder->setReply(row.code, Reply::int32s({row.reply}));
        EXPECT_EQ(row.call(*over.proxy), row.result);
        // The reply is registered under the row's code; this confirms that the proxy really asked
        // with that code and the result did not come from somewhere else.
        EXPECT_EQ(over.binder->lastCall().code, row.code);
    }
}

// After the kill no request reaches the service, and the proxy gives no error to its caller: a
// failed call looks the same as a genuine answer of 0 or false. Callers that need to tell them
// apart must learn of the death in another way.
TEST_F(AudioWire, FailedCallReadsZeros) {
    tap->kill();
    EXPECT_EQ(proxy->checkAtvSoundSystem(), 0);
    EXPECT_EQ(proxy->getAudioVolume(1), 0);
    EXPECT_FALSE(proxy->isMuteEnabled(0));
    EXPECT_EQ(proxy->GetAudioCommInfo(1), 0u);
    uint32_t data[4] = {1, 2, 3, 4};
    uint32_t bytes = sizeof(data);
    EXPECT_EQ(proxy->CheckInputRequest(data, &bytes, 0), 0);
    DTSSRSTableEntries_t table[2];
    // A recognisable filling: two bytes of 0x33 read as 0x3333, so a single overwritten or cleared
    // field in the last entry would show.
    std::memset(table, 0x33, sizeof(table));
    EXPECT_FALSE(proxy->getDTSSRSTable(table, 2));
    EXPECT_EQ(table[1].u16DependingIndex, 0x3333) << "the caller's table stays as it was";
    EXPECT_EQ(service->calls, 0);
}

// Goes straight to the stub, without proxy or tap, because the proxy would write the right token
// by itself.
TEST_F(AudioWire, StubRefusesWrongTokenForEveryServedCodeAndPassesOthersOn) {
    LogCapture log;
    lumo::test::StdoutCapture capture;
    for (uint32_t code = 1; code <= 104; ++code) {
        // These four codes lie within the range but have no operation. They are tested further
        // down, where they must come back as unknown instead of refused.
        if (code == 9 || code == 10 || code == 11 || code == 26) continue;
        SCOPED_TRACE(code);
        Parcel data, reply;
        data.writeInterfaceToken(String16("tarvo.IAudioManagerClient"));
        // Eight words of filling give the request plausible arguments, so it is the token and not
        // an empty parcel that leads to the refusal.
        for (int i = 0; i < 8; ++i) data.writeInt32(1);
        // -1 is the value of PERMISSION_DENIED. The reply must also stay empty, so no result word
        // is written for a refused caller.
        EXPECT_EQ(service->transact(code, data, &reply), -1);
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    // The stub prints this line before it looks at the token, so even the refused code 31 leaves
    // it. It is the sole output of the whole loop, which also shows that the other stubs print
    // nothing at that point.
    EXPECT_EQ(capture.take(), "Receive AUDIOMANAGER_SET_AUDIO_MUTE\n");
    EXPECT_EQ(service->calls, 0);
    // These four operations log their line at error level ahead of the token check, so one refused
    // request for each leaves exactly one line.
    for (const char* line : {"Receive AUDIOMANAGER_GET_DTS_SRS_TABLE_SIZE\n",
                             "Receive AUDIOMANAGER_GET_DTS_SRS_TABLE\n",
                             "Receive AUDIOMANAGER_SET_DTS_SRS_TABLE\n",
                             "Receive AUDIOMANAGER_GET_AUDIO_CAPABILITY\n"}) {
        EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager", line), 1u) << line;
    }
    // With the right token, codes without an operation get the usual binder answer for an unknown
    // transaction. The list covers the gaps and both values just outside the range, 0 and 105.
    for (uint32_t code : {0u, 9u, 10u, 11u, 26u, 105u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        EXPECT_EQ(service->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
    }
    EXPECT_EQ(service->calls, 0);
}

// ---- records ----

TEST_F(AudioWire, BasicSoundEffectTravelsInItsWireOrder) {
    // The record is treated as 35 consecutive int32_t fields. Numbering them from 1 makes each
    // word on the wire tell which field it came from.
    DtvSoundEffect ef;
    int32_t* fields = reinterpret_cast<int32_t*>(&ef);
    std::iota(fields, fields + 35, 1);  // each field its declaration position
    const DtvSoundEffect sent = ef;
    service->answer = 2;
    EXPECT_EQ(proxy->setBasicSoundEffect(3, ef), 2);
    // The leading 3 is the first argument; the numbers after it are declaration positions in
    // sending order. So the tenth field goes first, then the thirty-fifth, and the second 3 is the
    // third field. Positions 12 to 31 close the request in plain order, which makes 1 + 15 + 20 =
    // 36 words.
    std::vector<int32_t> expected = {3, 10, 35, 5, 4, 7, 9, 3, 1, 2, 32, 33, 34, 11, 8, 6};
    for (int32_t v = 12; v <= 31; ++v) expected.push_back(v);
    EXPECT_TRUE(isCall(tap->lastCall(), 22, IAudioManager::descriptor, expected));
    // The stub has to undo the same reordering. If it read two words in another order than the
    // proxy wrote them, the request check above would still pass and this one would fail.
    EXPECT_EQ(std::memcmp(&service->effect, &sent, sizeof(sent)), 0);
    EXPECT_EQ(std::memcmp(&ef, &sent, sizeof(sent)), 0) << "the caller's record is only read";

    DtvSoundEffect balance{};
    // A single field set and the rest zero ties the order to a name: balance is the fourth
    // declared field, and position 4 stands at index 4 of the list above, so its 1 must appear in
    // balanceWords[4].
    balance.balance = 1;
    proxy->setBasicSoundEffect(3, balance);
    std::vector<int32_t> balanceWords(36, 0);
    balanceWords[0] = 3;
    balanceWords[4] = 1;
    EXPECT_EQ(words(), balanceWords);
    EXPECT_EQ(service->effect.balance, 1);
}

// Unlike the basic record, this one is sent in the order it is declared, so moving a field in the
// declaration changes the wire format.
TEST_F(AudioWire, AdvancedSoundParamTravelsInDeclarationOrder) {
    AdvancedSoundParam p;
    int32_t* fields = reinterpret_cast<int32_t*>(&p);
    std::iota(fields, fields + 112, 1);
    service->answer = 5;
    EXPECT_EQ(proxy->setAdvancedSoundEffect(4, p), 5);
    // Filled from 0, so the word at index i is i, which is the declaration position of the field
    // sent there. Only index 0 is replaced, by the first argument 4.
    std::vector<int32_t> expected(113);
    std::iota(expected.begin(), expected.end(), 0);
    expected[0] = 4;
    EXPECT_TRUE(isCall(tap->lastCall(), 34, IAudioManager::descriptor, expected));
    // Two overloads share this name. The one with a record uses code 34, the one with two integers
    // code 96, and the double records them under different names.
    EXPECT_EQ(service->op, "setAdvancedSoundEffect(record)");
    // The first, one middle and the last field are checked by name. Comparing bytes cannot notice
    // a moved field, since both sides would use the same changed layout.
    EXPECT_EQ(service->advanced.paramDolbyPl2vdpkSmod, 1);
    EXPECT_EQ(service->advanced.paramSrsTheaterSoundTshdutputGain, 55);
    EXPECT_EQ(service->advanced.paramDbxTotalSurroundMode, 112);
    EXPECT_EQ(std::memcmp(&service->advanced, &p, sizeof(p)), 0);
}

// ---- amplifier command ----

TEST_F(AudioWire, AmplifierCommandCarriesItsWordsRaw) {
    int32_t w[3] = {1, 2, 3};
    service->answer = 4;
    EXPECT_EQ(proxy->exectueAmplifierExtendedCommand(-2, 7, 8, w, 3), 4);
    EXPECT_TRUE(isCall(tap->lastCall(), 37, IAudioManager::descriptor, {-2, 7, 8, 3, 1, 2, 3}));
    EXPECT_EQ(service->args, (std::vector<int32_t>{-2, 7, 8, 3}));
    EXPECT_EQ(service->block, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(w),
                                                   reinterpret_cast<uint8_t*>(w) + 12));

    // A null pointer is accepted as long as the count is 0; the request then ends after the count.
    EXPECT_EQ(proxy->exectueAmplifierExtendedCommand(1, 0, 0, nullptr, 0), 4);
    EXPECT_TRUE(isCall(tap->lastCall(), 37, IAudioManager::descriptor, {1, 0, 0, 0}));

    tap->clear();
    // A negative count, or a null pointer with a positive count, stops in the proxy. The double
    // would answer 4, so the 0 also tells that it was not asked.
    EXPECT_EQ(proxy->exectueAmplifierExtendedCommand(1, 0, 0, w, -1), 0);
    EXPECT_EQ(proxy->exectueAmplifierExtendedCommand(1, 0, 0, nullptr, 2), 0);
    EXPECT_EQ(tap->callCount(), 0u) << "no words to send, no request";
}

// The parcels are built by hand because the proxy sends a count that matches its words; here the
// two have to disagree.
TEST_F(AudioWire, AmplifierStubTakesNoMoreWordsThanTheRequestHolds) {
    struct Row {
        int32_t count;
        size_t wordsSent;
        bool served;
    };
    // A count of 3 with 2 words sent is one too many. -1 would be huge if taken as unsigned.
    // 0x40000000 words are 0x100000000 bytes, which is 0 in 32 bits, so a size check done on a
    // 32-bit product would let it through.
    const Row rows[] = {{2, 2, true}, {3, 2, false}, {-1, 2, false}, {0x40000000, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        service->calls = 0;
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        for (int32_t v : {1, 2, 3, row.count}) data.writeInt32(v);
        for (size_t i = 0; i < row.wordsSent; ++i) data.writeInt32(int32_t(i + 10));
        status_t st = service->transact(37, data, &reply);
        EXPECT_EQ(st == NO_ERROR, row.served);
        EXPECT_EQ(service->calls, row.served ? 1 : 0);
    }
    // Still the 2 words = 8 bytes of the first row: the refused rows after it left the double's
    // block as it was.
    EXPECT_EQ(service->block.size(), 8u);
}

// ---- shared memory ----

TEST_F(AudioWire, InputBlockTravelsInSharedMemory) {
    uint8_t data[16];
    for (int i = 0; i < 16; ++i) data[i] = uint8_t(0xA0 + i);
    uint32_t bytes = sizeof(data);
    // Only the low part of the answer reaches the caller: 0x101 comes back as 1.
    service->answer = 0x101;
    // The pointer is typed as uint32_t but the size counts bytes, so 16 here means four words.
    EXPECT_EQ(proxy->CheckInputRequest(reinterpret_cast<uint32_t*>(data), &bytes, 0), 1);
    EXPECT_EQ(service->args, (std::vector<int32_t>{16, 0}));
    EXPECT_EQ(service->block, std::vector<uint8_t>(data, data + 16));
    const lumo::test::Call call = tap->lastCall();
    EXPECT_EQ(call.code, 60u);
    std::vector<int32_t> w = call.wordsAfterToken();
    // The request starts with the mode and then the size, the reverse of the order in args, where
    // the size comes first. The rest describes the shared block's binder, whose words are not
    // predictable, so just the first two are compared.
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 16);
    EXPECT_EQ(words().size(), w.size());

    service->calls = 0;
    // With mode 1 the proxy sends the mode alone, and the stub answers 0 without asking the
    // service, which would still have returned 0x101.
    EXPECT_EQ(proxy->CheckInputRequest(nullptr, nullptr, 1), 0) << "check mode reads no pointer";
    EXPECT_TRUE(isCall(tap->lastCall(), 60, IAudioManager::descriptor, {1}));
    EXPECT_EQ(service->calls, 0);
}

TEST_F(AudioWire, AdvancedParametersAreWrittenAndReadInPlace) {
    std::vector<uint8_t> mine(64);
    std::iota(mine.begin(), mine.end(), uint8_t(1));
    // Loaded before the set as well as the get. After the set the caller's first byte must still
    // be its own 1 and not 0xC5.
    service->writeBack.assign(64, 0xC5);
    service->answer = 1;
    EXPECT_EQ(proxy->setAdvancedSoundEffectParameter(7, mine.data(), 64), 1);
    EXPECT_EQ(service->args, (std::vector<int32_t>{7, 64}));
    EXPECT_EQ(service->block, mine);
    EXPECT_EQ(mine[0], 1) << "a set leaves the caller's block alone";

    std::vector<uint8_t> theirs(64, 0);
    // A negative answer does not stop the copying: the caller gets the service's bytes along with
    // the -3.
    service->answer = -3;
    EXPECT_EQ(proxy->getAdvancedSoundEffectParameter(8, theirs.data(), 64), -3);
    EXPECT_EQ(service->args, (std::vector<int32_t>{8, 64}));
    EXPECT_EQ(service->block, std::vector<uint8_t>(64, 0)) << "the heap starts empty";
    EXPECT_EQ(theirs, service->writeBack) << "copied back after the reply";
    EXPECT_EQ(tap->lastCall().code, 85u);
}

// A request whose shared block is missing or smaller than it claims.
TEST_F(AudioWire, SharedMemoryStubsRefuseMissingOrShortBlocks) {
    struct Row {
        uint32_t code;
        bool withBlock;
        uint32_t claimed;
        status_t status;
        const char* print;
    };
    // A missing block is reported with -1 and a printed line. A block that is there but too small
    // gives BAD_VALUE and prints nothing. The boundary is inclusive: 4096 claimed of 4096 bytes is
    // served, 5000 is not.
    const Row rows[] = {
        {60, false, 16, -1, "FAILED to get IMemory in DmxCopyData\n"},
        {84, false, 16, -1, "FAILED to get IMemory in SetAdvSoundEffectParameter\n"},
        {85, false, 16, -1, "FAILED to get IMemory in GetAdvSoundEffectParameter\n"},
        {60, true, 5000, BAD_VALUE, ""},
        {84, true, 5000, BAD_VALUE, ""},
        {85, true, 5000, BAD_VALUE, ""},
        {60, true, 4096, NO_ERROR, ""},
        {85, true, 4096, NO_ERROR, ""},
    };
    sp<MemoryHeapBase> heap = new MemoryHeapBase(4096);
    sp<IMemory> block = new MemoryBase(heap, 0, 4096);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " claims " << row.claimed);
        service->calls = 0;
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        // Code 60 needs mode 0 in its first word, because mode 1 would be answered without looking
        // at a block. For 84 and 85 the first word is an ordinary argument. The size and the
        // binder follow in the same order for all three.
        if (row.code == 60) {
            data.writeInt32(0);
            data.writeUint32(row.claimed);
        } else {
            data.writeInt32(1);
            data.writeUint32(row.claimed);
        }
        data.writeStrongBinder(row.withBlock ? IInterface::asBinder(block) : nullptr);
        lumo::test::StdoutCapture capture;
        EXPECT_EQ(service->transact(row.code, data, &reply), row.status);
        EXPECT_EQ(capture.take(), row.print);
        EXPECT_EQ(service->calls, row.status == NO_ERROR ? 1 : 0);
    }
}

// ---- parameter blocks ----

TEST_F(AudioWire, SetParameterChecksCommandAndSizeBeforeSending) {
    LogCapture log;
    // The second word is the block's size in bytes and includes the two header words. With 12 the
    // first three words are sent, and 0xEEEE lies beyond the end and must stay behind.
    uint32_t block[4] = {1, 12, 0xABCD, 0xEEEE};
    // The longest command allowed has 63 characters; one of 64 is already refused.
    String8 longest(std::string(63, 'c').c_str());
    String8 tooLong(std::string(64, 'c').c_str());
    service->answer = 6;
    EXPECT_EQ(proxy->setParameter(longest, block), 6);
    EXPECT_EQ(service->command, std::string(63, 'c'));
    EXPECT_EQ(service->block.size(), 12u);
    EXPECT_EQ(std::memcmp(service->block.data(), block, 12), 0);
    // The block follows the command as raw bytes with no length of its own in between, so the
    // receiver must take the size from the block's second word.
    EXPECT_TRUE(isCall(tap->lastCall(), 87, lumo::test::requestBytes(IAudioManager::descriptor,
                                                                     [&](Parcel& p) {
                                                                         p.writeString8(longest);
                                                                         p.write(block, 12);
                                                                     })));
    // Cleared once here, so the count of 0 near the end covers all the refused calls that follow.
    tap->clear();
    EXPECT_EQ(proxy->setParameter(tooLong, block), -22);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager",
                        "setParameter: command " + std::string(64, 'c') +
                            " length is over than 64 characters."),
              1u);
    // One byte below the minimum of 12. The refusal is -22, the value of BAD_VALUE, and the
    // message names the command.
    block[1] = 11;
    String8 cmd("eq");
    EXPECT_EQ(proxy->setParameter(cmd, block), -22);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager",
                        "setParameter: command eq size is less than 12 bytes."),
              1u);

    // getParameter checks the same, with its own wording.
    EXPECT_EQ(proxy->getParameter(tooLong, block), -22);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager",
                        "getParameter: command " + std::string(64, 'c') +
                            " length is over 64 characters."),
              1u);
    EXPECT_EQ(proxy->getParameter(cmd, block), -22);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager",
                        "getParameter: command eq size is less than 12 bytes."),
              1u);
    EXPECT_EQ(proxy->setParameter(cmd, nullptr), -22);
    EXPECT_EQ(proxy->getParameter(cmd, nullptr), -22);
    EXPECT_EQ(tap->callCount(), 0u);
    EXPECT_EQ(block[0], 1u) << "the caller's block is untouched";
    EXPECT_EQ(block[2], 0xABCDu);
}

TEST_F(AudioWire, GetParameterSendsHeaderAndTakesTheServiceBlock) {
    uint32_t block[5] = {2, 20, 7, 7, 7};
    const uint32_t filled[5] = {2, 20, 0x11, 0x22, 0x33};
    service->writeBack.assign(reinterpret_cast<const uint8_t*>(filled),
                              reinterpret_cast<const uint8_t*>(filled) + 20);
    service->reportedSize = 20;
    service->answer = 3;
    String8 cmd("dap");
    EXPECT_EQ(proxy->getParameter(cmd, block), 3);
    // Only the command, the version 2 and the size 20 are sent. The caller's sevens are output
    // space and do not travel.
    EXPECT_TRUE(isCall(tap->lastCall(), 88, lumo::test::requestBytes(IAudioManager::descriptor,
                                                                     [&](Parcel& p) {
                                                                         p.writeString8(cmd);
                                                                         p.writeUint32(2);
                                                                         p.writeUint32(20);
                                                                     })));
    // The service starts from a buffer rebuilt out of the two header words. In little-endian order
    // the version 2 lands in byte 0 and the size 20 in byte 4, and the rest is zero.
    std::vector<uint8_t> start(20, 0);
    start[0] = 2;
    start[4] = 20;
    EXPECT_EQ(service->block, start) << "the service's buffer: version, size, zeros";
    EXPECT_EQ(std::memcmp(block, filled, 20), 0);

    // A service that reports a shorter block: the caller's stays as it was.
    uint32_t mine[5] = {2, 20, 9, 9, 9};
    // Nothing is copied if the reported size is smaller than the one asked for, not even the part
    // that would fit: the third word lies within 12 bytes and still keeps its 9 instead of 0x11.
    // The service's answer 3 is returned all the same, so it does not tell the caller whether the
    // block was filled.
    service->reportedSize = 12;
    EXPECT_EQ(proxy->getParameter(cmd, mine), 3);
    EXPECT_EQ(mine[2], 9u);
    EXPECT_EQ(mine[4], 9u);
}

TEST_F(AudioWire, ParameterStubsKeepBlocksWithinTheirBuffers) {
    // getParameter: asked or reported size over 256 bytes.
    struct GetRow {
        uint32_t asked;
        uint32_t reported;
        bool served;
        bool block;
    };
    // 256 bytes is the inclusive limit and it is applied twice. 257 asked is refused before the
    // service runs. With 20 asked and 300 reported the service has already run, so the call counts
    // as served, but it ends in an error with no block.
    const GetRow gets[] = {
        {256, 256, true, true}, {257, 20, false, false}, {20, 300, true, false}};
    for (const GetRow& row : gets) {
        SCOPED_TRACE(testing::Message() << "get " << row.asked << "/" << row.reported);
        service->calls = 0;
        service->reportedSize = row.reported;
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        data.writeString8(String8("x"));
        data.writeUint32(1);
        data.writeUint32(row.asked);
        status_t st = service->transact(88, data, &reply);
        EXPECT_EQ(service->calls, row.served ? 1 : 0);
        EXPECT_EQ(st == NO_ERROR, row.block);
        // A successful reply is one result word and then the reported bytes, 4 + 256 = 260 in the
        // first row. A refused one is empty, without even the result word.
        EXPECT_EQ(reply.dataSize(), row.block ? 4u + row.reported : 0u);
    }
    // setParameter: a block shorter than its header or its own size word.
    struct SetRow {
        std::vector<uint32_t> block;
        bool served;
    };
    // The first block holds its 12 bytes. The second claims 16 but brings 12, the third is
    // consistent with itself but shorter than the minimum of 12, and the last claims far more than
    // any parcel here holds.
    const SetRow sets[] = {
        {{1, 12, 5}, true}, {{1, 16, 5}, false}, {{1, 8}, false}, {{1, 0xFFFFFFFF, 5}, false}};
    for (const SetRow& row : sets) {
        SCOPED_TRACE(testing::Message() << "set size word " << row.block[1]);
        service->calls = 0;
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        data.writeString8(String8("x"));
        data.write(row.block.data(), row.block.size() * 4);
        service->transact(87, data, &reply);
        EXPECT_EQ(service->calls, row.served ? 1 : 0);
    }
}

// ---- Dolby DAP parcels, AC4, DTS/SRS table ----

TEST_F(AudioWire, DolbyDapParcelsAreTheCallersOwn) {
    service->dapReply = {0, 42};
    Parcel data, reply;
    // For these two operations the proxy adds nothing, so the caller has to write the token
    // itself, and before the arguments.
    data.writeInterfaceToken(IAudioManager::descriptor);
    data.writeInt32(5);
    data.writeInt32(-6);
    EXPECT_EQ(proxy->setDolbyDapParam(data, &reply), 1);
    EXPECT_EQ(lumo::test::parcelBytes(*tap->lastCall().data), lumo::test::parcelBytes(data));
    EXPECT_EQ(tap->lastCall().code, 93u);
    EXPECT_EQ(service->args, (std::vector<int32_t>{5, -6}));
    // The service's words arrive in the reply parcel the caller passed in and are read in the
    // order they were written.
    EXPECT_EQ(reply.readInt32(), 0);
    EXPECT_EQ(reply.readInt32(), 42);

    service->calls = 0;
    // Without a token the stub refuses the request, yet the proxy still returns 1. A caller can
    // learn the outcome only from the reply, which stays empty here.
    Parcel bare, empty;
    bare.writeInt32(5);
    EXPECT_EQ(proxy->getDolbyDapParam(bare, &empty), 1) << "1 whatever became of the call";
    EXPECT_EQ(tap->lastCall().code, 94u);
    EXPECT_EQ(service->calls, 0);
    EXPECT_EQ(empty.dataSize(), 0u);
}

TEST_F(AudioWire, AC4PresentationAlwaysCarries324BytesBothWays) {
    std::vector<uint8_t> mine(324);
    std::iota(mine.begin(), mine.end(), uint8_t(0));
    service->writeBack.assign(324, 0x7E);
    service->answer = 2;
    // The size argument 16 is passed on as a plain number and does not limit the transfer. The
    // caller's buffer must have room for 324 bytes whatever it says, since that many are both read
    // and overwritten.
    EXPECT_EQ(proxy->getAC4Presentation(mine.data(), 16, 28), 2);
    EXPECT_TRUE(isCall(tap->lastCall(), 100,
                       lumo::test::requestBytes(IAudioManager::descriptor, [&](Parcel& p) {
                           // The sent bytes are built anew because mine already holds the
                           // service's answer by the time of this check. The pattern wraps after
                           // 255, so byte 323 is 67.
                           std::vector<uint8_t> sent(324);
                           std::iota(sent.begin(), sent.end(), uint8_t(0));
                           p.write(sent.data(), 324);
                           p.writeUint32(16);
                           p.writeInt32(28);
                       })));
    EXPECT_EQ(service->args, (std::vector<int32_t>{16, 28}));
    EXPECT_EQ(service->block.size(), 324u);
    EXPECT_EQ(service->block[323], uint8_t(323 % 256));
    EXPECT_EQ(mine, service->writeBack);
}

TEST_F(AudioWire, DTSSRSTableTravelsAsRawEntries) {
    DTSSRSTableEntries_t entries[3];
    // The entries are later compared as raw memory, so the unused characters of the names and any
    // padding need a known value.
    std::memset(entries, 0, sizeof(entries));
    for (uint16_t i = 0; i < 3; ++i) {
        std::snprintf(entries[i].ptrTableEntryname, sizeof(entries[i].ptrTableEntryname), "e%u", i);
        entries[i].enTableEntrytype = E_SRS_ENTRY_TYPE_ENUM;
        entries[i].u32TableEntryValue = 100u + i;
        entries[i].u16TableEntryIndex = i;
        entries[i].u16DependingIndex = uint16_t(0xF00 + i);
    }
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(entries);
    service->writeBack.assign(raw, raw + sizeof(entries));
    service->answer = 1;

    DTSSRSTableEntries_t got[3];
    std::memset(got, 0xEE, sizeof(got));
    LogCapture log;
    EXPECT_TRUE(proxy->getDTSSRSTable(got, 3));
    // A get sends just the number of entries; the caller's 0xEE filling does not travel.
    EXPECT_TRUE(isCall(tap->lastCall(), 102, IAudioManager::descriptor, {3}));
    EXPECT_EQ(service->block, std::vector<uint8_t>(216, 0)) << "a zeroed buffer for the service";
    EXPECT_EQ(std::memcmp(got, entries, sizeof(entries)), 0);
    const uint8_t* g = reinterpret_cast<const uint8_t*>(got);
    int32_t type;
    uint16_t depending;
    // Fixes the layout by offset: entries are 72 bytes apart, the type of entry 1 is at 72 + 52
    // and the last field of entry 2 at 144 + 70, ending exactly at 216. memcpy reads them without
    // relying on alignment.
    std::memcpy(&type, g + 72 + 52, 4);
    std::memcpy(&depending, g + 144 + 70, 2);
    EXPECT_EQ(type, E_SRS_ENTRY_TYPE_ENUM);
    EXPECT_EQ(depending, 0xF02);

    EXPECT_TRUE(proxy->setDTSSRSTable(entries, 3));
    EXPECT_EQ(service->block, std::vector<uint8_t>(raw, raw + 216));
    // An empty table is a valid request: the null pointer is not read, and the count 0 still
    // reaches the service.
    EXPECT_TRUE(proxy->setDTSSRSTable(nullptr, 0));
    EXPECT_TRUE(isCall(tap->lastCall(), 103, IAudioManager::descriptor, {0}));
    EXPECT_EQ(service->args, std::vector<int32_t>{0});
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager", "Receive AUDIOMANAGER_GET_DTS_SRS_TABLE\n"), 1u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IAudioManager", "Receive AUDIOMANAGER_SET_DTS_SRS_TABLE\n"), 2u);
}

TEST_F(AudioWire, DTSSRSTableStubsBoundTheEntryCount) {
    struct Row {
        uint32_t code;
        uint32_t number;
        size_t entriesSent;
        bool served;
    };
    // For a get the count alone is limited, with 1024 still allowed, because no entries come
    // along. For a set the entries must be in the parcel: 2 entries are 144 bytes, so a count of
    // 3, needing 216, is refused.
    const Row rows[] = {
        {102, 1024, 0, true},      {102, 1025, 0, false}, {102, 0xFFFFFFFFu, 0, false},
        {103, 2, 2, true},         {103, 3, 2, false},    {103, 0x10000000u, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " number " << row.number);
        service->calls = 0;
        Parcel data, reply;
        data.writeInterfaceToken(IAudioManager::descriptor);
        data.writeUint32(row.number);
        std::vector<uint8_t> entries(row.entriesSent * 72, 1);
        data.write(entries.data(), entries.size());
        status_t st = service->transact(row.code, data, &reply);
        EXPECT_EQ(st == NO_ERROR, row.served);
        EXPECT_EQ(service->calls, row.served ? 1 : 0);
    }
}

}  // namespace
