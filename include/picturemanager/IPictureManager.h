// Operations interface of the picture service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <picturemanager/PictureManagerTypeDefine.h>
#include <utils/String8.h>

namespace android {

// Sizes of the fixed blocks, and how many values the service side serves
// where a length travels with the request.
namespace picture {
// Describes the picture service's operations for both ends of a binder connection. Callers work
// through IPictureManager; when the service lives in another process that object is a
// BpPictureManager, whose calls travel as transactions to BnPictureManager::onTransact and from
// there to the implementation. Small results come back as return values, larger ones through the
// caller's pointers and references. Several of those pointers carry no length, so both ends must
// size their buffers from these constants, which count bytes for the two contrast curves and
// values for the rest.
constexpr size_t kContrastCurveReadBytes = 128;  // getDynamicContrastCurve: 32 int32
// Counted in bytes: 16 values of 4 bytes make 64. It can serve directly as a copy length, but a
// loop over the values must divide by sizeof(int32_t) first.
constexpr size_t kContrastCurveWriteBytes = 64;  // each curve of setDynamicContrastCurve: 16 int32
// Counted in int32 values, so the buffer takes 48 * 4 = 192 bytes. Used as a byte length by
// mistake, it would cover only the first 12 values.
constexpr size_t kColorSpaceRegValues = 48;      // GetFacColorSpaceRegValue
// One limit shared by the brightness, hue and saturation setters: each array holds 16 int32, or 64
// bytes.
constexpr size_t kColorSpaceTableValues = 16;    // SetFacColorSpace_*
// These values are uint16, so a full set takes 16 * 2 = 32 bytes. The length passed with the
// request is a uint8_t and can state up to 255, so its type alone does not keep it within this
// count.
constexpr size_t kAdvanceColorValues = 16;       // getAdvanceColor: one per colour window
constexpr size_t kGammaFactorValues = 10;        // getGamma
// Signed to match arrayLen, so the two compare without conversion. Against an unsigned limit a
// length of -1 would turn into a huge number; against this one it stays negative and needs a lower
// bound of its own.
constexpr int32_t kMaxDlcLumArray = 1024;        // getDlcLumArray
}  // namespace picture

// Operations in slot order. Pointer and reference parameters are the
// caller's buffers; their sizes are the limits above or the length that
// travels beside them.
class IPictureManager : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the interface descriptor, asInterface() and the constructor and destructor; the
    // matching IMPLEMENT_META_INTERFACE must appear in exactly one source file. asInterface()
    // returns the local object when the binder lives in this process and otherwise wraps it in the
    // Bp class of the same base name, so the I, Bp and Bn names have to stay in step.
    DECLARE_META_INTERFACE(PictureManager);

