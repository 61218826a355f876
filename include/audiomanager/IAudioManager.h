// Operations interface of the audio service.
#pragma once

#include <audiomanager/AudioManagerTypeDefine.h>
#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <utils/String8.h>

namespace android {

// Defines how a client calls the audio service across processes through binder. IAudioManager
// states the operations, BpAudioManager implements them on the client side on top of a remote
// binder, and BnAudioManager receives the transactions in the service, where a subclass supplies
// the operations themselves. A remote call thus runs from a proxy method through a Parcel to
// onTransact and on to that subclass, and a result comes back in the reply. Both sides have to
// agree on transaction codes, on the order of values in the Parcel and on the block sizes given
// here as constants.
class IAudioManager : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the interface descriptor, asInterface() and the constructor and destructor. They
    // need one matching IMPLEMENT_META_INTERFACE in a source file, or linking fails.
    DECLARE_META_INTERFACE(AudioManager);

    // Longest command of setParameter / getParameter.
    static constexpr size_t kParameterCommandMaxLength = 63;
    // Smallest parameter block: version, size and one payload word.
    static constexpr uint32_t kParameterBlockMinBytes = 12;
    // Largest block the stub of getParameter exchanges, header included.
    static constexpr uint32_t kParameterBlockMaxBytes = 256;
    // Size of the AC4 presentation block, both ways.
    static constexpr size_t kAC4PresentationBytes = 324;
    // Size of one DTS/SRS table entry.
    static constexpr size_t kDTSSRSTableEntryBytes = 72;
    // Most DTS/SRS table entries one call of the stubs carries.
    static constexpr uint32_t kDTSSRSTableMaxEntries = 1024;

