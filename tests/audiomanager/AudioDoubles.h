// Service-side doubles of the audio interfaces: each records what the real
// stub handed it and answers with a value the test chooses.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <audiomanager/AudioManager.h>

#include "WireTap.h"

namespace audiotest {

using namespace android;

// Each override ends in seen(), which stores the method's name and scalar arguments and hands back
// the answer set by the test. Methods that take a block first copy it with keep(), and those that
// return data fill the caller's buffer with give(). Just the latest call is held, so a test should
// check the fields after one call and before the next.
class AudioOpsDouble : public BnAudioManager {
public:
    // Last operation seen, with its scalar arguments as int32 words.
    std::string op;
    // Bools are stored as 1 or 0, and unsigned 32-bit arguments keep their bit pattern, so
    // 0xFFFFFFFF is found here as -1.
    std::vector<int32_t> args;
    std::atomic<int> calls{0};
    // Cast to the return type of the method called: 300 comes back from an int8_t method as 44,
    // and any non-zero value is true for a bool. It stays set until the test changes it.
    int64_t answer = 0;

    // Records and blocks as the service received them.
    DtvSoundEffect effect{};
    AdvancedSoundParam advanced{};
    // Replaced by each keep(), never appended to. An operation without a block leaves the bytes of
    // an earlier one here, so check op as well.
    std::vector<uint8_t> block;     // shared-memory, amplifier, AC4, table and parameter bytes
    std::string command;            // setParameter / getParameter
    // What the service writes back: shared memory, parameter block, AC4
    // block, DTS/SRS table; and the block size getParameter reports.
    std::vector<uint8_t> writeBack;
    // Stored into the size word by getParameter after writeBack has been copied, so it wins over a
    // size contained in writeBack. Left at 0, the reported size is 0.
    uint32_t reportedSize = 0;
    // Written to the reply in this order by both the set and the get operation; when empty, the
    // double adds nothing to the reply.
    std::vector<int32_t> dapReply;  // words the Dolby DAP operations write

