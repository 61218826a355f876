// Simulated picture service "tarvo.PictureManager": the TV's picture state,
// shared by every connection; each connect hands out a session of its own.
// Setters store their values and the matching getters read them back.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <picturemanager/IPictureManager.h>
#include <picturemanager/IPictureManagerClient.h>
#include <picturemanager/IPictureManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

// Gets "PictureManager CONNECT" / "PictureManager DISCONNECT" (tvsim's trace).
using ServiceTrace = std::function<void(const char* line)>;

// Fields run h, w, y, x, the same order as the arguments of setCropWindow and setDisplayWindow, so
// brace initialisation follows the call: {1080, 1920, 0, 0} is 1080 high, 1920 wide, at the
// origin. Reordering the fields would silently swap values in any such initialiser.
struct PictureWindow {
    int32_t h = 0, w = 0, y = 0, x = 0;
};

// Plain data with one lock. It derives from RefBase because several owners share it through
// android::sp: the last strong reference deletes it, so it must live on the heap and never be
// deleted by hand. The initialisers below are the values a fresh state starts with.
class PictureState : public android::RefBase {
public:
    // One lock covers the whole state, since binder calls from different sessions can arrive on
    // different threads. Hold it across a complete read or write of a group such as crop or
    // overscan, otherwise a reader may see half of an update.
    android::Mutex lock;
    int32_t aspectRatio = 0;  // E_AR_DEFAULT
    PictureWindow crop;
    PictureWindow display;
    // Kept apart from windowVisible, because enableWindow and disableWindow form one pair of calls
    // and setWindowVisible and setWindowInvisible another. A window can therefore be enabled yet
    // hidden.
    bool windowEnabled = true;
    bool windowVisible = true;
    int32_t selectedWindow = 0;
    bool overscanEnabled = false;
    // The order matches the parameters of setOverscan: setOverscan(1, 2, 3, 4) corresponds to {1,
    // 2, 3, 4}, with bottom first and left last. The on/off flag is separate, so the margins have
    // a place to stay while overscan is off.
    int32_t overscan[4] = {0, 0, 0, 0};  // bottom, top, right, left
    bool frozen = false;
    // setOsdWindow passes x, width, y, height, while PictureWindow declares h, w, y, x. Fill the
    // entry by field name; passing the arguments positionally would put x into h and height into
    // x.
    std::map<int32_t, PictureWindow> osdWindows;  // win -> x, width, y, height

    // Picture mode, colour and HDMI.
    int16_t brightness = 50, color = 50, contrast = 50, sharpness = 50, tint = 0;
    // Holds the values of the two-argument setPictureModeBrightness, keyed by location type,
    // separately from the single brightness above. A location that was never set has no entry.
    std::map<int32_t, int32_t> brightnessByLocation;
    int32_t pictureModeInputSource = 0;
    PQL_COLOR_TEMP_DATA colorTemp = {128, 128, 128, 128, 128, 128};
    PQL_COLOR_TEMPEX_DATA colorTempEx = {1024, 1024, 1024, 1024, 1024, 1024};
    bool colorRangeFull = false;
    bool hdmiPc = false;
    // One status per rule type, so the length has to stay equal to kCustomerPqRules. The explicit
    // constructor call matters: braces alone, {3, 0}, would build a vector of two elements, 3 and
    // 0, instead of three zeros.
    std::vector<int32_t> customerRuleStatus = std::vector<int32_t>(3, 0);

    // Backlight, DLC, noise reduction, demo and output pattern.
    int32_t backlight = 80;
    bool backlightOn = true;
    bool dlcOn = true;
    // One row for each pointer taken by setDynamicContrastCurve, 16 points per row, 48 values in
    // all. The empty braces zero every point.
    int32_t dlcCurves[3][16] = {};  // normal, light, dark
    int16_t dlcCurveIndex = 0;
    int32_t film = 0;
    EN_MFC_MODE mfc = E_MFC_MIDDLE;
    int32_t mpegNoiseReduction = 0, noiseReduction = 0, demoMode = 0;
    bool outputPattern = false;
    int16_t patternRgb[3] = {0, 0, 0};
    bool debugMode = false;

