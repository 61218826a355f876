/*
 * Gives a process one shared, counted connection to the TV service. connect, or the first
 * operation that needs the service, creates the instance and attaches it; a matching number of
 * disconnect calls releases it. Requests go through getITvManager, which hands out the remote
 * interface under mLock, and are then forwarded with that lock released. Events come the other
 * way: the event methods and binderDied pass through fanOut, which copies the listeners under
 * mLock and calls them after releasing it. Without a service, operations log a warning and return
 * a neutral value instead of failing hard.
 */
#include <tvmanager/TvManager.h>

#include <algorithm>
#include <cstring>

#include <log/log.h>
#include <lumo/Log.h>

namespace android {

namespace {
constexpr const char* kTag = "TvManager";
// Number of int32_t entries that getSourceList clears when there is no service, so a caller's
// array needs room for at least 38 of them, or 152 bytes.
constexpr size_t kSourceCount = 38;
// The same for getHdmiEdidVersionList: 3 entries, or 12 bytes.
constexpr size_t kEdidVersionCount = 3;
}  // namespace

// Constructed in this order, released in the reverse one.
Mutex TvManager::mLock;
// Serialises input-source switching and profile reads and writes; always
// taken before mLock, never after it.
static Mutex mSwitchSourceLock;
sp<ITvManagerService> TvManager::mTvManagerService;
// Set by a successful connectLocked and cleared by binderDied; disconnect resets only mTvInstance.
sp<TvManager> TvManager::mCurrentTvManager;
// The shared instance that carries the connection count. It is null until a connect succeeds and
// again after the last disconnect.
sp<TvManager> TvManager::mTvInstance;
sp<TvManager::DeathNotifier> TvManager::mDeathNotifier;

// The function-local static is built on the first call, which C++ makes thread-safe, and the
// returned reference stays valid from then on. The texts are matched to fields by position, so
// their order matters.
const lumo::ServiceTexts& TvManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.TvManager",
        "TvManager",
        "TvManagerService not published, waiting...\n",
        "Can't get tarvo.TvManager service!\n",
    };
    return t;
}

// Starts at zero because a new object is not yet connected; connectLocked sets the count to 1 once
// attaching has worked.
TvManager::TvManager() : mTotal_TvManager_Connection(0) {}

TvManager::~TvManager() {
    lumo::flushCommands();
}

// Takes no lock itself. connectLocked calls it with mLock already held, and Mutex is not
// recursive, so locking mLock here would deadlock.
sp<ITvManagerService> TvManager::getTvManagerService() {
    return Client::getServiceLocked();
}

// Only adds the lock around connectLocked, so that getITvManager, which already holds mLock, can
// use the same connect logic. A null result means the service could not be attached.
sp<TvManager> TvManager::connect() {
    Mutex::Autolock _l(mLock);
    return connectLocked();
}

// The caller must hold mLock, since this reads and replaces the shared instance and changes its
// count.
sp<TvManager> TvManager::connectLocked() {
    // An existing instance is reused and counted once more: a second connect returns the same
    // object and raises the count from 1 to 2, so two disconnects are then needed to release it.
    if (mTvInstance != nullptr) {
        ++mTvInstance->mTotal_TvManager_Connection;
        return mTvInstance;
    }
    mTvInstance = Pattern::create();
    // On failure the half-made instance is dropped, so mTvInstance is non-null only after a
    // successful attach and the next call tries again from the start.
    if (!Client::attach(mTvInstance, getTvManagerService())) {
        mTvInstance = nullptr;
        return nullptr;
    }
    // The count becomes 1 whether the caller was connect or an operation connecting on demand. In
    // the latter case a later explicit connect raises it to 2.
    mTvInstance->mTotal_TvManager_Connection = 1;
    mCurrentTvManager = mTvInstance;
    return mTvInstance;
}

// Undoes one connect. The connection itself is closed only when the last counted user leaves.
void TvManager::disconnect() {
    Mutex::Autolock _l(mLock);
    // With no instance, or no remote interface in it, the call does nothing and the count stays as
    // it is.
    if (mTvInstance == nullptr || mTvInstance->mTvManager.empty()) return;
    // The post-decrement compares the old value: a count of 2 drops to 1 and returns here, while a
    // count of 1 drops to 0 and goes on to close the connection.
    if (mTvInstance->mTotal_TvManager_Connection-- != 1) return;
    // Must run before the pointer is cleared, because it works on the object that mTvInstance
    // refers to.
    Client::disconnect(*mTvInstance);
    mTvInstance = nullptr;
}

