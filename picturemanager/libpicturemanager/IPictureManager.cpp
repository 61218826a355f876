/*
 * Carries the picture-setting calls across binder in three parts. The Codec specialisations fix
 * how records are laid out in a parcel, BpPictureManager packs a call under its transaction code,
 * and BnPictureManager::onTransact() unpacks it and calls the implementation. Simple calls go
 * through lumo::call() and lumo::serve(); calls with out-values, blocks or lists mostly use a
 * lumo::Transaction in the proxy and, where serve() does not fit, a hand-written case in the stub.
 * Nothing in a parcel names its fields, so codes, types, order and lengths have to agree on both
 * sides.
 */
#include <picturemanager/IPictureManager.h>

#include <cstring>
#include <tuple>
#include <vector>

#include <common/LumoWire.h>
#include <log/log.h>
#include <lumo/Log.h>

namespace lumo {

// Records that travel field by field, one int32 per field.
template <>
struct Codec<PQL_COLOR_TEMP_DATA> {
    // Six fields, so 24 bytes on the wire. The order red, green, blue gains and then the offsets
    // is the format: write() and read() have to list the same fields in the same order.
    static status_t write(Parcel& p, const PQL_COLOR_TEMP_DATA& v) {
        return writeAll(p, v.u8RedGain, v.u8GreenGain, v.u8BlueGain, v.u8RedOffset, v.u8GreenOffset,
                        v.u8BlueOffset);
    }
    // Reads into the caller's record by reference; the 8-bit fields are narrowed back from the
    // int32 they travelled in.
    static status_t read(const Parcel& p, PQL_COLOR_TEMP_DATA& v) {
        return readAllInto(p, v.u8RedGain, v.u8GreenGain, v.u8BlueGain, v.u8RedOffset,
                           v.u8GreenOffset, v.u8BlueOffset);
    }
};

// The wide variant has 16-bit fields but takes the same 24 bytes, as a field still fills one
// int32. The parcel does not tell the two records apart; the transaction code does.
template <>
struct Codec<PQL_COLOR_TEMPEX_DATA> {
    static status_t write(Parcel& p, const PQL_COLOR_TEMPEX_DATA& v) {
        return writeAll(p, v.u16RedGain, v.u16GreenGain, v.u16BlueGain, v.u16RedOffset,
                        v.u16GreenOffset, v.u16BlueOffset);
    }
    static status_t read(const Parcel& p, PQL_COLOR_TEMPEX_DATA& v) {
        return readAllInto(p, v.u16RedGain, v.u16GreenGain, v.u16BlueGain, v.u16RedOffset,
                           v.u16GreenOffset, v.u16BlueOffset);
    }
};

// Five fields, 20 bytes per entry. GetSupportedTimingList sends these as an array, so a field
// added here lengthens each element of that list.
template <>
struct Codec<St_Timing_Info> {
    static status_t write(Parcel& p, const St_Timing_Info& v) {
        return writeAll(p, v.u16HResolution, v.u16VResolution, v.u16FrameRate, v.bProgressiveMode,
                        v.u16TimingID);
    }
    static status_t read(const Parcel& p, St_Timing_Info& v) {
        return readAllInto(p, v.u16HResolution, v.u16VResolution, v.u16FrameRate,
                           v.bProgressiveMode, v.u16TimingID);
    }
};

// Carries the answer of getPixelRgb(): three values, 12 bytes, red first.
template <>
struct Codec<GET_RGB_DATA> {
    static status_t write(Parcel& p, const GET_RGB_DATA& v) {
        return writeAll(p, v.u32r, v.u32g, v.u32b);
    }
    static status_t read(const Parcel& p, GET_RGB_DATA& v) {
        return readAllInto(p, v.u32r, v.u32g, v.u32b);
    }
};

// Eighteen fields, 72 bytes. The version and length fields are sent like the rest and are not used
// here to decide how much is read.
template <>
struct Codec<Screen_Pixel_Info> {
    static status_t write(Parcel& p, const Screen_Pixel_Info& v) {
        return writeAll(p, v.u32ReportPixelInfo_Version, v.u16ReportPixelInfo_Length, v.enStage,
                        v.u16RepWinColor, v.u16XStart, v.u16XEnd, v.u16YStart, v.u16YEnd,
                        v.u16RCrMin, v.u16RCrMax, v.u16GYMin, v.u16GYMax, v.u16BCbMin, v.u16BCbMax,
                        v.u32RCrSum, v.u32GYSum, v.u32BCbSum, v.bShowRepWin);
    }
    static status_t read(const Parcel& p, Screen_Pixel_Info& v) {
        // X start and end come before Y start and end here, unlike the request of getPixelInfo(),
        // which sends both starts first.
        return readAllInto(p, v.u32ReportPixelInfo_Version, v.u16ReportPixelInfo_Length, v.enStage,
                           v.u16RepWinColor, v.u16XStart, v.u16XEnd, v.u16YStart, v.u16YEnd,
                           v.u16RCrMin, v.u16RCrMax, v.u16GYMin, v.u16GYMax, v.u16BCbMin,
                           v.u16BCbMax, v.u32RCrSum, v.u32GYSum, v.u32BCbSum, v.bShowRepWin);
    }
};

// Two levels, black before white; the same layout serves the getter's reply and the setter's
// request.
template <>
struct Codec<ST_ULTRA_BLACK_WHITE> {
    static status_t write(Parcel& p, const ST_ULTRA_BLACK_WHITE& v) {
        return writeAll(p, v.u8UltraBlackLevel, v.u8UltraWhiteLevel);
    }
    static status_t read(const Parcel& p, ST_ULTRA_BLACK_WHITE& v) {
        return readAllInto(p, v.u8UltraBlackLevel, v.u8UltraWhiteLevel);
    }
};

// Sixteen fields, 0 to 15, at one int32 each: 64 bytes in all. Position is what ties a value to
// its field, so the list has to stay in numeric order in both functions.
template <>
struct Codec<ST_LUMO_ADVANCED_COLOR_SETTING> {
    static status_t write(Parcel& p, const ST_LUMO_ADVANCED_COLOR_SETTING& v) {
        return writeAll(p, v.bColorWIN0, v.bColorWIN1, v.bColorWIN2, v.bColorWIN3, v.bColorWIN4,
                        v.bColorWIN5, v.bColorWIN6, v.bColorWIN7, v.bColorWIN8, v.bColorWIN9,
                        v.bColorWIN10, v.bColorWIN11, v.bColorWIN12, v.bColorWIN13, v.bColorWIN14,
                        v.bColorWIN15);
    }
    static status_t read(const Parcel& p, ST_LUMO_ADVANCED_COLOR_SETTING& v) {
        return readAllInto(p, v.bColorWIN0, v.bColorWIN1, v.bColorWIN2, v.bColorWIN3, v.bColorWIN4,
                           v.bColorWIN5, v.bColorWIN6, v.bColorWIN7, v.bColorWIN8, v.bColorWIN9,
                           v.bColorWIN10, v.bColorWIN11, v.bColorWIN12, v.bColorWIN13,
                           v.bColorWIN14, v.bColorWIN15);
    }
};

// Ten fields from 10 to 100 in steps of ten, 40 bytes; the reply of getGammaIniSetting() puts the
// result flag right behind them.
template <>
struct Codec<ST_LUMO_IRE_SETTING> {
    static status_t write(Parcel& p, const ST_LUMO_IRE_SETTING& v) {
        return writeAll(p, v.b10Ire, v.b20Ire, v.b30Ire, v.b40Ire, v.b50Ire, v.b60Ire, v.b70Ire,
                        v.b80Ire, v.b90Ire, v.b100Ire);
    }
    static status_t read(const Parcel& p, ST_LUMO_IRE_SETTING& v) {
        return readAllInto(p, v.b10Ire, v.b20Ire, v.b30Ire, v.b40Ire, v.b50Ire, v.b60Ire, v.b70Ire,
                           v.b80Ire, v.b90Ire, v.b100Ire);
    }
};

// The gamma table travels as its raw image.
template <>
struct Codec<GAMMA_TABLE> : RawCodec<GAMMA_TABLE> {};

}  // namespace lumo