    // Each operation from here on is pure virtual, so a new one has to be overridden in
    // BpAudioManager and in the service's subclass of BnAudioManager before either can be
    // instantiated, and it needs its own case in onTransact.
    virtual void setADEnable(bool enable) = 0;
    virtual void setADAbsoluteVolume(int32_t value) = 0;
    virtual void setAutoHOHEnable(bool enable) = 0;
    virtual void setVDEnable(bool enable) = 0;
    virtual void disconnect() = 0;
    // The volume is a signed 8-bit number, so a wider value is narrowed at the call before any
    // code here sees it: 200 arrives as -56. Callers must bring it into -128 to 127 first.
    virtual void setAudioVolume(int32_t enSoundPath, int8_t volumn) = 0;
    virtual int8_t getAudioVolume(int32_t volSrcType) = 0;
    virtual int32_t checkAtvSoundSystem() = 0;
    virtual bool enableMute(int32_t enMuteType) = 0;
    virtual bool disableMute(int32_t enMuteType) = 0;
    virtual bool isMuteEnabled(int32_t enMuteType) = 0;
    virtual int32_t setAtvMtsMode(int32_t mode) = 0;
    virtual int32_t getAtvMtsMode() = 0;
    virtual int16_t setToNextAtvMtsMode() = 0;
    virtual bool setAtvSoundSystem(int32_t mode) = 0;
    virtual int32_t getAtvSoundSystem() = 0;
    virtual int32_t setAtvInfo(int32_t infoType, int32_t config) = 0;
    virtual int32_t getAtvInfo() = 0;
    // The record is passed by value, 16 bytes, so the implementation works on its own copy and the
    // caller's record stays as it was.
    virtual int32_t setAudioOutput(int32_t outputType, AudioOutParameter param) = 0;
    virtual void setDtvOutputMode(int32_t mode) = 0;
    virtual int32_t getDtvOutputMode() = 0;
    virtual bool setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) = 0;
    virtual int32_t enableBasicSoundEffect(int32_t soundType, bool enable) = 0;
    // Takes the record by non-const reference, unlike the by-value records of setAudioOutput and
    // setAdvancedSoundEffect. The caller therefore needs a named DtvSoundEffect, not a temporary,
    // and the signature does not promise that it stays unchanged.
    virtual int32_t setBasicSoundEffect(int32_t soundEffectType, DtvSoundEffect& ef) = 0;
    // Answers a single integer for one effect type, not a DtvSoundEffect, so the record given to
    // setBasicSoundEffect cannot be read back as a whole with one call.
    virtual int32_t getBasicSoundEffect(int32_t effectType) = 0;
    // The level goes in as 16 bits while getInputLevel answers 32, so a value above 32767 is
    // already cut at this call.
    virtual void setInputLevel(int32_t src, int16_t level) = 0;
    virtual int32_t getInputLevel(int32_t enAudioInputSource) = 0;
    virtual void setDigitalOut(int32_t mode) = 0;
    virtual void setInputSource(int32_t src) = 0;
    virtual int32_t getInputSource() = 0;
    virtual int32_t getAtvSoundMode() = 0;
    virtual int32_t enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType) = 0;
    // One of two overloads told apart by the second argument. An AdvancedSoundParam selects this
    // one, which copies 448 bytes and answers int32_t; a plain integer, as in
    // setAdvancedSoundEffect(3, 5), selects the later one, which answers int8_t.
    virtual int32_t setAdvancedSoundEffect(int32_t advancedSoundParamType, AdvancedSoundParam advancedSoundParameterVo) = 0;
    virtual int32_t getAdvancedSoundEffect(int32_t advancedSoundParamType) = 0;
    virtual int16_t setSubWooferVolume(bool mute, int16_t value) = 0;
    virtual void setDebugMode(bool mode) = 0;
    // An address means nothing in another process, so the bytes behind param3 have to be copied,
    // and param3Size is the only thing here that tells how many there are. It is signed, unlike
    // the uint32_t sizes of the other buffer operations, so a negative value can reach the
    // implementation.
    virtual int8_t exectueAmplifierExtendedCommand(int8_t subCmd, int32_t param1, int32_t param2, void* param3, int32_t param3Size) = 0;
    virtual bool setAmplifierMute(bool bmute) = 0;
    virtual void setAmplifierEqualizerByMode(int equalizertype) = 0;
    // The const on these by-value parameters is not part of the function's type; it only binds a
    // function body that repeats it. An override without it still matches.
    virtual uint8_t setSoundParameter(const int32_t Type, const int16_t param1, const int16_t param2) = 0;
    virtual int16_t getSoundParameter(const int32_t Type, const int16_t param1) = 0;
    virtual uint8_t setSpeakerDelay(uint32_t delay) = 0;
    virtual uint8_t setSpdifDelay(uint32_t delay) = 0;
    // Both volumes are unsigned 8-bit numbers from 0 to 255. A wider argument wraps, so 256
    // arrives as 0.
    virtual uint8_t setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2) = 0;
    virtual uint8_t enableKtvMixModeMute(int32_t VolType) = 0;
    virtual uint8_t disableKtvMixModeMute(int32_t VolType) = 0;
    virtual int16_t setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType) = 0;
    virtual int16_t setOutputSourceInfo(int32_t eAudioPath, int32_t eSource) = 0;
    virtual int16_t setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2) = 0;
    virtual int32_t getKtvSoundInfo(int32_t ektvInfoType) = 0;
    virtual int32_t setKtvSoundTrack(int32_t enSoundMode) = 0;
    virtual bool setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2) = 0;
    virtual int32_t setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType) = 0;
    virtual void setAudioLanguage1(int32_t enLanguage) = 0;
    virtual void setAudioLanguage2(int32_t enLanguage) = 0;
    virtual int32_t getAudioLanguage1() = 0;
    virtual int32_t getAudioLanguage2() = 0;
    virtual void setAutoVolume(bool enable) = 0;
    virtual bool getAutoVolume() = 0;
    // Has no matching getter in this interface, unlike the AAC, AC3 and AC3P pairs below; for Mpeg
    // it is the reverse, with getters but no setter.
    virtual uint8_t SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2) = 0;
    virtual uint32_t GetSNDAACInfo(int32_t infoType) = 0;
    virtual uint8_t SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2) = 0;
    virtual uint32_t GetSNDAC3Info(int32_t infoType) = 0;
    virtual uint8_t SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2) = 0;
    virtual uint32_t GetSNDAC3PInfo(int32_t infoType) = 0;
    virtual uint8_t SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2) = 0;
    virtual uint32_t GetSNDMpegInfo(int32_t infoType) = 0;
    virtual uint32_t GetMpegFrameCnt() = 0;
    // The answer is 64 bits wide, unlike the 32-bit Get calls above. Storing it in a uint32_t
    // drops the upper half.
    virtual uint64_t GetAudioCommInfo(int32_t infoType) = 0;
    // The two pointers let the implementation hand back values beside the uint8_t result, so the
    // caller supplies the storage for both.
    virtual uint8_t CheckInputRequest(uint32_t* pU32WrtAddr, uint32_t* pU32WrtBytes, uint8_t bCheck) = 0;
    virtual void SetInput() = 0;
    virtual void StartDecode() = 0;
    virtual void StopDecode() = 0;
    virtual void SwitchAudioDSPSystem(int32_t eAudioDSPSystem) = 0;
    virtual void setAudioSpidifOutPut(int32_t eSpidif_output) = 0;
    virtual void setAudioHDMIOutPut(int32_t eHdmi_putput) = 0;
    virtual void setAudioHDMITx_HDBypass(bool bByPassOnOff) = 0;
    virtual bool getAudioHDMITx_HDBypass() = 0;
    virtual bool getAudioHDMITx_HDBypass_Capability() = 0;
    // Here the caller states the buffer length in parameter_size, which is what separates this
    // pair from setParameter and getParameter, whose blocks describe their own size.
    virtual int8_t setAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size) = 0;
    virtual int8_t getAdvancedSoundEffectParameter(int32_t advancedSoundParamType, void* parameter_ptr, uint32_t parameter_size) = 0;
    // There is no length argument: pData points to a block that begins with a version and a size
    // word, so the size word has to be filled in correctly. The smallest block is 3 words, 12
    // bytes. cmd is a non-const reference and needs a named String8.
    virtual int32_t setParameter(String8& cmd, uint32_t* pData) = 0;
    // The 256-byte limit of the stub includes the header, so with 8 bytes for version and size at
    // most 248 bytes, or 62 words, of payload remain.
    virtual int32_t getParameter(String8& cmd, uint32_t* pData) = 0;
    virtual void setAudioSystemDelay(uint32_t u32Delay) = 0;
    virtual int8_t setDolbyDapMode(int32_t eDapMode) = 0;
    virtual int32_t getDolbyDapMode() = 0;
    virtual int8_t setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting) = 0;
    virtual int32_t getDolbyDapUserParam(int32_t eDapUserParamType) = 0;
    // The request and the reply are raw Parcels, so this interface does not describe their
    // contents. Caller and service must write and read the values in the same order, because a
    // Parcel does not mark where one field ends and the next begins.
    virtual int8_t setDolbyDapParam(const Parcel& data, Parcel* reply) = 0;
    virtual int8_t getDolbyDapParam(const Parcel& data, Parcel* reply) = 0;
    virtual bool isEnableAdvancedSoundEffect(int32_t soundType) = 0;
    virtual int8_t setAdvancedSoundEffect(int32_t advancedSoundParamType, int32_t advancedSoundParameterVo) = 0;
    virtual int32_t setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) = 0;
    virtual int32_t getAC4DialogEnhance() = 0;
    virtual int32_t setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) = 0;
    // pData is an untyped buffer owned by the caller, and size is the only statement of its
    // length. The block itself is kAC4PresentationBytes long, 324 bytes.
    virtual int32_t getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc) = 0;
    virtual uint32_t getDTSSRSTableSize() = 0;
    // The buffer is untyped and number is its only measure. At kDTSSRSTableEntryBytes for each
    // entry, 10 entries take 720 bytes, and the limit of 1024 entries comes to 73728 bytes.
    virtual bool getDTSSRSTable(void* pDTSSRSTable, uint32_t number) = 0;
    virtual bool setDTSSRSTable(void* pDTSSRSTable, uint32_t number) = 0;
    virtual uint64_t getAudioCapability(int32_t audioCapabilityType) = 0;
};