// Never connects by itself, so the result is null before the first successful connect and after
// the service has died.
sp<TvManager> TvManager::getTvManager() {
    Mutex::Autolock _l(mLock);
    return mCurrentTvManager;
}

// Entry point for the operations below. The returned strong pointer keeps the interface alive
// after mLock is released, so a slow remote call does not block connect, disconnect or event
// delivery.
sp<ITvManager> TvManager::getITvManager() {
    Mutex::Autolock _l(mLock);
    // Connecting only when there is no instance means that ordinary operations do not raise the
    // connection count. After a failed attempt the instance is still null, so the next operation
    // tries again.
    if (mTvInstance == nullptr) connectLocked();
    if (mTvInstance == nullptr) return nullptr;
    // Can still be null when the instance exists but holds no interface, so callers must test the
    // result.
    return mTvInstance->mTvManager.get();
}

// Logs which operation was skipped; callers pass __func__ for this. Operations with a result pass
// a second argument, the value to hand back in place of the service's answer.
void TvManager::noService(const char* op) {
    lumo::logPrint(ANDROID_LOG_WARN, kTag, "%s: TV service not connected\n", op);
}

int16_t* TvManager::noCommonCommandData(int32_t& datalength) {
    // Static, so the pointer stays valid after the return. All calls without a service share this
    // one buffer, and callers must not free it.
    static int16_t sNoData[256];
    noService("setLumoCommonCommand");
    datalength = 0;
    // Cleared on each call because an earlier caller got a writable pointer and may have changed
    // it. sizeof sees the whole array here, 256 entries or 512 bytes.
    memset(sNoData, 0, sizeof(sNoData));
    return sNoData;
}

// Sets the one listener that receives events through their own methods; those added with
// addListener hear of them through notify.
status_t TvManager::setListener(const sp<TvManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// Rejects null with BAD_VALUE. The list is a sorted set keyed on the pointer, so adding the same
// listener twice leaves one entry, and a single removeListener takes it out.
status_t TvManager::addListener(const sp<TvManagerListener>& listener) {
    if (listener == nullptr) return BAD_VALUE;
    Mutex::Autolock _l(mLock);
    mListeners.add(listener);
    return NO_ERROR;
}

// Removing a listener that was never added also returns NO_ERROR. A fanOut already under way works
// on its own copy, so a listener may still get one more event after this returns.
status_t TvManager::removeListener(const sp<TvManagerListener>& listener) {
    if (listener == nullptr) return BAD_VALUE;
    Mutex::Autolock _l(mLock);
    mListeners.remove(listener);
    return NO_ERROR;
}

// Delivers one event to the single listener and then to the listed ones. The event argument is a
// member pointer that selects the method for the single listener only.
void TvManager::fanOut(ListenerEvent event, int32_t nEvt, int32_t ext1, int32_t ext2) {
    sp<TvManagerListener> single;
    SortedVector<sp<TvManagerListener>> listed;
    {
        // The scope ends before any listener is called. A callback may therefore add or remove
        // listeners or start an operation, all of which take mLock and would deadlock if it were
        // still held. The copied strong pointers keep the listeners alive during the calls.
        Mutex::Autolock _l(mLock);
        single = mListener;
        listed = mListeners;
    }
    if (single != nullptr) ((*single).*event)(nEvt, ext1, ext2);
    // Listed listeners get notify whatever the event was. For PostEvent_SignalLock(6, 1, 0), the
    // single listener gets PostEvent_SignalLock(6, 1, 0) and the listed ones get notify(6, 1, 0),
    // so they can tell events apart only by the arguments. The order follows pointer values, not
    // the order of registration.
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i] != nullptr) listed[i]->notify(nEvt, ext1, ext2);
    }
}

// For this event the single listener and the listed ones all receive the same method.
void TvManager::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::notify, nEvt, ext1, ext2);
}

// This and the similar methods below differ only in the listener method they pass to fanOut. They
// run on the thread that delivers the event, so a slow listener holds up the ones after it.
void TvManager::PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_DtvReadyPopupDialog, nEvt, ext1, ext2);
}

