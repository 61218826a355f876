/*
 * Carries the audio interface across processes, with the calling half and the serving half side by
 * side. BpAudioManager packs a call's arguments into a request under a numbered code, sends it and
 * unpacks the reply; BnAudioManager::onTransact switches on the code, unpacks the arguments in the
 * same order and calls the service method. Plain values go through lumo::call and lumo::serve,
 * structures through the Codec specialisations, and raw or shared memory through longer proxy
 * bodies matched by AudioStub methods. A change to a field, its order or its width has to be made
 * on both sides together.
 */
#include <audiomanager/IAudioManager.h>

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <binder/IMemory.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <common/LumoMemory.h>
#include <common/LumoWire.h>
#include <log/log.h>
#include <lumo/Log.h>

// The basic sound effects travel in their own order: the scalar settings,
// then the five equaliser levels, then the five parametric bands.
template <>
struct lumo::Codec<DtvSoundEffect> {
    // One walk over the fields serves both directions: write() passes a const structure and a
    // writing callback, read() a mutable one and a reading callback, so the two cannot drift apart
    // in order. The layout is 15 scalars, one value for each of five levels and three for each of
    // five bands: 15 + 5 + 15 = 35 values.
    template <typename P, typename R, typename F>
    static android::status_t each(P& p, R& e, F&& f) {
        android::status_t st = f(p, e.preScale, e.treble, e.bass, e.balance, e.eqBandNumber,
                                 e.peqBandNumber, e.avcThreshold, e.avcAttachTime,
                                 e.avcReleaseTime, e.surroundXaValue, e.surroundXbValue,
                                 e.surroundXkValue, e.soundDrcThreshold,
                                 e.noiseReductionThreshold, e.echoTime);
        for (auto& band : e.soundParameterEqs) {
            android::status_t s = f(p, band.eqLevel);
            // The first failure is kept while the walk goes on, so a later success cannot hide it.
            if (st == android::NO_ERROR) st = s;
        }
        // The three values of one band stay together before the next band starts; grouping them by
        // kind instead would change the wire order.
        for (auto& band : e.soundParameterPeqs) {
            android::status_t s = f(p, band.peqGain, band.peqGc, band.peqQvalue);
            if (st == android::NO_ERROR) st = s;
        }
        return st;
    }
    static android::status_t write(android::Parcel& p, const DtvSoundEffect& e) {
        return each(p, e, [](android::Parcel& q, const auto&... v) { return writeAll(q, v...); });
    }
    // The callback takes auto& so that it binds to the members of e itself; by-value parameters
    // would fill copies and leave e unchanged.
    static android::status_t read(const android::Parcel& p, DtvSoundEffect& e) {
        return each(p, e, [](const android::Parcel& q, auto&... v) { return readAllInto(q, v...); });
    }
};

// 112 int32 in declaration order.
template <>
struct lumo::Codec<AdvancedSoundParam> {
    static android::status_t write(android::Parcel& p, const AdvancedSoundParam& a) {
        android::status_t st = android::NO_ERROR;
// Writing stops at the first failure: once st is not NO_ERROR the remaining fields are skipped and
// that status is returned. The macro is applied to the same field list that read() uses, so adding
// a field to the list extends both directions in step.
#define LUMO_WRITE_FIELD(name) \
    if (st == android::NO_ERROR) st = lumo::write(p, a.name);
        LUMO_ADVANCED_SOUND_PARAM_FIELDS(LUMO_WRITE_FIELD)
#undef LUMO_WRITE_FIELD
        return st;
    }
    static android::status_t read(const android::Parcel& p, AdvancedSoundParam& a) {
        android::status_t st = android::NO_ERROR;
// Unlike the write side, this goes on after a failure: the later fields still pass through
// readInto, and st keeps the first error. The braces give each expansion its own s, which would
// otherwise be declared again for every field.
#define LUMO_READ_FIELD(name)                          \
    {                                                  \
        android::status_t s = lumo::readInto(p, a.name); \
        if (st == android::NO_ERROR) st = s;           \
    }
        LUMO_ADVANCED_SOUND_PARAM_FIELDS(LUMO_READ_FIELD)
#undef LUMO_READ_FIELD
        return st;
    }
};

// Four values in a fixed order, the same in write() and read(). The Codec specialisations stand
// ahead of the proxy methods because C++ requires a specialisation to be declared before the first
// use that would instantiate the general template.
template <>
struct lumo::Codec<AudioOutParameter> {
    static android::status_t write(android::Parcel& p, const AudioOutParameter& o) {
        return writeAll(p, o.spdifDelayTime, o.speakerDelayTime, o.spdifOutmodInUi,
                        o.spdifOutmodActive);
    }
    static android::status_t read(const android::Parcel& p, AudioOutParameter& o) {
        return readAllInto(p, o.spdifDelayTime, o.speakerDelayTime, o.spdifOutmodInUi,
                           o.spdifOutmodActive);
    }
};

