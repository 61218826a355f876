// A TV service double: records each call as "name(arg,...)" and answers
// fixed values by type.
#pragma once

#include <mutex>
#include <string>

#include <tvmanager/ITvManager.h>

namespace tvtest {

using namespace android;

// Every integer argument widens to int64_t first, so signed and unsigned values both keep their
// meaning: int32_t -1 gives "-1" and uint32_t 0xFFFFFFFF gives "4294967295".
inline std::string num(int64_t v) {
    return std::to_string(v);
}
inline std::string str(const String8& s) {
    return std::string(s.c_str());
}
// Joins the five flags with no separator, then a colon and the path. Flags 1,0,0,0,1 with path
// "/u" give "10001:/u". The positions stay readable only while each flag is a single digit.
inline std::string cfg(const TvUsbUpgradeCfg& c) {
    return num(c.IsUpgradeKernel) + num(c.IsUpgradeRootfs) + num(c.IsUpgradeZunlib) +
           num(c.IsUpgradeApplication) + num(c.IsUpgradeConfig) + ":" + str(c.acPath);
}

// Records each call as "name(arg,arg,...)" and answers fixed values by type.
class TvDouble : public BnTvManager {
public:
    // Holds only the latest recorded call, since each record() overwrites it. A test that reads it
    // while calls may still arrive must hold mRecordLock.
    std::string last;
    // Counts calls that went through record(). Methods that only fill an out-value, such as
    // getTvInfo, leave it unchanged.
    int calls = 0;
    // Returned by setLumoCommonCommand. The values include -1 and the int16_t minimum, -32768, so
    // a block that loses its sign on the way does not compare equal. The length of 4 is repeated
    // as a literal in that method and must change with this array.
    int16_t commonBlock[4] = {1, -1, -32768, 7};
    // When set, setLumoCommonCommand returns a null block but still reports a length of 4, which
    // lets a test cover a null pointer paired with a nonzero length.
    bool commonBlockNull = false;
    // The result of getProfileValue. The container is filled either way, so a test can tell
    // whether the data is passed on after a false result.
    bool profileOk = true;

    // Virtual, so a subclass can step in at the moment a call arrives. An override that does not
    // call this version leaves last and calls unchanged. Arguments are joined without escaping, so
    // a string that contains a comma looks like two arguments in the record.
    virtual void record(const char* name, const std::string& args) {
        std::lock_guard<std::mutex> l(mRecordLock);
        last = std::string(name) + "(" + args + ")";
        ++calls;
    }
    // Keeps last and calls in step when calls arrive on several threads. It is not recursive: an
    // override of record() that holds it while calling the base version would deadlock.
    std::mutex mRecordLock;

    void disconnect() override { record("disconnect", std::string()); }

    bool disablePowerOnLogo() override {
        record("disablePowerOnLogo", std::string());
        return true;
    }

    bool disablePowerOnMusic() override {
        record("disablePowerOnMusic", std::string());
        return true;
    }

    void disableScartOutRgb() override { record("disableScartOutRgb", std::string()); }

    bool enablePowerOnLogo(int32_t powerOnLogoMode) override {
        record("enablePowerOnLogo", num(powerOnLogoMode));
        return true;
    }

    bool enablePowerOnMusic() override {
        record("enablePowerOnMusic", std::string());
        return true;
    }

    void enableScartOutRgb() override { record("enableScartOutRgb", std::string()); }

    // Booleans are written as 1 or 0, here and in the methods below, so enterSleepMode(true,
    // false) is recorded as "enterSleepMode(1,0)".
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override {
        record("enterSleepMode", num(bMode ? 1 : 0) + "," + num(bNoSignalPwDn ? 1 : 0));
    }

    int32_t getCurrentInputSource() override {
        record("getCurrentInputSource", std::string());
        return -7;
    }

    String8 getStringFromIni(String8 IniFilePath, String8 pKey) override {
        record("getStringFromIni", str(IniFilePath) + "," + str(pKey));
        return String8("ret");
    }