void TvManager::PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_ScartMuteOsdMode, nEvt, ext1, ext2);
}

void TvManager::PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_SignalUnlock, nEvt, ext1, ext2);
}

void TvManager::PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_SignalLock, nEvt, ext1, ext2);
}

void TvManager::PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_UnityEvent, nEvt, ext1, ext2);
}

void TvManager::PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_ScreenSaverMode, nEvt, ext1, ext2);
}

void TvManager::PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_PopupDialog, nEvt, ext1, ext2);
}

void TvManager::PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_4k2kHDMIDisablePip, nEvt, ext1, ext2);
}

void TvManager::PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_4k2kHDMIDisablePop, nEvt, ext1, ext2);
}

void TvManager::PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_4k2kHDMIDisableDualView, nEvt, ext1, ext2);
}

void TvManager::PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_4k2kHDMIDisableTravelingMode, nEvt, ext1, ext2);
}

// Has no transaction code in ITvManagerClient: it is raised locally by binderDied, not sent by the
// service.
void TvManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    fanOut(&TvManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

// Handles the death of the remote service. The state is cleaned up before listeners are told, so
// one that calls getTvManager from its callback sees null rather than the dead connection, unless
// another thread has reconnected meanwhile.
void TvManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
    {
        // Kept in its own scope because fanOut takes mLock again below, and locking it twice on
        // one thread would deadlock.
        Mutex::Autolock _l(mLock);
        mCurrentTvManager = nullptr;
    }
    // Listed listeners see this as notify(0, 0, 0).
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations ----

bool TvManager::disablePowerOnLogo() {
    // The operations from here on share one shape: fetch the interface, fall back if it is null,
    // otherwise forward the arguments unchanged. A fallback of false looks the same as a false
    // from the service; only the log tells them apart.
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->disablePowerOnLogo();
}

bool TvManager::disablePowerOnMusic() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->disablePowerOnMusic();
}

void TvManager::disableScartOutRgb() {
    sp<ITvManager> tv = getITvManager();
    // Returning a void expression is legal C++ and lets void operations leave early in the same
    // form as the others.
    if (tv == nullptr) return noService(__func__);
    return tv->disableScartOutRgb();
}

bool TvManager::enablePowerOnLogo(int32_t powerOnLogoMode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->enablePowerOnLogo(powerOnLogoMode);
}

bool TvManager::enablePowerOnMusic() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->enablePowerOnMusic();
}

void TvManager::enableScartOutRgb() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->enableScartOutRgb();
}

void TvManager::enterSleepMode(bool bMode, bool bNoSignalPwDn) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->enterSleepMode(bMode, bNoSignalPwDn);
}

int32_t TvManager::getCurrentInputSource() {
    sp<ITvManager> tv = getITvManager();
    // A result of 0 can mean either that there is no service or that the service itself reported
    // 0.
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getCurrentInputSource();
}

void TvManager::getSourceList(int32_t* SrctableOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // The array is cleared so that the caller does not read stale entries. Null is tolerated
        // only on this path; with a service, the pointer is passed on as it is.
        if (SrctableOut != nullptr) std::fill_n(SrctableOut, kSourceCount, 0);
        return noService(__func__);
    }
    return tv->getSourceList(SrctableOut);
}

void TvManager::getSystemBoardName(String8& BoardNameOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Clears the output, so a name left from an earlier call is not mistaken for a fresh
        // answer. The other String8 getters with an output argument do the same.
        BoardNameOut = String8();
        return noService(__func__);
    }
    return tv->getSystemBoardName(BoardNameOut);
}

String8 TvManager::getStringFromIni(String8 IniFilePath, String8 pKey) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, String8());
    return tv->getStringFromIni(IniFilePath, pKey);
}

void TvManager::writeSystemFile(String8 systemFile, String8 pKey) {
    // Logged before the connection is checked, so this line shows that the call was made, not that
    // it reached the service.
    lumo::logPrint(ANDROID_LOG_INFO, kTag, "TvManager systemFile\n");
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->writeSystemFile(systemFile, pKey);
}

void TvManager::setDSPEffectMode(int32_t effectMode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->setDSPEffectMode(effectMode);
}

int32_t TvManager::getDSPEffectMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getDSPEffectMode();
}

bool TvManager::getScartRGBMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->getScartRGBMode();
}