    // The order of these declarations fixes the virtual table slots. An operation inserted in the
    // middle moves every later one, which breaks binaries built against the earlier order.
    virtual void disconnect() = 0;
    virtual void disableDlc() = 0;
    virtual void disableOverScan() = 0;
    virtual void disableWindow() = 0;
    virtual void enableDlc() = 0;
    virtual void enableOverScan() = 0;
    virtual void enableWindow() = 0;
    // The bool is all the caller gets, so false cannot tell a refusal by the service from a call
    // that did not get through. The same holds for the other operations that return a bare bool.
    virtual bool freezeImage() = 0;
    virtual int32_t getBacklight() = 0;
    virtual int32_t getBacklightMaxValue() = 0;
    // Value, maximum and minimum are three separate calls, so a caller that needs a consistent
    // range has to fetch the limits itself before using setBacklight().
    virtual int32_t getBacklightMinValue() = 0;
    virtual int32_t getDemoMode() = 0;
    // No length travels with outCurve: the caller must provide room for 32 int32 (128 bytes), even
    // if it needs only part of them.
    virtual bool getDynamicContrastCurve(int32_t* outCurve) = 0;
    // Returns void and fills a reference, so nothing reports a failure. A caller that has to
    // notice one should initialise the property first and compare afterwards.
    virtual void getPanelWidthHeight(PanelProperty& property) = 0;
    virtual int16_t getDlcAverageLuma() = 0;
    virtual bool IsImageFreezed() = 0;
    virtual bool isOverscanEnabled() = 0;
    virtual bool scaleWindow() = 0;
    virtual bool selectWindow(int32_t windowId) = 0;
    virtual void setAspectRatio(int32_t enAspectRatioTYpe) = 0;
    virtual int32_t getAspectRatio() = 0;
    virtual void setBacklight(int32_t value) = 0;
    virtual void setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp) = 0;
    virtual void setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp) = 0;
    // Size comes before position, and height before width. A 1920 by 1080 window at x 0, y 0 is
    // passed as (1080, 1920, 0, 0). All four have the same type, so a swapped pair still compiles.
    virtual void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) = 0;
    virtual void setDemoMode(int32_t demoModeType) = 0;
    // Takes its arguments in the same h, w, y, x order as setCropWindow().
    virtual void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) = 0;
    // Each pointer must lead to 16 int32, three separate blocks of 64 bytes. That differs from
    // getDynamicContrastCurve(), which fills a single block of 32, so a buffer sized for one curve
    // here is too small for the read.
    virtual void setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                         int32_t* darkCurve) = 0;
    virtual void setFilm(int32_t filmMode) = 0;
    virtual void setMfc(EN_MFC_MODE enMode) = 0;
    virtual bool setMpegNoiseReduction(int32_t enMNRMode) = 0;
    virtual bool setNoiseReduction(int32_t nr) = 0;
    virtual void setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green,
                                  int16_t u16Blue) = 0;
    // The order is bottom, top, right, left, with the far edge first in each pair. The four share
    // one type, so the compiler does not notice a mix-up.
    virtual void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) = 0;
    // Chosen over the next overload by the number of arguments alone. The value is narrowed to 16
    // bits: an int of 40000 would arrive as -25536.
    virtual void setPictureModeBrightness(int16_t value) = 0;
    // This overload takes a location type first and keeps the value at 32 bits, so the narrowing
    // of the one-argument form does not apply.
    virtual void setPictureModeBrightness(int32_t setLocationType, int32_t value) = 0;
    // The return value speaks of success and the brightness arrives through the pointer. Look at
    // the bool before using *value.
    virtual bool GetPictureModeBrightness(int16_t* value) = 0;
    // There is no getter with Color in its name; the one declared next to this setter is
    // GetPictureModeSaturation(). Likewise GetPictureModeHue() stands beside setPictureModeTint().
    virtual void setPictureModeColor(int16_t value) = 0;
    virtual bool GetPictureModeSaturation(int16_t* value) = 0;
    virtual void setPictureModeContrast(int16_t value) = 0;
    virtual bool GetPictureModeContrast(int16_t* value) = 0;
    virtual void setPictureModeSharpness(int16_t value) = 0;
    virtual bool GetPictureModeSharpness(int16_t* value) = 0;
    virtual void setPictureModeTint(int16_t value) = 0;
    virtual bool GetPictureModeHue(int16_t* value) = 0;
    virtual void setPictureModeInputSource(int32_t inputSource) = 0;
    virtual void setWindowInvisible() = 0;
    virtual void setWindowVisible() = 0;
    virtual bool unFreezeImage() = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual bool disableOsdWindow(int32_t win) = 0;
    virtual bool disableAllOsdWindow() = 0;
    // Each start is followed by its extent, unlike the h, w, y, x order of setDisplayWindow(). A
    // 1280 by 720 window at x 100, y 50 is passed as (win, 100, 1280, 50, 720).
    virtual bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                              uint16_t u16StartY, uint16_t u16Height) = 0;
    virtual void setColorRange(bool colorRange0_255) = 0;
    virtual int32_t getCustomerPqRuleNumber() = 0;
    virtual int32_t getStatusNumberByCustomerPqRule(int32_t ruleType) = 0;
    virtual bool setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) = 0;
    virtual bool moveWindow() = 0;
    virtual void enableBacklight() = 0;
    virtual void disableBacklight() = 0;
    // para is untyped, so u32Length is the only thing that tells how large the block behind it is.
    // The two must agree, and the block must suit the chosen ePatternMode.
    virtual void generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length,
                                     void* para) = 0;
    // arrayLen counts int32 values, not bytes: for 256 values the caller provides 1024 bytes. The
    // result is void, so an array that was not filled looks the same as one that was, unless the
    // caller presets it.
    virtual void getDlcLumArray(int32_t* pArray, int32_t arrayLen) = 0;
    virtual int32_t getDlcLumAverageTemporary() = 0;
    virtual int32_t getDlcLumTotalCount() = 0;
    // The coordinates are int16 and stand between two int32 selectors. Integer arguments convert
    // silently, so a wrong order compiles.
    virtual void getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow,
                             GET_RGB_DATA& rgbData) = 0;
    virtual bool getPixelInfo(Screen_Pixel_Info* pPixInfo) = 0;
    virtual bool switchDlcCurve(int16_t dlcCurveIndex) = 0;
    virtual bool setSwingLevel(int16_t swingLevel) = 0;
    virtual int16_t getDlcHistogramMax() = 0;
    virtual int16_t getDlcHistogramMin() = 0;
    // Two adjacent bools, easily swapped at the call without a warning.
    virtual bool forceFreerun(bool bEnable, bool b3D) = 0;
    virtual bool setLocalDimmingMode(int16_t localDimingMode) = 0;
    virtual bool setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) = 0;
    virtual bool turnOffLocalDimmingBacklight(bool bTurnOffLDBL) = 0;
    virtual void setResolution(int8_t resolution) = 0;
    virtual int8_t getResolution() = 0;
    virtual void setReproduceRate(int32_t rate) = 0;
    virtual int32_t getReproduceRate() = 0;
    virtual bool enter4K2KMode(bool bEnable) = 0;
    virtual void lock4K2KMode(bool bLock) = 0;
    virtual int32_t get4K2KMode() = 0;
    virtual bool set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode) = 0;
    virtual bool is4K2KMode(bool bEnable) = 0;
    virtual bool is3DTVPlugedIn() = 0;
    virtual bool setUltraClear(bool bEnable) = 0;
    virtual bool autoHDMIColorRange() = 0;
    virtual int32_t getHDMIColorFormat() = 0;
    virtual bool disableAllDualWinMode() = 0;
    virtual void EnableVideoOut(bool bEnable) = 0;
    // u16Delta is unsigned, so the direction can travel only in bSign. Passing -5 as the delta
    // would send 65531 instead.
    virtual bool setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta) = 0;
    // The string is taken by value, which stays cheap because String8 copies share one
    // reference-counted buffer.
    virtual bool setMEMCMode(String8 cmd) = 0;
    // Despite the u8 prefix the type is signed: an index of 200 would become -56. The other int8_t
    // parameters with this prefix behave the same way, leaving 0 to 127 as their non-negative
    // range.
    virtual void setScalerGammaByIndex(int8_t u8Index) = 0;
    virtual bool enableXvyccCompensation(bool bEnable, int32_t eWin) = 0;
    virtual bool keepScalerOutput4k2k(bool bEnable) = 0;
    virtual bool setHdmiPc(bool bEn) = 0;
    virtual bool getHdmiPc() = 0;
    virtual bool panelInitial(String8 panelIniName) = 0;
    virtual bool setGammaParameter(int32_t index, int32_t value) = 0;
    // The table pointer is not const, so callers should not rely on its contents being the same
    // after the call.
    virtual bool calGammaTable(GAMMA_TABLE* rgbData, int32_t MapMode) = 0;
    virtual bool setScalerGammaTable(GAMMA_TABLE* gammaTable) = 0;
    virtual void SetGammaOnOff(bool bEnable) = 0;
    virtual bool GetGammaOnOff() = 0;
    virtual int32_t GetCurrentFacGammaIndex() = 0;
    virtual void SetFacGammaTableByIndex(int8_t u8Index) = 0;
    virtual int32_t GetCurrentFacDLCCurveIndex() = 0;
    virtual void SetFacDLCCurveByIndex(int8_t u8Index) = 0;
    virtual bool GetDLCOnOff() = 0;
    virtual int32_t GetDither() = 0;
    virtual void SetDither(int8_t u8Dither) = 0;
    virtual void setFacTestPatternColor(int8_t u8MuteColor) = 0;
    // The caller provides room for 48 int32. The flag follows the buffer and does not change the
    // size required.
    virtual void GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable) = 0;
    // Reads 16 int32 from the caller with no length beside them, so a shorter array would be read
    // past its end. Hue and saturation follow the same rule.
    virtual void SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness) = 0;
    virtual void SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue) = 0;
    virtual void SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation) = 0;
    virtual uint8_t getScalerMotion() = 0;
    virtual bool isSupportedZoom() = 0;
    virtual bool setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) = 0;
    virtual bool setOsdResolution(int32_t width, int32_t height) = 0;
    virtual bool lockOutputTiming(int32_t eOutputTiming) = 0;
    virtual bool unlockOutputTiming() = 0;
    // pTimingInfoList must have room for u16ListSize entries before the call. The size is signed
    // in spite of its prefix, so 32767 is the largest that can be stated.
    // GetSupportedTimingListCount() is the companion call for sizing the list.
    virtual int16_t GetSupportedTimingList(St_Timing_Info* pTimingInfoList,
                                           int16_t u16ListSize) = 0;
    virtual int16_t GetSupportedTimingListCount() = 0;
    virtual uint16_t getCurrentTimingId() = 0;
    virtual bool getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin) = 0;
    virtual bool setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) = 0;
    virtual bool getAutoDetectHdrLevel(int32_t eWin) = 0;
    virtual bool setAutoDetectHdrLevel(bool bAuto, int32_t eWin) = 0;
    virtual bool IsHdrEnable(int32_t eWin) = 0;
    // The two HDR attribute calls take parcels instead of typed arguments, so the compiler cannot
    // check the layout: writer and reader must agree on every field and its order. Reading moves
    // the position of a const Parcel too, so data cannot simply be read twice from the start.
    virtual bool getHdrAttributes(const Parcel& data, Parcel* reply) = 0;
    virtual bool setHdrAttributes(const Parcel& data, Parcel* reply) = 0;
    // The struct comes back by value with no status beside it, so its contents give the caller no
    // separate sign of failure.
    virtual ST_ULTRA_BLACK_WHITE getUltraBlackWhite() = 0;
    virtual bool setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) = 0;
    // Both outputs belong to one result: take neither the mode nor the reverse flag when the call
    // returns false.
    virtual bool GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse) = 0;
    virtual bool SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) = 0;
    virtual int8_t GetMfcLevel() = 0;
    virtual bool SetMfcLevel(int8_t u8MfcLevel) = 0;
    virtual uint16_t getPQDelayTime(int32_t eWin) = 0;
    virtual bool getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status) = 0;
    virtual bool setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) = 0;
    virtual bool resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) = 0;
    // No type or window argument goes with the call, so anything that selects a range has to
    // travel inside pstInfo.
    virtual bool getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo) = 0;
    // Writes a single item of a model. The read side has no item argument: getPqValue() takes the
    // model and an array instead, so a value cannot be read back by item alone.
    virtual bool setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem,
                            uint32_t u32WinId, int32_t s32Value) = 0;
    // u8Length describes the array at ps32Value and cannot exceed 255. None of the limits at the
    // top of the header covers this call.
    virtual bool getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                            uint8_t u8Length) = 0;
    // Sets one 8-bit value for one colour type and HSB component per call, while getAdvanceColor()
    // returns a whole uint16 array for a component.
    virtual bool setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                                 EN_LUMO_HSB_TYPE enHsbType) = 0;
    virtual bool setAdvanceColorEnable(bool bEnable) = 0;
    // For the full set pass 16 as u8Length with a buffer of 16 uint16. The length counts values,
    // so sizeof the buffer, 32, would overstate it.
    virtual bool getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length,
                                 EN_LUMO_HSB_TYPE enHsbType) = 0;
    // Two bools with different meanings: the return value is the outcome of the call, *pbEnable
    // the setting. A false return does not mean that the feature is off.
    virtual bool getAdvanceColorEnable(bool* pbEnable) = 0;
    virtual bool getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting) = 0;
    virtual bool resetAdvanceColor() = 0;
    virtual bool setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) = 0;
    virtual bool setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) = 0;
    virtual bool setGammaEnable(bool bEnable) = 0;
    // The full set is 10 uint16, or 20 bytes, for one colour. Reading several colours takes one
    // call for each.
    virtual bool getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length,
                          EN_LUMO_GAMMATABLE_TYPE enColor) = 0;
    virtual bool getGammaEnable(bool* pbEnable) = 0;
    virtual bool getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting) = 0;
    virtual bool resetGamma() = 0;
    // Delivers an index and a count through separate pointers, both for the window enWin, so the
    // caller needs two distinct variables.
    virtual bool getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount,
                             int32_t enWin) = 0;
    virtual bool setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) = 0;
    virtual bool getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin) = 0;
};

