#include <picturemanager/IPictureManager.h>

#include <tuple>

#include <common/LumoWire.h>

namespace android {

namespace {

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
    PICTURE_SetPictureModeBrightness1 = 33,
    PICTURE_SetPictureModeBrightness2 = 34,
    PICTURE_setPictureModeColor = 35,
    PICTURE_setPictureModeContrast = 36,
    PICTURE_setPictureModeSharpness = 37,
    PICTURE_setPictureModeTint = 38,
    PICTURE_SetPictureModeInputSource = 39,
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

// ---- proxy ----

BpPictureManager::BpPictureManager(const sp<IBinder>& impl) : BpInterface<IPictureManager>(impl) {}

void BpPictureManager::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

void BpPictureManager::disableOverScan() {
    lumo::call(remote(), descriptor, PICTURE_DISABLEOVERSCAN);
}

void BpPictureManager::disableWindow() { lumo::call(remote(), descriptor, PICTURE_DISABLEWINDOW); }

void BpPictureManager::enableOverScan() {
    lumo::call(remote(), descriptor, PICTURE_ENABLEOVERSCAN);
}

void BpPictureManager::enableWindow() { lumo::call(remote(), descriptor, PICTURE_ENABLEWINDOW); }

bool BpPictureManager::freezeImage() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_FreezeImage);
}

void BpPictureManager::getPanelWidthHeight(PanelProperty& property) {
    lumo::Transaction t(remote(), descriptor, PICTURE_GetPanelWidthHeight);
    t.send();
    t.readInto(property.width, property.height);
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

void BpPictureManager::setAspectRatio(int32_t enAspectRatioTYpe) {
    lumo::call(remote(), descriptor, PICTURE_SETASPECTRATIO, enAspectRatioTYpe);
}

int32_t BpPictureManager::getAspectRatio() {
    return lumo::call<int32_t>(remote(), descriptor, PICTURE_GETASPECTRATIO);
}

void BpPictureManager::setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    lumo::call(remote(), descriptor, PICTURE_SetCropWindow, h, w, y, x);
}

void BpPictureManager::setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    lumo::call(remote(), descriptor, PICTURE_SetDisplayWindow, h, w, y, x);
}

void BpPictureManager::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    lumo::call(remote(), descriptor, PICTURE_SetOverScan, bottom, top, right, left);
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

bool BpPictureManager::disableOsdWindow(int32_t win) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_disableOsdWindow, win);
}

bool BpPictureManager::disableAllOsdWindow() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_disableAllOsdWindow);
}

bool BpPictureManager::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                    uint16_t u16StartY, uint16_t u16Height) {
    return lumo::call<bool>(remote(), descriptor, PICTURE_setOsdWindow, win, u16StartX, u16Width,
                            u16StartY, u16Height);
}

bool BpPictureManager::moveWindow() {
    return lumo::call<bool>(remote(), descriptor, PICTURE_moveWindow);
}

IMPLEMENT_META_INTERFACE(PictureManager, "tarvo.IPictureManager");

// ---- stub ----

status_t BnPictureManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                      uint32_t flags) {
    switch (code) {
        case DISCONNECT: return lumo::serve(descriptor, data, reply, [this] { disconnect(); });
        case PICTURE_DISABLEOVERSCAN:
            return lumo::serve(descriptor, data, reply, [this] { disableOverScan(); });
        case PICTURE_DISABLEWINDOW:
            return lumo::serve(descriptor, data, reply, [this] { disableWindow(); });
        case PICTURE_ENABLEOVERSCAN:
            return lumo::serve(descriptor, data, reply, [this] { enableOverScan(); });
        case PICTURE_ENABLEWINDOW:
            return lumo::serve(descriptor, data, reply, [this] { enableWindow(); });
        case PICTURE_FreezeImage:
            return lumo::serve(descriptor, data, reply, [this] { return freezeImage(); });
        case PICTURE_GetPanelWidthHeight:
            return lumo::serve(descriptor, data, reply, [this] {
                PanelProperty property = {0, 0};
                getPanelWidthHeight(property);
                return std::make_tuple(property.width, property.height);
            });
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
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t type) { setAspectRatio(type); });
        case PICTURE_GETASPECTRATIO:
            return lumo::serve(descriptor, data, reply, [this] { return getAspectRatio(); });
        case PICTURE_SetCropWindow:
            return lumo::serve(
                descriptor, data, reply,
                [this](int32_t h, int32_t w, int32_t y, int32_t x) { setCropWindow(h, w, y, x); });
        case PICTURE_SetDisplayWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t h, int32_t w, int32_t y, int32_t x) {
                                   setDisplayWindow(h, w, y, x);
                               });
        case PICTURE_SetOverScan:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t bottom, int32_t top, int32_t right, int32_t left) {
                                   setOverscan(bottom, top, right, left);
                               });
        case PICTURE_setWindowInvisible:
            return lumo::serve(descriptor, data, reply, [this] { setWindowInvisible(); });
        case PICTURE_setWindowVisible:
            return lumo::serve(descriptor, data, reply, [this] { setWindowVisible(); });
        case PICTURE_UnFreezeImage:
            return lumo::serve(descriptor, data, reply, [this] { return unFreezeImage(); });
        case PICTURE_disableOsdWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t win) { return disableOsdWindow(win); });
        case PICTURE_disableAllOsdWindow:
            return lumo::serve(descriptor, data, reply, [this] { return disableAllOsdWindow(); });
        case PICTURE_setOsdWindow:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t win, uint16_t startX, uint16_t width, uint16_t startY,
                                      uint16_t height) {
                                   return setOsdWindow(win, startX, width, startY, height);
                               });
        case PICTURE_moveWindow:
            return lumo::serve(descriptor, data, reply, [this] { return moveWindow(); });
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