    // From here to getAudioCapability the overrides just record and answer, and the void ones drop
    // the answer. The text passed is the method's own name, so op shows which method the stub
    // dispatched to, and a mix-up of two transaction codes with equal arguments still shows.
    void setADEnable(bool enable) override { seen("setADEnable", {enable ? 1 : 0}); }
    void setADAbsoluteVolume(int32_t value) override { seen("setADAbsoluteVolume", {int32_t(value)}); }
    void setAutoHOHEnable(bool enable) override { seen("setAutoHOHEnable", {enable ? 1 : 0}); }
    void setVDEnable(bool enable) override { seen("setVDEnable", {enable ? 1 : 0}); }
    void disconnect() override { seen("disconnect", {}); }
    // The signed volume is widened with its sign, so -3 is recorded as -3.
    void setAudioVolume(int32_t enSoundPath, int8_t volumn) override { seen("setAudioVolume", {int32_t(enSoundPath), int32_t(volumn)}); }
    int8_t getAudioVolume(int32_t volSrcType) override { return int8_t(seen("getAudioVolume", {int32_t(volSrcType)})); }
    int32_t checkAtvSoundSystem() override { return int32_t(seen("checkAtvSoundSystem", {})); }
    bool enableMute(int32_t enMuteType) override { return seen("enableMute", {int32_t(enMuteType)}) != 0; }
    bool disableMute(int32_t enMuteType) override { return seen("disableMute", {int32_t(enMuteType)}) != 0; }
    bool isMuteEnabled(int32_t enMuteType) override { return seen("isMuteEnabled", {int32_t(enMuteType)}) != 0; }
    int32_t setAtvMtsMode(int32_t mode) override { return int32_t(seen("setAtvMtsMode", {int32_t(mode)})); }
    int32_t getAtvMtsMode() override { return int32_t(seen("getAtvMtsMode", {})); }
    // No mode is stepped here. The double keeps no settings, so a getter returns answer whatever a
    // setter was given before; the simulated service is the one to use for reading values back.
    int16_t setToNextAtvMtsMode() override { return int16_t(seen("setToNextAtvMtsMode", {})); }
    bool setAtvSoundSystem(int32_t mode) override { return seen("setAtvSoundSystem", {int32_t(mode)}) != 0; }
    int32_t getAtvSoundSystem() override { return int32_t(seen("getAtvSoundSystem", {})); }
    int32_t setAtvInfo(int32_t infoType, int32_t config) override { return int32_t(seen("setAtvInfo", {int32_t(infoType), int32_t(config)})); }
    int32_t getAtvInfo() override { return int32_t(seen("getAtvInfo", {})); }
    void setDtvOutputMode(int32_t mode) override { seen("setDtvOutputMode", {int32_t(mode)}); }
    int32_t getDtvOutputMode() override { return int32_t(seen("getDtvOutputMode", {})); }
    bool setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) override { return seen("setMuteStatus", {int32_t(screenUnMuteTime), int32_t(eSrcType)}) != 0; }
    int32_t enableBasicSoundEffect(int32_t soundType, bool enable) override { return int32_t(seen("enableBasicSoundEffect", {int32_t(soundType), enable ? 1 : 0})); }
    int32_t getBasicSoundEffect(int32_t effectType) override { return int32_t(seen("getBasicSoundEffect", {int32_t(effectType)})); }
    void setInputLevel(int32_t src, int16_t level) override { seen("setInputLevel", {int32_t(src), int32_t(level)}); }
    int32_t getInputLevel(int32_t enAudioInputSource) override { return int32_t(seen("getInputLevel", {int32_t(enAudioInputSource)})); }
    void setDigitalOut(int32_t mode) override { seen("setDigitalOut", {int32_t(mode)}); }
    void setInputSource(int32_t src) override { seen("setInputSource", {int32_t(src)}); }
    int32_t getInputSource() override { return int32_t(seen("getInputSource", {})); }
    int32_t getAtvSoundMode() override { return int32_t(seen("getAtvSoundMode", {})); }
    int32_t enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType) override { return int32_t(seen("enableAdvancedSoundEffect", {int32_t(soundType), int32_t(subProcessType)})); }
    int32_t getAdvancedSoundEffect(int32_t advancedSoundParamType) override { return int32_t(seen("getAdvancedSoundEffect", {int32_t(advancedSoundParamType)})); }
    int16_t setSubWooferVolume(bool mute, int16_t value) override { return int16_t(seen("setSubWooferVolume", {mute ? 1 : 0, int32_t(value)})); }
    void setDebugMode(bool mode) override { seen("setDebugMode", {mode ? 1 : 0}); }
    bool setAmplifierMute(bool bmute) override { return seen("setAmplifierMute", {bmute ? 1 : 0}) != 0; }
    void setAmplifierEqualizerByMode(int equalizertype) override { seen("setAmplifierEqualizerByMode", {int32_t(equalizertype)}); }
    uint8_t setSoundParameter(const int32_t Type, const int16_t param1, const int16_t param2) override { return uint8_t(seen("setSoundParameter", {int32_t(Type), int32_t(param1), int32_t(param2)})); }
    int16_t getSoundParameter(const int32_t Type, const int16_t param1) override { return int16_t(seen("getSoundParameter", {int32_t(Type), int32_t(param1)})); }
    // The unsigned delay is recorded as int32 bits, so a test that sends 3000000000 must expect
    // -1294967296 in args.
    uint8_t setSpeakerDelay(uint32_t delay) override { return uint8_t(seen("setSpeakerDelay", {int32_t(delay)})); }
    uint8_t setSpdifDelay(uint32_t delay) override { return uint8_t(seen("setSpdifDelay", {int32_t(delay)})); }
    // These volumes are unsigned bytes, so 200 is recorded as 200 and doesn't turn negative as it
    // would through an int8_t.
    uint8_t setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2) override { return uint8_t(seen("setKtvMixModeVolume", {int32_t(VolType), int32_t(u8Vol1), int32_t(u8Vol2)})); }
    uint8_t enableKtvMixModeMute(int32_t VolType) override { return uint8_t(seen("enableKtvMixModeMute", {int32_t(VolType)})); }
    uint8_t disableKtvMixModeMute(int32_t VolType) override { return uint8_t(seen("disableKtvMixModeMute", {int32_t(VolType)})); }
    int16_t setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType) override { return int16_t(seen("setAudioCaptureSource", {int32_t(audioDeviceType), int32_t(audioType)})); }
    int16_t setOutputSourceInfo(int32_t eAudioPath, int32_t eSource) override { return int16_t(seen("setOutputSourceInfo", {int32_t(eAudioPath), int32_t(eSource)})); }
    int16_t setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2) override { return int16_t(seen("setKtvSoundInfo", {int32_t(ektvInfoType), int32_t(param1), int32_t(param2)})); }
    int32_t getKtvSoundInfo(int32_t ektvInfoType) override { return int32_t(seen("getKtvSoundInfo", {int32_t(ektvInfoType)})); }
    int32_t setKtvSoundTrack(int32_t enSoundMode) override { return int32_t(seen("setKtvSoundTrack", {int32_t(enSoundMode)})); }
    bool setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2) override { return seen("setCommonAudioInfo", {int32_t(eInfoType), int32_t(param1), int32_t(param2)}) != 0; }
    int32_t setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType) override { return int32_t(seen("setAudioSource", {int32_t(eInputSrc), int32_t(eAudioProcessType)})); }
    void setAudioLanguage1(int32_t enLanguage) override { seen("setAudioLanguage1", {int32_t(enLanguage)}); }
    void setAudioLanguage2(int32_t enLanguage) override { seen("setAudioLanguage2", {int32_t(enLanguage)}); }
    int32_t getAudioLanguage1() override { return int32_t(seen("getAudioLanguage1", {})); }
    int32_t getAudioLanguage2() override { return int32_t(seen("getAudioLanguage2", {})); }
    void setAutoVolume(bool enable) override { seen("setAutoVolume", {enable ? 1 : 0}); }
    bool getAutoVolume() override { return seen("getAutoVolume", {}) != 0; }
    uint8_t SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2) override { return uint8_t(seen("SetSNDDTSInfo", {int32_t(infoType), int32_t(param1), int32_t(param2)})); }
    uint32_t GetSNDAACInfo(int32_t infoType) override { return uint32_t(seen("GetSNDAACInfo", {int32_t(infoType)})); }
    uint8_t SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2) override { return uint8_t(seen("SetSNDAACInfo", {int32_t(infoType), int32_t(param1), int32_t(param2)})); }
    uint32_t GetSNDAC3Info(int32_t infoType) override { return uint32_t(seen("GetSNDAC3Info", {int32_t(infoType)})); }
    uint8_t SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2) override { return uint8_t(seen("SetSNDAC3Info", {int32_t(infoType), int32_t(param1), int32_t(param2)})); }
    uint32_t GetSNDAC3PInfo(int32_t infoType) override { return uint32_t(seen("GetSNDAC3PInfo", {int32_t(infoType)})); }
    uint8_t SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2) override { return uint8_t(seen("SetSNDAC3PInfo", {int32_t(infoType), int32_t(param1), int32_t(param2)})); }
    uint32_t GetSNDMpegInfo(int32_t infoType) override { return uint32_t(seen("GetSNDMpegInfo", {int32_t(infoType)})); }
    uint32_t GetMpegFrameCnt() override { return uint32_t(seen("GetMpegFrameCnt", {})); }
    // The answer is 64 bits wide, so values above 32 bits can be tested. For one beyond the
    // int64_t range, set the negative number with the same bits: -1 arrives as 0xFFFFFFFFFFFFFFFF.
    uint64_t GetAudioCommInfo(int32_t infoType) override { return uint64_t(seen("GetAudioCommInfo", {int32_t(infoType)})); }
    void SetInput() override { seen("SetInput", {}); }
    void StartDecode() override { seen("StartDecode", {}); }
    void StopDecode() override { seen("StopDecode", {}); }
    void SwitchAudioDSPSystem(int32_t eAudioDSPSystem) override { seen("SwitchAudioDSPSystem", {int32_t(eAudioDSPSystem)}); }
    void setAudioSpidifOutPut(int32_t eSpidif_output) override { seen("setAudioSpidifOutPut", {int32_t(eSpidif_output)}); }
    void setAudioHDMIOutPut(int32_t eHdmi_putput) override { seen("setAudioHDMIOutPut", {int32_t(eHdmi_putput)}); }
    void setAudioHDMITx_HDBypass(bool bByPassOnOff) override { seen("setAudioHDMITx_HDBypass", {bByPassOnOff ? 1 : 0}); }
    bool getAudioHDMITx_HDBypass() override { return seen("getAudioHDMITx_HDBypass", {}) != 0; }
    bool getAudioHDMITx_HDBypass_Capability() override { return seen("getAudioHDMITx_HDBypass_Capability", {}) != 0; }
    void setAudioSystemDelay(uint32_t u32Delay) override { seen("setAudioSystemDelay", {int32_t(u32Delay)}); }
    int8_t setDolbyDapMode(int32_t eDapMode) override { return int8_t(seen("setDolbyDapMode", {int32_t(eDapMode)})); }
    int32_t getDolbyDapMode() override { return int32_t(seen("getDolbyDapMode", {})); }
    int8_t setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting) override { return int8_t(seen("setDolbyDapUserParam", {int32_t(eDapUserParamType), int32_t(eDapUserParamSetting)})); }
    int32_t getDolbyDapUserParam(int32_t eDapUserParamType) override { return int32_t(seen("getDolbyDapUserParam", {int32_t(eDapUserParamType)})); }
    bool isEnableAdvancedSoundEffect(int32_t soundType) override { return seen("isEnableAdvancedSoundEffect", {int32_t(soundType)}) != 0; }
    int32_t setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) override { return int32_t(seen("setAC4DialogEnhance", {int32_t(de_gain), int32_t(eInputSrc)})); }
    int32_t getAC4DialogEnhance() override { return int32_t(seen("getAC4DialogEnhance", {})); }
    int32_t setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) override { return int32_t(seen("setAC4Presentation", {int32_t(pres_index), int32_t(eInputSrc)})); }
    uint32_t getDTSSRSTableSize() override { return uint32_t(seen("getDTSSRSTableSize", {})); }
    uint64_t getAudioCapability(int32_t audioCapabilityType) override { return uint64_t(seen("getAudioCapability", {int32_t(audioCapabilityType)})); }

    // The record is flattened behind the type, giving five words in args. Distinct values in the
    // four fields let a test notice two of them swapped on the way.
    int32_t setAudioOutput(int32_t t, AudioOutParameter p) override {
        return int32_t(seen("setAudioOutput", {t, p.spdifDelayTime, p.speakerDelayTime,
                                               p.spdifOutmodInUi, p.spdifOutmodActive}));
    }
    int32_t setBasicSoundEffect(int32_t t, DtvSoundEffect& ef) override {
        // Copied because ef refers to the caller's object, which need not outlive this call. Only
        // the type goes into args; the record is checked through effect.
        effect = ef;
        return int32_t(seen("setBasicSoundEffect", {t}));
    }
    int32_t setAdvancedSoundEffect(int32_t t, AdvancedSoundParam p) override {
        advanced = p;
        // The suffix tells this overload from the two-integer one below, which shares its name, so
        // op shows which of them the stub chose.
        return int32_t(seen("setAdvancedSoundEffect(record)", {t}));
    }
    int8_t setAdvancedSoundEffect(int32_t t, int32_t v) override {
        return int8_t(seen("setAdvancedSoundEffect", {t, v}));
    }
    int8_t exectueAmplifierExtendedCommand(int8_t sub, int32_t a, int32_t b, void* words,
                                           int32_t n) override {
        // n counts 32-bit words while keep() takes bytes: n = 3 stores 12 bytes. The word count,
        // not the byte count, goes into args.
        keep(words, size_t(n) * 4);
        return int8_t(seen("exectueAmplifierExtendedCommand", {sub, a, b, n}));
    }
    uint8_t CheckInputRequest(uint32_t* addr, uint32_t* bytes, uint8_t check) override {
        // The length arrives by pointer and is only read here, so the caller's *bytes is the same
        // after the call. It also goes into args as a plain number.
        keep(addr, *bytes);
        return uint8_t(seen("CheckInputRequest", {int32_t(*bytes), check}));
    }
    int8_t setAdvancedSoundEffectParameter(int32_t t, void* p, uint32_t n) override {
        // keep() must run before give(), since both work on p: the other way round, block would
        // hold the test's own writeBack instead of what arrived. This setter gives bytes back too,
        // so a test can follow the block in both directions.
        keep(p, n);
        give(p, n);
        return int8_t(seen("setAdvancedSoundEffectParameter", {t, int32_t(n)}));
    }
    int8_t getAdvancedSoundEffectParameter(int32_t t, void* p, uint32_t n) override {
        // What the buffer held on arrival is recorded before it is overwritten, so a test can
        // check the content a getter starts with as well as what comes back.
        keep(p, n);
        give(p, n);
        return int8_t(seen("getAdvancedSoundEffectParameter", {t, int32_t(n)}));
    }
    int32_t setParameter(String8& cmd, uint32_t* data) override {
        command = cmd.c_str();
        // The second word is the length of the whole block in bytes, the first two words included:
        // {3, 20, a, b, c} is five words and 20 bytes. No scalars are recorded, so args is empty
        // and the checks go through command and block.
        keep(data, data[1]);
        return int32_t(seen("setParameter", {}));
    }
    int32_t getParameter(String8& cmd, uint32_t* data) override {
        command = cmd.c_str();
        keep(data, data[1]);  // the buffer as the stub starts it
        give(data, data[1]);
        // Must come last: until here data[1] is the capacity that bounds both copies, and give()
        // may itself have overwritten it.
        data[1] = reportedSize;
        return int32_t(seen("getParameter", {}));
    }
    int8_t setDolbyDapParam(const Parcel& data, Parcel* reply) override {
        // Both Dolby DAP operations share dap(), so they differ here only in the name recorded.
        return dap("setDolbyDapParam", data, reply);
    }
    int8_t getDolbyDapParam(const Parcel& data, Parcel* reply) override {
        return dap("getDolbyDapParam", data, reply);
    }
    int32_t getAC4Presentation(void* p, uint32_t size, int32_t src) override {
        // The fixed block size is used, not the size argument, which is merely recorded. The
        // buffer must therefore hold kAC4PresentationBytes whatever size says.
        keep(p, IAudioManager::kAC4PresentationBytes);
        give(p, IAudioManager::kAC4PresentationBytes);
        return int32_t(seen("getAC4Presentation", {int32_t(size), src}));
    }
    // n counts table entries, so the byte length is n times the entry size; args receives the
    // entry count.
    bool getDTSSRSTable(void* p, uint32_t n) override {
        keep(p, n * IAudioManager::kDTSSRSTableEntryBytes);  // zeros, as the stub made them
        give(p, n * IAudioManager::kDTSSRSTableEntryBytes);
        return seen("getDTSSRSTable", {int32_t(n)}) != 0;
    }
    bool setDTSSRSTable(void* p, uint32_t n) override {
        // The table travels inwards only, so writeBack is left unused here even when it is set.
        keep(p, n * IAudioManager::kDTSSRSTableEntryBytes);
        return seen("setDTSSRSTable", {int32_t(n)}) != 0;
    }