// Proxy for a service in another process. Every operation of the interface is pure virtual, so one
// added there must be added here as well, or this class turns abstract and asInterface() can no
// longer create it. The override marks make the compiler reject a signature that has drifted from
// the interface.
class BpPictureManager : public BpInterface<IPictureManager> {
public:
    // Normally called by asInterface() rather than by hand. The base class keeps a strong
    // reference to impl, so the remote binder stays referenced as long as the proxy lives.
    explicit BpPictureManager(const sp<IBinder>& impl);

    void disconnect() override;
    void disableDlc() override;
    void disableOverScan() override;
    void disableWindow() override;
    void enableDlc() override;
    void enableOverScan() override;
    void enableWindow() override;
    bool freezeImage() override;
    int32_t getBacklight() override;
    int32_t getBacklightMaxValue() override;
    int32_t getBacklightMinValue() override;
    int32_t getDemoMode() override;
    // An address means nothing in the service's process, so the curve has to come back as data in
    // the reply and be copied to outCurve. The proxy sees only a bare pointer and cannot check how
    // much room is behind it.
    bool getDynamicContrastCurve(int32_t* outCurve) override;
    void getPanelWidthHeight(PanelProperty& property) override;
    int16_t getDlcAverageLuma() override;
    bool IsImageFreezed() override;
    bool isOverscanEnabled() override;
    bool scaleWindow() override;
    bool selectWindow(int32_t windowId) override;
    void setAspectRatio(int32_t enAspectRatioTYpe) override;
    int32_t getAspectRatio() override;
    void setBacklight(int32_t value) override;
    void setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp) override;
    void setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp) override;
    void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setDemoMode(int32_t demoModeType) override;
    void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                 int32_t* darkCurve) override;
    void setFilm(int32_t filmMode) override;
    void setMfc(EN_MFC_MODE enMode) override;
    bool setMpegNoiseReduction(int32_t enMNRMode) override;
    bool setNoiseReduction(int32_t nr) override;
    void setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green, int16_t u16Blue) override;
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) override;
    void setPictureModeBrightness(int16_t value) override;
    // Both overloads have to be declared here. With only one, the other would be hidden for calls
    // through this class and would remain pure virtual.
    void setPictureModeBrightness(int32_t setLocationType, int32_t value) override;
    bool GetPictureModeBrightness(int16_t* value) override;
    void setPictureModeColor(int16_t value) override;
    bool GetPictureModeSaturation(int16_t* value) override;
    void setPictureModeContrast(int16_t value) override;
    bool GetPictureModeContrast(int16_t* value) override;
    void setPictureModeSharpness(int16_t value) override;
    bool GetPictureModeSharpness(int16_t* value) override;
    void setPictureModeTint(int16_t value) override;
    bool GetPictureModeHue(int16_t* value) override;
    void setPictureModeInputSource(int32_t inputSource) override;
    void setWindowInvisible() override;
    void setWindowVisible() override;
    bool unFreezeImage() override;
    void setDebugMode(bool mode) override;
    bool disableOsdWindow(int32_t win) override;
    bool disableAllOsdWindow() override;
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height) override;
    void setColorRange(bool colorRange0_255) override;
    int32_t getCustomerPqRuleNumber() override;
    int32_t getStatusNumberByCustomerPqRule(int32_t ruleType) override;
    bool setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) override;
    bool moveWindow() override;
    void enableBacklight() override;
    void disableBacklight() override;
    // What para points to has to be copied into the request, since the pointer itself is of no use
    // on the other side. The caller's block must therefore stay valid for the length of the call.
    void generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length,
                             void* para) override;
    void getDlcLumArray(int32_t* pArray, int32_t arrayLen) override;
    int32_t getDlcLumAverageTemporary() override;
    int32_t getDlcLumTotalCount() override;
    void getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow,
                     GET_RGB_DATA& rgbData) override;
    bool getPixelInfo(Screen_Pixel_Info* pPixInfo) override;
    bool switchDlcCurve(int16_t dlcCurveIndex) override;
    bool setSwingLevel(int16_t swingLevel) override;
    int16_t getDlcHistogramMax() override;
    int16_t getDlcHistogramMin() override;
    bool forceFreerun(bool bEnable, bool b3D) override;
    bool setLocalDimmingMode(int16_t localDimingMode) override;
    bool setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) override;
    bool turnOffLocalDimmingBacklight(bool bTurnOffLDBL) override;
    void setResolution(int8_t resolution) override;
    int8_t getResolution() override;
    void setReproduceRate(int32_t rate) override;
    int32_t getReproduceRate() override;
    bool enter4K2KMode(bool bEnable) override;
    void lock4K2KMode(bool bLock) override;
    int32_t get4K2KMode() override;
    bool set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode) override;
    bool is4K2KMode(bool bEnable) override;
    bool is3DTVPlugedIn() override;
    bool setUltraClear(bool bEnable) override;
    bool autoHDMIColorRange() override;
    int32_t getHDMIColorFormat() override;
    bool disableAllDualWinMode() override;
    void EnableVideoOut(bool bEnable) override;
    bool setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta) override;
    bool setMEMCMode(String8 cmd) override;
    void setScalerGammaByIndex(int8_t u8Index) override;
    bool enableXvyccCompensation(bool bEnable, int32_t eWin) override;
    bool keepScalerOutput4k2k(bool bEnable) override;
    bool setHdmiPc(bool bEn) override;
    bool getHdmiPc() override;
    bool panelInitial(String8 panelIniName) override;
    bool setGammaParameter(int32_t index, int32_t value) override;
    bool calGammaTable(GAMMA_TABLE* rgbData, int32_t MapMode) override;
    bool setScalerGammaTable(GAMMA_TABLE* gammaTable) override;
    void SetGammaOnOff(bool bEnable) override;
    bool GetGammaOnOff() override;
    int32_t GetCurrentFacGammaIndex() override;
    void SetFacGammaTableByIndex(int8_t u8Index) override;
    int32_t GetCurrentFacDLCCurveIndex() override;
    void SetFacDLCCurveByIndex(int8_t u8Index) override;
    bool GetDLCOnOff() override;
    int32_t GetDither() override;
    void SetDither(int8_t u8Dither) override;
    void setFacTestPatternColor(int8_t u8MuteColor) override;
    void GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable) override;
    void SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness) override;
    void SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue) override;
    void SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation) override;
    uint8_t getScalerMotion() override;
    bool isSupportedZoom() override;
    bool setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) override;
    bool setOsdResolution(int32_t width, int32_t height) override;
    bool lockOutputTiming(int32_t eOutputTiming) override;
    bool unlockOutputTiming() override;
    int16_t GetSupportedTimingList(St_Timing_Info* pTimingInfoList, int16_t u16ListSize) override;
    int16_t GetSupportedTimingListCount() override;
    uint16_t getCurrentTimingId() override;
    bool getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin) override;
    bool setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) override;
    bool getAutoDetectHdrLevel(int32_t eWin) override;
    bool setAutoDetectHdrLevel(bool bAuto, int32_t eWin) override;
    bool IsHdrEnable(int32_t eWin) override;
    // Here the caller's own parcels take the place of arguments, so the request's contents are the
    // caller's responsibility.
    bool getHdrAttributes(const Parcel& data, Parcel* reply) override;
    bool setHdrAttributes(const Parcel& data, Parcel* reply) override;
    ST_ULTRA_BLACK_WHITE getUltraBlackWhite() override;
    bool setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) override;
    bool GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse) override;
    bool SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) override;
    int8_t GetMfcLevel() override;
    bool SetMfcLevel(int8_t u8MfcLevel) override;
    uint16_t getPQDelayTime(int32_t eWin) override;
    bool getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status) override;
    bool setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) override;
    bool resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) override;
    bool getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo) override;
    bool setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem, uint32_t u32WinId,
                    int32_t s32Value) override;
    bool getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                    uint8_t u8Length) override;
    bool setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                         EN_LUMO_HSB_TYPE enHsbType) override;
    bool setAdvanceColorEnable(bool bEnable) override;
    bool getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length,
                         EN_LUMO_HSB_TYPE enHsbType) override;
    bool getAdvanceColorEnable(bool* pbEnable) override;
    bool getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting) override;
    bool resetAdvanceColor() override;
    bool setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) override;
    bool setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) override;
    bool setGammaEnable(bool bEnable) override;
    bool getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length,
                  EN_LUMO_GAMMATABLE_TYPE enColor) override;
    bool getGammaEnable(bool* pbEnable) override;
    bool getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting) override;
    bool resetGamma() override;
    bool getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount, int32_t enWin) override;
    bool setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) override;
    bool getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin) override;
};

// Base for the implementation in the service. It declares only onTransact(), so it stays abstract
// until a derived class supplies the operations. Binder can deliver calls on several pool threads
// at once, so that class must guard the state its operations share.
class BnPictureManager : public BnInterface<IPictureManager> {
public:
    // The returned status tells whether the transaction was handled; an operation's own result
    // travels in reply. The caller's buffers do not exist on this side, so pointer operations need
    // local storage, sized by the fixed limits or by a length read from data. Such a length comes
    // from another process and has to be bounded before it sizes anything. The default for flags
    // repeats the one in BBinder, since default arguments follow the static type of the call.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
