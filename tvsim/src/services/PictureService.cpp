/*
 * Implements picture-setting sessions over one state object that a service shares among them, so a
 * value set through one client is seen by the others. Setters store under the state's lock, many
 * after checking or clamping their argument; a rejected call leaves the state unchanged. Getters
 * read under the same lock, or give a fixed answer where the simulation measures nothing. The
 * service fills the colour and gamma tables with defaults before a session can exist. A session's
 * own lock covers just its client reference.
 */
#include "PictureService.h"

#include <cstring>

#include "CallLog.h"

namespace tvsim {

using android::Mutex;
using android::sp;

constexpr const char* kService = "PictureManager";

PictureSession::PictureSession(const sp<PictureState>& state,
                               const sp<android::IPictureManagerClient>& client,
                               const ServiceTrace& trace)
    : mState(state), mClient(client), mTrace(trace) {}

void PictureSession::disconnect() {
    {
        // Scoped so that the trace callback runs after the lock is released.
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("PictureManager DISCONNECT");
}

void PictureSession::disableOverScan() {
    // This lock belongs to the shared state, not the session, and is not recursive: a method
    // holding it must not call another that takes it.
    Mutex::Autolock l(mState->lock);
    mState->overscanEnabled = false;
}

void PictureSession::enableOverScan() {
    Mutex::Autolock l(mState->lock);
    mState->overscanEnabled = true;
}

bool PictureSession::isOverscanEnabled() {
    Mutex::Autolock l(mState->lock);
    return mState->overscanEnabled;
}

void PictureSession::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    Mutex::Autolock l(mState->lock);
    // The slots follow the argument order: 0 bottom, 1 top, 2 right, 3 left.
    mState->overscan[0] = bottom;
    mState->overscan[1] = top;
    mState->overscan[2] = right;
    mState->overscan[3] = left;
}

void PictureSession::disableWindow() {
    Mutex::Autolock l(mState->lock);
    mState->windowEnabled = false;
}

void PictureSession::enableWindow() {
    Mutex::Autolock l(mState->lock);
    mState->windowEnabled = true;
}

void PictureSession::setWindowInvisible() {
    Mutex::Autolock l(mState->lock);
    mState->windowVisible = false;
}

void PictureSession::setWindowVisible() {
    Mutex::Autolock l(mState->lock);
    mState->windowVisible = true;
}

bool PictureSession::scaleWindow() {
    Mutex::Autolock l(mState->lock);
    // Scaling and moving change nothing here; both succeed exactly while the window is enabled.
    // Geometry is set through setCropWindow and setDisplayWindow.
    return mState->windowEnabled;
}

bool PictureSession::moveWindow() {
    Mutex::Autolock l(mState->lock);
    return mState->windowEnabled;
}

bool PictureSession::selectWindow(int32_t windowId) {
    // A main and a sub window.
    if (windowId < 0 || windowId > 1) return false;
    Mutex::Autolock l(mState->lock);
    mState->selectedWindow = windowId;
    return true;
}

void PictureSession::setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    Mutex::Autolock l(mState->lock);
    // The braces fill the fields by position, height first and x last. setDisplayWindow and
    // setOsdWindow use the same order, so reordering the fields would affect all three.
    mState->crop = {h, w, y, x};
}

void PictureSession::setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    Mutex::Autolock l(mState->lock);
    mState->display = {h, w, y, x};
}

bool PictureSession::freezeImage() {
    Mutex::Autolock l(mState->lock);
    mState->frozen = true;
    return true;
}

bool PictureSession::unFreezeImage() {
    Mutex::Autolock l(mState->lock);
    mState->frozen = false;
    return true;
}

bool PictureSession::IsImageFreezed() {
    Mutex::Autolock l(mState->lock);
    return mState->frozen;
}

void PictureSession::getPanelWidthHeight(PanelProperty& property) {
    // The panel size is constant, so no lock is taken.
    property.width = kPanelWidth;
    property.height = kPanelHeight;
}

void PictureSession::setAspectRatio(int32_t enAspectRatioTYpe) {
    // Logged before the lock is taken, which keeps the logging outside the locked region.
    logCall(kService, "setAspectRatio", enAspectRatioTYpe);
    Mutex::Autolock l(mState->lock);
    mState->aspectRatio = enAspectRatioTYpe;
}

int32_t PictureSession::getAspectRatio() {
    logCall(kService, "getAspectRatio");
    Mutex::Autolock l(mState->lock);
    return mState->aspectRatio;
}

bool PictureSession::disableOsdWindow(int32_t win) {
    Mutex::Autolock l(mState->lock);
    // erase returns how many entries it removed, so a window that was not set, or is already
    // disabled, gives false.
    return mState->osdWindows.erase(win) > 0;
}

bool PictureSession::disableAllOsdWindow() {
    Mutex::Autolock l(mState->lock);
    mState->osdWindows.clear();
    return true;
}

bool PictureSession::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                  uint16_t u16StartY, uint16_t u16Height) {
    if (win < 0 || win >= kOsdWindows) return false;
    // The sums are done in 32 bits: 65000 + 1000 is 66000 and cannot wrap to a small 464 that
    // would fit. A window ending exactly at the panel's edge is accepted.
    if (uint32_t(u16StartX) + u16Width > kPanelWidth ||
        uint32_t(u16StartY) + u16Height > kPanelHeight) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    // Setting a window again replaces its earlier rectangle.
    mState->osdWindows[win] = {u16Height, u16Width, u16StartY, u16StartX};
    return true;
}

// ---- picture mode, colour and HDMI colour ----

