// Service-side doubles of the picture interfaces.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <picturemanager/PictureManager.h>

#include "WireTap.h"

namespace picturetest {

using namespace android;

// Every override ends up in seen(), which stores the name and the integer arguments of the call
// and hands back answer for conversion to the return type. A test sets answer and outs beforehand,
// makes the call through proxy and stub, then inspects the fields. Just the latest call is kept;
// calls tells whether there was more than one.
class PictureOpsDouble : public BnPictureManager {
public:
    // Overloads share a name here, so the length of args is what separates them.
    std::string op;
    // Arguments widened to int32 in the order of the C++ parameters, which makes two swapped
    // arguments visible as values in the wrong slots.
    std::vector<int32_t> args;
    // Raised after op and args are stored, so a thread that sees the first count also finds those
    // two filled in.
    std::atomic<int> calls{0};
    // One value serves all return types. Bool operations return true for anything but 0, and
    // narrower types keep the low bits: 300 comes out of a uint8_t operation as 44.
    int32_t answer = 0;
    // Missing entries read as 0 in most operations, so a test fills in just the leading ones it
    // cares about.
    std::vector<int32_t> outs;   // out-values handed back, in order
    // Filled by setMEMCMode and panelInitial, because args can hold integers only.
    std::string text;            // the last string argument
    std::vector<uint8_t> bytes;  // the last raw image received
    PanelProperty panel{0, 0};
    // Source of the entries for GetSupportedTimingList. It is independent of answer, so a test
    // sets both.
    std::vector<St_Timing_Info> timings;