    // Output modes, timing and panel.
    int8_t resolution = 0;
    int32_t reproduceRate = 60;
    int32_t mode4K2K = 0;
    bool locked4K2K = false, keepScaler4K2K = false;
    android::String8 panelIni;
    int32_t osdWidth = 1920, osdHeight = 1080;
    int32_t lockedTiming = -1;
    int32_t testPatternMode = -1;  // none generated

    // Video path, motion and panel signal.
    int16_t swingLevel = 0, localDimmingMode = 0, localDimmingLevel = 0;
    bool freerun = false, localDimmingBacklightOff = false, ultraClear = false;
    bool videoOut = true, xvycc = false, xvyccCompensation = false, hLinear = false;
    int8_t xvyccMode = 0;
    android::String8 memcMode;
    int8_t mfcDemoMode = 0, mfcLevel = 2;
    bool mfcDemoReverse = false;

    // Gamma and Fac settings.
    int8_t scalerGammaIndex = 0, facGammaIndex = 0, facDlcIndex = 0, dither = 0, muteColor = 0;
    std::map<int32_t, int32_t> gammaParameters;
    GAMMA_TABLE gammaTable = {};
    bool gammaOn = true;
    // Each row has its own setter, SetFacColorSpace_Brightness, SetFacColorSpace_Hue and
    // SetFacColorSpace_Saturation, so the row order must agree with them. Valid indices end at
    // [2][15].
    int32_t colorSpace[3][16] = {};  // brightness, hue, saturation

    // HDR, ultra black and white, SWDR.
    std::map<int32_t, E_HDR_LEVEL> hdrLevel;
    std::map<int32_t, bool> hdrAutoDetect;
    std::map<int32_t, int32_t> hdrAttributes;
    ST_ULTRA_BLACK_WHITE ultraBlackWhite = {0, 0};
    std::map<int32_t, uint16_t> swdrLevel;

    // PQ model, advance colour and gamma IRE.
    std::map<std::pair<int32_t, uint32_t>, uint8_t> pqStatus;              // (type, window)
    // The vector gathers the items of one model for one window: setPqValue names a single item,
    // while getPqValue asks for an array by model and window. Both parts of the key count, so the
    // same model in windows 0 and 1 has two independent vectors.
    std::map<std::pair<int32_t, uint32_t>, std::vector<int32_t>> pqValue;  // (model, window)
    // Starts as zeros, which is not the default setting; the value 50 comes from
    // resetAdvanceColorLocked. Elements are 16 bits wide like the array getAdvanceColor fills,
    // although setAdvanceColor accepts only 8 bits.
    uint16_t advanceColor[3][16] = {};  // per HSB type and colour window
    bool advanceColorOn = false;
    // Also zero until resetGammaLocked supplies the default factors. The first index is the colour
    // and the second the step, so the last element is [2][9].
    uint16_t gammaFactor[3][10] = {};  // per colour and IRE step
    bool gammaFactorOn = false;
    // Must stay wider than 16 bits signed: 65535 stored in an int16_t would normally read back as
    // -1 and no longer compare equal to the off value.
    int32_t irePattern = 65535;  // off
};

// Default advance colour (50 everywhere) and gamma factors, under state.lock.
void resetAdvanceColorLocked(PictureState& state);
// The caller already holds state.lock, as the suffix says. android::Mutex is not recursive by
// default, so locking it again inside would deadlock.
void resetGammaLocked(PictureState& state);

