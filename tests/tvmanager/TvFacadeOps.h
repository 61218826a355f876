// ITvManager over the TV facade's static operations, so that the operation
// table's rows can be run through the facade as they are through the proxy.
#pragma once

#include <gtest/gtest.h>
#include <tvmanager/TvManager.h>

namespace tvtest {

using namespace android;

// Turns virtual calls on an ITvManager into calls of TvManager's static functions, so code written
// against the interface exercises the facade unchanged. Apart from disconnect and the binder
// accessor, each method passes its arguments on in the same order and hands back the result as it
// came; output references and pointers go straight through to the caller's storage. The object
// holds no state and no connection: TvManager owns that, and connects by itself when a static
// operation finds none. Several instances would therefore act on the same connection.
class TvFacadeOps : public ITvManager {
public:
    // ADD_FAILURE marks the test as failed but lets it run on. TvManager::disconnect counts
    // connections, so forwarding here would lower the count that the test itself has to balance.
    // The table test skips this row, and a failure here means the row was called after all.
    void disconnect() override { ADD_FAILURE() << "not a facade operation"; }
    bool disablePowerOnLogo() override { return TvManager::disablePowerOnLogo(); }
    bool disablePowerOnMusic() override { return TvManager::disablePowerOnMusic(); }
    void disableScartOutRgb() override { TvManager::disableScartOutRgb(); }
    bool enablePowerOnLogo(int32_t powerOnLogoMode) override {
        return TvManager::enablePowerOnLogo(powerOnLogoMode);
    }
    bool enablePowerOnMusic() override { return TvManager::enablePowerOnMusic(); }
    void enableScartOutRgb() override { TvManager::enableScartOutRgb(); }
    // Two bools side by side: swapping them would still compile, so the order has to be kept by
    // hand.
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override {
        TvManager::enterSleepMode(bMode, bNoSignalPwDn);
    }
    int32_t getCurrentInputSource() override { return TvManager::getCurrentInputSource(); }
    // No length travels with the pointer, so the caller must supply an array large enough for
    // whatever is written.
    void getSourceList(int32_t* SrctableOut) override { TvManager::getSourceList(SrctableOut); }
    // The method returns nothing, so the caller's string is the only place where the name can
    // arrive.
    void getSystemBoardName(String8& BoardNameOut) override {
        TvManager::getSystemBoardName(BoardNameOut);
    }
    String8 getStringFromIni(String8 IniFilePath, String8 pKey) override {
        return TvManager::getStringFromIni(IniFilePath, pKey);
    }
    // TvManager logs an information line for this operation as well as forwarding it.
    void writeSystemFile(String8 systemFile, String8 pKey) override {
        TvManager::writeSystemFile(systemFile, pKey);
    }
    void setDSPEffectMode(int32_t effectMode) override { TvManager::setDSPEffectMode(effectMode); }
    int32_t getDSPEffectMode() override { return TvManager::getDSPEffectMode(); }
    bool getScartRGBMode() override { return TvManager::getScartRGBMode(); }
    int32_t getSystemCurrentGammaTableNo() override {
        return TvManager::getSystemCurrentGammaTableNo();
    }
    void getSystemPanelName(String8& PanelNameOut) override {
        TvManager::getSystemPanelName(PanelNameOut);
    }
    void getSystemSoftwareVersion(String8& SWVersionOut) override {
        TvManager::getSystemSoftwareVersion(SWVersionOut);
    }
    int32_t getSystemTotalGammaTableNo() override {
        return TvManager::getSystemTotalGammaTableNo();
    }
    void getTvInfo(TvTypeInfo& TvinfoOut) override { TvManager::getTvInfo(TvinfoOut); }
    bool isTvBootFinished() override { return TvManager::isTvBootFinished(); }
    // Both overloads are overridden. With only one declared here, C++ name hiding would make the
    // other unreachable through a TvFacadeOps, though not through an ITvManager reference.
    bool isUsbUpgradeFileValid() override { return TvManager::isUsbUpgradeFileValid(); }
    bool isUsbUpgradeFileValid(String8 Filename) override {
        return TvManager::isUsbUpgradeFileValid(Filename);
    }
    void playPowerOffMusic(String8 path, int32_t timer_us) override {
        TvManager::playPowerOffMusic(path, timer_us);
    }
    bool processTvAsyncCommand() override { return TvManager::processTvAsyncCommand(); }
    void rebootSystem() override { TvManager::rebootSystem(); }
    void prepareReboot() override { TvManager::prepareReboot(); }
    bool resetForPruvelUpgrade(String8 Filename) override {
        return TvManager::resetForPruvelUpgrade(Filename);
    }
    bool resetForNandUpgrade() override { return TvManager::resetForNandUpgrade(); }
    bool resetForNetworkUpgrade() override { return TvManager::resetForNetworkUpgrade(); }
    bool resetToFactoryDefault() override { return TvManager::resetToFactoryDefault(); }
    void resetPostEvent() override { TvManager::resetPostEvent(); }
    void enterStrMode() override { TvManager::enterStrMode(); }
    void exitStrMode() override { TvManager::exitStrMode(); }
    // Three int32_t in a row, so the compiler cannot notice a changed order; the comparison of
    // request bytes in the table test can, provided the row uses different values.
    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override {
        return TvManager::sendStrCommand(eCmd, wParam, lParam);
    }
    // The index is eight bits and unsigned: 0xFE arrives as 254, while 256 would already have
    // become 0 on entry to this method.
    void setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                         uint32_t uint32Value) override {
        TvManager::setProfileValue(eCheckPoint, uint8ReservedIndex, uint32Value);
    }
    // Can block: TvManager holds a profile read back while a source switch is in progress on
    // another thread.
    bool getProfileValue(ST_PROFILE_CONTAINER* pProfile) override {
        return TvManager::getProfileValue(pProfile);
    }
    // While this call runs, a profile read through TvManager waits for it to end. The facade logs
    // the source number before it sends the request.
    bool setInputSource(int32_t eInputSrc) override { return TvManager::setInputSource(eInputSrc); }
    // The three flags keep the order write, update lock, lock. A call with (28, true, false, true)
    // writes, leaves the update flag off and passes the lock flag on.
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override {
        return TvManager::setInputSource(eInputSrc, bWriteDB, bUpdateLock, bLock);
    }
    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                      int32_t eSrcType) override {
        return TvManager::setVideoMute(bScreenMute, enColor, screenUnMuteTime, eSrcType);
    }
    // Same parameter list as setVideoMute, so forwarding to the wrong one would compile. The table
    // test tells them apart by the row's transaction code.
    bool setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                        int32_t eSrcType) override {
        return TvManager::setBackendMute(bScreenMute, enColor, screenUnMuteTime, eSrcType);
    }
    void setLanguage(int32_t enLanguage) override { TvManager::setLanguage(enLanguage); }
    int32_t getCurrentDtvRoute() override { return TvManager::getCurrentDtvRoute(); }
    // Both strings are non-const references, so a caller needs named String8 variables; a
    // temporary such as String8("k") does not bind.
    bool updateCustomerIniFile(String8& Keycode, String8& KeyValue) override {
        return TvManager::updateCustomerIniFile(Keycode, KeyValue);
    }
    bool updatePanelIniFile(String8& Keycode, String8& KeyValue) override {
        return TvManager::updatePanelIniFile(Keycode, KeyValue);
    }
    // Sixteen bits both here and in the setter, unlike the int32_t used for most other numbers in
    // this interface.
    int16_t getDefaultDisplay() override { return TvManager::getDefaultDisplay(); }
    bool setDefaultDisplay(int16_t defaultDisplay) override {
        return TvManager::setDefaultDisplay(defaultDisplay);
    }
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override {
        return TvManager::resetForUsbUpgrade(upgradeCfg);
    }
    // Takes the code by non-const reference although the index is the return value, so the caller
    // has to pass a variable.
    int32_t getCurrentLanguageIndex(String8& languageCode) override {
        return TvManager::getCurrentLanguageIndex(languageCode);
    }
    // The index is narrowed to eight bits before TvManager sees it: 257 would arrive as 1.
    int32_t getRoutePathDtvType(uint8_t index) override {
        return TvManager::getRoutePathDtvType(index);
    }
    void setDebugMode(bool mode) override { TvManager::setDebugMode(mode); }
    bool setEnvironment(String8 name, String8 value, bool bDoSave) override {
        return TvManager::setEnvironment(name, value, bDoSave);
    }
    String8 getEnvironment(String8 name) override { return TvManager::getEnvironment(name); }
    bool setGpioDeviceStatus(int32_t pinId, bool enable) override {
        return TvManager::setGpioDeviceStatus(pinId, enable);
    }
    // Returns an int32_t where the setter takes a bool, so the result can hold more than on and
    // off and is passed on without conversion.
    int32_t getGpioDeviceStatus(int32_t pinId) override {
        return TvManager::getGpioDeviceStatus(pinId);
    }
    int32_t getFrcVersion() override { return TvManager::getFrcVersion(); }
    int32_t startVexaFirmwareUpgrade(String8 fileName) override {
        return TvManager::startVexaFirmwareUpgrade(fileName);
    }
    // The bank variants take the buffer before the size; the address variants below take the size
    // first. Keep each order when copying a line from one to the other. The size must not exceed
    // what the buffer holds, as nothing here checks it.
    bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        return TvManager::readFromSpiFlashByBank(u8Bank, pu8Buffer, u32Size);
    }
    // Address, size, buffer. The first two are both uint32_t, so exchanging them would compile and
    // read another range.
    bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                uint8_t* pu8Readbuffer) override {
        return TvManager::readFromSpiFlashByAddr(u32FlashAddr, u32ReadSize, pu8Readbuffer);
    }
    // Accepts a const buffer, unlike the write by address, whose pointer is non-const and so
    // refuses constant data without a cast.
    bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer,
                               uint32_t u32Size) override {
        return TvManager::writeToSpiFlashByBank(u8Bank, pu8Buffer, u32Size);
    }
    bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                               uint8_t* pu8Writebuffer) override {
        return TvManager::writeToSpiFlashByAddr(u32FlashAddr, u32WriteSize, pu8Writebuffer);
    }
    // A separate operation from the SPI one with the same parameters; only the function name keeps
    // the two apart.
    bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override {
        return TvManager::readFromFlashByBank(u8Bank, pu8Buffer, u32Size);
    }
    bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override {
        return TvManager::writeToFlashByBank(u8Bank, pu8Buffer, u32Size);
    }
    // Same order as the SPI read by address: size before buffer, the reverse of the bank variant.
    bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                             uint8_t* pu8Readbuffer) override {
        return TvManager::readFromFlashByAddr(u32FlashAddr, u32ReadSize, pu8Readbuffer);
    }
    bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                            uint8_t* pu8Writebuffer) override {
        return TvManager::writeToFlashByAddr(u32FlashAddr, u32WriteSize, pu8Writebuffer);
    }
    // Index and size are sixteen bits, so one call covers at most 65535 bytes; a size of 65536
    // would wrap to 0.
    bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override {
        return TvManager::readFromEeprom(u16Index, pu8Buffer, u16Size);
    }
    bool writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override {
        return TvManager::writeToEeprom(u16Index, pu8Buffer, u16Size);
    }
    uint8_t getSarAdcLevel(uint8_t channelid) override {
        return TvManager::getSarAdcLevel(channelid);
    }
    bool getLumoInterfaceCommand(String8& cmd) override {
        return TvManager::getLumoInterfaceCommand(cmd);
    }
    // Takes the command by value, while the getter fills a reference; a literal wrapped in String8
    // works here but not there.
    bool setLumoInterfaceCommand(String8 cmd) override {
        return TvManager::setLumoInterfaceCommand(cmd);
    }
    void enableI2c(int32_t gId) override { TvManager::enableI2c(gId); }
    void disableI2c(int32_t gId) override { TvManager::disableI2c(gId); }
    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override {
        return TvManager::setEnvironmentPowerOnLogoMode(eLogoMode);
    }
    int32_t getEnvironmentPowerOnLogoMode() override {
        return TvManager::getEnvironmentPowerOnLogoMode();
    }
    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override {
        return TvManager::setEnvironmentPowerOnMusicMode(eMusicMode);
    }
    int32_t getEnvironmentPowerOnMusicMode() override {
        return TvManager::getEnvironmentPowerOnMusicMode();
    }
    void disableLumoIr() override { TvManager::disableLumoIr(); }
    void set_source(int32_t intdestsource) override { TvManager::set_source(intdestsource); }
    int32_t get_source() override { return TvManager::get_source(); }
    // Two results: the returned block and its length through the reference. Without a service
    // TvManager still returns a non-null pointer and sets the length to 0, so callers must go by
    // the length and not by a null check.
    int16_t* setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength) override {
        return TvManager::setLumoCommonCommand(interfaceCommand, datalength);
    }
    // Eight bits unsigned, narrower than getCurrentInputSource. A negative answer cannot pass
    // through this type: -7 would read as 249.
    uint8_t getCurrentMainInputSource() override { return TvManager::getCurrentMainInputSource(); }
    uint8_t getCurrentSubInputSource() override { return TvManager::getCurrentSubInputSource(); }
    bool isSignalStable(int32_t inputSource) override {
        return TvManager::isSignalStable(inputSource);
    }
    // The result is a uint8_t and not a bool, and is returned as it is so that values above 1
    // survive.
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override {
        return TvManager::setChannel(u16channelnum, bcheckblock);
    }
    bool isSupportModule(int32_t module) override { return TvManager::isSupportModule(module); }
    int32_t executeShellCmd(String8 cmd) override { return TvManager::executeShellCmd(cmd); }
    // The flag goes in by value and the answer comes back in the second string; the order matters
    // as both are String8.
    void getCompilerFlag(String8 flag, String8& value) override {
        TvManager::getCompilerFlag(flag, value);
    }
    void setDPMSWakeUpEnable(bool bEnable) override { TvManager::setDPMSWakeUpEnable(bEnable); }
    void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult) override {
        TvManager::getCurrentProgramSpecificInfo(cResult);
    }
    // As with getSourceList, the array's size is not passed, so providing enough room is up to the
    // caller.
    void getHdmiEdidVersionList(int32_t* pU32VersionList) override {
        TvManager::getHdmiEdidVersionList(pU32VersionList);
    }
    bool setHdmiEdidVersion(int32_t u32Version) override {
        return TvManager::setHdmiEdidVersion(u32Version);
    }
    void enableEDIDAutoSwitch(bool bEnable) override { TvManager::enableEDIDAutoSwitch(bEnable); }
    bool getEDIDAutoSwitchStatus() override { return TvManager::getEDIDAutoSwitchStatus(); }
    void saveCurrentSystemState(uint32_t type) override { TvManager::saveCurrentSystemState(type); }
    bool getInputSourceLock(uint32_t eKapiSrcType) override {
        return TvManager::getInputSourceLock(eKapiSrcType);
    }
    // The lock flag comes before the source, the reverse of what setInputSource might suggest.
    // Swapped arguments would convert silently: (28, true) would lock source 1.
    bool setInputSourceLock(bool bLock, uint32_t eKapiSrcType) override {
        return TvManager::setInputSourceLock(bLock, eKapiSrcType);
    }
    bool resetInputSourceLock() override { return TvManager::resetInputSourceLock(); }
    void getHdmitxVersion(String8& SWVersionOut) override {
        TvManager::getHdmitxVersion(SWVersionOut);
    }
    // The Parcel is the caller's own and goes through by pointer; this method reads nothing from
    // it.
    bool getHdmiTypeCPort(Parcel* reply) override { return TvManager::getHdmiTypeCPort(reply); }

protected:
    // There is no binder behind this adapter, so IInterface::asBinder gives null for it. It can be
    // called directly but not sent to another process or linked for death notices.
    IBinder* onAsBinder() override { return nullptr; }
};

}  // namespace tvtest
