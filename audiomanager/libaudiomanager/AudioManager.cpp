/*
 * Gives client code an audio control object whose operations are passed on to the audio service.
 * Client handles connecting, disconnecting and the listener, Pattern supplies the service name and
 * messages, and mAudioManager holds the interface that the operations use. An operation takes the
 * current interface and forwards its arguments to the IAudioManager method of the same name; with
 * no interface it does nothing or returns a fixed fallback. Events run the other way, through the
 * PostEvent methods to the listener. When the service dies, binderDied drops the interface and
 * then tells the listener.
 */
#include <audiomanager/AudioManager.h>

#include <cstdio>

#include <common/LumoForward.h>

namespace android {

// These three are static, so one lock, one service reference and one death notifier serve the
// whole process, however many AudioManager objects exist. The mutex is defined first: statics of
// one source file are built in order and destroyed in reverse, which keeps it alive longer than
// the two pointers.
Mutex AudioManager::mLock;
sp<IAudioManagerService> AudioManager::mAudioManagerService;
sp<AudioManager::DeathNotifier> AudioManager::mDeathNotifier;

// A function-local static is built on the first call, once and thread-safely, so it does not
// depend on the order in which other statics start up. The initialiser is positional: service
// name, log tag, waiting message, failure message. All are plain strings, so two swapped entries
// would still compile.
const lumo::ServiceTexts& AudioManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.AudioManager",
        "AudioManager",
        "AudioManagerService not published, waiting...\n",
        "Can't get tarvo.AudioManager service!\n",
    };
    return t;
}

// Like the picture and PIP facades: no flush without a thread state.
AudioManager::~AudioManager() { lumo::flushCommandsOrReport(); }

// No object is passed to Client, unlike in disconnect() and setListener(), because this is where a
// caller gets its AudioManager. The strong pointer returned owns a share of it, so keep it for as
// long as the object is needed.
sp<AudioManager> AudioManager::connect() { return Client::connect(); }

void AudioManager::disconnect() { Client::disconnect(*this); }

status_t AudioManager::setListener(const sp<AudioManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// The member pointer tells Client::post which listener method to run, so the kind of event is
// fixed by the PostEvent method called and not by nEvt. The three integers pass through unread.
void AudioManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void AudioManager::PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_ApSetVolume, nEvt, ext1, ext2);
}

void AudioManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void AudioManager::binderDied(const wp<IBinder>& /*who*/) {
    // The interface goes first, the event second. A listener that calls, say, getAudioVolume()
    // from its callback then finds no interface and gets 0; in the other order the call would
    // still go to the dead service. The binder passed in is not needed, since the object has one
    // interface to give up.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}


// ---- operations ----

// The accessibility setters print their line before they look for an
// interface, so it shows also when nothing is sent.
void AudioManager::setADEnable(bool enable) {
    printf("AudioManager::setADEnable(bool enable):%d", enable ? 1 : 0);
    // This form of forwardOr takes no fallback because there is no result: without an interface
    // the call ends here silently and the caller cannot tell. The other void operations that use
    // it behave alike.
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setADEnable, enable);
}

void AudioManager::setADAbsoluteVolume(int32_t value) {
    printf("AudioManager::setADAbsoluteVolume(int32_t value):%d", value);
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setADAbsoluteVolume, value);
}

void AudioManager::setAutoHOHEnable(bool enable) {
    printf("AudioManager::setAutoHOHEnable(bool eanble): enable=%d\n", enable ? 1 : 0);
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAutoHOHEnable, enable);
}

void AudioManager::setVDEnable(bool enable) {
    printf("AudioManager::setVDEnable(bool enable):%d", enable ? 1 : 0);
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setVDEnable, enable);
}

// Written out by hand because the name is overloaded: &IAudioManager::setAdvancedSoundEffect
// stands for two methods, so a template that deduces the member type from it could not choose. The
// second argument picks the overload and with it the transaction: a whole AdvancedSoundParam
// travels under code 34, a single int32_t under code 96.
int32_t AudioManager::setAdvancedSoundEffect(int32_t advancedSoundParamType,
                                             AdvancedSoundParam advancedSoundParameterVo) {
    // The local strong pointer keeps the interface alive until the call returns, even if
    // binderDied() drops the member's reference on another thread meanwhile. It also makes the
    // null test and the call use the same object.
    sp<IAudioManager> a = mAudioManager.get();
    if (a == nullptr) return 0;
    return a->setAdvancedSoundEffect(advancedSoundParamType, advancedSoundParameterVo);
}