    void disconnect() override { seen("disconnect", {}); }
    void disableDlc() override { seen("disableDlc", {}); }
    void disableOverScan() override { seen("disableOverScan", {}); }
    void disableWindow() override { seen("disableWindow", {}); }
    void enableDlc() override { seen("enableDlc", {}); }
    void enableOverScan() override { seen("enableOverScan", {}); }
    void enableWindow() override { seen("enableWindow", {}); }
    // The comparison with 0 makes negative answers true as well.
    bool freezeImage() override { return seen("freezeImage", {}) != 0; }
    int32_t getBacklight() override { return static_cast<int32_t>(seen("getBacklight", {})); }
    int32_t getBacklightMaxValue() override {
        return static_cast<int32_t>(seen("getBacklightMaxValue", {}));
    }
    int32_t getBacklightMinValue() override {
        return static_cast<int32_t>(seen("getBacklightMinValue", {}));
    }
    int32_t getDemoMode() override { return static_cast<int32_t>(seen("getDemoMode", {})); }
    // Narrowing to 16 bits keeps the sign bit of the result: an answer of 40000 is returned as
    // -25536.
    int16_t getDlcAverageLuma() override {
        return static_cast<int16_t>(seen("getDlcAverageLuma", {}));
    }
    bool IsImageFreezed() override { return seen("IsImageFreezed", {}) != 0; }
    bool isOverscanEnabled() override { return seen("isOverscanEnabled", {}) != 0; }
    bool scaleWindow() override { return seen("scaleWindow", {}) != 0; }
    bool selectWindow(int32_t windowId) override { return seen("selectWindow", {windowId}) != 0; }
    void setAspectRatio(int32_t enAspectRatioTYpe) override {
        seen("setAspectRatio", {enAspectRatioTYpe});
    }
    int32_t getAspectRatio() override { return static_cast<int32_t>(seen("getAspectRatio", {})); }
    void setBacklight(int32_t value) override { seen("setBacklight", {value}); }
    // args keeps the declared order h, w, y, x, so its first word is h and its last is x.
    void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) override {
        seen("setCropWindow", {h, w, y, x});
    }
    void setDemoMode(int32_t demoModeType) override { seen("setDemoMode", {demoModeType}); }
    void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) override {
        seen("setDisplayWindow", {h, w, y, x});
    }
    void setFilm(int32_t filmMode) override { seen("setFilm", {filmMode}); }
    // Enumerations are recorded as their numeric value, the form in which a test compares them.
    void setMfc(EN_MFC_MODE enMode) override { seen("setMfc", {int32_t(enMode)}); }
    bool setMpegNoiseReduction(int32_t enMNRMode) override {
        return seen("setMpegNoiseReduction", {enMNRMode}) != 0;
    }
    bool setNoiseReduction(int32_t nr) override { return seen("setNoiseReduction", {nr}) != 0; }
    // The colours are signed 16-bit parameters, so 0xffff is recorded as -1 and not as 65535.
    void setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green,
                          int16_t u16Blue) override {
        seen("setOutputPattern",
             {int32_t(bEnable), int32_t(u16Red), int32_t(u16Green), int32_t(u16Blue)});
    }
    // The order is bottom, top, right, left; a test must list its expected words the same way.
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) override {
        seen("setOverscan", {bottom, top, right, left});
    }
    // This overload leaves one word in args, the one with the location type leaves two. That is
    // how a test tells which of them the stub chose.
    void setPictureModeBrightness(int16_t value) override {
        seen("setPictureModeBrightness", {int32_t(value)});
    }
    void setPictureModeBrightness(int32_t setLocationType, int32_t value) override {
        seen("setPictureModeBrightness", {setLocationType, value});
    }
    void setPictureModeColor(int16_t value) override {
        seen("setPictureModeColor", {int32_t(value)});
    }
    void setPictureModeContrast(int16_t value) override {
        seen("setPictureModeContrast", {int32_t(value)});
    }
    void setPictureModeSharpness(int16_t value) override {
        seen("setPictureModeSharpness", {int32_t(value)});
    }
    void setPictureModeTint(int16_t value) override {
        seen("setPictureModeTint", {int32_t(value)});
    }
    void setPictureModeInputSource(int32_t inputSource) override {
        seen("setPictureModeInputSource", {inputSource});
    }
    void setWindowInvisible() override { seen("setWindowInvisible", {}); }
    void setWindowVisible() override { seen("setWindowVisible", {}); }
    bool unFreezeImage() override { return seen("unFreezeImage", {}) != 0; }
    void setDebugMode(bool mode) override { seen("setDebugMode", {int32_t(mode)}); }
    bool disableOsdWindow(int32_t win) override { return seen("disableOsdWindow", {win}) != 0; }
    bool disableAllOsdWindow() override { return seen("disableAllOsdWindow", {}) != 0; }
    // Unsigned 16-bit values are zero-extended, so 0xffff is recorded as 65535. Each start is
    // followed by its extent: X and width, then Y and height.
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height) override {
        return seen("setOsdWindow", {win, int32_t(u16StartX), int32_t(u16Width), int32_t(u16StartY),
                                     int32_t(u16Height)}) != 0;
    }
    void setColorRange(bool colorRange0_255) override {
        seen("setColorRange", {int32_t(colorRange0_255)});
    }
    int32_t getCustomerPqRuleNumber() override {
        return static_cast<int32_t>(seen("getCustomerPqRuleNumber", {}));
    }
    int32_t getStatusNumberByCustomerPqRule(int32_t ruleType) override {
        return static_cast<int32_t>(seen("getStatusNumberByCustomerPqRule", {ruleType}));
    }
    bool setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) override {
        return seen("setStatusByCustomerPqRule", {ruleType, ruleStatus}) != 0;
    }
    bool moveWindow() override { return seen("moveWindow", {}) != 0; }
    void enableBacklight() override { seen("enableBacklight", {}); }
    void disableBacklight() override { seen("disableBacklight", {}); }
    int32_t getDlcLumAverageTemporary() override {
        return static_cast<int32_t>(seen("getDlcLumAverageTemporary", {}));
    }
    int32_t getDlcLumTotalCount() override {
        return static_cast<int32_t>(seen("getDlcLumTotalCount", {}));
    }
    bool switchDlcCurve(int16_t dlcCurveIndex) override {
        return seen("switchDlcCurve", {int32_t(dlcCurveIndex)}) != 0;
    }
    bool setSwingLevel(int16_t swingLevel) override {
        return seen("setSwingLevel", {int32_t(swingLevel)}) != 0;
    }
    int16_t getDlcHistogramMax() override {
        return static_cast<int16_t>(seen("getDlcHistogramMax", {}));
    }
    int16_t getDlcHistogramMin() override {
        return static_cast<int16_t>(seen("getDlcHistogramMin", {}));
    }
    bool forceFreerun(bool bEnable, bool b3D) override {
        return seen("forceFreerun", {int32_t(bEnable), int32_t(b3D)}) != 0;
    }
    bool setLocalDimmingMode(int16_t localDimingMode) override {
        return seen("setLocalDimmingMode", {int32_t(localDimingMode)}) != 0;
    }
    bool setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) override {
        return seen("setLocalDimmingBrightLevel", {int32_t(localDimingBrightLevel)}) != 0;
    }
    bool turnOffLocalDimmingBacklight(bool bTurnOffLDBL) override {
        return seen("turnOffLocalDimmingBacklight", {int32_t(bTurnOffLDBL)}) != 0;
    }
    // A signed byte: a value of 200 that was squeezed into it is recorded as -56.
    void setResolution(int8_t resolution) override { seen("setResolution", {int32_t(resolution)}); }
    int8_t getResolution() override { return static_cast<int8_t>(seen("getResolution", {})); }
    void setReproduceRate(int32_t rate) override { seen("setReproduceRate", {rate}); }
    int32_t getReproduceRate() override {
        return static_cast<int32_t>(seen("getReproduceRate", {}));
    }
    bool enter4K2KMode(bool bEnable) override {
        return seen("enter4K2KMode", {int32_t(bEnable)}) != 0;
    }
    void lock4K2KMode(bool bLock) override { seen("lock4K2KMode", {int32_t(bLock)}); }
    int32_t get4K2KMode() override { return static_cast<int32_t>(seen("get4K2KMode", {})); }
    bool set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode) override {
        return seen("set4K2KMode", {enOutPutTimming, enVexaMode}) != 0;
    }
    // Despite its name it takes an argument, which is recorded like that of a setter, while the
    // result still comes from answer.
    bool is4K2KMode(bool bEnable) override { return seen("is4K2KMode", {int32_t(bEnable)}) != 0; }
    bool is3DTVPlugedIn() override { return seen("is3DTVPlugedIn", {}) != 0; }
    bool setUltraClear(bool bEnable) override {
        return seen("setUltraClear", {int32_t(bEnable)}) != 0;
    }
    bool autoHDMIColorRange() override { return seen("autoHDMIColorRange", {}) != 0; }
    int32_t getHDMIColorFormat() override {
        return static_cast<int32_t>(seen("getHDMIColorFormat", {}));
    }
    bool disableAllDualWinMode() override { return seen("disableAllDualWinMode", {}) != 0; }
    void EnableVideoOut(bool bEnable) override { seen("EnableVideoOut", {int32_t(bEnable)}); }
    bool setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta) override {
        return seen("setHLinearScaling", {int32_t(bEnable), int32_t(bSign), int32_t(u16Delta)}) !=
               0;
    }
    // The text is stored before seen() raises the counter, and as a copy, so it outlives the
    // String8 parameter. args stays empty for this call.
    bool setMEMCMode(String8 cmd) override {
        text = cmd.string();
        return seen("setMEMCMode", {}) != 0;
    }
    void setScalerGammaByIndex(int8_t u8Index) override {
        seen("setScalerGammaByIndex", {int32_t(u8Index)});
    }
    bool enableXvyccCompensation(bool bEnable, int32_t eWin) override {
        return seen("enableXvyccCompensation", {int32_t(bEnable), eWin}) != 0;
    }
    bool keepScalerOutput4k2k(bool bEnable) override {
        return seen("keepScalerOutput4k2k", {int32_t(bEnable)}) != 0;
    }
    bool setHdmiPc(bool bEn) override { return seen("setHdmiPc", {int32_t(bEn)}) != 0; }
    bool getHdmiPc() override { return seen("getHdmiPc", {}) != 0; }
    // Shares text with setMEMCMode; op says which of the two wrote it.
    bool panelInitial(String8 panelIniName) override {
        text = panelIniName.string();
        return seen("panelInitial", {}) != 0;
    }
    bool setGammaParameter(int32_t index, int32_t value) override {
        return seen("setGammaParameter", {index, value}) != 0;
    }
    void SetGammaOnOff(bool bEnable) override { seen("SetGammaOnOff", {int32_t(bEnable)}); }
    bool GetGammaOnOff() override { return seen("GetGammaOnOff", {}) != 0; }
    int32_t GetCurrentFacGammaIndex() override {
        return static_cast<int32_t>(seen("GetCurrentFacGammaIndex", {}));
    }
    void SetFacGammaTableByIndex(int8_t u8Index) override {
        seen("SetFacGammaTableByIndex", {int32_t(u8Index)});
    }
    int32_t GetCurrentFacDLCCurveIndex() override {
        return static_cast<int32_t>(seen("GetCurrentFacDLCCurveIndex", {}));
    }
    void SetFacDLCCurveByIndex(int8_t u8Index) override {
        seen("SetFacDLCCurveByIndex", {int32_t(u8Index)});
    }
    bool GetDLCOnOff() override { return seen("GetDLCOnOff", {}) != 0; }
    int32_t GetDither() override { return static_cast<int32_t>(seen("GetDither", {})); }
    void SetDither(int8_t u8Dither) override { seen("SetDither", {int32_t(u8Dither)}); }
    void setFacTestPatternColor(int8_t u8MuteColor) override {
        seen("setFacTestPatternColor", {int32_t(u8MuteColor)});
    }
    // Returned as unsigned, so an answer of 255 stays 255 where the int8_t getters would give -1.
    uint8_t getScalerMotion() override { return static_cast<uint8_t>(seen("getScalerMotion", {})); }
    bool isSupportedZoom() override { return seen("isSupportedZoom", {}) != 0; }
    bool setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) override {
        return seen("setxvYCCEnable", {int32_t(bEnable), int32_t(u8xvYCCmode)}) != 0;
    }
    bool setOsdResolution(int32_t width, int32_t height) override {
        return seen("setOsdResolution", {width, height}) != 0;
    }
    bool lockOutputTiming(int32_t eOutputTiming) override {
        return seen("lockOutputTiming", {eOutputTiming}) != 0;
    }
    bool unlockOutputTiming() override { return seen("unlockOutputTiming", {}) != 0; }
    int16_t GetSupportedTimingListCount() override {
        return static_cast<int16_t>(seen("GetSupportedTimingListCount", {}));
    }
    // An answer of -1 is returned as 65535, the unsigned reading of the same 16 bits.
    uint16_t getCurrentTimingId() override {
        return static_cast<uint16_t>(seen("getCurrentTimingId", {}));
    }
    bool setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) override {
        return seen("setHdrLevel", {int32_t(enlevel), eWin}) != 0;
    }
    bool getAutoDetectHdrLevel(int32_t eWin) override {
        return seen("getAutoDetectHdrLevel", {eWin}) != 0;
    }
    bool setAutoDetectHdrLevel(bool bAuto, int32_t eWin) override {
        return seen("setAutoDetectHdrLevel", {int32_t(bAuto), eWin}) != 0;
    }
    bool IsHdrEnable(int32_t eWin) override { return seen("IsHdrEnable", {eWin}) != 0; }
    // The record is flattened into two words, the black level first, so both fields can be
    // compared without knowing its layout.
    bool setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) override {
        return seen("setUltraBlackWhite", {stUltraBlackWhite.u8UltraBlackLevel,
                                           stUltraBlackWhite.u8UltraWhiteLevel}) != 0;
    }
    bool SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) override {
        return seen("SetMfcDemoMode", {int32_t(u8DemoMode), int32_t(bReverse)}) != 0;
    }
    int8_t GetMfcLevel() override { return static_cast<int8_t>(seen("GetMfcLevel", {})); }
    bool SetMfcLevel(int8_t u8MfcLevel) override {
        return seen("SetMfcLevel", {int32_t(u8MfcLevel)}) != 0;
    }
    uint16_t getPQDelayTime(int32_t eWin) override {
        return static_cast<uint16_t>(seen("getPQDelayTime", {eWin}));
    }
    // The cast of the window id is required: a braced list refuses the narrowing from uint32_t to
    // int32_t. An id of 0xffffffff is recorded as -1.
    bool setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) override {
        return seen("setPqStatus", {int32_t(enType), int32_t(u32WinId), int32_t(u8Status)}) != 0;
    }
    bool resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) override {
        return seen("resetPq", {int32_t(enType), int32_t(u32WinId)}) != 0;
    }
    // The value comes first and the two selectors after it, which differs from setPqStatus, where
    // the selectors lead.
    bool setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                         EN_LUMO_HSB_TYPE enHsbType) override {
        return seen("setAdvanceColor",
                    {int32_t(u8Value), int32_t(enColorType), int32_t(enHsbType)}) != 0;
    }
    bool setAdvanceColorEnable(bool bEnable) override {
        return seen("setAdvanceColorEnable", {int32_t(bEnable)}) != 0;
    }
    bool resetAdvanceColor() override { return seen("resetAdvanceColor", {}) != 0; }
    bool setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) override {
        return seen("setGamma", {int32_t(u8Value), int32_t(enColor)}) != 0;
    }
    bool setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) override {
        return seen("setIrePattern", {int32_t(enIre)}) != 0;
    }
    bool setGammaEnable(bool bEnable) override {
        return seen("setGammaEnable", {int32_t(bEnable)}) != 0;
    }
    bool resetGamma() override { return seen("resetGamma", {}) != 0; }
    bool setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) override {
        return seen("setSwdrLevel", {int32_t(u16SwdrIndex), enWin}) != 0;
    }

    // Out-values, blocks and lists: out-values come from `outs` in order,
    // received blocks land in `args` (int32 words) or `bytes` (raw images).
    bool getDynamicContrastCurve(int32_t* outCurve) override {
        // Writes 32 words whatever the size of outs, so the caller's array must have room for all
        // of them.
        for (int i = 0; i < 32; ++i) outCurve[i] = out(i);
        return seen("getDynamicContrastCurve", {}) != 0;
    }
    // The answer is a copy of panel as the test left it; answer and outs play no part.
    void getPanelWidthHeight(PanelProperty& property) override {
        seen("getPanelWidthHeight", {});
        property = panel;
    }
    // The reference is only read. The words are the three gains and then the three offsets, each
    // in the order red, green, blue.
    void setColorTemperature(PQL_COLOR_TEMP_DATA& t) override {
        seen("setColorTemperature", {t.u8RedGain, t.u8GreenGain, t.u8BlueGain, t.u8RedOffset,
                                     t.u8GreenOffset, t.u8BlueOffset});
    }
    void setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& t) override {
        seen("setColorTemperatureEX", {t.u16RedGain, t.u16GreenGain, t.u16BlueGain, t.u16RedOffset,
                                       t.u16GreenOffset, t.u16BlueOffset});
    }
    // The three curves are joined into one list of 48 words: normal at 0, light at 16, dark at 32.
    // Each pointer must therefore cover 16 words, and a curve passed in the wrong place shows as a
    // shifted block.
    void setDynamicContrastCurve(int32_t* normal, int32_t* light, int32_t* dark) override {
        std::vector<int32_t> all(normal, normal + 16);
        all.insert(all.end(), light, light + 16);
        all.insert(all.end(), dark, dark + 16);
        seen("setDynamicContrastCurve", all);
    }
    bool GetPictureModeBrightness(int16_t* v) override {
        return modeValue("GetPictureModeBrightness", v);
    }
    bool GetPictureModeSaturation(int16_t* v) override {
        return modeValue("GetPictureModeSaturation", v);
    }
    bool GetPictureModeContrast(int16_t* v) override {
        return modeValue("GetPictureModeContrast", v);
    }
    bool GetPictureModeSharpness(int16_t* v) override {
        return modeValue("GetPictureModeSharpness", v);
    }
    bool GetPictureModeHue(int16_t* v) override { return modeValue("GetPictureModeHue", v); }
    // The first two words of the record are the mode and the length in bytes, and the payload
    // follows them.
    void generateTestPattern(TEST_PATTERN_MODE mode, uint32_t length, void* para) override {
        std::vector<int32_t> a = {int32_t(mode), int32_t(length)};
        const int32_t* words = static_cast<const int32_t*>(para);
        // The byte length is rounded up to whole words: 8 bytes give 2 words, 5 bytes also give 2,
        // and 0 gives none, so para is not read then. The buffer must be readable up to the
        // rounded length.
        for (size_t i = 0; i < (size_t(length) + 3) / 4; ++i) a.push_back(words[i]);
        seen("generateTestPattern", a);
    }
    void getDlcLumArray(int32_t* pArray, int32_t arrayLen) override {
        // Takes the length from the caller; zero or a negative number writes nothing, yet the call
        // is still recorded.
        for (int32_t i = 0; i < arrayLen; ++i) pArray[i] = out(size_t(i));
        seen("getDlcLumArray", {arrayLen});
    }
    void getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow,
                     GET_RGB_DATA& rgb) override {
        // Only the inputs are recorded. The three colour values go the other way, from the first
        // three entries of outs into the caller's record.
        seen("getPixelRgb", {eStage, x, y, eWindow});
        rgb = {uint32_t(out(0)), uint32_t(out(1)), uint32_t(out(2))};
    }
    bool getPixelInfo(Screen_Pixel_Info* p) override {
        // The record is both input and output. Its four coordinates have to be saved before the
        // assignment below replaces every field, or args would show the answer instead of the
        // request. The 18 values then follow the field order of the structure, ending in a flag.
        int32_t r = seen("getPixelInfo", {p->u16XStart, p->u16YStart, p->u16XEnd, p->u16YEnd});
        *p = {uint32_t(out(0)),  uint16_t(out(1)),  Pixel_RGB_Stage(out(2)), uint16_t(out(3)),
              uint16_t(out(4)),  uint16_t(out(5)),  uint16_t(out(6)),        uint16_t(out(7)),
              uint16_t(out(8)),  uint16_t(out(9)),  uint16_t(out(10)),       uint16_t(out(11)),
              uint16_t(out(12)), uint16_t(out(13)), uint32_t(out(14)),       uint32_t(out(15)),
              uint32_t(out(16)), out(17) != 0};
        return r != 0;
    }
    // The table is too large to list as words, so its raw bytes go to bytes and just the map mode
    // goes to args. The pointer must be valid for the full size of the table.
    bool calGammaTable(GAMMA_TABLE* table, int32_t mapMode) override {
        keep(table, sizeof(*table));
        return seen("calGammaTable", {mapMode}) != 0;
    }
    bool setScalerGammaTable(GAMMA_TABLE* table) override {
        keep(table, sizeof(*table));
        return seen("setScalerGammaTable", {}) != 0;
    }
    void GetFacColorSpaceRegValue(int32_t* values, bool bEnable) override {
        // Unlike the getters that use out(), this one copies just what outs holds, at most 48
        // words. With 3 entries the caller's values from index 3 on stay as they were, which lets
        // a test see what was in the array before.
        for (size_t i = 0; i < outs.size() && i < 48; ++i) values[i] = outs[i];
        seen("GetFacColorSpaceRegValue", {bEnable});
    }
    void SetFacColorSpace_Brightness(int32_t* t) override {
        // With two pointers the braces select the range constructor of the vector, so this records
        // the 16 words starting at t and not two numbers. The hue and saturation setters do the
        // same.
        seen("SetFacColorSpace_Brightness", {t, t + 16});
    }
    void SetFacColorSpace_Hue(int32_t* t) override { seen("SetFacColorSpace_Hue", {t, t + 16}); }
    void SetFacColorSpace_Saturation(int32_t* t) override {
        seen("SetFacColorSpace_Saturation", {t, t + 16});
    }
    // The result is answer and not the number of entries copied, so a test can return a count that
    // disagrees with the list.
    int16_t GetSupportedTimingList(St_Timing_Info* list, int16_t size) override {
        // Stops at the smaller of size and the number of timings, and copies nothing for a null
        // list or a size below 1. With size 4 and 2 timings, the last two entries of the caller
        // remain untouched.
        for (int i = 0; list != nullptr && i < size && size_t(i) < timings.size(); ++i) {
            list[i] = timings[size_t(i)];
        }
        return int16_t(seen("GetSupportedTimingList", {size}));
    }
    // The level is written even when answer is 0, so a test can check what the caller sees next to
    // a false result.
    bool getHdrLevel(E_HDR_LEVEL* level, int32_t eWin) override {
        *level = E_HDR_LEVEL(out(0));
        return seen("getHdrLevel", {eWin}) != 0;
    }
    // The payload is one int32; the answer is outs[0] and the text "hdr".
    bool getHdrAttributes(const Parcel& data, Parcel* reply) override {
        return hdr("getHdrAttributes", data, reply);
    }
    bool setHdrAttributes(const Parcel& data, Parcel* reply) override {
        return hdr("setHdrAttributes", data, reply);
    }
    // Returns a record, so answer is unused: the two levels come from outs[0] and outs[1], cut to
    // 8 bits.
    ST_ULTRA_BLACK_WHITE getUltraBlackWhite() override {
        seen("getUltraBlackWhite", {});
        return {uint8_t(out(0)), uint8_t(out(1))};
    }
    // The two outputs have fixed places, the mode in outs[0] and the reverse flag in outs[1],
    // where anything but 0 is true.
    bool GetMfcDemoMode(int8_t* mode, bool* reverse) override {
        *mode = int8_t(out(0));
        *reverse = out(1) != 0;
        return seen("GetMfcDemoMode", {}) != 0;
    }
    bool getPqStatus(EN_LUMO_PQ_TYPE t, uint32_t win, uint8_t* status) override {
        *status = uint8_t(out(0));
        return seen("getPqStatus", {t, int32_t(win)}) != 0;
    }
    // The caller supplies the length and both arrays inside the record; each array must hold
    // u8Length entries.
    bool getPqRange(ST_LUMO_PQ_RANGE_INFO* info) override {
        for (size_t i = 0; i < info->u8Length; ++i) {
            // Minimum and maximum alternate in outs. With length 2, the entries 0, 100, -50, 50
            // give the minimums 0 and -50 and the maximums 100 and 50.
            info->ps32Min[i] = out(2 * i);
            info->ps32Max[i] = out(2 * i + 1);
        }
        return seen("getPqRange", {info->enModel, int32_t(info->u32WinId), info->u8Length}) != 0;
    }
    bool setPqValue(EN_LUMO_PQ_MODEL m, EN_LUMO_PQ_MODELITEM item, uint32_t win,
                    int32_t value) override {
        return seen("setPqValue", {m, item, int32_t(win), value}) != 0;
    }
    // The length counts int32 elements and not bytes. It is recorded as well, so a test can verify
    // that it reached the service.
    bool getPqValue(EN_LUMO_PQ_MODEL m, uint32_t win, int32_t* values, uint8_t length) override {
        for (size_t i = 0; i < length; ++i) values[i] = out(i);
        return seen("getPqValue", {m, int32_t(win), length}) != 0;
    }
    bool getAdvanceColor(uint16_t* values, uint8_t length, EN_LUMO_HSB_TYPE hsb) override {
        // Each entry is cut to 16 bits before it is stored, so 65536 in outs would arrive as 0.
        for (size_t i = 0; i < length; ++i) values[i] = uint16_t(out(i));
        return seen("getAdvanceColor", {length, hsb}) != 0;
    }
    bool getAdvanceColorEnable(bool* enable) override {
        *enable = out(0) != 0;
        return seen("getAdvanceColorEnable", {}) != 0;
    }
    bool getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* s) override {
        // Fills the whole record through its size, so a member added to the structure is covered
        // without a change here, provided it is a bool too.
        flags(s, sizeof(*s));
        return seen("getAdvanceColorIniSetting", {}) != 0;
    }
    bool getGamma(uint16_t* values, uint8_t length, EN_LUMO_GAMMATABLE_TYPE color) override {
        for (size_t i = 0; i < length; ++i) values[i] = uint16_t(out(i));
        return seen("getGamma", {length, color}) != 0;
    }
    bool getGammaEnable(bool* enable) override {
        *enable = out(0) != 0;
        return seen("getGammaEnable", {}) != 0;
    }
    bool getGammaIniSetting(ST_LUMO_IRE_SETTING* s) override {
        flags(s, sizeof(*s));
        return seen("getGammaIniSetting", {}) != 0;
    }
    // The index is taken from outs[0] and the count from outs[1]; getSwdrLevel below uses the
    // first place alone.
    bool getSwdrInfo(uint16_t* index, uint16_t* count, int32_t enWin) override {
        *index = uint16_t(out(0));
        *count = uint16_t(out(1));
        return seen("getSwdrInfo", {enWin}) != 0;
    }
    bool getSwdrLevel(uint16_t* index, int32_t enWin) override {
        *index = uint16_t(out(0));
        return seen("getSwdrLevel", {enWin}) != 0;
    }

