/*
 * Marshals the television control interface over binder in both directions. An operation of
 * BpTvManager sends its arguments under a transaction code; BnTvManager::onTransact picks the case
 * for that code, reads the arguments back in the same order and calls the implementation's method
 * of the same name. Plain operations use lumo::call and lumo::serve, while tables, out-values and
 * mixed replies are handled through lumo::Transaction. Flash and EEPROM blocks share readBlock and
 * writeBlock on the proxy side and onByteBlock on the stub side. A code, its argument types and
 * their order must change on both sides together.
 */
#include <tvmanager/ITvManager.h>

#include <algorithm>
#include <array>
#include <vector>

#include <common/LumoWire.h>
#include <log/log.h>
#include <lumo/Log.h>
#include <tvmanager/TvManagerCodecs.h>

namespace android {

namespace {

// Transaction codes of ITvManager. 25, 26, 27, 29, 33 and 46 are gaps;
// 97 to 99 are named but carry no operation.
enum {
    // These numbers are the contract between the two processes. Renumbering or reusing one breaks
    // a peer built with the old value, and writing them out keeps the gaps from shifting when a
    // line is added or removed.
    DISCONNECT = 1,
    TVMANAGER_DISABLE_POWER_ON_LOGO = 2,
    TVMANAGER_DISABLE_POWER_ON_MUSIC = 3,
    TVMANAGER_DISABLE_SCART_OUT_RGB = 4,
    TVMANAGER_ENABLE_POWER_ON_LOGO = 5,
    TVMANAGER_ENABLE_POWER_ON_MUSIC = 6,
    TVMANAGER_ENABLE_SCART_OUT_RGB = 7,
    TVMANAGER_ENTER_SLEEP_MODE = 8,
    TVMANAGER_GET_CURRENT_INPUT_SOURCE = 9,
    TVMANAGER_GET_SOURCE_LIST = 10,
    TVMANAGER_GET_SYSTEM_BOARD_NAME = 11,
    TVMANAGER_GET_CURRENT_GAMMATABLE_NO = 12,
    TVMANAGER_GET_SYSTEM_PANEL_NAME = 13,
    TVMANAGER_GET_SYSTEM_SW_VERSION = 14,
    TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO = 15,
    TVMANAGER_GET_TVINFO = 16,
    TVMANAGER_IS_TV_BOOT_FINISHED = 17,
    // The receiver learns the argument layout from the code alone, so the two overloads of
    // isUsbUpgradeFileValid need two codes: 18 has no argument and 19 carries a file name.
    TVMANAGER_IS_USBUPGRADE_FILE_VALID = 18,
    TVMANAGER_IS_USBUPGRADE_FILE_VALID_S = 19,
    TVMANAGER_POWEROFF_MUSIC = 20,
    TVMANAGER_REBOOT_SYSTEM = 21,
    TVMANAGER_RESET_FOR_PRUVEL_UPGRADE = 22,
    TVMANAGER_RESET_FOR_NAND_UPGRADE = 23,
    TVMANAGER_RESET_FOR_NETWORK_UPGRADE = 24,
    TVMANAGER_RESET_FOR_FACTORY_DEFAULT = 28,
    TVMANAGER_SET_INPUT_SOURCE = 30,
    TVMANAGER_SET_INPUT_SOURCE_WRITEDB = 31,
    TVMANAGER_SET_VIDEO_MUTE = 32,
    TVMANAGER_SET_LANGUAGE = 34,
    TVMANAGER_GET_DTVROUTE = 35,
    TVMANAGER_UPDATE_CUS_INI = 36,
    TVMANAGER_UPDATE_PNL_INI = 37,
    TVMANAGER_GET_DEFAULT_DISPLAY = 38,
    TVMANAGER_SET_DEFAULT_DISPLAY = 39,
    TVMANAGER_RESET_FOR_USB_UPDATE = 40,
    TVMANAGER_GET_CUR_LANG_IDX = 41,
    TVMANAGER_GET_ROUTE_PATH_DTV_TYPE = 42,
    TVMANAGER_SETDEBUGMODE = 43,
    TVMANAGER_SETENVIRONMENT = 44,
    TVMANAGER_GETENVIRONMENT = 45,
    TVMANAGER_SETGPIODEVICESTATUS = 47,
    TVMANAGER_GETGPIODEVICESTATUS = 48,
    TVMANAGER_GETFRCVERSION = 49,
    TVMANAGER_STARTVEXAFMUPGRADE = 50,
    TVMANAGER_READFROMSPIFLASHBYBANK = 51,
    TVMANAGER_READFROMSPIFLASHBYADDR = 52,
    TVMANAGER_WRITETOSPIFLASHBYBANK = 53,
    TVMANAGER_WRITETOSPIFLASHBYADDR = 54,
    TVMANAGER_READFROMEEPROM = 55,
    TVMANAGER_WRITETOEEPROM = 56,
    TVMANAGER_GETSARADCLEVEL = 57,
    TVMANAGER_GETLUMOINTERFACECOMMAND = 58,
    TVMANAGER_SETLUMOINTERFACECOMMAND = 59,
    TVMANAGER_ENABLEI2C = 60,
    TVMANAGER_DISABLEI2C = 61,
    TVMANAGER_SETENVPOWERONLOGO = 62,
    TVMANAGER_GETENVPOWERONLOGO = 63,
    TVMANAGER_SETENVPOWERONMUSIC = 64,
    TVMANAGER_GETENVPOWERONMUSIC = 65,
    TVMANAGER_DISABLELUMOIR = 66,
    TVMANAGER_SETSOURCE = 67,
    TVMANAGER_GETSOURCE = 68,
    TVMANAGER_SETLUMOCOMMONCOMMAND = 69,
    TVMANAGER_GETCURRENTMAININPUTSOURCE = 70,
    TVMANAGER_GETCURRENTSUBINPUTSOURCE = 71,
    TVMANAGER_RESET_POST_EVENT = 72,
    TVMANAGER_ENTER_STR_MODE = 73,
    TVMANAGER_ISSIGNALSTABLE = 74,
    TVMANAGER_SETCHANNEL = 75,
    TVMANAGER_SEND_STR_COMMAND = 76,
    TVMANAGER_READFROMFLASHBYBANK = 77,
    TVMANAGER_READFROMFLASHBYADDR = 78,
    TVMANAGER_WRITETOFLASHBYBANK = 79,
    TVMANAGER_WRITETOFLASHBYADDR = 80,
    TVMANAGER_PREPARE_REBOOT = 81,
    TVMANAGER_ISSUPPORTMODULE = 82,
    TVMANAGER_EXECUTESHELLCMD = 83,
    TVMANAGER_GETCOMPILERFLAG = 84,
    TVMANAGER_SETDPMSWAKEUP = 85,
    TVMANAGER_TVASYNCCOMMAND = 86,
    TVMANAGER_EXIT_STR_MODE = 87,
    TVMANAGER_GET_CURRENTPROGRAMSPECIFICINFO = 88,
    TVMANAGER_GET_HDMIEDIDVERSIONLIST = 89,
    TVMANAGER_SET_HDMIEDIDVERSION = 90,
    TVMANAGER_SAVE_CURRENT_SYSTEM_STATE = 91,
    TVMANAGER_GET_INPUT_SOURCE_LOCK = 92,
    TVMANAGER_SET_INPUT_SOURCE_LOCK = 93,
    TVMANAGER_RESET_INPUT_SOURCE_LOCK = 94,
    TVMANAGER_GET_HDMITX_VERSION = 95,
    TVMANAGER_SET_BACKEND_MUTE = 96,
    TVMANAGER_ENABLE_EDID_AUTO_SWITCH = 100,
    TVMANAGER_GET_EDID_AUTO_SWITCH = 101,
    TVMANAGER_GET_HDMITX_TYPEC_PORT = 102,
    TVMANAGER_SET_PROFILEVALUE = 103,
    TVMANAGER_GET_PROFILEVALUE = 104,
    TVMANAGER_GET_STRING_FROM_INI = 105,
    TVMANAGER_SET_DSP_EFFECT_MODE = 106,
    TVMANAGER_GET_DSP_EFFECT_MODE = 107,
    TVMANAGER_GET_SCART_RGB_MODE = 108,
    TVMANAGER_WRITE_SYSTEM_FILE = 109,
    // The list leaves numeric order here, so the highest value in use is 109 above, not the last
    // entry. No case in onTransact names these three, and a peer that sends one reaches the base
    // class.
    TVMANAGER_GET_ROUTE_TV_MODE = 97,
    TVMANAGER_IS_SUPPORT_THE_DTV_SYSTEM_TYPE = 98,
    TVMANAGER_ENTER_TV_PW_ON_CONTROL_MODE = 99,
};

constexpr const char* kTag = "ITvManager";
// Number of entries both sides put in the source list reply, and so the room, 38 int32_t, that an
// array passed to getSourceList must have.
constexpr size_t kSourceCount = 38;
// The same rule for getHdmiEdidVersionList: the caller's array needs room for three int32_t.
constexpr size_t kEdidVersionCount = 3;
// Counts int16_t elements, not bytes. It bounds what setLumoCommonCommand stores in m_DataBlock,
// so it must not exceed the length of that array.
constexpr int32_t kDataBlockSize = 256;

// A String8 reply into an out-value.
void readString(IBinder* remote, uint32_t code, String8& out) {
    lumo::Transaction t(remote, ITvManager::descriptor, code);
    // The request has no arguments, so it can go out at once. The reply exists only after send,
    // which is why the read has to follow it.
    t.send();
    t.readInto(out);
}

// Byte blocks: the place and the size, then one int32 per byte; no length word.
template <typename Place, typename Size>
bool readBlock(IBinder* remote, uint32_t code, Place place, Size size, uint8_t* buffer) {
    lumo::Transaction t(remote, ITvManager::descriptor, code);
    // Place and Size keep the caller's types because the stub decodes by type: a bank as uint8_t,
    // an address as uint32_t, an EEPROM index and its size as uint16_t. Widening one here would
    // break that match.
    t.write(place, size);
    t.send();
    for (uint32_t i = 0; i < size; ++i) {
        // The byte is taken from the reply even when buffer is null, because the result flag lies
        // behind the block. With a size of 3 the flag is the fourth value, and skipping the bytes
        // would read data as the flag.
        uint8_t byte = t.read<uint8_t>();
        if (buffer != nullptr) buffer[i] = byte;
    }
    return t.read<bool>();
}

// Mirror of readBlock with the bytes in the request: place, size, then the data, and only the
// result flag in the reply. The size announced must equal the number of bytes that follow, since
// onByteBlock checks the request against it.
template <typename Place, typename Size>
bool writeBlock(IBinder* remote, uint32_t code, Place place, Size size, const uint8_t* buffer) {
    lumo::Transaction t(remote, ITvManager::descriptor, code);
    t.write(place, size);
    // A null buffer sends zeros, which keeps the announced size true: a size of 4 is still
    // followed by four values. The uint8_t cast gives both arms the same type, so the byte codec
    // is used either way.
    for (uint32_t i = 0; i < size; ++i) t.write(buffer != nullptr ? buffer[i] : uint8_t(0));
    t.send();
    return t.read<bool>();
}

}  // namespace

IMPLEMENT_META_INTERFACE(TvManager, "tarvo.ITvManager");

// m_DataBlock is zeroed here because setLumoCommonCommand hands out a pointer to it; elements that
// no reply has filled yet then read as 0.
BpTvManager::BpTvManager(const sp<IBinder>& impl) : BpInterface<ITvManager>(impl), m_DataBlock{} {}

void BpTvManager::disconnect() {
    // Naming no result type is the form for a void operation; the stub pairs it with a lambda that
    // returns nothing.
    lumo::call(remote(), descriptor, DISCONNECT);
}

bool BpTvManager::disablePowerOnLogo() {
    // The type named in lumo::call is what gets decoded from the reply, so it has to agree with
    // what the stub's lambda for this code returns.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_DISABLE_POWER_ON_LOGO);
}

bool BpTvManager::disablePowerOnMusic() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_DISABLE_POWER_ON_MUSIC);
}