int32_t TvManager::getSystemCurrentGammaTableNo() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getSystemCurrentGammaTableNo();
}

void TvManager::getSystemPanelName(String8& PanelNameOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        PanelNameOut = String8();
        return noService(__func__);
    }
    return tv->getSystemPanelName(PanelNameOut);
}

void TvManager::getSystemSoftwareVersion(String8& SWVersionOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        SWVersionOut = String8();
        return noService(__func__);
    }
    return tv->getSystemSoftwareVersion(SWVersionOut);
}

int32_t TvManager::getSystemTotalGammaTableNo() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getSystemTotalGammaTableNo();
}

void TvManager::getTvInfo(TvTypeInfo& TvinfoOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Value-initialisation resets the whole structure, so the caller gets defaults rather than
        // leftovers.
        TvinfoOut = TvTypeInfo{};
        return noService(__func__);
    }
    return tv->getTvInfo(TvinfoOut);
}

bool TvManager::isTvBootFinished() {
    sp<ITvManager> tv = getITvManager();
    // A caller that polls gets false while the service is absent as well as while it reports an
    // unfinished boot. With no instance yet, each poll also tries to connect.
    if (tv == nullptr) return noService(__func__, false);
    return tv->isTvBootFinished();
}

bool TvManager::isUsbUpgradeFileValid() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->isUsbUpgradeFileValid();
}

bool TvManager::isUsbUpgradeFileValid(String8 Filename) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->isUsbUpgradeFileValid(Filename);
}

void TvManager::playPowerOffMusic(String8 path, int32_t timer_us) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->playPowerOffMusic(path, timer_us);
}

bool TvManager::processTvAsyncCommand() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->processTvAsyncCommand();
}

void TvManager::rebootSystem() {
    sp<ITvManager> tv = getITvManager();
    // There is no result, so without a service the log warning is the only sign that nothing was
    // requested.
    if (tv == nullptr) return noService(__func__);
    return tv->rebootSystem();
}

void TvManager::prepareReboot() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->prepareReboot();
}

bool TvManager::resetForPruvelUpgrade(String8 Filename) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetForPruvelUpgrade(Filename);
}

bool TvManager::resetForNandUpgrade() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetForNandUpgrade();
}

bool TvManager::resetForNetworkUpgrade() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetForNetworkUpgrade();
}

bool TvManager::resetToFactoryDefault() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetToFactoryDefault();
}

void TvManager::resetPostEvent() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->resetPostEvent();
}

void TvManager::enterStrMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->enterStrMode();
}

void TvManager::exitStrMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->exitStrMode();
}

bool TvManager::sendStrCommand(int32_t eCmd, int32_t wParam, int32_t lParam) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->sendStrCommand(eCmd, wParam, lParam);
}

void TvManager::setProfileValue(int32_t eCheckPoint, uint8_t uint8ReservedIndex,
                                uint32_t uint32Value) {
    lumo::logPrint(ANDROID_LOG_DEBUG, kTag, "TvManager setProfileValue\n");
    // Taken before getITvManager, which locks mLock, to keep the lock order stated at the top. It
    // is held for the whole remote call, so profile access and setInputSource calls from this
    // process run one at a time. The lock is not recursive, so none of these methods may call
    // another.
    Mutex::Autolock _s(mSwitchSourceLock);
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->setProfileValue(eCheckPoint, uint8ReservedIndex, uint32Value);
}

bool TvManager::getProfileValue(ST_PROFILE_CONTAINER* pProfile) {
    lumo::logPrint(ANDROID_LOG_DEBUG, kTag, "TvManager getProfileValue\n");
    // Reads take the same lock, so they cannot overlap a setInputSource or setProfileValue call
    // made through this class.
    Mutex::Autolock _s(mSwitchSourceLock);
    sp<ITvManager> tv = getITvManager();
    // The container is left as it was, so the caller must check the result before using it.
    if (tv == nullptr) return noService(__func__, false);
    return tv->getProfileValue(pProfile);
}

bool TvManager::setInputSource(int32_t eInputSrc) {
    // Logged before waiting for the lock, so the log shows when the switch was requested even if
    // another one is still running.
    lumo::logPrint(ANDROID_LOG_DEBUG, kTag, "TvManager setInputSource : %d\n", eInputSrc);
    Mutex::Autolock _s(mSwitchSourceLock);
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setInputSource(eInputSrc);
}