namespace android {

namespace {

// These numbers are the wire contract between two processes, so renumbering or reusing one would
// send calls to the wrong method wherever the other side still has the old value. They are written
// out so that inserting a name cannot shift its neighbours. Codes 9 to 11 and 26 are unassigned,
// and onTransact passes them to BBinder.
enum {
    // FIRST_CALL_TRANSACTION is 1 in libbinder, the start of the range for an interface's own
    // calls, which is why the next code is 2.
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    CHECKATVSOUNDSYSTEM = 2,
    SETAUDIOVOLUME = 3,
    GETAUDIOVOLUME = 4,
    SETATVINFO = 5,
    GETATVINFO = 6,
    SETAUDIOOUTPUT = 7,
    ENABLEBASICSOUNDEFFECT = 8,
    ENABLEMUTE = 12,
    DISABLEMUTE = 13,
    ISMUTEEABLE = 14,
    SETATVMTSMODE = 15,
    GETATVMTSMODE = 16,
    SETTONEXTATVMTSMODE = 17,
    SETATVSOUNDSYSTEM = 18,
    GETATVSOUNDSYSTEM = 19,
    SETDTVOUTPUTMODE = 20,
    GETDTVOUTPUTMODE = 21,
    SETBASICSOUNDEFFECT = 22,
    GETBASICSOUNDEFFECT = 23,
    SETINPUTLEVEL = 24,
    GETINPUTLEVEL = 25,
    SETDIGITALOUT = 27,
    SETINPUTSOURCE = 28,
    GETINPUTSOURCE = 29,
    GETATVSOUNDMODE = 30,
    AUDIOMANAGER_SET_AUDIO_MUTE = 31,
    SETDEBUGMODE = 32,
    AUDIOMANAGER_ENABLE_ADV_SOUND_EFFECT = 33,
    AUDIOMANAGER_SET_ADV_SOUND_EFFECT = 34,
    AUDIOMANAGER_GET_ADV_SOUND_EFFECT = 35,
    AUDIOMANAGER_SET_SUB_WOOFER_VOLUME = 36,
    AUDIOMANAGER_EXECUTE_AMPLIFIER_EXTENED_COMMAND = 37,
    AUDIOMANAGER_SET_AMPLIFIER_MUTE = 38,
    AUDIOMANAGER_SET_AMPLIFIER_EQUALIZER_BYMODE = 39,
    AUDIOMANAGER_SOUND_SET_PARAM = 40,
    AUDIOMANAGER_SOUND_GET_PARAM = 41,
    AUDIOMANAGER_SET_SOUND_SPEAKER_DELAY = 42,
    AUDIOMANAGER_KTV_SET_MIX_MODE_VOLUME = 43,
    AUDIOMANAGER_ENABLE_KTV_MIX_MODE_MUTE = 44,
    AUDIOMANAGER_DISABLE_KTV_MIX_MODE_MUTE = 45,
    AUDIOMANAGER_SET_AUDIO_CAPTURE_SOURCE = 46,
    AUDIOMANAGER_SET_KTV_SOUND_INFO = 47,
    AUDIOMANAGER_GET_KTV_SOUND_INFO = 48,
    AUDIOMANAGER_SET_KTV_SOUND_TRACK = 49,
    AUDIOMANAGER_SET_COMMON_AUDIO_INFO = 50,
    AUDIOMANAGER_SET_AUDIO_SOURCE = 51,
    AUDIOMANAGER_SET_DTS_INFO = 52,
    AUDIOMANAGER_GET_AAC_INFO = 53,
    AUDIOMANAGER_SET_AAC_INFO = 54,
    AUDIOMANAGER_GET_AC3_INFO = 55,
    AUDIOMANAGER_SET_AC3_INFO = 56,
    AUDIOMANAGER_GET_MPEG_INFO = 57,
    AUDIOMANAGER_GET_FRAMECNT = 58,
    AUDIOMANAGER_GET_GETCOMMINFO = 59,
    AUDIOMANAGER_CHECK_INPUTREQUEST = 60,
    AUDIOMANAGER_SETINPUT = 61,
    AUDIOMANAGER_START_DECODE = 62,
    AUDIOMANAGER_STOP_DECODE = 63,
    AUDIOMANAGER_SWITCH_DSPSYSTEM = 64,
    AUDIOMANAGER_SET_SPIDIF_OUTPUT = 65,
    AUDIOMANAGER_SET_HDMI_OUTPUT = 66,
    AUDIOMANAGER_SET_AUDIO_LANGUAGE1 = 67,
    AUDIOMANAGER_SET_AUDIO_LANGUAGE2 = 68,
    AUDIOMANAGER_GET_AUDIO_LANGUAGE1 = 69,
    AUDIOMANAGER_GET_AUDIO_LANGUAGE2 = 70,
    AUDIOMANAGER_SET_SOUND_SPDIF_DELAY = 71,
    AUDIOMANAGER_SET_AD_ENABLE = 72,
    AUDIOMANAGER_SET_AD_ABSOLUTE_VOLUME = 73,
    AUDIOMANAGER_SET_HOH_STATUS = 74,
    AUDIOMANAGER_SET_AUTO_VOLUME = 75,
    AUDIOMANAGER_GET_AUTO_VOLUME = 76,
    AUDIOMANAGER_SET_OUTPUT_SOURCE_INFO = 77,
    AUDIOMANAGER_GET_AC3P_INFO = 78,
    AUDIOMANAGER_SET_AC3P_INFO = 79,
    AUDIOMANAGER_SET_HDMITX_HDBYPASS = 80,
    AUDIOMANAGER_GET_HDMITX_HDBYPASS = 81,
    AUDIOMANAGER_GET_HDMITX_HDBYPASS_CAP = 82,
    AUDIOMANAGER_SET_VD_ENABLE = 83,
    AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAMETER = 84,
    AUDIOMANAGER_GET_ADV_SOUND_EFFECT_PARAMETER = 85,
    AUDIOMANAGER_SET_AUDIO_SYSTEM_DELAY = 86,
    AUDIOMANAGER_SET_PARAMETER = 87,
    AUDIOMANAGER_GET_PARAMETER = 88,
    AUDIOMANAGER_SET_DOLBY_DAP_MODE = 89,
    AUDIOMANAGER_GET_DOLBY_DAP_MODE = 90,
    AUDIOMANAGER_SET_DOLBY_DAP_USER_PARAM = 91,
    AUDIOMANAGER_GET_DOLBY_DAP_USER_PARAM = 92,
    AUDIOMANAGER_SET_DOLBY_DAP_PARAM = 93,
    AUDIOMANAGER_GET_DOLBY_DAP_PARAM = 94,
    AUDIOMANAGER_IS_ENABLE_ADV_SOUND_EFFECT = 95,
    // Easily mixed up with code 84, whose name ends in PARAMETER: this one sends a type and one
    // int32_t, 84 sends a type, a size and a shared memory block, and 34 sends a whole
    // AdvancedSoundParam.
    AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAM = 96,
    AUDIOMANAGER_SET_AC4_DIALOG_ENHANCE = 97,
    AUDIOMANAGER_GET_AC4_DIALOG_ENHANCE = 98,
    AUDIOMANAGER_SET_AC4_PRESENTATION = 99,
    AUDIOMANAGER_GET_AC4_PRESENTATION = 100,
    AUDIOMANAGER_GET_DTS_SRS_TABLE_SIZE = 101,
    AUDIOMANAGER_GET_DTS_SRS_TABLE = 102,
    AUDIOMANAGER_SET_DTS_SRS_TABLE = 103,
    AUDIOMANAGER_GET_AUDIO_CAPABILITY = 104,
};

constexpr const char* kTag = "IAudioManager";

// A heap of exactly `size` bytes with one block over all of it, for one call;
// empty when the heap cannot be made.
sp<IMemory> makeCallBlock(size_t size) {
    // A constructor cannot return a status, so a failed mapping shows up as MAP_FAILED from
    // getBase(). That value is not null, and a plain null test would miss it.
    sp<MemoryHeapBase> heap = new MemoryHeapBase(size, 0, nullptr);
    if (heap->getBase() == MAP_FAILED) return nullptr;
    // The MemoryBase holds a strong reference to the heap, so the local heap pointer may go out of
    // scope and the mapping still lives as long as the returned block.
    sp<IMemory> block = new MemoryBase(heap, 0, size);
    if (lumo::memoryPointer(block) == nullptr) return nullptr;
    return block;
}

}  // namespace

// BpInterface keeps the binder to the service, and remote() hands it to the calls below. Proxies
// are created by asInterface(), defined by the macro further down, when the service lives in
// another process.
BpAudioManager::BpAudioManager(const sp<IBinder>& impl) : BpInterface<IAudioManager>(impl) {}

// ---- accessibility ----

void BpAudioManager::setADEnable(bool enable) {
    puts("BpAudioManager::setADEnable(bool enable)");
    // Without a template argument lumo::call has no result to return, so the caller learns nothing
    // about how the transaction went. The stub's lambda for the code returns nothing either, and
    // the two have to stay paired.
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AD_ENABLE, enable);
}

void BpAudioManager::setADAbsoluteVolume(int32_t value) {
    puts("BpAudioManager::setADAbsoluteVolume");
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AD_ABSOLUTE_VOLUME, value);
}

void BpAudioManager::setAutoHOHEnable(bool enable) {
    puts("BpAudioManager::setAutoHOHEnable");
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_HOH_STATUS, enable);
}

void BpAudioManager::setVDEnable(bool enable) {
    puts("BpAudioManager::setVDEnable(bool enable)");
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_VD_ENABLE, enable);
}

void BpAudioManager::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

// ---- volume, mute and ATV sound ----

void BpAudioManager::setAudioVolume(int32_t enSoundPath, int8_t volumn) {
    lumo::call(remote(), descriptor, SETAUDIOVOLUME, enSoundPath, volumn);
}

int8_t BpAudioManager::getAudioVolume(int32_t volSrcType) {
    // The template argument is the type read from the reply and has to match what the stub's
    // lambda returns, here int8_t. The lambda passes on the service method's own return type, so
    // changing that type in the interface means changing it here too.
    return lumo::call<int8_t>(remote(), descriptor, GETAUDIOVOLUME, volSrcType);
}

int32_t BpAudioManager::checkAtvSoundSystem() {
    return lumo::call<int32_t>(remote(), descriptor, CHECKATVSOUNDSYSTEM);
}

bool BpAudioManager::enableMute(int32_t enMuteType) {
    return lumo::call<bool>(remote(), descriptor, ENABLEMUTE, enMuteType);
}

bool BpAudioManager::disableMute(int32_t enMuteType) {
    return lumo::call<bool>(remote(), descriptor, DISABLEMUTE, enMuteType);
}

bool BpAudioManager::isMuteEnabled(int32_t enMuteType) {
    return lumo::call<bool>(remote(), descriptor, ISMUTEEABLE, enMuteType);
}

int32_t BpAudioManager::setAtvMtsMode(int32_t mode) {
    return lumo::call<int32_t>(remote(), descriptor, SETATVMTSMODE, mode);
}

int32_t BpAudioManager::getAtvMtsMode() {
    return lumo::call<int32_t>(remote(), descriptor, GETATVMTSMODE);
}

int16_t BpAudioManager::setToNextAtvMtsMode() {
    return lumo::call<int16_t>(remote(), descriptor, SETTONEXTATVMTSMODE);
}

bool BpAudioManager::setAtvSoundSystem(int32_t mode) {
    return lumo::call<bool>(remote(), descriptor, SETATVSOUNDSYSTEM, mode);
}

int32_t BpAudioManager::getAtvSoundSystem() {
    return lumo::call<int32_t>(remote(), descriptor, GETATVSOUNDSYSTEM);
}

int32_t BpAudioManager::setAtvInfo(int32_t infoType, int32_t config) {
    // infoType goes before config, and the lambda for SETATVINFO takes them in that order. Both
    // are int32_t, so a swap on one side would compile unnoticed.
    return lumo::call<int32_t>(remote(), descriptor, SETATVINFO, infoType, config);
}

