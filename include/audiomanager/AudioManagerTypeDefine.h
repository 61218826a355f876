// Records of the audio client.
#pragma once

#include <cstddef>
#include <cstdint>

// One equaliser band.
struct SoundParameterEq {
    int32_t eqLevel;
};

// One parametric-equaliser band.
struct SoundParameterPeq {
    int32_t peqGain;
    int32_t peqGc;
    int32_t peqQvalue;
};

// The basic sound effects. Travels field by field in its own wire order
// (see the codec in IAudioManager.cpp), not in declaration order.
struct DtvSoundEffect {
    int32_t avcAttachTime;
    int32_t avcReleaseTime;
    int32_t avcThreshold;
    int32_t balance;
    int32_t bass;
    int32_t echoTime;
    // Nothing in the record ties this number to the five entries of soundParameterEqs, so code
    // that indexes by it must itself stay within 0 to 4. The same goes for peqBandNumber and
    // soundParameterPeqs.
    int32_t eqBandNumber;
    int32_t noiseReductionThreshold;
    int32_t peqBandNumber;
    int32_t preScale;
    int32_t soundDrcThreshold;
    // The eleven single integers before this array fill words 0 to 10, so the five equaliser bands
    // take words 11 to 15.
    SoundParameterEq soundParameterEqs[5];
    // Starts at word 11 + 5 = 16. Band i begins at word 16 + 3 * i, so band 2 begins at word 22,
    // byte 88, and the last band ends with word 30.
    SoundParameterPeq soundParameterPeqs[5];
    int32_t surroundXaValue;
    int32_t surroundXbValue;
    int32_t surroundXkValue;
    int32_t treble;
};

// The sum is 11 single integers, 5 equaliser words, 5 * 3 parametric words and 4 closing integers:
// 35 words or 140 bytes. Adding or dropping a field stops the build here, a reminder that the
// field-by-field codec has to change with it.
static_assert(sizeof(DtvSoundEffect) == 35 * 4, "DtvSoundEffect holds 35 integers");
// Catches what the size check misses, such as an integer moved from behind the band arrays to
// before them: the total stays at 35 words but this offset goes from 64 to 68 bytes. Two integers
// swapped within words 0 to 10 pass both checks.
static_assert(offsetof(DtvSoundEffect, soundParameterPeqs) == 16 * 4, "DtvSoundEffect layout");