namespace {

// Expects lo <= hi. Values outside are moved to the nearer end rather than refused, so the setters
// that use it need no result.
int16_t clampMode(int16_t v, int16_t lo, int16_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Windows are numbered 0 and 1. Callers test this before they look up or store anything for a
// window, so no entries arise for others.
bool validWindow(int32_t win) { return win == 0 || win == 1; }

// Output timings the simulated panel drives.
const St_Timing_Info kTimings[] = {
    {720, 480, 60, false, 0},  {720, 576, 50, false, 1},  {1280, 720, 60, true, 2},
    {1920, 1080, 50, true, 3}, {1920, 1080, 60, true, 4}, {3840, 2160, 30, true, 5},
    {3840, 2160, 60, true, 6},
};
// Counted from the table, so it follows added rows. Each row's last field equals its index, which
// lets lockOutputTiming take an index as the timing's id; a new row has to keep that. The last row
// is also the timing reported when none is locked.
constexpr int16_t kTimingCount = int16_t(sizeof(kTimings) / sizeof(kTimings[0]));

// Value range of each PQ model, the same for every item.
bool pqRange(int32_t model, int32_t& lo, int32_t& hi) {
    // An unlisted model gives false and leaves lo and hi alone, so callers must test the result
    // before using them. The middle of the range serves as the default value elsewhere: 0 for hue,
    // 50 for saturation and luminance, 127 for gamma.
    switch (model) {
        case E_LUMO_PQ_MODEL_HSY_HUE:
            lo = -50;
            hi = 50;
            return true;
        case E_LUMO_PQ_MODEL_HSY_SATURATION:
        case E_LUMO_PQ_MODEL_HSY_LUMINANCE:
            lo = 0;
            hi = 100;
            return true;
        case E_LUMO_PQ_MODEL_GAMMA:
            lo = 0;
            hi = 255;
            return true;
        default: return false;
    }
}

}  // namespace

void PictureSession::setPictureModeBrightness(int16_t value) {
    Mutex::Autolock l(mState->lock);
    // Out-of-range values are pulled to 0 or kModeValueMax, so GetPictureModeBrightness can return
    // something other than what was passed in.
    mState->brightness = clampMode(value, 0, kModeValueMax);
}

void PictureSession::setPictureModeBrightness(int32_t setLocationType, int32_t value) {
    // This overload keeps one value per location, apart from the single brightness above, so
    // GetPictureModeBrightness does not show it. The location is an index and is therefore checked
    // first.
    if (setLocationType < 0 || setLocationType >= kLocationTypes) return;
    Mutex::Autolock l(mState->lock);
    mState->brightnessByLocation[setLocationType] = value;
}

bool PictureSession::GetPictureModeBrightness(int16_t* value) {
    Mutex::Autolock l(mState->lock);
    *value = mState->brightness;
    return true;
}

void PictureSession::setPictureModeColor(int16_t value) {
    Mutex::Autolock l(mState->lock);
    mState->color = clampMode(value, 0, kModeValueMax);
}

bool PictureSession::GetPictureModeSaturation(int16_t* value) {
    Mutex::Autolock l(mState->lock);
    *value = mState->color;
    return true;
}

void PictureSession::setPictureModeContrast(int16_t value) {
    Mutex::Autolock l(mState->lock);
    mState->contrast = clampMode(value, 0, kModeValueMax);
}

bool PictureSession::GetPictureModeContrast(int16_t* value) {
    Mutex::Autolock l(mState->lock);
    *value = mState->contrast;
    return true;
}

void PictureSession::setPictureModeSharpness(int16_t value) {
    Mutex::Autolock l(mState->lock);
    mState->sharpness = clampMode(value, 0, kModeValueMax);
}

bool PictureSession::GetPictureModeSharpness(int16_t* value) {
    Mutex::Autolock l(mState->lock);
    *value = mState->sharpness;
    return true;
}

void PictureSession::setPictureModeTint(int16_t value) {
    Mutex::Autolock l(mState->lock);
    // Tint is centred on zero, unlike the other mode values. Integer division rounds towards zero,
    // so both ends lie equally far from it even for an odd maximum: 101 would give -50 to 50.
    mState->tint = clampMode(value, -kModeValueMax / 2, kModeValueMax / 2);
}

bool PictureSession::GetPictureModeHue(int16_t* value) {
    Mutex::Autolock l(mState->lock);
    *value = mState->tint;
    return true;
}

void PictureSession::setPictureModeInputSource(int32_t inputSource) {
    Mutex::Autolock l(mState->lock);
    mState->pictureModeInputSource = inputSource;
}

void PictureSession::setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp) {
    Mutex::Autolock l(mState->lock);
    mState->colorTemp = pstColorTemp;
}

void PictureSession::setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp) {
    Mutex::Autolock l(mState->lock);
    mState->colorTempEx = pstColorTemp;
}

void PictureSession::setColorRange(bool colorRange0_255) {
    Mutex::Autolock l(mState->lock);
    mState->colorRangeFull = colorRange0_255;
}

bool PictureSession::autoHDMIColorRange() {
    // The simulated source sends limited range.
    Mutex::Autolock l(mState->lock);
    // Overwrites whatever setColorRange stored before.
    mState->colorRangeFull = false;
    return true;
}

int32_t PictureSession::getHDMIColorFormat() { return 0; }  // RGB

bool PictureSession::setHdmiPc(bool bEn) {
    Mutex::Autolock l(mState->lock);
    mState->hdmiPc = bEn;
    return true;
}

bool PictureSession::getHdmiPc() {
    Mutex::Autolock l(mState->lock);
    return mState->hdmiPc;
}

int32_t PictureSession::getCustomerPqRuleNumber() { return kCustomerPqRules; }

int32_t PictureSession::getStatusNumberByCustomerPqRule(int32_t ruleType) {
    if (ruleType < 0 || ruleType >= kCustomerPqRules) return 0;
    // Each rule has one more status than the one before: rule 0 has two, rule 1 has three. An
    // unknown rule has 0, which setStatusByCustomerPqRule relies on.
    return ruleType + 2;
}