void BpTvManager::disableScartOutRgb() {
    lumo::call(remote(), descriptor, TVMANAGER_DISABLE_SCART_OUT_RGB);
}

bool BpTvManager::enablePowerOnLogo(int32_t powerOnLogoMode) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_ENABLE_POWER_ON_LOGO, powerOnLogoMode);
}

bool BpTvManager::enablePowerOnMusic() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_ENABLE_POWER_ON_MUSIC);
}

void BpTvManager::enableScartOutRgb() {
    lumo::call(remote(), descriptor, TVMANAGER_ENABLE_SCART_OUT_RGB);
}

void BpTvManager::enterSleepMode(bool bMode, bool bNoSignalPwDn) {
    // Both arguments are bool, so swapping them would compile and quietly change the request. The
    // order is fixed by the stub's lambda, which takes bMode first.
    lumo::call(remote(), descriptor, TVMANAGER_ENTER_SLEEP_MODE, bMode, bNoSignalPwDn);
}

int32_t BpTvManager::getCurrentInputSource() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_CURRENT_INPUT_SOURCE);
}

int32_t BpTvManager::getSystemCurrentGammaTableNo() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_CURRENT_GAMMATABLE_NO);
}

int32_t BpTvManager::getSystemTotalGammaTableNo() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO);
}

bool BpTvManager::isTvBootFinished() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_IS_TV_BOOT_FINISHED);
}

bool BpTvManager::isUsbUpgradeFileValid() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_IS_USBUPGRADE_FILE_VALID);
}

bool BpTvManager::isUsbUpgradeFileValid(String8 Filename) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_IS_USBUPGRADE_FILE_VALID_S, Filename);
}

void BpTvManager::playPowerOffMusic(String8 path, int32_t timer_us) {
    // The path comes first and the time second, as the stub reads them. The time is passed on as
    // given, with no conversion on either side.
    lumo::call(remote(), descriptor, TVMANAGER_POWEROFF_MUSIC, path, timer_us);
}

bool BpTvManager::processTvAsyncCommand() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_TVASYNCCOMMAND);
}

void BpTvManager::rebootSystem() {
    lumo::call(remote(), descriptor, TVMANAGER_REBOOT_SYSTEM);
}

void BpTvManager::prepareReboot() {
    lumo::call(remote(), descriptor, TVMANAGER_PREPARE_REBOOT);
}

bool BpTvManager::resetForPruvelUpgrade(String8 Filename) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_FOR_PRUVEL_UPGRADE, Filename);
}

bool BpTvManager::resetForNandUpgrade() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_FOR_NAND_UPGRADE);
}

bool BpTvManager::resetForNetworkUpgrade() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_FOR_NETWORK_UPGRADE);
}