namespace android {

namespace {

// The codes have their numbers written out because the number is the protocol. A new call takes
// the next one after 162; changing an existing number makes an old peer run a different method.
// DISCONNECT equals 1, binder's first free code, which is why the list goes on with 2.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    PICTURE_DISABLEDLC = 2,
    PICTURE_DISABLEOVERSCAN = 3,
    PICTURE_DISABLEWINDOW = 4,
    PICTURE_ENABLEDLC = 5,
    PICTURE_ENABLEOVERSCAN = 6,
    PICTURE_ENABLEWINDOW = 7,
    PICTURE_FreezeImage = 8,
    PICTURE_GETBACKLIGHT = 9,
    PICTURE_GETBACKLIGHTMAXVALUE = 10,
    PICTURE_GETBACKLIGHTMINVALUE = 11,
    PICTURE_GetDemoMode = 12,
    PICTURE_GetDynamicContrastCurve = 13,
    PICTURE_GetPanelWidthHeight = 14,
    PICTURE_getDlcAverageLuma = 15,
    PICTURE_IsImageFreezed = 16,
    PICTURE_IsOverScanEnabled = 17,
    PICTURE_ScaleWindow = 18,
    PICTURE_SelectWindow = 19,
    PICTURE_SETASPECTRATIO = 20,
    PICTURE_SetBacklight = 21,
    PICTURE_SetColorTemperature = 22,
    PICTURE_SetCropWindow = 23,
    PICTURE_SetDemoMode = 24,
    PICTURE_SetDisplayWindow = 25,
    PICTURE_SetDynamicContrastCurve = 26,
    PICTURE_SETFILM = 27,
    PICTURE_SETMFC = 28,
    PICTURE_SETMPEGNR = 29,
    PICTURE_SetNoiseReduction = 30,
    PICTURE_SetOutputPattern = 31,
    PICTURE_SetOverScan = 32,
    // setPictureModeBrightness() has two overloads, and a code cannot be overloaded, hence the
    // suffixes 1 and 2.
    PICTURE_SetPictureModeBrightness1 = 33,
    PICTURE_SetPictureModeBrightness2 = 34,
    PICTURE_setPictureModeColor = 35,
    PICTURE_setPictureModeContrast = 36,
    PICTURE_setPictureModeSharpness = 37,
    PICTURE_setPictureModeTint = 38,
    PICTURE_SetPictureModeInputSource = 39,
    // The count goes from 39 to 41. With implicit numbering this entry and those below it would
    // shift down by one.
    PICTURE_setWindowInvisible = 41,
    PICTURE_setWindowVisible = 42,
    PICTURE_UnFreezeImage = 43,
    PICTURE_SetDebugMode = 44,
    PICTURE_disableOsdWindow = 45,
    PICTURE_disableAllOsdWindow = 46,
    PICTURE_setOsdWindow = 47,
    PICTURE_setColorRange = 48,
    PICTURE_getCustomerPqRuleNumber = 49,
    PICTURE_getStatusNumberByCustomerPqRule = 50,
    PICTURE_setStatusByCustomerPqRule = 51,
    PICTURE_moveWindow = 52,
    PICTURE_enableBacklight = 53,
    PICTURE_disableBacklight = 54,
    PICTURE_getDlcLumArray = 55,
    PICTURE_getDlcLumAverageTemporary = 56,
    PICTURE_getDlcLumTotalCount = 57,
    PICTURE_switchDlcCurve = 58,
    PICTURE_getPixelRgb = 59,
    PICTURE_setSwingLevel = 60,
    PICTURE_getDlcHistogramMax = 61,
    PICTURE_getDlcHistogramMin = 62,
    PICTURE_forceFreerun = 63,
    PICTURE_setLocalDimmingMode = 64,
    PICTURE_setLocalDimmingBrightLevel = 65,
    PICTURE_turnOffLocalDimmingBacklight = 66,
    // These four lack the PICTURE_ prefix but belong to the same number range.
    SETRESOLUTION = 67,
    GETRESOLUTION = 68,
    SETREPRODUCERATE = 69,
    GETREPRODUCERATE = 70,
    PICTURE_enter4K2KMode = 71,
    PICTURE_setUltraClear = 72,
    PICTURE_autoHDMIColorRange = 73,
    PICTURE_getPixelInfo = 74,
    PICTURE_GetPictureModeBrightness = 75,
    PICTURE_GetPictureModeSaturation = 76,
    PICTURE_GetPictureModeContrast = 77,
    PICTURE_GetPictureModeSharpness = 78,
    PICTURE_GetPictureModeHue = 79,
    PICTURE_GETASPECTRATIO = 80,
    PICTURE_disableAllDualWinMode = 81,
    PICTURE_EnableVideoOut = 82,
    PICTURE_SETHLINEARSCALING = 83,
    PICTURE_SETMEMCMODE = 84,
    PICTURE_is4K2KMode = 85,
    PICTURE_SETSCALERGAMMABYINDEX = 86,
    PICTURE_ENABLEXVYCCCOMPENSATION = 87,
    PICTURE_lock4K2KMode = 88,
    PICTURE_get4K2KMode = 89,
    PICTURE_set4K2KMode = 90,
    PICTURE_keepScalerOutput4k2k = 91,
    PICTURE_sethdmipc = 92,
    PICTURE_gethdmipc = 93,
    PICTURE_panelInitial = 94,
    PICTURE_setGammaParameter = 95,
    PICTURE_calGammaTable = 96,
    PICTURE_setScalerGammaTable = 97,
    PICTURE_getScalerMotion = 98,
    PICTURE_is3DTVPlugedIn = 99,
    PICTURE_isSupportedZoom = 100,
    PICTURE_setxvYCCEnable = 101,
    PICTURE_getHDMIColorFormat = 102,
    PICTURE_SetColorTemperatureEX = 103,
    PICTURE_setOsdResolution = 104,
    PICTURE_lockOutputTiming = 105,
    PICTURE_unlockOutputTiming = 106,
    PICTURE_GetSupportedTimingList = 107,
    PICTURE_GetSupportedTimingListCount = 108,
    PICTURE_GetCurrentTimingId = 109,
    PICTURE_GetHDRLevel = 110,
    PICTURE_SetHDRLevel = 111,
    PICTURE_GetAutoDetectHdrLevel = 112,
    PICTURE_SetAutoDetectHdrLevel = 113,
    PICTURE_IsHdrEnable = 114,
    // Get and set of the HDR attributes take raw parcels instead of typed arguments; see
    // sendCallerParcels().
    PICTURE_GetHdrAttributes = 115,
    PICTURE_SetHdrAttributes = 116,
    PICTURE_GETPQDELAYTIME = 117,
    PICTURE_GETCOLORTEMP = 118,
    PICTURE_GETMFC = 119,
    PICTURE_generateTestPattern = 120,
    PICTURE_GetMfcDemoMode = 121,
    PICTURE_SetMfcDemoMode = 122,
    PICTURE_GetMfcLevel = 123,
    PICTURE_SetMfcLevel = 124,
    PICTURE_SETADVANCECOLOR = 125,
    PICTURE_SETADVANCECOLORENABLE = 126,
    PICTURE_GETADVANCECOLOR = 127,
    PICTURE_GETADVANCECOLORENABLE = 128,
    PICTURE_GETADVANCECOLORINISETTING = 129,
    PICTURE_RESETADVANCECOLOR = 130,
    PICTURE_SETGAMMA = 131,
    PICTURE_SETIREPATTERN = 132,
    PICTURE_SETGAMMAENABLE = 133,
    PICTURE_GETGAMMA = 134,
    PICTURE_GETGAMMAENABLE = 135,
    PICTURE_GETGAMMAINISETTING = 136,
    PICTURE_RESETGAMMA = 137,
    PICTURE_GetUltraBlackWhite = 138,
    PICTURE_SetUltraBlackWhite = 139,
    PICTURE_GetSwdrInfo = 140,
    PICTURE_SetSwdrLevel = 141,
    PICTURE_GetSwdrLevel = 142,
    PICTURE_getPqStatus = 143,
    PICTURE_setPqStatus = 144,
    PICTURE_resetPq = 145,
    PICTURE_getPqRange = 146,
    PICTURE_setPqValue = 147,
    PICTURE_getPqValue = 148,
    PICTURE_SetGammaOnOff = 149,
    PICTURE_GetGammaOnOff = 150,
    PICTURE_GetCurrentFacGammaIndex = 151,
    PICTURE_SetFacGammaTableByIndex = 152,
    PICTURE_GetCurrentFacDLCCurveIndex = 153,
    PICTURE_SetFacDLCCurveByIndex = 154,
    PICTURE_GetDLCOnOff = 155,
    PICTURE_GetDither = 156,
    PICTURE_SetDither = 157,
    PICTURE_setFacTestPatternColor = 158,
    PICTURE_GetFacColorSpaceRegValue = 159,
    PICTURE_SetFacColorSpace_Brightness = 160,
    PICTURE_SetFacColorSpace_Hue = 161,
    PICTURE_SetFacColorSpace_Saturation = 162,
};

}  // namespace

namespace {

// A test-pattern block of `length` bytes travels as whole 32-bit words.
// Rounded up without adding to `length`, which wraps a 32-bit size_t.
size_t patternWords(uint32_t length) { return length / 4 + (length % 4 != 0 ? 1 : 0); }

// Advance colour and gamma factors: the service holds `held` values. A length
// above that is refused (nothing called, false) with as many zero values as
// were asked for, so the reply keeps its shape.
template <typename F>
void writeHeldValues(Parcel& reply, uint8_t length, size_t held, F&& get) {
    // Sized by what the service holds and not by the request, so get() has the full block to write
    // to.
    std::vector<uint16_t> values(held, 0);
    // The length test runs before get() is called. With held 4 and length 6 the service is not
    // asked and the result is false; with length 3 it is asked for three values.
    bool result = (length <= held) ? get(values.data(), length) : false;
    // Sends as many values as the caller asked for, since the proxy reads that count before the
    // result: length 6 against 4 held gives six zeros, then false. uint16_t(0) keeps both branches
    // 16 bits wide; a plain 0 would turn the expression into an int.
    for (size_t i = 0; i < length; ++i) lumo::write(reply, i < held ? values[i] : uint16_t(0));
    lumo::write(reply, result);
}

}  // namespace

// ---- proxy ----

BpPictureManager::BpPictureManager(const sp<IBinder>& impl) : BpInterface<IPictureManager>(impl) {}

// Same shape as the other simple calls: descriptor and code go out, and without a type argument no
// result is read.
void BpPictureManager::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

void BpPictureManager::disableDlc() { lumo::call(remote(), descriptor, PICTURE_DISABLEDLC); }

void BpPictureManager::disableOverScan() {
    lumo::call(remote(), descriptor, PICTURE_DISABLEOVERSCAN);
}

void BpPictureManager::disableWindow() { lumo::call(remote(), descriptor, PICTURE_DISABLEWINDOW); }

void BpPictureManager::enableDlc() { lumo::call(remote(), descriptor, PICTURE_ENABLEDLC); }

void BpPictureManager::enableOverScan() {
    lumo::call(remote(), descriptor, PICTURE_ENABLEOVERSCAN);
}

void BpPictureManager::enableWindow() { lumo::call(remote(), descriptor, PICTURE_ENABLEWINDOW); }

bool BpPictureManager::freezeImage() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_FreezeImage);
}

int32_t BpPictureManager::getBacklight() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GETBACKLIGHT);
}

int32_t BpPictureManager::getBacklightMaxValue() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GETBACKLIGHTMAXVALUE);
}

int32_t BpPictureManager::getBacklightMinValue() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GETBACKLIGHTMINVALUE);
}

int32_t BpPictureManager::getDemoMode() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GetDemoMode);
}

int16_t BpPictureManager::getDlcAverageLuma() {
    return lumo::call<int16_t>(remote(), descriptor, PICTURE_getDlcAverageLuma);
}

bool BpPictureManager::IsImageFreezed() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_IsImageFreezed);
}

bool BpPictureManager::isOverscanEnabled() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_IsOverScanEnabled);
}

bool BpPictureManager::scaleWindow() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_ScaleWindow);
}

bool BpPictureManager::selectWindow(int32_t windowId) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SelectWindow, windowId);
}

// The ratio is a plain int32 and not an enum type, so the compiler accepts a number outside the
// intended set; it travels unchanged.
void BpPictureManager::setAspectRatio(int32_t enAspectRatioTYpe) {
    lumo::call(remote(), descriptor, PICTURE_SETASPECTRATIO, enAspectRatioTYpe);
}

int32_t BpPictureManager::getAspectRatio() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GETASPECTRATIO);
}

// The value is sent as given; it is not compared here with what getBacklightMinValue() and
// getBacklightMaxValue() return.
void BpPictureManager::setBacklight(int32_t value) {
    lumo::call(remote(), descriptor, PICTURE_SetBacklight, value);
}

// Height, width, y, x: the reverse of the usual order. A 1920 by 1080 area at the origin is
// setCropWindow(1080, 1920, 0, 0), and swapped arguments still compile because they share one
// type.
void BpPictureManager::setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    lumo::call(remote(), descriptor, PICTURE_SetCropWindow, h, w, y, x);
}

void BpPictureManager::setDemoMode(int32_t demoModeType) {
    lumo::call(remote(), descriptor, PICTURE_SetDemoMode, demoModeType);
}

// Takes the same reversed order as setCropWindow(); the stub's lambda names them h, w, y, x as
// well.
void BpPictureManager::setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    lumo::call(remote(), descriptor, PICTURE_SetDisplayWindow, h, w, y, x);
}

void BpPictureManager::setFilm(int32_t filmMode) {
    lumo::call(remote(), descriptor, PICTURE_SETFILM, filmMode);
}