int32_t BpAudioManager::getAtvInfo() { return lumo::call<int32_t>(remote(), descriptor, GETATVINFO); }

bool BpAudioManager::setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) {
    printf("Send AUDIOMANAGER_SET_AUDIO_MUTE\n");
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_MUTE, screenUnMuteTime,
                            eSrcType);
}

int32_t BpAudioManager::getAtvSoundMode() {
    return lumo::call<int32_t>(remote(), descriptor, GETATVSOUNDMODE);
}

// ---- outputs, sources and delays ----

int32_t BpAudioManager::setAudioOutput(int32_t outputType, AudioOutParameter param) {
    // param goes through Codec<AudioOutParameter>, so the request is the output type followed by
    // the structure's four values, from which the stub rebuilds a structure of its own.
    return lumo::call<int32_t>(remote(), descriptor, SETAUDIOOUTPUT, outputType, param);
}

void BpAudioManager::setDtvOutputMode(int32_t mode) {
    lumo::call(remote(), descriptor, SETDTVOUTPUTMODE, mode);
}

int32_t BpAudioManager::getDtvOutputMode() {
    return lumo::call<int32_t>(remote(), descriptor, GETDTVOUTPUTMODE);
}

void BpAudioManager::setInputLevel(int32_t src, int16_t level) {
    lumo::call(remote(), descriptor, SETINPUTLEVEL, src, level);
}

int32_t BpAudioManager::getInputLevel(int32_t enAudioInputSource) {
    return lumo::call<int32_t>(remote(), descriptor, GETINPUTLEVEL, enAudioInputSource);
}

void BpAudioManager::setDigitalOut(int32_t mode) {
    lumo::call(remote(), descriptor, SETDIGITALOUT, mode);
}

void BpAudioManager::setInputSource(int32_t src) {
    lumo::call(remote(), descriptor, SETINPUTSOURCE, src);
}

int32_t BpAudioManager::getInputSource() {
    return lumo::call<int32_t>(remote(), descriptor, GETINPUTSOURCE);
}

void BpAudioManager::setDebugMode(bool mode) { lumo::call(remote(), descriptor, SETDEBUGMODE, mode); }

uint8_t BpAudioManager::setSpeakerDelay(uint32_t delay) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_SOUND_SPEAKER_DELAY, delay);
}

uint8_t BpAudioManager::setSpdifDelay(uint32_t delay) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_SOUND_SPDIF_DELAY, delay);
}

int16_t BpAudioManager::setAudioCaptureSource(int32_t audioDeviceType, int32_t audioType) {
    return lumo::call<int16_t>(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_CAPTURE_SOURCE,
                               audioDeviceType, audioType);
}

int16_t BpAudioManager::setOutputSourceInfo(int32_t eAudioPath, int32_t eSource) {
    return lumo::call<int16_t>(remote(), descriptor, AUDIOMANAGER_SET_OUTPUT_SOURCE_INFO,
                               eAudioPath, eSource);
}

bool BpAudioManager::setCommonAudioInfo(int32_t eInfoType, int32_t param1, int32_t param2) {
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_SET_COMMON_AUDIO_INFO, eInfoType,
                            param1, param2);
}

int32_t BpAudioManager::setAudioSource(int32_t eInputSrc, int32_t eAudioProcessType) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_SOURCE, eInputSrc,
                               eAudioProcessType);
}

// ---- sound effects ----

int32_t BpAudioManager::enableBasicSoundEffect(int32_t soundType, bool enable) {
    return lumo::call<int32_t>(remote(), descriptor, ENABLEBASICSOUNDEFFECT, soundType, enable);
}

int32_t BpAudioManager::setBasicSoundEffect(int32_t soundEffectType, DtvSoundEffect& ef) {
    // ef is written out and nothing is read back into it. A change that the service makes stays in
    // the copy held by the stub's lambda.
    return lumo::call<int32_t>(remote(), descriptor, SETBASICSOUNDEFFECT, soundEffectType, ef);
}

int32_t BpAudioManager::getBasicSoundEffect(int32_t effectType) {
    return lumo::call<int32_t>(remote(), descriptor, GETBASICSOUNDEFFECT, effectType);
}

int32_t BpAudioManager::enableAdvancedSoundEffect(int32_t soundType, int32_t subProcessType) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_ENABLE_ADV_SOUND_EFFECT,
                               soundType, subProcessType);
}

int32_t BpAudioManager::setAdvancedSoundEffect(int32_t advancedSoundParamType,
                                               AdvancedSoundParam advancedSoundParameterVo) {
    // The structure form uses code 34 and reads an int32_t. The overload with a plain int32_t uses
    // code 96 and reads an int8_t. With the codes exchanged, the stub would unpack the wrong
    // argument layout.
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_SET_ADV_SOUND_EFFECT,
                               advancedSoundParamType, advancedSoundParameterVo);
}

int32_t BpAudioManager::getAdvancedSoundEffect(int32_t advancedSoundParamType) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_ADV_SOUND_EFFECT,
                               advancedSoundParamType);
}

int16_t BpAudioManager::setSubWooferVolume(bool mute, int16_t value) {
    return lumo::call<int16_t>(remote(), descriptor, AUDIOMANAGER_SET_SUB_WOOFER_VOLUME, mute,
                               value);
}

uint8_t BpAudioManager::setSoundParameter(const int32_t Type, const int16_t param1,
                                          const int16_t param2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SOUND_SET_PARAM, Type, param1,
                               param2);
}

int16_t BpAudioManager::getSoundParameter(const int32_t Type, const int16_t param1) {
    return lumo::call<int16_t>(remote(), descriptor, AUDIOMANAGER_SOUND_GET_PARAM, Type, param1);
}

// ---- amplifier and karaoke ----

int8_t BpAudioManager::exectueAmplifierExtendedCommand(int8_t subCmd, int32_t param1,
                                                       int32_t param2, void* param3,
                                                       int32_t param3Size) {
    // A negative count, or words that are not there, cannot be sent.
    if (param3Size < 0 || (param3Size > 0 && param3 == nullptr)) return 0;
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_EXECUTE_AMPLIFIER_EXTENED_COMMAND);
    // The count goes ahead of the words so that the stub knows how many to read. It counts int32_t
    // words: 3 is followed by 12 bytes. After a count of 0 nothing follows, and param3 may be
    // null.
    t.write(subCmd, param1, param2, param3Size);
    // Negative counts have already been turned away, so the conversion to size_t keeps the value.
    if (param3Size > 0) t.data().write(param3, size_t(param3Size) * sizeof(int32_t));
    t.send();
    return t.read<int8_t>();
}

bool BpAudioManager::setAmplifierMute(bool bmute) {
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_SET_AMPLIFIER_MUTE, bmute);
}

void BpAudioManager::setAmplifierEqualizerByMode(int equalizertype) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AMPLIFIER_EQUALIZER_BYMODE, equalizertype);
}

uint8_t BpAudioManager::setKtvMixModeVolume(int32_t VolType, uint8_t u8Vol1, uint8_t u8Vol2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_KTV_SET_MIX_MODE_VOLUME, VolType,
                               u8Vol1, u8Vol2);
}

uint8_t BpAudioManager::enableKtvMixModeMute(int32_t VolType) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_ENABLE_KTV_MIX_MODE_MUTE, VolType);
}

uint8_t BpAudioManager::disableKtvMixModeMute(int32_t VolType) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_DISABLE_KTV_MIX_MODE_MUTE,
                               VolType);
}

int16_t BpAudioManager::setKtvSoundInfo(int32_t ektvInfoType, int32_t param1, int32_t param2) {
    return lumo::call<int16_t>(remote(), descriptor, AUDIOMANAGER_SET_KTV_SOUND_INFO, ektvInfoType,
                               param1, param2);
}

int32_t BpAudioManager::getKtvSoundInfo(int32_t ektvInfoType) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_KTV_SOUND_INFO, ektvInfoType);
}

int32_t BpAudioManager::setKtvSoundTrack(int32_t enSoundMode) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_SET_KTV_SOUND_TRACK, enSoundMode);
}

// ---- language and auto volume ----

void BpAudioManager::setAudioLanguage1(int32_t enLanguage) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_LANGUAGE1, enLanguage);
}

void BpAudioManager::setAudioLanguage2(int32_t enLanguage) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_LANGUAGE2, enLanguage);
}

int32_t BpAudioManager::getAudioLanguage1() {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_AUDIO_LANGUAGE1);
}