bool TvManager::setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) {
    lumo::logPrint(ANDROID_LOG_DEBUG, kTag, "TvManager setInputSource : %d\n", eInputSrc);
    // The same lock as in the shorter overload, so calls to the two forms also exclude each other.
    Mutex::Autolock _s(mSwitchSourceLock);
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setInputSource(eInputSrc, bWriteDB, bUpdateLock, bLock);
}

bool TvManager::setVideoMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                             int32_t eSrcType) {
    // Does not take mSwitchSourceLock, so a mute request need not wait for a setInputSource call
    // in progress.
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setVideoMute(bScreenMute, enColor, screenUnMuteTime, eSrcType);
}

bool TvManager::setBackendMute(bool bScreenMute, int32_t enColor, int32_t screenUnMuteTime,
                               int32_t eSrcType) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setBackendMute(bScreenMute, enColor, screenUnMuteTime, eSrcType);
}

void TvManager::setLanguage(int32_t enLanguage) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->setLanguage(enLanguage);
}

int32_t TvManager::getCurrentDtvRoute() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getCurrentDtvRoute();
}

bool TvManager::updateCustomerIniFile(String8& Keycode, String8& KeyValue) {
    sp<ITvManager> tv = getITvManager();
    // Without a service both strings keep the caller's values.
    if (tv == nullptr) return noService(__func__, false);
    return tv->updateCustomerIniFile(Keycode, KeyValue);
}

bool TvManager::updatePanelIniFile(String8& Keycode, String8& KeyValue) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->updatePanelIniFile(Keycode, KeyValue);
}

int16_t TvManager::getDefaultDisplay() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int16_t(0));
    return tv->getDefaultDisplay();
}

bool TvManager::setDefaultDisplay(int16_t defaultDisplay) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setDefaultDisplay(defaultDisplay);
}

bool TvManager::resetForUsbUpgrade(TvUsbUpgradeCfg upgradeCfg) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetForUsbUpgrade(upgradeCfg);
}

int32_t TvManager::getCurrentLanguageIndex(String8& languageCode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getCurrentLanguageIndex(languageCode);
}

int32_t TvManager::getRoutePathDtvType(uint8_t index) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getRoutePathDtvType(index);
}

void TvManager::setDebugMode(bool mode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->setDebugMode(mode);
}

bool TvManager::setEnvironment(String8 name, String8 value, bool bDoSave) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setEnvironment(name, value, bDoSave);
}

String8 TvManager::getEnvironment(String8 name) {
    sp<ITvManager> tv = getITvManager();
    // An empty string stands for no service, which the caller cannot tell from a variable whose
    // value is empty.
    if (tv == nullptr) return noService(__func__, String8());
    return tv->getEnvironment(name);
}

bool TvManager::setGpioDeviceStatus(int32_t pinId, bool enable) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setGpioDeviceStatus(pinId, enable);
}

int32_t TvManager::getGpioDeviceStatus(int32_t pinId) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getGpioDeviceStatus(pinId);
}

int32_t TvManager::getFrcVersion() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getFrcVersion();
}

int32_t TvManager::startVexaFirmwareUpgrade(String8 fileName) {
    sp<ITvManager> tv = getITvManager();
    // Without a service the upgrade is not started, and the result is 0.
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->startVexaFirmwareUpgrade(fileName);
}

bool TvManager::readFromSpiFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Clears exactly the requested length, so the buffer must hold u32Size bytes: a size of 16
        // gives 16 zero bytes and a false result, and a size of 0 writes nothing.
        if (pu8Buffer != nullptr) std::fill_n(pu8Buffer, u32Size, 0);
        return noService(__func__, false);
    }
    return tv->readFromSpiFlashByBank(u8Bank, pu8Buffer, u32Size);
}

// The address form takes the size before the buffer, while the bank form takes the buffer first.
// Its fallback clears u32ReadSize bytes.
bool TvManager::readFromSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                       uint8_t* pu8Readbuffer) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        if (pu8Readbuffer != nullptr) std::fill_n(pu8Readbuffer, u32ReadSize, 0);
        return noService(__func__, false);
    }
    return tv->readFromSpiFlashByAddr(u32FlashAddr, u32ReadSize, pu8Readbuffer);
}

