/*
 * Gives a process its local handle on the picture service: operations go out to the remote
 * IPictureManager and events come back to a listener. Connecting, disconnecting and listener
 * handling are left to the Client helper. Each operation passes mPictureManager.get() and the
 * interface method of the same name to lumo::forwardOr, so an object without an interface yields a
 * fixed default instead of a remote call. Incoming events go through Client::post to the listener
 * method of the same name. When the service dies, binderDied drops the interface first and then
 * reports it as an event.
 */
#include <picturemanager/PictureManager.h>

#include <cstdio>

#include <common/LumoForward.h>

namespace android {

// These three are static, so one lock, one service reference and one death notifier are shared by
// all PictureManager objects in the process. Changing them for one object affects the others too.
Mutex PictureManager::mLock;
sp<IPictureManagerService> PictureManager::mPictureManagerService;
sp<PictureManager::DeathNotifier> PictureManager::mDeathNotifier;

// The table is built once, on first use, which C++ makes thread-safe, and it lives until the
// program exits, so the returned reference stays valid. The fields are filled by position, so
// their order must follow ServiceTexts. The two messages carry their own newline; the two names do
// not.
const lumo::ServiceTexts& PictureManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.PictureManager",
        "PictureManager",
        "PictureService not published, waiting...\n",
        "Can't get tarvo.Picture service!\n",
    };
    return t;
}

// The body runs while the members still exist. Their own destructors, including the one for
// mPictureManager, follow after it.
PictureManager::~PictureManager() { lumo::flushCommandsOrReport(); }

// Passes on the pointer from Client::connect as it is, adding no null test or setup of its own.
sp<PictureManager> PictureManager::connect() { return Client::connect(); }

void PictureManager::disconnect() { Client::disconnect(*this); }

// The status comes straight from Client, so a failure there reaches the caller unchanged.
status_t PictureManager::setListener(const sp<PictureManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// ---- events ----

void PictureManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    // The event travels as a method pointer plus its arguments, so one Client::post serves events
    // of different shapes: three integers here, two for the aspect ratio event. The argument types
    // must fit the listener method, or the template will not compile.
    Client::post(*this, &PictureManagerListener::notify, msgType, ext1, ext2);
}

void PictureManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void PictureManager::PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_SetAspectratio, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisablePip, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisablePop, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisableDualview, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisableTravelingmode, ext1,
                 ext2);
}

// No transaction code in IPictureManagerClient.cpp carries this event. It starts inside the
// process, in binderDied, and then takes the same route to the listener as the remote ones.
void PictureManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

// The dead binder is ignored, so the reaction is the same whichever one is reported. The three
// zeros carry no detail; the event itself is the message.
void PictureManager::binderDied(const wp<IBinder>& /*who*/) {
    // Must come before the event: a listener that calls an operation from its handler then finds
    // the interface already dropped and gets the default, rather than a call on a dead proxy.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations ----
// Each forwards through a copy of the interface, or answers its default.

void PictureManager::setCropWindow(VideoWindowType w) {
    // The fields are unpacked in the order height, width, y, x, the reverse of the usual one. A
    // window at x 10, y 20, 300 wide and 200 high goes out as 200, 300, 20, 10. All four are plain
    // numbers, so a swap here could pass the compiler unnoticed.
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setCropWindow, w.height, w.width, w.y,
                    w.x);
}

// Uses the same reversed order as setCropWindow; keep the two in step with the interface.
void PictureManager::setDisplayWindow(VideoWindowType w) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setDisplayWindow, w.height, w.width,
                    w.y, w.x);
}

// The line is printed before the interface is looked at, so it appears even when there is nothing
// to forward to. The value is not compared with the minimum or maximum here.
void PictureManager::setBacklight(int32_t value) {
    printf("PictureManager::setBacklight:%d\n", value);
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setBacklight, value);
}

// With no return value, the caller cannot tell whether the request went out or was dropped for
// want of an interface. The same holds for the other void operations.
void PictureManager::disableDlc() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableDlc);
}

void PictureManager::disableOverScan() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableOverScan);
}

void PictureManager::disableWindow() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableWindow);
}

void PictureManager::enableDlc() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableDlc);
}

void PictureManager::enableOverScan() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableOverScan);
}

void PictureManager::enableWindow() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableWindow);
}