int8_t AudioManager::setAdvancedSoundEffect(int32_t advancedSoundParamType,
                                            int32_t advancedSoundParameterVo) {
    sp<IAudioManager> a = mAudioManager.get();
    if (a == nullptr) return 0;
    return a->setAdvancedSoundEffect(advancedSoundParamType, advancedSoundParameterVo);
}

uint8_t AudioManager::CheckInputRequest(uint32_t* pU32WrtAddr, uint32_t* pU32WrtBytes,
                                        uint8_t bCheck) {
    // Both pointers are required even when bCheck is non-zero and the proxy would not touch them.
    // With bCheck 0 the proxy reads *pU32WrtBytes and copies that many bytes, not words, from
    // pU32WrtAddr: a count of 188 takes 188 bytes, which is 47 uint32_t.
    if (pU32WrtAddr == nullptr || pU32WrtBytes == nullptr) return 0;
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::CheckInputRequest,
                                    pU32WrtAddr, pU32WrtBytes, bCheck);
}

int8_t AudioManager::setAdvancedSoundEffectParameter(int32_t advancedSoundParamType,
                                                     void* parameter_ptr,
                                                     uint32_t parameter_size) {
    // The proxy makes a shared heap of parameter_size bytes and copies parameter_ptr into it, so a
    // null pointer or an empty block is turned away first. The 0 returned is the same as for a
    // missing interface.
    if (parameter_ptr == nullptr || parameter_size == 0) return 0;
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(),
                                   &IAudioManager::setAdvancedSoundEffectParameter,
                                   advancedSoundParamType, parameter_ptr, parameter_size);
}

// parameter_ptr is an output: the proxy overwrites all parameter_size bytes of it after the call,
// whether or not the service succeeded, so the buffer must really be that large. Without an
// interface it is left as it was.
int8_t AudioManager::getAdvancedSoundEffectParameter(int32_t advancedSoundParamType,
                                                     void* parameter_ptr,
                                                     uint32_t parameter_size) {
    if (parameter_ptr == nullptr || parameter_size == 0) return 0;
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(),
                                   &IAudioManager::getAdvancedSoundEffectParameter,
                                   advancedSoundParamType, parameter_ptr, parameter_size);
}

// number counts table entries, not bytes; the proxy multiplies it by the entry size, so the
// caller's array must hold that many entries. The cast is there because the interface takes the
// table as void*. Null with a non-zero number gets false from the proxy.
bool AudioManager::getDTSSRSTable(DTSSRSTableEntries_t* pDTSSRSTable, uint32_t number) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::getDTSSRSTable,
                                 static_cast<void*>(pDTSSRSTable), number);
}

bool AudioManager::setDTSSRSTable(DTSSRSTableEntries_t* pDTSSRSTable, uint32_t number) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::setDTSSRSTable,
                                 static_cast<void*>(pDTSSRSTable), number);
}

void AudioManager::setAudioVolume(int32_t enSoundPath, int8_t volumn) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioVolume, enSoundPath, volumn);
}

int8_t AudioManager::getAudioVolume(int32_t volSrcType) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::getAudioVolume, volSrcType);
}

// The fallback is -1, where the neighbouring calls use 0 or false, so a missing interface stands
// apart from an answer of 0. Changing it to match the others would take that distinction away from
// callers.
int32_t AudioManager::checkAtvSoundSystem() {
    return lumo::forwardOr<int32_t>(-1, mAudioManager.get(), &IAudioManager::checkAtvSoundSystem);
}

// In the three mute calls false has two readings: the service answered false, or there was no
// interface to ask.
bool AudioManager::enableMute(int32_t enMuteType) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::enableMute, enMuteType);
}

bool AudioManager::disableMute(int32_t enMuteType) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::disableMute, enMuteType);
}