// Unlike the film and noise-reduction modes, this one is a real enum type, and the stub's lambda
// takes EN_MFC_MODE too.
void BpPictureManager::setMfc(EN_MFC_MODE enMode) {
    lumo::call(remote(), descriptor, PICTURE_SETMFC, enMode);
}

bool BpPictureManager::setMpegNoiseReduction(int32_t enMNRMode) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETMPEGNR, enMNRMode);
}

bool BpPictureManager::setNoiseReduction(int32_t nr) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetNoiseReduction, nr);
}

// The levels are signed 16-bit values despite the u16 prefix, so the usable range ends at 32767.
// The enable flag comes first on the wire.
void BpPictureManager::setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green,
                                        int16_t u16Blue) {
    lumo::call(remote(), descriptor, PICTURE_SetOutputPattern, bEnable, u16Red, u16Green, u16Blue);
}

// Bottom, top, right, left: far edge before near edge, in four ints that the compiler cannot tell
// apart.
void BpPictureManager::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    lumo::call(remote(), descriptor, PICTURE_SetOverScan, bottom, top, right, left);
}

// The one-argument overload, sent under code 33. Which overload runs depends on the argument
// count, not on the integer type.
void BpPictureManager::setPictureModeBrightness(int16_t value) {
    lumo::call(remote(), descriptor, PICTURE_SetPictureModeBrightness1, value);
}

// The two-argument overload has its own code, 34, because its request holds two int32 and the stub
// must know that before it reads.
void BpPictureManager::setPictureModeBrightness(int32_t setLocationType, int32_t value) {
    lumo::call(remote(), descriptor, PICTURE_SetPictureModeBrightness2, setLocationType, value);
}

// This setter and the contrast, sharpness and tint ones pass an int16_t and get no result. The
// names do not pair up fully: colour and tint exist as setters, saturation and hue as getters.
void BpPictureManager::setPictureModeColor(int16_t value) {
    lumo::call(remote(), descriptor, PICTURE_setPictureModeColor, value);
}

void BpPictureManager::setPictureModeContrast(int16_t value) {
    lumo::call(remote(), descriptor, PICTURE_setPictureModeContrast, value);
}

void BpPictureManager::setPictureModeSharpness(int16_t value) {
    lumo::call(remote(), descriptor, PICTURE_setPictureModeSharpness, value);
}

void BpPictureManager::setPictureModeTint(int16_t value) {
    lumo::call(remote(), descriptor, PICTURE_setPictureModeTint, value);
}

void BpPictureManager::setPictureModeInputSource(int32_t inputSource) {
    lumo::call(remote(), descriptor, PICTURE_SetPictureModeInputSource, inputSource);
}

void BpPictureManager::setWindowInvisible() {
    lumo::call(remote(), descriptor, PICTURE_setWindowInvisible);
}

void BpPictureManager::setWindowVisible() {
    lumo::call(remote(), descriptor, PICTURE_setWindowVisible);
}

bool BpPictureManager::unFreezeImage() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_UnFreezeImage);
}

void BpPictureManager::setDebugMode(bool mode) {
    lumo::call(remote(), descriptor, PICTURE_SetDebugMode, mode);
}

// Disables one window by number; disableAllOsdWindow() has its own code instead of a special
// number.
bool BpPictureManager::disableOsdWindow(int32_t win) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_disableOsdWindow, win);
}

bool BpPictureManager::disableAllOsdWindow() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_disableAllOsdWindow);
}

// A start is followed by its size: X, width, Y, height. A 1280 by 720 window at (0, 100) is sent
// as win, 0, 1280, 100, 720.
bool BpPictureManager::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                    uint16_t u16StartY, uint16_t u16Height) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setOsdWindow, win, u16StartX, u16Width,
                            u16StartY, u16Height);
}

void BpPictureManager::setColorRange(bool colorRange0_255) {
    lumo::call(remote(), descriptor, PICTURE_setColorRange, colorRange0_255);
}

int32_t BpPictureManager::getCustomerPqRuleNumber() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_getCustomerPqRuleNumber);
}

// The rule type leads the request here and in setStatusByCustomerPqRule(), which adds the status
// behind it.
int32_t BpPictureManager::getStatusNumberByCustomerPqRule(int32_t ruleType) {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_getStatusNumberByCustomerPqRule,
                               ruleType);
}

bool BpPictureManager::setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setStatusByCustomerPqRule, ruleType,
                            ruleStatus);
}

bool BpPictureManager::moveWindow() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_moveWindow);
}

void BpPictureManager::enableBacklight() {
    lumo::call(remote(), descriptor, PICTURE_enableBacklight);
}

void BpPictureManager::disableBacklight() {
    lumo::call(remote(), descriptor, PICTURE_disableBacklight);
}

int32_t BpPictureManager::getDlcLumAverageTemporary() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_getDlcLumAverageTemporary);
}

int32_t BpPictureManager::getDlcLumTotalCount() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_getDlcLumTotalCount);
}

// The index is signed 16-bit, whereas SetFacDLCCurveByIndex() takes 8 bits and returns no result.
bool BpPictureManager::switchDlcCurve(int16_t dlcCurveIndex) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_switchDlcCurve, dlcCurveIndex);
}

bool BpPictureManager::setSwingLevel(int16_t swingLevel) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setSwingLevel, swingLevel);
}

int16_t BpPictureManager::getDlcHistogramMax() {
    return lumo::call<int16_t>(remote(), descriptor, PICTURE_getDlcHistogramMax);
}

int16_t BpPictureManager::getDlcHistogramMin() {
    return lumo::call<int16_t>(remote(), descriptor, PICTURE_getDlcHistogramMin);
}

// Two bools side by side: exchanging them compiles and sends a different command.
bool BpPictureManager::forceFreerun(bool bEnable, bool b3D) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_forceFreerun, bEnable, b3D);
}

bool BpPictureManager::setLocalDimmingMode(int16_t localDimingMode) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setLocalDimmingMode, localDimingMode);
}

bool BpPictureManager::setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setLocalDimmingBrightLevel,
                            localDimingBrightLevel);
}

bool BpPictureManager::turnOffLocalDimmingBacklight(bool bTurnOffLDBL) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_turnOffLocalDimmingBacklight,
                            bTurnOffLDBL);
}

// The resolution is an int8_t, so a code above 127 would come out negative at the other end;
// getResolution() returns the same type.
void BpPictureManager::setResolution(int8_t resolution) {
    lumo::call(remote(), descriptor, SETRESOLUTION, resolution);
}

int8_t BpPictureManager::getResolution() {
    return lumo::call<int8_t>(remote(), descriptor, GETRESOLUTION);
}

void BpPictureManager::setReproduceRate(int32_t rate) {
    lumo::call(remote(), descriptor, SETREPRODUCERATE, rate);
}

int32_t BpPictureManager::getReproduceRate() {
    return lumo::call<int32_t>(remote(), descriptor, GETREPRODUCERATE);
}

bool BpPictureManager::enter4K2KMode(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_enter4K2KMode, bEnable);
}

// No result, in contrast to enter4K2KMode() and set4K2KMode(), which report one.
void BpPictureManager::lock4K2KMode(bool bLock) {
    lumo::call(remote(), descriptor, PICTURE_lock4K2KMode, bLock);
}

int32_t BpPictureManager::get4K2KMode() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_get4K2KMode);
}

bool BpPictureManager::set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_set4K2KMode, enOutPutTimming, enVexaMode);
}

// The name reads like a plain query, yet the flag is part of the request: the stub's lambda takes
// a bool, so both sides have to keep it.
bool BpPictureManager::is4K2KMode(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_is4K2KMode, bEnable);
}

bool BpPictureManager::is3DTVPlugedIn() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_is3DTVPlugedIn);
}

bool BpPictureManager::setUltraClear(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setUltraClear, bEnable);
}

bool BpPictureManager::autoHDMIColorRange() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_autoHDMIColorRange);
}

int32_t BpPictureManager::getHDMIColorFormat() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_getHDMIColorFormat);
}

bool BpPictureManager::disableAllDualWinMode() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_disableAllDualWinMode);
}

void BpPictureManager::EnableVideoOut(bool bEnable) {
    lumo::call(remote(), descriptor, PICTURE_EnableVideoOut, bEnable);
}

// u16Delta is unsigned and cannot carry a direction itself, so bSign is sent beside it.
bool BpPictureManager::setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETHLINEARSCALING, bEnable, bSign,
                            u16Delta);
}

// The string is taken by value and written as a String8; the stub reads it back into one before
// the call. panelInitial() does the same.
bool BpPictureManager::setMEMCMode(String8 cmd) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETMEMCMODE, cmd);
}

// The index is signed 8-bit despite its prefix: 127 is the largest value that arrives unchanged.
void BpPictureManager::setScalerGammaByIndex(int8_t u8Index) {
    lumo::call(remote(), descriptor, PICTURE_SETSCALERGAMMABYINDEX, u8Index);
}

// The window comes last here, as it does in setHdrLevel(), setAutoDetectHdrLevel() and
// setSwdrLevel().
bool BpPictureManager::enableXvyccCompensation(bool bEnable, int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_ENABLEXVYCCCOMPENSATION, bEnable, eWin);
}

bool BpPictureManager::keepScalerOutput4k2k(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_keepScalerOutput4k2k, bEnable);
}

bool BpPictureManager::setHdmiPc(bool bEn) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_sethdmipc, bEn);
}

bool BpPictureManager::getHdmiPc() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_gethdmipc);
}

bool BpPictureManager::panelInitial(String8 panelIniName) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_panelInitial, panelIniName);
}

bool BpPictureManager::setGammaParameter(int32_t index, int32_t value) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setGammaParameter, index, value);
}

// Distinct from setGammaEnable(), which has its own code and returns a bool: the two switches
// reach different methods of the implementation.
void BpPictureManager::SetGammaOnOff(bool bEnable) {
    lumo::call(remote(), descriptor, PICTURE_SetGammaOnOff, bEnable);
}

bool BpPictureManager::GetGammaOnOff() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_GetGammaOnOff);
}

int32_t BpPictureManager::GetCurrentFacGammaIndex() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GetCurrentFacGammaIndex);
}

void BpPictureManager::SetFacGammaTableByIndex(int8_t u8Index) {
    lumo::call(remote(), descriptor, PICTURE_SetFacGammaTableByIndex, u8Index);
}

int32_t BpPictureManager::GetCurrentFacDLCCurveIndex() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GetCurrentFacDLCCurveIndex);
}

void BpPictureManager::SetFacDLCCurveByIndex(int8_t u8Index) {
    lumo::call(remote(), descriptor, PICTURE_SetFacDLCCurveByIndex, u8Index);
}

bool BpPictureManager::GetDLCOnOff() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_GetDLCOnOff);
}

int32_t BpPictureManager::GetDither() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GetDither);
}

// The setter takes 8 bits and GetDither() returns 32, so the two directions of this setting use
// different types in the stub as well.
void BpPictureManager::SetDither(int8_t u8Dither) {
    lumo::call(remote(), descriptor, PICTURE_SetDither, u8Dither);
}