bool PictureSession::setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) {
    // One test covers both arguments, since an unknown rule has 0 statuses and so no status is
    // below the count. For rule 1, status 2 passes and 3 fails. After it, ruleType can be used as
    // an index.
    if (ruleStatus < 0 || ruleStatus >= getStatusNumberByCustomerPqRule(ruleType)) return false;
    Mutex::Autolock l(mState->lock);
    mState->customerRuleStatus[size_t(ruleType)] = ruleStatus;
    return true;
}

// ---- backlight, dynamic contrast, noise reduction and test output ----

int32_t PictureSession::getBacklight() {
    Mutex::Autolock l(mState->lock);
    return mState->backlight;
}

int32_t PictureSession::getBacklightMaxValue() { return kBacklightMax; }

int32_t PictureSession::getBacklightMinValue() { return kBacklightMin; }

void PictureSession::setBacklight(int32_t value) {
    Mutex::Autolock l(mState->lock);
    // Clamps instead of refusing, so a value beyond a limit sets that limit.
    mState->backlight =
        value < kBacklightMin ? kBacklightMin : (value > kBacklightMax ? kBacklightMax : value);
}

void PictureSession::enableBacklight() {
    Mutex::Autolock l(mState->lock);
    // On and off are kept apart from the level, so switching the backlight off and on again brings
    // back the same level.
    mState->backlightOn = true;
}

void PictureSession::disableBacklight() {
    Mutex::Autolock l(mState->lock);
    mState->backlightOn = false;
}

void PictureSession::disableDlc() {
    Mutex::Autolock l(mState->lock);
    mState->dlcOn = false;
}

void PictureSession::enableDlc() {
    Mutex::Autolock l(mState->lock);
    mState->dlcOn = true;
}

int16_t PictureSession::getDlcAverageLuma() { return 128; }

// The normal curve, then the light one.
bool PictureSession::getDynamicContrastCurve(int32_t* outCurve) {
    Mutex::Autolock l(mState->lock);
    // The caller's array must hold 16 values plus a whole second curve, because the light curve
    // starts at element 16. The dark curve is not returned.
    memcpy(outCurve, mState->dlcCurves[0], sizeof(mState->dlcCurves[0]));
    memcpy(outCurve + 16, mState->dlcCurves[1], sizeof(mState->dlcCurves[1]));
    return true;
}

void PictureSession::setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                             int32_t* darkCurve) {
    Mutex::Autolock l(mState->lock);
    // The size is that of the stored row, not of the argument, so each pointer must supply a full
    // curve. Rows 0, 1 and 2 are normal, light and dark, the numbering switchDlcCurve takes.
    memcpy(mState->dlcCurves[0], normalCurve, sizeof(mState->dlcCurves[0]));
    memcpy(mState->dlcCurves[1], lightCurve, sizeof(mState->dlcCurves[1]));
    memcpy(mState->dlcCurves[2], darkCurve, sizeof(mState->dlcCurves[2]));
}

void PictureSession::setFilm(int32_t filmMode) {
    Mutex::Autolock l(mState->lock);
    mState->film = filmMode;
}

void PictureSession::setMfc(EN_MFC_MODE enMode) {
    Mutex::Autolock l(mState->lock);
    mState->mfc = enMode;
}

bool PictureSession::setMpegNoiseReduction(int32_t enMNRMode) {
    if (enMNRMode < 0 || enMNRMode > 3) return false;  // off, low, middle, high
    Mutex::Autolock l(mState->lock);
    mState->mpegNoiseReduction = enMNRMode;
    return true;
}

bool PictureSession::setNoiseReduction(int32_t nr) {
    if (nr < 0 || nr > 4) return false;  // off, low, middle, high, auto
    Mutex::Autolock l(mState->lock);
    mState->noiseReduction = nr;
    return true;
}

int32_t PictureSession::getDemoMode() {
    Mutex::Autolock l(mState->lock);
    return mState->demoMode;
}

void PictureSession::setDemoMode(int32_t demoModeType) {
    Mutex::Autolock l(mState->lock);
    mState->demoMode = demoModeType;
}

void PictureSession::setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green,
                                      int16_t u16Blue) {
    Mutex::Autolock l(mState->lock);
    // The colours are stored even when the pattern is switched off. Flag and colours change under
    // one lock, so getPixelRgb does not pair a new flag with old colours.
    mState->outputPattern = bEnable;
    mState->patternRgb[0] = u16Red;
    mState->patternRgb[1] = u16Green;
    mState->patternRgb[2] = u16Blue;
}

void PictureSession::setDebugMode(bool mode) {
    Mutex::Autolock l(mState->lock);
    mState->debugMode = mode;
}

// ---- output modes, timing and panel ----

void PictureSession::setResolution(int8_t resolution) {
    Mutex::Autolock l(mState->lock);
    mState->resolution = resolution;
}

int8_t PictureSession::getResolution() {
    Mutex::Autolock l(mState->lock);
    return mState->resolution;
}

void PictureSession::setReproduceRate(int32_t rate) {
    Mutex::Autolock l(mState->lock);
    mState->reproduceRate = rate;
}

int32_t PictureSession::getReproduceRate() {
    Mutex::Autolock l(mState->lock);
    return mState->reproduceRate;
}

bool PictureSession::enter4K2KMode(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    // While locked, leaving the mode is refused as well as entering it. Test and change share one
    // hold of the lock, so lock4K2KMode cannot come between them.
    if (mState->locked4K2K) return false;
    mState->mode4K2K = bEnable ? 1 : 0;
    return true;
}

void PictureSession::lock4K2KMode(bool bLock) {
    Mutex::Autolock l(mState->lock);
    // Freezes the mode at its present value; it neither enters nor leaves 4K2K.
    mState->locked4K2K = bLock;
}