int32_t BpAudioManager::getAudioLanguage2() {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_AUDIO_LANGUAGE2);
}

void BpAudioManager::setAutoVolume(bool enable) {
    puts("BpAudioManager::setAutoVolume");
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AUTO_VOLUME, enable);
}

bool BpAudioManager::getAutoVolume() {
    puts("BpAudioManager::getAutoVolume");
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_GET_AUTO_VOLUME);
}

// ---- decoder information, data input and outputs ----

uint8_t BpAudioManager::SetSNDDTSInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_DTS_INFO, infoType, param1,
                               param2);
}

uint32_t BpAudioManager::GetSNDAACInfo(int32_t infoType) {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_AAC_INFO, infoType);
}

uint8_t BpAudioManager::SetSNDAACInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_AAC_INFO, infoType, param1,
                               param2);
}

uint32_t BpAudioManager::GetSNDAC3Info(int32_t infoType) {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_AC3_INFO, infoType);
}

uint8_t BpAudioManager::SetSNDAC3Info(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_AC3_INFO, infoType, param1,
                               param2);
}

uint32_t BpAudioManager::GetSNDAC3PInfo(int32_t infoType) {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_AC3P_INFO, infoType);
}

uint8_t BpAudioManager::SetSNDAC3PInfo(int32_t infoType, uint32_t param1, uint32_t param2) {
    return lumo::call<uint8_t>(remote(), descriptor, AUDIOMANAGER_SET_AC3P_INFO, infoType, param1,
                               param2);
}

uint32_t BpAudioManager::GetSNDMpegInfo(int32_t infoType) {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_MPEG_INFO, infoType);
}

uint32_t BpAudioManager::GetMpegFrameCnt() {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_FRAMECNT);
}

uint64_t BpAudioManager::GetAudioCommInfo(int32_t infoType) {
    // The answer is 64 bits wide, as in getAudioCapability(); the format queries and the frame
    // counter above use 32.
    return lumo::call<uint64_t>(remote(), descriptor, AUDIOMANAGER_GET_GETCOMMINFO, infoType);
}

uint8_t BpAudioManager::CheckInputRequest(uint32_t* pU32WrtAddr, uint32_t* pU32WrtBytes,
                                          uint8_t bCheck) {
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_CHECK_INPUTREQUEST);
    // The flag goes first because the stub decides from it whether anything follows. A non-zero
    // flag ends the request here, and neither pointer is touched.
    t.write(bCheck);
    if (bCheck == 0) {
        // The count is read once, so the heap size, the number sent and the number of bytes copied
        // agree even if the caller's variable changes meanwhile.
        const uint32_t bytes = *pU32WrtBytes;
        sp<IMemory> block = makeCallBlock(bytes);
        // Leaves before t.send(), so the service is not called when the memory cannot be had.
        if (block == nullptr) return 0;
        t.write(bytes);
        // pU32WrtAddr must have this many bytes behind it; the count is in bytes although the
        // pointer type is uint32_t. The null tests are in AudioManager::CheckInputRequest and not
        // here, so a direct user of the interface has to make them.
        memcpy(lumo::memoryPointer(block), pU32WrtAddr, bytes);
        // The request carries a binder for the block, through which the stub maps the same memory.
        // The data itself stays out of the transaction buffer, whose size binder limits.
        t.write(AsBinderWrapper(block));
        // The request holds the block until the call is done.
    }
    t.send();
    return t.read<uint8_t>();
}

void BpAudioManager::SetInput() { lumo::call(remote(), descriptor, AUDIOMANAGER_SETINPUT); }

void BpAudioManager::StartDecode() { lumo::call(remote(), descriptor, AUDIOMANAGER_START_DECODE); }

void BpAudioManager::StopDecode() { lumo::call(remote(), descriptor, AUDIOMANAGER_STOP_DECODE); }

void BpAudioManager::SwitchAudioDSPSystem(int32_t eAudioDSPSystem) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SWITCH_DSPSYSTEM, eAudioDSPSystem);
}

void BpAudioManager::setAudioSpidifOutPut(int32_t eSpidif_output) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_SPIDIF_OUTPUT, eSpidif_output);
}

void BpAudioManager::setAudioHDMIOutPut(int32_t eHdmi_putput) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_HDMI_OUTPUT, eHdmi_putput);
}

void BpAudioManager::setAudioHDMITx_HDBypass(bool bByPassOnOff) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_HDMITX_HDBYPASS, bByPassOnOff);
}

bool BpAudioManager::getAudioHDMITx_HDBypass() {
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_GET_HDMITX_HDBYPASS);
}

bool BpAudioManager::getAudioHDMITx_HDBypass_Capability() {
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_GET_HDMITX_HDBYPASS_CAP);
}

void BpAudioManager::setAudioSystemDelay(uint32_t u32Delay) {
    lumo::call(remote(), descriptor, AUDIOMANAGER_SET_AUDIO_SYSTEM_DELAY, u32Delay);
}

uint64_t BpAudioManager::getAudioCapability(int32_t audioCapabilityType) {
    return lumo::call<uint64_t>(remote(), descriptor, AUDIOMANAGER_GET_AUDIO_CAPABILITY,
                                audioCapabilityType);
}

// ---- advanced sound-effect parameters and parameter blocks ----

int8_t BpAudioManager::setAdvancedSoundEffectParameter(int32_t advancedSoundParamType,
                                                       void* parameter_ptr,
                                                       uint32_t parameter_size) {
    // Made before the transaction, so a failed allocation returns 0 before a request is built. A
    // valid parameter_ptr and a non-zero size are preconditions, tested in AudioManager and not
    // again here.
    sp<IMemory> block = makeCallBlock(parameter_size);
    if (block == nullptr) return 0;
    memcpy(lumo::memoryPointer(block), parameter_ptr, parameter_size);
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAMETER);
    // Type, size, block: advancedParameter() in the stub reads them in this order for the set code
    // and the get code alike.
    t.write(advancedSoundParamType, parameter_size, AsBinderWrapper(block));
    block.clear();  // the request holds it until the call is done
    t.send();
    return t.read<int8_t>();
}

int8_t BpAudioManager::getAdvancedSoundEffectParameter(int32_t advancedSoundParamType,
                                                       void* parameter_ptr,
                                                       uint32_t parameter_size) {
    // The caller's bytes are not copied in, so the service starts from a fresh heap. The size sent
    // along with the block tells it how much it may fill.
    sp<IMemory> block = makeCallBlock(parameter_size);
    if (block == nullptr) return 0;
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_GET_ADV_SOUND_EFFECT_PARAMETER);
    t.write(advancedSoundParamType, parameter_size, AsBinderWrapper(block));
    // The local pointer is not cleared before this call, unlike in the set method, because the
    // block is read once the call is over.
    t.send();
    // Whatever the outcome: the heap holds what the service left there.
    memcpy(parameter_ptr, lumo::memoryPointer(block), parameter_size);
    return t.read<int8_t>();
}

int32_t BpAudioManager::setParameter(String8& cmd, uint32_t* pData) {
    // The checks run before a Transaction exists, so a refused call costs no round trip and its
    // BAD_VALUE comes from this process.
    if (cmd.length() > kParameterCommandMaxLength) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%s: command %s length is over than 64 characters.",
                       "setParameter", cmd.c_str());
        return BAD_VALUE;
    }
    if (pData == nullptr) return BAD_VALUE;
    // The second word is the block's total size in bytes, with the leading words included, and it
    // decides how much is read from pData. The caller must have at least two words in place and as
    // many bytes as it claims: 16 sends pData[0] to pData[3].
    const uint32_t size = pData[1];
    if (size < kParameterBlockMinBytes) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%s: command %s size is less than 12 bytes.",
                       "setParameter", cmd.c_str());
        return BAD_VALUE;
    }
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_SET_PARAMETER);
    // The command comes first and the raw block last, with no separate count: the stub takes
    // whatever is left in the request as the block.
    t.write(cmd);
    t.data().write(pData, size);
    t.send();
    return t.read<int32_t>();
}

