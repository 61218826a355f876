// The picture facade over the shared pattern: texts, the operation rule and
// its defaults, window unpacking, events, death and destruction.
#include <atomic>
#include <functional>
#include <thread>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "PictureDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

class PictureFacade : public ::testing::Test {
protected:
    void SetUp() override {
        service = new ServiceDouble();
        published = new WireTap(service);
        lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
            ++lookups;
            if (name != String16("tarvo.PictureManager") || !publish) return nullptr;
            return published;
        });
    }
    void TearDown() override {
        published->kill();
        lumo::setServiceFinder(nullptr);
    }
    sp<PictureManager> connected() {
        sp<PictureManager> pm = PictureManager::connect();
        EXPECT_NE(pm, nullptr);
        return pm;
    }

    sp<ServiceDouble> service;
    sp<WireTap> published;
    std::atomic<int> lookups{0};
    bool publish = true;
};

TEST_F(PictureFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(PictureManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "PictureManager", "PictureService not published, waiting...\n"),
        2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "PictureManager", "Can't get tarvo.Picture service!\n"),
              1u);
    publish = true;
    EXPECT_NE(PictureManager::connect(), nullptr);
}

struct FacadeRow {
    const char* name;
    int32_t answer;
    std::function<void(PictureManager&)> connectedCall;
    std::function<void(PictureManager&)> defaultCall;
};

TEST_F(PictureFacade, EveryOperationForwardsOrGivesItsDefault) {
    const VideoWindowType win{1080, 1920, 10, 20};
    const FacadeRow rows[] = {
        {"disableWindow", 0, [](PictureManager& p) { p.disableWindow(); },
         [](PictureManager& p) { p.disableWindow(); }},
        {"enableWindow", 0, [](PictureManager& p) { p.enableWindow(); },
         [](PictureManager& p) { p.enableWindow(); }},
        {"scaleWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.scaleWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.scaleWindow()); }},
        {"selectWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.selectWindow(1)); },
         [](PictureManager& p) { EXPECT_FALSE(p.selectWindow(1)); }},
        {"moveWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.moveWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.moveWindow()); }},
        {"setWindowInvisible", 0, [](PictureManager& p) { p.setWindowInvisible(); },
         [](PictureManager& p) { p.setWindowInvisible(); }},
        {"setWindowVisible", 0, [](PictureManager& p) { p.setWindowVisible(); },
         [](PictureManager& p) { p.setWindowVisible(); }},
        {"setCropWindow", 0, [&](PictureManager& p) { p.setCropWindow(win); },
         [&](PictureManager& p) { p.setCropWindow(win); }},
        {"setDisplayWindow", 0, [&](PictureManager& p) { p.setDisplayWindow(win); },
         [&](PictureManager& p) { p.setDisplayWindow(win); }},
        {"disableOverScan", 0, [](PictureManager& p) { p.disableOverScan(); },
         [](PictureManager& p) { p.disableOverScan(); }},
        {"enableOverScan", 0, [](PictureManager& p) { p.enableOverScan(); },
         [](PictureManager& p) { p.enableOverScan(); }},
        {"isOverscanEnabled", 1, [](PictureManager& p) { EXPECT_TRUE(p.isOverscanEnabled()); },
         [](PictureManager& p) { EXPECT_FALSE(p.isOverscanEnabled()); }},
        {"setOverscan", 0, [](PictureManager& p) { p.setOverscan(1, 2, 3, 4); },
         [](PictureManager& p) { p.setOverscan(1, 2, 3, 4); }},
        {"setAspectRatio", 0, [](PictureManager& p) { p.setAspectRatio(2); },
         [](PictureManager& p) { p.setAspectRatio(2); }},
        {"getAspectRatio", 0, [](PictureManager& p) { EXPECT_EQ(p.getAspectRatio(), 0); },
         [](PictureManager& p) { EXPECT_EQ(p.getAspectRatio(), -1); }},
        {"freezeImage", 1, [](PictureManager& p) { EXPECT_TRUE(p.freezeImage()); },
         [](PictureManager& p) { EXPECT_FALSE(p.freezeImage()); }},
        {"unFreezeImage", 1, [](PictureManager& p) { EXPECT_TRUE(p.unFreezeImage()); },
         [](PictureManager& p) { EXPECT_FALSE(p.unFreezeImage()); }},
        {"IsImageFreezed", 1, [](PictureManager& p) { EXPECT_TRUE(p.IsImageFreezed()); },
         [](PictureManager& p) { EXPECT_FALSE(p.IsImageFreezed()); }},
        {"getPanelWidthHeight", 0,
         [](PictureManager& p) {
             PanelProperty panel{7, 7};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 0u);
         },
         [](PictureManager& p) {
             PanelProperty panel{7, 8};
             p.getPanelWidthHeight(panel);
             EXPECT_EQ(panel.width, 7u);
             EXPECT_EQ(panel.height, 8u);
         }},
        {"disableOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.disableOsdWindow(1)); },
         [](PictureManager& p) { EXPECT_FALSE(p.disableOsdWindow(1)); }},
        {"disableAllOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.disableAllOsdWindow()); },
         [](PictureManager& p) { EXPECT_FALSE(p.disableAllOsdWindow()); }},
        {"setOsdWindow", 1, [](PictureManager& p) { EXPECT_TRUE(p.setOsdWindow(0, 1, 2, 3, 4)); },
         [](PictureManager& p) { EXPECT_FALSE(p.setOsdWindow(0, 1, 2, 3, 4)); }},
    };
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<PictureOpsDouble> ops = service->ops[0];
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        ops->answer = row.answer;
        ops->op.clear();
        row.connectedCall(*pm);
        EXPECT_EQ(ops->op, row.name);
    }
    pm->disconnect();
    int before = ops->calls;
    size_t sent = service->taps[0]->callCount();
    for (const FacadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.defaultCall(*pm);
    }
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(service->taps[0]->callCount(), sent) << "defaults come without a transaction";
}

