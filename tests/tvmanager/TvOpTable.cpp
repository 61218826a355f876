#include "TvOpTable.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <tvmanager/TvManager.h>

using namespace android;
using lumo::test::Reply;

namespace tvtest {

namespace {

Reply stringReply(const char* s) {
    return Reply::with([s](Parcel& p) { p.writeString8(String8(s)); });
}

ST_PROFILE_CONTAINER profilePattern() {
    ST_PROFILE_CONTAINER block;
    uint32_t* words = reinterpret_cast<uint32_t*>(&block);
    for (uint32_t i = 0; i < 29; ++i) words[i] = 0x80000000u + i * 0x01010101u;
    return block;
}

// Checks a string out-operation: the reply's string replaces the caller's.
std::function<void(ITvManager&)> stringOut(void (ITvManager::*op)(String8&)) {
    return [op](ITvManager& tv) {
        String8 out("old");
        (tv.*op)(out);
        EXPECT_EQ(out, String8("text"));
    };
}
std::function<void()> stringOutDefault(void (*op)(String8&)) {
    return [op] {
        String8 out("old");
        op(out);
        EXPECT_EQ(out, String8());
    };
}

const uint8_t kBytes[3] = {0x01, 0xFF, 0x80};

}  // namespace

const std::vector<TvOpRow>& tvOpRows() {
    static const std::vector<TvOpRow> rows = {
        {"disablePowerOnLogo", 2, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.disablePowerOnLogo(), true); },
         [] { EXPECT_EQ(TvManager::disablePowerOnLogo(), false); }},
        {"disablePowerOnMusic", 3, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.disablePowerOnMusic(), true); },
         [] { EXPECT_EQ(TvManager::disablePowerOnMusic(), false); }},
        {"disableScartOutRgb", 4, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.disableScartOutRgb(); }, [] { TvManager::disableScartOutRgb(); }},
        {"enablePowerOnLogo", 5,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}), [](ITvManager& tv) { EXPECT_EQ(tv.enablePowerOnLogo(-5), true); },
         [] { EXPECT_EQ(TvManager::enablePowerOnLogo(-5), false); }},
        {"enablePowerOnMusic", 6, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.enablePowerOnMusic(), true); },
         [] { EXPECT_EQ(TvManager::enablePowerOnMusic(), false); }},
        {"enableScartOutRgb", 7, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.enableScartOutRgb(); }, [] { TvManager::enableScartOutRgb(); }},
        {"enterSleepMode", 8,
         [](Parcel& p) {
             p.writeInt32(1);
             p.writeInt32(0);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.enterSleepMode(true, false); },
         [] { TvManager::enterSleepMode(true, false); }},
        {"getCurrentInputSource", 9, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentInputSource(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getCurrentInputSource(), 0); }},
        {"getStringFromIni", 105,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeString8(String8("a2"));
             (void)p;
         },
         Reply::with([](Parcel& p) { p.writeString8(String8("result")); }),
         [](ITvManager& tv) {
             EXPECT_EQ(tv.getStringFromIni(String8("a1"), String8("a2")), String8("result"));
         },
         [] { EXPECT_EQ(TvManager::getStringFromIni(String8("a1"), String8("a2")), String8()); }},
        {"writeSystemFile", 109,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeString8(String8("a2"));
             (void)p;
         },
         Reply::int32s({}),
         [](ITvManager& tv) { tv.writeSystemFile(String8("a1"), String8("a2")); },
         [] { TvManager::writeSystemFile(String8("a1"), String8("a2")); }},
        {"setDSPEffectMode", 106,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.setDSPEffectMode(-5); },
         [] { TvManager::setDSPEffectMode(-5); }},
        {"getDSPEffectMode", 107, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getDSPEffectMode(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getDSPEffectMode(), 0); }},
        {"getScartRGBMode", 108, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getScartRGBMode(), true); },
         [] { EXPECT_EQ(TvManager::getScartRGBMode(), false); }},
        {"getSystemCurrentGammaTableNo", 12, [](Parcel& p) { (void)p; },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemCurrentGammaTableNo(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getSystemCurrentGammaTableNo(), 0); }},
        {"getSystemTotalGammaTableNo", 15, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemTotalGammaTableNo(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getSystemTotalGammaTableNo(), 0); }},
        {"isTvBootFinished", 17, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.isTvBootFinished(), true); },
         [] { EXPECT_EQ(TvManager::isTvBootFinished(), false); }},
        {"isUsbUpgradeFileValid", 18, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.isUsbUpgradeFileValid(), true); },
         [] { EXPECT_EQ(TvManager::isUsbUpgradeFileValid(), false); }},
        {"isUsbUpgradeFileValid", 19,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.isUsbUpgradeFileValid(String8("a1")), true); },
         [] { EXPECT_EQ(TvManager::isUsbUpgradeFileValid(String8("a1")), false); }},
        {"playPowerOffMusic", 20,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.playPowerOffMusic(String8("a1"), -5); },
         [] { TvManager::playPowerOffMusic(String8("a1"), -5); }},
        {"processTvAsyncCommand", 86, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.processTvAsyncCommand(), true); },
         [] { EXPECT_EQ(TvManager::processTvAsyncCommand(), false); }},
        {"rebootSystem", 21, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.rebootSystem(); }, [] { TvManager::rebootSystem(); }},
        {"prepareReboot", 81, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.prepareReboot(); }, [] { TvManager::prepareReboot(); }},
        {"resetForPruvelUpgrade", 22,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForPruvelUpgrade(String8("a1")), true); },
         [] { EXPECT_EQ(TvManager::resetForPruvelUpgrade(String8("a1")), false); }},
        {"resetForNandUpgrade", 23, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForNandUpgrade(), true); },
         [] { EXPECT_EQ(TvManager::resetForNandUpgrade(), false); }},
        {"resetForNetworkUpgrade", 24, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForNetworkUpgrade(), true); },
         [] { EXPECT_EQ(TvManager::resetForNetworkUpgrade(), false); }},
        {"resetToFactoryDefault", 28, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.resetToFactoryDefault(), true); },
         [] { EXPECT_EQ(TvManager::resetToFactoryDefault(), false); }},
        {"resetPostEvent", 72, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.resetPostEvent(); }, [] { TvManager::resetPostEvent(); }},
        {"sendStrCommand", 76,
         [](Parcel& p) {
             p.writeInt32(-5);
             p.writeInt32(70000);
             p.writeInt32(-123456);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.sendStrCommand(-5, 70000, -123456), true); },
         [] { EXPECT_EQ(TvManager::sendStrCommand(-5, 70000, -123456), false); }},
        {"setProfileValue", 103,
         [](Parcel& p) {
             p.writeInt32(-5);
             p.writeInt32(254);
             p.writeInt32(-16);
             (void)p;
         },
         Reply::int32s({}),
         [](ITvManager& tv) { tv.setProfileValue(-5, uint8_t(0xFE), 0xFFFFFFF0u); },
         [] { TvManager::setProfileValue(-5, uint8_t(0xFE), 0xFFFFFFF0u); }},
        {"setInputSource", 30,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}), [](ITvManager& tv) { EXPECT_EQ(tv.setInputSource(-5), true); },
         [] { EXPECT_EQ(TvManager::setInputSource(-5), false); }},
        {"setInputSource", 31,
         [](Parcel& p) {
             p.writeInt32(-5);
             p.writeInt32(1);
             p.writeInt32(0);
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setInputSource(-5, true, false, true), true); },
         [] { EXPECT_EQ(TvManager::setInputSource(-5, true, false, true), false); }},
        {"setVideoMute", 32,
         [](Parcel& p) {
             p.writeInt32(1);
             p.writeInt32(-5);
             p.writeInt32(70000);
             p.writeInt32(-123456);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setVideoMute(true, -5, 70000, -123456), true); },
         [] { EXPECT_EQ(TvManager::setVideoMute(true, -5, 70000, -123456), false); }},
        {"setBackendMute", 96,
         [](Parcel& p) {
             p.writeInt32(1);
             p.writeInt32(-5);
             p.writeInt32(70000);
             p.writeInt32(-123456);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setBackendMute(true, -5, 70000, -123456), true); },
         [] { EXPECT_EQ(TvManager::setBackendMute(true, -5, 70000, -123456), false); }},
        {"setLanguage", 34,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.setLanguage(-5); },
         [] { TvManager::setLanguage(-5); }},
        {"getCurrentDtvRoute", 35, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentDtvRoute(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getCurrentDtvRoute(), 0); }},
        {"updateCustomerIniFile", 36,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeString8(String8("a2"));
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(tv.updateCustomerIniFile(s0, s1), true);
         },
         [] {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(TvManager::updateCustomerIniFile(s0, s1), false);
         }},
        {"updatePanelIniFile", 37,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeString8(String8("a2"));
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(tv.updatePanelIniFile(s0, s1), true);
         },
         [] {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(TvManager::updatePanelIniFile(s0, s1), false);
         }},
        {"getDefaultDisplay", 38, [](Parcel& p) { (void)p; }, Reply::int32s({0x18000}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getDefaultDisplay(), -32768); },
         [] { EXPECT_EQ(TvManager::getDefaultDisplay(), 0); }},
        {"setDefaultDisplay", 39,
         [](Parcel& p) {
             p.writeInt32(-3);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setDefaultDisplay(int16_t(-3)), true); },
         [] { EXPECT_EQ(TvManager::setDefaultDisplay(int16_t(-3)), false); }},
        {"getCurrentLanguageIndex", 41,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             EXPECT_EQ(tv.getCurrentLanguageIndex(s0), 0x12345678);
         },
         [] {
             String8 s0 = String8("a1");
             EXPECT_EQ(TvManager::getCurrentLanguageIndex(s0), 0);
         }},
        {"getRoutePathDtvType", 42,
         [](Parcel& p) {
             p.writeInt32(254);
             (void)p;
         },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getRoutePathDtvType(uint8_t(0xFE)), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getRoutePathDtvType(uint8_t(0xFE)), 0); }},
        {"setDebugMode", 43,
         [](Parcel& p) {
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.setDebugMode(true); },
         [] { TvManager::setDebugMode(true); }},
        {"setEnvironment", 44,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             p.writeString8(String8("a2"));
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) {
             EXPECT_EQ(tv.setEnvironment(String8("a1"), String8("a2"), true), true);
         },
         [] { EXPECT_EQ(TvManager::setEnvironment(String8("a1"), String8("a2"), true), false); }},
        {"getEnvironment", 45,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::with([](Parcel& p) { p.writeString8(String8("result")); }),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironment(String8("a1")), String8("result")); },
         [] { EXPECT_EQ(TvManager::getEnvironment(String8("a1")), String8()); }},
        {"setGpioDeviceStatus", 47,
         [](Parcel& p) {
             p.writeInt32(-5);
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setGpioDeviceStatus(-5, true), true); },
         [] { EXPECT_EQ(TvManager::setGpioDeviceStatus(-5, true), false); }},
        {"getGpioDeviceStatus", 48,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getGpioDeviceStatus(-5), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getGpioDeviceStatus(-5), 0); }},
        {"getFrcVersion", 49, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getFrcVersion(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getFrcVersion(), 0); }},
        {"startVexaFirmwareUpgrade", 50,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.startVexaFirmwareUpgrade(String8("a1")), 0x12345678); },
         [] { EXPECT_EQ(TvManager::startVexaFirmwareUpgrade(String8("a1")), 0); }},
        {"getSarAdcLevel", 57,
         [](Parcel& p) {
             p.writeInt32(254);
             (void)p;
         },
         Reply::int32s({0x1FF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getSarAdcLevel(uint8_t(0xFE)), 255); },
         [] { EXPECT_EQ(TvManager::getSarAdcLevel(uint8_t(0xFE)), 0); }},
        {"setLumoInterfaceCommand", 59,
         [](Parcel& p) {
             p.writeString8(String8("a1"));
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setLumoInterfaceCommand(String8("a1")), true); },
         [] { EXPECT_EQ(TvManager::setLumoInterfaceCommand(String8("a1")), false); }},
        {"enableI2c", 60,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.enableI2c(-5); },
         [] { TvManager::enableI2c(-5); }},
        {"disableI2c", 61,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.disableI2c(-5); },
         [] { TvManager::disableI2c(-5); }},
        {"setEnvironmentPowerOnLogoMode", 62,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setEnvironmentPowerOnLogoMode(-5), true); },
         [] { EXPECT_EQ(TvManager::setEnvironmentPowerOnLogoMode(-5), false); }},
        {"getEnvironmentPowerOnLogoMode", 63, [](Parcel& p) { (void)p; },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnLogoMode(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getEnvironmentPowerOnLogoMode(), 0); }},
        {"setEnvironmentPowerOnMusicMode", 64,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setEnvironmentPowerOnMusicMode(-5), true); },
         [] { EXPECT_EQ(TvManager::setEnvironmentPowerOnMusicMode(-5), false); }},
        {"getEnvironmentPowerOnMusicMode", 65, [](Parcel& p) { (void)p; },
         Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnMusicMode(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::getEnvironmentPowerOnMusicMode(), 0); }},
        {"disableLumoIr", 66, [](Parcel& p) { (void)p; }, Reply::int32s({}),
         [](ITvManager& tv) { tv.disableLumoIr(); }, [] { TvManager::disableLumoIr(); }},
        {"set_source", 67,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.set_source(-5); },
         [] { TvManager::set_source(-5); }},
        {"get_source", 68, [](Parcel& p) { (void)p; }, Reply::int32s({0x12345678}),
         [](ITvManager& tv) { EXPECT_EQ(tv.get_source(), 0x12345678); },
         [] { EXPECT_EQ(TvManager::get_source(), 0); }},
        {"getCurrentMainInputSource", 70, [](Parcel& p) { (void)p; }, Reply::int32s({0x1FF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentMainInputSource(), 255); },
         [] { EXPECT_EQ(TvManager::getCurrentMainInputSource(), 0); }},
        {"getCurrentSubInputSource", 71, [](Parcel& p) { (void)p; }, Reply::int32s({0x1FF}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentSubInputSource(), 255); },
         [] { EXPECT_EQ(TvManager::getCurrentSubInputSource(), 0); }},
        {"isSignalStable", 74,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}), [](ITvManager& tv) { EXPECT_EQ(tv.isSignalStable(-5), true); },
         [] { EXPECT_EQ(TvManager::isSignalStable(-5), false); }},
        {"isSupportModule", 82,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}), [](ITvManager& tv) { EXPECT_EQ(tv.isSupportModule(-5), true); },
         [] { EXPECT_EQ(TvManager::isSupportModule(-5), false); }},
        {"setDPMSWakeUpEnable", 85,
         [](Parcel& p) {
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.setDPMSWakeUpEnable(true); },
         [] { TvManager::setDPMSWakeUpEnable(true); }},
        {"setHdmiEdidVersion", 90,
         [](Parcel& p) {
             p.writeInt32(-5);
             (void)p;
         },
         Reply::int32s({2}), [](ITvManager& tv) { EXPECT_EQ(tv.setHdmiEdidVersion(-5), true); },
         [] { EXPECT_EQ(TvManager::setHdmiEdidVersion(-5), false); }},
        {"enableEDIDAutoSwitch", 100,
         [](Parcel& p) {
             p.writeInt32(1);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.enableEDIDAutoSwitch(true); },
         [] { TvManager::enableEDIDAutoSwitch(true); }},
        {"getEDIDAutoSwitchStatus", 101, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getEDIDAutoSwitchStatus(), true); },
         [] { EXPECT_EQ(TvManager::getEDIDAutoSwitchStatus(), false); }},
        {"saveCurrentSystemState", 91,
         [](Parcel& p) {
             p.writeInt32(-16);
             (void)p;
         },
         Reply::int32s({}), [](ITvManager& tv) { tv.saveCurrentSystemState(0xFFFFFFF0u); },
         [] { TvManager::saveCurrentSystemState(0xFFFFFFF0u); }},
        {"getInputSourceLock", 92,
         [](Parcel& p) {
             p.writeInt32(-16);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.getInputSourceLock(0xFFFFFFF0u), true); },
         [] { EXPECT_EQ(TvManager::getInputSourceLock(0xFFFFFFF0u), false); }},
        {"setInputSourceLock", 93,
         [](Parcel& p) {
             p.writeInt32(1);
             p.writeInt32(-16);
             (void)p;
         },
         Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.setInputSourceLock(true, 0xFFFFFFF0u), true); },
         [] { EXPECT_EQ(TvManager::setInputSourceLock(true, 0xFFFFFFF0u), false); }},
        {"resetInputSourceLock", 94, [](Parcel& p) { (void)p; }, Reply::int32s({2}),
         [](ITvManager& tv) { EXPECT_EQ(tv.resetInputSourceLock(), true); },
         [] { EXPECT_EQ(TvManager::resetInputSourceLock(), false); }},

        // ---- operations with out-values, records, blocks and special rules ----
        {"disconnect",
         1,
         [](Parcel&) {},
         Reply::int32s({}),
         [](ITvManager& tv) { tv.disconnect(); },
         {}},
        {"getSourceList", 10, [](Parcel&) {}, Reply::with([](Parcel& p) {
             for (int i = 0; i < 38; ++i) p.writeInt32(i * 3 - 1);
         }),
         [](ITvManager& tv) {
             int32_t table[38];
             std::fill_n(table, 38, 99);
             tv.getSourceList(table);
             for (int i = 0; i < 38; ++i) EXPECT_EQ(table[i], i * 3 - 1) << i;
         },
         [] {
             int32_t table[38];
             std::fill_n(table, 38, 99);
             TvManager::getSourceList(table);
             EXPECT_TRUE(std::all_of(table, table + 38, [](int32_t v) { return v == 0; }));
         }},
        {"getSystemBoardName", 11, [](Parcel&) {}, stringReply("text"),
         stringOut(&ITvManager::getSystemBoardName),
         stringOutDefault(&TvManager::getSystemBoardName)},
        {"getSystemPanelName", 13, [](Parcel&) {}, stringReply("text"),
         stringOut(&ITvManager::getSystemPanelName),
         stringOutDefault(&TvManager::getSystemPanelName)},
        {"getSystemSoftwareVersion", 14, [](Parcel&) {}, stringReply("text"),
         stringOut(&ITvManager::getSystemSoftwareVersion),
         stringOutDefault(&TvManager::getSystemSoftwareVersion)},
        {"getHdmitxVersion", 95, [](Parcel&) {}, stringReply("text"),
         stringOut(&ITvManager::getHdmitxVersion), stringOutDefault(&TvManager::getHdmitxVersion)},
        {"getTvInfo", 16, [](Parcel&) {},
         Reply::int32s({1, 2, 3, 4, 5, -6, -1, 8, 0x1FFFF, 0x18000}),
         [](ITvManager& tv) {
             TvTypeInfo info;
             memset(&info, 0x55, sizeof(info));
             tv.getTvInfo(info);
             EXPECT_EQ(info.eTV_type, 1);
             EXPECT_EQ(info.eIPEnable_type, -6);
             EXPECT_EQ(info.u8RoutePath[0], -1);
             EXPECT_EQ(info.u8RoutePath[1], 8);
             EXPECT_EQ(info.u8RoutePath[2], -1) << "low 16 bits of 0x1FFFF";
             EXPECT_EQ(info.u8RoutePath[3], -32768);
         },
         [] {
             TvTypeInfo info;
             memset(&info, 0x55, sizeof(info));
             TvManager::getTvInfo(info);
             EXPECT_EQ(info.eTV_type, 0);
             EXPECT_EQ(info.u8RoutePath[3], 0);
         }},
        {"enterStrMode", 73, [](Parcel&) {}, Reply::int32s({}),
         [](ITvManager& tv) { tv.enterStrMode(); }, [] { TvManager::enterStrMode(); },
         IBinder::FLAG_ONEWAY},
        {"exitStrMode", 87, [](Parcel&) {}, Reply::int32s({}),
         [](ITvManager& tv) { tv.exitStrMode(); }, [] { TvManager::exitStrMode(); },
         IBinder::FLAG_ONEWAY},
        {"getProfileValue", 104, [](Parcel&) {}, Reply::with([](Parcel& p) {
             ST_PROFILE_CONTAINER block = profilePattern();
             p.writeInt32(7);
             p.write(&block, sizeof(block));
         }),
         [](ITvManager& tv) {
             ST_PROFILE_CONTAINER got{};
             EXPECT_TRUE(tv.getProfileValue(&got));
             ST_PROFILE_CONTAINER want = profilePattern();
             EXPECT_EQ(0, memcmp(&got, &want, sizeof(got)));
         },
         [] {
             ST_PROFILE_CONTAINER block = profilePattern();
             EXPECT_FALSE(TvManager::getProfileValue(&block));
             ST_PROFILE_CONTAINER want = profilePattern();
             EXPECT_EQ(0, memcmp(&block, &want, sizeof(block))) << "record untouched";
         }},
        {"readFromSpiFlashByBank", 51,
         [](Parcel& p) {
             p.writeInt32(254);
             p.writeInt32(3);
         },
         Reply::int32s({0x1FF, 0, 0x80, 1}),
         [](ITvManager& tv) {
             uint8_t buf[3] = {9, 9, 9};
             EXPECT_TRUE(tv.readFromSpiFlashByBank(0xFE, buf, 3));
             EXPECT_EQ(buf[0], 0xFF);
             EXPECT_EQ(buf[1], 0);
             EXPECT_EQ(buf[2], 0x80);
         },
         [] {
             uint8_t buf[3] = {9, 9, 9};
             EXPECT_FALSE(TvManager::readFromSpiFlashByBank(0xFE, buf, 3));
             EXPECT_EQ(buf[0] | buf[1] | buf[2], 0);
         }},
        {"readFromSpiFlashByAddr", 52,
         [](Parcel& p) {
             p.writeInt32(4096);
             p.writeInt32(2);
         },
         Reply::int32s({1, 2, 0}),
         [](ITvManager& tv) {
             uint8_t buf[2] = {};
             EXPECT_FALSE(tv.readFromSpiFlashByAddr(0x1000, 2, buf));
             EXPECT_EQ(buf[1], 2);
         },
         [] {
             uint8_t buf[2] = {9, 9};
             EXPECT_FALSE(TvManager::readFromSpiFlashByAddr(0x1000, 2, buf));
             EXPECT_EQ(buf[0] | buf[1], 0);
         }},
        {"writeToSpiFlashByBank", 53,
         [](Parcel& p) {
             for (int32_t w : {7, 3, 1, 255, 128}) p.writeInt32(w);
         },
         Reply::int32s({1}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.writeToSpiFlashByBank(7, kBytes, 3)); },
         [] { EXPECT_FALSE(TvManager::writeToSpiFlashByBank(7, kBytes, 3)); }},
        {"writeToSpiFlashByAddr", 54,
         [](Parcel& p) {
             for (int32_t w : {4096, 3, 1, 255, 128}) p.writeInt32(w);
         },
         Reply::int32s({3}),
         [](ITvManager& tv) {
             uint8_t buf[3] = {0x01, 0xFF, 0x80};
             EXPECT_TRUE(tv.writeToSpiFlashByAddr(0x1000, 3, buf));
         },
         [] {
             uint8_t buf[3] = {0x01, 0xFF, 0x80};
             EXPECT_FALSE(TvManager::writeToSpiFlashByAddr(0x1000, 3, buf));
         }},
        {"readFromFlashByBank", 77,
         [](Parcel& p) {
             p.writeInt32(2);
             p.writeInt32(1);
         },
         Reply::int32s({0x1FF, 1}),
         [](ITvManager& tv) {
             uint8_t buf[1] = {0};
             EXPECT_TRUE(tv.readFromFlashByBank(2, buf, 1));
             EXPECT_EQ(buf[0], 0xFF) << "0x1FF stores 0xFF";
         },
         [] {
             uint8_t buf[1] = {9};
             EXPECT_FALSE(TvManager::readFromFlashByBank(2, buf, 1));
             EXPECT_EQ(buf[0], 0);
         }},
        {"writeToFlashByBank", 79,
         [](Parcel& p) {
             for (int32_t w : {255, 2, 1, 255}) p.writeInt32(w);
         },
         Reply::int32s({1}),
         [](ITvManager& tv) { EXPECT_TRUE(tv.writeToFlashByBank(0xFF, kBytes, 2)); },
         [] { EXPECT_FALSE(TvManager::writeToFlashByBank(0xFF, kBytes, 2)); }},
        {"readFromFlashByAddr", 78,
         [](Parcel& p) {
             p.writeInt32(-16);
             p.writeInt32(1);
         },
         Reply::int32s({0x80, 1}),
         [](ITvManager& tv) {
             uint8_t buf[1] = {0};
             EXPECT_TRUE(tv.readFromFlashByAddr(0xFFFFFFF0u, 1, buf));
             EXPECT_EQ(buf[0], 0x80);
         },
         [] {
             uint8_t buf[1] = {9};
             EXPECT_FALSE(TvManager::readFromFlashByAddr(0xFFFFFFF0u, 1, buf));
             EXPECT_EQ(buf[0], 0);
         }},
        {"writeToFlashByAddr", 80,
         [](Parcel& p) {
             for (int32_t w : {16, 1, 128}) p.writeInt32(w);
         },
         Reply::int32s({1}),
         [](ITvManager& tv) {
             uint8_t buf[1] = {0x80};
             EXPECT_TRUE(tv.writeToFlashByAddr(16, 1, buf));
         },
         [] {
             uint8_t buf[1] = {0x80};
             EXPECT_FALSE(TvManager::writeToFlashByAddr(16, 1, buf));
         }},
        {"readFromEeprom size 0", 55,
         [](Parcel& p) {
             p.writeInt32(7);
             p.writeInt32(0);
         },
         Reply::int32s({1}),
         [](ITvManager& tv) {
             uint8_t buf[1] = {9};
             EXPECT_TRUE(tv.readFromEeprom(7, buf, 0));
             EXPECT_EQ(buf[0], 9) << "nothing stored";
         },
         [] {
             uint8_t buf[1] = {9};
             EXPECT_FALSE(TvManager::readFromEeprom(7, buf, 0));
             EXPECT_EQ(buf[0], 9);
         }},
        {"writeToEeprom", 56,
         [](Parcel& p) {
             for (int32_t w : {65535, 2, 1, 255}) p.writeInt32(w);
         },
         Reply::int32s({1}),
         [](ITvManager& tv) {
             uint8_t buf[2] = {0x01, 0xFF};
             EXPECT_TRUE(tv.writeToEeprom(0xFFFF, buf, 2));
         },
         [] {
             uint8_t buf[2] = {0x01, 0xFF};
             EXPECT_FALSE(TvManager::writeToEeprom(0xFFFF, buf, 2));
         }},
        {"getLumoInterfaceCommand", 58, [](Parcel&) {}, Reply::with([](Parcel& p) {
             p.writeString8(String8("cmd"));
             p.writeInt32(1);
         }),
         [](ITvManager& tv) {
             String8 cmd("old");
             EXPECT_TRUE(tv.getLumoInterfaceCommand(cmd));
             EXPECT_EQ(cmd, String8("cmd"));
         },
         [] {
             String8 cmd("old");
             EXPECT_FALSE(TvManager::getLumoInterfaceCommand(cmd));
             EXPECT_EQ(cmd, String8());
         }},
        {"setLumoCommonCommand", 69,
         [](Parcel& p) {
             p.writeString8(String8("TVEventListenerReady"));
             p.writeInt32(5);
         },
         Reply::int32s({3, 1, -1, 0x18000}),
         [](ITvManager& tv) {
             int32_t length = 5;
             int16_t* block = tv.setLumoCommonCommand(String8("TVEventListenerReady"), length);
             ASSERT_NE(block, nullptr);
             EXPECT_EQ(length, 3);
             EXPECT_EQ(block[0], 1);
             EXPECT_EQ(block[1], -1);
             EXPECT_EQ(block[2], -32768);
         },
         [] {
             int32_t length = 0;
             int16_t* block =
                 TvManager::setLumoCommonCommand(String8("TVEventListenerReady"), length);
             ASSERT_NE(block, nullptr);
             EXPECT_EQ(length, 0);
             EXPECT_TRUE(std::all_of(block, block + 256, [](int16_t v) { return v == 0; }));
         }},
        {"setChannel", 75,
         [](Parcel& p) {
             p.writeInt32(300);
             p.writeInt32(0);
         },
         Reply::int32s({5}), [](ITvManager& tv) { EXPECT_EQ(tv.setChannel(300, false), 1); },
         [] { EXPECT_EQ(TvManager::setChannel(300, false), 0); }},
        {"executeShellCmd", 83, [](Parcel& p) { p.writeString8(String8("ls")); },
         Reply::int32s({127}),
         [](ITvManager& tv) { EXPECT_EQ(tv.executeShellCmd(String8("ls")), 1); },
         [] { EXPECT_EQ(TvManager::executeShellCmd(String8("ls")), 0); }},
        {"getCompilerFlag", 84, [](Parcel& p) { p.writeString8(String8("flag")); },
         stringReply("text"),
         [](ITvManager& tv) {
             String8 value("old");
             tv.getCompilerFlag(String8("flag"), value);
             EXPECT_EQ(value, String8("text"));
         },
         [] {
             String8 value("old");
             TvManager::getCompilerFlag(String8("flag"), value);
             EXPECT_EQ(value, String8());
         }},
        {"getCurrentProgramSpecificInfo", 88, [](Parcel&) {}, Reply::with([](Parcel& p) {
             p.writeString8(String8("News"));
             // number, width, height, rate, interlace, service type, 3 letters,
             // mode, type, valid, pid, aud type, mixAD, aac, aac level, video type,
             // mheg, sub, ttx, cc, hd, ad, tracks, subs, aspect, genre, rating
             for (int32_t w : {-1,
                               0x10780,
                               1080,
                               50,
                               1,
                               7,
                               int32_t('e'),
                               int32_t('n'),
                               0x167,
                               1,
                               2,
                               3,
                               0x10101,
                               4,
                               0,
                               5,
                               6,
                               2,
                               0,
                               1,
                               0,
                               1,
                               2,
                               0,
                               3,
                               4,
                               16,
                               9,
                               0x1FF}) {
                 p.writeInt32(w);
             }
         }),
         [](ITvManager& tv) {
             DTV_SPECIFIC_PROGINFO info{};
             info.m_sServiceName = String8("old");
             tv.getCurrentProgramSpecificInfo(&info);
             EXPECT_EQ(info.m_sServiceName, String8("News"));
             EXPECT_EQ(info.m_u32Number, 0xFFFFFFFFu);
             EXPECT_EQ(info.m_u16Width, 1920) << "low 16 bits of 0x10780";
             EXPECT_EQ(info.m_u16Height, 1080);
             EXPECT_TRUE(info.m_bInterlace);
             EXPECT_EQ(info.aISOLangInfo[0], 'e');
             EXPECT_EQ(info.aISOLangInfo[2], 'g');
             EXPECT_EQ(info.u16AudPID, 0x0101);
             EXPECT_EQ(info.m_eVideoType, 2u);
             EXPECT_TRUE(info.m_bHD) << "2 reads as true";
             EXPECT_EQ(info.m_u8AudioTrackNum, 3);
             EXPECT_EQ(info.m_u8SubtitleNum, 4);
             EXPECT_EQ(info.m_enGenreType, 9u);
             EXPECT_EQ(info.m_u8ParentalRating, 0xFF);
         },
         [] {
             DTV_SPECIFIC_PROGINFO info{};
             info.m_sServiceName = String8("old");
             info.m_eVideoType = 5;
             TvManager::getCurrentProgramSpecificInfo(&info);
             EXPECT_EQ(info.m_sServiceName, String8());
             EXPECT_EQ(info.m_eVideoType, 0u);
         }},
        {"getHdmiEdidVersionList", 89, [](Parcel&) {}, Reply::int32s({1, 2, -3}),
         [](ITvManager& tv) {
             int32_t v[3] = {};
             tv.getHdmiEdidVersionList(v);
             EXPECT_EQ(v[0], 1);
             EXPECT_EQ(v[2], -3);
         },
         [] {
             int32_t v[3] = {7, 7, 7};
             TvManager::getHdmiEdidVersionList(v);
             EXPECT_EQ(v[0] | v[1] | v[2], 0);
         }},
        {"getHdmiTypeCPort", 102, [](Parcel&) {}, Reply::int32s({5, 6}),
         [](ITvManager& tv) {
             Parcel reply;
             EXPECT_TRUE(tv.getHdmiTypeCPort(&reply));
             reply.setDataPosition(0);
             EXPECT_EQ(reply.readInt32(), 5) << "the caller reads its own parcel";
             EXPECT_EQ(reply.readInt32(), 6);
         },
         [] {
             Parcel reply;
             EXPECT_FALSE(TvManager::getHdmiTypeCPort(&reply));
         }},
        {"resetForUsbUpgrade", 40,
         [](Parcel& p) {
             for (int32_t w : {0, 0, 0, 0, 1}) p.writeInt32(w);
             p.writeString8(String8());
         },
         Reply::int32s({1}),
         [](ITvManager& tv) {
             TvUsbUpgradeCfg cfg{};
             cfg.IsUpgradeConfig = true;
             EXPECT_TRUE(tv.resetForUsbUpgrade(cfg));
         },
         [] {
             TvUsbUpgradeCfg cfg{};
             EXPECT_FALSE(TvManager::resetForUsbUpgrade(cfg));
         }},
    };
    return rows;
}

}  // namespace tvtest