// False has two meanings that the caller cannot tell apart: the remote side returned false, or
// there was no interface to ask. This applies to the other bool operations as well.
bool PictureManager::freezeImage() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::freezeImage);
}

// The default is -1 rather than 0, so a missing interface is not mistaken for a backlight level of
// zero.
int32_t PictureManager::getBacklight() {
    return lumo::forwardOr(-1, mPictureManager.get(), &IPictureManager::getBacklight);
}

// Test for -1 before scaling with the limits. Without an interface both the maximum and the
// minimum come back as -1, so their difference is 0 and cannot be used as a divisor.
int32_t PictureManager::getBacklightMaxValue() {
    return lumo::forwardOr(-1, mPictureManager.get(), &IPictureManager::getBacklightMaxValue);
}

int32_t PictureManager::getBacklightMinValue() {
    return lumo::forwardOr(-1, mPictureManager.get(), &IPictureManager::getBacklightMinValue);
}

// Here the default is 0, so a mode numbered 0 and a missing interface look the same, unlike in
// getBacklight.
int32_t PictureManager::getDemoMode() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getDemoMode);
}

// No length goes with the pointer, so the caller's buffer must be as large as the implementation
// expects. When the default false comes from a missing interface, nothing has been written and the
// buffer keeps its old contents.
bool PictureManager::getDynamicContrastCurve(int32_t* outCurve) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getDynamicContrastCurve,
                           outCurve);
}

// There is no result to test and the structure stays as it was when there is no interface. Fill it
// with known values before the call to be able to recognise that case.
void PictureManager::getPanelWidthHeight(PanelProperty& property) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::getPanelWidthHeight, property);
}

// The cast gives the default the method's own return type; a bare 0 would be an int and not match
// the int16_t of the interface method.
int16_t PictureManager::getDlcAverageLuma() {
    return lumo::forwardOr(int16_t(0), mPictureManager.get(), &IPictureManager::getDlcAverageLuma);
}

bool PictureManager::IsImageFreezed() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::IsImageFreezed);
}

bool PictureManager::isOverscanEnabled() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::isOverscanEnabled);
}

bool PictureManager::scaleWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::scaleWindow);
}

bool PictureManager::selectWindow(int32_t windowId) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::selectWindow, windowId);
}

void PictureManager::setAspectRatio(int32_t enAspectRatioTYpe) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setAspectRatio, enAspectRatioTYpe);
}

// Answers -1 without an interface. Do not feed that back into setAspectRatio, which forwards its
// argument without a range test.
int32_t PictureManager::getAspectRatio() {
    return lumo::forwardOr(-1, mPictureManager.get(), &IPictureManager::getAspectRatio);
}

// The parameter is a non-const reference, so a temporary cannot be passed, and a caller should not
// count on the structure being unchanged afterwards.
void PictureManager::setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setColorTemperature, pstColorTemp);
}

void PictureManager::setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setColorTemperatureEX, pstColorTemp);
}

void PictureManager::setDemoMode(int32_t demoModeType) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setDemoMode, demoModeType);
}

// Three separate arrays go down without a length, so their sizes are a convention between the
// caller and the implementation. The order is normal, light, dark; since all are int32_t pointers,
// the compiler will not catch a swap.
void PictureManager::setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve,
                                             int32_t* darkCurve) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setDynamicContrastCurve, normalCurve,
                    lightCurve, darkCurve);
}

void PictureManager::setFilm(int32_t filmMode) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setFilm, filmMode);
}

void PictureManager::setMfc(EN_MFC_MODE enMode) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setMfc, enMode);
}

bool PictureManager::setMpegNoiseReduction(int32_t enMNRMode) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setMpegNoiseReduction,
                           enMNRMode);
}

bool PictureManager::setNoiseReduction(int32_t nr) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setNoiseReduction, nr);
}

// The colour parts are int16_t despite their prefix, so each can hold at most 32767. They are
// passed on even when bEnable is false.
void PictureManager::setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green,
                                      int16_t u16Blue) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setOutputPattern, bEnable, u16Red,
                    u16Green, u16Blue);
}

// The order is bottom, top, right, left. For top 1, bottom 2, left 3 and right 4 the call is
// setOverscan(2, 1, 4, 3). Four integers of one type give no compile error when mixed up.
void PictureManager::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setOverscan, bottom, top, right, left);
}