bool TvManager::writeToSpiFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    sp<ITvManager> tv = getITvManager();
    // Writes have no output to clear, so the fallback only reports false and the caller's data
    // stays untouched.
    if (tv == nullptr) return noService(__func__, false);
    return tv->writeToSpiFlashByBank(u8Bank, pu8Buffer, u32Size);
}

bool TvManager::writeToSpiFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                      uint8_t* pu8Writebuffer) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->writeToSpiFlashByAddr(u32FlashAddr, u32WriteSize, pu8Writebuffer);
}

bool TvManager::readFromFlashByBank(uint8_t u8Bank, uint8_t* pu8Buffer, uint32_t u32Size) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // The same contract as the SPI flash reads: zeroed bytes together with false, so zeros
        // count as data only when the result is true.
        if (pu8Buffer != nullptr) std::fill_n(pu8Buffer, u32Size, 0);
        return noService(__func__, false);
    }
    return tv->readFromFlashByBank(u8Bank, pu8Buffer, u32Size);
}

bool TvManager::writeToFlashByBank(uint8_t u8Bank, const uint8_t* pu8Buffer, uint32_t u32Size) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->writeToFlashByBank(u8Bank, pu8Buffer, u32Size);
}

bool TvManager::readFromFlashByAddr(uint32_t u32FlashAddr, uint32_t u32ReadSize,
                                    uint8_t* pu8Readbuffer) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        if (pu8Readbuffer != nullptr) std::fill_n(pu8Readbuffer, u32ReadSize, 0);
        return noService(__func__, false);
    }
    return tv->readFromFlashByAddr(u32FlashAddr, u32ReadSize, pu8Readbuffer);
}

bool TvManager::writeToFlashByAddr(uint32_t u32FlashAddr, uint32_t u32WriteSize,
                                   uint8_t* pu8Writebuffer) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->writeToFlashByAddr(u32FlashAddr, u32WriteSize, pu8Writebuffer);
}

// Index and size are 16 bits wide, so one call covers at most 65535 bytes. A larger size is cut
// down on the way in: 65536 arrives as 0.
bool TvManager::readFromEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        if (pu8Buffer != nullptr) std::fill_n(pu8Buffer, u16Size, 0);
        return noService(__func__, false);
    }
    return tv->readFromEeprom(u16Index, pu8Buffer, u16Size);
}

bool TvManager::writeToEeprom(uint16_t u16Index, uint8_t* pu8Buffer, uint16_t u16Size) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->writeToEeprom(u16Index, pu8Buffer, u16Size);
}

uint8_t TvManager::getSarAdcLevel(uint8_t channelid) {
    sp<ITvManager> tv = getITvManager();
    // The fallback 0 is also a possible level, so callers cannot use it to detect a missing
    // service.
    if (tv == nullptr) return noService(__func__, uint8_t(0));
    return tv->getSarAdcLevel(channelid);
}

bool TvManager::getLumoInterfaceCommand(String8& cmd) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // The command string is an output here and is emptied when there is no answer; the setter
        // below takes its string by value.
        cmd = String8();
        return noService(__func__, false);
    }
    return tv->getLumoInterfaceCommand(cmd);
}

bool TvManager::setLumoInterfaceCommand(String8 cmd) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setLumoInterfaceCommand(cmd);
}

void TvManager::enableI2c(int32_t gId) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->enableI2c(gId);
}

void TvManager::disableI2c(int32_t gId) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->disableI2c(gId);
}

bool TvManager::setEnvironmentPowerOnLogoMode(int32_t eLogoMode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setEnvironmentPowerOnLogoMode(eLogoMode);
}

int32_t TvManager::getEnvironmentPowerOnLogoMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getEnvironmentPowerOnLogoMode();
}

bool TvManager::setEnvironmentPowerOnMusicMode(int32_t eMusicMode) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setEnvironmentPowerOnMusicMode(eMusicMode);
}

int32_t TvManager::getEnvironmentPowerOnMusicMode() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->getEnvironmentPowerOnMusicMode();
}

void TvManager::disableLumoIr() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->disableLumoIr();
}

void TvManager::set_source(int32_t intdestsource) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->set_source(intdestsource);
}

int32_t TvManager::get_source() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->get_source();
}