private:
    // The common end of all operations. It replaces the previous name and arguments instead of
    // appending to them, and the raw answer goes back to the caller for its own conversion.
    int32_t seen(const char* name, std::vector<int32_t> a) {
        op = name;
        args = std::move(a);
        ++calls;
        return answer;
    }
    // An index past the end reads as 0, so an operation with many outputs works with a short or
    // empty list.
    int32_t out(size_t i) const { return i < outs.size() ? outs[i] : 0; }
    // Shared by the five picture mode getters. The value comes from outs and the result from
    // answer, so a test can combine a failure with a value, or a success with 0.
    bool modeValue(const char* name, int16_t* value) {
        *value = int16_t(out(0));
        return seen(name, {}) != 0;
    }
    // Copies the bytes because the caller's buffer need not outlive the call, and replaces
    // whatever an earlier call left.
    void keep(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.assign(b, b + n);
    }
    // A record of n bool flags, flag i from outs[i].
    void flags(void* record, size_t n) {
        // Builds the record as bytes of 0 or 1 and copies them over it, which relies on every
        // member being a one-byte bool. Entries 1, 0, 5 give true, false, true. The element type
        // is uint8_t because a vector of bool is packed and has no plain array to copy from.
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = out(i) != 0;
        memcpy(record, v.data(), n);
    }
    bool hdr(const char* name, const Parcel& data, Parcel* reply) {
        // Reads from the current position of the parcel, so the token must already have been
        // consumed by then.
        int32_t r = seen(name, {data.readInt32()});
        // The reply is written even when the result is false. A reader has to take the int32 first
        // and the string second.
        reply->writeInt32(out(0));
        reply->writeString8(String8("hdr"));
        return r != 0;
    }
};