// The remaining operations: each forwards to its own operation when
// connected; without an interface it answers its default and leaves every
// out-value as it was. Each call returns its result, then its out-values.
using V = std::vector<int64_t>;

struct DefaultRow {
    const char* name;
    std::function<V(PictureManager&)> call;
    V whenNotConnected;
};

TEST_F(PictureFacade, PictureOperationsForwardOrAnswerTheirDefaults) {
    const DefaultRow rows[] = {
        {"disableDlc",
         [](PictureManager& p) {
             p.disableDlc();
             return V{};
         },
         {}},
        {"enableDlc",
         [](PictureManager& p) {
             p.enableDlc();
             return V{};
         },
         {}},
        {"getBacklight",
         [](PictureManager& p) {
             auto r = p.getBacklight();
             return V{r};
         },
         {-1}},
        {"getBacklightMaxValue",
         [](PictureManager& p) {
             auto r = p.getBacklightMaxValue();
             return V{r};
         },
         {-1}},
        {"getBacklightMinValue",
         [](PictureManager& p) {
             auto r = p.getBacklightMinValue();
             return V{r};
         },
         {-1}},
        {"getDemoMode",
         [](PictureManager& p) {
             auto r = p.getDemoMode();
             return V{r};
         },
         {0}},
        {"getDynamicContrastCurve",
         [](PictureManager& p) {
             int32_t outCurve[48] = {7};
             auto r = p.getDynamicContrastCurve(outCurve);
             return V{r, outCurve[0]};
         },
         {0, 7}},
        {"getDlcAverageLuma",
         [](PictureManager& p) {
             auto r = p.getDlcAverageLuma();
             return V{r};
         },
         {0}},
        {"setBacklight",
         [](PictureManager& p) {
             p.setBacklight(1);
             return V{};
         },
         {}},
        {"setColorTemperature",
         [](PictureManager& p) {
             PQL_COLOR_TEMP_DATA t{};
             p.setColorTemperature(t);
             return V{};
         },
         {}},
        {"setColorTemperatureEX",
         [](PictureManager& p) {
             PQL_COLOR_TEMPEX_DATA t{};
             p.setColorTemperatureEX(t);
             return V{};
         },
         {}},
        {"setDemoMode",
         [](PictureManager& p) {
             p.setDemoMode(1);
             return V{};
         },
         {}},
        {"setDynamicContrastCurve",
         [](PictureManager& p) {
             int32_t normalCurve[48] = {7};
             int32_t lightCurve[48] = {7};
             int32_t darkCurve[48] = {7};
             p.setDynamicContrastCurve(normalCurve, lightCurve, darkCurve);
             return V{normalCurve[0], lightCurve[0], darkCurve[0]};
         },
         {7, 7, 7}},
        {"setFilm",
         [](PictureManager& p) {
             p.setFilm(1);
             return V{};
         },
         {}},
        {"setMfc",
         [](PictureManager& p) {
             p.setMfc(E_MFC_LOW);
             return V{};
         },
         {}},
        {"setMpegNoiseReduction",
         [](PictureManager& p) {
             auto r = p.setMpegNoiseReduction(1);
             return V{r};
         },
         {0}},
        {"setNoiseReduction",
         [](PictureManager& p) {
             auto r = p.setNoiseReduction(1);
             return V{r};
         },
         {0}},
        {"setOutputPattern",
         [](PictureManager& p) {
             p.setOutputPattern(true, 1, 1, 1);
             return V{};
         },
         {}},
        {"setPictureModeBrightness",
         [](PictureManager& p) {
             p.setPictureModeBrightness(1);
             return V{};
         },
         {}},
        {"setPictureModeBrightness",
         [](PictureManager& p) {
             p.setPictureModeBrightness(1, 1);
             return V{};
         },
         {}},
        {"GetPictureModeBrightness",
         [](PictureManager& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeBrightness(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeColor",
         [](PictureManager& p) {
             p.setPictureModeColor(1);
             return V{};
         },
         {}},
        {"GetPictureModeSaturation",
         [](PictureManager& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeSaturation(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeContrast",
         [](PictureManager& p) {
             p.setPictureModeContrast(1);
             return V{};
         },
         {}},
        {"GetPictureModeContrast",
         [](PictureManager& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeContrast(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeSharpness",
         [](PictureManager& p) {
             p.setPictureModeSharpness(1);
             return V{};
         },
         {}},
        {"GetPictureModeSharpness",
         [](PictureManager& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeSharpness(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeTint",
         [](PictureManager& p) {
             p.setPictureModeTint(1);
             return V{};
         },
         {}},
        {"GetPictureModeHue",
         [](PictureManager& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeHue(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeInputSource",
         [](PictureManager& p) {
             p.setPictureModeInputSource(1);
             return V{};
         },
         {}},
        {"setDebugMode",
         [](PictureManager& p) {
             p.setDebugMode(true);
             return V{};
         },
         {}},
        {"setColorRange",
         [](PictureManager& p) {
             p.setColorRange(true);
             return V{};
         },
         {}},
        {"getCustomerPqRuleNumber",
         [](PictureManager& p) {
             auto r = p.getCustomerPqRuleNumber();
             return V{r};
         },
         {0}},
        {"getStatusNumberByCustomerPqRule",
         [](PictureManager& p) {
             auto r = p.getStatusNumberByCustomerPqRule(1);
             return V{r};
         },
         {0}},
        {"setStatusByCustomerPqRule",
         [](PictureManager& p) {
             auto r = p.setStatusByCustomerPqRule(1, 1);
             return V{r};
         },
         {0}},
        {"enableBacklight",
         [](PictureManager& p) {
             p.enableBacklight();
             return V{};
         },
         {}},
        {"disableBacklight",
         [](PictureManager& p) {
             p.disableBacklight();
             return V{};
         },
         {}},
        {"generateTestPattern",
         [](PictureManager& p) {
             int32_t para[1] = {0};
             p.generateTestPattern(ZELT_PATTERN_MODE, 1, para);
             return V{};
         },
         {}},
        {"getDlcLumArray",
         [](PictureManager& p) {
             int32_t pArray[48] = {7};
             p.getDlcLumArray(pArray, 1);
             return V{pArray[0]};
         },
         {7}},
        {"getDlcLumAverageTemporary",
         [](PictureManager& p) {
             auto r = p.getDlcLumAverageTemporary();
             return V{r};
         },
         {0}},
        {"getDlcLumTotalCount",
         [](PictureManager& p) {
             auto r = p.getDlcLumTotalCount();
             return V{r};
         },
         {0}},
        {"getPixelRgb",
         [](PictureManager& p) {
             GET_RGB_DATA rgb = {7, 7, 7};
             p.getPixelRgb(1, 1, 1, 1, rgb);
             return V{rgb.u32r};
         },
         {7}},
        {"getPixelInfo",
         [](PictureManager& p) {
             Screen_Pixel_Info info{};
             info.u16XEnd = 7;
             auto r = p.getPixelInfo(&info);
             return V{r, info.u16XEnd};
         },
         {0, 7}},
        {"switchDlcCurve",
         [](PictureManager& p) {
             auto r = p.switchDlcCurve(1);
             return V{r};
         },
         {0}},
        {"setSwingLevel",
         [](PictureManager& p) {
             auto r = p.setSwingLevel(1);
             return V{r};
         },
         {0}},
        {"getDlcHistogramMax",
         [](PictureManager& p) {
             auto r = p.getDlcHistogramMax();
             return V{r};
         },
         {-1}},
        {"getDlcHistogramMin",
         [](PictureManager& p) {
             auto r = p.getDlcHistogramMin();
             return V{r};
         },
         {-1}},
        {"forceFreerun",
         [](PictureManager& p) {
             auto r = p.forceFreerun(true, true);
             return V{r};
         },
         {0}},
        {"setLocalDimmingMode",
         [](PictureManager& p) {
             auto r = p.setLocalDimmingMode(1);
             return V{r};
         },
         {0}},
        {"setLocalDimmingBrightLevel",
         [](PictureManager& p) {
             auto r = p.setLocalDimmingBrightLevel(1);
             return V{r};
         },
         {0}},
        {"turnOffLocalDimmingBacklight",
         [](PictureManager& p) {
             auto r = p.turnOffLocalDimmingBacklight(true);
             return V{r};
         },
         {0}},
        {"setResolution",
         [](PictureManager& p) {
             p.setResolution(1);
             return V{};
         },
         {}},
        {"getResolution",
         [](PictureManager& p) {
             auto r = p.getResolution();
             return V{r};
         },
         {0}},
        {"setReproduceRate",
         [](PictureManager& p) {
             p.setReproduceRate(1);
             return V{};
         },
         {}},
        {"getReproduceRate",
         [](PictureManager& p) {
             auto r = p.getReproduceRate();
             return V{r};
         },
         {0}},
        {"enter4K2KMode",
         [](PictureManager& p) {
             auto r = p.enter4K2KMode(true);
             return V{r};
         },
         {0}},
        {"lock4K2KMode",
         [](PictureManager& p) {
             p.lock4K2KMode(true);
             return V{};
         },
         {}},
        {"get4K2KMode",
         [](PictureManager& p) {
             auto r = p.get4K2KMode();
             return V{r};
         },
         {0}},
        {"set4K2KMode",
         [](PictureManager& p) {
             auto r = p.set4K2KMode(1, 1);
             return V{r};
         },
         {0}},
        {"is4K2KMode",
         [](PictureManager& p) {
             auto r = p.is4K2KMode(true);
             return V{r};
         },
         {0}},
        {"is3DTVPlugedIn",
         [](PictureManager& p) {
             auto r = p.is3DTVPlugedIn();
             return V{r};
         },
         {0}},
        {"setUltraClear",
         [](PictureManager& p) {
             auto r = p.setUltraClear(true);
             return V{r};
         },
         {0}},
        {"autoHDMIColorRange",
         [](PictureManager& p) {
             auto r = p.autoHDMIColorRange();
             return V{r};
         },
         {0}},
        {"getHDMIColorFormat",
         [](PictureManager& p) {
             auto r = p.getHDMIColorFormat();
             return V{r};
         },
         {0}},
        {"disableAllDualWinMode",
         [](PictureManager& p) {
             auto r = p.disableAllDualWinMode();
             return V{r};
         },
         {0}},
        {"EnableVideoOut",
         [](PictureManager& p) {
             p.EnableVideoOut(true);
             return V{};
         },
         {}},
        {"setHLinearScaling",
         [](PictureManager& p) {
             auto r = p.setHLinearScaling(true, true, 1);
             return V{r};
         },
         {0}},
        {"setMEMCMode",
         [](PictureManager& p) {
             auto r = p.setMEMCMode(String8("x"));
             return V{r};
         },
         {0}},
        {"setScalerGammaByIndex",
         [](PictureManager& p) {
             p.setScalerGammaByIndex(1);
             return V{};
         },
         {}},
        {"enableXvyccCompensation",
         [](PictureManager& p) {
             auto r = p.enableXvyccCompensation(true, 1);
             return V{r};
         },
         {0}},
        {"keepScalerOutput4k2k",
         [](PictureManager& p) {
             auto r = p.keepScalerOutput4k2k(true);
             return V{r};
         },
         {0}},
        {"setHdmiPc",
         [](PictureManager& p) {
             auto r = p.setHdmiPc(true);
             return V{r};
         },
         {0}},
        {"getHdmiPc",
         [](PictureManager& p) {
             auto r = p.getHdmiPc();
             return V{r};
         },
         {0}},
        {"panelInitial",
         [](PictureManager& p) {
             auto r = p.panelInitial(String8("x"));
             return V{r};
         },
         {0}},
        {"setGammaParameter",
         [](PictureManager& p) {
             auto r = p.setGammaParameter(1, 1);
             return V{r};
         },
         {0}},
        {"calGammaTable",
         [](PictureManager& p) {
             GAMMA_TABLE table{};
             auto r = p.calGammaTable(&table, 1);
             return V{r};
         },
         {0}},
        {"setScalerGammaTable",
         [](PictureManager& p) {
             GAMMA_TABLE table{};
             auto r = p.setScalerGammaTable(&table);
             return V{r};
         },
         {0}},
        {"SetGammaOnOff",
         [](PictureManager& p) {
             p.SetGammaOnOff(true);
             return V{};
         },
         {}},
        {"GetGammaOnOff",
         [](PictureManager& p) {
             auto r = p.GetGammaOnOff();
             return V{r};
         },
         {0}},
        {"GetCurrentFacGammaIndex",
         [](PictureManager& p) {
             auto r = p.GetCurrentFacGammaIndex();
             return V{r};
         },
         {0}},
        {"SetFacGammaTableByIndex",
         [](PictureManager& p) {
             p.SetFacGammaTableByIndex(1);
             return V{};
         },
         {}},
        {"GetCurrentFacDLCCurveIndex",
         [](PictureManager& p) {
             auto r = p.GetCurrentFacDLCCurveIndex();
             return V{r};
         },
         {0}},
        {"SetFacDLCCurveByIndex",
         [](PictureManager& p) {
             p.SetFacDLCCurveByIndex(1);
             return V{};
         },
         {}},
        {"GetDLCOnOff",
         [](PictureManager& p) {
             auto r = p.GetDLCOnOff();
             return V{r};
         },
         {0}},
        {"GetDither",
         [](PictureManager& p) {
             auto r = p.GetDither();
             return V{r};
         },
         {0}},
        {"SetDither",
         [](PictureManager& p) {
             p.SetDither(1);
             return V{};
         },
         {}},
        {"setFacTestPatternColor",
         [](PictureManager& p) {
             p.setFacTestPatternColor(1);
             return V{};
         },
         {}},
        {"GetFacColorSpaceRegValue",
         [](PictureManager& p) {
             int32_t u32ColorSpaceSetting[48] = {7};
             p.GetFacColorSpaceRegValue(u32ColorSpaceSetting, true);
             return V{u32ColorSpaceSetting[0]};
         },
         {7}},
        {"SetFacColorSpace_Brightness",
         [](PictureManager& p) {
             int32_t u32ColorSpaceBrightness[48] = {7};
             p.SetFacColorSpace_Brightness(u32ColorSpaceBrightness);
             return V{u32ColorSpaceBrightness[0]};
         },
         {7}},
        {"SetFacColorSpace_Hue",
         [](PictureManager& p) {
             int32_t u32ColorSpaceHue[48] = {7};
             p.SetFacColorSpace_Hue(u32ColorSpaceHue);
             return V{u32ColorSpaceHue[0]};
         },
         {7}},
        {"SetFacColorSpace_Saturation",
         [](PictureManager& p) {
             int32_t u32ColorSpaceSaturation[48] = {7};
             p.SetFacColorSpace_Saturation(u32ColorSpaceSaturation);
             return V{u32ColorSpaceSaturation[0]};
         },
         {7}},
        {"getScalerMotion",
         [](PictureManager& p) {
             auto r = p.getScalerMotion();
             return V{r};
         },
         {0}},
        {"isSupportedZoom",
         [](PictureManager& p) {
             auto r = p.isSupportedZoom();
             return V{r};
         },
         {0}},
        {"setxvYCCEnable",
         [](PictureManager& p) {
             auto r = p.setxvYCCEnable(true, 1);
             return V{r};
         },
         {0}},
        {"setOsdResolution",
         [](PictureManager& p) {
             auto r = p.setOsdResolution(1, 1);
             return V{r};
         },
         {0}},
        {"lockOutputTiming",
         [](PictureManager& p) {
             auto r = p.lockOutputTiming(1);
             return V{r};
         },
         {0}},
        {"unlockOutputTiming",
         [](PictureManager& p) {
             auto r = p.unlockOutputTiming();
             return V{r};
         },
         {0}},
        {"GetSupportedTimingList",
         [](PictureManager& p) {
             St_Timing_Info list[1] = {{7, 7, 7, true, 7}};
             auto r = p.GetSupportedTimingList(list, 1);
             return V{r, list[0].u16TimingID};
         },
         {0, 7}},
        {"GetSupportedTimingListCount",
         [](PictureManager& p) {
             auto r = p.GetSupportedTimingListCount();
             return V{r};
         },
         {0}},
        {"getCurrentTimingId",
         [](PictureManager& p) {
             auto r = p.getCurrentTimingId();
             return V{r};
         },
         {0}},
        {"getHdrLevel",
         [](PictureManager& p) {
             E_HDR_LEVEL pLevel = E_HDR_MIDDLE;
             auto r = p.getHdrLevel(&pLevel, 1);
             return V{r, pLevel};
         },
         {0, 1}},
        {"setHdrLevel",
         [](PictureManager& p) {
             auto r = p.setHdrLevel(E_HDR_HIGH, 1);
             return V{r};
         },
         {0}},
        {"getAutoDetectHdrLevel",
         [](PictureManager& p) {
             auto r = p.getAutoDetectHdrLevel(1);
             return V{r};
         },
         {0}},
        {"setAutoDetectHdrLevel",
         [](PictureManager& p) {
             auto r = p.setAutoDetectHdrLevel(true, 1);
             return V{r};
         },
         {0}},
        {"IsHdrEnable",
         [](PictureManager& p) {
             auto r = p.IsHdrEnable(1);
             return V{r};
         },
         {0}},
        {"getHdrAttributes",
         [](PictureManager& p) {
             Parcel in, out;
             in.writeInterfaceToken(IPictureManager::descriptor);
             auto r = p.getHdrAttributes(in, &out);
             return V{r};
         },
         {0}},
        {"setHdrAttributes",
         [](PictureManager& p) {
             Parcel in, out;
             in.writeInterfaceToken(IPictureManager::descriptor);
             auto r = p.setHdrAttributes(in, &out);
             return V{r};
         },
         {0}},
        {"getUltraBlackWhite",
         [](PictureManager& p) {
             ST_ULTRA_BLACK_WHITE bw = p.getUltraBlackWhite();
             return V{bw.u8UltraBlackLevel, bw.u8UltraWhiteLevel};
         },
         {0, 0}},
        {"setUltraBlackWhite",
         [](PictureManager& p) {
             auto r = p.setUltraBlackWhite(ST_ULTRA_BLACK_WHITE{1, 2});
             return V{r};
         },
         {0}},
        {"GetMfcDemoMode",
         [](PictureManager& p) {
             int8_t u8DemoMode = 7;
             bool bReverse = true;
             auto r = p.GetMfcDemoMode(&u8DemoMode, &bReverse);
             return V{r, u8DemoMode, bReverse};
         },
         {0, 7, 1}},
        {"SetMfcDemoMode",
         [](PictureManager& p) {
             auto r = p.SetMfcDemoMode(1, true);
             return V{r};
         },
         {0}},
        {"GetMfcLevel",
         [](PictureManager& p) {
             auto r = p.GetMfcLevel();
             return V{r};
         },
         {0}},
        {"SetMfcLevel",
         [](PictureManager& p) {
             auto r = p.SetMfcLevel(1);
             return V{r};
         },
         {0}},
        {"getPQDelayTime",
         [](PictureManager& p) {
             auto r = p.getPQDelayTime(1);
             return V{r};
         },
         {0}},
        {"getPqStatus",
         [](PictureManager& p) {
             uint8_t pu8Status = 7;
             auto r = p.getPqStatus(EN_LUMO_PQ_TYPE(1), 1, &pu8Status);
             return V{r, pu8Status};
         },
         {0, 7}},
        {"setPqStatus",
         [](PictureManager& p) {
             auto r = p.setPqStatus(EN_LUMO_PQ_TYPE(1), 1, 1);
             return V{r};
         },
         {0}},
        {"resetPq",
         [](PictureManager& p) {
             auto r = p.resetPq(EN_LUMO_PQ_TYPE(1), 1);
             return V{r};
         },
         {0}},
        {"getPqRange",
         [](PictureManager& p) {
             int32_t lo[1] = {7}, hi[1] = {7};
             ST_LUMO_PQ_RANGE_INFO info = {E_LUMO_PQ_MODEL_GAMMA, 0, lo, hi, 1};
             auto r = p.getPqRange(&info);
             return V{r, lo[0]};
         },
         {0, 7}},
        {"setPqValue",
         [](PictureManager& p) {
             auto r = p.setPqValue(EN_LUMO_PQ_MODEL(1), EN_LUMO_PQ_MODELITEM(1), 1, 1);
             return V{r};
         },
         {0}},
        {"getPqValue",
         [](PictureManager& p) {
             int32_t ps32Value[48] = {7};
             auto r = p.getPqValue(EN_LUMO_PQ_MODEL(1), 1, ps32Value, 1);
             return V{r, ps32Value[0]};
         },
         {0, 7}},
        {"setAdvanceColor",
         [](PictureManager& p) {
             auto r = p.setAdvanceColor(1, EN_LUMO_ADVANCE_COLOR_TYPE(1), EN_LUMO_HSB_TYPE(1));
             return V{r};
         },
         {0}},
        {"setAdvanceColorEnable",
         [](PictureManager& p) {
             auto r = p.setAdvanceColorEnable(true);
             return V{r};
         },
         {0}},
        {"getAdvanceColor",
         [](PictureManager& p) {
             uint16_t pu16advColor[1] = {7};
             auto r = p.getAdvanceColor(pu16advColor, 1, EN_LUMO_HSB_TYPE(1));
             return V{r, pu16advColor[0]};
         },
         {0, 7}},
        {"getAdvanceColorEnable",
         [](PictureManager& p) {
             bool pbEnable = true;
             auto r = p.getAdvanceColorEnable(&pbEnable);
             return V{r, pbEnable};
         },
         {0, 1}},
        {"getAdvanceColorIniSetting",
         [](PictureManager& p) {
             ST_LUMO_ADVANCED_COLOR_SETTING s{};
             s.bColorWIN3 = true;
             auto r = p.getAdvanceColorIniSetting(&s);
             return V{r, s.bColorWIN3};
         },
         {0, 1}},
        {"resetAdvanceColor",
         [](PictureManager& p) {
             auto r = p.resetAdvanceColor();
             return V{r};
         },
         {0}},
        {"setGamma",
         [](PictureManager& p) {
             auto r = p.setGamma(1, EN_LUMO_GAMMATABLE_TYPE(1));
             return V{r};
         },
         {0}},
        {"setIrePattern",
         [](PictureManager& p) {
             auto r = p.setIrePattern(EN_LUMO_GAMMA_IRE_TYPE(1));
             return V{r};
         },
         {0}},
        {"setGammaEnable",
         [](PictureManager& p) {
             auto r = p.setGammaEnable(true);
             return V{r};
         },
         {0}},
        {"getGamma",
         [](PictureManager& p) {
             uint16_t pu16GammaFactor[1] = {7};
             auto r = p.getGamma(pu16GammaFactor, 1, EN_LUMO_GAMMATABLE_TYPE(1));
             return V{r, pu16GammaFactor[0]};
         },
         {0, 7}},
        {"getGammaEnable",
         [](PictureManager& p) {
             bool pbEnable = true;
             auto r = p.getGammaEnable(&pbEnable);
             return V{r, pbEnable};
         },
         {0, 1}},
        {"getGammaIniSetting",
         [](PictureManager& p) {
             ST_LUMO_IRE_SETTING s{};
             s.b50Ire = true;
             auto r = p.getGammaIniSetting(&s);
             return V{r, s.b50Ire};
         },
         {0, 1}},
        {"resetGamma",
         [](PictureManager& p) {
             auto r = p.resetGamma();
             return V{r};
         },
         {0}},
        {"getSwdrInfo",
         [](PictureManager& p) {
             uint16_t pu16SwdrIndex = 7;
             uint16_t pu16SupportedCount = 7;
             auto r = p.getSwdrInfo(&pu16SwdrIndex, &pu16SupportedCount, 1);
             return V{r, pu16SwdrIndex, pu16SupportedCount};
         },
         {0, 7, 7}},
        {"setSwdrLevel",
         [](PictureManager& p) {
             auto r = p.setSwdrLevel(1, 1);
             return V{r};
         },
         {0}},
        {"getSwdrLevel",
         [](PictureManager& p) {
             uint16_t pu16SwdrIndex = 7;
             auto r = p.getSwdrLevel(&pu16SwdrIndex, 1);
             return V{r, pu16SwdrIndex};
         },
         {0, 7}},
    };
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<PictureOpsDouble> ops = service->ops[0];
    ops->answer = 1;
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        ops->op.clear();
        lumo::test::StdoutCapture capture;
        row.call(*pm);
        capture.take();
        EXPECT_EQ(ops->op, row.name);
    }
    pm->disconnect();
    int before = ops->calls;
    size_t sent = service->taps[0]->callCount();
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        lumo::test::StdoutCapture capture2;
        EXPECT_EQ(row.call(*pm), row.whenNotConnected);
        capture2.take();
    }
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(service->taps[0]->callCount(), sent) << "defaults come without a transaction";
}

TEST_F(PictureFacade, SetBacklightTracesWithOrWithoutAnInterface) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    lumo::test::StdoutCapture capture;
    pm->setBacklight(40);
    EXPECT_EQ(capture.take(), "PictureManager::setBacklight:40\n");
    EXPECT_EQ(service->ops[0]->args, (std::vector<int32_t>{40}));
    pm->disconnect();
    size_t sent = service->taps[0]->callCount();
    lumo::test::StdoutCapture capture2;
    pm->setBacklight(5);
    EXPECT_EQ(capture2.take(), "PictureManager::setBacklight:5\n");
    EXPECT_EQ(service->taps[0]->callCount(), sent);
}

TEST_F(PictureFacade, PqRangeWithoutARecordIsLoggedOnlyWhenConnected) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    LogCapture log;
    EXPECT_FALSE(pm->getPqRange(nullptr));
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n"), 1u);
    pm->disconnect();
    EXPECT_FALSE(pm->getPqRange(nullptr));
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n"), 1u);
    EXPECT_EQ(service->ops[0]->calls, 1) << "only the disconnect";
}

TEST_F(PictureFacade, WindowsTravelHeightWidthThenYBeforeX) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    VideoWindowType win;
    win.height = 1080;
    win.width = 1920;
    win.x = 10;
    win.y = 20;
    pm->setCropWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 23, IPictureManager::descriptor,
                       {1080, 1920, 20, 10}));
    pm->setDisplayWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 25, IPictureManager::descriptor,
                       {1080, 1920, 20, 10}));
    EXPECT_EQ(service->ops[0]->args, (std::vector<int32_t>{1080, 1920, 20, 10}));
}

TEST_F(PictureFacade, AspectRatioIsMinusOneUnconnectedButZeroWhenTheCallFails) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    service->ops[0]->answer = 3;
    EXPECT_EQ(pm->getAspectRatio(), 3);
    service->taps[0]->failWith(DEAD_OBJECT);
    EXPECT_EQ(pm->getAspectRatio(), 0);
    pm->disconnect();
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

TEST_F(PictureFacade, EventsReachTheirListenerOperations) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<IPictureManagerClient> back = interface_cast<IPictureManagerClient>(
        new WireTap(IInterface::asBinder(service->clients[0])));
    lumo::test::StdoutCapture capture;
    back->notify(9, 9, 9);  // no listener: dropped
    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(pm->setListener(listener), NO_ERROR);
    back->notify(1, 2, 3);
    back->PostEvent_Template(4, 5, 6);
    back->PostEvent_SetAspectratio(7, 8);
    back->PostEvent_4K2KPhotoDisablePip(1, 0);
    back->PostEvent_4K2KPhotoDisablePop(2, 0);
    back->PostEvent_4K2KPhotoDisableDualview(3, 0);
    back->PostEvent_4K2KPhotoDisableTravelingmode(4, 0);
    EXPECT_EQ(pm->setListener(nullptr), NO_ERROR);
    back->notify(9, 9, 9);
    capture.take();
    EXPECT_EQ(listener->events(), (std::vector<Event>{
                                      {"notify", {1, 2, 3}},
                                      {"PostEvent_Template", {4, 5, 6}},
                                      {"PostEvent_SetAspectratio", {7, 8}},
                                      {"PostEvent_4K2KPhotoDisablePip", {1, 0}},
                                      {"PostEvent_4K2KPhotoDisablePop", {2, 0}},
                                      {"PostEvent_4K2KPhotoDisableDualview", {3, 0}},
                                      {"PostEvent_4K2KPhotoDisableTravelingmode", {4, 0}},
                                  }));
}

TEST_F(PictureFacade, DeathRaisesServiceDeathAndLeavesDefaults) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    pm->setListener(listener);
    service->taps[0]->kill();
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(pm->getAspectRatio(), -1);
    pm->disconnect();
    EXPECT_EQ(service->ops[0]->calls, 0);
}

TEST_F(PictureFacade, DeathDuringUseNeverLeavesAHalfDroppedInterface) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread user([&] {
        while (!stop) {
            pm->getAspectRatio();
            ++rounds;
        }
    });
    while (rounds < 50) std::this_thread::yield();
    service->taps[0]->kill();
    stop = true;
    user.join();
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

TEST_F(PictureFacade, DestroyedOnAThreadWithoutBinderStateSaysSo) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    pm->disconnect();
    service->clients.clear();
    published->clear();
    lumo::test::StdoutCapture capture;
    std::thread([p = std::move(pm)]() mutable { p.clear(); }).join();
    EXPECT_EQ(capture.take(), "IPCThreadState has no instance.\n");
}

}  // namespace