private:
    // Takes the list by value so that it can be moved into args, and returns the full 64-bit
    // answer for the caller to narrow.
    int64_t seen(const char* name, std::vector<int32_t> a) {
        op = name;
        args = std::move(a);
        // Raised after op and args are stored, so a test that waits for the new count finds both
        // of them already in place.
        ++calls;
        return answer;
    }
    void keep(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        // An empty block may come with any pointer, so it is set to null and the empty range is
        // assigned. block is then empty instead of keeping the previous bytes.
        if (n == 0) b = nullptr;
        block.assign(b, b + n);
    }
    void give(void* p, size_t n) {
        // Copies the smaller of the two lengths: 4 bytes of writeBack change the first 4 of a
        // 16-byte buffer and leave 12 as they were, and 20 bytes are cut to 16. With writeBack
        // empty the buffer is untouched.
        if (!writeBack.empty()) std::memcpy(p, writeBack.data(), std::min(n, writeBack.size()));
    }
    // Reads whole words from the parcel's current position to its end, so args holds as many as
    // the caller packed; a rest of under four bytes is ignored. The loop ends because each read
    // moves the position on by four.
    int8_t dap(const char* name, const Parcel& data, Parcel* reply) {
        std::vector<int32_t> words;
        while (data.dataAvail() >= 4) words.push_back(data.readInt32());
        for (int32_t w : dapReply) reply->writeInt32(w);
        return int8_t(seen(name, words));
    }
};