void PictureManager::setPictureModeBrightness(int16_t value) {
    // The interface method has two overloads, so its bare address is ambiguous and the forwardOr
    // template cannot deduce a type from it. The cast names the int16_t form.
    lumo::forwardOr(
        mPictureManager.get(),
        static_cast<void (IPictureManager::*)(int16_t)>(&IPictureManager::setPictureModeBrightness),
        value);
}

// Selected by the number of arguments: two pick this overload, one picks the int16_t form. The
// cast must list exactly these parameter types, or it will not compile.
void PictureManager::setPictureModeBrightness(int32_t setLocationType, int32_t value) {
    lumo::forwardOr(mPictureManager.get(),
                    static_cast<void (IPictureManager::*)(int32_t, int32_t)>(
                        &IPictureManager::setPictureModeBrightness),
                    setLocationType, value);
}

// The bool says whether *value may be used. With no interface it is false and *value is untouched,
// so reading it regardless would give whatever the caller had there. The other GetPictureMode
// methods follow the same rule.
bool PictureManager::GetPictureModeBrightness(int16_t* value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetPictureModeBrightness,
                           value);
}

void PictureManager::setPictureModeColor(int16_t value) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setPictureModeColor, value);
}

bool PictureManager::GetPictureModeSaturation(int16_t* value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetPictureModeSaturation,
                           value);
}

void PictureManager::setPictureModeContrast(int16_t value) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setPictureModeContrast, value);
}

bool PictureManager::GetPictureModeContrast(int16_t* value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetPictureModeContrast,
                           value);
}

// The setter reports nothing; a caller that needs confirmation has to read the value back with
// GetPictureModeSharpness and check its bool first.
void PictureManager::setPictureModeSharpness(int16_t value) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setPictureModeSharpness, value);
}

bool PictureManager::GetPictureModeSharpness(int16_t* value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetPictureModeSharpness,
                           value);
}

void PictureManager::setPictureModeTint(int16_t value) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setPictureModeTint, value);
}

bool PictureManager::GetPictureModeHue(int16_t* value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetPictureModeHue,
                           value);
}

void PictureManager::setPictureModeInputSource(int32_t inputSource) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setPictureModeInputSource,
                    inputSource);
}

void PictureManager::setWindowInvisible() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setWindowInvisible);
}

void PictureManager::setWindowVisible() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setWindowVisible);
}

// A separate request from freezeImage. This class keeps no frozen flag in either method, so the
// current state has to be asked for through IsImageFreezed.
bool PictureManager::unFreezeImage() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::unFreezeImage);
}

void PictureManager::setDebugMode(bool mode) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setDebugMode, mode);
}

bool PictureManager::disableOsdWindow(int32_t win) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::disableOsdWindow, win);
}

bool PictureManager::disableAllOsdWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::disableAllOsdWindow);
}

// The order is start x, width, start y, height, not both positions and then both sizes. A window
// at (100, 50) that is 640 wide and 360 high is passed as 100, 640, 50, 360 after the window
// number.
bool PictureManager::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                  uint16_t u16StartY, uint16_t u16Height) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setOsdWindow, win,
                           u16StartX, u16Width, u16StartY, u16Height);
}

void PictureManager::setColorRange(bool colorRange0_255) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setColorRange, colorRange0_255);
}

// The default of 0 makes a loop over the rules run zero times when there is no interface, so such
// a caller needs no special case.
int32_t PictureManager::getCustomerPqRuleNumber() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getCustomerPqRuleNumber);
}

// As with the rule count, 0 may mean an empty rule or no interface. The rule type is not checked
// against getCustomerPqRuleNumber here.
int32_t PictureManager::getStatusNumberByCustomerPqRule(int32_t ruleType) {
    return lumo::forwardOr(0, mPictureManager.get(),
                           &IPictureManager::getStatusNumberByCustomerPqRule, ruleType);
}

bool PictureManager::setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus) {
    return lumo::forwardOr(false, mPictureManager.get(),
                           &IPictureManager::setStatusByCustomerPqRule, ruleType, ruleStatus);
}

bool PictureManager::moveWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::moveWindow);
}

void PictureManager::enableBacklight() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableBacklight);
}

void PictureManager::disableBacklight() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableBacklight);
}

// The void pointer loses its type on the way, so ePatternMode and u32Length are all that describe
// the data behind para. The three must agree, since nothing here compares them.
void PictureManager::generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length,
                                         void* para) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::generateTestPattern, ePatternMode,
                    u32Length, para);
}