void BpPictureManager::setFacTestPatternColor(int8_t u8MuteColor) {
    lumo::call(remote(), descriptor, PICTURE_setFacTestPatternColor, u8MuteColor);
}

uint8_t BpPictureManager::getScalerMotion() {
    return lumo::call<uint8_t>(remote(), descriptor, PICTURE_getScalerMotion);
}

bool BpPictureManager::isSupportedZoom() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_isSupportedZoom);
}

// The mode travels even when bEnable is false; the request has a fixed shape.
bool BpPictureManager::setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setxvYCCEnable, bEnable, u8xvYCCmode);
}

bool BpPictureManager::setOsdResolution(int32_t width, int32_t height) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setOsdResolution, width, height);
}

// Has a counterpart in unlockOutputTiming(), which takes no argument and so does not say which
// timing it releases.
bool BpPictureManager::lockOutputTiming(int32_t eOutputTiming) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_lockOutputTiming, eOutputTiming);
}

bool BpPictureManager::unlockOutputTiming() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_unlockOutputTiming);
}

// Asks for the count alone. GetSupportedTimingList() with a capacity of 0 yields a count too,
// through its own code.
int16_t BpPictureManager::GetSupportedTimingListCount() {
    return lumo::call<int16_t>(remote(), descriptor, PICTURE_GetSupportedTimingListCount);
}

uint16_t BpPictureManager::getCurrentTimingId() {
    return lumo::call<uint16_t>(remote(), descriptor, PICTURE_GetCurrentTimingId);
}

// Level first, then window. getHdrLevel() sends the window alone and gets the level back behind
// the result.
bool BpPictureManager::setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetHDRLevel, enlevel, eWin);
}

bool BpPictureManager::getAutoDetectHdrLevel(int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_GetAutoDetectHdrLevel, eWin);
}

bool BpPictureManager::setAutoDetectHdrLevel(bool bAuto, int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetAutoDetectHdrLevel, bAuto, eWin);
}

bool BpPictureManager::IsHdrEnable(int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_IsHdrEnable, eWin);
}

// The record itself is the result and there is no success flag, unlike the getters further down
// that fill a pointer and return a bool.
ST_ULTRA_BLACK_WHITE BpPictureManager::getUltraBlackWhite() {
    return lumo::call<ST_ULTRA_BLACK_WHITE>(remote(), descriptor, PICTURE_GetUltraBlackWhite);
}

// Both levels are replaced together; to change one, read the record first and send it back with
// the other unchanged.
bool BpPictureManager::setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetUltraBlackWhite, stUltraBlackWhite);
}

// GetMfcDemoMode() returns these two in the same order, with the result behind them.
bool BpPictureManager::SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetMfcDemoMode, u8DemoMode, bReverse);
}

int8_t BpPictureManager::GetMfcLevel() {
    return lumo::call<int8_t>(remote(), descriptor, PICTURE_GetMfcLevel);
}

bool BpPictureManager::SetMfcLevel(int8_t u8MfcLevel) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetMfcLevel, u8MfcLevel);
}

uint16_t BpPictureManager::getPQDelayTime(int32_t eWin) {
    return lumo::call<uint16_t>(remote(), descriptor, PICTURE_GETPQDELAYTIME, eWin);
}

// Type, window, status. The first two are what getPqStatus() sends as well, and resetPq() takes
// just those two.
bool BpPictureManager::setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setPqStatus, enType, u32WinId, u8Status);
}

bool BpPictureManager::resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_resetPq, enType, u32WinId);
}

// Sets one 8-bit value at a time, selected by two enums. getAdvanceColor() goes the other way with
// a block of 16-bit values for one EN_LUMO_HSB_TYPE.
bool BpPictureManager::setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                                       EN_LUMO_HSB_TYPE enHsbType) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETADVANCECOLOR, u8Value, enColorType,
                            enHsbType);
}

bool BpPictureManager::setAdvanceColorEnable(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETADVANCECOLORENABLE, bEnable);
}

bool BpPictureManager::resetAdvanceColor() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_RESETADVANCECOLOR);
}

// The value goes out in 8 bits, while getGamma() reads 16-bit factors back.
bool BpPictureManager::setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETGAMMA, u8Value, enColor);
}

bool BpPictureManager::setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETIREPATTERN, enIre);
}

bool BpPictureManager::setGammaEnable(bool bEnable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SETGAMMAENABLE, bEnable);
}

bool BpPictureManager::resetGamma() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_RESETGAMMA);
}

// The index is a uint16_t, the same type in which getSwdrInfo() and getSwdrLevel() return it.
bool BpPictureManager::setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_SetSwdrLevel, u16SwdrIndex, enWin);
}

// ---- proxy: out-values, blocks and lists ----

namespace {

// Picture-mode getters: the value, then the result; the value is stored
// even when the result is false.
bool readModeValue(IBinder* remote, uint32_t code, int16_t* value) {
    // The free helper has no object to take the descriptor from, so it names
    // IPictureManager::descriptor itself. Arguments are written before send() and results read
    // after it.
    lumo::Transaction t(remote, IPictureManager::descriptor, code);
    t.send();
    // Value before result, the order in which the stub's make_tuple(value, result) writes them;
    // reading the bool first would take the value for the flag.
    t.readInto(*value);
    return t.read<bool>();
}

// Sends the caller's own request parcel; the caller reads the reply.
bool sendCallerParcels(IBinder* remote, uint32_t code, const Parcel& data, Parcel* reply) {
    // Without a remote there is nothing to call, and dereferencing it below would crash.
    if (remote == nullptr) return false;
    status_t st = remote->transact(code, data, reply, 0);
    // Rewinds the reply so the caller reads from its first byte, also after a failed transaction.
    if (reply != nullptr) reply->setDataPosition(0);
    return st == NO_ERROR;
}

}  // namespace

// outCurve needs room for picture::kContrastCurveReadBytes, counted in bytes;
// setDynamicContrastCurve() uses a constant of its own, so a buffer sized for one need not fit the
// other.
bool BpPictureManager::getDynamicContrastCurve(int32_t* outCurve) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetDynamicContrastCurve);
    t.send();
    t.reply().read(outCurve, picture::kContrastCurveReadBytes);  // whole block or nothing
    // The result follows the block, in the order the stub writes them.
    return t.read<bool>();
}

// Fills the caller's record by reference and has no result, so a failed call is not reported.
void BpPictureManager::getPanelWidthHeight(PanelProperty& property) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetPanelWidthHeight);
    t.send();
    t.readInto(property.width, property.height);
}

// Taken by reference but used as input; no result is read, so the caller's record does not change.
void BpPictureManager::setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp) {
    lumo::call(remote(), descriptor, PICTURE_SetColorTemperature, pstColorTemp);
}

// Same path as setColorTemperature() with the 16-bit record and code 103; the struct type picks
// the Codec.
void BpPictureManager::setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp) {
    lumo::call(remote(), descriptor, PICTURE_SetColorTemperatureEX, pstColorTemp);
}

void BpPictureManager::setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                               int32_t* darkCurve) {
    lumo::Transaction t(remote(), descriptor, PICTURE_SetDynamicContrastCurve);
    // The three pointers are walked in the order normal, light, dark, which the stub reads back in
    // the same order. Each must point to kContrastCurveWriteBytes readable bytes; a null or
    // shorter array is not caught here.
    for (const int32_t* curve : {normalCurve, lightCurve, darkCurve}) {
        t.data().write(curve, picture::kContrastCurveWriteBytes);
    }
    // The transaction is sent and no reply is read: this setter is void, and the stub writes
    // nothing.
    t.send();
}

// The five picture-mode getters differ in their code alone; readModeValue() does the work. value
// must not be null, since it is written without a test.
bool BpPictureManager::GetPictureModeBrightness(int16_t* value) {
    return readModeValue(remote(), PICTURE_GetPictureModeBrightness, value);
}

bool BpPictureManager::GetPictureModeSaturation(int16_t* value) {
    return readModeValue(remote(), PICTURE_GetPictureModeSaturation, value);
}

bool BpPictureManager::GetPictureModeContrast(int16_t* value) {
    return readModeValue(remote(), PICTURE_GetPictureModeContrast, value);
}

bool BpPictureManager::GetPictureModeSharpness(int16_t* value) {
    return readModeValue(remote(), PICTURE_GetPictureModeSharpness, value);
}

bool BpPictureManager::GetPictureModeHue(int16_t* value) {
    return readModeValue(remote(), PICTURE_GetPictureModeHue, value);
}

void BpPictureManager::generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length,
                                           void* para) {
    lumo::Transaction t(remote(), descriptor, PICTURE_generateTestPattern);
    // The length goes out in bytes, not in words; the stub derives the same word count from it
    // with patternWords().
    t.write(ePatternMode, u32Length);
    const uint8_t* block = static_cast<const uint8_t*>(para);
    // Whole words are read from para, so it has to be readable up to the next multiple of four: a
    // length of 6 gives two words and touches 8 bytes. A length of 0 sends no block.
    for (size_t i = 0; i < patternWords(u32Length); ++i) {
        int32_t word;
        // memcpy() because para is an untyped pointer that need not be aligned for an int32.
        memcpy(&word, block + i * sizeof(word), sizeof(word));
        t.write(word);
    }
    t.send();
}

void BpPictureManager::getDlcLumArray(int32_t* pArray, int32_t arrayLen) {
    lumo::Transaction t(remote(), descriptor, PICTURE_getDlcLumArray);
    // Sends the count in elements; the stub answers with that many int32, or with an empty reply
    // when the count is outside its range.
    t.write(arrayLen);
    t.send();
    // Skips zero and negative counts: -1 cast to size_t would ask for a huge block. When the reply
    // is short or empty, Parcel::read() copies nothing and pArray keeps its old content.
    if (arrayLen > 0) t.reply().read(pArray, size_t(arrayLen) * sizeof(int32_t));
}

void BpPictureManager::getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow,
                                   GET_RGB_DATA& rgbData) {
    lumo::Transaction t(remote(), descriptor, PICTURE_getPixelRgb);
    // The stage and window are 32-bit and the coordinates 16-bit signed, so x and y end at 32767;
    // the stub's lambda repeats these types.
    t.write(eStage, x, y, eWindow);
    t.send();
    // Reads three values through the GET_RGB_DATA codec; there is no result flag behind them.
    t.readInto(rgbData);
}

bool BpPictureManager::getPixelInfo(Screen_Pixel_Info* pPixInfo) {
    lumo::Transaction t(remote(), descriptor, PICTURE_getPixelInfo);
    // The record is input and output at once. Just the four coordinates are sent, both starts
    // before both ends: an area from (10, 20) to (30, 40) goes out as 10, 20, 30, 40.
    t.write(pPixInfo->u16XStart, pPixInfo->u16YStart, pPixInfo->u16XEnd, pPixInfo->u16YEnd);
    t.send();
    // Overwrites the fields of the record, coordinates included, with what the service filled in,
    // and does so before the result is known.
    t.readInto(*pPixInfo);
    return t.read<bool>();
}

