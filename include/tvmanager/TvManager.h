// Client facade of the TV service: one process-wide facade, shared through a
// connection count; its operations are static and connect it first.
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>
#include <tvmanager/TvManagerType.h>
#include <utils/Mutex.h>
#include <utils/SortedVector.h>
#include <utils/String8.h>

namespace android {

// Listener of the TV events; the program implements none.
class TvManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Has no counterpart in ITvManagerClient, so it cannot arrive as a binder event from the
    // service; TvManager raises it on its own side.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1,
                                                        int32_t ext2) = 0;
};

// One object plays two roles: the callback stub that the service calls, and a recipient of binder
// death notices. Both bases inherit RefBase virtually, so there is a single reference count.
// Binder holds death recipients only weakly, so a strong pointer must keep the object alive for
// binderDied to arrive.
class TvManager : public BnTvManagerClient, public IBinder::DeathRecipient {
    // Declared ahead because DeathNotifier names Pattern as a template argument, while the body of
    // Pattern in turn uses DeathNotifier.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // The singleton: the first connect looks the service up and connects;
    // later ones only count. The last disconnect sends DISCONNECT.
    static sp<TvManager> connect();
    // Balances one connect. After two connects, the first disconnect only lowers the count from 2
    // to 1 and the link stays up for the other user.
    static void disconnect();
    static sp<TvManager> getTvManager();

    // Fills the single slot mListener, whereas addListener and removeListener work on mListeners.
    // An object registered both ways hears each event twice, once through the operation of that
    // name and once through notify.
    status_t setListener(const sp<TvManagerListener>& listener);
    status_t addListener(const sp<TvManagerListener>& listener);
    status_t removeListener(const sp<TvManagerListener>& listener);

    // Events: the single listener's operation of the same name, then notify
    // of every listed listener.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Events from a service in another process come in on a binder thread, so listeners run there
    // too and must hand work over themselves if it belongs to another thread.
    void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // New virtual rather than an override, since the binder interface does not have this event.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // who is weak because the remote binder is already dead; it serves to identify the binder, not
    // to make calls on it.
    void binderDied(const wp<IBinder>& who) override;

    // Operations. Without a service they send nothing, log a warning and
    // answer what a failed call reads (0, false, empty, zeroed records).
    static bool disablePowerOnLogo();
    static bool disablePowerOnMusic();
    static void disableScartOutRgb();
    static bool enablePowerOnLogo(int32_t powerOnLogoMode);
    static bool enablePowerOnMusic();
    static void enableScartOutRgb();
    static void enterSleepMode(bool bMode, bool bNoSignalPwDn);
    static int32_t getCurrentInputSource();
    // Takes no length, so the caller must supply an array large enough for the whole source table.
    static void getSourceList(int32_t* SrctableOut);
    static void getSystemBoardName(String8& BoardNameOut);
    static String8 getStringFromIni(String8 IniFilePath, String8 pKey);
    static void writeSystemFile(String8 systemFile, String8 pKey);
    static void setDSPEffectMode(int32_t effectMode);
    static int32_t getDSPEffectMode();
    static bool getScartRGBMode();
    static int32_t getSystemCurrentGammaTableNo();
    static void getSystemPanelName(String8& PanelNameOut);
    static void getSystemSoftwareVersion(String8& SWVersionOut);
    static int32_t getSystemTotalGammaTableNo();
    static void getTvInfo(TvTypeInfo& TvinfoOut);
    static bool isTvBootFinished();
    static bool isUsbUpgradeFileValid();
    static bool isUsbUpgradeFileValid(String8 Filename);
    static void playPowerOffMusic(String8 path, int32_t timer_us);
    static bool processTvAsyncCommand();
    static void rebootSystem();
    static void prepareReboot();
    static bool resetForPruvelUpgrade(String8 Filename);
    static bool resetForNandUpgrade();
    static bool resetForNetworkUpgrade();
    static bool resetToFactoryDefault();
    static void resetPostEvent();
    static void enterStrMode();
    static void exitStrMode();
    static bool sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam);
    static void setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                                uint32_t uint32Value);
    // The record is copied as one raw block of 29 UINT32 fields, 29 x 4 = 116 bytes, so both sides
    // need the same layout. Adding or removing a field breaks the static_assert on its size.
    static bool getProfileValue(ST_PROFILE_CONTAINER* pProfile);
    static bool setInputSource(int32_t eInputSrc);
    // A separate overload, not default arguments: a call passes either the source alone or all
    // four values.
    static bool setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock);
    static bool setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                             int32_t eSrcType);
    static bool setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                               int32_t eSrcType);
    static void setLanguage(int32_t enLanguage);
    static int32_t getCurrentDtvRoute();
    // Both strings are non-const references, so literals and temporaries do not bind; the caller
    // needs named String8 objects. setEnvironment takes its strings by value and accepts either.
    static bool updateCustomerIniFile(String8& Keycode, String8& KeyValue);
    static bool updatePanelIniFile(String8& Keycode, String8& KeyValue);
    static int16_t getDefaultDisplay();
    static bool setDefaultDisplay(int16_t defaultDisplay);
    static bool resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg);
    static int32_t getCurrentLanguageIndex(String8& languageCode);
    static int32_t getRoutePathDtvType(uint8_t index);
    static void setDebugMode(bool mode);
    static bool setEnvironment(String8 name, String8 value, bool bDoSave);
    static String8 getEnvironment(String8 name);
    static bool setGpioDeviceStatus(int32_t pinId, bool enable);
    static int32_t getGpioDeviceStatus(int32_t pinId);
    static int32_t getFrcVersion();
    static int32_t startVexaFirmwareUpgrade(String8 fileName);
    // The buffer must hold u32Size bytes. Mind the argument order: the ByBank calls take the
    // buffer before the size, the ByAddr calls take the address, the size and then the buffer.
    static bool readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size);
    static bool readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                       uint8_t* pu8Readbuffer);
    static bool writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size);
    static bool writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                      uint8_t* pu8Writebuffer);
    static bool readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size);
    static bool writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size);
    static bool readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                    uint8_t* pu8Readbuffer);
    static bool writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                   uint8_t* pu8Writebuffer);
    // The size is 16 bits wide, so one call covers at most 65535 bytes; a size of 65536 would
    // convert to 0.
    static bool readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size);
    static bool writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size);
    static uint8_t getSarAdcLevel(uint8_t channelid);
    static bool getLumoInterfaceCommand(String8& cmd);
    static bool setLumoInterfaceCommand(String8 cmd);
    static void enableI2c(int32_t gId);
    static void disableI2c(int32_t gId);
    static bool setEnvironmentPowerOnLogoMode(int32_t eLogoMode);
    static int32_t getEnvironmentPowerOnLogoMode();
    static bool setEnvironmentPowerOnMusicMode(int32_t eMusicMode);
    static int32_t getEnvironmentPowerOnMusicMode();
    static void disableLumoIr();
    static void set_source(int32_t intdestsource);
    static int32_t get_source();
    // The returned pointer carries no length of its own; datalength is an output and is meaningful
    // only after the call.
    static int16_t* setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength);
    static uint8_t getCurrentMainInputSource();
    static uint8_t getCurrentSubInputSource();
    static bool isSignalStable(int32_t inputSource);
    static uint8_t setChannel(uint16_t u16channelnum, bool bcheckblock);
    static bool isSupportModule(int32_t module);
    // Zero is also the answer when there is no service, so by itself it does not prove that the
    // command ran.
    static int32_t executeShellCmd(String8 cmd);
    static void getCompilerFlag(String8 flag, String8& value);
    static void setDPMSWakeUpEnable(bool bEnable);
    // cResult must point to a constructed record, not raw or memset memory, because the record
    // contains a String8 that is assigned to.
    static void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult);
    static void getHdmiEdidVersionList(int32_t* pU32VersionList);
    static bool setHdmiEdidVersion(int32_t u32Version);
    static void enableEDIDAutoSwitch(bool bEnable);
    static bool getEDIDAutoSwitchStatus();
    static void saveCurrentSystemState(uint32_t type);
    static bool getInputSourceLock(uint32_t eKapiSrcType);
    static bool setInputSourceLock(bool bLock, uint32_t eKapiSrcType);
    // Takes no source, unlike the getter and setter above, which address one eKapiSrcType at a
    // time.
    static bool resetInputSourceLock();
    static void getHdmitxVersion(String8& SWVersionOut);
    // Hands back a Parcel instead of a decoded value, so the caller owns the Parcel and must read
    // its fields in the order they were written.
    static bool getHdmiTypeCPort(Parcel* reply);

    ~TvManager() override;