int32_t BpAudioManager::getParameter(String8& cmd, uint32_t* pData) {
    if (cmd.length() > kParameterCommandMaxLength) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%s: command %s length is over 64 characters.",
                       "getParameter", cmd.c_str());
        return BAD_VALUE;
    }
    if (pData == nullptr) return BAD_VALUE;
    const uint32_t version = pData[0];
    // Kept in a local because the reply is later copied over the same block and may bring another
    // value in pData[1].
    const uint32_t size = pData[1];
    if (size < kParameterBlockMinBytes) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%s: command %s size is less than 12 bytes.",
                       "getParameter", cmd.c_str());
        return BAD_VALUE;
    }
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_GET_PARAMETER);
    // Just the first two words of the block travel out. The stub fills the rest with zeros for the
    // service, so other input placed in pData does not arrive.
    t.write(cmd, version, size);
    t.send();
    // The result stands before the block in the reply, so it is read first. If the service sent
    // back a smaller block than asked for, say 16 bytes where size is 32, Parcel::read copies
    // nothing: pData keeps its old contents and result is still returned.
    int32_t result = t.read<int32_t>();
    t.reply().read(pData, size);  // only a complete block is copied
    return result;
}

bool BpAudioManager::isEnableAdvancedSoundEffect(int32_t soundType) {
    return lumo::call<bool>(remote(), descriptor, AUDIOMANAGER_IS_ENABLE_ADV_SOUND_EFFECT,
                            soundType);
}

int8_t BpAudioManager::setAdvancedSoundEffect(int32_t advancedSoundParamType,
                                              int32_t advancedSoundParameterVo) {
    return lumo::call<int8_t>(remote(), descriptor, AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAM,
                              advancedSoundParamType, advancedSoundParameterVo);
}

// ---- Dolby DAP, AC4 and DTS tables ----

int8_t BpAudioManager::setDolbyDapMode(int32_t eDapMode) {
    return lumo::call<int8_t>(remote(), descriptor, AUDIOMANAGER_SET_DOLBY_DAP_MODE, eDapMode);
}

int32_t BpAudioManager::getDolbyDapMode() {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_DOLBY_DAP_MODE);
}

int8_t BpAudioManager::setDolbyDapUserParam(int32_t eDapUserParamType,
                                            int32_t eDapUserParamSetting) {
    return lumo::call<int8_t>(remote(), descriptor, AUDIOMANAGER_SET_DOLBY_DAP_USER_PARAM,
                              eDapUserParamType, eDapUserParamSetting);
}

int32_t BpAudioManager::getDolbyDapUserParam(int32_t eDapUserParamType) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_DOLBY_DAP_USER_PARAM,
                               eDapUserParamType);
}

// The caller's parcels travel as they are: the caller wrote the token.
int8_t BpAudioManager::setDolbyDapParam(const Parcel& data, Parcel* reply) {
    remote()->transact(AUDIOMANAGER_SET_DOLBY_DAP_PARAM, data, reply, 0);
    // A constant, not an outcome: the transaction's status is dropped, and the stub does not send
    // back the int8_t of the service method. Callers have to judge by the contents of reply.
    return 1;
}

int8_t BpAudioManager::getDolbyDapParam(const Parcel& data, Parcel* reply) {
    remote()->transact(AUDIOMANAGER_GET_DOLBY_DAP_PARAM, data, reply, 0);
    return 1;
}

int32_t BpAudioManager::setAC4DialogEnhance(int32_t de_gain, int32_t eInputSrc) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_SET_AC4_DIALOG_ENHANCE, de_gain,
                               eInputSrc);
}

int32_t BpAudioManager::getAC4DialogEnhance() {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_GET_AC4_DIALOG_ENHANCE);
}

int32_t BpAudioManager::setAC4Presentation(uint32_t pres_index, int32_t eInputSrc) {
    return lumo::call<int32_t>(remote(), descriptor, AUDIOMANAGER_SET_AC4_PRESENTATION, pres_index,
                               eInputSrc);
}

int32_t BpAudioManager::getAC4Presentation(void* pData, uint32_t size, int32_t eInputSrc) {
    if (pData == nullptr) return 0;
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_GET_AC4_PRESENTATION);
    // A fixed kAC4PresentationBytes go each way, independent of size, so the caller's buffer must
    // be at least that large. The block leads the request and the two values follow, as the stub
    // expects.
    t.data().write(pData, kAC4PresentationBytes);
    t.write(size, eInputSrc);
    t.send();
    int32_t result = t.read<int32_t>();
    // If the reply is too short, the read fails as a whole and pData stays as the caller left it.
    t.reply().read(pData, kAC4PresentationBytes);
    return result;
}

uint32_t BpAudioManager::getDTSSRSTableSize() {
    return lumo::call<uint32_t>(remote(), descriptor, AUDIOMANAGER_GET_DTS_SRS_TABLE_SIZE);
}

bool BpAudioManager::getDTSSRSTable(void* pDTSSRSTable, uint32_t number) {
    // A null table is accepted together with 0 entries, when there are no bytes to move.
    if (pDTSSRSTable == nullptr && number > 0) return false;
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_GET_DTS_SRS_TABLE);
    t.write(number);
    t.send();
    // Here the table comes ahead of the result, the reverse of getParameter(), because the stub
    // writes it that way. Reading the bool first would take it from the table's bytes.
    t.reply().read(pDTSSRSTable, size_t(number) * kDTSSRSTableEntryBytes);
    return t.read<bool>();
}

bool BpAudioManager::setDTSSRSTable(void* pDTSSRSTable, uint32_t number) {
    if (pDTSSRSTable == nullptr && number > 0) return false;
    lumo::Transaction t(remote(), descriptor, AUDIOMANAGER_SET_DTS_SRS_TABLE);
    t.write(number);
    // The byte count is not sent: the stub works it out again from number and compares it with
    // what has arrived.
    t.data().write(pDTSSRSTable, size_t(number) * kDTSSRSTableEntryBytes);
    t.send();
    return t.read<bool>();
}

// Defines descriptor, the string that serves as the interface token on both sides, and
// asInterface(), which gives back the object itself within the service's own process and a
// BpAudioManager elsewhere. A client built with another string would be refused by the token
// check.
IMPLEMENT_META_INTERFACE(AudioManager, "tarvo.IAudioManager");

// ---- stub ----

namespace {

// Stub cases that read more than scalars.
struct AudioStub {
    // References to the arguments of onTransact, not copies, so an AudioStub must not outlive the
    // call that made it. data keeps a read position, so the methods have to take the fields in the
    // order in which the proxy wrote them.
    BnAudioManager& service;
    const Parcel& data;
    Parcel* reply;