// arrayLen describes the caller's buffer and is passed on as given, so it must not claim more room
// than pArray has. Without an interface the array is left as it was, and no result says so.
void PictureManager::getDlcLumArray(int32_t* pArray, int32_t arrayLen) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::getDlcLumArray, pArray, arrayLen);
}

int32_t PictureManager::getDlcLumAverageTemporary() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getDlcLumAverageTemporary);
}

// Zero also stands for a missing interface, so test the count before dividing by it.
int32_t PictureManager::getDlcLumTotalCount() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getDlcLumTotalCount);
}

// The two coordinates are int16_t and sit between the stage and the window number. The result
// comes back only through rgbData, which stays unchanged when there is no interface.
void PictureManager::getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow,
                                 GET_RGB_DATA& rgbData) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::getPixelRgb, eStage, x, y, eWindow,
                    rgbData);
}

bool PictureManager::getPixelInfo(Screen_Pixel_Info* pPixInfo) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getPixelInfo, pPixInfo);
}

bool PictureManager::switchDlcCurve(int16_t dlcCurveIndex) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::switchDlcCurve,
                           dlcCurveIndex);
}

bool PictureManager::setSwingLevel(int16_t swingLevel) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setSwingLevel,
                           swingLevel);
}

// Unlike getDlcAverageLuma, which falls back to 0, this uses -1, so a real histogram value of 0
// can be told from a missing interface. The cast keeps the default an int16_t.
int16_t PictureManager::getDlcHistogramMax() {
    return lumo::forwardOr(int16_t(-1), mPictureManager.get(),
                           &IPictureManager::getDlcHistogramMax);
}

// Minimum and maximum are fetched by separate calls, each with its own copy of the interface, so a
// pair read this way is not one snapshot.
int16_t PictureManager::getDlcHistogramMin() {
    return lumo::forwardOr(int16_t(-1), mPictureManager.get(),
                           &IPictureManager::getDlcHistogramMin);
}

// Two neighbouring bools: swapping them compiles and changes the request, so name them clearly at
// the call site.
bool PictureManager::forceFreerun(bool bEnable, bool b3D) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::forceFreerun, bEnable,
                           b3D);
}

bool PictureManager::setLocalDimmingMode(int16_t localDimingMode) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setLocalDimmingMode,
                           localDimingMode);
}

bool PictureManager::setLocalDimmingBrightLevel(int16_t localDimingBrightLevel) {
    return lumo::forwardOr(false, mPictureManager.get(),
                           &IPictureManager::setLocalDimmingBrightLevel, localDimingBrightLevel);
}

bool PictureManager::turnOffLocalDimmingBacklight(bool bTurnOffLDBL) {
    return lumo::forwardOr(false, mPictureManager.get(),
                           &IPictureManager::turnOffLocalDimmingBacklight, bTurnOffLDBL);
}

void PictureManager::setResolution(int8_t resolution) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setResolution, resolution);
}

// The int8_t cast matches the return type. A result of 0 can be a stored resolution or the
// default, and the two cannot be separated here.
int8_t PictureManager::getResolution() {
    return lumo::forwardOr(int8_t(0), mPictureManager.get(), &IPictureManager::getResolution);
}

void PictureManager::setReproduceRate(int32_t rate) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setReproduceRate, rate);
}

int32_t PictureManager::getReproduceRate() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getReproduceRate);
}

// Each of the 4K2K calls is a request of its own. This class remembers neither the mode nor the
// lock set by lock4K2KMode, so it puts no order between them.
bool PictureManager::enter4K2KMode(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::enter4K2KMode, bEnable);
}

void PictureManager::lock4K2KMode(bool bLock) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::lock4K2KMode, bLock);
}

int32_t PictureManager::get4K2KMode() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::get4K2KMode);
}

// Both settings are plain int32_t values, not enum types, so the compiler accepts them in the
// wrong order or out of range.
bool PictureManager::set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::set4K2KMode,
                           enOutPutTimming, enVexaMode);
}

bool PictureManager::is4K2KMode(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::is4K2KMode, bEnable);
}

bool PictureManager::is3DTVPlugedIn() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::is3DTVPlugedIn);
}

bool PictureManager::setUltraClear(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setUltraClear, bEnable);
}

bool PictureManager::autoHDMIColorRange() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::autoHDMIColorRange);
}