bool BpTvManager::resetToFactoryDefault() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_FOR_FACTORY_DEFAULT);
}

void BpTvManager::resetPostEvent() {
    lumo::call(remote(), descriptor, TVMANAGER_RESET_POST_EVENT);
}

bool BpTvManager::sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) {
    // Three values of one type in a row: only their position tells the stub which is which.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SEND_STR_COMMAND, eCmd, wParam, lParam);
}

void BpTvManager::setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                                  uint32_t uint32Value) {
    // The middle argument goes out as uint8_t between two 32-bit ones, and the stub's lambda lists
    // the same widths in the same order.
    lumo::call(remote(), descriptor, TVMANAGER_SET_PROFILEVALUE, eCheckPoint, uint8ReservedIndex,
               uint32Value);
}

bool BpTvManager::setInputSource(int32_t eInputSrc) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_INPUT_SOURCE, eInputSrc);
}

bool BpTvManager::setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) {
    // Uses code 31, while the one-argument overload uses 30. That shorter form sends nothing about
    // the three flags, so what happens to them there is up to the implementation.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_INPUT_SOURCE_WRITEDB, eInputSrc,
                            bWriteDB, bUpdateLock, bLock);
}

bool BpTvManager::setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                               int32_t eSrcType) {
    // Has the same argument layout as setBackendMute, so the code is the only thing that tells the
    // two requests apart.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_VIDEO_MUTE, bScreenMute, enColor,
                            screenUnMuteTime, eSrcType);
}

bool BpTvManager::setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                                 int32_t eSrcType) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_BACKEND_MUTE, bScreenMute, enColor,
                            screenUnMuteTime, eSrcType);
}

void BpTvManager::setLanguage(int32_t enLanguage) {
    lumo::call(remote(), descriptor, TVMANAGER_SET_LANGUAGE, enLanguage);
}

int32_t BpTvManager::getCurrentDtvRoute() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_DTVROUTE);
}

bool BpTvManager::updateCustomerIniFile(String8& Keycode, String8& KeyValue) {
    // Nothing comes back through the two references: the reply is read as the bool alone.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_UPDATE_CUS_INI, Keycode, KeyValue);
}

bool BpTvManager::updatePanelIniFile(String8& Keycode, String8& KeyValue) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_UPDATE_PNL_INI, Keycode, KeyValue);
}

int16_t BpTvManager::getDefaultDisplay() {
    return lumo::call<int16_t>(remote(), descriptor, TVMANAGER_GET_DEFAULT_DISPLAY);
}

bool BpTvManager::setDefaultDisplay(int16_t defaultDisplay) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_DEFAULT_DISPLAY, defaultDisplay);
}

bool BpTvManager::resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) {
    // A struct can be an argument only if a lumo codec for it is visible here, and that codec then
    // fixes which members travel and in what order.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_FOR_USB_UPDATE, upgradeCfg);
}

int32_t BpTvManager::getCurrentLanguageIndex(String8& languageCode) {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_CUR_LANG_IDX, languageCode);
}

int32_t BpTvManager::getRoutePathDtvType(uint8_t index) {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_ROUTE_PATH_DTV_TYPE, index);
}

void BpTvManager::setDebugMode(bool mode) {
    lumo::call(remote(), descriptor, TVMANAGER_SETDEBUGMODE, mode);
}

bool BpTvManager::setEnvironment(String8 name, String8 value, bool bDoSave) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SETENVIRONMENT, name, value, bDoSave);
}

String8 BpTvManager::getEnvironment(String8 name) {
    return lumo::call<String8>(remote(), descriptor, TVMANAGER_GETENVIRONMENT, name);
}

bool BpTvManager::setGpioDeviceStatus(int32_t pinId, bool enable) {
    // Setting answers with a bool for success, while getGpioDeviceStatus answers with an int32_t,
    // so its result can carry more than on and off.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SETGPIODEVICESTATUS, pinId, enable);
}

int32_t BpTvManager::getGpioDeviceStatus(int32_t pinId) {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GETGPIODEVICESTATUS, pinId);
}

int32_t BpTvManager::getFrcVersion() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GETFRCVERSION);
}

int32_t BpTvManager::startVexaFirmwareUpgrade(String8 fileName) {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_STARTVEXAFMUPGRADE, fileName);
}

uint8_t BpTvManager::getSarAdcLevel(uint8_t channelid) {
    return lumo::call<uint8_t>(remote(), descriptor, TVMANAGER_GETSARADCLEVEL, channelid);
}

bool BpTvManager::setLumoInterfaceCommand(String8 cmd) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SETLUMOINTERFACECOMMAND, cmd);
}

void BpTvManager::enableI2c(int32_t gId) {
    lumo::call(remote(), descriptor, TVMANAGER_ENABLEI2C, gId);
}

void BpTvManager::disableI2c(int32_t gId) {
    lumo::call(remote(), descriptor, TVMANAGER_DISABLEI2C, gId);
}

bool BpTvManager::setEnvironmentPowerOnLogoMode(int32_t eLogoMode) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SETENVPOWERONLOGO, eLogoMode);
}

int32_t BpTvManager::getEnvironmentPowerOnLogoMode() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GETENVPOWERONLOGO);
}

bool BpTvManager::setEnvironmentPowerOnMusicMode(int32_t eMusicMode) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SETENVPOWERONMUSIC, eMusicMode);
}

int32_t BpTvManager::getEnvironmentPowerOnMusicMode() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GETENVPOWERONMUSIC);
}

void BpTvManager::disableLumoIr() {
    lumo::call(remote(), descriptor, TVMANAGER_DISABLELUMOIR);
}

void BpTvManager::set_source(int32_t intdestsource) {
    // Codes 67 and 68 are separate from those behind setInputSource and getCurrentInputSource, 30
    // and 9. The stub sends them to different methods, so one pair cannot stand in for the other.
    lumo::call(remote(), descriptor, TVMANAGER_SETSOURCE, intdestsource);
}

int32_t BpTvManager::get_source() {
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GETSOURCE);
}

uint8_t BpTvManager::getCurrentMainInputSource() {
    // Decoded as uint8_t, unlike getCurrentInputSource, which yields int32_t; values above 255
    // cannot be reported by this call or by the one for the sub source.
    return lumo::call<uint8_t>(remote(), descriptor, TVMANAGER_GETCURRENTMAININPUTSOURCE);
}

uint8_t BpTvManager::getCurrentSubInputSource() {
    return lumo::call<uint8_t>(remote(), descriptor, TVMANAGER_GETCURRENTSUBINPUTSOURCE);
}

bool BpTvManager::isSignalStable(int32_t inputSource) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_ISSIGNALSTABLE, inputSource);
}

bool BpTvManager::isSupportModule(int32_t module) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_ISSUPPORTMODULE, module);
}

void BpTvManager::setDPMSWakeUpEnable(bool bEnable) {
    lumo::call(remote(), descriptor, TVMANAGER_SETDPMSWAKEUP, bEnable);
}

bool BpTvManager::setHdmiEdidVersion(int32_t u32Version) {
    // Signed despite the prefix of its name: both the proxy and the stub's lambda treat the
    // version as int32_t.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_HDMIEDIDVERSION, u32Version);
}

void BpTvManager::enableEDIDAutoSwitch(bool bEnable) {
    lumo::call(remote(), descriptor, TVMANAGER_ENABLE_EDID_AUTO_SWITCH, bEnable);
}

bool BpTvManager::getEDIDAutoSwitchStatus() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_GET_EDID_AUTO_SWITCH);
}