// Equality covers the name and all values, so whole event lists can be compared in a single
// expectation.
struct Event {
    std::string name;
    std::vector<int32_t> values;
    bool operator==(const Event& o) const { return name == o.name && values == o.values; }
};

// Lets the test framework print a mismatch in readable form, such as notify(1, 2, 3). It lives in
// the namespace of Event so that argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    os << e.name << "(";
    for (size_t i = 0; i < e.values.size(); ++i) os << (i ? ", " : "") << e.values[i];
    return os << ")";
}

// Base of the client and listener doubles. Events can arrive on a binder thread while the test
// thread polls, so both methods take the lock.
class EventLog {
public:
    void add(const char* name, std::vector<int32_t> v) {
        std::lock_guard<std::mutex> l(mLock);
        mEvents.push_back({name, std::move(v)});
    }
    // Returns a copy made under the lock; a reference would let the test walk the vector while
    // add() grows it.
    std::vector<Event> events() const {
        std::lock_guard<std::mutex> l(mLock);
        return mEvents;
    }

private:
    // Mutable because events() is const and still has to lock.
    mutable std::mutex mLock;
    std::vector<Event> mEvents;
};

// Stands at the receiving end of the callback protocol: what a test reads from its log has been
// decoded by the real stub. The event name is the method that was called, so an event routed to
// the wrong method is visible even if its values match.
class ClientDouble : public BnPictureManagerClient, public EventLog {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", {a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", {a, b, c});
    }
    void PostEvent_SetAspectratio(int32_t a, int32_t b) override {
        add("PostEvent_SetAspectratio", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePip(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePip", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePop(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePop", {a, b});
    }
    void PostEvent_4K2KPhotoDisableDualview(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableDualview", {a, b});
    }
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableTravelingmode", {a, b});
    }
};