// The binder side of one connection. Requests may run concurrently on several binder threads, so
// both the shared state and the session's own members need a lock.
class PictureSession : public android::BnPictureManager {
public:
    // Without a trace argument the function object is empty. Calling an empty std::function throws
    // std::bad_function_call, so test it before use.
    PictureSession(const android::sp<PictureState>& state,
                   const android::sp<android::IPictureManagerClient>& client,
                   const ServiceTrace& trace = {});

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
    // The three pointers carry no length. The size is an agreement with the caller, and each
    // stored curve has room for 16 points.
    void setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                 int32_t* darkCurve) override;
    void setFilm(int32_t filmMode) override;
    void setMfc(EN_MFC_MODE enMode) override;
    bool setMpegNoiseReduction(int32_t enMNRMode) override;
    bool setNoiseReduction(int32_t nr) override;
    void setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green, int16_t u16Blue) override;
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) override;
    void setPictureModeBrightness(int16_t value) override;
    // Overload resolution goes by argument count, so a call with one value always reaches the
    // int16_t version above. GetPictureModeBrightness has no location parameter.
    void setPictureModeBrightness(int32_t setLocationType, int32_t value) override;
    bool GetPictureModeBrightness(int16_t* value) override;
    void setPictureModeColor(int16_t value) override;
    // Counterpart of setPictureModeColor; the state has no separate saturation field for the
    // picture mode.
    bool GetPictureModeSaturation(int16_t* value) override;
    void setPictureModeContrast(int16_t value) override;
    bool GetPictureModeContrast(int16_t* value) override;
    void setPictureModeSharpness(int16_t value) override;
    bool GetPictureModeSharpness(int16_t* value) override;
    void setPictureModeTint(int16_t value) override;
    // Counterpart of setPictureModeTint, whose range is centred on 0, so negative results are
    // normal.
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
    void generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length,
                             void* para) override;
    // arrayLen is the capacity of the caller's buffer and the upper limit for what may be written
    // to it.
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
    bool setMEMCMode(android::String8 cmd) override;
    void setScalerGammaByIndex(int8_t u8Index) override;
    bool enableXvyccCompensation(bool bEnable, int32_t eWin) override;
    bool keepScalerOutput4k2k(bool bEnable) override;
    bool setHdmiPc(bool bEn) override;
    bool getHdmiPc() override;
    bool panelInitial(android::String8 panelIniName) override;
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
    // Arguments and results travel as raw parcels here, so values must be read in exactly the
    // order the other side wrote them.
    bool getHdrAttributes(const android::Parcel& data, android::Parcel* reply) override;
    bool setHdrAttributes(const android::Parcel& data, android::Parcel* reply) override;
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
    // u8Length is the capacity of ps32Value counted in elements, not bytes, and its type limits
    // one call to 255 values.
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
    // No IRE step is passed, although gammaFactor has ten per colour. The pattern chosen through
    // setIrePattern is kept in irePattern.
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

    static constexpr uint32_t kPanelWidth = 3840;
    static constexpr uint32_t kPanelHeight = 2160;
    static constexpr int32_t kOsdWindows = 4;
    static constexpr int32_t kBacklightMin = 0;
    static constexpr int32_t kBacklightMax = 100;
    // Tint spans the same 100 steps shifted down by half: its 0 is the midpoint, as 50 is for the
    // other values, which is why the defaults are 0 and 50.
    static constexpr int16_t kModeValueMax = 100;  // picture-mode values 0..100 (tint -50..50)
    static constexpr int32_t kCustomerPqRules = 3;
    static constexpr uint16_t kSwdrLevels = 3;
    // Keys of the stored settings, so that no request grows the state.
    static constexpr int32_t kLocationTypes = 16;
    // Check a key against its limit before touching the map, because operator[] inserts on first
    // use. With keys 0 to 63 the map can never exceed 64 entries.
    static constexpr int32_t kGammaParameters = 64;
    static constexpr int32_t kHdrAttributes = 64;

private:
    // A strong reference, so the state stays valid for this session even if the service object is
    // destroyed first.
    android::sp<PictureState> mState;
    // Belongs to this session alone and is distinct from mState->lock, so work on session members
    // does not hold up other connections.
    android::Mutex mLock;
    // Holding this reference keeps the client object alive. Code that uses it should expect it to
    // be gone after disconnect.
    android::sp<android::IPictureManagerClient> mClient;  // until disconnect
    ServiceTrace mTrace;
};

class PictureService : public android::BnPictureManagerService {
public:
    // Being explicit, it stops a lambda or function from converting silently into a service.
    explicit PictureService(ServiceTrace trace = {});
    android::sp<android::IPictureManager> connect(
        const android::sp<android::IPictureManagerClient>& client) override;

private:
    // The service's own reference keeps the state alive while no session exists, so it is not
    // destroyed between connections.
    android::sp<PictureState> mState;
    ServiceTrace mTrace;
};

}  // namespace tvsim