int16_t* TvManager::setLumoCommonCommand(String8 interfaceCommand, int32_t& datalength) {
    sp<ITvManager> tv = getITvManager();
    // The fallback returns a valid zeroed buffer with datalength set to 0, so callers that go by
    // the length read nothing and need no null check for this case.
    if (tv == nullptr) return noCommonCommandData(datalength);
    return tv->setLumoCommonCommand(interfaceCommand, datalength);
}

uint8_t TvManager::getCurrentMainInputSource() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, uint8_t(0));
    return tv->getCurrentMainInputSource();
}

uint8_t TvManager::getCurrentSubInputSource() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, uint8_t(0));
    return tv->getCurrentSubInputSource();
}

bool TvManager::isSignalStable(int32_t inputSource) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->isSignalStable(inputSource);
}

uint8_t TvManager::setChannel(uint16_t u16channelnum, bool bcheckblock) {
    sp<ITvManager> tv = getITvManager();
    // Nothing was tuned in this case; the 0 is only a placeholder for the service's own result.
    if (tv == nullptr) return noService(__func__, uint8_t(0));
    return tv->setChannel(u16channelnum, bcheckblock);
}

bool TvManager::isSupportModule(int32_t module) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->isSupportModule(module);
}

int32_t TvManager::executeShellCmd(String8 cmd) {
    sp<ITvManager> tv = getITvManager();
    // Returns 0 although no command was run, the same value as a 0 from the service.
    if (tv == nullptr) return noService(__func__, int32_t(0));
    return tv->executeShellCmd(cmd);
}

void TvManager::getCompilerFlag(String8 flag, String8& value) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Only the output is cleared; flag is a by-value input.
        value = String8();
        return noService(__func__);
    }
    return tv->getCompilerFlag(flag, value);
}

void TvManager::setDPMSWakeUpEnable(bool bEnable) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->setDPMSWakeUpEnable(bEnable);
}

void TvManager::getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* cResult) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Resets the whole structure when the caller supplied one, so no details of an earlier
        // program remain in it.
        if (cResult != nullptr) *cResult = DTV_SPECIFIC_PROGINFO{};
        return noService(__func__);
    }
    return tv->getCurrentProgramSpecificInfo(cResult);
}

void TvManager::getHdmiEdidVersionList(int32_t* pU32VersionList) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        // Writes three zeros, so a shorter array would be overrun; null skips the write.
        if (pU32VersionList != nullptr) std::fill_n(pU32VersionList, kEdidVersionCount, 0);
        return noService(__func__);
    }
    return tv->getHdmiEdidVersionList(pU32VersionList);
}

bool TvManager::setHdmiEdidVersion(int32_t u32Version) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setHdmiEdidVersion(u32Version);
}

void TvManager::enableEDIDAutoSwitch(bool bEnable) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->enableEDIDAutoSwitch(bEnable);
}

bool TvManager::getEDIDAutoSwitchStatus() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->getEDIDAutoSwitchStatus();
}

void TvManager::saveCurrentSystemState(uint32_t type) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__);
    return tv->saveCurrentSystemState(type);
}

bool TvManager::getInputSourceLock(uint32_t eKapiSrcType) {
    sp<ITvManager> tv = getITvManager();
    // false covers both a missing service and a false answer from it, so it does not prove that
    // the source is unlocked.
    if (tv == nullptr) return noService(__func__, false);
    return tv->getInputSourceLock(eKapiSrcType);
}

bool TvManager::setInputSourceLock(bool bLock, uint32_t eKapiSrcType) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->setInputSourceLock(bLock, eKapiSrcType);
}

bool TvManager::resetInputSourceLock() {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) return noService(__func__, false);
    return tv->resetInputSourceLock();
}

void TvManager::getHdmitxVersion(String8& SWVersionOut) {
    sp<ITvManager> tv = getITvManager();
    if (tv == nullptr) {
        SWVersionOut = String8();
        return noService(__func__);
    }
    return tv->getHdmitxVersion(SWVersionOut);
}

bool TvManager::getHdmiTypeCPort(Parcel* reply) {
    sp<ITvManager> tv = getITvManager();
    // The parcel is left untouched here, so its contents are meaningful only when the service was
    // reached.
    if (tv == nullptr) return noService(__func__, false);
    return tv->getHdmiTypeCPort(reply);
}
}  // namespace android