    status_t checkInputRequest() {
        // The token is the first item in the request, and enforceInterface() moves the read
        // position past it, so this has to come before the arguments are read.
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        uint8_t flag = lumo::read<uint8_t>(data);
        // A non-zero flag brings neither count nor block, so there is nothing further to read. The
        // service is not called and the reply stays empty.
        if (flag != 0) return NO_ERROR;
        uint32_t bytes = lumo::read<uint32_t>(data);
        // A request without a binder gives a null block here, and a block whose memory cannot be
        // mapped gives a null pointer. Both end the call before the memory is used.
        sp<IMemory> block = interface_cast<IMemory>(data.readStrongBinder());
        if (block == nullptr || lumo::memoryPointer(block) == nullptr) {
            printf("FAILED to get IMemory in DmxCopyData\n");
            return -1;
        }
        // The count and the block are separate items from the client and can disagree. With 4096
        // bytes claimed and 1024 shared, the memcpy below would read beyond the block.
        if (block->size() < bytes) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                           "CheckInputRequest: %u bytes claimed, %zu shared\n", bytes,
                           block->size());
            return BAD_VALUE;
        }
        // malloc(0) may return null, which the next test would take for lack of memory, so an
        // empty request asks for 1 byte. The service works on this private copy, which the client
        // cannot change while it is being read.
        void* buffer = malloc(bytes != 0 ? bytes : 1);
        if (buffer == nullptr) {
            printf("malloc memory failed\n");
            return -1;
        }
        memcpy(buffer, lumo::memoryPointer(block), bytes);
        uint8_t result =
            service.CheckInputRequest(static_cast<uint32_t*>(buffer), &bytes, flag);
        lumo::write(*reply, result);
        // The buffer lives just for the call, so the service must not keep the pointer it was
        // given.
        free(buffer);
        return NO_ERROR;
    }

    // Codes 84 and 85: the service works in the shared block itself.
    template <typename Op>
    status_t advancedParameter(const char* failure, Op op) {
        // One body serves both codes because their requests are laid out alike. failure is the
        // text printed when the memory is missing, and op is the method to run.
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        int32_t type = lumo::read<int32_t>(data);
        uint32_t size = lumo::read<uint32_t>(data);
        sp<IMemory> block = interface_cast<IMemory>(data.readStrongBinder());
        if (block == nullptr || lumo::memoryPointer(block) == nullptr) {
            printf("%s\n", failure);
            return -1;
        }
        // The claimed size may not exceed the shared one, since size is what the service is told
        // about the block.
        if (block->size() < size) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%u parameter bytes claimed, %zu shared\n",
                           size, block->size());
            return BAD_VALUE;
        }
        // What a get method writes here is seen by the client in its own mapping of the heap, so
        // the reply holds just the result. The call through op is virtual and reaches the concrete
        // service's override.
        lumo::write(*reply, (service.*op)(type, lumo::memoryPointer(block), size));
        return NO_ERROR;
    }

    status_t setParameter() {
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        String8 cmd = lumo::read<String8>(data);
        // Whatever follows the command counts as the block, so nothing may be appended to this
        // request after it. Parcel pads raw data to a multiple of 4: a block of 14 bytes shows up
        // as 16 here.
        const size_t bytes = data.dataAvail();
        // The minimum, 12 bytes by the proxy's own message, covers the size word, so block[1]
        // below is a value that was sent and not the vector's zero fill.
        if (bytes < kParameterBlockMinBytes) return BAD_VALUE;
        const void* raw = data.readInplace(bytes);
        if (raw == nullptr) return BAD_VALUE;
        // One word more than bytes / 4, so a tail that is not a full word still fits: 18 bytes
        // give 4 + 1 = 5 words, or 20 bytes. The copy is needed because the service takes a
        // writable pointer and the parcel's own data is read-only.
        std::vector<uint32_t> block(bytes / 4 + 1, 0);
        memcpy(block.data(), raw, bytes);
        // The service reads the block by its own size word.
        if (block[1] > bytes) return BAD_VALUE;
        lumo::write(*reply, service.setParameter(cmd, block.data()));
        return NO_ERROR;
    }

    status_t getParameter() {
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        String8 cmd = lumo::read<String8>(data);
        uint32_t version = lumo::read<uint32_t>(data);
        uint32_t size = lumo::read<uint32_t>(data);
        // Bounded before it is stored as the size word, so the service is not told of a block
        // larger than the vector made next.
        if (size > kParameterBlockMaxBytes) return BAD_VALUE;
        // Has the maximum size whatever the client asked for, and starts at zero, so words that
        // the service leaves alone go back as 0.
        std::vector<uint32_t> block(kParameterBlockMaxBytes / 4, 0);
        block[0] = version;
        block[1] = size;
        int32_t result = service.getParameter(cmd, block.data());
        // The service may have changed the size word, and its value sets how many bytes go back.
        // It is tested again because reply->write() would read beyond the vector if it were too
        // large. The test stands before the first write, so a refused answer leaves the reply
        // empty.
        const uint32_t back = block[1];
        if (back > kParameterBlockMaxBytes) return BAD_VALUE;
        lumo::write(*reply, result);
        reply->write(block.data(), back);
        return NO_ERROR;
    }

    status_t getAC4Presentation() {
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        // Starts zeroed because a request that is too short makes data.read() fail without
        // copying; the service then sees zeros.
        std::vector<uint8_t> block(kAC4PresentationBytes, 0);
        data.read(block.data(), block.size());
        uint32_t size = lumo::read<uint32_t>(data);
        int32_t src = lumo::read<int32_t>(data);
        lumo::write(*reply, service.getAC4Presentation(block.data(), size, src));
        // The whole block goes back whatever the result, because the proxy reads
        // kAC4PresentationBytes in each case.
        reply->write(block.data(), block.size());
        return NO_ERROR;
    }

    status_t getDTSSRSTable() {
        // Records that the request has arrived, at error priority and ahead of the token check;
        // the line does not mean that something failed.
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive AUDIOMANAGER_GET_DTS_SRS_TABLE\n");
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        uint32_t number = lumo::read<uint32_t>(data);
        // Tested before the allocation, so that a huge number from the client does not make the
        // service process reserve memory for it.
        if (number > kDTSSRSTableMaxEntries) return BAD_VALUE;
        std::vector<uint8_t> table(size_t(number) * kDTSSRSTableEntryBytes, 0);
        bool result = service.getDTSSRSTable(table.data(), number);
        // Table first, result second, to suit the proxy. All entries are sent even if the result
        // is false, with zeros where the service wrote nothing.
        reply->write(table.data(), table.size());
        lumo::write(*reply, result);
        return NO_ERROR;
    }

    status_t setDTSSRSTable() {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive AUDIOMANAGER_SET_DTS_SRS_TABLE\n");
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        uint32_t number = lumo::read<uint32_t>(data);
        // With a 32-bit size_t this product can wrap for a very large number, so the next
        // condition tests number itself too, and bytes sizes nothing until both tests have passed.
        const size_t bytes = size_t(number) * kDTSSRSTableEntryBytes;
        if (number > kDTSSRSTableMaxEntries || bytes > data.dataAvail()) return BAD_VALUE;
        std::vector<uint8_t> table(bytes, 0);
        data.read(table.data(), bytes);
        lumo::write(*reply, service.setDTSSRSTable(table.data(), number));
        return NO_ERROR;
    }

    status_t amplifierCommand() {
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        int8_t subCmd = 0;
        int32_t param1 = 0, param2 = 0, count = 0;
        lumo::readAllInto(data, subCmd, param1, param2, count);
        // By division: count * 4 wraps a 32-bit size_t.
        if (count < 0 || size_t(count) > data.dataAvail() / sizeof(int32_t)) return BAD_VALUE;
        // With 12 bytes left in the request, count can be 3 at most. A count of 0 gives an empty
        // vector, whose data() may be null, so the service has to go by count before it touches
        // the pointer.
        std::vector<int32_t> words(size_t(count), 0);
        data.read(words.data(), words.size() * sizeof(int32_t));
        // The words are a copy made for the service. What it writes into them is not returned; the
        // reply holds just the int8_t result.
        lumo::write(*reply, service.exectueAmplifierExtendedCommand(subCmd, param1, param2,
                                                                    words.data(), count));
        return NO_ERROR;
    }

    // Codes 93 and 94: the service reads the request and writes the reply.
    status_t dolbyDapParam(int8_t (BnAudioManager::*op)(const Parcel&, Parcel*)) {
        if (!data.enforceInterface(IAudioManager::descriptor)) return lumo::kBadToken;
        (service.*op)(data, reply);
        // The method's own int8_t is dropped, so the client gets an answer only as far as the
        // service has put one into reply.
        return NO_ERROR;
    }

    // Repeated here because AudioStub does not derive from IAudioManager, and the short names
    // would not resolve in its methods. They may stand at the end, since member function bodies
    // are compiled with the whole class known.
    static constexpr uint32_t kParameterBlockMinBytes = IAudioManager::kParameterBlockMinBytes;
    static constexpr uint32_t kParameterBlockMaxBytes = IAudioManager::kParameterBlockMaxBytes;
    static constexpr size_t kAC4PresentationBytes = IAudioManager::kAC4PresentationBytes;
    static constexpr size_t kDTSSRSTableEntryBytes = IAudioManager::kDTSSRSTableEntryBytes;
    static constexpr uint32_t kDTSSRSTableMaxEntries = IAudioManager::kDTSSRSTableMaxEntries;
};

}  // namespace