int32_t PictureManager::getHDMIColorFormat() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::getHDMIColorFormat);
}

bool PictureManager::disableAllDualWinMode() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::disableAllDualWinMode);
}

void PictureManager::EnableVideoOut(bool bEnable) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::EnableVideoOut, bEnable);
}

// The delta is unsigned, so its direction has to be given through bSign. Passing -5 as the delta
// would convert it to 65531.
bool PictureManager::setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setHLinearScaling,
                           bEnable, bSign, u16Delta);
}

// The command is an opaque string to this class: it is neither parsed nor tested for being empty
// before it is forwarded.
bool PictureManager::setMEMCMode(String8 cmd) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setMEMCMode, cmd);
}

// The index is an int8_t in spite of its prefix, so positive indexes end at 127. A caller holding
// an int gets a narrowing conversion at this call.
void PictureManager::setScalerGammaByIndex(int8_t u8Index) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setScalerGammaByIndex, u8Index);
}

bool PictureManager::enableXvyccCompensation(bool bEnable, int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::enableXvyccCompensation,
                           bEnable, eWin);
}

bool PictureManager::keepScalerOutput4k2k(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::keepScalerOutput4k2k,
                           bEnable);
}

bool PictureManager::setHdmiPc(bool bEn) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setHdmiPc, bEn);
}

bool PictureManager::getHdmiPc() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getHdmiPc);
}

bool PictureManager::panelInitial(String8 panelIniName) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::panelInitial,
                           panelIniName);
}

// Sets one value at one index. Filling a range takes a call for each entry, and any of them can
// return false after earlier ones have gone through.
bool PictureManager::setGammaParameter(int32_t index, int32_t value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setGammaParameter, index,
                           value);
}

// Only the calGammaTable request is forwarded. Nothing is passed to setScalerGammaTable, so a
// caller who wants that step as well must make it a second call and check both results.
bool PictureManager::calGammaTable(GAMMA_TABLE* rgbData, int32_t MapMode) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::calGammaTable, rgbData,
                           MapMode);
}

bool PictureManager::setScalerGammaTable(GAMMA_TABLE* gammaTable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setScalerGammaTable,
                           gammaTable);
}

void PictureManager::SetGammaOnOff(bool bEnable) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetGammaOnOff, bEnable);
}

bool PictureManager::GetGammaOnOff() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetGammaOnOff);
}

// The default 0 is also a possible index. Treat it with care before handing it to
// SetFacGammaTableByIndex, because a missing interface gives the same number.
int32_t PictureManager::GetCurrentFacGammaIndex() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::GetCurrentFacGammaIndex);
}

void PictureManager::SetFacGammaTableByIndex(int8_t u8Index) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetFacGammaTableByIndex, u8Index);
}

int32_t PictureManager::GetCurrentFacDLCCurveIndex() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::GetCurrentFacDLCCurveIndex);
}

void PictureManager::SetFacDLCCurveByIndex(int8_t u8Index) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetFacDLCCurveByIndex, u8Index);
}

bool PictureManager::GetDLCOnOff() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetDLCOnOff);
}

// Returned as int32_t while SetDither takes int8_t, so only values from -128 to 127 can be written
// back unchanged.
int32_t PictureManager::GetDither() {
    return lumo::forwardOr(0, mPictureManager.get(), &IPictureManager::GetDither);
}

void PictureManager::SetDither(int8_t u8Dither) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetDither, u8Dither);
}

void PictureManager::setFacTestPatternColor(int8_t u8MuteColor) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setFacTestPatternColor, u8MuteColor);
}

// The pointer goes down without an element count, so the caller must size the array by agreement
// with the implementation. The same goes for the three SetFacColorSpace methods.
void PictureManager::GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::GetFacColorSpaceRegValue,
                    u32ColorSpaceSetting, bEnable);
}

void PictureManager::SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetFacColorSpace_Brightness,
                    u32ColorSpaceBrightness);
}

void PictureManager::SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetFacColorSpace_Hue,
                    u32ColorSpaceHue);
}

void PictureManager::SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::SetFacColorSpace_Saturation,
                    u32ColorSpaceSaturation);
}

// Zero is both a possible reading and the answer without an interface, so it does not prove that
// the service was reached.
uint8_t PictureManager::getScalerMotion() {
    return lumo::forwardOr(uint8_t(0), mPictureManager.get(), &IPictureManager::getScalerMotion);
}