void BpTvManager::saveCurrentSystemState(uint32_t type) {
    lumo::call(remote(), descriptor, TVMANAGER_SAVE_CURRENT_SYSTEM_STATE, type);
}

bool BpTvManager::getInputSourceLock(uint32_t eKapiSrcType) {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_GET_INPUT_SOURCE_LOCK, eKapiSrcType);
}

bool BpTvManager::setInputSourceLock(bool bLock, uint32_t eKapiSrcType) {
    // The lock flag goes first and the source type second. The source type is unsigned here,
    // whereas setInputSource takes a signed one.
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_SET_INPUT_SOURCE_LOCK, bLock,
                            eKapiSrcType);
}

bool BpTvManager::resetInputSourceLock() {
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_RESET_INPUT_SOURCE_LOCK);
}

// Fills a caller-owned array that must have room for kSourceCount entries; no length is passed, so
// a shorter array would be overrun.
void BpTvManager::getSourceList(int32_t* SrctableOut) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GET_SOURCE_LIST);
    t.send();
    // The reply is read into a zeroed local first, so a null SrctableOut merely skips the copy and
    // never reaches the decoding.
    std::array<int32_t, kSourceCount> table{};
    lumo::readInto(t.reply(), table);
    if (SrctableOut != nullptr) std::copy(table.begin(), table.end(), SrctableOut);
}

void BpTvManager::getSystemBoardName(String8& BoardNameOut) {
    readString(remote(), TVMANAGER_GET_SYSTEM_BOARD_NAME, BoardNameOut);
}

String8 BpTvManager::getStringFromIni(String8 IniFilePath, String8 pKey) {
    // Logged at error priority although nothing has failed. The line is written before the
    // transaction, and the stub logs a matching "Receive" line, so a call can be followed from one
    // process to the other.
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send TVMANAGER_GET_STRING_FROM_INI\n");
    return lumo::call<String8>(remote(), descriptor, TVMANAGER_GET_STRING_FROM_INI, IniFilePath,
                               pKey);
}

void BpTvManager::writeSystemFile(String8 systemFile, String8 pKey) {
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send TVMANAGER_WRITE_SYSTEM_FILE\n");
    // The stub reads the file first and the key second. Both are String8, so only the order keeps
    // them apart.
    lumo::call(remote(), descriptor, TVMANAGER_WRITE_SYSTEM_FILE, systemFile, pKey);
}

void BpTvManager::setDSPEffectMode(int32_t effectMode) {
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send TVMANAGER_SET_DSP_EFFECT_MODE\n");
    lumo::call(remote(), descriptor, TVMANAGER_SET_DSP_EFFECT_MODE, effectMode);
}

int32_t BpTvManager::getDSPEffectMode() {
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send TVMANAGER_GET_DSP_EFFECT_MODE\n");
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_GET_DSP_EFFECT_MODE);
}

bool BpTvManager::getScartRGBMode() {
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send TVMANAGER_GET_SCART_RGB_MODE\n");
    return lumo::call<bool>(remote(), descriptor, TVMANAGER_GET_SCART_RGB_MODE);
}

void BpTvManager::getSystemPanelName(String8& PanelNameOut) {
    readString(remote(), TVMANAGER_GET_SYSTEM_PANEL_NAME, PanelNameOut);
}

void BpTvManager::getSystemSoftwareVersion(String8& SWVersionOut) {
    readString(remote(), TVMANAGER_GET_SYSTEM_SW_VERSION, SWVersionOut);
}

void BpTvManager::getTvInfo(TvTypeInfo& TvinfoOut) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GET_TVINFO);
    // After send the reply is decoded straight into the caller's struct, so what the codec does
    // not carry is left to whatever the caller had there.
    t.send();
    t.readInto(TvinfoOut);
}

void BpTvManager::enterStrMode() {
    // One-way: the call returns without waiting for the service and brings no result, so its
    // return does not mean that the mode has been entered.
    lumo::callOneway(remote(), descriptor, TVMANAGER_ENTER_STR_MODE);
}

void BpTvManager::exitStrMode() {
    // One-way as well. Binder delivers one-way calls to the same object in the order they were
    // sent, so an exit sent after an enter is also handled after it.
    lumo::callOneway(remote(), descriptor, TVMANAGER_EXIT_STR_MODE);
}

bool BpTvManager::getProfileValue(ST_PROFILE_CONTAINER* pProfile) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GET_PROFILEVALUE);
    t.send();
    // The stub sends the block only behind a true flag, so after false there is nothing more to
    // read.
    if (!t.read<bool>()) return false;
    // The block counts only when all of its bytes came.
    ST_PROFILE_CONTAINER block;
    if (t.readInto(block) != NO_ERROR) return false;
    // Copied only after a complete read, so both false returns leave *pProfile as it was. With a
    // null pointer the result is still true and the data is dropped.
    if (pProfile != nullptr) *pProfile = block;
    return true;
}

bool BpTvManager::readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    // The bank variants take the buffer before the size and the address variants take it after;
    // readBlock wants the size first, so the arguments change places here.
    return readBlock(remote(), TVMANAGER_READFROMSPIFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
}

bool BpTvManager::readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                         uint8_t* pu8Readbuffer) {
    return readBlock(remote(), TVMANAGER_READFROMSPIFLASHBYADDR, u32FlashAddr, u32ReadSize,
                     pu8Readbuffer);
}

bool BpTvManager::writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer,
                                        uint32_t u32Size) {
    // The bank stays a uint8_t all the way, which limits this form to bank numbers from 0 to 255;
    // the size is a full uint32_t.
    return writeBlock(remote(), TVMANAGER_WRITETOSPIFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
}

bool BpTvManager::writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                        uint8_t* pu8Writebuffer) {
    // The buffer is not declared const, but writeBlock takes it as const, so the caller's bytes
    // are only read.
    return writeBlock(remote(), TVMANAGER_WRITETOSPIFLASHBYADDR, u32FlashAddr, u32WriteSize,
                      pu8Writebuffer);
}

bool BpTvManager::readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    // Same layout as the SPI flash request; only the transaction code tells the stub which memory
    // is meant.
    return readBlock(remote(), TVMANAGER_READFROMFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
}

bool BpTvManager::writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    return writeBlock(remote(), TVMANAGER_WRITETOFLASHBYBANK, u8Bank, u32Size, pu8Buffer);
}

bool BpTvManager::readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                      uint8_t* pu8Readbuffer) {
    return readBlock(remote(), TVMANAGER_READFROMFLASHBYADDR, u32FlashAddr, u32ReadSize,
                     pu8Readbuffer);
}

bool BpTvManager::writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                     uint8_t* pu8Writebuffer) {
    return writeBlock(remote(), TVMANAGER_WRITETOFLASHBYADDR, u32FlashAddr, u32WriteSize,
                      pu8Writebuffer);
}

bool BpTvManager::readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    // Index and size are both uint16_t, so one call can ask for at most 65535 bytes, and the stub
    // applies its own kMaxByteBlock limit on top.
    return readBlock(remote(), TVMANAGER_READFROMEEPROM, u16Index, u16Size, pu8Buffer);
}

bool BpTvManager::writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    return writeBlock(remote(), TVMANAGER_WRITETOEEPROM, u16Index, u16Size, pu8Buffer);
}

bool BpTvManager::getLumoInterfaceCommand(String8& cmd) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GETLUMOINTERFACECOMMAND);
    t.send();
    // The string must be read before the flag, because the stub packs them in that order.
    t.readInto(cmd);
    return t.read<bool>();
}

