// Simulated audio service "tarvo.AudioManager": one sound state shared by
// every connection (volumes, mutes, ATV sound, effects, outputs, languages,
// decoder settings, parameter blocks, the DTS/SRS table); each connect hands
// out a session of its own. Setters store, getters read back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <audiomanager/AudioManager.h>
#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>
#include <audiomanager/IAudioManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

// Gets "AudioManager CONNECT" / "AudioManager DISCONNECT" (tvsim's trace).
using AudioTrace = std::function<void(const char* line)>;

// Holds what the sessions share. It is reference counted: the service and each session keep a
// strong pointer, so it lives until the last of them is gone. The members are public and do no
// locking of their own; whoever touches one must hold the lock.
class AudioState : public android::RefBase {
public:
    AudioState();

    // What one value belongs to; with an index (sound path, mute type,
    // source, info type...) it names one stored setting.
    enum Setting : int32_t {
        // The numbers serve only as the first half of a key in the values map, so kVolume and
        // kMute may both use index 0 without meeting. Settings that need no index use 0, and
        // kAtvInfo and kInputSource also use -1 for an extra value.
        kVolume, kMute, kMuteStatus, kAtvInfo, kAtvMtsMode, kAtvSoundSystem, kDtvOutputMode,
        kInputLevel, kDigitalOut, kInputSource, kDebugMode, kBasicEffectOn, kAdvancedEffectOn,
        kAdvancedEffectValue, kSubWoofer, kAmplifierMute, kAmplifierEq, kSoundParameter,
        kSpeakerDelay, kSpdifDelay, kKtvVolume, kKtvMute, kCaptureSource, kOutputSource,
        kKtvSoundInfo, kKtvSoundTrack, kCommonInfo, kAudioSource, kLanguage, kAutoVolume,
        kAdEnable, kAdVolume, kHohEnable, kVdEnable, kDtsInfo, kAacInfo, kAc3Info, kAc3pInfo,
        kDspSystem, kSpdifOutput, kHdmiOutput, kHdBypass, kSystemDelay, kDapMode,
        kDapUserParam, kDapParam, kAc4DialogGain, kAc4Presentation,
    };

    // Guards the data members below. It is not recursive, so code that holds it must not call a
    // session's get or put.
    android::Mutex lock;
    // Keyed by setting and index. 64-bit values hold flags, signed numbers and full uint32_t ones
    // without loss, and the 64-bit index has room for the packed key of setSoundParameter. A
    // missing key means that the setting was never stored.
    std::map<std::pair<int32_t, int64_t>, int64_t> values;
    // Starts zeroed, so each basic effect reads 0 until a record is set.
    DtvSoundEffect basicEffect{};
    // Structs from one overload of setAdvancedSoundEffect; the integers of the other go into the
    // values map.
    std::map<int32_t, AdvancedSoundParam> advancedEffects;
    std::map<int32_t, AudioOutParameter> outputs;
    // Copies of the callers' bytes by parameter type, each with the length it was set with.
    std::map<int32_t, std::vector<uint8_t>> advancedParameterBlocks;
    // Blocks are kept with their two header words, so the payload starts at element 2.
    std::map<std::string, std::vector<uint32_t>> commandBlocks;  // setParameter, by command
    // An entry's position equals its table index, and setDTSSRSTable relies on that. Its size does
    // not change after construction, only the values inside.
    std::vector<DTSSRSTableEntries_t> dtsTable;
    std::vector<int32_t> amplifierWords;  // last extended command's block
    uint64_t inputBytes = 0;              // delivered through CheckInputRequest
    // While this is false, the start time below is out of date and must not be used.
    bool decoding = false;
    // A reading of the wrapping 32-bit millisecond clock, so elapsed time has to be taken as an
    // unsigned 32-bit difference.
    uint32_t decodeStartMs = 0;

    // Largest block kept for one advanced-parameter type or one command.
    static constexpr uint32_t kMaxBlockBytes = 4096;
    // Most settings, and most records or blocks of one kind, kept at once: a
    // new key beyond them is not stored.
    static constexpr size_t kMaxValues = 4096;
    // Applies to each of the four record and block maps separately. With 4096 bytes for the
    // largest block, 64 entries keep one block map's data to 256 KiB.
    static constexpr size_t kMaxRecords = 64;
    // Largest single delivery CheckInputRequest accepts.
    static constexpr uint32_t kMaxInputBytes = 1 << 20;
};