bool PictureManager::isSupportedZoom() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::isSupportedZoom);
}

bool PictureManager::setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setxvYCCEnable, bEnable,
                           u8xvYCCmode);
}

// Width comes before height here, whereas the crop and display window calls forward height first.
bool PictureManager::setOsdResolution(int32_t width, int32_t height) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setOsdResolution, width,
                           height);
}

// The lock is not counted or recorded in this class. Two locks followed by one unlock are simply
// three forwarded requests, and their combined effect is up to the implementation.
bool PictureManager::lockOutputTiming(int32_t eOutputTiming) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::lockOutputTiming,
                           eOutputTiming);
}

bool PictureManager::unlockOutputTiming() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::unlockOutputTiming);
}

// u16ListSize tells how many entries pTimingInfoList has room for and must not exceed the real
// array. It is an int16_t, so the largest size that can be given is 32767. A return of 0 leaves
// the caller with no entries to read.
int16_t PictureManager::GetSupportedTimingList(St_Timing_Info* pTimingInfoList,
                                               int16_t u16ListSize) {
    return lumo::forwardOr(int16_t(0), mPictureManager.get(),
                           &IPictureManager::GetSupportedTimingList, pTimingInfoList, u16ListSize);
}

// Call this first to size the array for GetSupportedTimingList. The count may be 0, also when
// there is no interface, so be ready for an empty list.
int16_t PictureManager::GetSupportedTimingListCount() {
    return lumo::forwardOr(int16_t(0), mPictureManager.get(),
                           &IPictureManager::GetSupportedTimingListCount);
}

uint16_t PictureManager::getCurrentTimingId() {
    return lumo::forwardOr(uint16_t(0), mPictureManager.get(),
                           &IPictureManager::getCurrentTimingId);
}

// The level comes back through pLevel, which holds a result only when true is returned. The window
// number selects what is asked about and is not validated here.
bool PictureManager::getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getHdrLevel, pLevel,
                           eWin);
}

bool PictureManager::setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setHdrLevel, enlevel,
                           eWin);
}

// A false answer can mean that detection is off or that there was no interface; unlike
// getHdrLevel, there is no second output to separate a value from success.
bool PictureManager::getAutoDetectHdrLevel(int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getAutoDetectHdrLevel,
                           eWin);
}

bool PictureManager::setAutoDetectHdrLevel(bool bAuto, int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setAutoDetectHdrLevel,
                           bAuto, eWin);
}

bool PictureManager::IsHdrEnable(int32_t eWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::IsHdrEnable, eWin);
}

// The parcels pass through unread, so their layout is a contract between the caller and the
// implementation. With no interface reply stays as it was; check the bool before reading from it.
bool PictureManager::getHdrAttributes(const Parcel& data, Parcel* reply) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getHdrAttributes, data,
                           reply);
}

// Takes a reply parcel like the getter, so the caller must supply one even when only the bool is
// of interest.
bool PictureManager::setHdrAttributes(const Parcel& data, Parcel* reply) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setHdrAttributes, data,
                           reply);
}

// The default must be a whole structure because the result is returned by value. Both of its
// fields are 0 then, and there is no bool to show that the service was not asked.
ST_ULTRA_BLACK_WHITE PictureManager::getUltraBlackWhite() {
    return lumo::forwardOr(ST_ULTRA_BLACK_WHITE{0, 0}, mPictureManager.get(),
                           &IPictureManager::getUltraBlackWhite);
}

bool PictureManager::setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setUltraBlackWhite,
                           stUltraBlackWhite);
}

// Two outputs share one bool: with no interface it is false and neither u8DemoMode nor bReverse
// has been written.
bool PictureManager::GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::GetMfcDemoMode,
                           u8DemoMode, bReverse);
}

bool PictureManager::SetMfcDemoMode(int8_t u8DemoMode, bool bReverse) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::SetMfcDemoMode,
                           u8DemoMode, bReverse);
}

int8_t PictureManager::GetMfcLevel() {
    return lumo::forwardOr(int8_t(0), mPictureManager.get(), &IPictureManager::GetMfcLevel);
}

bool PictureManager::SetMfcLevel(int8_t u8MfcLevel) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::SetMfcLevel, u8MfcLevel);
}