int32_t PictureSession::get4K2KMode() {
    Mutex::Autolock l(mState->lock);
    return mState->mode4K2K;
}

bool PictureSession::set4K2KMode(int32_t enOutPutTimming, int32_t /*enVexaMode*/) {
    Mutex::Autolock l(mState->lock);
    if (mState->locked4K2K) return false;
    // Shares its field with enter4K2KMode, so the later call wins. Since is4K2KMode tests for
    // non-zero, timing 0 reads as not being in the mode.
    mState->mode4K2K = enOutPutTimming;
    return true;
}

bool PictureSession::is4K2KMode(bool /*bEnable*/) {
    Mutex::Autolock l(mState->lock);
    // The argument plays no part in the answer.
    return mState->mode4K2K != 0;
}

bool PictureSession::is3DTVPlugedIn() { return false; }

bool PictureSession::keepScalerOutput4k2k(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    mState->keepScaler4K2K = bEnable;
    return true;
}

bool PictureSession::panelInitial(android::String8 panelIniName) {
    // An empty name is refused, which keeps the one set earlier.
    if (panelIniName.length() == 0) return false;
    Mutex::Autolock l(mState->lock);
    mState->panelIni = panelIniName;
    return true;
}

bool PictureSession::setOsdResolution(int32_t width, int32_t height) {
    // Signs are tested before the casts to unsigned, so a negative size is refused as such. The
    // full panel size is still allowed.
    if (width <= 0 || height <= 0 || uint32_t(width) > kPanelWidth ||
        uint32_t(height) > kPanelHeight) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    mState->osdWidth = width;
    mState->osdHeight = height;
    return true;
}

bool PictureSession::lockOutputTiming(int32_t eOutputTiming) {
    // The seven table rows give ids 0 to 6. The check keeps getCurrentTimingId from reporting an
    // id that has no row.
    if (eOutputTiming < 0 || eOutputTiming >= kTimingCount) return false;
    Mutex::Autolock l(mState->lock);
    mState->lockedTiming = eOutputTiming;
    return true;
}

bool PictureSession::unlockOutputTiming() {
    Mutex::Autolock l(mState->lock);
    // -1 stands for no lock; getCurrentTimingId tests for a value of 0 or more.
    mState->lockedTiming = -1;
    return true;
}

// Without room, the count alone; otherwise as many as fit.
int16_t PictureSession::GetSupportedTimingList(St_Timing_Info* pTimingInfoList,
                                               int16_t u16ListSize) {
    if (pTimingInfoList == nullptr || u16ListSize <= 0) return kTimingCount;
    // Room for 3 gives the first three rows, room for 10 gives all seven. The return value tells
    // the caller how many entries were filled.
    int16_t n = u16ListSize < kTimingCount ? u16ListSize : kTimingCount;
    for (int16_t i = 0; i < n; ++i) pTimingInfoList[i] = kTimings[i];
    return n;
}

int16_t PictureSession::GetSupportedTimingListCount() { return kTimingCount; }

uint16_t PictureSession::getCurrentTimingId() {
    Mutex::Autolock l(mState->lock);
    // With nothing locked this is 6, the 3840 by 2160 timing at 60. The field's -1 must not reach
    // the cast, where it would become 65535.
    return uint16_t(mState->lockedTiming >= 0 ? mState->lockedTiming : kTimingCount - 1);
}

// ---- video path, motion and panel signal ----

bool PictureSession::setSwingLevel(int16_t swingLevel) {
    Mutex::Autolock l(mState->lock);
    mState->swingLevel = swingLevel;
    return true;
}

bool PictureSession::forceFreerun(bool bEnable, bool /*b3D*/) {
    Mutex::Autolock l(mState->lock);
    mState->freerun = bEnable;
    return true;
}

bool PictureSession::setLocalDimmingMode(int16_t localDimingMode) {
    Mutex::Autolock l(mState->lock);
    mState->localDimmingMode = localDimingMode;
    return true;
}

bool PictureSession::setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) {
    Mutex::Autolock l(mState->lock);
    mState->localDimmingLevel = localDimingBrightLevel;
    return true;
}

bool PictureSession::turnOffLocalDimmingBacklight(bool bTurnOffLDBL) {
    Mutex::Autolock l(mState->lock);
    mState->localDimmingBacklightOff = bTurnOffLDBL;
    return true;
}

bool PictureSession::setUltraClear(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    mState->ultraClear = bEnable;
    return true;
}

bool PictureSession::disableAllDualWinMode() { return true; }

void PictureSession::EnableVideoOut(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    mState->videoOut = bEnable;
}

bool PictureSession::setHLinearScaling(bool bEnable, bool /*bSign*/, uint16_t /*u16Delta*/) {
    Mutex::Autolock l(mState->lock);
    mState->hLinear = bEnable;
    return true;
}

bool PictureSession::setMEMCMode(android::String8 cmd) {
    if (cmd.length() == 0) return false;
    Mutex::Autolock l(mState->lock);
    mState->memcMode = cmd;
    return true;
}

bool PictureSession::enableXvyccCompensation(bool bEnable, int32_t eWin) {
    if (!validWindow(eWin)) return false;
    Mutex::Autolock l(mState->lock);
    mState->xvyccCompensation = bEnable;
    return true;
}

uint8_t PictureSession::getScalerMotion() {
    Mutex::Autolock l(mState->lock);
    // A frozen picture has no motion, so freezeImage shows here; otherwise the figure is constant.
    return mState->frozen ? 0 : 12;
}

bool PictureSession::isSupportedZoom() { return true; }

bool PictureSession::setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) {
    Mutex::Autolock l(mState->lock);
    mState->xvycc = bEnable;
    // The mode is stored even when the feature is being switched off.
    mState->xvyccMode = u8xvYCCmode;
    return true;
}

