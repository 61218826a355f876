// Client facade of the audio service "tarvo.AudioManager".
#pragma once

#include <cstddef>
#include <cstdint>

#include <audiomanager/AudioManagerTypeDefine.h>
#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>
#include <audiomanager/IAudioManagerService.h>
#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <utils/Mutex.h>

// Kind of a DTS/SRS table entry's value.
enum EN_SRS_TableEntryType : int32_t {
    // The int32_t base keeps the field at 4 bytes, as the offsets asserted below need. The numbers
    // travel raw inside the entry, so changing one changes the wire format.
    E_SRS_ENTRY_TYPE_INT = 0,
    E_SRS_ENTRY_TYPE_BOOL = 1,
    E_SRS_ENTRY_TYPE_ENUM = 2,
    E_SRS_ENTRY_TYPE_NULL = 3,
};

// One entry of the DTS/SRS settings table; travels as its raw 72 bytes.
struct DTSSRSTableEntries_t {
    // Takes bytes 0 to 49. The next field needs 4-byte alignment, so two padding bytes follow and
    // it starts at 52; the padding is part of the 72 bytes that travel, so clear the whole entry
    // before filling it.
    char ptrTableEntryname[50];
    EN_SRS_TableEntryType enTableEntrytype;
    uint32_t u32MaxTableEntryValue;
    uint32_t u32MinTableEntryValue;
    uint32_t u32TableEntryValue;
    // The two 16-bit indexes close the entry without tail padding: 50 + 2 padding + 4 * 4 + 2 * 2
    // = 72.
    uint16_t u16TableEntryIndex;
    uint16_t u16DependingIndex;
};

// These checks stop the build if a changed field, type or packing option moves the layout, which
// would otherwise only show as wrong values at the other end.
static_assert(sizeof(DTSSRSTableEntries_t) == 72, "DTSSRSTableEntries_t layout");
static_assert(offsetof(DTSSRSTableEntries_t, enTableEntrytype) == 52, "DTSSRSTableEntries_t layout");
static_assert(offsetof(DTSSRSTableEntries_t, u32MaxTableEntryValue) == 56,
              "DTSSRSTableEntries_t layout");
static_assert(offsetof(DTSSRSTableEntries_t, u32TableEntryValue) == 64,
              "DTSSRSTableEntries_t layout");
static_assert(offsetof(DTSSRSTableEntries_t, u16TableEntryIndex) == 68,
              "DTSSRSTableEntries_t layout");
static_assert(offsetof(DTSSRSTableEntries_t, u16DependingIndex) == 70,
              "DTSSRSTableEntries_t layout");
// Ties the struct to the size the interface uses for one entry, so neither can change alone.
static_assert(sizeof(DTSSRSTableEntries_t) == android::IAudioManager::kDTSSRSTableEntryBytes,
              "one entry on the wire");

namespace android {

// Receives the facade's events in the application. All three methods are pure, so an
// implementation has to define each one, even for events it ignores. RefBase is a virtual base, so
// a class that also reaches it by another path still has one reference count.
class AudioManagerListener : virtual public RefBase {
public:
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// Plays two roles in one object: the callback stub that the service sends events to, and the
// recipient told when a watched binder dies. The session and listener belong to each facade, while
// the service pointer, its death notifier and the mutex are static and shared by all facades in
// the process. The common connection code reaches these members through Pattern.
class AudioManager : public BnAudioManagerClient, public IBinder::DeathRecipient {
    // Declared early because the alias below names it before its definition at the end of the
    // class.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // The way for outside code to get a facade, since the constructor is private. Test the result
    // for null before use, as the stub table does.
    static sp<AudioManager> connect();
    void disconnect();
    status_t setListener(const sp<AudioManagerListener>& listener);