// Sends a command and returns a block of int16_t values, with datalength as input and output. The
// pointer refers to m_DataBlock inside this proxy: the caller must not free it, must not use it
// after the proxy is gone, and must copy what it needs before the next call overwrites it.
int16_t* BpTvManager::setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_SETLUMOCOMMONCOMMAND);
    t.write(interfaceCommand, datalength);
    t.send();
    // Replaces the length that was just sent with the one the service reports; the caller sees
    // this new value.
    datalength = t.read<int32_t>();
    // Keeps a reply from running past the member array. A reported length of 300 becomes 256, and
    // the other 44 values stay unread in the reply.
    if (datalength > kDataBlockSize) datalength = kDataBlockSize;
    // A length of zero or less reads nothing. Elements from datalength onwards keep what an
    // earlier call left, so only the first datalength ones belong to this answer.
    for (int32_t i = 0; i < datalength; ++i) m_DataBlock[i] = t.read<int16_t>();
    return m_DataBlock;
}

uint8_t BpTvManager::setChannel(uint16_t u16channelnum, bool bcheckblock) {
    // Reduces the result to 0 or 1, so a reply of 5 comes back as 1. Callers can test for success
    // but cannot get a detailed code through this method.
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_SETCHANNEL, u16channelnum,
                               bcheckblock) != 0
               ? 1
               : 0;
}

int32_t BpTvManager::executeShellCmd(String8 cmd) {
    // Reduced to 0 or 1 in the same way: the caller learns whether the reply was nonzero, not its
    // value.
    return lumo::call<int32_t>(remote(), descriptor, TVMANAGER_EXECUTESHELLCMD, cmd) != 0 ? 1 : 0;
}

void BpTvManager::getCompilerFlag(String8 flag, String8& value) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GETCOMPILERFLAG);
    t.write(flag);
    t.send();
    // The flag name goes in as an argument and the text comes back into value, which is why this
    // is not a plain lumo::call with a returned string.
    t.readInto(value);
}

void BpTvManager::getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GET_CURRENTPROGRAMSPECIFICINFO);
    t.send();
    // The request is sent even when cResult is null; only the decoding is skipped.
    if (cResult != nullptr) t.readInto(*cResult);
}

void BpTvManager::getHdmiEdidVersionList(int32_t* pU32VersionList) {
    lumo::Transaction t(remote(), descriptor, TVMANAGER_GET_HDMIEDIDVERSIONLIST);
    t.send();
    std::array<int32_t, kEdidVersionCount> versions{};
    lumo::readInto(t.reply(), versions);
    // Copies kEdidVersionCount entries whatever the caller's array can hold. As in getSourceList,
    // the zeroed local takes the reply first and null skips the copy.
    if (pU32VersionList != nullptr) std::copy(versions.begin(), versions.end(), pU32VersionList);
}

void BpTvManager::getHdmitxVersion(String8& SWVersionOut) {
    readString(remote(), TVMANAGER_GET_HDMITX_VERSION, SWVersionOut);
}

// Hands the raw reply parcel to the caller, who has to know its layout and read it. The result
// tells only whether the transaction went through, not what the service found.
bool BpTvManager::getHdmiTypeCPort(Parcel* reply) {
    Parcel data;
    // Built by hand and not through lumo::Transaction, so the interface token has to be written
    // here; the stub's enforceInterface refuses the call without it.
    data.writeInterfaceToken(descriptor);
    Parcel ignored;
    IBinder* binder = remote();
    if (binder == nullptr) return false;
    // transact needs somewhere to put the answer, so a null reply is replaced by a local parcel
    // that is thrown away. Flags of 0 make the call wait, so the caller's parcel is filled on
    // return.
    return binder->transact(TVMANAGER_GET_HDMITX_TYPEC_PORT, data,
                            reply != nullptr ? reply : &ignored, 0) == NO_ERROR;
}