bool PictureSession::GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse) {
    // Both outputs are copied under one hold of the lock, so they come from the same
    // SetMfcDemoMode call. Both pointers are written without a test and must be valid.
    Mutex::Autolock l(mState->lock);
    *u8DemoMode = mState->mfcDemoMode;
    *bReverse = mState->mfcDemoReverse;
    return true;
}

bool PictureSession::SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) {
    Mutex::Autolock l(mState->lock);
    mState->mfcDemoMode = u8DemoMode;
    mState->mfcDemoReverse = bReverse;
    return true;
}

int8_t PictureSession::GetMfcLevel() {
    Mutex::Autolock l(mState->lock);
    return mState->mfcLevel;
}

bool PictureSession::SetMfcLevel(int8_t u8MfcLevel) {
    // The argument is signed despite its prefix, so negative values need their own test; levels 0
    // to 3 are accepted.
    if (u8MfcLevel < 0 || u8MfcLevel > 3) return false;
    Mutex::Autolock l(mState->lock);
    mState->mfcLevel = u8MfcLevel;
    return true;
}

// ---- luma statistics, pixel probe and test pattern ----

void PictureSession::generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t /*u32Length*/,
                                         void* /*para*/) {
    Mutex::Autolock l(mState->lock);
    // Just the mode is kept. The length and the parameter block are not looked at, so the pointer
    // is not dereferenced.
    mState->testPatternMode = ePatternMode;
}

// A histogram bulging in the middle of the luma range.
void PictureSession::getDlcLumArray(int32_t* pArray, int32_t arrayLen) {
    for (int32_t i = 0; i < arrayLen; ++i) {
        // Despite its name this is the distance to the nearer end of the array, which is what puts
        // the peak in the middle. Five entries become 1000, 1500, 2000, 1500, 1000. A length of 0
        // or less writes nothing.
        int32_t fromMiddle = i < arrayLen / 2 ? i : arrayLen - 1 - i;
        pArray[i] = 1000 + 500 * fromMiddle;
    }
}

int32_t PictureSession::getDlcLumAverageTemporary() { return 128; }

int32_t PictureSession::getDlcLumTotalCount() { return int32_t(kPanelWidth * kPanelHeight); }

// The output pattern when on, else a grey ramp from left to right.
void PictureSession::getPixelRgb(int32_t /*eStage*/, int16_t x, int16_t /*y*/, int32_t /*eWindow*/,
                                 GET_RGB_DATA& rgbData) {
    Mutex::Autolock l(mState->lock);
    // The pattern is the same for every position, window and stage, so the coordinates matter only
    // for the ramp below.
    if (mState->outputPattern) {
        rgbData = {uint16_t(mState->patternRgb[0]), uint16_t(mState->patternRgb[1]),
                   uint16_t(mState->patternRgb[2])};
        return;
    }
    // Multiplied before dividing, since x / kPanelWidth alone would be 0 across the whole panel.
    // Half the panel's width gives 127. The test for x <= 0 also keeps a negative x from becoming
    // a huge unsigned number.
    uint32_t grey = x <= 0 ? 0 : uint32_t(x) * 255 / kPanelWidth;
    rgbData = {grey, grey, grey};
}

bool PictureSession::getPixelInfo(Screen_Pixel_Info* pPixInfo) {
    Screen_Pixel_Info& p = *pPixInfo;
    // The structure is both input and output: the caller fills in the rectangle. Ends are
    // inclusive, so the last valid column is kPanelWidth - 1, and a start equal to its end is a
    // single column or row.
    if (p.u16XStart > p.u16XEnd || p.u16YStart > p.u16YEnd || p.u16XEnd >= kPanelWidth ||
        p.u16YEnd >= kPanelHeight) {
        return false;
    }
    // The + 1 counts the inclusive end. Columns 10 to 19 and rows 0 to 4 make 10 * 5 = 50 pixels,
    // and each sum below is then 50 * 128 = 6400.
    const uint32_t pixels = uint32_t(p.u16XEnd - p.u16XStart + 1) * (p.u16YEnd - p.u16YStart + 1);
    p.u32ReportPixelInfo_Version = 1;
    p.u16ReportPixelInfo_Length = uint16_t(sizeof(Screen_Pixel_Info));
    p.enStage = PIXEL_STAGE_AFTER_DLC;
    p.u16RepWinColor = 0;
    // Minimum 16 and maximum 235 agree with getDlcHistogramMin and getDlcHistogramMax, and the 128
    // per pixel with getDlcAverageLuma. Change them together.
    p.u16RCrMin = p.u16GYMin = p.u16BCbMin = 16;
    p.u16RCrMax = p.u16GYMax = p.u16BCbMax = 235;
    p.u32RCrSum = p.u32GYSum = p.u32BCbSum = pixels * 128;
    p.bShowRepWin = false;
    return true;
}

bool PictureSession::switchDlcCurve(int16_t dlcCurveIndex) {
    if (dlcCurveIndex < 0 || dlcCurveIndex > 2) return false;  // normal, light, dark
    Mutex::Autolock l(mState->lock);
    mState->dlcCurveIndex = dlcCurveIndex;
    return true;
}

int16_t PictureSession::getDlcHistogramMax() { return 235; }

int16_t PictureSession::getDlcHistogramMin() { return 16; }

// ---- scaler gamma and Fac settings ----

void PictureSession::setScalerGammaByIndex(int8_t u8Index) {
    Mutex::Autolock l(mState->lock);
    mState->scalerGammaIndex = u8Index;
}

bool PictureSession::setGammaParameter(int32_t index, int32_t value) {
    // The index goes straight into the array, so it is checked first; the value is stored as
    // given.
    if (index < 0 || index >= kGammaParameters) return false;
    Mutex::Autolock l(mState->lock);
    mState->gammaParameters[index] = value;
    return true;
}

