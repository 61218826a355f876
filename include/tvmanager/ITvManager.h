// Operations interface of the TV service, with its proxy and stub.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <tvmanager/TvManagerType.h>
#include <utils/String8.h>

namespace android {

// Carries the TV service's operations across processes: input sources, muting, power-on settings,
// upgrades, flash and EEPROM access, environment values and HDMI settings. A remote caller's
// BpTvManager turns a call into a binder transaction, and BnTvManager::onTransact() decodes it and
// calls the same virtual on the implementation. Flash and EEPROM blocks are limited in size by the
// stub. Results are returned by value or put into the caller's storage, except for
// setLumoCommonCommand(), whose proxy returns a pointer into itself and so ties the result to the
// proxy's lifetime and next call.
class ITvManager : public IInterface, public LumoInterfaceWrapper {
public:
    // The asInterface() declared here yields the implementation itself for a binder of the same
    // process and a BpTvManager for a remote one, so callers use both alike.
    DECLARE_META_INTERFACE(TvManager);

    virtual void disconnect() = 0;
    virtual bool disablePowerOnLogo() = 0;
    virtual bool disablePowerOnMusic() = 0;
    virtual void disableScartOutRgb() = 0;
    virtual bool enablePowerOnLogo(int32_t powerOnLogoMode) = 0;
    virtual bool enablePowerOnMusic() = 0;
    virtual void enableScartOutRgb() = 0;
    virtual void enterSleepMode(bool bMode, bool bNoSignalPwDn) = 0;
    virtual int32_t getCurrentInputSource() = 0;
    // No length goes with the pointer: the caller's array must have room for the whole table, and
    // its size is an agreement between caller, proxy and service. Changing the number of entries
    // means changing all three.
    virtual void getSourceList(int32_t* SrctableOut) = 0;
    virtual void getSystemBoardName(String8& BoardNameOut) = 0;
    // The strings are passed by value, which is cheap because copies of a String8 share one
    // reference-counted buffer.
    virtual String8 getStringFromIni(String8 IniFilePath, String8 pKey) = 0;
    virtual void writeSystemFile(String8 systemFile, String8 pKey) = 0;
    virtual void setDSPEffectMode(int32_t effectMode) = 0;
    virtual int32_t getDSPEffectMode() = 0;
    virtual bool getScartRGBMode() = 0;
    virtual int32_t getSystemCurrentGammaTableNo() = 0;
    virtual void getSystemPanelName(String8& PanelNameOut) = 0;
    virtual void getSystemSoftwareVersion(String8& SWVersionOut) = 0;
    virtual int32_t getSystemTotalGammaTableNo() = 0;
    virtual void getTvInfo(TvTypeInfo& TvinfoOut) = 0;
    virtual bool isTvBootFinished() = 0;
    // Two virtuals share this name. A class that declares just one of them hides the other, which
    // is why the proxy declares both; each also needs a transaction code of its own.
    virtual bool isUsbUpgradeFileValid() = 0;
    virtual bool isUsbUpgradeFileValid(String8 Filename) = 0;
    virtual void playPowerOffMusic(String8 path, int32_t timer_us) = 0;
    virtual bool processTvAsyncCommand() = 0;
    virtual void rebootSystem() = 0;
    virtual void prepareReboot() = 0;
    virtual bool resetForPruvelUpgrade(String8 Filename) = 0;
    virtual bool resetForNandUpgrade() = 0;
    virtual bool resetForNetworkUpgrade() = 0;
    virtual bool resetToFactoryDefault() = 0;
    virtual void resetPostEvent() = 0;
    virtual void enterStrMode() = 0;
    virtual void exitStrMode() = 0;
    virtual bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) = 0;
    virtual void setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                                 uint32_t uint32Value) = 0;
    // pProfile points to storage owned by the caller, which must exist for the whole call.
    virtual bool getProfileValue(ST_PROFILE_CONTAINER* pProfile) = 0;
    // This short form carries no choice about storing the source or about the lock; use the one
    // below where bWriteDB, bUpdateLock and bLock matter.
    virtual bool setInputSource(int32_t eInputSrc) = 0;
    virtual bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) = 0;
    // enColor, screenUnMuteTime and eSrcType are all int32_t, so the compiler accepts them in the
    // wrong order. setBackendMute() takes the same list, and a call to one compiles just as well
    // as a call to the other.
    virtual bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                              int32_t eSrcType) = 0;
    virtual bool setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                                int32_t eSrcType) = 0;
    virtual void setLanguage(int32_t enLanguage) = 0;
    virtual int32_t getCurrentDtvRoute() = 0;
    // Both parameters are non-const references, so the caller needs named String8 variables;
    // literals and temporaries do not bind.
    virtual bool updateCustomerIniFile(String8& Keycode, String8& KeyValue) = 0;
    virtual bool updatePanelIniFile(String8& Keycode, String8& KeyValue) = 0;
    virtual int16_t getDefaultDisplay() = 0;
    virtual bool setDefaultDisplay(int16_t defaultDisplay) = 0;
    virtual bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) = 0;
    virtual int32_t getCurrentLanguageIndex(String8& languageCode) = 0;
    virtual int32_t getRoutePathDtvType(uint8_t index) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual bool setEnvironment(String8 name, String8 value, bool bDoSave) = 0;
    virtual String8 getEnvironment(String8 name) = 0;
    virtual bool setGpioDeviceStatus(int32_t pinId, bool enable) = 0;
    virtual int32_t getGpioDeviceStatus(int32_t pinId) = 0;
    virtual int32_t getFrcVersion() = 0;
    virtual int32_t startVexaFirmwareUpgrade(String8 fileName) = 0;
    // pu8Buffer must hold u32Size bytes. The stub's limit applies to the size, and as this form
    // has no offset within the bank, a larger request cannot be continued with a second call.
    virtual bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    // Size and buffer stand in the opposite order to the by-bank form. A read above the stub's
    // limit can be split by moving the address: 131072 bytes take two calls of 65536, the second
    // at u32FlashAddr + 65536 and pu8Readbuffer + 65536.
    virtual bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                        uint8_t* pu8Readbuffer) = 0;
    virtual bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer,
                                       uint32_t u32Size) = 0;
    // The buffer is not const here, unlike in the by-bank write, so constant data has to be copied
    // into a writable buffer first.
    virtual bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                       uint8_t* pu8Writebuffer) = 0;
    // The operations without "Spi" in the name have the same parameter lists as those with it, so
    // calling the wrong group compiles without a warning.
    virtual bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    virtual bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) = 0;
    virtual bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                     uint8_t* pu8Readbuffer) = 0;
    virtual bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                    uint8_t* pu8Writebuffer) = 0;
    // The 16-bit size tops out at 65535, one below the stub's limit of 65536, so EEPROM requests
    // cannot exceed it. A longer length is cut down at the call itself: 65536 becomes 0.
    virtual bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) = 0;
    virtual bool writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) = 0;
    virtual uint8_t getSarAdcLevel(uint8_t channelid) = 0;
    virtual bool getLumoInterfaceCommand(String8& cmd) = 0;
    virtual bool setLumoInterfaceCommand(String8 cmd) = 0;
    virtual void enableI2c(int32_t gId) = 0;
    virtual void disableI2c(int32_t gId) = 0;
    virtual bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) = 0;
    virtual int32_t getEnvironmentPowerOnLogoMode() = 0;
    virtual bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) = 0;
    virtual int32_t getEnvironmentPowerOnMusicMode() = 0;
    virtual void disableLumoIr() = 0;
    virtual void set_source(int32_t intdestsource) = 0;
    virtual int32_t get_source() = 0;
    // The caller does not own the returned memory and must not free it. Through the proxy it is
    // valid until the next call of this method or the end of the proxy, so copy the values out if
    // they are needed longer.
    virtual int16_t* setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength) = 0;
    virtual uint8_t getCurrentMainInputSource() = 0;
    virtual uint8_t getCurrentSubInputSource() = 0;
    virtual bool isSignalStable(int32_t inputSource) = 0;
    virtual uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) = 0;
    virtual bool isSupportModule(int32_t module) = 0;
    virtual int32_t executeShellCmd(String8 cmd) = 0;
    virtual void getCompilerFlag(String8 flag, String8& value) = 0;
    virtual void setDPMSWakeUpEnable(bool bEnable) = 0;
    virtual void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult) = 0;
    // As with getSourceList(), the array comes without a length, and the caller must provide room
    // for the full list.
    virtual void getHdmiEdidVersionList(int32_t* pU32VersionList) = 0;
    virtual bool setHdmiEdidVersion(int32_t u32Version) = 0;
    virtual void enableEDIDAutoSwitch(bool bEnable) = 0;
    virtual bool getEDIDAutoSwitchStatus() = 0;
    virtual void saveCurrentSystemState(uint32_t type) = 0;
    virtual bool getInputSourceLock(uint32_t eKapiSrcType) = 0;
    // The lock flag comes first, and swapped arguments still compile because bool and integers
    // convert silently: setInputSourceLock(5, true) would act as bLock = true on source 1.
    virtual bool setInputSourceLock(bool bLock, uint32_t eKapiSrcType) = 0;
    virtual bool resetInputSourceLock() = 0;
    virtual void getHdmitxVersion(String8& SWVersionOut) = 0;
    // Hands back a Parcel and not typed values, so the layout is not visible in the signature.
    // Values must be read in exactly the order in which they were written.
    virtual bool getHdmiTypeCPort(Parcel* reply) = 0;
};