bool AudioManager::isMuteEnabled(int32_t enMuteType) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::isMuteEnabled, enMuteType);
}

int32_t AudioManager::setAtvMtsMode(int32_t mode) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAtvMtsMode, mode);
}

int32_t AudioManager::getAtvMtsMode() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAtvMtsMode);
}

// The explicit template argument sets the type of fallback and result together; the literal 0
// alone would be an int. This call uses int16_t, while setAtvMtsMode() and getAtvMtsMode() use
// int32_t.
int16_t AudioManager::setToNextAtvMtsMode() {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::setToNextAtvMtsMode);
}

bool AudioManager::setAtvSoundSystem(int32_t mode) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::setAtvSoundSystem, mode);
}

int32_t AudioManager::getAtvSoundSystem() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAtvSoundSystem);
}

int32_t AudioManager::setAtvInfo(int32_t infoType, int32_t config) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAtvInfo, infoType, config);
}

int32_t AudioManager::getAtvInfo() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAtvInfo);
}

int32_t AudioManager::setAudioOutput(int32_t outputType, AudioOutParameter param) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAudioOutput, outputType, param);
}

void AudioManager::setDtvOutputMode(int32_t mode) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setDtvOutputMode, mode);
}

int32_t AudioManager::getDtvOutputMode() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getDtvOutputMode);
}

bool AudioManager::setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::setMuteStatus, screenUnMuteTime, eSrcType);
}

int32_t AudioManager::enableBasicSoundEffect(int32_t soundType, bool enable) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::enableBasicSoundEffect, soundType, enable);
}

// ef is a non-const reference, yet the proxy just writes its fields into the request and reads
// back one int32_t, so a remote service cannot change the caller's structure.
int32_t AudioManager::setBasicSoundEffect(int32_t soundEffectType, DtvSoundEffect& ef) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setBasicSoundEffect, soundEffectType, ef);
}

// Answers with a single int32_t, not a DtvSoundEffect, so a structure sent through
// setBasicSoundEffect() cannot be fetched whole.
int32_t AudioManager::getBasicSoundEffect(int32_t effectType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getBasicSoundEffect, effectType);
}

void AudioManager::setInputLevel(int32_t src, int16_t level) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setInputLevel, src, level);
}

int32_t AudioManager::getInputLevel(int32_t enAudioInputSource) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getInputLevel, enAudioInputSource);
}

void AudioManager::setDigitalOut(int32_t mode) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setDigitalOut, mode);
}

void AudioManager::setInputSource(int32_t src) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setInputSource, src);
}

int32_t AudioManager::getInputSource() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getInputSource);
}

int32_t AudioManager::getAtvSoundMode() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAtvSoundMode);
}

int32_t AudioManager::enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::enableAdvancedSoundEffect, soundType, subProcessType);
}

int32_t AudioManager::getAdvancedSoundEffect(int32_t advancedSoundParamType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAdvancedSoundEffect, advancedSoundParamType);
}

int16_t AudioManager::setSubWooferVolume(bool mute, int16_t value) {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::setSubWooferVolume, mute, value);
}

void AudioManager::setDebugMode(bool mode) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setDebugMode, mode);
}

// param3Size counts int32_t words, not bytes: with 3 the proxy sends 12 bytes from param3. A null
// param3 goes with a count of 0. The arguments are not checked here; the proxy returns 0 for a
// negative count or for missing words.
int8_t AudioManager::exectueAmplifierExtendedCommand(int8_t subCmd, int32_t param1, int32_t param2, void* param3, int32_t param3Size) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::exectueAmplifierExtendedCommand, subCmd, param1, param2, param3, param3Size);
}

bool AudioManager::setAmplifierMute(bool bmute) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::setAmplifierMute, bmute);
}

void AudioManager::setAmplifierEqualizerByMode(int equalizertype) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAmplifierEqualizerByMode, equalizertype);
}

uint8_t AudioManager::setSoundParameter(const int32_t Type, const int16_t param1, const int16_t param2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::setSoundParameter, Type, param1, param2);
}

int16_t AudioManager::getSoundParameter(const int32_t Type, const int16_t param1) {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::getSoundParameter, Type, param1);
}