// The table is dereferenced to be sent, so rgbData must not be null. It goes out as a copy and the
// bool is what comes back.
bool BpPictureManager::calGammaTable(GAMMA_TABLE* rgbData, int32_t MapMode) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_calGammaTable, *rgbData, MapMode);
}

// Sends the raw GAMMA_TABLE image, so both processes need the same struct layout, padding
// included.
bool BpPictureManager::setScalerGammaTable(GAMMA_TABLE* gammaTable) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setScalerGammaTable, *gammaTable);
}

// The array needs room for kColorSpaceRegValues ints. The flag is the request's one argument, and
// the reply holds the block without a result.
void BpPictureManager::GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetFacColorSpaceRegValue);
    t.write(bEnable);
    t.send();
    t.reply().read(u32ColorSpaceSetting, picture::kColorSpaceRegValues * sizeof(int32_t));
}

namespace {

// Shared by the brightness, hue and saturation setters, which differ in the code. table must hold
// kColorSpaceTableValues ints; that constant is separate from the one for the register read-back.
void sendColorSpaceTable(IBinder* remote, uint32_t code, const int32_t* table) {
    lumo::Transaction t(remote, IPictureManager::descriptor, code);
    t.data().write(table, picture::kColorSpaceTableValues * sizeof(int32_t));
    t.send();
}

}  // namespace

// The three tables are sent one per transaction, so setting all of them takes three calls and they
// reach the service separately.
void BpPictureManager::SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness) {
    sendColorSpaceTable(remote(), PICTURE_SetFacColorSpace_Brightness, u32ColorSpaceBrightness);
}

void BpPictureManager::SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue) {
    sendColorSpaceTable(remote(), PICTURE_SetFacColorSpace_Hue, u32ColorSpaceHue);
}

void BpPictureManager::SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation) {
    sendColorSpaceTable(remote(), PICTURE_SetFacColorSpace_Saturation, u32ColorSpaceSaturation);
}

// A capacity of 0 or below asks for the count alone; otherwise no more
// entries are stored than the caller's array holds, whatever the reply says.
int16_t BpPictureManager::GetSupportedTimingList(St_Timing_Info* pTimingInfoList,
                                                 int16_t u16ListSize) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetSupportedTimingList);
    // Capacity travels as given, zero and negative included, so the stub can tell a count request
    // from a list request.
    t.write(u16ListSize);
    t.send();
    int16_t count = t.read<int16_t>();
    // No entries follow in these cases, so pTimingInfoList may be null here. With capacity 0 and
    // 12 timings the return value is 12.
    if (count <= 0 || u16ListSize <= 0) return count;
    // With capacity 10 and a reply count of 12, ten entries are read and 10 is returned.
    if (count > u16ListSize) count = u16ListSize;
    t.readArray(pTimingInfoList, size_t(count));
    return count;
}

bool BpPictureManager::getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetHDRLevel);
    t.write(eWin);
    t.send();
    // Here the result comes first and the level second, the reverse of the other getters; the
    // stub's make_tuple(result, level) has the same order.
    bool result = t.read<bool>();
    t.readInto(*pLevel);
    return result;
}

// True only when the transaction went through; the answer is in `reply`.
bool BpPictureManager::getHdrAttributes(const Parcel& data, Parcel* reply) {
    return sendCallerParcels(remote(), PICTURE_GetHdrAttributes, data, reply);
}

// Same path as the getter: the caller builds the request, token included, and the stub checks that
// token.
bool BpPictureManager::setHdrAttributes(const Parcel& data, Parcel* reply) {
    return sendCallerParcels(remote(), PICTURE_SetHdrAttributes, data, reply);
}

bool BpPictureManager::GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetMfcDemoMode);
    t.send();
    // Demo mode, reverse flag, then the result; both targets are read even when the result is
    // false.
    t.readInto(*u8DemoMode, *bReverse);
    return t.read<bool>();
}

bool BpPictureManager::getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status) {
    lumo::Transaction t(remote(), descriptor, PICTURE_getPqStatus);
    t.write(enType, u32WinId);
    t.send();
    t.readInto(*pu8Status);
    return t.read<bool>();
}

bool BpPictureManager::getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo) {
    // Null is refused before a transaction is built, so the service sees nothing of it. The arrays
    // inside the record are not tested: with a nonzero length ps32Min and ps32Max need that many
    // entries.
    if (pstInfo == nullptr) {
        lumo::logPrint(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n");
        return false;
    }
    lumo::Transaction t(remote(), descriptor, PICTURE_getPqRange);
    t.write(pstInfo->enModel, pstInfo->u32WinId, pstInfo->u8Length);
    t.send();
    // Pairs arrive interleaved: length 2 reads min0, max0, min1, max1 and then the result. Reading
    // the minimums as one run would mix the two arrays.
    for (size_t i = 0; i < pstInfo->u8Length; ++i) {
        t.readInto(pstInfo->ps32Min[i], pstInfo->ps32Max[i]);
    }
    return t.read<bool>();
}

bool BpPictureManager::setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem,
                                  uint32_t u32WinId, int32_t s32Value) {
    // The result is kept in a local so it can be logged before it is returned.
    bool result = lumo::call<bool>(remote(), descriptor, PICTURE_setPqValue, enModel, enModelItem,
                                   u32WinId, s32Value);
    // Written after the call on success as well, at error priority; bRet shows the outcome.
    // s32Value is not part of the line.
    lumo::logPrint(ANDROID_LOG_ERROR, "IPictureManager",
                   "enModel=%d enModelItem=%d u32WinId=%d bRet=%d\n", int(enModel),
                   int(enModelItem), int(u32WinId), result ? 1 : 0);
    return result;
}

bool BpPictureManager::getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                                  uint8_t u8Length) {
    lumo::Transaction t(remote(), descriptor, PICTURE_getPqValue);
    // The length is a uint8_t, so at most 255 values can be asked for in one call.
    t.write(enModel, u32WinId, u8Length);
    t.send();
    // Reads the number asked for, whatever the result says, because the stub sends that many even
    // on failure. ps32Value needs u8Length entries.
    t.readArray(ps32Value, u8Length);
    return t.read<bool>();
}

bool BpPictureManager::getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length,
                                       EN_LUMO_HSB_TYPE enHsbType) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETADVANCECOLOR);
    // Length first, then the enum; getGamma() uses the same order.
    t.write(u8Length, enHsbType);
    t.send();
    // A length above kAdvanceColorValues gives zeros in all u8Length entries and a false result,
    // so the array is overwritten even on refusal.
    t.readArray(pu16advColor, u8Length);
    return t.read<bool>();
}

// Two bools come back: the setting, then the result. A false setting with a true result means
// switched off, not failed.
bool BpPictureManager::getAdvanceColorEnable(bool* pbEnable) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETADVANCECOLORENABLE);
    t.send();
    t.readInto(*pbEnable);
    return t.read<bool>();
}

bool BpPictureManager::getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETADVANCECOLORINISETTING);
    t.send();
    // Decodes the 16-field record and then the flag; pstColorSetting is filled whatever the flag
    // says.
    t.readInto(*pstColorSetting);
    return t.read<bool>();
}

bool BpPictureManager::getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length,
                                EN_LUMO_GAMMATABLE_TYPE enColor) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETGAMMA);
    t.write(u8Length, enColor);
    t.send();
    // The stub limits this to kGammaFactorValues in the same way as the advance-colour read, so
    // the count read here matches in both cases.
    t.readArray(pu16GammaFactor, u8Length);
    return t.read<bool>();
}

bool BpPictureManager::getGammaEnable(bool* pbEnable) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETGAMMAENABLE);
    t.send();
    t.readInto(*pbEnable);
    return t.read<bool>();
}

bool BpPictureManager::getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GETGAMMAINISETTING);
    t.send();
    t.readInto(*pstIreSetting);
    return t.read<bool>();
}

bool BpPictureManager::getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount,
                                   int32_t enWin) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetSwdrInfo);
    t.write(enWin);
    t.send();
    // Index first, then the supported count, in two uint16_t that would swap silently if one side
    // changed.
    t.readInto(*pu16SwdrIndex, *pu16SupportedCount);
    return t.read<bool>();
}

bool BpPictureManager::getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetSwdrLevel);
    t.write(enWin);
    t.send();
    t.readInto(*pu16SwdrIndex);
    return t.read<bool>();
}

// Supplies descriptor and asInterface(). The string goes out with the request and is compared by
// enforceInterface() in the stub, so client and service have to be built with the same text.
IMPLEMENT_META_INTERFACE(PictureManager, "tarvo.IPictureManager");

// ---- stub ----