// Client side of the interface. It is normally obtained through asInterface(), which returns the
// local object itself when service and caller share a process and wraps the binder in this proxy
// otherwise, so callers should hold an sp<IAudioManager> and not rely on this class.
class BpAudioManager : public BpInterface<IAudioManager> {
public:
    // explicit keeps a bare sp<IBinder> from turning into a proxy unnoticed, without the
    // descriptor check that interface_cast and asInterface() lead through.
    explicit BpAudioManager(const sp<IBinder>& impl);

    void setADEnable(bool enable) override;
    void setADAbsoluteVolume(int32_t value) override;
    void setAutoHOHEnable(bool enable) override;
    void setVDEnable(bool enable) override;
    void disconnect() override;
    void setAudioVolume(int32_t enSoundPath, int8_t volumn) override;
    int8_t getAudioVolume(int32_t volSrcType) override;
    int32_t checkAtvSoundSystem() override;
    bool enableMute(int32_t enMuteType) override;
    bool disableMute(int32_t enMuteType) override;
    bool isMuteEnabled(int32_t enMuteType) override;
    int32_t setAtvMtsMode(int32_t mode) override;
    int32_t getAtvMtsMode() override;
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
    // Both overloads are overridden in this class. Declaring just one would hide the other from
    // callers that hold a BpAudioManager and leave the class abstract.
    int32_t setAdvancedSoundEffect(int32_t advancedSoundParamType, AdvancedSoundParam advancedSoundParameterVo) override;
    int32_t getAdvancedSoundEffect(int32_t advancedSoundParamType) override;
    int16_t setSubWooferVolume(bool mute, int16_t value) override;
    void setDebugMode(bool mode) override;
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
    int32_t setParameter(String8& cmd, uint32_t* pData) override;
    int32_t getParameter(String8& cmd, uint32_t* pData) override;
    void setAudioSystemDelay(uint32_t u32Delay) override;
    int8_t setDolbyDapMode(int32_t eDapMode) override;
    int32_t getDolbyDapMode() override;
    int8_t setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting) override;
    int32_t getDolbyDapUserParam(int32_t eDapUserParamType) override;
    int8_t setDolbyDapParam(const Parcel& data, Parcel* reply) override;
    int8_t getDolbyDapParam(const Parcel& data, Parcel* reply) override;
    bool isEnableAdvancedSoundEffect(int32_t soundType) override;
    int8_t setAdvancedSoundEffect(int32_t advancedSoundParamType, int32_t advancedSoundParameterVo) override;
    int32_t setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) override;
    int32_t getAC4DialogEnhance() override;
    int32_t setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) override;
    int32_t getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc) override;
    uint32_t getDTSSRSTableSize() override;
    bool getDTSSRSTable(void* pDTSSRSTable, uint32_t number) override;
    bool setDTSSRSTable(void* pDTSSRSTable, uint32_t number) override;
    uint64_t getAudioCapability(int32_t audioCapabilityType) override;
};

// Service side of the interface. It overrides none of the operations, so it stays abstract and a
// subclass has to supply them.
class BnAudioManager : public BnInterface<IAudioManager> {
public:
    // Binder calls this with the code the proxy sent. The arguments must be read from data in the
    // order the proxy wrote them, and results go into reply. Binder may deliver calls on several
    // pool threads at once, so the operations reached from here can run concurrently.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