// Zero can be read as no delay, which is also what a caller gets when there is no interface to
// ask.
uint16_t PictureManager::getPQDelayTime(int32_t eWin) {
    return lumo::forwardOr(uint16_t(0), mPictureManager.get(), &IPictureManager::getPQDelayTime,
                           eWin);
}

// Type and window together select the setting, here and in setPqStatus and resetPq. Use the same
// pair in all three to read, change and reset one thing.
bool PictureManager::getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getPqStatus, enType,
                           u32WinId, pu8Status);
}

bool PictureManager::setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setPqStatus, enType,
                           u32WinId, u8Status);
}

bool PictureManager::resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::resetPq, enType,
                           u32WinId);
}

// pstInfo is the only argument, so anything the implementation needs to know about the wanted
// range must already be in the structure. The caller fills it before the call and reads it after
// true.
bool PictureManager::getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getPqRange, pstInfo);
}

// Writes a single item, named by model and item together.
bool PictureManager::setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem,
                                uint32_t u32WinId, int32_t s32Value) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setPqValue, enModel,
                           enModelItem, u32WinId, s32Value);
}

// Has no item argument, unlike setPqValue: it takes a buffer and its length for the model as a
// whole. The length is a uint8_t, so a buffer of 300 entries would be announced as 44.
bool PictureManager::getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                                uint8_t u8Length) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getPqValue, enModel,
                           u32WinId, ps32Value, u8Length);
}

// The value comes first, then the colour type, then the HSB type. Being a uint8_t, it ranges from
// 0 to 255.
bool PictureManager::setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                                     EN_LUMO_HSB_TYPE enHsbType) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setAdvanceColor, u8Value,
                           enColorType, enHsbType);
}

bool PictureManager::setAdvanceColorEnable(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setAdvanceColorEnable,
                           bEnable);
}

// Reads into an array of uint16_t although the setter takes one uint8_t, so a value read here may
// need narrowing before it can be written back. u8Length must not exceed the array's size.
bool PictureManager::getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length,
                                     EN_LUMO_HSB_TYPE enHsbType) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getAdvanceColor,
                           pu16advColor, u8Length, enHsbType);
}

// The return value tells whether the query worked; the state itself is in *pbEnable. Testing only
// the return value would confuse a disabled feature with a failed query.
bool PictureManager::getAdvanceColorEnable(bool* pbEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getAdvanceColorEnable,
                           pbEnable);
}

bool PictureManager::getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting) {
    return lumo::forwardOr(false, mPictureManager.get(),
                           &IPictureManager::getAdvanceColorIniSetting, pstColorSetting);
}

bool PictureManager::resetAdvanceColor() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::resetAdvanceColor);
}

// Changes one value for one colour table. No entry is named in the arguments; setIrePattern is a
// separate call that takes an IRE type, and nothing here ties the two together.
bool PictureManager::setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setGamma, u8Value,
                           enColor);
}

bool PictureManager::setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setIrePattern, enIre);
}

bool PictureManager::setGammaEnable(bool bEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setGammaEnable, bEnable);
}

// Follows the pattern of getAdvanceColor: a uint16_t buffer, its length of at most 255, and a
// selector. The contents count only when true is returned.
bool PictureManager::getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length,
                              EN_LUMO_GAMMATABLE_TYPE enColor) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getGamma,
                           pu16GammaFactor, u8Length, enColor);
}

// As in getAdvanceColorEnable, the bool result is success and *pbEnable is the state.
bool PictureManager::getGammaEnable(bool* pbEnable) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getGammaEnable,
                           pbEnable);
}

bool PictureManager::getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getGammaIniSetting,
                           pstIreSetting);
}

// Takes no colour argument, so a reset cannot be limited to one table from here.
bool PictureManager::resetGamma() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::resetGamma);
}

// Both outputs need valid storage, even if the caller wants just one of them. The index and the
// supported count are usable only after true.
bool PictureManager::getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount,
                                 int32_t enWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getSwdrInfo,
                           pu16SwdrIndex, pu16SupportedCount, enWin);
}

// The index is forwarded without being compared with the count from getSwdrInfo, so the caller
// does that check for the same window.
bool PictureManager::setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setSwdrLevel,
                           u16SwdrIndex, enWin);
}

// Returns the index through the pointer, leaving the bool for success. That keeps index 0 distinct
// from a missing interface, which a plain return value with a default of 0 could not do.
bool PictureManager::getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::getSwdrLevel,
                           pu16SwdrIndex, enWin);
}

}  // namespace android