// `override` makes the compiler reject a method whose signature drifts away from ITvManager. It
// does not check the order of values in the Parcel, which must be kept equal to the stub's by
// hand.
class BpTvManager : public BpInterface<ITvManager> {
public:
    // The proxy keeps a strong reference to impl, so the remote binder object stays referenced for
    // as long as the proxy exists.
    explicit BpTvManager(const sp<IBinder>& impl);

    void disconnect() override;
    bool disablePowerOnLogo() override;
    bool disablePowerOnMusic() override;
    void disableScartOutRgb() override;
    bool enablePowerOnLogo(int32_t powerOnLogoMode) override;
    bool enablePowerOnMusic() override;
    void enableScartOutRgb() override;
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override;
    int32_t getCurrentInputSource() override;
    void getSourceList(int32_t* SrctableOut) override;
    void getSystemBoardName(String8& BoardNameOut) override;
    String8 getStringFromIni(String8 IniFilePath, String8 pKey) override;
    void writeSystemFile(String8 systemFile, String8 pKey) override;
    void setDSPEffectMode(int32_t effectMode) override;
    int32_t getDSPEffectMode() override;
    bool getScartRGBMode() override;
    int32_t getSystemCurrentGammaTableNo() override;
    void getSystemPanelName(String8& PanelNameOut) override;
    void getSystemSoftwareVersion(String8& SWVersionOut) override;
    int32_t getSystemTotalGammaTableNo() override;
    void getTvInfo(TvTypeInfo& TvinfoOut) override;
    bool isTvBootFinished() override;
    bool isUsbUpgradeFileValid() override;
    bool isUsbUpgradeFileValid(String8 Filename) override;
    void playPowerOffMusic(String8 path, int32_t timer_us) override;
    bool processTvAsyncCommand() override;
    void rebootSystem() override;
    void prepareReboot() override;
    bool resetForPruvelUpgrade(String8 Filename) override;
    bool resetForNandUpgrade() override;
    bool resetForNetworkUpgrade() override;
    bool resetToFactoryDefault() override;
    void resetPostEvent() override;
    void enterStrMode() override;
    void exitStrMode() override;
    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override;
    void setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                         uint32_t uint32Value) override;
    bool getProfileValue(ST_PROFILE_CONTAINER* pProfile) override;
    bool setInputSource(int32_t eInputSrc) override;
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override;
    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                      int32_t eSrcType) override;
    bool setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                        int32_t eSrcType) override;
    void setLanguage(int32_t enLanguage) override;
    int32_t getCurrentDtvRoute() override;
    bool updateCustomerIniFile(String8& Keycode, String8& KeyValue) override;
    bool updatePanelIniFile(String8& Keycode, String8& KeyValue) override;
    int16_t getDefaultDisplay() override;
    bool setDefaultDisplay(int16_t defaultDisplay) override;
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override;
    int32_t getCurrentLanguageIndex(String8& languageCode) override;
    int32_t getRoutePathDtvType(uint8_t index) override;
    void setDebugMode(bool mode) override;
    bool setEnvironment(String8 name, String8 value, bool bDoSave) override;
    String8 getEnvironment(String8 name) override;
    bool setGpioDeviceStatus(int32_t pinId, bool enable) override;
    int32_t getGpioDeviceStatus(int32_t pinId) override;
    int32_t getFrcVersion() override;
    int32_t startVexaFirmwareUpgrade(String8 fileName) override;
    // The block comes back inside the reply Parcel and is copied to pu8Buffer. Binder's
    // transaction buffer is about 1 MB per process and shared by the calls in progress, which is
    // why blocks have to stay far smaller than that.
    bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                uint8_t* pu8Readbuffer) override;
    bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                               uint8_t* pu8Writebuffer) override;
    bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) override;
    bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                             uint8_t* pu8Readbuffer) override;
    bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                            uint8_t* pu8Writebuffer) override;
    bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override;
    bool writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) override;
    uint8_t getSarAdcLevel(uint8_t channelid) override;
    bool getLumoInterfaceCommand(String8& cmd) override;
    bool setLumoInterfaceCommand(String8 cmd) override;
    void enableI2c(int32_t gId) override;
    void disableI2c(int32_t gId) override;
    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override;
    int32_t getEnvironmentPowerOnLogoMode() override;
    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override;
    int32_t getEnvironmentPowerOnMusicMode() override;
    void disableLumoIr() override;
    void set_source(int32_t intdestsource) override;
    int32_t get_source() override;
    // Uses the proxy's one m_DataBlock, which holds 256 values or 512 bytes. Threads that share a
    // proxy also share this block, so they need a common lock around both the call and the copying
    // of its result.
    int16_t* setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength) override;
    uint8_t getCurrentMainInputSource() override;
    uint8_t getCurrentSubInputSource() override;
    bool isSignalStable(int32_t inputSource) override;
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override;
    bool isSupportModule(int32_t module) override;
    int32_t executeShellCmd(String8 cmd) override;
    void getCompilerFlag(String8 flag, String8& value) override;
    void setDPMSWakeUpEnable(bool bEnable) override;
    void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult) override;
    // The number of versions copied into the caller's array has to match what the stub writes to
    // the reply, as the signature gives no count to check against.
    void getHdmiEdidVersionList(int32_t* pU32VersionList) override;
    bool setHdmiEdidVersion(int32_t u32Version) override;
    void enableEDIDAutoSwitch(bool bEnable) override;
    bool getEDIDAutoSwitchStatus() override;
    void saveCurrentSystemState(uint32_t type) override;
    bool getInputSourceLock(uint32_t eKapiSrcType) override;
    bool setInputSourceLock(bool bLock, uint32_t eKapiSrcType) override;
    bool resetInputSourceLock() override;
    void getHdmitxVersion(String8& SWVersionOut) override;
    // The Parcel belongs to the caller, who passes a valid one and reads the values from it
    // afterwards.
    bool getHdmiTypeCPort(Parcel* reply) override;

private:
    // Values of the latest setLumoCommonCommand reply; its address is that
    // call's result.
    int16_t m_DataBlock[256];
};

// Remains abstract: the service derives from it, implements the ITvManager operations and inherits
// the decoding of requests.
class BnTvManager : public BnInterface<ITvManager> {
public:
    // Largest byte block the stub accepts for the flash and EEPROM operations.
    static constexpr uint32_t kMaxByteBlock = 64 * 1024;

    // Transaction codes are bare numbers agreed between proxy and stub. Inserting an operation
    // among existing ones shifts the codes behind it, so both sides must then be rebuilt together
    // or a request reaches the wrong operation.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;

private:
    // Serves the flash and EEPROM codes, where the request itself states the block size. That size
    // must be compared with kMaxByteBlock before memory is reserved for it: 65536 is still
    // accepted, 65537 is not.
    status_t onByteBlock(uint32_t code, const Parcel& data, Parcel* reply);
};

}  // namespace android