// Receiving half of the interface: picks the case by code, decodes the arguments, calls the method
// that the service implements and encodes its result. A lambda's parameter list is the request
// layout and its return type the reply layout, so both must match what the proxy method for that
// code writes and reads.
status_t BnTvManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    Parcel unused;
    // The reply can be null, as with one-way calls. Pointing it at a local parcel lets the cases
    // below write without checking; what they write there is discarded on return.
    if (reply == nullptr) reply = &unused;
    switch (code) {
        case DISCONNECT:
            // A lambda that returns nothing leaves no result value for the reply, matching
            // lumo::call without a result type on the other side.
            return lumo::serve(descriptor, data, reply, [this]() { disconnect(); });
        case TVMANAGER_DISABLE_POWER_ON_LOGO:
            return lumo::serve(descriptor, data, reply, [this]() { return disablePowerOnLogo(); });
        case TVMANAGER_DISABLE_POWER_ON_MUSIC:
            return lumo::serve(descriptor, data, reply, [this]() { return disablePowerOnMusic(); });
        case TVMANAGER_DISABLE_SCART_OUT_RGB:
            return lumo::serve(descriptor, data, reply, [this]() { disableScartOutRgb(); });
        case TVMANAGER_ENABLE_POWER_ON_LOGO:
            return lumo::serve(descriptor, data, reply, [this](int32_t powerOnLogoMode) {
                return enablePowerOnLogo(powerOnLogoMode);
            });
        case TVMANAGER_ENABLE_POWER_ON_MUSIC:
            return lumo::serve(descriptor, data, reply, [this]() { return enablePowerOnMusic(); });
        case TVMANAGER_ENABLE_SCART_OUT_RGB:
            return lumo::serve(descriptor, data, reply, [this]() { enableScartOutRgb(); });
        case TVMANAGER_ENTER_SLEEP_MODE:
            // The two bool values are bound by position, so this order has to stay that of the
            // call in the proxy's enterSleepMode.
            return lumo::serve(descriptor, data, reply, [this](bool bMode, bool bNoSignalPwDn) {
                enterSleepMode(bMode, bNoSignalPwDn);
            });
        case TVMANAGER_GET_CURRENT_INPUT_SOURCE:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getCurrentInputSource(); });
        case TVMANAGER_GET_CURRENT_GAMMATABLE_NO:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getSystemCurrentGammaTableNo(); });
        case TVMANAGER_GET_SYSTEM_TOTAL_GAMMATABLE_NO:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getSystemTotalGammaTableNo(); });
        case TVMANAGER_IS_TV_BOOT_FINISHED:
            return lumo::serve(descriptor, data, reply, [this]() { return isTvBootFinished(); });
        case TVMANAGER_IS_USBUPGRADE_FILE_VALID:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return isUsbUpgradeFileValid(); });
        case TVMANAGER_IS_USBUPGRADE_FILE_VALID_S:
            // The parameter list selects the overload: with a String8 this calls the version for a
            // named file, while the case above calls the one without arguments.
            return lumo::serve(descriptor, data, reply, [this](String8 Filename) {
                return isUsbUpgradeFileValid(Filename);
            });
        case TVMANAGER_POWEROFF_MUSIC:
            return lumo::serve(descriptor, data, reply, [this](String8 path, int32_t timer_us) {
                playPowerOffMusic(path, timer_us);
            });
        case TVMANAGER_TVASYNCCOMMAND:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return processTvAsyncCommand(); });
        case TVMANAGER_REBOOT_SYSTEM:
            return lumo::serve(descriptor, data, reply, [this]() { rebootSystem(); });
        case TVMANAGER_PREPARE_REBOOT:
            return lumo::serve(descriptor, data, reply, [this]() { prepareReboot(); });
        case TVMANAGER_RESET_FOR_PRUVEL_UPGRADE:
            return lumo::serve(descriptor, data, reply, [this](String8 Filename) {
                return resetForPruvelUpgrade(Filename);
            });
        case TVMANAGER_RESET_FOR_NAND_UPGRADE:
            return lumo::serve(descriptor, data, reply, [this]() { return resetForNandUpgrade(); });
        case TVMANAGER_RESET_FOR_NETWORK_UPGRADE:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return resetForNetworkUpgrade(); });
        case TVMANAGER_RESET_FOR_FACTORY_DEFAULT:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return resetToFactoryDefault(); });
        case TVMANAGER_RESET_POST_EVENT:
            return lumo::serve(descriptor, data, reply, [this]() { resetPostEvent(); });
        case TVMANAGER_SEND_STR_COMMAND:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eCmd, int32_t wParam, int32_t lParam) {
                                   return sendStrCommand(eCmd, wParam, lParam);
                               });
        case TVMANAGER_SET_PROFILEVALUE:
            // The types in this lambda drive the decoding, so the uint8_t in the middle must stay,
            // even though a wider type would also compile.
            return lumo::serve(
                descriptor, data, reply,
                [this](int32_t eCheckPoint, uint8_t uint8ReservedIndex, uint32_t uint32Value) {
                    setProfileValue(eCheckPoint, uint8ReservedIndex, uint32Value);
                });
        case TVMANAGER_SET_INPUT_SOURCE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eInputSrc) { return setInputSource(eInputSrc); });
        case TVMANAGER_SET_INPUT_SOURCE_WRITEDB:
            return lumo::serve(
                descriptor, data, reply,
                [this](int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) {
                    return setInputSource(eInputSrc, bWriteDB, bUpdateLock, bLock);
                });
        case TVMANAGER_SET_VIDEO_MUTE:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                                      int32_t eSrcType) {
                                   return setVideoMute(bScreenMute, enColor, screenUnMuteTime,
                                                       eSrcType);
                               });
        case TVMANAGER_SET_BACKEND_MUTE:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                                      int32_t eSrcType) {
                                   return setBackendMute(bScreenMute, enColor, screenUnMuteTime,
                                                         eSrcType);
                               });
        case TVMANAGER_SET_LANGUAGE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t enLanguage) { setLanguage(enLanguage); });
        case TVMANAGER_GET_DTVROUTE:
            return lumo::serve(descriptor, data, reply, [this]() { return getCurrentDtvRoute(); });
        case TVMANAGER_UPDATE_CUS_INI:
            // Taken by value because the method wants String8&, which needs a named object to bind
            // to. Changes it makes to the strings end with the lambda and are not sent back.
            return lumo::serve(descriptor, data, reply, [this](String8 Keycode, String8 KeyValue) {
                return updateCustomerIniFile(Keycode, KeyValue);
            });
        case TVMANAGER_UPDATE_PNL_INI:
            return lumo::serve(descriptor, data, reply, [this](String8 Keycode, String8 KeyValue) {
                return updatePanelIniFile(Keycode, KeyValue);
            });
        case TVMANAGER_GET_DEFAULT_DISPLAY:
            return lumo::serve(descriptor, data, reply, [this]() { return getDefaultDisplay(); });
        case TVMANAGER_SET_DEFAULT_DISPLAY:
            // Stays int16_t like the proxy's argument and like the result of the getter above.
            return lumo::serve(descriptor, data, reply, [this](int16_t defaultDisplay) {
                return setDefaultDisplay(defaultDisplay);
            });
        case TVMANAGER_RESET_FOR_USB_UPDATE:
            return lumo::serve(descriptor, data, reply, [this](TvUsbUpgradeCfg upgradeCfg) {
                return resetForUsbUpgrade(upgradeCfg);
            });
        case TVMANAGER_GET_CUR_LANG_IDX:
            return lumo::serve(descriptor, data, reply, [this](String8 languageCode) {
                return getCurrentLanguageIndex(languageCode);
            });
        case TVMANAGER_GET_ROUTE_PATH_DTV_TYPE:
            return lumo::serve(descriptor, data, reply,
                               [this](uint8_t index) { return getRoutePathDtvType(index); });
        case TVMANAGER_SETDEBUGMODE:
            return lumo::serve(descriptor, data, reply, [this](bool mode) { setDebugMode(mode); });
        case TVMANAGER_SETENVIRONMENT:
            // Name, value and save flag in the proxy's order; the two strings share a type, so
            // exchanging them here would store them the wrong way round without a build error.
            return lumo::serve(descriptor, data, reply,
                               [this](String8 name, String8 value, bool bDoSave) {
                                   return setEnvironment(name, value, bDoSave);
                               });
        case TVMANAGER_GETENVIRONMENT:
            return lumo::serve(descriptor, data, reply,
                               [this](String8 name) { return getEnvironment(name); });
        case TVMANAGER_SETGPIODEVICESTATUS:
            return lumo::serve(descriptor, data, reply, [this](int32_t pinId, bool enable) {
                return setGpioDeviceStatus(pinId, enable);
            });
        case TVMANAGER_GETGPIODEVICESTATUS:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t pinId) { return getGpioDeviceStatus(pinId); });
        case TVMANAGER_GETFRCVERSION:
            return lumo::serve(descriptor, data, reply, [this]() { return getFrcVersion(); });
        case TVMANAGER_STARTVEXAFMUPGRADE:
            return lumo::serve(descriptor, data, reply, [this](String8 fileName) {
                return startVexaFirmwareUpgrade(fileName);
            });
        case TVMANAGER_GETSARADCLEVEL:
            return lumo::serve(descriptor, data, reply,
                               [this](uint8_t channelid) { return getSarAdcLevel(channelid); });
        case TVMANAGER_SETLUMOINTERFACECOMMAND:
            return lumo::serve(descriptor, data, reply,
                               [this](String8 cmd) { return setLumoInterfaceCommand(cmd); });
        case TVMANAGER_ENABLEI2C:
            return lumo::serve(descriptor, data, reply, [this](int32_t gId) { enableI2c(gId); });
        case TVMANAGER_DISABLEI2C:
            return lumo::serve(descriptor, data, reply, [this](int32_t gId) { disableI2c(gId); });
        case TVMANAGER_SETENVPOWERONLOGO:
            return lumo::serve(descriptor, data, reply, [this](int32_t eLogoMode) {
                return setEnvironmentPowerOnLogoMode(eLogoMode);
            });
        case TVMANAGER_GETENVPOWERONLOGO:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getEnvironmentPowerOnLogoMode(); });
        case TVMANAGER_SETENVPOWERONMUSIC:
            return lumo::serve(descriptor, data, reply, [this](int32_t eMusicMode) {
                return setEnvironmentPowerOnMusicMode(eMusicMode);
            });
        case TVMANAGER_GETENVPOWERONMUSIC:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getEnvironmentPowerOnMusicMode(); });
        case TVMANAGER_DISABLELUMOIR:
            return lumo::serve(descriptor, data, reply, [this]() { disableLumoIr(); });
        case TVMANAGER_SETSOURCE:
            // Nothing is returned, so a peer that calls set_source gets no word on whether the
            // source changed, unlike with setInputSource, which answers with a bool.
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t intdestsource) { set_source(intdestsource); });
        case TVMANAGER_GETSOURCE:
            return lumo::serve(descriptor, data, reply, [this]() { return get_source(); });
        case TVMANAGER_GETCURRENTMAININPUTSOURCE:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getCurrentMainInputSource(); });
        case TVMANAGER_GETCURRENTSUBINPUTSOURCE:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getCurrentSubInputSource(); });
        case TVMANAGER_ISSIGNALSTABLE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t inputSource) { return isSignalStable(inputSource); });
        case TVMANAGER_ISSUPPORTMODULE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t module) { return isSupportModule(module); });
        case TVMANAGER_SETDPMSWAKEUP:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { setDPMSWakeUpEnable(bEnable); });
        case TVMANAGER_SET_HDMIEDIDVERSION:
            // Reads int32_t, the type the proxy sends, whatever the prefix of the name suggests.
            return lumo::serve(descriptor, data, reply, [this](int32_t u32Version) {
                return setHdmiEdidVersion(u32Version);
            });
        case TVMANAGER_ENABLE_EDID_AUTO_SWITCH:
            return lumo::serve(descriptor, data, reply,
                               [this](bool bEnable) { enableEDIDAutoSwitch(bEnable); });
        case TVMANAGER_GET_EDID_AUTO_SWITCH:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getEDIDAutoSwitchStatus(); });
        case TVMANAGER_SAVE_CURRENT_SYSTEM_STATE:
            return lumo::serve(descriptor, data, reply,
                               [this](uint32_t type) { saveCurrentSystemState(type); });
        case TVMANAGER_GET_INPUT_SOURCE_LOCK:
            return lumo::serve(descriptor, data, reply, [this](uint32_t eKapiSrcType) {
                return getInputSourceLock(eKapiSrcType);
            });
        case TVMANAGER_SET_INPUT_SOURCE_LOCK:
            // The order is the lock flag, then the source type, while the getter above reads only
            // the source type.
            return lumo::serve(descriptor, data, reply, [this](bool bLock, uint32_t eKapiSrcType) {
                return setInputSourceLock(bLock, eKapiSrcType);
            });
        case TVMANAGER_RESET_INPUT_SOURCE_LOCK:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return resetInputSourceLock(); });
        case TVMANAGER_GET_SOURCE_LIST:
            return lumo::serve(descriptor, data, reply, [this] {
                // Zeroed first, so entries that the implementation leaves alone go out as 0 and
                // not as stack contents. The array has exactly the 38 entries the proxy expects.
                std::array<int32_t, kSourceCount> table{};
                getSourceList(table.data());
                return table;
            });
        case TVMANAGER_GET_SYSTEM_BOARD_NAME:
            // Turns an out-parameter into a return value: the method fills a local string, and
            // returning it puts it into the reply. The other methods that answer through a
            // String8& are adapted in the same way.
            return lumo::serve(descriptor, data, reply, [this] {
                String8 name;
                getSystemBoardName(name);
                return name;
            });
        case TVMANAGER_GET_STRING_FROM_INI:
            // Counterpart of the proxy's "Send" line. It is written before the request is decoded,
            // so it appears even when the call is then refused.
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive TVMANAGER_GET_STRING_FROM_INI\n");
            return lumo::serve(descriptor, data, reply, [this](String8 path, String8 key) {
                return getStringFromIni(path, key);
            });
        case TVMANAGER_WRITE_SYSTEM_FILE:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive TVMANAGER_WRITE_SYSTEM_FILE\n");
            return lumo::serve(descriptor, data, reply,
                               [this](String8 file, String8 key) { writeSystemFile(file, key); });
        case TVMANAGER_SET_DSP_EFFECT_MODE:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive TVMANAGER_SET_DSP_EFFECT_MODE\n");
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t mode) { setDSPEffectMode(mode); });
        case TVMANAGER_GET_DSP_EFFECT_MODE:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive TVMANAGER_GET_DSP_EFFECT_MODE\n");
            return lumo::serve(descriptor, data, reply, [this] { return getDSPEffectMode(); });
        case TVMANAGER_GET_SCART_RGB_MODE:
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Receive TVMANAGER_GET_SCART_RGB_MODE\n");
            return lumo::serve(descriptor, data, reply, [this] { return getScartRGBMode(); });
        case TVMANAGER_GET_SYSTEM_PANEL_NAME:
            return lumo::serve(descriptor, data, reply, [this] {
                String8 name;
                getSystemPanelName(name);
                return name;
            });
        case TVMANAGER_GET_SYSTEM_SW_VERSION:
            return lumo::serve(descriptor, data, reply, [this] {
                String8 version;
                getSystemSoftwareVersion(version);
                return version;
            });
        case TVMANAGER_GET_TVINFO:
            return lumo::serve(descriptor, data, reply, [this] {
                // The braces give members the implementation does not set a defined value before
                // the struct is encoded.
                TvTypeInfo info{};
                getTvInfo(info);
                return info;
            });
        case TVMANAGER_ENTER_STR_MODE:
            // The proxy sends this one-way and does not wait, so an outcome could not be reported
            // from here.
            return lumo::serve(descriptor, data, reply, [this] { enterStrMode(); });
        case TVMANAGER_EXIT_STR_MODE:
            return lumo::serve(descriptor, data, reply, [this] { exitStrMode(); });
        case TVMANAGER_GET_PROFILEVALUE: {
            // This case does not go through lumo::serve, because its reply has a varying shape, so
            // it checks the interface token itself before touching anything else.
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            ST_PROFILE_CONTAINER block{};
            bool ok = getProfileValue(&block);
            lumo::write(*reply, ok);
            // The block follows only a true flag. The proxy's getProfileValue stops after reading
            // false, so the two conditions have to stay in step.
            if (ok) lumo::write(*reply, block);
            return NO_ERROR;
        }
        case TVMANAGER_READFROMSPIFLASHBYBANK:
        case TVMANAGER_READFROMSPIFLASHBYADDR:
        case TVMANAGER_WRITETOSPIFLASHBYBANK:
        case TVMANAGER_WRITETOSPIFLASHBYADDR:
        case TVMANAGER_READFROMFLASHBYBANK:
        case TVMANAGER_WRITETOFLASHBYBANK:
        case TVMANAGER_READFROMFLASHBYADDR:
        case TVMANAGER_WRITETOFLASHBYADDR:
        case TVMANAGER_READFROMEEPROM:
        case TVMANAGER_WRITETOEEPROM:
            // These ten codes share one handler because they differ only in the width of the place
            // and size, the direction of the data and the method called in the end.
            return onByteBlock(code, data, reply);
        case TVMANAGER_GETLUMOINTERFACECOMMAND:
            return lumo::serve(descriptor, data, reply, [this] {
                String8 cmd;
                bool ok = getLumoInterfaceCommand(cmd);
                // The order of the tuple is the order in the reply: the string, then the flag,
                // just as the proxy reads them.
                return std::make_tuple(cmd, ok);
            });
        case TVMANAGER_SETLUMOCOMMONCOMMAND: {
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            String8 command = lumo::read<String8>(data);
            // Read into a variable because setLumoCommonCommand takes the length by reference: it
            // enters as the caller's value and leaves as the number of elements to send.
            int32_t length = lumo::read<int32_t>(data);
            const int16_t* block = setLumoCommonCommand(command, length);
            if (block == nullptr && length > 0) length = 0;  // nothing to send
            // The length goes ahead of the data, since the proxy reads it first to learn how many
            // values follow.
            lumo::write(*reply, length);
            // A length of zero or less sends no elements, so a null block is not dereferenced
            // here.
            for (int32_t i = 0; i < length; ++i) lumo::write(*reply, block[i]);
            return NO_ERROR;
        }
        case TVMANAGER_SETCHANNEL:
            // The lambda returns uint8_t while the proxy decodes int32_t. The two agree because a
            // byte takes a whole int32 on the wire.
            return lumo::serve(descriptor, data, reply, [this](uint16_t number, bool checkBlock) {
                return setChannel(number, checkBlock);
            });
        case TVMANAGER_EXECUTESHELLCMD:
            return lumo::serve(descriptor, data, reply,
                               [this](String8 cmd) { return executeShellCmd(cmd); });
        case TVMANAGER_GETCOMPILERFLAG:
            return lumo::serve(descriptor, data, reply, [this](String8 flag) {
                String8 value;
                // Only the flag name is in the request; value starts empty and is sent back as the
                // method leaves it.
                getCompilerFlag(flag, value);
                return value;
            });
        case TVMANAGER_GET_CURRENTPROGRAMSPECIFICINFO:
            return lumo::serve(descriptor, data, reply, [this] {
                // Starts from defaults, so the proxy gets a complete record even if the
                // implementation sets only some of it.
                DTV_SPECIFIC_PROGINFO info{};
                getCurrentProgramSpecificInfo(&info);
                return info;
            });
        case TVMANAGER_GET_HDMIEDIDVERSIONLIST:
            return lumo::serve(descriptor, data, reply, [this] {
                // Zeroed and sized by kEdidVersionCount, the same constant the proxy uses for
                // reading.
                std::array<int32_t, kEdidVersionCount> versions{};
                getHdmiEdidVersionList(versions.data());
                return versions;
            });
        case TVMANAGER_GET_HDMITX_VERSION:
            return lumo::serve(descriptor, data, reply, [this] {
                String8 version;
                getHdmitxVersion(version);
                return version;
            });
        case TVMANAGER_GET_HDMITX_TYPEC_PORT:
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // The implementation writes its answer straight into the reply, which is never null at
            // this point. Its bool is not sent; the proxy reports the status of the transaction
            // instead.
            getHdmiTypeCPort(reply);
            return NO_ERROR;
        default:
            // Takes the standard binder codes and any number without a case above, including the
            // gaps in the enum and 97 to 99.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// Serves the ten byte block operations in steps: decode place and size at the widths of the code,