    // Audio operations: each forwards to the service, or answers its default
    // without a transaction when the facade holds no interface.
    void setADEnable(bool enable);
    void setADAbsoluteVolume(int32_t value);
    void setAutoHOHEnable(bool enable);
    void setVDEnable(bool enable);
    // The volume is a signed 8-bit value, so a larger int is narrowed on the way in: 200 arrives
    // as -56.
    void setAudioVolume(int32_t enSoundPath, int8_t volumn);
    int8_t getAudioVolume(int32_t volSrcType);
    int32_t checkAtvSoundSystem();
    bool enableMute(int32_t enMuteType);
    bool disableMute(int32_t enMuteType);
    bool isMuteEnabled(int32_t enMuteType);
    int32_t setAtvMtsMode(int32_t mode);
    int32_t getAtvMtsMode();
    int16_t setToNextAtvMtsMode();
    bool setAtvSoundSystem(int32_t mode);
    int32_t getAtvSoundSystem();
    int32_t setAtvInfo(int32_t infoType, int32_t config);
    int32_t getAtvInfo();
    int32_t setAudioOutput(int32_t outputType, AudioOutParameter param);
    void setDtvOutputMode(int32_t mode);
    int32_t getDtvOutputMode();
    bool setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType);
    int32_t enableBasicSoundEffect(int32_t soundType, bool enable);
    // The effect is taken by non-const reference, so it needs a named object; a temporary does not
    // bind.
    int32_t setBasicSoundEffect(int32_t soundEffectType, DtvSoundEffect& ef);
    int32_t getBasicSoundEffect(int32_t effectType);
    void setInputLevel(int32_t src, int16_t level);
    int32_t getInputLevel(int32_t enAudioInputSource);
    void setDigitalOut(int32_t mode);
    void setInputSource(int32_t src);
    int32_t getInputSource();
    int32_t getAtvSoundMode();
    int32_t enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType);
    // Overloaded with a version further down whose second argument is an int32_t. The type of that
    // argument alone picks the overload, and so also whether the result is an int32_t or an
    // int8_t.
    int32_t setAdvancedSoundEffect(int32_t advancedSoundParamType, AdvancedSoundParam advancedSoundParameterVo);
    int32_t getAdvancedSoundEffect(int32_t advancedSoundParamType);
    int16_t setSubWooferVolume(bool mute, int16_t value);
    void setDebugMode(bool mode);
    // param3 is untyped, so param3Size is the only statement of how long the buffer is, and the
    // two must agree.
    int8_t exectueAmplifierExtendedCommand(int8_t subCmd, int32_t param1, int32_t param2, void* param3, int32_t param3Size);
    bool setAmplifierMute(bool bmute);
    void setAmplifierEqualizerByMode(int equalizertype);
    uint8_t setSoundParameter(const int32_t Type, const int16_t param1, const int16_t param2);
    int16_t getSoundParameter(const int32_t Type, const int16_t param1);
    uint8_t setSpeakerDelay(uint32_t delay);
    uint8_t setSpdifDelay(uint32_t delay);
    // Both volumes are 8-bit and unsigned, so 256 wraps to 0.
    uint8_t setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2);
    uint8_t enableKtvMixModeMute(int32_t VolType);
    uint8_t disableKtvMixModeMute(int32_t VolType);
    int16_t setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType);
    int16_t setOutputSourceInfo(int32_t eAudioPath, int32_t eSource);
    int16_t setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2);
    int32_t getKtvSoundInfo(int32_t ektvInfoType);
    int32_t setKtvSoundTrack(int32_t enSoundMode);
    bool setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2);
    int32_t setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType);
    void setAudioLanguage1(int32_t enLanguage);
    void setAudioLanguage2(int32_t enLanguage);
    int32_t getAudioLanguage1();
    int32_t getAudioLanguage2();
    void setAutoVolume(bool enable);
    bool getAutoVolume();
    uint8_t SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2);
    uint32_t GetSNDAACInfo(int32_t infoType);
    uint8_t SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2);
    uint32_t GetSNDAC3Info(int32_t infoType);
    uint8_t SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2);
    uint32_t GetSNDAC3PInfo(int32_t infoType);
    uint8_t SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2);
    uint32_t GetSNDMpegInfo(int32_t infoType);
    uint32_t GetMpegFrameCnt();
    // Unlike the 32-bit getters around it, this one returns 64 bits; keeping the result in a
    // uint32_t loses the upper half.
    uint64_t GetAudioCommInfo(int32_t infoType);
    uint8_t CheckInputRequest(uint32_t* pU32WrtAddr, uint32_t* pU32WrtBytes, uint8_t bCheck);
    void SetInput();
    void StartDecode();
    void StopDecode();
    void SwitchAudioDSPSystem(int32_t eAudioDSPSystem);
    void setAudioSpidifOutPut(int32_t eSpidif_output);
    void setAudioHDMIOutPut(int32_t eHdmi_putput);
    void setAudioHDMITx_HDBypass(bool bByPassOnOff);
    bool getAudioHDMITx_HDBypass();
    bool getAudioHDMITx_HDBypass_Capability();
    int8_t setAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size);
    int8_t getAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size);
    // cmd is a non-const reference, so a String8 made in the call itself does not compile; name it
    // first. pData comes without a length, so the signature does not tell how many words it must
    // hold.
    int32_t setParameter(String8& cmd, uint32_t* pData);
    int32_t getParameter(String8& cmd, uint32_t* pData);
    void setAudioSystemDelay(uint32_t u32Delay);
    int8_t setDolbyDapMode(int32_t eDapMode);
    int32_t getDolbyDapMode();
    int8_t setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting);
    int32_t getDolbyDapUserParam(int32_t eDapUserParamType);
    // The parcels are the caller's own, and the result comes back in two places: the int8_t and
    // whatever is put into reply.
    int8_t setDolbyDapParam(const Parcel& data, Parcel* reply);
    int8_t getDolbyDapParam(const Parcel& data, Parcel* reply);
    bool isEnableAdvancedSoundEffect(int32_t soundType);
    int8_t setAdvancedSoundEffect(int32_t advancedSoundParamType, int32_t advancedSoundParameterVo);
    int32_t setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc);
    int32_t getAC4DialogEnhance();
    int32_t setAC4Presentation(uint32_t pres_index, int32_t eInputSrc);
    int32_t getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc);
    uint32_t getDTSSRSTableSize();
    // The pointer carries no length, so the array must have room for number entries: 10 entries
    // take 720 bytes.
    bool getDTSSRSTable(DTSSRSTableEntries_t* pDTSSRSTable, uint32_t number);
    bool setDTSSRSTable(DTSSRSTableEntries_t* pDTSSRSTable, uint32_t number);
    uint64_t getAudioCapability(int32_t audioCapabilityType);

    // Events from the service (callback stub, binder thread).
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Raised by binderDied; never travels.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // who is a weak reference: it can be compared with a known binder, but has to be promoted,
    // with a null check, before it is used as an object.
    void binderDied(const wp<IBinder>& who) override;

    // Runs when the last strong reference goes. Keep facades in sp<> and do not delete one by
    // hand, as its lifetime is counted by RefBase.
    ~AudioManager() override;

private:
    // Private, so that a facade cannot be made on the stack or outside the reference count;
    // Pattern::create() may call it because a nested class has access to private members.
    AudioManager() = default;

    // Static like the two pointers below it: a lock held per facade would not keep two facades
    // from changing them at the same time.
    static Mutex mLock;
    static sp<IAudioManagerService> mAudioManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    lumo::GuardedInterface<IAudioManager> mAudioManager;
    // A strong reference, so the listener lives at least as long as it is set here. A listener
    // that itself holds an sp<> to the facade forms a cycle, and neither is freed until one side
    // lets go.
    sp<AudioManagerListener> mListener;

    // Tells the shared ClientPattern code which types this library uses and where its state lives.
    // The accessors return references, so that code can replace the pointers in place; those for
    // the service, notifier and lock reach statics, while iface() and listener() need the facade
    // they are to work on.
    struct Pattern {
        using Facade = AudioManager;
        using Service = IAudioManagerService;
        using Interface = IAudioManager;
        using Listener = AudioManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mAudioManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mAudioManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // The new object goes straight into an sp<>, so it is counted from the start.
        static sp<Facade> create() { return new AudioManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