// One client's connection. Apart from the client and the trace function it has no data of its own,
// so two sessions give the same answers. Binder may run calls on several threads at once; the
// state's lock protects the shared values and mLock the client pointer, and no method holds both.
class AudioSession : public android::BnAudioManager {
public:
    // The state must not be null, as the methods use it without a check. Leaving out the trace
    // function turns tracing off.
    AudioSession(const android::sp<AudioState>& state,
                 const android::sp<android::IAudioManagerClient>& client,
                 const AudioTrace& trace = {});

    void setADEnable(bool enable) override;
    void setADAbsoluteVolume(int32_t value) override;
    void setAutoHOHEnable(bool enable) override;
    void setVDEnable(bool enable) override;
    // May be called again; a repeat only writes another trace line.
    void disconnect() override;
    void setAudioVolume(int32_t enSoundPath, int8_t volumn) override;
    int8_t getAudioVolume(int32_t volSrcType) override;
    int32_t checkAtvSoundSystem() override;
    bool enableMute(int32_t enMuteType) override;
    bool disableMute(int32_t enMuteType) override;
    bool isMuteEnabled(int32_t enMuteType) override;
    int32_t setAtvMtsMode(int32_t mode) override;
    int32_t getAtvMtsMode() override;
    // Returns the mode it moved to, or 0 without storing anything when no entry can be made.
    int16_t setToNextAtvMtsMode() override;
    bool setAtvSoundSystem(int32_t mode) override;
    int32_t getAtvSoundSystem() override;
    int32_t setAtvInfo(int32_t infoType, int32_t config) override;
    int32_t getAtvInfo() override;
    int32_t setAudioOutput(int32_t outputType, AudioOutParameter param) override;
    void setDtvOutputMode(int32_t mode) override;
    int32_t getDtvOutputMode() override;
    bool setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) override;
    int32_t enableBasicSoundEffect(int32_t soundType, bool enable) override;
    int32_t setBasicSoundEffect(int32_t soundEffectType, DtvSoundEffect& ef) override;
    int32_t getBasicSoundEffect(int32_t effectType) override;
    void setInputLevel(int32_t src, int16_t level) override;
    int32_t getInputLevel(int32_t enAudioInputSource) override;
    void setDigitalOut(int32_t mode) override;
    void setInputSource(int32_t src) override;
    int32_t getInputSource() override;
    int32_t getAtvSoundMode() override;
    int32_t enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType) override;
    // Answers NO_MEMORY when a new type finds the map full.
    int32_t setAdvancedSoundEffect(int32_t advancedSoundParamType, AdvancedSoundParam advancedSoundParameterVo) override;
    int32_t getAdvancedSoundEffect(int32_t advancedSoundParamType) override;
    int16_t setSubWooferVolume(bool mute, int16_t value) override;
    void setDebugMode(bool mode) override;
    // param3Size is a number of 32-bit words.
    int8_t exectueAmplifierExtendedCommand(int8_t subCmd, int32_t param1, int32_t param2, void* param3, int32_t param3Size) override;
    bool setAmplifierMute(bool bmute) override;
    void setAmplifierEqualizerByMode(int equalizertype) override;
    uint8_t setSoundParameter(const int32_t Type, const int16_t param1, const int16_t param2) override;
    int16_t getSoundParameter(const int32_t Type, const int16_t param1) override;
    uint8_t setSpeakerDelay(uint32_t delay) override;
    uint8_t setSpdifDelay(uint32_t delay) override;
    uint8_t setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2) override;
    uint8_t enableKtvMixModeMute(int32_t VolType) override;
    uint8_t disableKtvMixModeMute(int32_t VolType) override;
    int16_t setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType) override;
    int16_t setOutputSourceInfo(int32_t eAudioPath, int32_t eSource) override;
    int16_t setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2) override;
    int32_t getKtvSoundInfo(int32_t ektvInfoType) override;
    int32_t setKtvSoundTrack(int32_t enSoundMode) override;
    bool setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2) override;
    int32_t setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType) override;
    void setAudioLanguage1(int32_t enLanguage) override;
    void setAudioLanguage2(int32_t enLanguage) override;
    int32_t getAudioLanguage1() override;
    int32_t getAudioLanguage2() override;
    void setAutoVolume(bool enable) override;
    bool getAutoVolume() override;
    uint8_t SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2) override;
    uint32_t GetSNDAACInfo(int32_t infoType) override;
    uint8_t SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2) override;
    uint32_t GetSNDAC3Info(int32_t infoType) override;
    uint8_t SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2) override;
    uint32_t GetSNDAC3PInfo(int32_t infoType) override;
    uint8_t SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2) override;
    uint32_t GetSNDMpegInfo(int32_t infoType) override;
    uint32_t GetMpegFrameCnt() override;
    uint64_t GetAudioCommInfo(int32_t infoType) override;
    // Only reads the byte count behind the second pointer; the first pointer is not used.
    uint8_t CheckInputRequest(uint32_t* pU32WrtAddr, uint32_t* pU32WrtBytes, uint8_t bCheck) override;
    void SetInput() override;
    void StartDecode() override;
    void StopDecode() override;
    void SwitchAudioDSPSystem(int32_t eAudioDSPSystem) override;
    void setAudioSpidifOutPut(int32_t eSpidif_output) override;
    void setAudioHDMIOutPut(int32_t eHdmi_putput) override;
    void setAudioHDMITx_HDBypass(bool bByPassOnOff) override;
    bool getAudioHDMITx_HDBypass() override;
    bool getAudioHDMITx_HDBypass_Capability() override;
    int8_t setAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size) override;
    int8_t getAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size) override;
    int32_t setParameter(android::String8& cmd, uint32_t* pData) override;
    // pData must have room for the two header words, with the buffer's size in bytes in the second
    // one when the call is made.
    int32_t getParameter(android::String8& cmd, uint32_t* pData) override;
    void setAudioSystemDelay(uint32_t u32Delay) override;
    int8_t setDolbyDapMode(int32_t eDapMode) override;
    int32_t getDolbyDapMode() override;
    int8_t setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting) override;
    int32_t getDolbyDapUserParam(int32_t eDapUserParamType) override;
    // Works on the parcels directly, so the implementation fixes the layout of request and reply.
    // A null reply is allowed, and the value is then stored without an answer.
    int8_t setDolbyDapParam(const android::Parcel& data, android::Parcel* reply) override;
    int8_t getDolbyDapParam(const android::Parcel& data, android::Parcel* reply) override;
    bool isEnableAdvancedSoundEffect(int32_t soundType) override;
    // Differs from the struct overload in its return type too: 1 means success here, and 0 does
    // there.
    int8_t setAdvancedSoundEffect(int32_t advancedSoundParamType, int32_t advancedSoundParameterVo) override;
    int32_t setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) override;
    int32_t getAC4DialogEnhance() override;
    int32_t setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) override;
    int32_t getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc) override;
    uint32_t getDTSSRSTableSize() override;
    // The buffer must have room for number entries, or for the whole table if that is smaller.
    bool getDTSSRSTable(void* pDTSSRSTable, uint32_t number) override;
    bool setDTSSRSTable(void* pDTSSRSTable, uint32_t number) override;
    uint64_t getAudioCapability(int32_t audioCapabilityType) override;

private:
    // The fallback is used only when the key is missing; a stored 0 is returned as 0.
    int64_t get(AudioState::Setting s, int64_t index, int64_t fallback = 0);
    // Gives no sign when the limit on stored settings keeps a new key out.
    void put(AudioState::Setting s, int64_t index, int64_t value);

    // Set once in the constructor and never changed, so reading the pointer itself needs no lock.
    android::sp<AudioState> mState;
    // Guards mClient only.
    android::Mutex mLock;
    // Keeps a strong reference to the client.
    android::sp<android::IAudioManagerClient> mClient;  // until disconnect
    AudioTrace mTrace;
};

// Makes the one state when it is constructed and passes it to each session. The sessions hold it
// themselves, so they keep working if the service object goes first.
class AudioService : public android::BnAudioManagerService {
public:
    // The trace function is moved in here and copied into each session, so both ends of a
    // connection report to the same place.
    explicit AudioService(AudioTrace trace = {})
        : mState(new AudioState()), mTrace(std::move(trace)) {}
    android::sp<android::IAudioManager> connect(
        const android::sp<android::IAudioManagerClient>& client) override;

private:
    android::sp<AudioState> mState;
    AudioTrace mTrace;
};

}  // namespace tvsim
