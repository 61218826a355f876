/*
 * Answers audio calls from memory: most setters put one integer into a shared map under a setting
 * and an index, and the getters that have a counterpart look it up again. Structs, byte blocks and
 * the DTS table do not fit that map, so their methods take the state's lock and work on containers
 * of their own. Because the state belongs to no single session, a value set through one connection
 * is seen by the others and outlives a disconnect. put and get take the same lock themselves and
 * it is not recursive, so neither may be called while it is held. New map entries are made through
 * slot, which enforces the size limits.
 */
#include "AudioService.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "CallLog.h"

namespace tvsim {

using android::Mutex;
using android::Parcel;
using android::sp;
using android::String8;
using S = AudioState;

// Heads each call this code writes to the call log.
constexpr const char* kService = "AudioManager";

// A record's non-zero 32-bit words as "index=value,...", or "0" when none.
std::string nonZeroWords(const void* record, size_t size) {
    std::string out;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    // Only whole words are looked at: a 10-byte record gives words 0 and 1, and its last two bytes
    // are left out.
    for (size_t i = 0; i + 4 <= size; i += 4) {
        int32_t word;
        // Copying the bytes avoids a misaligned read, as the record may have any type and address.
        memcpy(&word, bytes + i, 4);
        if (word == 0) continue;
        if (!out.empty()) out += ',';
        // The index counts words, not bytes: a 5 at byte offset 12 is printed as "3=5".
        out += std::to_string(i / 4) + "=" + std::to_string(word);
    }
    return out.empty() ? "0" : out;
}

namespace {

// Setters answer success: 0 for a 32-bit status, true or 1 for a narrow one.
constexpr int32_t kOk = 0;
constexpr int32_t kDone = 1;

// Answered for a sound path whose volume was never set; it is not written to the stored values.
constexpr int32_t kVolumeAtStart = 30;
// Sets where setToNextAtvMtsMode wraps round. setAtvMtsMode does not check against it.
constexpr int32_t kMtsModes = 4;  // mono, stereo, SAP, language A/B

// The count is cut to 32 bits and wraps after about 49.7 days. Callers subtract two readings as
// uint32_t, which stays right across the wrap for shorter spans: from 0xFFFFFFF0 to 0x10 is 32 ms.
// The monotonic clock keeps changes of the wall clock out of the result.
uint32_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

DTSSRSTableEntries_t entry(const char* name, EN_SRS_TableEntryType type, uint32_t min,
                           uint32_t max, uint32_t value, uint16_t index, uint16_t depending) {
    DTSSRSTableEntries_t e;
    // Entries are later copied out as raw bytes, so the unused end of the name must hold zeros and
    // not old stack contents.
    std::memset(&e, 0, sizeof(e));
    // One byte fewer than the array is copied, so the zero from memset always ends the name, even
    // when a longer one is cut.
    std::strncpy(e.ptrTableEntryname, name, sizeof(e.ptrTableEntryname) - 1);
    e.enTableEntrytype = type;
    e.u32MinTableEntryValue = min;
    e.u32MaxTableEntryValue = max;
    e.u32TableEntryValue = value;
    e.u16TableEntryIndex = index;
    e.u16DependingIndex = depending;
    return e;
}

// The basic effect that a type of getBasicSoundEffect reads, in the order
// the record travels: pre-scale, treble, bass, balance, equaliser,
// parametric equaliser, AVC, surround, DRC, noise reduction, echo.
int32_t basicEffectValue(const DtvSoundEffect& e, int32_t type) {
    // Type 2, for instance, answers the bass field. An unknown type answers 0, which a caller
    // cannot tell from an effect set to 0.
    switch (type) {
        case 0: return e.preScale;
        case 1: return e.treble;
        case 2: return e.bass;
        case 3: return e.balance;
        case 4: return e.eqBandNumber;
        case 5: return e.peqBandNumber;
        case 6: return e.avcThreshold;
        case 7: return e.surroundXaValue;
        case 8: return e.soundDrcThreshold;
        case 9: return e.noiseReductionThreshold;
        case 10: return e.echoTime;
        default: return 0;
    }
}

// The entry of `key` in `m`, made when there is room; null otherwise.
template <typename M>
typename M::mapped_type* slot(M& m, const typename M::key_type& key, size_t most) {
    // The caller must hold the lock that guards the map, and go on holding it while it uses the
    // returned pointer.
    auto it = m.find(key);
    // Looked up before the size check, so keys already present can still be changed when the map
    // is full.
    if (it != m.end()) return &it->second;
    if (m.size() >= most) return nullptr;
    // Indexing a missing key makes a zeroed value, so a caller that reads before writing, as
    // setToNextAtvMtsMode does, starts from 0.
    return &m[key];
}

}  // namespace

AudioState::AudioState() {
    // A row's position must equal its index argument, the sixth one, because setDTSSRSTable uses
    // the index a client sends as the position in this vector. The third to fifth arguments are
    // minimum, maximum and starting value: "TruBass level" accepts 0 to 100 and starts at 50.
    dtsTable = {
        entry("TruSurround", E_SRS_ENTRY_TYPE_BOOL, 0, 1, 1, 0, 0xFFFF),
        entry("TruBass", E_SRS_ENTRY_TYPE_BOOL, 0, 1, 0, 1, 0),
        entry("TruBass level", E_SRS_ENTRY_TYPE_INT, 0, 100, 50, 2, 1),
        entry("Dialog clarity", E_SRS_ENTRY_TYPE_BOOL, 0, 1, 1, 3, 0),
        entry("Definition", E_SRS_ENTRY_TYPE_INT, 0, 100, 30, 4, 0),
        entry("TruVolume mode", E_SRS_ENTRY_TYPE_ENUM, 0, 2, 1, 5, 0xFFFF),
    };
}

AudioSession::AudioSession(const sp<AudioState>& state,
                           const sp<android::IAudioManagerClient>& client, const AudioTrace& trace)
    : mState(state), mClient(client), mTrace(trace) {}

// A setting that was never stored yields the fallback, and the lookup does not create it. Callers
// narrow the 64-bit result to their own return type.
int64_t AudioSession::get(S::Setting s, int64_t index, int64_t fallback) {
    Mutex::Autolock l(mState->lock);
    auto it = mState->values.find({s, index});
    return it == mState->values.end() ? fallback : it->second;
}

void AudioSession::put(S::Setting s, int64_t index, int64_t value) {
    Mutex::Autolock l(mState->lock);
    // When the map is full and the key is new, nothing is stored and the caller is not told.
    // Replacing an existing value always works.
    if (int64_t* v = slot(mState->values, {s, index}, S::kMaxValues)) *v = value;
}

// Only this session's hold on its client ends. The shared state is kept, and the session still
// answers calls made on it afterwards. The inner block releases the lock before the trace function
// runs, so that function is not called under it.
void AudioSession::disconnect() {
    {
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("AudioManager DISCONNECT");
}

// ---- accessibility, language, auto volume ----

void AudioSession::setADEnable(bool enable) { put(S::kAdEnable, 0, enable); }
void AudioSession::setADAbsoluteVolume(int32_t value) { put(S::kAdVolume, 0, value); }
void AudioSession::setAutoHOHEnable(bool enable) { put(S::kHohEnable, 0, enable); }
void AudioSession::setVDEnable(bool enable) { put(S::kVdEnable, 0, enable); }
void AudioSession::setAudioLanguage1(int32_t l) {
    logCall(kService, "setAudioLanguage1", l);
    // The two languages are indexes 1 and 2 of one setting, so setting one leaves the other alone.
    put(S::kLanguage, 1, l);
}
void AudioSession::setAudioLanguage2(int32_t l) {
    logCall(kService, "setAudioLanguage2", l);
    put(S::kLanguage, 2, l);
}
int32_t AudioSession::getAudioLanguage1() {
    logCall(kService, "getAudioLanguage1");
    return int32_t(get(S::kLanguage, 1));
}
int32_t AudioSession::getAudioLanguage2() {
    logCall(kService, "getAudioLanguage2");
    return int32_t(get(S::kLanguage, 2));
}
void AudioSession::setAutoVolume(bool enable) { put(S::kAutoVolume, 0, enable); }
bool AudioSession::getAutoVolume() { return get(S::kAutoVolume, 0) != 0; }

// ---- volume, mute and ATV sound ----

void AudioSession::setAudioVolume(int32_t path, int8_t volume) {
    logCall(kService, "setAudioVolume", path, volume);
    // No range is applied: the signed byte is widened for storage and narrowed again by
    // getAudioVolume, so -5 is read back as -5.
    put(S::kVolume, path, volume);
}
int8_t AudioSession::getAudioVolume(int32_t path) {
    logCall(kService, "getAudioVolume", path);
    return int8_t(get(S::kVolume, path, kVolumeAtStart));
}
// Detection finds the system that is set.
int32_t AudioSession::checkAtvSoundSystem() { return getAtvSoundSystem(); }
// Each mute type is a plain flag, not a counter: after two calls here a single disableMute of the
// same type unmutes it.
bool AudioSession::enableMute(int32_t type) {
    put(S::kMute, type, 1);
    return true;
}
bool AudioSession::disableMute(int32_t type) {
    put(S::kMute, type, 0);
    return true;
}
bool AudioSession::isMuteEnabled(int32_t type) { return get(S::kMute, type) != 0; }
int32_t AudioSession::setAtvMtsMode(int32_t mode) {
    put(S::kAtvMtsMode, 0, mode);
    return kOk;
}
int32_t AudioSession::getAtvMtsMode() { return int32_t(get(S::kAtvMtsMode, 0)); }
int16_t AudioSession::setToNextAtvMtsMode() {
    // Reading and writing happen under one lock instead of through get and put, so two clients
    // stepping at once move on by two modes.
    Mutex::Autolock l(mState->lock);
    // A mode that was never set starts at 0, so the first step gives 1, then 2, 3 and 0 again. A
    // stored value outside the known modes, such as 7 or -1, goes to 0.
    int64_t* mode = slot(mState->values, {S::kAtvMtsMode, 0}, S::kMaxValues);
    if (mode == nullptr) return 0;
    *mode = *mode >= 0 && *mode < kMtsModes - 1 ? *mode + 1 : 0;
    return int16_t(*mode);
}
bool AudioSession::setAtvSoundSystem(int32_t mode) {
    put(S::kAtvSoundSystem, 0, mode);
    return true;
}
int32_t AudioSession::getAtvSoundSystem() { return int32_t(get(S::kAtvSoundSystem, 0)); }
int32_t AudioSession::setAtvInfo(int32_t infoType, int32_t config) {
    // Stored by type and again under -1, because getAtvInfo has no type to look up. After
    // setAtvInfo(2, 5) and setAtvInfo(3, 9) it answers 9.
    put(S::kAtvInfo, infoType, config);
    put(S::kAtvInfo, -1, config);  // the last one set
    return kOk;
}
int32_t AudioSession::getAtvInfo() { return int32_t(get(S::kAtvInfo, -1)); }
bool AudioSession::setMuteStatus(int32_t screenUnMuteTime, int32_t eSrcType) {
    put(S::kMuteStatus, eSrcType, screenUnMuteTime);
    return true;
}
// The sound mode heard follows the MTS mode chosen.
int32_t AudioSession::getAtvSoundMode() {
    logCall(kService, "getAtvSoundMode");
    return getAtvMtsMode();
}

// ---- outputs, sources and delays ----

int32_t AudioSession::setAudioOutput(int32_t outputType, AudioOutParameter param) {
    Mutex::Autolock l(mState->lock);
    AudioOutParameter* out = slot(mState->outputs, outputType, S::kMaxRecords);
    // A full map is reported here: with 64 output types stored, a new one gets NO_MEMORY, while
    // the stored ones can still be replaced.
    if (out == nullptr) return android::NO_MEMORY;
    *out = param;
    return kOk;
}
void AudioSession::setDtvOutputMode(int32_t mode) { put(S::kDtvOutputMode, 0, mode); }
int32_t AudioSession::getDtvOutputMode() { return int32_t(get(S::kDtvOutputMode, 0)); }
void AudioSession::setInputLevel(int32_t src, int16_t level) { put(S::kInputLevel, src, level); }
int32_t AudioSession::getInputLevel(int32_t src) { return int32_t(get(S::kInputLevel, src)); }
void AudioSession::setDigitalOut(int32_t mode) { put(S::kDigitalOut, 0, mode); }
void AudioSession::setInputSource(int32_t src) { put(S::kInputSource, 0, src); }
int32_t AudioSession::getInputSource() { return int32_t(get(S::kInputSource, 0)); }
void AudioSession::setDebugMode(bool mode) { put(S::kDebugMode, 0, mode); }
uint8_t AudioSession::setSpeakerDelay(uint32_t delay) {
    put(S::kSpeakerDelay, 0, delay);
    return kDone;
}
uint8_t AudioSession::setSpdifDelay(uint32_t delay) {
    put(S::kSpdifDelay, 0, delay);
    return kDone;
}
int16_t AudioSession::setAudioCaptureSource(int32_t device, int32_t type) {
    put(S::kCaptureSource, device, type);
    return kDone;
}
int16_t AudioSession::setOutputSourceInfo(int32_t path, int32_t source) {
    put(S::kOutputSource, path, source);
    return kDone;
}
bool AudioSession::setCommonAudioInfo(int32_t type, int32_t param1, int32_t /*param2*/) {
    // Only param1 is kept, under the information type.
    put(S::kCommonInfo, type, param1);
    return true;
}
int32_t AudioSession::setAudioSource(int32_t src, int32_t processType) {
    put(S::kAudioSource, src, processType);
    return kOk;
}

// ---- sound effects ----

int32_t AudioSession::enableBasicSoundEffect(int32_t type, bool enable) {
    logCall(kService, "enableBasicSoundEffect", type, enable);
    // The switch is stored apart from the effect values, so turning an effect off does not change
    // what getBasicSoundEffect answers.
    put(S::kBasicEffectOn, type, enable);
    return kOk;
}
// The record holds every basic effect; the service applies it whole.
int32_t AudioSession::setBasicSoundEffect(int32_t type, DtvSoundEffect& ef) {
    logCall(kService, "setBasicSoundEffect", type, nonZeroWords(&ef, sizeof ef));
    Mutex::Autolock l(mState->lock);
    // The type is only logged, so fields the caller left at zero overwrite earlier values. Sending
    // treble 5 and then a record with only bass 3 leaves treble at 0.
    mState->basicEffect = ef;
    return kOk;
}
int32_t AudioSession::getBasicSoundEffect(int32_t type) {
    logCall(kService, "getBasicSoundEffect", type);
    Mutex::Autolock l(mState->lock);
    return basicEffectValue(mState->basicEffect, type);
}
int32_t AudioSession::enableAdvancedSoundEffect(int32_t type, int32_t subProcessType) {
    // Adding one keeps 0 free to mean off, the value of a type never enabled. Sub-process type 0
    // is stored as 1 and counts as on; -1 is stored as 0 and counts as off. The sum is done in 64
    // bits, so the largest int32_t does not overflow.
    put(S::kAdvancedEffectOn, type, int64_t(subProcessType) + 1);
    return kOk;
}
bool AudioSession::isEnableAdvancedSoundEffect(int32_t type) {
    return get(S::kAdvancedEffectOn, type) != 0;
}
int32_t AudioSession::setAdvancedSoundEffect(int32_t type, AdvancedSoundParam param) {
    Mutex::Autolock l(mState->lock);
    // This overload keeps the struct in its own map. getAdvancedSoundEffect reads only the integer
    // stored by the other overload.
    AdvancedSoundParam* p = slot(mState->advancedEffects, type, S::kMaxRecords);
    if (p == nullptr) return android::NO_MEMORY;
    *p = param;
    return kOk;
}
int8_t AudioSession::setAdvancedSoundEffect(int32_t type, int32_t value) {
    put(S::kAdvancedEffectValue, type, value);
    return kDone;
}
int32_t AudioSession::getAdvancedSoundEffect(int32_t type) {
    return int32_t(get(S::kAdvancedEffectValue, type));
}
int16_t AudioSession::setSubWooferVolume(bool mute, int16_t value) {
    // Muting stores 0 and forgets the level, so a caller that unmutes has to send the volume
    // again.
    put(S::kSubWoofer, 0, mute ? 0 : value);
    return kDone;
}
uint8_t AudioSession::setSoundParameter(const int32_t type, const int16_t param1,
                                        const int16_t param2) {
    // Type and param1 are packed into one index. For type 2, param1 3 gives 131075 and -1 gives
    // 131071. As param1 lies between -32768 and 32767, the ranges of neighbouring types do not
    // meet. getSoundParameter must use the same formula to find the value.
    put(S::kSoundParameter, int64_t(type) * 65536 + param1, param2);
    return kDone;
}
int16_t AudioSession::getSoundParameter(const int32_t type, const int16_t param1) {
    return int16_t(get(S::kSoundParameter, int64_t(type) * 65536 + param1));
}

// ---- amplifier and karaoke ----

int8_t AudioSession::exectueAmplifierExtendedCommand(int8_t /*subCmd*/, int32_t /*param1*/,
                                                     int32_t /*param2*/, void* param3,
                                                     int32_t param3Size) {
    // The size counts 32-bit words, not bytes: 3 means that param3 must point at 12 readable
    // bytes. A negative size answers 0 and keeps the earlier words, while size 0 clears them.
    if (param3Size < 0) return 0;
    const int32_t* words = static_cast<const int32_t*>(param3);
    Mutex::Autolock l(mState->lock);
    mState->amplifierWords.assign(words, words + param3Size);
    return kDone;
}
bool AudioSession::setAmplifierMute(bool mute) {
    put(S::kAmplifierMute, 0, mute);
    return true;
}
void AudioSession::setAmplifierEqualizerByMode(int type) { put(S::kAmplifierEq, 0, type); }
uint8_t AudioSession::setKtvMixModeVolume(int32_t type, uint8_t vol1, uint8_t vol2) {
    // Both bytes fit in one value, the first in the upper place: 20 and 30 become 5150.
    put(S::kKtvVolume, type, vol1 * 256 + vol2);
    return kDone;
}
uint8_t AudioSession::enableKtvMixModeMute(int32_t type) {
    put(S::kKtvMute, type, 1);
    return kDone;
}
uint8_t AudioSession::disableKtvMixModeMute(int32_t type) {
    put(S::kKtvMute, type, 0);
    return kDone;
}
int16_t AudioSession::setKtvSoundInfo(int32_t type, int32_t param1, int32_t /*param2*/) {
    put(S::kKtvSoundInfo, type, param1);
    return kDone;
}
int32_t AudioSession::getKtvSoundInfo(int32_t type) { return int32_t(get(S::kKtvSoundInfo, type)); }
int32_t AudioSession::setKtvSoundTrack(int32_t mode) {
    put(S::kKtvSoundTrack, 0, mode);
    return kOk;
}

// ---- decoder information, data input and outputs ----

uint8_t AudioSession::SetSNDDTSInfo(int32_t type, uint32_t param1, uint32_t /*param2*/) {
    put(S::kDtsInfo, type, param1);
    return kDone;
}
// AAC, AC3 and AC3P have a setting each, so the same type number names separate values in the
// three.
uint32_t AudioSession::GetSNDAACInfo(int32_t type) { return uint32_t(get(S::kAacInfo, type)); }
uint8_t AudioSession::SetSNDAACInfo(int32_t type, uint32_t param1, uint32_t /*param2*/) {
    put(S::kAacInfo, type, param1);
    return kDone;
}
uint32_t AudioSession::GetSNDAC3Info(int32_t type) { return uint32_t(get(S::kAc3Info, type)); }
uint8_t AudioSession::SetSNDAC3Info(int32_t type, uint32_t param1, uint32_t /*param2*/) {
    put(S::kAc3Info, type, param1);
    return kDone;
}
uint32_t AudioSession::GetSNDAC3PInfo(int32_t type) { return uint32_t(get(S::kAc3pInfo, type)); }
uint8_t AudioSession::SetSNDAC3PInfo(int32_t type, uint32_t param1, uint32_t /*param2*/) {
    put(S::kAc3pInfo, type, param1);
    return kDone;
}
// An MPEG-1 layer II stream: 48 kHz, 192 kbit/s, stereo.
uint32_t AudioSession::GetSNDMpegInfo(int32_t type) {
    // Type 0 is the sampling rate in Hz, 1 the bit rate in kbit/s and 2 the channel count. The
    // answers are fixed, whether or not decoding runs.
    switch (type) {
        case 0: return 48000;
        case 1: return 192;
        case 2: return 2;
        default: return 0;
    }
}
// One MPEG audio frame every 24 ms while decoding.
uint32_t AudioSession::GetMpegFrameCnt() {
    Mutex::Autolock l(mState->lock);
    // A layer II frame has 1152 samples, which last 24 ms at 48 kHz. One second after the start
    // the count is 41; while stopped it is 0.
    return mState->decoding ? (monotonicMs() - mState->decodeStartMs) / 24 : 0;
}
// 64 bits: the bytes delivered so far (type 0), else the decoder's 90 kHz
// clock since decoding started.
uint64_t AudioSession::GetAudioCommInfo(int32_t type) {
    Mutex::Autolock l(mState->lock);
    // This total keeps growing across StartDecode and StopDecode; neither resets it.
    if (type == 0) return mState->inputBytes;
    // 90 ticks pass in a millisecond, so one second gives 90000. The widening comes before the
    // multiplication because a 32-bit product would overflow after about 13 hours.
    return mState->decoding ? uint64_t(monotonicMs() - mState->decodeStartMs) * 90u : 0;
}
uint8_t AudioSession::CheckInputRequest(uint32_t* /*pU32WrtAddr*/, uint32_t* pU32WrtBytes,
                                        uint8_t bCheck) {
    // Only a request with bCheck 0 is counted. A delivery above 1 MiB is refused whole, not cut;
    // exactly 1 MiB is accepted.
    if (bCheck != 0 || pU32WrtBytes == nullptr || *pU32WrtBytes > S::kMaxInputBytes) return 0;
    Mutex::Autolock l(mState->lock);
    mState->inputBytes += *pU32WrtBytes;
    return kDone;
}
// Index -1 keeps this mark apart from the source at index 0, so getInputSource is not affected.
void AudioSession::SetInput() { put(S::kInputSource, -1, 1); }
void AudioSession::StartDecode() {
    Mutex::Autolock l(mState->lock);
    // A second start while decoding keeps the first start time, so the frame count and the clock
    // do not jump back.
    if (!mState->decoding) mState->decodeStartMs = monotonicMs();
    mState->decoding = true;
}
void AudioSession::StopDecode() {
    Mutex::Autolock l(mState->lock);
    // The start time may stay as it is, since its readers check this flag first and the next start
    // replaces it.
    mState->decoding = false;
}
void AudioSession::SwitchAudioDSPSystem(int32_t system) { put(S::kDspSystem, 0, system); }
void AudioSession::setAudioSpidifOutPut(int32_t mode) { put(S::kSpdifOutput, 0, mode); }
void AudioSession::setAudioHDMIOutPut(int32_t mode) { put(S::kHdmiOutput, 0, mode); }
void AudioSession::setAudioHDMITx_HDBypass(bool on) { put(S::kHdBypass, 0, on); }
bool AudioSession::getAudioHDMITx_HDBypass() { return get(S::kHdBypass, 0) != 0; }
bool AudioSession::getAudioHDMITx_HDBypass_Capability() { return true; }
void AudioSession::setAudioSystemDelay(uint32_t delay) { put(S::kSystemDelay, 0, delay); }
// Type 0: decoders (bit per codec, DTS and AC4 in the upper word); type 1:
// outputs; others: none.
uint64_t AudioSession::getAudioCapability(int32_t type) {
    switch (type) {
        case 0: return 0x0000000300000F1Full;
        case 1: return 0x7;
        default: return 0;
    }
}

// ---- parameter blocks ----

int8_t AudioSession::setAdvancedSoundEffectParameter(int32_t type, void* ptr, uint32_t size) {
    if (ptr == nullptr || size == 0 || size > S::kMaxBlockBytes) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(ptr);
    Mutex::Autolock l(mState->lock);
    std::vector<uint8_t>* block = slot(mState->advancedParameterBlocks, type, S::kMaxRecords);
    if (block == nullptr) return 0;
    // The bytes are copied, so the caller may reuse its buffer, and a shorter block fully replaces
    // a longer one.
    block->assign(bytes, bytes + size);
    return kDone;
}
// Writes the stored block in place, zeros after it; 0 when none is stored.
int8_t AudioSession::getAdvancedSoundEffectParameter(int32_t type, void* ptr, uint32_t size) {
    if (ptr == nullptr) return 0;
    // Cleared before the lookup, so the caller gets zeros even when no block is stored.
    std::memset(ptr, 0, size);
    Mutex::Autolock l(mState->lock);
    auto it = mState->advancedParameterBlocks.find(type);
    if (it == mState->advancedParameterBlocks.end()) return 0;
    // A stored block of 100 bytes fills a 64-byte buffer with its first 64 bytes; in a 256-byte
    // buffer the last 156 stay zero. Both cases answer success.
    std::memcpy(ptr, it->second.data(), std::min<size_t>(size, it->second.size()));
    return kDone;
}
// The block: version, size in bytes (header included), payload.
int32_t AudioSession::setParameter(String8& cmd, uint32_t* pData) {
    const uint32_t size = pData[1];
    // The size comes from the caller, so it is checked before anything behind the header is read.
    if (size < IAudioManager::kParameterBlockMinBytes || size > S::kMaxBlockBytes) {
        return android::BAD_VALUE;
    }
    Mutex::Autolock l(mState->lock);
    std::vector<uint32_t>* block = slot(mState->commandBlocks, cmd.c_str(), S::kMaxRecords);
    if (block == nullptr) return android::NO_MEMORY;
    // The byte size is rounded up to whole words, so 13 bytes become 4 words, and the caller's
    // buffer must reach to the end of the last one.
    block->assign(pData, pData + (size + 3) / 4);
    return kOk;
}
// Fills the block the caller asked for (its size stays) from the stored one
// of the command; an unknown command leaves the payload zero.
int32_t AudioSession::getParameter(String8& cmd, uint32_t* pData) {
    const uint32_t size =
        std::min<uint32_t>(pData[1], IAudioManager::kParameterBlockMaxBytes);
    Mutex::Autolock l(mState->lock);
    auto it = mState->commandBlocks.find(cmd.c_str());
    // Returns before anything is written, so pData is left exactly as the caller passed it.
    if (it == mState->commandBlocks.end()) return android::NAME_NOT_FOUND;
    const std::vector<uint32_t>& stored = it->second;
    // Rounded down here, so no word is written that lies partly outside the caller's size. With
    // size 16 and six stored words, words is 4 and only elements 2 and 3 are copied, since 0 and 1
    // are the header. Where the stored block is shorter, the rest of the payload is not touched.
    const size_t words = std::min<size_t>(size / 4, stored.size());
    for (size_t i = 2; i < words; ++i) pData[i] = stored[i];
    pData[0] = stored[0];
    // Reports the caller's size after the cap, not the size of the stored block.
    pData[1] = size;
    return kOk;
}

// ---- Dolby DAP, AC4 and DTS tables ----

int8_t AudioSession::setDolbyDapMode(int32_t mode) {
    put(S::kDapMode, 0, mode);
    return kDone;
}
int32_t AudioSession::getDolbyDapMode() { return int32_t(get(S::kDapMode, 0)); }
int8_t AudioSession::setDolbyDapUserParam(int32_t type, int32_t setting) {
    put(S::kDapUserParam, type, setting);
    return kDone;
}
int32_t AudioSession::getDolbyDapUserParam(int32_t type) {
    return int32_t(get(S::kDapUserParam, type));
}
// Request: parameter id, value. Reply: status 0.
int8_t AudioSession::setDolbyDapParam(const Parcel& data, Parcel* reply) {
    // The order of the two reads is the wire layout, as each read moves the parcel on by one
    // integer.
    int32_t id = data.readInt32();
    int32_t value = data.readInt32();
    put(S::kDapParam, id, value);
    if (reply != nullptr) reply->writeInt32(kOk);
    return kDone;
}
// Request: parameter id. Reply: status 0, value.
int8_t AudioSession::getDolbyDapParam(const Parcel& data, Parcel* reply) {
    int32_t id = data.readInt32();
    if (reply != nullptr) {
        reply->writeInt32(kOk);
        // The value follows the status; a parameter that was never set reads as 0.
        reply->writeInt32(int32_t(get(S::kDapParam, id)));
    }
    return kDone;
}
int32_t AudioSession::setAC4DialogEnhance(int32_t gain, int32_t /*src*/) {
    // The source is ignored: one gain serves all of them.
    put(S::kAc4DialogGain, 0, gain);
    return kOk;
}
int32_t AudioSession::getAC4DialogEnhance() { return int32_t(get(S::kAc4DialogGain, 0)); }
int32_t AudioSession::setAC4Presentation(uint32_t index, int32_t /*src*/) {
    put(S::kAc4Presentation, 0, index);
    return kOk;
}
// The block: presentation chosen, presentations present, then their
// languages as 4-byte codes; at most `size` bytes of it are filled.
int32_t AudioSession::getAC4Presentation(void* pData, uint32_t size, int32_t /*src*/) {
    uint8_t block[IAudioManager::kAC4PresentationBytes] = {};
    // The number of presentations is fixed at 2 and does not limit the index that
    // setAC4Presentation stores.
    uint32_t words[2] = {uint32_t(get(S::kAc4Presentation, 0)), 2};
    std::memcpy(block, words, sizeof(words));
    // Each code is three letters and a zero byte. The length is given because a string copy would
    // stop at the first zero.
    std::memcpy(block + 8, "eng\0deu\0", 8);
    // A caller with room for 8 bytes gets the two numbers and no languages.
    std::memcpy(pData, block, std::min<size_t>(size, sizeof(block)));
    return kOk;
}
uint32_t AudioSession::getDTSSRSTableSize() {
    Mutex::Autolock l(mState->lock);
    // Counts entries, not bytes; a buffer for getDTSSRSTable needs this many times the entry size.
    return uint32_t(mState->dtsTable.size());
}
// Copies as many entries as both hold; true when the caller took all.
bool AudioSession::getDTSSRSTable(void* table, uint32_t number) {
    Mutex::Autolock l(mState->lock);
    const size_t n = std::min<size_t>(number, mState->dtsTable.size());
    // With number 4 the first four of the six entries are copied and the answer is false; with 10
    // all six are copied and it is true. The test keeps memcpy from being called for an empty
    // request.
    if (n > 0) std::memcpy(table, mState->dtsTable.data(), n * sizeof(DTSSRSTableEntries_t));
    return number >= mState->dtsTable.size();
}
// Takes each entry's value by index when it lies in the entry's range; true
// when every entry was taken.
bool AudioSession::setDTSSRSTable(void* table, uint32_t number) {
    const auto* in = static_cast<const DTSSRSTableEntries_t*>(table);
    Mutex::Autolock l(mState->lock);
    bool all = true;
    for (uint32_t i = 0; i < number; ++i) {
        const DTSSRSTableEntries_t& e = in[i];
        // A refused entry does not stop the loop or undo earlier ones. Sending value 150 for index
        // 2 and value 1 for index 1 changes only index 1 and answers false.
        if (e.u16TableEntryIndex >= mState->dtsTable.size()) {
            all = false;
            continue;
        }
        DTSSRSTableEntries_t& mine = mState->dtsTable[e.u16TableEntryIndex];
        // The limits are those of the stored entry; the ones the caller sent are ignored.
        if (e.u32TableEntryValue < mine.u32MinTableEntryValue ||
            e.u32TableEntryValue > mine.u32MaxTableEntryValue) {
            all = false;
            continue;
        }
        // Only the value is taken over, so a client cannot change names, types or ranges.
        mine.u32TableEntryValue = e.u32TableEntryValue;
    }
    return all;
}

// A new session is made even when the same client connects again. The trace function may be empty,
// which is why it is tested before the call.
sp<android::IAudioManager> AudioService::connect(const sp<android::IAudioManagerClient>& client) {
    if (mTrace) mTrace("AudioManager CONNECT");
    return new AudioSession(mState, client, mTrace);
}

}  // namespace tvsim