bool PictureSession::calGammaTable(GAMMA_TABLE* rgbData, int32_t /*MapMode*/) {
    Mutex::Autolock l(mState->lock);
    // Writes the same table as setScalerGammaTable, so whichever was called last decides it. The
    // map mode has no effect.
    mState->gammaTable = *rgbData;
    return true;
}

bool PictureSession::setScalerGammaTable(GAMMA_TABLE* gammaTable) {
    Mutex::Autolock l(mState->lock);
    mState->gammaTable = *gammaTable;
    return true;
}

void PictureSession::SetGammaOnOff(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    mState->gammaOn = bEnable;
}

bool PictureSession::GetGammaOnOff() {
    Mutex::Autolock l(mState->lock);
    return mState->gammaOn;
}

int32_t PictureSession::GetCurrentFacGammaIndex() {
    Mutex::Autolock l(mState->lock);
    return mState->facGammaIndex;
}

void PictureSession::SetFacGammaTableByIndex(int8_t u8Index) {
    // Kept apart from the index set by setScalerGammaByIndex; GetCurrentFacGammaIndex returns this
    // one.
    Mutex::Autolock l(mState->lock);
    mState->facGammaIndex = u8Index;
}

int32_t PictureSession::GetCurrentFacDLCCurveIndex() {
    Mutex::Autolock l(mState->lock);
    return mState->facDlcIndex;
}

void PictureSession::SetFacDLCCurveByIndex(int8_t u8Index) {
    Mutex::Autolock l(mState->lock);
    // A separate index from the one switchDlcCurve sets; changing either leaves the other as it
    // is.
    mState->facDlcIndex = u8Index;
}

bool PictureSession::GetDLCOnOff() {
    Mutex::Autolock l(mState->lock);
    // Reads the flag that enableDlc and disableDlc change.
    return mState->dlcOn;
}

int32_t PictureSession::GetDither() {
    Mutex::Autolock l(mState->lock);
    return mState->dither;
}

void PictureSession::SetDither(int8_t u8Dither) {
    Mutex::Autolock l(mState->lock);
    mState->dither = u8Dither;
}

void PictureSession::setFacTestPatternColor(int8_t u8MuteColor) {
    Mutex::Autolock l(mState->lock);
    mState->muteColor = u8MuteColor;
}

// The brightness, hue and saturation tables in this order; nothing when off.
void PictureSession::GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable) {
    if (!bEnable) return;
    Mutex::Autolock l(mState->lock);
    // Copies all three tables in one go, so the caller's buffer must hold the whole of colorSpace.
    // With bEnable false the buffer is left untouched.
    memcpy(u32ColorSpaceSetting, mState->colorSpace, sizeof(mState->colorSpace));
}

void PictureSession::SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness) {
    Mutex::Autolock l(mState->lock);
    // Rows 0, 1 and 2 hold brightness, hue and saturation, which fixes the order
    // GetFacColorSpaceRegValue returns. The size is that of a stored row, so the caller must
    // supply a full one.
    memcpy(mState->colorSpace[0], u32ColorSpaceBrightness, sizeof(mState->colorSpace[0]));
}

void PictureSession::SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue) {
    Mutex::Autolock l(mState->lock);
    memcpy(mState->colorSpace[1], u32ColorSpaceHue, sizeof(mState->colorSpace[1]));
}

void PictureSession::SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation) {
    Mutex::Autolock l(mState->lock);
    memcpy(mState->colorSpace[2], u32ColorSpaceSaturation, sizeof(mState->colorSpace[2]));
}

// ---- HDR, ultra black and white, SWDR ----

bool PictureSession::getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin) {
    if (!validWindow(eWin)) return false;
    Mutex::Autolock l(mState->lock);
    // Looked up with find, so asking adds no entry; a window whose level was not set reads as
    // middle.
    auto it = mState->hdrLevel.find(eWin);
    *pLevel = it != mState->hdrLevel.end() ? it->second : E_HDR_MIDDLE;
    return true;
}

bool PictureSession::setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) {
    // The range test relies on the levels being numbered in order from low to high.
    if (!validWindow(eWin) || enlevel < E_HDR_LOW || enlevel > E_HDR_HIGH) return false;
    Mutex::Autolock l(mState->lock);
    mState->hdrLevel[eWin] = enlevel;
    return true;
}

bool PictureSession::getAutoDetectHdrLevel(int32_t eWin) {
    Mutex::Autolock l(mState->lock);
    auto it = mState->hdrAutoDetect.find(eWin);
    // validWindow serves as the default: window 0 or 1 reads as automatic until set otherwise, and
    // other windows read false, since the setter stores nothing for them.
    return it != mState->hdrAutoDetect.end() ? it->second : validWindow(eWin);
}

bool PictureSession::setAutoDetectHdrLevel(bool bAuto, int32_t eWin) {
    if (!validWindow(eWin)) return false;
    Mutex::Autolock l(mState->lock);
    mState->hdrAutoDetect[eWin] = bAuto;
    return true;
}

bool PictureSession::IsHdrEnable(int32_t eWin) { return eWin == 0; }  // HDR on the main window

// Payload: an attribute number (get), or a number and its value (set).
// Answer: the value (get), or 1 (set).
bool PictureSession::getHdrAttributes(const android::Parcel& data, android::Parcel* reply) {
    int32_t attribute = data.readInt32();
    Mutex::Autolock l(mState->lock);
    auto it = mState->hdrAttributes.find(attribute);
    // An attribute that is unset or unknown answers 0 and still succeeds, so the caller cannot
    // tell it from a stored 0.
    reply->writeInt32(it != mState->hdrAttributes.end() ? it->second : 0);
    return true;
}