// Stands where an application would register with the facade. Its events use the same names as
// those of ClientDouble, so the same expected lists fit both.
class ListenerDouble : public PictureManagerListener, public EventLog {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", {a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", {a, b, c});
    }
    // The one event here that ClientDouble does not have.
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_WqServiceDeadth", {a, b, c});
    }
    void PostEvent_SetAspectratio(int32_t a, int32_t b) override {
        add("PostEvent_SetAspectratio", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePip(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePip", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePop(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePop", {a, b});
    }
    void PostEvent_4K2KPhotoDisableDualview(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableDualview", {a, b});
    }
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableTravelingmode", {a, b});
    }
};

// Every connect adds one entry to each of the three vectors, so the same index in clients, ops and
// taps refers to the same connection. This lets a test follow several clients apart from each
// other.
class ServiceDouble : public BnPictureManagerService {
public:
    // Builds a separate operations double per connection, so settings and recorded calls are not
    // shared between clients.
    sp<IPictureManager> connect(const sp<IPictureManagerClient>& client) override {
        std::lock_guard<std::mutex> l(lock);
        // Keeps a strong reference, which holds the client alive and lets a test send events back
        // through it.
        clients.push_back(client);
        sp<PictureOpsDouble> o = new PictureOpsDouble();
        sp<lumo::test::WireTap> tap = new lumo::test::WireTap(o);
        ops.push_back(o);
        taps.push_back(tap);
        // The interface is built over the tap and not over the double, so each call passes the tap
        // on its way and can be examined in both places.
        return interface_cast<IPictureManager>(tap);
    }
    // Public because the vectors are too: a test that reads them while another connect may be
    // running has to hold it.
    std::mutex lock;
    std::vector<sp<IPictureManagerClient>> clients;
    std::vector<sp<PictureOpsDouble>> ops;
    std::vector<sp<lumo::test::WireTap>> taps;
};

}  // namespace picturetest