// check the size, take in the data of a write, call the method, then send the data of a read and
// the flag. A new code in this group needs its own case in both switches, as their defaults stand
// for the EEPROM read in the first and the EEPROM write in the second.
status_t BnTvManager::onByteBlock(uint32_t code, const Parcel& data, Parcel* reply) {
    if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
    bool isWrite = false;
    uint32_t place = 0;
    uint32_t size = 0;
    switch (code) {
        case TVMANAGER_WRITETOSPIFLASHBYBANK:
        case TVMANAGER_WRITETOFLASHBYBANK:
            // A write sets the flag and falls through, because its place and size are laid out
            // just like those of the matching read.
            isWrite = true;
            [[fallthrough]];
        case TVMANAGER_READFROMSPIFLASHBYBANK:
        case TVMANAGER_READFROMFLASHBYBANK:
            // Decoded at the width the proxy wrote and then widened, so that one pair of variables
            // serves all three layouts.
            place = lumo::read<uint8_t>(data);
            size = lumo::read<uint32_t>(data);
            break;
        case TVMANAGER_WRITETOSPIFLASHBYADDR:
        case TVMANAGER_WRITETOFLASHBYADDR:
            isWrite = true;
            [[fallthrough]];
        case TVMANAGER_READFROMSPIFLASHBYADDR:
        case TVMANAGER_READFROMFLASHBYADDR:
            place = lumo::read<uint32_t>(data);
            size = lumo::read<uint32_t>(data);
            break;
        case TVMANAGER_WRITETOEEPROM:
            isWrite = true;
            [[fallthrough]];
        default:  // TVMANAGER_READFROMEEPROM
            // EEPROM requests carry both values as uint16_t, so neither can exceed 65535 here.
            place = lumo::read<uint16_t>(data);
            size = lumo::read<uint16_t>(data);
            break;
    }
    // The size is the peer's: bound it, and a write must carry every byte it
    // announces, before anything is allocated.
    if (size > kMaxByteBlock) return BAD_VALUE;
    // A byte takes a whole int32 in the parcel, so a write of 16 bytes needs at least 64 bytes of
    // remaining data. Both values have been read by now, so dataAvail counts only what follows
    // them. A read announces a size without data and is exempt.
    if (isWrite && data.dataAvail() < size_t(size) * sizeof(int32_t)) return BAD_VALUE;

    // The elements start as zero, so a read that fails or fills only part of the block sends zeros
    // for the rest. With a size of 0 the vector is empty and data() may be null.
    std::vector<uint8_t> block(size);
    if (isWrite) {
        // The data has to be taken from the request before the call below, which passes it to the
        // implementation through buffer.
        for (uint8_t& byte : block) byte = lumo::read<uint8_t>(data);
    }
    uint8_t* buffer = block.data();
    bool ok = false;
    switch (code) {
        case TVMANAGER_READFROMSPIFLASHBYBANK:
            // Narrowing back to uint8_t loses nothing, because the bank was decoded from a uint8_t
            // above.
            ok = readFromSpiFlashByBank(uint8_t(place), buffer, size);
            break;
        case TVMANAGER_READFROMSPIFLASHBYADDR:
            // The address methods take the size before the buffer and the bank methods the other
            // way round, so the argument order differs from case to case.
            ok = readFromSpiFlashByAddr(place, size, buffer);
            break;
        case TVMANAGER_WRITETOSPIFLASHBYBANK:
            ok = writeToSpiFlashByBank(uint8_t(place), buffer, size);
            break;
        case TVMANAGER_WRITETOSPIFLASHBYADDR:
            ok = writeToSpiFlashByAddr(place, size, buffer);
            break;
        case TVMANAGER_READFROMFLASHBYBANK:
            ok = readFromFlashByBank(uint8_t(place), buffer, size);
            break;
        case TVMANAGER_WRITETOFLASHBYBANK:
            ok = writeToFlashByBank(uint8_t(place), buffer, size);
            break;
        case TVMANAGER_READFROMFLASHBYADDR:
            ok = readFromFlashByAddr(place, size, buffer);
            break;
        case TVMANAGER_WRITETOFLASHBYADDR:
            ok = writeToFlashByAddr(place, size, buffer);
            break;
        case TVMANAGER_READFROMEEPROM:
            // Both casts give back the exact values, as this code's place and size were read as
            // uint16_t.
            ok = readFromEeprom(uint16_t(place), buffer, uint16_t(size));
            break;
        default:  // TVMANAGER_WRITETOEEPROM
            ok = writeToEeprom(uint16_t(place), buffer, uint16_t(size));
            break;
    }
    if (!isWrite) {
        // The whole block is sent even when ok is false, because the proxy's readBlock takes size
        // bytes before it looks for the flag. A write sends the flag alone.
        for (uint8_t byte : block) lumo::write(*reply, byte);
    }
    lumo::write(*reply, ok);
    // Says only that the request was understood and answered; whether the operation itself worked
    // travels in ok. The early returns above, by contrast, send no flag at all.
    return NO_ERROR;
}

}  // namespace android