bool PictureSession::setHdrAttributes(const android::Parcel& data, android::Parcel* reply) {
    // The number comes before the value in the parcel, and the two reads must keep that order.
    int32_t attribute = data.readInt32();
    int32_t value = data.readInt32();
    if (attribute < 0 || attribute >= kHdrAttributes) {
        // The reply gets one number on both paths, so a reader can take it without knowing the
        // return value.
        reply->writeInt32(0);
        return false;
    }
    Mutex::Autolock l(mState->lock);
    mState->hdrAttributes[attribute] = value;
    reply->writeInt32(1);
    return true;
}

ST_ULTRA_BLACK_WHITE PictureSession::getUltraBlackWhite() {
    Mutex::Autolock l(mState->lock);
    return mState->ultraBlackWhite;
}

bool PictureSession::setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) {
    Mutex::Autolock l(mState->lock);
    mState->ultraBlackWhite = stUltraBlackWhite;
    return true;
}

uint16_t PictureSession::getPQDelayTime(int32_t eWin) { return eWin == 0 ? 35 : 0; }

bool PictureSession::getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount,
                                 int32_t enWin) {
    // On failure neither output is written.
    if (!validWindow(enWin)) return false;
    Mutex::Autolock l(mState->lock);
    *pu16SwdrIndex = mState->swdrLevel[enWin];
    *pu16SupportedCount = kSwdrLevels;
    return true;
}

bool PictureSession::setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) {
    // The index is unsigned, so an upper limit is enough; the highest level is kSwdrLevels - 1, as
    // the count from getSwdrInfo implies.
    if (!validWindow(enWin) || u16SwdrIndex >= kSwdrLevels) return false;
    Mutex::Autolock l(mState->lock);
    mState->swdrLevel[enWin] = u16SwdrIndex;
    return true;
}

bool PictureSession::getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin) {
    if (!validWindow(enWin)) return false;
    Mutex::Autolock l(mState->lock);
    *pu16SwdrIndex = mState->swdrLevel[enWin];
    return true;
}

// ---- PQ model, advance colour and gamma IRE ----

bool PictureSession::getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status) {
    // The window number is unsigned, so the test for > 1 also catches a negative number converted
    // on the way in.
    if (enType < E_LUMO_PQ_DLC || enType >= E_LUMO_PQ_MAX || u32WinId > 1) return false;
    Mutex::Autolock l(mState->lock);
    // The key pairs type and window, so the two windows have independent statuses.
    auto it = mState->pqStatus.find({enType, u32WinId});
    *pu8Status = it != mState->pqStatus.end() ? it->second : 1;  // on unless set
    return true;
}

bool PictureSession::setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) {
    if (enType < E_LUMO_PQ_DLC || enType >= E_LUMO_PQ_MAX || u32WinId > 1) return false;
    Mutex::Autolock l(mState->lock);
    mState->pqStatus[{enType, u32WinId}] = u8Status;
    return true;
}

// Back to the defaults: status on, the values of the type's models dropped.
bool PictureSession::resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) {
    if (enType < E_LUMO_PQ_DLC || enType >= E_LUMO_PQ_MAX || u32WinId > 1) return false;
    Mutex::Autolock l(mState->lock);
    // Erasing is enough, because getPqStatus reads a missing entry as on.
    mState->pqStatus.erase({enType, u32WinId});
    if (enType == E_LUMO_PQ_HSY) {
        // Counts through the models from hue to luminance, so their numbers have to stay
        // consecutive. Only HSY and gamma have stored values; for other types the status alone is
        // reset.
        for (int32_t m = E_LUMO_PQ_MODEL_HSY_HUE; m <= E_LUMO_PQ_MODEL_HSY_LUMINANCE; ++m) {
            mState->pqValue.erase({m, u32WinId});
        }
    } else if (enType == E_LUMO_PQ_GAMMA) {
        mState->pqValue.erase({E_LUMO_PQ_MODEL_GAMMA, u32WinId});
    }
    return true;
}

bool PictureSession::getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo) {
    int32_t lo = 0, hi = 0;
    if (!pqRange(pstInfo->enModel, lo, hi)) return false;
    // The caller provides both arrays with u8Length entries each. Every entry gets the same
    // limits, and a length of 0 writes nothing but still succeeds.
    for (size_t i = 0; i < pstInfo->u8Length; ++i) {
        pstInfo->ps32Min[i] = lo;
        pstInfo->ps32Max[i] = hi;
    }
    return true;
}

bool PictureSession::setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem,
                                uint32_t u32WinId, int32_t s32Value) {
    int32_t lo = 0, hi = 0;
    // pqRange has to come first in this chain, as it fills the limits that the last two tests
    // compare with.
    if (!pqRange(enModel, lo, hi) || enModelItem < E_LUMO_PQ_MODELITEM_RED ||
        enModelItem >= E_LUMO_PQ_MODELITEM_MAX || u32WinId > 1 || s32Value < lo || s32Value > hi) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    auto& values = mState->pqValue[{enModel, u32WinId}];
    // The first value set for a model and window creates the whole row, the other items starting
    // at the middle of the range. That is what getPqValue reports for a missing row, so setting
    // one item does not alter the others. It also makes the index below valid.
    if (values.empty()) values.assign(E_LUMO_PQ_MODELITEM_MAX, (lo + hi) / 2);
    values[size_t(enModelItem)] = s32Value;
    return true;
}

// One value per model item; unset items read the middle of the range.
bool PictureSession::getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                                uint8_t u8Length) {
    int32_t lo = 0, hi = 0;
    // A stored row has E_LUMO_PQ_MODELITEM_MAX values, so this limit keeps the loop inside it. A
    // shorter length reads the leading items.
    if (!pqRange(enModel, lo, hi) || u8Length > E_LUMO_PQ_MODELITEM_MAX) return false;
    Mutex::Autolock l(mState->lock);
    auto it = mState->pqValue.find({enModel, u32WinId});
    for (size_t i = 0; i < u8Length; ++i) {
        ps32Value[i] = it != mState->pqValue.end() ? it->second[i] : (lo + hi) / 2;
    }
    return true;
}