uint8_t AudioManager::setSpeakerDelay(uint32_t delay) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::setSpeakerDelay, delay);
}

uint8_t AudioManager::setSpdifDelay(uint32_t delay) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::setSpdifDelay, delay);
}

uint8_t AudioManager::setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::setKtvMixModeVolume, VolType, u8Vol1, u8Vol2);
}

uint8_t AudioManager::enableKtvMixModeMute(int32_t VolType) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::enableKtvMixModeMute, VolType);
}

uint8_t AudioManager::disableKtvMixModeMute(int32_t VolType) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::disableKtvMixModeMute, VolType);
}

int16_t AudioManager::setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType) {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::setAudioCaptureSource, audioDeviceType, audioType);
}

int16_t AudioManager::setOutputSourceInfo(int32_t eAudioPath, int32_t eSource) {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::setOutputSourceInfo, eAudioPath, eSource);
}

int16_t AudioManager::setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2) {
    return lumo::forwardOr<int16_t>(0, mAudioManager.get(), &IAudioManager::setKtvSoundInfo, ektvInfoType, param1, param2);
}

int32_t AudioManager::getKtvSoundInfo(int32_t ektvInfoType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getKtvSoundInfo, ektvInfoType);
}

int32_t AudioManager::setKtvSoundTrack(int32_t enSoundMode) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setKtvSoundTrack, enSoundMode);
}

bool AudioManager::setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::setCommonAudioInfo, eInfoType, param1, param2);
}

int32_t AudioManager::setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAudioSource, eInputSrc, eAudioProcessType);
}

void AudioManager::setAudioLanguage1(int32_t enLanguage) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioLanguage1, enLanguage);
}

void AudioManager::setAudioLanguage2(int32_t enLanguage) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioLanguage2, enLanguage);
}

int32_t AudioManager::getAudioLanguage1() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAudioLanguage1);
}

int32_t AudioManager::getAudioLanguage2() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAudioLanguage2);
}

void AudioManager::setAutoVolume(bool enable) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAutoVolume, enable);
}

bool AudioManager::getAutoVolume() {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::getAutoVolume);
}

// The format-specific setters share one shape, an infoType and two uint32_t values, and the
// getters another. Because the signatures are alike, pointing a wrapper at its neighbour's
// interface method would compile; the name after IAudioManager:: is what ties it to its format.
uint8_t AudioManager::SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::SetSNDDTSInfo, infoType, param1, param2);
}

uint32_t AudioManager::GetSNDAACInfo(int32_t infoType) {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::GetSNDAACInfo, infoType);
}

uint8_t AudioManager::SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::SetSNDAACInfo, infoType, param1, param2);
}

uint32_t AudioManager::GetSNDAC3Info(int32_t infoType) {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::GetSNDAC3Info, infoType);
}

uint8_t AudioManager::SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::SetSNDAC3Info, infoType, param1, param2);
}

uint32_t AudioManager::GetSNDAC3PInfo(int32_t infoType) {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::GetSNDAC3PInfo, infoType);
}

uint8_t AudioManager::SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::forwardOr<uint8_t>(0, mAudioManager.get(), &IAudioManager::SetSNDAC3PInfo, infoType, param1, param2);
}

uint32_t AudioManager::GetSNDMpegInfo(int32_t infoType) {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::GetSNDMpegInfo, infoType);
}

uint32_t AudioManager::GetMpegFrameCnt() {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::GetMpegFrameCnt);
}

uint64_t AudioManager::GetAudioCommInfo(int32_t infoType) {
    return lumo::forwardOr<uint64_t>(0, mAudioManager.get(), &IAudioManager::GetAudioCommInfo, infoType);
}

// SetInput, StartDecode and StopDecode take nothing and return nothing, so a caller gets no sign
// of whether there was an interface to pass them to.
void AudioManager::SetInput() {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::SetInput);
}

void AudioManager::StartDecode() {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::StartDecode);
}

void AudioManager::StopDecode() {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::StopDecode);
}

void AudioManager::SwitchAudioDSPSystem(int32_t eAudioDSPSystem) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::SwitchAudioDSPSystem, eAudioDSPSystem);
}