    void writeSystemFile(String8 systemFile, String8 pKey) override {
        record("writeSystemFile", str(systemFile) + "," + str(pKey));
    }

    void setDSPEffectMode(int32_t effectMode) override {
        record("setDSPEffectMode", num(effectMode));
    }

    int32_t getDSPEffectMode() override {
        record("getDSPEffectMode", std::string());
        return -7;
    }

    bool getScartRGBMode() override {
        record("getScartRGBMode", std::string());
        return true;
    }

    int32_t getSystemCurrentGammaTableNo() override {
        record("getSystemCurrentGammaTableNo", std::string());
        return -7;
    }

    int32_t getSystemTotalGammaTableNo() override {
        record("getSystemTotalGammaTableNo", std::string());
        return -7;
    }

    bool isTvBootFinished() override {
        record("isTvBootFinished", std::string());
        return true;
    }

    bool isUsbUpgradeFileValid() override {
        record("isUsbUpgradeFileValid", std::string());
        return true;
    }

    // Both overloads record the same name and differ only in the arguments. An empty Filename
    // therefore leaves the same text as the overload without parameters, and a test needs a
    // non-empty name to tell them apart.
    bool isUsbUpgradeFileValid(String8 Filename) override {
        record("isUsbUpgradeFileValid", str(Filename));
        return true;
    }

    void playPowerOffMusic(String8 path, int32_t timer_us) override {
        record("playPowerOffMusic", str(path) + "," + num(timer_us));
    }

    bool processTvAsyncCommand() override {
        record("processTvAsyncCommand", std::string());
        return true;
    }

    void rebootSystem() override { record("rebootSystem", std::string()); }

    void prepareReboot() override { record("prepareReboot", std::string()); }

    bool resetForPruvelUpgrade(String8 Filename) override {
        record("resetForPruvelUpgrade", str(Filename));
        return true;
    }

    bool resetForNandUpgrade() override {
        record("resetForNandUpgrade", std::string());
        return true;
    }

    bool resetForNetworkUpgrade() override {
        record("resetForNetworkUpgrade", std::string());
        return true;
    }

    bool resetToFactoryDefault() override {
        record("resetToFactoryDefault", std::string());
        return true;
    }

    void resetPostEvent() override { record("resetPostEvent", std::string()); }

    bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) override {
        record("sendStrCommand", num(eCmd) + "," + num(wParam) + "," + num(lParam));
        return true;
    }