// The advanced sound-effect parameters, in declaration and wire order.
#define LUMO_ADVANCED_SOUND_PARAM_FIELDS(X) \
    X(paramDolbyPl2vdpkSmod) \
    X(paramDolbyPl2vdpkWmod) \
    X(paramSrsTsxtSetInputGain) \
    X(paramSrsTsxtSetDcGain) \
    X(paramSrsTsxtSetTrubassGain) \
    X(paramSrsTsxtSetSpeakerSize) \
    X(paramSrsTsxtSetInputMode) \
    X(paramSrsTsxtSetOutputGain) \
    X(paramSrsTshdSetInputMode) \
    X(paramSrsTshdSetOutputMode) \
    X(paramSrsTshdSetSpeakerSize) \
    X(paramSrsTshdSetTrubassControl) \
    X(paramSrsTshdSetDefinitionControl) \
    X(paramSrsTshdSetDcControl) \
    X(paramSrsTshdSetSurroundLevel) \
    X(paramSrsTshdSetInputGain) \
    X(paramSrsTshdSetWowSpaceControl) \
    X(paramSrsTshdSetWowCenterControl) \
    X(paramSrsTshdSetWowHdSrs3dMode) \
    X(paramSrsTshdSetLimiterControl) \
    X(paramSrsTshdSetOutputGain) \
    X(paramSrsTheaterSoundInputGain) \
    X(paramSrsTheaterSoundDefinitionControl) \
    X(paramSrsTheaterSoundDcControl) \
    X(paramSrsTheaterSoundTrubassControl) \
    X(paramSrsTheaterSoundSpeakerSize) \
    X(paramSrsTheaterSoundHardLimiterLevel) \
    X(paramSrsTheaterSoundHardLimiterBoostGain) \
    X(paramSrsTheaterSoundHeadRoomGain) \
    X(paramSrsTheaterSoundTruVolumeMode) \
    X(paramSrsTheaterSoundTruVolumeRefLevel) \
    X(paramSrsTheaterSoundTruVolumeMaxGain) \
    X(paramSrsTheaterSoundTruVolumeNoiseMngrThld) \
    X(paramSrsTheaterSoundTruVolumeCalibrate) \
    X(paramSrsTheaterSoundTruVolumeInputGain) \
    X(paramSrsTheaterSoundTruVolumeOutputGain) \
    X(paramSrsTheaterSoundHpfFc) \
    X(paramDtsUltraTvEvoMonoInput) \
    X(paramDtsUltraTvEvoWideningon) \
    X(paramDtsUltraTvEvoAdd3dBon) \
    X(paramDtsUltraTvEvoPceLevel) \
    X(paramDtsUltraTvEvoVlfeLevel) \
    X(paramDtsUltraTvSymDefault) \
    X(paramDtsUltraTvSymMode) \
    X(paramDtsUltraTvSymLevel) \
    X(paramDtsUltraTvSymReset) \
    X(paramAudysseyDynamicVolCompressMode) \
    X(paramAudysseyDynamicVolGc) \
    X(paramAudysseyDynamicVolVolSetting) \
    X(paramAudysseyDynamicEqEqOffset) \
    X(paramAudysseyAbxGwet) \
    X(paramAudysseyAbxGdry) \
    X(paramAudysseyAbxFilset) \
    X(paramSrsTheaterSoundTshdInputGain) \
    X(paramSrsTheaterSoundTshdutputGain) \
    X(paramSrsTheaterSoundSurrLevelControl) \
    X(paramSrsTheaterSoundTrubassCompressorControl) \
    X(paramSrsTheaterSoundTrubassProcessMode) \
    X(paramSrsTheaterSoundTrubassSpeakerAudio) \
    X(paramSrsTheaterSoundTrubassSpeakerAnalysis) \
    X(paramSrsTheaterSoundTshdBypassGain) \
    X(paramSrsTheaterSoundOutputGain) \
    X(paramSrsTheaterSoundBypassGain) \
    X(paramSrsTheaterSoundInputMode) \
    X(paramSrsTheaterSoundTruvolumeBypassGain) \
    X(paramSrsTheaterSoundCsInputGain) \
    X(paramSrsPuresoundHlInputGain) \
    X(paramSrsPuresoundHlOutputGain) \
    X(paramSrsPuresoundHlBypassGain) \
    X(paramSrsPuresoundHlLimiterboost) \
    X(paramSrsPuresoundHlHardlimit) \
    X(paramSrsPuresoundHlDelaylen) \
    X(paramSrsPuresoundAeqInputGain) \
    X(paramSrsPuresoundAeqOutputGain) \
    X(paramSrsPuresoundAeqBypassGain) \
    X(paramSrsPuresoundFilterConfig) \
    X(paramSrsPuresoundHpfFrequency) \
    X(paramSrsPuresoundTbhdTrubassLevel) \
    X(paramSrsPuresoundTbhdSpeakerSize) \
    X(paramSrsPuresoundTbhdLevelIndependentEn) \
    X(paramSrsPuresoundTbhdCompressorLevel) \
    X(paramSrsPuresoundTbhdMode) \
    X(paramSrsPuresoundTbhdSpeakerAudio) \
    X(paramSrsPuresoundTbhdSpeakerAnalysis) \
    X(paramSrsPuresoundInputGain) \
    X(paramSrsPuresoundOutputGain) \
    X(paramSrsPuresoundCc3dInputGain) \
    X(paramSrsPuresoundCc3dOutputGain) \
    X(paramSrsPuresoundCc3dBypassGain) \
    X(paramSrsPuresoundCc3dAperture) \
    X(paramSrsPuresoundCc3dGainlimit) \
    X(paramSrsPuresoundCc3dFfDepth) \
    X(paramSrsPuresoundCc3dNfDepth) \
    X(paramSrsPuresoundCc3dTshdSurrMode) \
    X(paramSrsPuresoundCc3dTshdMixFadeCtrl) \
    X(paramSrsPuresoundCc3dTbhdxInputGain) \
    X(paramSrsPuresoundCc3dTbhdxBasslevel) \
    X(paramSrsPuresoundCc3dTbhdxSpeakersize) \
    X(paramSrsPuresoundCc3dTbhdxMode) \
    X(paramSrsPuresoundCc3dTbhdxDynamics) \
    X(paramSrsPuresoundCc3dTbhdxHpOrder) \
    X(paramSrsPuresoundCc3dTbhdxCustomFilter) \
    X(paramSrsPuresoundCc3dGeqInputGain) \
    X(paramSrsPuresoundCc3dGeqBand0Gain) \
    X(paramSrsPuresoundCc3dGeqBand1Gain) \
    X(paramSrsPuresoundCc3dGeqBand2Gain) \
    X(paramSrsPuresoundCc3dGeqBand3Gain) \
    X(paramSrsPuresoundCc3dGeqBand4Gain) \
    X(paramSrsPuresoundCc3dCc3D_processPath) \
    X(paramDbxTotalSonicMode) \
    X(paramDbxTotalVolumeMode) \
    X(paramDbxTotalSurroundMode)

// The members are generated from the list above, so other code that expands the same list gets the
// same names in the same order. Inserting an entry shifts each later field, and since list order
// is wire order, both ends of a connection must be built from the same list.
struct AdvancedSoundParam {
// Turns each X(name) entry into one int32_t member; the first entry becomes paramDolbyPl2vdpkSmod
// at offset 0. The helper is undefined right after use so that it does not leak into including
// files.
#define LUMO_DECLARE_FIELD(name) int32_t name;
    LUMO_ADVANCED_SOUND_PARAM_FIELDS(LUMO_DECLARE_FIELD)
#undef LUMO_DECLARE_FIELD
};

static_assert(sizeof(AdvancedSoundParam) == 112 * 4, "AdvancedSoundParam holds 112 integers");
// Index 111 is the last of 112 words, at byte 444 of 448, so this pins which entry closes the
// list. Two entries swapped in the middle pass both checks although they change the wire order.
static_assert(offsetof(AdvancedSoundParam, paramDbxTotalSurroundMode) == 111 * 4,
              "AdvancedSoundParam layout");

// An audio output's delays and S/PDIF modes; fields in wire order.
struct AudioOutParameter {
    // The four words sit at bytes 0, 4, 8 and 12. The size check below cannot see two of them
    // exchanged, so a reorder here would change the wire order without stopping the build.
    int32_t spdifDelayTime;
    int32_t speakerDelayTime;
    int32_t spdifOutmodInUi;
    int32_t spdifOutmodActive;
};

static_assert(sizeof(AudioOutParameter) == 16, "AudioOutParameter layout");