void AudioManager::setAudioSpidifOutPut(int32_t eSpidif_output) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioSpidifOutPut, eSpidif_output);
}

void AudioManager::setAudioHDMIOutPut(int32_t eHdmi_putput) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioHDMIOutPut, eHdmi_putput);
}

void AudioManager::setAudioHDMITx_HDBypass(bool bByPassOnOff) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioHDMITx_HDBypass, bByPassOnOff);
}

bool AudioManager::getAudioHDMITx_HDBypass() {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::getAudioHDMITx_HDBypass);
}

bool AudioManager::getAudioHDMITx_HDBypass_Capability() {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::getAudioHDMITx_HDBypass_Capability);
}

// pData[1] holds the size of the whole block in bytes, counted from pData[0], so 16 means four
// words in all. The proxy answers BAD_VALUE for a null block, too small a size or too long a
// command. The fallback 0 equals NO_ERROR, so 0 by itself does not show that the service was
// reached.
int32_t AudioManager::setParameter(String8& cmd, uint32_t* pData) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setParameter, cmd, pData);
}

// The block is input and output: the caller fills in pData[0] and pData[1], and the proxy copies
// pData[1] bytes of the reply over it, from pData[0] on, when that many have arrived.
int32_t AudioManager::getParameter(String8& cmd, uint32_t* pData) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getParameter, cmd, pData);
}

void AudioManager::setAudioSystemDelay(uint32_t u32Delay) {
    lumo::forwardOr(mAudioManager.get(), &IAudioManager::setAudioSystemDelay, u32Delay);
}

int8_t AudioManager::setDolbyDapMode(int32_t eDapMode) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::setDolbyDapMode, eDapMode);
}

int32_t AudioManager::getDolbyDapMode() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getDolbyDapMode);
}

int8_t AudioManager::setDolbyDapUserParam(int32_t eDapUserParamType, int32_t eDapUserParamSetting) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::setDolbyDapUserParam, eDapUserParamType, eDapUserParamSetting);
}

int32_t AudioManager::getDolbyDapUserParam(int32_t eDapUserParamType) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getDolbyDapUserParam, eDapUserParamType);
}

// The caller builds the request parcel itself, starting with the IAudioManager interface token,
// because the stub checks for it and the proxy adds nothing. Through the proxy the result is 1
// even if the transaction fails, and 0 means that there was no interface. The outcome has to be
// looked up in reply.
int8_t AudioManager::setDolbyDapParam(const Parcel& data, Parcel* reply) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::setDolbyDapParam, data, reply);
}

int8_t AudioManager::getDolbyDapParam(const Parcel& data, Parcel* reply) {
    return lumo::forwardOr<int8_t>(0, mAudioManager.get(), &IAudioManager::getDolbyDapParam, data, reply);
}

bool AudioManager::isEnableAdvancedSoundEffect(int32_t soundType) {
    return lumo::forwardOr<bool>(false, mAudioManager.get(), &IAudioManager::isEnableAdvancedSoundEffect, soundType);
}

int32_t AudioManager::setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAC4DialogEnhance, de_gain, eInputSrc);
}

int32_t AudioManager::getAC4DialogEnhance() {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAC4DialogEnhance);
}

int32_t AudioManager::setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::setAC4Presentation, pres_index, eInputSrc);
}

// pData must have room for kAC4PresentationBytes whatever size says, since the proxy sends that
// many bytes from it and reads as many back. size travels as a value of its own. A null pData
// gives 0.
int32_t AudioManager::getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc) {
    return lumo::forwardOr<int32_t>(0, mAudioManager.get(), &IAudioManager::getAC4Presentation, pData, size, eInputSrc);
}

uint32_t AudioManager::getDTSSRSTableSize() {
    return lumo::forwardOr<uint32_t>(0, mAudioManager.get(), &IAudioManager::getDTSSRSTableSize);
}

uint64_t AudioManager::getAudioCapability(int32_t audioCapabilityType) {
    return lumo::forwardOr<uint64_t>(0, mAudioManager.get(), &IAudioManager::getAudioCapability, audioCapabilityType);
}

}  // namespace android