bool PictureSession::setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                                     EN_LUMO_HSB_TYPE enHsbType) {
    if (enColorType < E_LUMO_COLOR_WIN0 || enColorType >= E_LUMO_COLOR_MAX ||
        enHsbType < E_LUMO_HSB_HUE || enHsbType >= E_LUMO_HSB_MAX) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    // Indexed by HSB type first and colour second; getAdvanceColor copies along the colour index,
    // so both must agree.
    mState->advanceColor[enHsbType][enColorType] = u8Value;
    return true;
}

bool PictureSession::setAdvanceColorEnable(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    mState->advanceColorOn = bEnable;
    return true;
}

bool PictureSession::getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length,
                                     EN_LUMO_HSB_TYPE enHsbType) {
    // The length may be shorter than the row, giving the leading colours, but a longer one is
    // refused as it would read past the row's end.
    if (enHsbType < E_LUMO_HSB_HUE || enHsbType >= E_LUMO_HSB_MAX || u8Length > E_LUMO_COLOR_MAX) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    for (size_t i = 0; i < u8Length; ++i) pu16advColor[i] = mState->advanceColor[enHsbType][i];
    return true;
}

bool PictureSession::getAdvanceColorEnable(bool* pbEnable) {
    Mutex::Autolock l(mState->lock);
    *pbEnable = mState->advanceColorOn;
    return true;
}

// Every colour window can be set.
bool PictureSession::getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting) {
    // memset sets each byte to 1, which gives the value 1 in byte-sized fields only; a 32-bit
    // field would read 16843009.
    memset(pstColorSetting, 1, sizeof(*pstColorSetting));
    return true;
}

bool PictureSession::resetAdvanceColor() {
    Mutex::Autolock l(mState->lock);
    // The helper takes no lock itself, so the lock above has to be held around it.
    resetAdvanceColorLocked(*mState);
    return true;
}

// Sets the factor of the IRE step whose pattern is shown.
bool PictureSession::setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) {
    if (enColor < E_LUMO_GAMMATABLE_RED || enColor >= E_LUMO_GAMMATABLE_MAX) return false;
    Mutex::Autolock l(mState->lock);
    // There is no step argument: the step is the one last given to setIrePattern. That call also
    // accepts the off value, so the range is tested again before the number is used as an index.
    if (mState->irePattern < 0 || mState->irePattern >= E_LUMO_GAMMA_IRE_MAX) return false;
    mState->gammaFactor[enColor][mState->irePattern] = u8Value;
    return true;
}

bool PictureSession::setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) {
    // Off is accepted in addition to the range of steps; storing it leaves setGamma without a step
    // chosen by this call.
    if ((enIre < E_LUMO_GAMMA_IRE_10IRE || enIre >= E_LUMO_GAMMA_IRE_MAX) &&
        enIre != E_LUMO_GAMMA_IRE_OFF) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    mState->irePattern = enIre;
    return true;
}

bool PictureSession::setGammaEnable(bool bEnable) {
    Mutex::Autolock l(mState->lock);
    // Separate from the flag SetGammaOnOff changes; it neither clears nor alters the stored
    // factors.
    mState->gammaFactorOn = bEnable;
    return true;
}

bool PictureSession::getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length,
                              EN_LUMO_GAMMATABLE_TYPE enColor) {
    // Both the row and the length are checked, so the copy stays inside the colour's row; the
    // lower steps come first.
    if (enColor < E_LUMO_GAMMATABLE_RED || enColor >= E_LUMO_GAMMATABLE_MAX ||
        u8Length > E_LUMO_GAMMA_IRE_MAX) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    for (size_t i = 0; i < u8Length; ++i) pu16GammaFactor[i] = mState->gammaFactor[enColor][i];
    return true;
}

bool PictureSession::getGammaEnable(bool* pbEnable) {
    Mutex::Autolock l(mState->lock);
    *pbEnable = mState->gammaFactorOn;
    return true;
}

// Every IRE step can be set.
bool PictureSession::getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting) {
    memset(pstIreSetting, 1, sizeof(*pstIreSetting));
    return true;
}

bool PictureSession::resetGamma() {
    Mutex::Autolock l(mState->lock);
    // Besides the factors this turns the pattern off, so a step has to be chosen again with
    // setIrePattern before setGamma.
    resetGammaLocked(*mState);
    return true;
}

// The caller must hold state.lock or be the state's sole user, as the service's constructor is.
// Locking here would block resetAdvanceColor, which already holds it.
void resetAdvanceColorLocked(PictureState& state) {
    for (auto& hsb : state.advanceColor) {
        for (uint16_t& v : hsb) v = 50;
    }
}

void resetGammaLocked(PictureState& state) {
    for (auto& color : state.gammaFactor) {
        // Factors rise by 10 per step, the same for each colour: step 0 gets 10, step 1 gets 20,
        // step 2 gets 30.
        for (size_t i = 0; i < E_LUMO_GAMMA_IRE_MAX; ++i) color[i] = uint16_t(10 * (i + 1));
    }
    state.irePattern = E_LUMO_GAMMA_IRE_OFF;
}

PictureService::PictureService(ServiceTrace trace)
    : mState(new PictureState()), mTrace(std::move(trace)) {
    // No lock is needed, since no session has the state yet. Running both helpers here gives a new
    // service the same tables as a later reset.
    resetAdvanceColorLocked(*mState);
    resetGammaLocked(*mState);
}

sp<android::IPictureManager> PictureService::connect(
    const sp<android::IPictureManagerClient>& client) {
    if (mTrace) mTrace("PictureManager CONNECT");
    // Each connection gets a new session over the same state, so picture settings outlast the
    // client that made them.
    return new PictureSession(mState, client, mTrace);
}

}  // namespace tvsim