// Receives events as the facade would, straight from the callback stub.
class ClientDouble : public BnAudioManagerClient {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> l(lock);
        // The leading 1 marks this event and a 2 the volume event, so one list keeps their order
        // across both kinds. PostEvent_Template(5, 6, 7) is stored as {1, 5, 6, 7}.
        seen.push_back({1, a, b, c});
    }
    void PostEvent_ApSetVolume(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> l(lock);
        seen.push_back({2, a, b, c});
    }
    // Callbacks can arrive on binder threads, so a test must hold this lock while it reads seen.
    std::mutex lock;
    std::vector<std::vector<int32_t>> seen;
};

// Hands each client a fresh operations double behind its own tap.
class ServiceDouble : public BnAudioManagerService {
public:
    sp<IAudioManager> connect(const sp<IAudioManagerClient>& client) override {
        std::lock_guard<std::mutex> l(lock);
        // The three lists grow together under the lock, so the same index in clients, ops and taps
        // belongs to the same connect call.
        clients.push_back(client);
        sp<AudioOpsDouble> o = new AudioOpsDouble();
        sp<lumo::test::WireTap> tap = new lumo::test::WireTap(o);
        ops.push_back(o);
        taps.push_back(tap);
        // The tap is returned rather than the double, so the client's calls go by way of it. A
        // test reaches the double itself through ops.
        return interface_cast<IAudioManager>(tap);
    }
    std::mutex lock;
    std::vector<sp<IAudioManagerClient>> clients;
    // These strong references keep each double alive after its client has let go, so its records
    // can still be checked after a disconnect.
    std::vector<sp<AudioOpsDouble>> ops;
    std::vector<sp<lumo::test::WireTap>> taps;
};

}  // namespace audiotest