private:
    // Private, so outside code cannot make a second facade; Pattern::create can call it because a
    // nested class has access to private members.
    TvManager();

    using ListenerEvent = void (TvManagerListener::*)(int32_t, int32_t, int32_t);
    // Lets every event share one delivery path. For a signal lock, event is
    // &TvManagerListener::PostEvent_SignalLock: mListener gets that call, while the entries of
    // mListeners get notify with the same three values.
    void fanOut(ListenerEvent event, int32_t nEvt, int32_t ext1, int32_t ext2);

    // The suffix is the Android convention for a caller that already holds mLock. Mutex is not
    // recursive, so locking it again on the same thread would deadlock.
    static sp<TvManager> connectLocked();
    // Returns a strong pointer by value, so the interface stays alive through the caller's
    // operation even if another thread drops the shared one meanwhile.
    static sp<ITvManager> getITvManager();
    static sp<ITvManagerService> getTvManagerService();
    static void noService(const char* op);
    // Logs and passes the fallback through, so an operation can leave in one statement, such as
    // return noService(op, false). T is deduced from the fallback: a plain 0 gives int, which then
    // converts to the operation's own return type.
    template <typename T>
    static T noService(const char* op, T fallback) {
        noService(op);
        return fallback;
    }
    // A separate helper because this operation has two results to settle, the pointer and
    // datalength, where the template above returns just one.
    static int16_t* noCommonCommandData(int32_t& datalength);

    // Static like the pointers below it, so one lock serves the whole process; Pattern::lock gives
    // the same mutex to the shared client code.
    static Mutex mLock;
    static sp<ITvManagerService> mTvManagerService;
    static sp<TvManager> mCurrentTvManager;
    static sp<TvManager> mTvInstance;
    static sp<DeathNotifier> mDeathNotifier;

    lumo::GuardedInterface<ITvManager> mTvManager;
    sp<TvManagerListener> mListener;
    // Ordered by pointer and holds an item once, so adding the same listener again leaves one
    // entry. The strong pointers keep listeners alive until they are removed; a listener that
    // itself holds a strong TvManager pointer forms a cycle until then.
    SortedVector<sp<TvManagerListener>> mListeners;
    // Belongs to the instance, not the class, so a newly created TvManager starts its own count.
    int32_t mTotal_TvManager_Connection;

    // Adapts this class to the shared ClientPattern and ServiceDeathNotifier templates. The
    // accessors return references, not copies, so the templates can assign to the facade's own
    // members. Those taking a Facade& reach per-instance state; the others reach statics.
    struct Pattern {
        using Facade = TvManager;
        using Service = ITvManagerService;
        using Interface = ITvManager;
        using Listener = TvManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mTvManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mTvManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new TvManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