    // The three arguments have different widths and signs. The largest unsigned values, 255 and
    // 4294967295, are recorded as such, so a narrowed or sign-extended argument shows in the text.
    void setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                         uint32_t uint32Value) override {
        record("setProfileValue",
               num(eCheckPoint) + "," + num(uint8ReservedIndex) + "," + num(uint32Value));
    }

    bool setInputSource(int32_t eInputSrc) override {
        record("setInputSource", num(eInputSrc));
        return true;
    }

    // Told apart from the short overload by its argument count: source 5 gives "setInputSource(5)"
    // there and, for example, "setInputSource(5,1,0,1)" here. The three flags keep their parameter
    // order, so unequal values reveal a swap.
    bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) override {
        record("setInputSource", num(eInputSrc) + "," + num(bWriteDB ? 1 : 0) + "," +
                                     num(bUpdateLock ? 1 : 0) + "," + num(bLock ? 1 : 0));
        return true;
    }

    bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                      int32_t eSrcType) override {
        record("setVideoMute", num(bScreenMute ? 1 : 0) + "," + num(enColor) + "," +
                                   num(screenUnMuteTime) + "," + num(eSrcType));
        return true;
    }

    // Takes the same parameters as setVideoMute and answers the same, so only the recorded name
    // shows which of the two was reached.
    bool setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                        int32_t eSrcType) override {
        record("setBackendMute", num(bScreenMute ? 1 : 0) + "," + num(enColor) + "," +
                                     num(screenUnMuteTime) + "," + num(eSrcType));
        return true;
    }

    void setLanguage(int32_t enLanguage) override { record("setLanguage", num(enLanguage)); }

    int32_t getCurrentDtvRoute() override {
        record("getCurrentDtvRoute", std::string());
        return -7;
    }

    // The strings come in by non-const reference but are only read, so the caller's copies stay as
    // they were.
    bool updateCustomerIniFile(String8& Keycode, String8& KeyValue) override {
        record("updateCustomerIniFile", str(Keycode) + "," + str(KeyValue));
        return true;
    }

    bool updatePanelIniFile(String8& Keycode, String8& KeyValue) override {
        record("updatePanelIniFile", str(Keycode) + "," + str(KeyValue));
        return true;
    }

    // As 16 bits, -2 is 0xFFFE. A reply widened without its sign would read 65534 instead.
    int16_t getDefaultDisplay() override {
        record("getDefaultDisplay", std::string());
        return -2;
    }

    bool setDefaultDisplay(int16_t defaultDisplay) override {
        record("setDefaultDisplay", num(defaultDisplay));
        return true;
    }

    // The whole struct is flattened by cfg() into one argument, for example
    // "resetForUsbUpgrade(10001:/u)".
    bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) override {
        record("resetForUsbUpgrade", cfg(upgradeCfg));
        return true;
    }

    // languageCode is treated as input only, despite the non-const reference. The record shows the
    // text that arrived and nothing is written back.
    int32_t getCurrentLanguageIndex(String8& languageCode) override {
        record("getCurrentLanguageIndex", str(languageCode));
        return -7;
    }

    int32_t getRoutePathDtvType(uint8_t index) override {
        record("getRoutePathDtvType", num(index));
        return -7;
    }

    void setDebugMode(bool mode) override { record("setDebugMode", num(mode ? 1 : 0)); }

    bool setEnvironment(String8 name, String8 value, bool bDoSave) override {
        record("setEnvironment", str(name) + "," + str(value) + "," + num(bDoSave ? 1 : 0));
        return true;
    }

    String8 getEnvironment(String8 name) override {
        record("getEnvironment", str(name));
        return String8("ret");
    }

    bool setGpioDeviceStatus(int32_t pinId, bool enable) override {
        record("setGpioDeviceStatus", num(pinId) + "," + num(enable ? 1 : 0));
        return true;
    }

    int32_t getGpioDeviceStatus(int32_t pinId) override {
        record("getGpioDeviceStatus", num(pinId));
        return -7;
    }

    int32_t getFrcVersion() override {
        record("getFrcVersion", std::string());
        return -7;
    }

    int32_t startVexaFirmwareUpgrade(String8 fileName) override {
        record("startVexaFirmwareUpgrade", str(fileName));
        return -7;
    }

    uint8_t getSarAdcLevel(uint8_t channelid) override {
        record("getSarAdcLevel", num(channelid));
        return 0xAB;
    }

    bool setLumoInterfaceCommand(String8 cmd) override {
        record("setLumoInterfaceCommand", str(cmd));
        return true;
    }

    void enableI2c(int32_t gId) override { record("enableI2c", num(gId)); }

    void disableI2c(int32_t gId) override { record("disableI2c", num(gId)); }

    bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode) override {
        record("setEnvironmentPowerOnLogoMode", num(eLogoMode));
        return true;
    }

    int32_t getEnvironmentPowerOnLogoMode() override {
        record("getEnvironmentPowerOnLogoMode", std::string());
        return -7;
    }

    bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode) override {
        record("setEnvironmentPowerOnMusicMode", num(eMusicMode));
        return true;
    }

    int32_t getEnvironmentPowerOnMusicMode() override {
        record("getEnvironmentPowerOnMusicMode", std::string());
        return -7;
    }

    void disableLumoIr() override { record("disableLumoIr", std::string()); }

    void set_source(int32_t intdestsource) override { record("set_source", num(intdestsource)); }

    int32_t get_source() override {
        record("get_source", std::string());
        return -7;
    }

    uint8_t getCurrentMainInputSource() override {
        record("getCurrentMainInputSource", std::string());
        return 0xAB;
    }

    uint8_t getCurrentSubInputSource() override {
        record("getCurrentSubInputSource", std::string());
        return 0xAB;
    }

    bool isSignalStable(int32_t inputSource) override {
        record("isSignalStable", num(inputSource));
        return true;
    }

    // The channel number is unsigned, so 65535 is recorded as "65535" and not as "-1".
    uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock) override {
        record("setChannel", num(u16channelnum) + "," + num(bcheckblock ? 1 : 0));
        return 0xAB;
    }

    bool isSupportModule(int32_t module) override {
        record("isSupportModule", num(module));
        return true;
    }

    int32_t executeShellCmd(String8 cmd) override {
        record("executeShellCmd", str(cmd));
        return -7;
    }

    void setDPMSWakeUpEnable(bool bEnable) override {
        record("setDPMSWakeUpEnable", num(bEnable ? 1 : 0));
    }

    bool setHdmiEdidVersion(int32_t u32Version) override {
        record("setHdmiEdidVersion", num(u32Version));
        return true;
    }

    void enableEDIDAutoSwitch(bool bEnable) override {
        record("enableEDIDAutoSwitch", num(bEnable ? 1 : 0));
    }

    bool getEDIDAutoSwitchStatus() override {
        record("getEDIDAutoSwitchStatus", std::string());
        return true;
    }

    void saveCurrentSystemState(uint32_t type) override {
        record("saveCurrentSystemState", num(type));
    }

    bool getInputSourceLock(uint32_t eKapiSrcType) override {
        record("getInputSourceLock", num(eKapiSrcType));
        return true;
    }

    bool setInputSourceLock(bool bLock, uint32_t eKapiSrcType) override {
        record("setInputSourceLock", num(bLock ? 1 : 0) + "," + num(eKapiSrcType));
        return true;
    }

    bool resetInputSourceLock() override {
        record("resetInputSourceLock", std::string());
        return true;
    }

    // Out-values, records and blocks.
    void getSourceList(int32_t* table) override {
        record("getSourceList", "");
        for (int i = 0; i < 38; ++i) table[i] = i % 2;
    }
    // This getter and the next three bypass record(), so last and calls do not show them. Each
    // answers a different text, which is how a test notices that two of them were crossed.
    void getSystemBoardName(String8& out) override { out = String8("board"); }
    void getSystemPanelName(String8& out) override { out = String8("panel"); }
    void getSystemSoftwareVersion(String8& out) override { out = String8("sw"); }
    void getHdmitxVersion(String8& out) override { out = String8("tx"); }
    // The scalar fields get different values in declaration order, so two swapped fields do not
    // compare equal. The trailing array mixes a negative, two positives and a zero.
    void getTvInfo(TvTypeInfo& info) override {
        info = TvTypeInfo{1, 2, 3, 4, 5, 6, {-1, 8, 16, 0}};
    }
    void enterStrMode() override { record("enterStrMode", ""); }
    void exitStrMode() override { record("exitStrMode", ""); }
    // Treats the container as 29 consecutive 32-bit words and writes 116 bytes, so the struct must
    // be at least that large. Each word carries its own index under a set top bit: word 0 is
    // 0xF0000000 and word 28 is 0xF000001C. A dropped, moved or sign-damaged word can thus be
    // traced to its position.
    bool getProfileValue(ST_PROFILE_CONTAINER* p) override {
        uint32_t* w = reinterpret_cast<uint32_t*>(p);
        for (uint32_t i = 0; i < 29; ++i) w[i] = 0xF0000000u | i;
        return profileOk;
    }
    // Shared by all the flash and EEPROM reads; place is the bank, address or index. The buffer
    // must hold size bytes. The fill starts at 0xF0 and wraps at 256, so byte 15 is 0xFF and byte
    // 16 is 0x00. A size of 0 leaves the buffer untouched and still returns true.
    bool readBytes(const char* name, uint32_t place, uint8_t* buf, uint32_t size) {
        record(name, num(place) + "," + num(size));
        for (uint32_t i = 0; i < size; ++i) buf[i] = uint8_t(0xF0 + i);
        return true;
    }
    // Puts the data itself in the record after place and size, so a test can check the content
    // that arrived. Place 2 with bytes 1, 2, 255 gives "(2,3,1,2,255)", and a size of 0 gives
    // "(2,0)".
    bool writeBytes(const char* name, uint32_t place, const uint8_t* buf, uint32_t size) {
        std::string bytes;
        for (uint32_t i = 0; i < size; ++i) bytes += "," + num(buf[i]);
        record(name, num(place) + "," + num(size) + bytes);
        return true;
    }
    bool readFromSpiFlashByBank(uint8_t bank, uint8_t* buf, uint32_t size) override {
        return readBytes("readFromSpiFlashByBank", bank, buf, size);
    }
    // The address variants take size before buf, while the bank variants and the helpers take buf
    // first. The record puts place before size in both cases.
    bool readFromSpiFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return readBytes("readFromSpiFlashByAddr", addr, buf, size);
    }
    bool writeToSpiFlashByBank(uint8_t bank, const uint8_t* buf, uint32_t size) override {
        return writeBytes("writeToSpiFlashByBank", bank, buf, size);
    }
    bool writeToSpiFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return writeBytes("writeToSpiFlashByAddr", addr, buf, size);
    }
    bool readFromFlashByBank(uint8_t bank, uint8_t* buf, uint32_t size) override {
        return readBytes("readFromFlashByBank", bank, buf, size);
    }
    bool writeToFlashByBank(uint8_t bank, const uint8_t* buf, uint32_t size) override {
        return writeBytes("writeToFlashByBank", bank, buf, size);
    }
    bool readFromFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return readBytes("readFromFlashByAddr", addr, buf, size);
    }
    bool writeToFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return writeBytes("writeToFlashByAddr", addr, buf, size);
    }
    // Index and size are 16 bits wide here and widen on the way into the helper, so one call
    // covers at most 65535 bytes.
    bool readFromEeprom(uint16_t index, uint8_t* buf, uint16_t size) override {
        return readBytes("readFromEeprom", index, buf, size);
    }
    bool writeToEeprom(uint16_t index, uint8_t* buf, uint16_t size) override {
        return writeBytes("writeToEeprom", index, buf, size);
    }
    bool getLumoInterfaceCommand(String8& cmd) override {
        cmd = String8("icmd");
        return true;
    }
    // length works in both directions: the incoming value is recorded first, then overwritten with
    // the block's element count. Swapping those two lines would record 4 every time. The returned
    // pointer refers to a member of this object, so the caller must not free it or use it after
    // the double is gone.
    int16_t* setLumoCommonCommand(String8 command, int32_t& length) override {
        record("setLumoCommonCommand", str(command) + "," + num(length));
        length = 4;
        return commonBlockNull ? nullptr : commonBlock;
    }
    // Only the flag is recorded. value is purely an output, and whatever it held on entry is
    // replaced.
    void getCompilerFlag(String8 flag, String8& value) override {
        record("getCompilerFlag", str(flag));
        value = String8("flagvalue");
    }
    // Sets five fields and leaves the rest as the caller had them, so a test can expect fixed
    // values only for these. info is written without a check and must point to a real record.
    void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* info) override {
        info->m_sServiceName = String8("prog");
        info->m_u16Width = 1920;
        info->m_bHD = true;
        info->m_eVideoType = 5;
        info->m_u8ParentalRating = 0xFF;
    }
    // Fills three entries and reports no count, so the caller must supply room for at least three
    // and know how many to read.
    void getHdmiEdidVersionList(int32_t* v) override {
        v[0] = 14;
        v[1] = 20;
        v[2] = 21;
    }
    // The value goes straight into the reply parcel instead of an out-argument. Its position in
    // the reply therefore depends on what has been written before this call, and a reader has to
    // take it in that same order.
    bool getHdmiTypeCPort(Parcel* reply) override {
        reply->writeInt32(3);
        return true;
    }
};

}  // namespace tvtest