// Plain codes go through lumo::serve with a lambda whose parameter list describes the request:
// types and order must repeat what the proxy wrote, and the return type what the proxy reads. The
// lambdas call virtual methods on this, so they land in the concrete service. A new call needs an
// unused code, a proxy method and a case here.
status_t BnAudioManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                    uint32_t flags) {
    const String16& d = descriptor;
    // Two references and a pointer, so building it costs next to nothing even for the codes that
    // do not use it.
    AudioStub stub{*this, data, reply};
    switch (code) {
        case DISCONNECT: return lumo::serve(d, data, reply, [this] { disconnect(); });

        // Volume, mute and ATV sound.
        case CHECKATVSOUNDSYSTEM:
            return lumo::serve(d, data, reply, [this] { return checkAtvSoundSystem(); });
        case SETAUDIOVOLUME:
            return lumo::serve(d, data, reply,
                               [this](int32_t path, int8_t v) { setAudioVolume(path, v); });
        case GETAUDIOVOLUME:
            return lumo::serve(d, data, reply, [this](int32_t t) { return getAudioVolume(t); });
        case SETATVINFO:
            return lumo::serve(d, data, reply,
                               [this](int32_t t, int32_t c) { return setAtvInfo(t, c); });
        case GETATVINFO: return lumo::serve(d, data, reply, [this] { return getAtvInfo(); });
        case ENABLEMUTE:
            return lumo::serve(d, data, reply, [this](int32_t t) { return enableMute(t); });
        case DISABLEMUTE:
            return lumo::serve(d, data, reply, [this](int32_t t) { return disableMute(t); });
        case ISMUTEEABLE:
            return lumo::serve(d, data, reply, [this](int32_t t) { return isMuteEnabled(t); });
        case SETATVMTSMODE:
            return lumo::serve(d, data, reply, [this](int32_t m) { return setAtvMtsMode(m); });
        case GETATVMTSMODE: return lumo::serve(d, data, reply, [this] { return getAtvMtsMode(); });
        case SETTONEXTATVMTSMODE:
            return lumo::serve(d, data, reply, [this] { return setToNextAtvMtsMode(); });
        case SETATVSOUNDSYSTEM:
            return lumo::serve(d, data, reply, [this](int32_t m) { return setAtvSoundSystem(m); });
        case GETATVSOUNDSYSTEM:
            return lumo::serve(d, data, reply, [this] { return getAtvSoundSystem(); });
        case GETATVSOUNDMODE:
            return lumo::serve(d, data, reply, [this] { return getAtvSoundMode(); });
        case AUDIOMANAGER_SET_AUDIO_MUTE:
            printf("Receive AUDIOMANAGER_SET_AUDIO_MUTE\n");
            return lumo::serve(d, data, reply,
                               [this](int32_t time, int32_t src) { return setMuteStatus(time, src); });

        // Outputs, sources and delays.
        case SETAUDIOOUTPUT:
            return lumo::serve(d, data, reply, [this](int32_t t, AudioOutParameter p) {
                return setAudioOutput(t, p);
            });
        case SETDTVOUTPUTMODE:
            return lumo::serve(d, data, reply, [this](int32_t m) { setDtvOutputMode(m); });
        case GETDTVOUTPUTMODE:
            return lumo::serve(d, data, reply, [this] { return getDtvOutputMode(); });
        case SETINPUTLEVEL:
            return lumo::serve(d, data, reply,
                               [this](int32_t src, int16_t level) { setInputLevel(src, level); });
        case GETINPUTLEVEL:
            return lumo::serve(d, data, reply, [this](int32_t s) { return getInputLevel(s); });
        case SETDIGITALOUT:
            return lumo::serve(d, data, reply, [this](int32_t m) { setDigitalOut(m); });
        case SETINPUTSOURCE:
            return lumo::serve(d, data, reply, [this](int32_t s) { setInputSource(s); });
        case GETINPUTSOURCE: return lumo::serve(d, data, reply, [this] { return getInputSource(); });
        case SETDEBUGMODE: return lumo::serve(d, data, reply, [this](bool m) { setDebugMode(m); });
        case AUDIOMANAGER_SET_SOUND_SPEAKER_DELAY:
            return lumo::serve(d, data, reply, [this](uint32_t v) { return setSpeakerDelay(v); });
        case AUDIOMANAGER_SET_SOUND_SPDIF_DELAY:
            return lumo::serve(d, data, reply, [this](uint32_t v) { return setSpdifDelay(v); });
        case AUDIOMANAGER_SET_AUDIO_CAPTURE_SOURCE:
            return lumo::serve(d, data, reply, [this](int32_t dev, int32_t type) {
                return setAudioCaptureSource(dev, type);
            });
        case AUDIOMANAGER_SET_OUTPUT_SOURCE_INFO:
            return lumo::serve(d, data, reply, [this](int32_t path, int32_t src) {
                return setOutputSourceInfo(path, src);
            });
        case AUDIOMANAGER_SET_COMMON_AUDIO_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t, int32_t a, int32_t b) {
                return setCommonAudioInfo(t, a, b);
            });
        case AUDIOMANAGER_SET_AUDIO_SOURCE:
            return lumo::serve(d, data, reply,
                               [this](int32_t src, int32_t t) { return setAudioSource(src, t); });

        // Sound effects.
        case ENABLEBASICSOUNDEFFECT:
            return lumo::serve(d, data, reply,
                               [this](int32_t t, bool on) { return enableBasicSoundEffect(t, on); });
        case SETBASICSOUNDEFFECT:
            // ef is a by-value parameter because setBasicSoundEffect() takes a non-const
            // reference, which needs a writable object to bind to.
            return lumo::serve(d, data, reply, [this](int32_t t, DtvSoundEffect ef) {
                return setBasicSoundEffect(t, ef);
            });
        case GETBASICSOUNDEFFECT:
            return lumo::serve(d, data, reply, [this](int32_t t) { return getBasicSoundEffect(t); });
        case AUDIOMANAGER_ENABLE_ADV_SOUND_EFFECT:
            return lumo::serve(d, data, reply, [this](int32_t t, int32_t sub) {
                return enableAdvancedSoundEffect(t, sub);
            });
        case AUDIOMANAGER_SET_ADV_SOUND_EFFECT:
            // The parameter type selects the overload: an AdvancedSoundParam here, while the
            // lambda for code 96 takes two int32_t and lands in the other one.
            return lumo::serve(d, data, reply, [this](int32_t t, AdvancedSoundParam p) {
                return setAdvancedSoundEffect(t, p);
            });
        case AUDIOMANAGER_GET_ADV_SOUND_EFFECT:
            return lumo::serve(d, data, reply,
                               [this](int32_t t) { return getAdvancedSoundEffect(t); });
        case AUDIOMANAGER_SET_SUB_WOOFER_VOLUME:
            return lumo::serve(d, data, reply,
                               [this](bool mute, int16_t v) { return setSubWooferVolume(mute, v); });
        case AUDIOMANAGER_SOUND_SET_PARAM:
            return lumo::serve(d, data, reply, [this](int32_t t, int16_t a, int16_t b) {
                return setSoundParameter(t, a, b);
            });
        case AUDIOMANAGER_SOUND_GET_PARAM:
            return lumo::serve(d, data, reply,
                               [this](int32_t t, int16_t a) { return getSoundParameter(t, a); });

        // Amplifier and karaoke.
        case AUDIOMANAGER_EXECUTE_AMPLIFIER_EXTENED_COMMAND: return stub.amplifierCommand();
        case AUDIOMANAGER_SET_AMPLIFIER_MUTE:
            return lumo::serve(d, data, reply, [this](bool m) { return setAmplifierMute(m); });
        case AUDIOMANAGER_SET_AMPLIFIER_EQUALIZER_BYMODE:
            return lumo::serve(d, data, reply, [this](int t) { setAmplifierEqualizerByMode(t); });
        case AUDIOMANAGER_KTV_SET_MIX_MODE_VOLUME:
            return lumo::serve(d, data, reply, [this](int32_t t, uint8_t a, uint8_t b) {
                return setKtvMixModeVolume(t, a, b);
            });
        case AUDIOMANAGER_ENABLE_KTV_MIX_MODE_MUTE:
            return lumo::serve(d, data, reply, [this](int32_t t) { return enableKtvMixModeMute(t); });
        case AUDIOMANAGER_DISABLE_KTV_MIX_MODE_MUTE:
            return lumo::serve(d, data, reply,
                               [this](int32_t t) { return disableKtvMixModeMute(t); });
        case AUDIOMANAGER_SET_KTV_SOUND_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t, int32_t a, int32_t b) {
                return setKtvSoundInfo(t, a, b);
            });
        case AUDIOMANAGER_GET_KTV_SOUND_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return getKtvSoundInfo(t); });
        case AUDIOMANAGER_SET_KTV_SOUND_TRACK:
            return lumo::serve(d, data, reply, [this](int32_t m) { return setKtvSoundTrack(m); });

        // Language, auto volume and accessibility.
        case AUDIOMANAGER_SET_AUDIO_LANGUAGE1:
            return lumo::serve(d, data, reply, [this](int32_t l) { setAudioLanguage1(l); });
        case AUDIOMANAGER_SET_AUDIO_LANGUAGE2:
            return lumo::serve(d, data, reply, [this](int32_t l) { setAudioLanguage2(l); });
        case AUDIOMANAGER_GET_AUDIO_LANGUAGE1:
            return lumo::serve(d, data, reply, [this] { return getAudioLanguage1(); });
        case AUDIOMANAGER_GET_AUDIO_LANGUAGE2:
            return lumo::serve(d, data, reply, [this] { return getAudioLanguage2(); });
        case AUDIOMANAGER_SET_AUTO_VOLUME:
            return lumo::serve(d, data, reply, [this](bool on) { setAutoVolume(on); });
        case AUDIOMANAGER_GET_AUTO_VOLUME:
            return lumo::serve(d, data, reply, [this] { return getAutoVolume(); });
        case AUDIOMANAGER_SET_AD_ENABLE:
            return lumo::serve(d, data, reply, [this](bool on) { setADEnable(on); });
        case AUDIOMANAGER_SET_AD_ABSOLUTE_VOLUME:
            return lumo::serve(d, data, reply, [this](int32_t v) { setADAbsoluteVolume(v); });
        case AUDIOMANAGER_SET_HOH_STATUS:
            return lumo::serve(d, data, reply, [this](bool on) { setAutoHOHEnable(on); });
        case AUDIOMANAGER_SET_VD_ENABLE:
            return lumo::serve(d, data, reply, [this](bool on) { setVDEnable(on); });

        // Decoder information, data input and outputs.
        case AUDIOMANAGER_SET_DTS_INFO:
            // The two values are uint32_t here but int32_t in the karaoke and common-info cases;
            // the lambdas repeat the signedness of their proxy methods.
            return lumo::serve(d, data, reply, [this](int32_t t, uint32_t a, uint32_t b) {
                return SetSNDDTSInfo(t, a, b);
            });
        case AUDIOMANAGER_GET_AAC_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return GetSNDAACInfo(t); });
        case AUDIOMANAGER_SET_AAC_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t, uint32_t a, uint32_t b) {
                return SetSNDAACInfo(t, a, b);
            });
        case AUDIOMANAGER_GET_AC3_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return GetSNDAC3Info(t); });
        case AUDIOMANAGER_SET_AC3_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t, uint32_t a, uint32_t b) {
                return SetSNDAC3Info(t, a, b);
            });
        case AUDIOMANAGER_GET_AC3P_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return GetSNDAC3PInfo(t); });
        case AUDIOMANAGER_SET_AC3P_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t, uint32_t a, uint32_t b) {
                return SetSNDAC3PInfo(t, a, b);
            });
        case AUDIOMANAGER_GET_MPEG_INFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return GetSNDMpegInfo(t); });
        case AUDIOMANAGER_GET_FRAMECNT:
            return lumo::serve(d, data, reply, [this] { return GetMpegFrameCnt(); });
        case AUDIOMANAGER_GET_GETCOMMINFO:
            return lumo::serve(d, data, reply, [this](int32_t t) { return GetAudioCommInfo(t); });
        // Has a stub method of its own because the layout depends on the flag: count and block are
        // present for flag 0 only, which a fixed lambda parameter list cannot express.
        case AUDIOMANAGER_CHECK_INPUTREQUEST: return stub.checkInputRequest();
        case AUDIOMANAGER_SETINPUT: return lumo::serve(d, data, reply, [this] { SetInput(); });
        case AUDIOMANAGER_START_DECODE: return lumo::serve(d, data, reply, [this] { StartDecode(); });
        case AUDIOMANAGER_STOP_DECODE: return lumo::serve(d, data, reply, [this] { StopDecode(); });
        case AUDIOMANAGER_SWITCH_DSPSYSTEM:
            return lumo::serve(d, data, reply, [this](int32_t s) { SwitchAudioDSPSystem(s); });
        case AUDIOMANAGER_SET_SPIDIF_OUTPUT:
            return lumo::serve(d, data, reply, [this](int32_t m) { setAudioSpidifOutPut(m); });
        case AUDIOMANAGER_SET_HDMI_OUTPUT:
            return lumo::serve(d, data, reply, [this](int32_t m) { setAudioHDMIOutPut(m); });
        case AUDIOMANAGER_SET_HDMITX_HDBYPASS:
            return lumo::serve(d, data, reply, [this](bool on) { setAudioHDMITx_HDBypass(on); });
        case AUDIOMANAGER_GET_HDMITX_HDBYPASS:
            return lumo::serve(d, data, reply, [this] { return getAudioHDMITx_HDBypass(); });
        case AUDIOMANAGER_GET_HDMITX_HDBYPASS_CAP:
            return lumo::serve(d, data, reply,
                               [this] { return getAudioHDMITx_HDBypass_Capability(); });
        case AUDIOMANAGER_SET_AUDIO_SYSTEM_DELAY:
            return lumo::serve(d, data, reply, [this](uint32_t v) { setAudioSystemDelay(v); });
        case AUDIOMANAGER_GET_AUDIO_CAPABILITY:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive AUDIOMANAGER_GET_AUDIO_CAPABILITY\n");
            return lumo::serve(d, data, reply,
                               [this](int32_t t) { return getAudioCapability(t); });

        // Advanced sound-effect parameters and parameter blocks.
        case AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAMETER:
            // The set and get methods have the same signature, so exchanging the two pointers
            // would compile and turn one operation into the other.
            return stub.advancedParameter("FAILED to get IMemory in SetAdvSoundEffectParameter",
                                          &BnAudioManager::setAdvancedSoundEffectParameter);
        case AUDIOMANAGER_GET_ADV_SOUND_EFFECT_PARAMETER:
            return stub.advancedParameter("FAILED to get IMemory in GetAdvSoundEffectParameter",
                                          &BnAudioManager::getAdvancedSoundEffectParameter);
        case AUDIOMANAGER_SET_PARAMETER: return stub.setParameter();
        case AUDIOMANAGER_GET_PARAMETER: return stub.getParameter();
        case AUDIOMANAGER_IS_ENABLE_ADV_SOUND_EFFECT:
            return lumo::serve(d, data, reply,
                               [this](int32_t t) { return isEnableAdvancedSoundEffect(t); });
        case AUDIOMANAGER_SET_ADV_SOUND_EFFECT_PARAM:
            // Replies with the int8_t of the single-value overload, whereas code 34 replies with
            // an int32_t; the two proxy methods read accordingly.
            return lumo::serve(d, data, reply, [this](int32_t t, int32_t v) {
                return setAdvancedSoundEffect(t, v);
            });

        // Dolby DAP, AC4 and DTS tables.
        case AUDIOMANAGER_SET_DOLBY_DAP_MODE:
            return lumo::serve(d, data, reply, [this](int32_t m) { return setDolbyDapMode(m); });
        case AUDIOMANAGER_GET_DOLBY_DAP_MODE:
            return lumo::serve(d, data, reply, [this] { return getDolbyDapMode(); });
        case AUDIOMANAGER_SET_DOLBY_DAP_USER_PARAM:
            return lumo::serve(d, data, reply, [this](int32_t t, int32_t v) {
                return setDolbyDapUserParam(t, v);
            });
        case AUDIOMANAGER_GET_DOLBY_DAP_USER_PARAM:
            return lumo::serve(d, data, reply,
                               [this](int32_t t) { return getDolbyDapUserParam(t); });
        case AUDIOMANAGER_SET_DOLBY_DAP_PARAM:
            // Not routed through lumo::serve, since the service is given both parcels whole
            // instead of unpacked arguments.
            return stub.dolbyDapParam(&BnAudioManager::setDolbyDapParam);
        case AUDIOMANAGER_GET_DOLBY_DAP_PARAM:
            return stub.dolbyDapParam(&BnAudioManager::getDolbyDapParam);
        case AUDIOMANAGER_SET_AC4_DIALOG_ENHANCE:
            return lumo::serve(d, data, reply,
                               [this](int32_t g, int32_t src) { return setAC4DialogEnhance(g, src); });
        case AUDIOMANAGER_GET_AC4_DIALOG_ENHANCE:
            return lumo::serve(d, data, reply, [this] { return getAC4DialogEnhance(); });
        case AUDIOMANAGER_SET_AC4_PRESENTATION:
            return lumo::serve(d, data, reply, [this](uint32_t i, int32_t src) {
                return setAC4Presentation(i, src);
            });
        case AUDIOMANAGER_GET_AC4_PRESENTATION: return stub.getAC4Presentation();
        case AUDIOMANAGER_GET_DTS_SRS_TABLE_SIZE:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive AUDIOMANAGER_GET_DTS_SRS_TABLE_SIZE\n");
            return lumo::serve(d, data, reply, [this] { return getDTSSRSTableSize(); });
        case AUDIOMANAGER_GET_DTS_SRS_TABLE: return stub.getDTSSRSTable();
        case AUDIOMANAGER_SET_DTS_SRS_TABLE: return stub.setDTSSRSTable();

        // Unassigned codes and binder's own ones, such as the interface query and dump, go to the
        // base class, which answers UNKNOWN_TRANSACTION for a code it does not know. This is the
        // one path on which flags is used.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