status_t BnPictureManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                      uint32_t flags) {
    // Stands in for a reply the caller did not supply: the cases below dereference reply without
    // testing it, and what they write here is discarded.
    Parcel unused;
    if (reply == nullptr) reply = &unused;
    switch (code) {
        // serve() covers cases whose arguments and results are plain values. The lambda's
        // parameters say what is read from data and its return value what is written to reply, so
        // their types and order must mirror the proxy call.
        case DISCONNECT: return lumo::serve(descriptor, data, reply, [this] { disconnect(); });
        case PICTURE_DISABLEDLC:
            return lumo::serve(descriptor, data, reply, [this] { disableDlc(); });
        case PICTURE_DISABLEOVERSCAN:
            return lumo::serve(descriptor, data, reply, [this] { disableOverScan(); });
        case PICTURE_DISABLEWINDOW:
            return lumo::serve(descriptor, data, reply, [this] { disableWindow(); });
        case PICTURE_ENABLEDLC:
            return lumo::serve(descriptor, data, reply, [this] { enableDlc(); });
        case PICTURE_ENABLEOVERSCAN:
            return lumo::serve(descriptor, data, reply, [this] { enableOverScan(); });
        case PICTURE_ENABLEWINDOW:
            return lumo::serve(descriptor, data, reply, [this] { enableWindow(); });
        // Returning from the lambda is what puts the bool in the reply; without the return the
        // lambda would be void and the proxy would find nothing to read.
        case PICTURE_FreezeImage:
            return lumo::serve(descriptor, data, reply, [this] { return freezeImage(); });
        case PICTURE_GETBACKLIGHT:
            return lumo::serve(descriptor, data, reply, [this] { return getBacklight(); });
        case PICTURE_GETBACKLIGHTMAXVALUE:
            return lumo::serve(descriptor, data, reply, [this] { return getBacklightMaxValue(); });
        case PICTURE_GETBACKLIGHTMINVALUE:
            return lumo::serve(descriptor, data, reply, [this] { return getBacklightMinValue(); });
        case PICTURE_GetDemoMode:
            return lumo::serve(descriptor, data, reply, [this] { return getDemoMode(); });
        case PICTURE_getDlcAverageLuma:
            return lumo::serve(descriptor, data, reply, [this] { return getDlcAverageLuma(); });
        case PICTURE_IsImageFreezed:
            return lumo::serve(descriptor, data, reply, [this] { return IsImageFreezed(); });
        case PICTURE_IsOverScanEnabled:
            return lumo::serve(descriptor, data, reply, [this] { return isOverscanEnabled(); });
        case PICTURE_ScaleWindow:
            return lumo::serve(descriptor, data, reply, [this] { return scaleWindow(); });
        case PICTURE_SelectWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t windowId) { return selectWindow(windowId); });
        case PICTURE_SETASPECTRATIO:
            return lumo::serve(descriptor, data, reply, [this](int32_t enAspectRatioTYpe) {
                setAspectRatio(enAspectRatioTYpe);
            });
        case PICTURE_GETASPECTRATIO:
            return lumo::serve(descriptor, data, reply, [this] { return getAspectRatio(); });
        case PICTURE_SetBacklight:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t value) { setBacklight(value); });
        // The lambda parameters are matched by position, so the h, w, y, x order here is what
        // gives the int32 values their meaning.
        case PICTURE_SetCropWindow:
            return lumo::serve(
                descriptor, data, reply,
                [this](int32_t h, int32_t w, int32_t y, int32_t x) { setCropWindow(h, w, y, x); });
        case PICTURE_SetDemoMode:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t demoModeType) { setDemoMode(demoModeType); });
        case PICTURE_SetDisplayWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t h, int32_t w, int32_t y, int32_t x) {
                                   setDisplayWindow(h, w, y, x);
                               });
        case PICTURE_SETFILM:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t filmMode) { setFilm(filmMode); });
        case PICTURE_SETMFC:
            return lumo::serve(descriptor, data, reply,
                               [this](EN_MFC_MODE enMode) { setMfc(enMode); });
        case PICTURE_SETMPEGNR:
            return lumo::serve(descriptor, data, reply, [this](int32_t enMNRMode) {
                return setMpegNoiseReduction(enMNRMode);
            });
        case PICTURE_SetNoiseReduction:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t nr) { return setNoiseReduction(nr); });
        case PICTURE_SetOutputPattern:
            return lumo::serve(
                descriptor, data, reply,
                [this](bool bEnable, int16_t u16Red, int16_t u16Green, int16_t u16Blue) {
                    setOutputPattern(bEnable, u16Red, u16Green, u16Blue);
                });
        case PICTURE_SetOverScan:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t bottom, int32_t top, int32_t right, int32_t left) {
                                   setOverscan(bottom, top, right, left);
                               });
        // One int16_t in the request; the lambda's single argument selects the one-argument
        // overload.
        case PICTURE_SetPictureModeBrightness1:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t value) { setPictureModeBrightness(value); });
        // Two int32_t in the request, setting location before value, and so the other overload.
        case PICTURE_SetPictureModeBrightness2:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t setLocationType, int32_t value) {
                                   setPictureModeBrightness(setLocationType, value);
                               });
        case PICTURE_setPictureModeColor:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t value) { setPictureModeColor(value); });
        case PICTURE_setPictureModeContrast:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t value) { setPictureModeContrast(value); });
        case PICTURE_setPictureModeSharpness:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t value) { setPictureModeSharpness(value); });
        case PICTURE_setPictureModeTint:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t value) { setPictureModeTint(value); });
        case PICTURE_SetPictureModeInputSource:
            return lumo::serve(descriptor, data, reply, [this](int32_t inputSource) {
                setPictureModeInputSource(inputSource);
            });
        case PICTURE_setWindowInvisible:
            return lumo::serve(descriptor, data, reply, [this] { setWindowInvisible(); });
        case PICTURE_setWindowVisible:
            return lumo::serve(descriptor, data, reply, [this] { setWindowVisible(); });
        case PICTURE_UnFreezeImage:
            return lumo::serve(descriptor, data, reply, [this] { return unFreezeImage(); });
        case PICTURE_SetDebugMode:
            return lumo::serve(descriptor, data, reply, [this](bool mode) { setDebugMode(mode); });
        case PICTURE_disableOsdWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t win) { return disableOsdWindow(win); });
        case PICTURE_disableAllOsdWindow:
            return lumo::serve(descriptor, data, reply, [this] { return disableAllOsdWindow(); });
        // Start and size alternate per axis, as in the proxy; four uint16_t in a row give no hint
        // when two are swapped.
        case PICTURE_setOsdWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                      uint16_t u16StartY, uint16_t u16Height) {
                                   return setOsdWindow(win, u16StartX, u16Width, u16StartY,
                                                       u16Height);
                               });
        case PICTURE_setColorRange:
            return lumo::serve(descriptor, data, reply,
                               [this](bool colorRange0_255) { setColorRange(colorRange0_255); });
        case PICTURE_getCustomerPqRuleNumber:
            return lumo::serve(descriptor, data, reply,
                               [this] { return getCustomerPqRuleNumber(); });
        case PICTURE_getStatusNumberByCustomerPqRule:
            return lumo::serve(descriptor, data, reply, [this](int32_t ruleType) {
                return getStatusNumberByCustomerPqRule(ruleType);
            });
        case PICTURE_setStatusByCustomerPqRule:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t ruleType, int32_t ruleStatus) {
                                   return setStatusByCustomerPqRule(ruleType, ruleStatus);
                               });
        case PICTURE_moveWindow:
            return lumo::serve(descriptor, data, reply, [this] { return moveWindow(); });
        case PICTURE_enableBacklight:
            return lumo::serve(descriptor, data, reply, [this] { enableBacklight(); });
        case PICTURE_disableBacklight:
            return lumo::serve(descriptor, data, reply, [this] { disableBacklight(); });
        case PICTURE_getDlcLumAverageTemporary:
            return lumo::serve(descriptor, data, reply,
                               [this] { return getDlcLumAverageTemporary(); });
        case PICTURE_getDlcLumTotalCount:
            return lumo::serve(descriptor, data, reply, [this] { return getDlcLumTotalCount(); });
        case PICTURE_switchDlcCurve:
            return lumo::serve(descriptor, data, reply, [this](int16_t dlcCurveIndex) {
                return switchDlcCurve(dlcCurveIndex);
            });
        case PICTURE_setSwingLevel:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t swingLevel) { return setSwingLevel(swingLevel); });
        case PICTURE_getDlcHistogramMax:
            return lumo::serve(descriptor, data, reply, [this] { return getDlcHistogramMax(); });
        case PICTURE_getDlcHistogramMin:
            return lumo::serve(descriptor, data, reply, [this] { return getDlcHistogramMin(); });
        case PICTURE_forceFreerun:
            return lumo::serve(descriptor, data, reply, [this](bool bEnable, bool b3D) {
                return forceFreerun(bEnable, b3D);
            });
        case PICTURE_setLocalDimmingMode:
            return lumo::serve(descriptor, data, reply, [this](int16_t localDimingMode) {
                return setLocalDimmingMode(localDimingMode);
            });
        case PICTURE_setLocalDimmingBrightLevel:
            return lumo::serve(descriptor, data, reply, [this](int16_t localDimingBrightLevel) {
                return setLocalDimmingBrightLevel(localDimingBrightLevel);
            });
        case PICTURE_turnOffLocalDimmingBacklight:
            return lumo::serve(descriptor, data, reply, [this](bool bTurnOffLDBL) {
                return turnOffLocalDimmingBacklight(bTurnOffLDBL);
            });
        // The int8_t matches the proxy's argument and the return type of getResolution(); widen
        // the three together.
        case SETRESOLUTION:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t resolution) { setResolution(resolution); });
        case GETRESOLUTION:
            return lumo::serve(descriptor, data, reply, [this] { return getResolution(); });
        case SETREPRODUCERATE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t rate) { setReproduceRate(rate); });
        case GETREPRODUCERATE:
            return lumo::serve(descriptor, data, reply, [this] { return getReproduceRate(); });
        case PICTURE_enter4K2KMode:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return enter4K2KMode(bEnable); });
        case PICTURE_lock4K2KMode:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bLock) { lock4K2KMode(bLock); });
        case PICTURE_get4K2KMode:
            return lumo::serve(descriptor, data, reply, [this] { return get4K2KMode(); });
        case PICTURE_set4K2KMode:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t enOutPutTimming, int32_t enVexaMode) {
                                   return set4K2KMode(enOutPutTimming, enVexaMode);
                               });
        case PICTURE_is4K2KMode:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return is4K2KMode(bEnable); });
        case PICTURE_is3DTVPlugedIn:
            return lumo::serve(descriptor, data, reply, [this] { return is3DTVPlugedIn(); });
        case PICTURE_setUltraClear:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return setUltraClear(bEnable); });
        case PICTURE_autoHDMIColorRange:
            return lumo::serve(descriptor, data, reply, [this] { return autoHDMIColorRange(); });
        case PICTURE_getHDMIColorFormat:
            return lumo::serve(descriptor, data, reply, [this] { return getHDMIColorFormat(); });
        case PICTURE_disableAllDualWinMode:
            return lumo::serve(descriptor, data, reply, [this] { return disableAllDualWinMode(); });
        case PICTURE_EnableVideoOut:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { EnableVideoOut(bEnable); });
        case PICTURE_SETHLINEARSCALING:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable, bool bSign, uint16_t u16Delta) {
                                   return setHLinearScaling(bEnable, bSign, u16Delta);
                               });
        // The String8 is built from the request and passed by value, so the implementation gets an
        // object of its own.
        case PICTURE_SETMEMCMODE:
            return lumo::serve(descriptor, data, reply,
                               [this](String8 cmd) { return setMEMCMode(cmd); });
        case PICTURE_SETSCALERGAMMABYINDEX:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8Index) { setScalerGammaByIndex(u8Index); });
        case PICTURE_ENABLEXVYCCCOMPENSATION:
            return lumo::serve(descriptor, data, reply, [this](bool bEnable, int32_t eWin) {
                return enableXvyccCompensation(bEnable, eWin);
            });
        case PICTURE_keepScalerOutput4k2k:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return keepScalerOutput4k2k(bEnable); });
        case PICTURE_sethdmipc:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEn) { return setHdmiPc(bEn); });
        case PICTURE_gethdmipc:
            return lumo::serve(descriptor, data, reply, [this] { return getHdmiPc(); });
        case PICTURE_panelInitial:
            return lumo::serve(descriptor, data, reply,
                               [this](String8 panelIniName) { return panelInitial(panelIniName); });
        case PICTURE_setGammaParameter:
            return lumo::serve(descriptor, data, reply, [this](int32_t index, int32_t value) {
                return setGammaParameter(index, value);
            });
        case PICTURE_SetGammaOnOff:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { SetGammaOnOff(bEnable); });
        case PICTURE_GetGammaOnOff:
            return lumo::serve(descriptor, data, reply, [this] { return GetGammaOnOff(); });
        case PICTURE_GetCurrentFacGammaIndex:
            return lumo::serve(descriptor, data, reply,
                               [this] { return GetCurrentFacGammaIndex(); });
        case PICTURE_SetFacGammaTableByIndex:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8Index) { SetFacGammaTableByIndex(u8Index); });
        case PICTURE_GetCurrentFacDLCCurveIndex:
            return lumo::serve(descriptor, data, reply,
                               [this] { return GetCurrentFacDLCCurveIndex(); });
        case PICTURE_SetFacDLCCurveByIndex:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8Index) { SetFacDLCCurveByIndex(u8Index); });
        case PICTURE_GetDLCOnOff:
            return lumo::serve(descriptor, data, reply, [this] { return GetDLCOnOff(); });
        case PICTURE_GetDither:
            return lumo::serve(descriptor, data, reply, [this] { return GetDither(); });
        case PICTURE_SetDither:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8Dither) { SetDither(u8Dither); });
        case PICTURE_setFacTestPatternColor:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8MuteColor) { setFacTestPatternColor(u8MuteColor); });
        case PICTURE_getScalerMotion:
            return lumo::serve(descriptor, data, reply, [this] { return getScalerMotion(); });
        case PICTURE_isSupportedZoom:
            return lumo::serve(descriptor, data, reply, [this] { return isSupportedZoom(); });
        case PICTURE_setxvYCCEnable:
            return lumo::serve(descriptor, data, reply, [this](bool bEnable, int8_t u8xvYCCmode) {
                return setxvYCCEnable(bEnable, u8xvYCCmode);
            });
        case PICTURE_setOsdResolution:
            return lumo::serve(descriptor, data, reply, [this](int32_t width, int32_t height) {
                return setOsdResolution(width, height);
            });
        case PICTURE_lockOutputTiming:
            return lumo::serve(descriptor, data, reply, [this](int32_t eOutputTiming) {
                return lockOutputTiming(eOutputTiming);
            });
        case PICTURE_unlockOutputTiming:
            return lumo::serve(descriptor, data, reply, [this] { return unlockOutputTiming(); });
        case PICTURE_GetSupportedTimingListCount:
            return lumo::serve(descriptor, data, reply,
                               [this] { return GetSupportedTimingListCount(); });
        case PICTURE_GetCurrentTimingId:
            return lumo::serve(descriptor, data, reply, [this] { return getCurrentTimingId(); });
        case PICTURE_SetHDRLevel:
            return lumo::serve(descriptor, data, reply, [this](E_HDR_LEVEL enlevel, int32_t eWin) {
                return setHdrLevel(enlevel, eWin);
            });
        case PICTURE_GetAutoDetectHdrLevel:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { return getAutoDetectHdrLevel(eWin); });
        case PICTURE_SetAutoDetectHdrLevel:
            return lumo::serve(descriptor, data, reply, [this](bool bAuto, int32_t eWin) {
                return setAutoDetectHdrLevel(bAuto, eWin);
            });
        case PICTURE_IsHdrEnable:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { return IsHdrEnable(eWin); });
        // The returned record is written by its own Codec, so this case needs no field list.
        case PICTURE_GetUltraBlackWhite:
            return lumo::serve(descriptor, data, reply, [this] { return getUltraBlackWhite(); });
        case PICTURE_SetUltraBlackWhite:
            return lumo::serve(descriptor, data, reply,
                               [this](ST_ULTRA_BLACK_WHITE stUltraBlackWhite) {
                                   return setUltraBlackWhite(stUltraBlackWhite);
                               });
        case PICTURE_SetMfcDemoMode:
            return lumo::serve(descriptor, data, reply, [this](int8_t u8DemoMode, bool bReverse) {
                return SetMfcDemoMode(u8DemoMode, bReverse);
            });
        case PICTURE_GetMfcLevel:
            return lumo::serve(descriptor, data, reply, [this] { return GetMfcLevel(); });
        case PICTURE_SetMfcLevel:
            return lumo::serve(descriptor, data, reply,
                               [this](int8_t u8MfcLevel) { return SetMfcLevel(u8MfcLevel); });
        case PICTURE_GETPQDELAYTIME:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { return getPQDelayTime(eWin); });
        case PICTURE_setPqStatus:
            return lumo::serve(descriptor, data, reply,
                               [this](EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) {
                                   return setPqStatus(enType, u32WinId, u8Status);
                               });
        case PICTURE_resetPq:
            return lumo::serve(descriptor, data, reply,
                               [this](EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) {
                                   return resetPq(enType, u32WinId);
                               });
        // Value, colour, component: the two enums have different types, so the compiler catches an
        // exchange between them in the call.
        case PICTURE_SETADVANCECOLOR:
            return lumo::serve(descriptor, data, reply,
                               [this](uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                                      EN_LUMO_HSB_TYPE enHsbType) {
                                   return setAdvanceColor(u8Value, enColorType, enHsbType);
                               });
        case PICTURE_SETADVANCECOLORENABLE:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return setAdvanceColorEnable(bEnable); });
        case PICTURE_RESETADVANCECOLOR:
            return lumo::serve(descriptor, data, reply, [this] { return resetAdvanceColor(); });
        case PICTURE_SETGAMMA:
            return lumo::serve(descriptor, data, reply,
                               [this](uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) {
                                   return setGamma(u8Value, enColor);
                               });
        case PICTURE_SETIREPATTERN:
            return lumo::serve(descriptor, data, reply, [this](EN_LUMO_GAMMA_IRE_TYPE enIre) {
                return setIrePattern(enIre);
            });
        case PICTURE_SETGAMMAENABLE:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { return setGammaEnable(bEnable); });
        case PICTURE_RESETGAMMA:
            return lumo::serve(descriptor, data, reply, [this] { return resetGamma(); });
        case PICTURE_SetSwdrLevel:
            return lumo::serve(descriptor, data, reply,
                               [this](uint16_t u16SwdrIndex, int32_t enWin) {
                                   return setSwdrLevel(u16SwdrIndex, enWin);
                               });
        // ---- out-values, blocks and lists ----
        case PICTURE_GetDynamicContrastCurve: {
            // Cases written by hand check the token themselves, and first: enforceInterface() also
            // moves the read position to the first argument. On a mismatch kBadToken goes back as
            // the status and the implementation is not called.
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Zeroed so that an implementation which fails without filling the curve sends zeros
            // and not leftover stack bytes. The constant counts bytes, hence the division by the
            // int size.
            int32_t curve[picture::kContrastCurveReadBytes / sizeof(int32_t)] = {};
            bool result = getDynamicContrastCurve(curve);
            // Block first, then the flag, both sent when result is false too: the proxy reads the
            // same fixed shape either way.
            reply->write(curve, sizeof(curve));
            lumo::write(*reply, result);
            return NO_ERROR;
        }
        case PICTURE_GetPanelWidthHeight:
            return lumo::serve(descriptor, data, reply, [this] {
                // Starts as 0 by 0, which is what the proxy receives if the implementation leaves
                // the record alone.
                PanelProperty property = {0, 0};
                getPanelWidthHeight(property);
                // The tuple's elements are written in order, width then height, to match the
                // proxy's readInto().
                return std::make_tuple(property.width, property.height);
            });
        // The lambda takes the record by value, which gives setColorTemperature() a named object
        // for its non-const reference.
        case PICTURE_SetColorTemperature:
            return lumo::serve(descriptor, data, reply,
                               [this](PQL_COLOR_TEMP_DATA t) { setColorTemperature(t); });
        case PICTURE_SetColorTemperatureEX:
            return lumo::serve(descriptor, data, reply,
                               [this](PQL_COLOR_TEMPEX_DATA t) { setColorTemperatureEX(t); });
        case PICTURE_SetDynamicContrastCurve: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // The write constant, not the read one used by the getter case; array size and proxy
            // block come from the same value and so agree.
            constexpr size_t n = picture::kContrastCurveWriteBytes / sizeof(int32_t);
            int32_t normal[n] = {}, light[n] = {}, dark[n] = {};
            // Read in the order the proxy wrote them. Parcel::read() copies a full block or
            // nothing, so a curve absent from a short request stays zero.
            data.read(normal, sizeof(normal));
            data.read(light, sizeof(light));
            data.read(dark, sizeof(dark));
            setDynamicContrastCurve(normal, light, dark);
            // Success status with an empty reply; setDynamicContrastCurve() has no result to send.
            return NO_ERROR;
        }
        case PICTURE_GetPictureModeBrightness:
            return lumo::serve(descriptor, data, reply, [this] {
                // value starts at 0 so that a failed read still sends a defined number ahead of
                // the false result.
                int16_t value = 0;
                bool result = GetPictureModeBrightness(&value);
                return std::make_tuple(value, result);
            });
        case PICTURE_GetPictureModeSaturation:
            return lumo::serve(descriptor, data, reply, [this] {
                int16_t value = 0;
                bool result = GetPictureModeSaturation(&value);
                // Value, then result; readModeValue() in the proxy serves the five picture-mode
                // getters with one read order, so their cases must stay alike.
                return std::make_tuple(value, result);
            });
        case PICTURE_GetPictureModeContrast:
            return lumo::serve(descriptor, data, reply, [this] {
                int16_t value = 0;
                bool result = GetPictureModeContrast(&value);
                return std::make_tuple(value, result);
            });
        case PICTURE_GetPictureModeSharpness:
            return lumo::serve(descriptor, data, reply, [this] {
                int16_t value = 0;
                bool result = GetPictureModeSharpness(&value);
                return std::make_tuple(value, result);
            });
        case PICTURE_GetPictureModeHue:
            return lumo::serve(descriptor, data, reply, [this] {
                int16_t value = 0;
                bool result = GetPictureModeHue(&value);
                return std::make_tuple(value, result);
            });
        case PICTURE_generateTestPattern: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Mode and length stand in front of the block, in that order; the length counts bytes.
            auto mode = lumo::read<TEST_PATTERN_MODE>(data);
            auto length = lumo::read<uint32_t>(data);
            // The block must be in the request: a length beyond it calls nothing.
            const size_t words = patternWords(length);
            // Compares words with what is left in the parcel before allocating: with 8 bytes left,
            // a length of 9 needs three words against two and is dropped. The status is still
            // NO_ERROR.
            if (words > data.dataAvail() / sizeof(int32_t)) return NO_ERROR;
            // A length of 0 still gets one element, so data() is a usable pointer.
            std::vector<int32_t> block(words > 0 ? words : 1, 0);
            lumo::readArray(data, block.data(), words);
            // The byte length is passed on, not the rounded one. For 6 bytes the vector holds 8,
            // the last two being whatever filled up the proxy's second word.
            generateTestPattern(mode, length, block.data());
            return NO_ERROR;
        }
        case PICTURE_getDlcLumArray: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Signed on the wire, so negative values have to be ruled out before the cast to
            // size_t below.
            auto length = lumo::read<int32_t>(data);
            // Beyond what is served, the reply stays empty like a failed allocation.
            if (length < 0 || length > picture::kMaxDlcLumArray) return NO_ERROR;
            // One spare element keeps the pointer valid for length 0; it is not sent.
            std::vector<int32_t> lum(size_t(length) + 1, 0);
            getDlcLumArray(lum.data(), length);
            // Sends length ints, the size the proxy computes from its own arrayLen; with fewer
            // bytes the proxy's read would copy nothing.
            reply->write(lum.data(), size_t(length) * sizeof(int32_t));
            return NO_ERROR;
        }
        case PICTURE_getPixelRgb:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eStage, int16_t x, int16_t y, int32_t eWindow) {
                                   // Zeroed first, so a call that stores nothing answers with
                                   // three zeros.
                                   GET_RGB_DATA rgb = {0, 0, 0};
                                   getPixelRgb(eStage, x, y, eWindow, rgb);
                                   return rgb;
                               });
        case PICTURE_getPixelInfo: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Value-initialised: four fields come from the request and the others reach
            // getPixelInfo() cleared, whatever the client had in its record.
            Screen_Pixel_Info info{};
            // Both starts, then both ends, the order of the proxy's t.write(); the reply below
            // uses the codec's order instead.
            lumo::readAllInto(data, info.u16XStart, info.u16YStart, info.u16XEnd, info.u16YEnd);
            bool result = getPixelInfo(&info);
            // The record goes back whole, coordinates included, and the result follows it.
            lumo::writeAll(*reply, info, result);
            return NO_ERROR;
        }
        // The lambda's table is a copy made from the request; the pointer handed to
        // calGammaTable() is valid for the length of the call.
        case PICTURE_calGammaTable:
            return lumo::serve(descriptor, data, reply, [this](GAMMA_TABLE table, int32_t mapMode) {
                return calGammaTable(&table, mapMode);
            });
        // An implementation that needs the table later has to copy it, because it lives in the
        // lambda's parameter.
        case PICTURE_setScalerGammaTable:
            return lumo::serve(descriptor, data, reply,
                               [this](GAMMA_TABLE table) { return setScalerGammaTable(&table); });
        case PICTURE_GetFacColorSpaceRegValue: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            int32_t values[picture::kColorSpaceRegValues] = {};
            // The flag is read while the call's arguments are evaluated, after the token check and
            // before the method runs.
            GetFacColorSpaceRegValue(values, lumo::read<bool>(data));
            // Whole zero-initialised array, with no count or result beside it; the proxy reads the
            // same kColorSpaceRegValues ints.
            reply->write(values, sizeof(values));
            return NO_ERROR;
        }
        // Three codes share one body because their requests look alike: one table of
        // kColorSpaceTableValues ints.
        case PICTURE_SetFacColorSpace_Brightness:
        case PICTURE_SetFacColorSpace_Hue:
        case PICTURE_SetFacColorSpace_Saturation: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            int32_t table[picture::kColorSpaceTableValues] = {};
            // A request too short for the table leaves it at zero, and the setter is called with
            // those zeros.
            data.read(table, sizeof(table));
            // The code picks the setter. A fourth table added to the labels above would fall into
            // the saturation branch unless it gets a test of its own.
            if (code == PICTURE_SetFacColorSpace_Brightness) {
                SetFacColorSpace_Brightness(table);
            } else if (code == PICTURE_SetFacColorSpace_Hue) {
                SetFacColorSpace_Hue(table);
            } else {
                SetFacColorSpace_Saturation(table);
            }
            return NO_ERROR;
        }
        case PICTURE_GetSupportedTimingList: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Signed 16-bit, so the largest list is 32767 entries.
            auto capacity = lumo::read<int16_t>(data);
            if (capacity <= 0) {
                // Count request: the implementation gets a null list and must not write to it, and
                // the reply holds the count alone.
                lumo::write(*reply, GetSupportedTimingList(nullptr, capacity));
                return NO_ERROR;
            }
            // The list is allocated for the full capacity, not for the timings that exist, since
            // the count is known after the call.
            std::vector<St_Timing_Info> list(size_t(capacity), St_Timing_Info{});
            int16_t count = GetSupportedTimingList(list.data(), capacity);
            if (count > capacity) count = capacity;  // never past the array
            // The count precedes the entries because the proxy needs it to know how many to read.
            // Zero and negative counts are sent by themselves.
            lumo::write(*reply, count);
            if (count > 0) lumo::writeArray(*reply, list.data(), size_t(count));
            return NO_ERROR;
        }
        case PICTURE_GetHDRLevel:
            return lumo::serve(descriptor, data, reply, [this](int32_t eWin) {
                // The level sent when getHdrLevel() leaves its target untouched.
                E_HDR_LEVEL level = E_HDR_LOW;
                bool result = getHdrLevel(&level, eWin);
                // Result before level, which BpPictureManager::getHdrLevel() relies on.
                return std::make_tuple(result, level);
            });
        case PICTURE_GetHdrAttributes:
        case PICTURE_SetHdrAttributes:
            // The service reads its payload behind the token and writes its answer.
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // The implementation gets both parcels directly. Its bool is dropped, so a failure has
            // to be written into the reply to reach the client.
            if (code == PICTURE_GetHdrAttributes) {
                getHdrAttributes(data, reply);
            } else {
                setHdrAttributes(data, reply);
            }
            return NO_ERROR;
        case PICTURE_GetMfcDemoMode:
            return lumo::serve(descriptor, data, reply, [this] {
                // Defaults for an implementation that returns false without storing; both are sent
                // in that case as well.
                int8_t mode = 0;
                bool reverse = false;
                bool result = GetMfcDemoMode(&mode, &reverse);
                // Mode, reverse flag, result: GetMfcDemoMode() in the proxy reads them in this
                // order.
                return std::make_tuple(mode, reverse, result);
            });
        case PICTURE_getPqStatus:
            return lumo::serve(descriptor, data, reply,
                               [this](EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) {
                                   uint8_t status = 0;
                                   bool result = getPqStatus(enType, u32WinId, &status);
                                   // The status goes out even when the result is false, and is
                                   // then 0 unless the implementation set it.
                                   return std::make_tuple(status, result);
                               });
        case PICTURE_getPqRange: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Separate statements fix the read order. As arguments of one call the reads could run
            // in a different order, which C++ leaves open.
            auto model = lumo::read<EN_LUMO_PQ_MODEL>(data);
            auto winId = lumo::read<uint32_t>(data);
            auto length = lumo::read<uint8_t>(data);
            // The length is a uint8_t, so these hold 255 entries at most.
            std::vector<int32_t> mins(length, 0), maxs(length, 0);
            // For length 0 the implementation sees null arrays and has to accept them. The
            // record's fields are filled by position: model, window, minimums, maximums, length.
            ST_LUMO_PQ_RANGE_INFO info = {model, winId, length > 0 ? mins.data() : nullptr,
                                          length > 0 ? maxs.data() : nullptr, length};
            bool result = getPqRange(&info);
            // Min and max alternate, to fit the proxy's loop. With length 2 four values precede
            // the result.
            for (size_t i = 0; i < length; ++i) lumo::writeAll(*reply, mins[i], maxs[i]);
            lumo::write(*reply, result);
            return NO_ERROR;
        }
        // Model, item, window, value; the window is unsigned and the value signed, so negative
        // settings pass through.
        case PICTURE_setPqValue:
            return lumo::serve(descriptor, data, reply,
                               [this](EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem,
                                      uint32_t u32WinId, int32_t s32Value) {
                                   return setPqValue(enModel, enModelItem, u32WinId, s32Value);
                               });
        case PICTURE_getPqValue: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            auto model = lumo::read<EN_LUMO_PQ_MODEL>(data);
            auto winId = lumo::read<uint32_t>(data);
            auto length = lumo::read<uint8_t>(data);
            std::vector<int32_t> values(length, 0);
            // The vector is as long as the requested length, so the implementation may fill all of
            // it; a length of 0 is passed as a null pointer.
            bool result = getPqValue(model, winId, length > 0 ? values.data() : nullptr, length);
            // All values are sent, filled or still zero, to keep the number the proxy expects.
            lumo::writeArray(*reply, values.data(), length);
            lumo::write(*reply, result);
            return NO_ERROR;
        }
        case PICTURE_GETADVANCECOLOR: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // The length comes from the request and may exceed kAdvanceColorValues;
            // writeHeldValues() does the check.
            auto length = lumo::read<uint8_t>(data);
            auto hsb = lumo::read<EN_LUMO_HSB_TYPE>(data);
            // hsb is captured by reference; writeHeldValues() calls the lambda before it returns,
            // so the local is still alive.
            writeHeldValues(
                *reply, length, picture::kAdvanceColorValues,
                [&](uint16_t* values, uint8_t n) { return getAdvanceColor(values, n, hsb); });
            return NO_ERROR;
        }
        case PICTURE_GETADVANCECOLORENABLE:
            return lumo::serve(descriptor, data, reply, [this] {
                // enable is sent first, result second. Both are bool, so a swap would go unnoticed
                // by the compiler.
                bool enable = false;
                bool result = getAdvanceColorEnable(&enable);
                return std::make_tuple(enable, result);
            });
        case PICTURE_GETADVANCECOLORINISETTING:
            return lumo::serve(descriptor, data, reply, [this] {
                // Value-initialised, so a failed read answers with cleared fields and a false
                // result.
                ST_LUMO_ADVANCED_COLOR_SETTING setting{};
                bool result = getAdvanceColorIniSetting(&setting);
                return std::make_tuple(setting, result);
            });
        case PICTURE_GETGAMMA: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // Length before colour, as the proxy writes them; the limit here is
            // kGammaFactorValues, not the advance-colour one.
            auto length = lumo::read<uint8_t>(data);
            auto color = lumo::read<EN_LUMO_GAMMATABLE_TYPE>(data);
            writeHeldValues(
                *reply, length, picture::kGammaFactorValues,
                [&](uint16_t* values, uint8_t n) { return getGamma(values, n, color); });
            return NO_ERROR;
        }
        case PICTURE_GETGAMMAENABLE:
            return lumo::serve(descriptor, data, reply, [this] {
                bool enable = false;
                bool result = getGammaEnable(&enable);
                return std::make_tuple(enable, result);
            });
        case PICTURE_GETGAMMAINISETTING:
            return lumo::serve(descriptor, data, reply, [this] {
                // Cleared before the call, and the tuple places the result behind the record,
                // where the proxy looks for it.
                ST_LUMO_IRE_SETTING setting{};
                bool result = getGammaIniSetting(&setting);
                return std::make_tuple(setting, result);
            });
        case PICTURE_GetSwdrInfo:
            return lumo::serve(descriptor, data, reply, [this](int32_t enWin) {
                // Both start at 0, so a refused query that stores nothing reads as index 0 of 0
                // supported entries.
                uint16_t index = 0, count = 0;
                bool result = getSwdrInfo(&index, &count, enWin);
                return std::make_tuple(index, count, result);
            });
        case PICTURE_GetSwdrLevel:
            return lumo::serve(descriptor, data, reply, [this](int32_t enWin) {
                uint16_t index = 0;
                bool result = getSwdrLevel(&index, enWin);
                // One value less than PICTURE_GetSwdrInfo: the proxy's getSwdrLevel() does not
                // read a count.
                return std::make_tuple(index, result);
            });
        // Codes without a case go to BBinder, which handles binder's own transactions and answers
        // unknown ones with an error status.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
