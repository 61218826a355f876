/*
 * Client side of the Pip service: requests go down to the remote interface held in mPipManager,
 * and events come up to the registered listener. Connecting, disconnecting and listener handling
 * are delegated to the shared Client helper, while operations go through lumo::forwardOr.
 * Operations that return a result name a fallback value for it, and those that take pointers
 * reject null before forwarding. When the remote side dies, the interface is dropped first and the
 * listener is told afterwards.
 */
#include <pipmanager/PipManager.h>

#include <common/KsrvNotify.h>
#include <common/LumoForward.h>

namespace android {

namespace {

constexpr const char* kTag = "PipManager";

}  // namespace

// Static members: one lock, one service reference and one death notifier serve the whole process,
// not one set per PipManager.
Mutex PipManager::mLock;
sp<IPipManagerService> PipManager::mPipManagerService;
sp<PipManager::DeathNotifier> PipManager::mDeathNotifier;

const lumo::ServiceTexts& PipManager::Pattern::texts() {
    // Built on the first call and kept until process exit, so the returned reference stays valid.
    // The name tarvo.pipmanager is separate from the interface descriptor
    // tarvo.IPipManagerService; changing one does not change the other.
    static const lumo::ServiceTexts t = {
        "tarvo.pipmanager",
        kTag,
        "PipManagerService not published, waiting...\n",
        "Can't get tarvo.PipManager service!\n",
    };
    return t;
}

PipManager::PipManager() : mStatus(NO_ERROR) {}

// Does not call disconnect(); a holder that wants the session ended through Client has to call
// that before letting go of the object.
PipManager::~PipManager() { lumo::flushCommandsOrReport(); }

sp<PipManager> PipManager::connect() { return Client::connect(); }

void PipManager::disconnect() { Client::disconnect(*this); }

status_t PipManager::setListener(const sp<PipManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// ---- events ----

void PipManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    // Unlike the callbacks below, which name a listener method for Client::post, this path fetches
    // the listener itself and passes the message numbers on undecoded.
    lumo::deliverKsrvNotify(kTag, Client::listener(*this), nullptr, msgType, ext1, ext2);
}

void PipManager::dataCallback(PipTravelingDataInfo* info, int32_t enEngineType) {
    // The member pointer selects the listener method, and the remaining arguments are handed to
    // it. Here info is passed on as the bare pointer, without a copy or a null check in this
    // method.
    Client::post(*this, &PipManagerListener::dataCallback, info, enEngineType);
}

void PipManager::eventCallback(PipTravelingEventInfo* info, int32_t enEngineType) {
    Client::post(*this, &PipManagerListener::eventCallback, info, enEngineType);
}

void PipManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    // The method called, not the value of nEvt, decides which listener callback runs. The three
    // numbers pass through unchanged, here and in the PostEvent methods that follow, so a new
    // event needs its own method and its own listener member.
    Client::post(*this, &PipManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void PipManager::PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_EnablePop, nEvt, ext1, ext2);
}

void PipManager::PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_EnablePip, nEvt, ext1, ext2);
}

void PipManager::PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_4k2kUnsupportPip, nEvt, ext1, ext2);
}

void PipManager::PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_4k2kUnsupportPop, nEvt, ext1, ext2);
}

void PipManager::PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_4k2kUnsupportTravelingMode, nEvt, ext1,
                 ext2);
}

void PipManager::PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_RefreshPreviewModeWindow, nEvt, ext1, ext2);
}

void PipManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PipManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void PipManager::binderDied(const wp<IBinder>& /*who*/) {
    // The order matters: by the time the listener hears of the death, the dead interface has been
    // dropped, so an operation called in response does not go to the old remote. The three zeros
    // carry no detail.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations ----

bool PipManager::disablePip(int32_t eWin) {
    // forwardOr takes the fallback, the interface pointer, the member to call and then its
    // arguments. With false as the fallback, a caller cannot tell a refusal by the service from a
    // call that got no answer.
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::disablePip, eWin);
}

bool PipManager::disablePop(int32_t eWin) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::disablePop, eWin);
}

bool PipManager::finalizeTravelingMode(int32_t enEngineType) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::finalizeTravelingMode,
                           enEngineType);
}

bool PipManager::isPipModeEnabled() {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::isPipModeEnabled);
}

bool PipManager::getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                                   int32_t* parraySize) {
    // Both the array and its size are required. A null in either returns false before the remote
    // is involved, and the other one is left untouched.
    if (psubInputSourceList == nullptr || parraySize == nullptr) return false;
    return lumo::forwardOr(false, mPipManager.get(),
                           &IPipManager::getPipSupportedSubInputSourceList, pipMode,
                           psubInputSourceList, parraySize);
}

int32_t PipManager::enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType) {
    // The fallback is -1 here, unlike the false of the bool operations. Callers must compare the
    // number, because -1 counts as true in a plain condition.
    return lumo::forwardOr(-1, mPipManager.get(), &IPipManager::enablePipMm, eMainInputSrc,
                           dispWinType);
}

int32_t PipManager::enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                PipVideoWindowType dispWinType) {
    return lumo::forwardOr(-1, mPipManager.get(), &IPipManager::enablePipTv, eMainInputSrc,
                           eSubInputSrc, dispWinType);
}

int32_t PipManager::enablePopMm(int32_t eMainInputSrc) {
    return lumo::forwardOr(-1, mPipManager.get(), &IPipManager::enablePopMm, eMainInputSrc);
}

int32_t PipManager::enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::forwardOr(-1, mPipManager.get(), &IPipManager::enablePopTv, eMainInputSrc,
                           eSubInputSrc);
}

int32_t PipManager::initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig,
                                        int32_t enEngineType) {
    // A null configuration gives the same -1 as the forwarding fallback, so the two cases look
    // alike to the caller.
    if (pstTravelConfig == nullptr) return -1;
    return lumo::forwardOr(-1, mPipManager.get(), &IPipManager::initTravelingModeTv,
                           pstTravelConfig, enEngineType);
}

bool PipManager::isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::isPipSupported, eMainInputSrc,
                           eSubInputSrc);
}

bool PipManager::isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::isPopSupported, eMainInputSrc,
                           eSubInputSrc);
}

bool PipManager::isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                          int32_t enEngineType) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::isTravelingModeSupported,
                           eMainInputSrc, eSubInputSrc, enEngineType);
}

bool PipManager::GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps,
                                        int32_t enEngineType) {
    // Returning here leaves no capabilities written, so the caller may read the structure only
    // after a true result.
    if (pstTravelingCaps == nullptr) return false;
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::GetTravelingEngineCaps,
                           pstTravelingCaps, enEngineType);
}

bool PipManager::setPipSubWindow(PipVideoWindowType dispWinType) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::setPipSubWindow, dispWinType);
}

bool PipManager::startTravelingMode(int32_t enEngineType) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::startTravelingMode,
                           enEngineType);
}

bool PipManager::stopTravelingMode(int32_t enEngineType) {
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::stopTravelingMode, enEngineType);
}

void PipManager::FrameProcessDone(uint32_t index, int32_t enEngineType) {
    // This form of forwardOr has no fallback because the remote method returns nothing. The caller
    // gets no sign of whether the call went through; the other void operations below behave the
    // same way.
    lumo::forwardOr(mPipManager.get(), &IPipManager::FrameProcessDone, index, enEngineType);
}

bool PipManager::setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo,
                                          int32_t enEngineType) {
    if (pstMemInfo == nullptr) return false;
    return lumo::forwardOr(false, mPipManager.get(), &IPipManager::setMemoryTravelingConfig,
                           pstMemInfo, enEngineType);
}

void PipManager::setPipDisplayFocusWindow(int32_t eWin) {
    lumo::forwardOr(mPipManager.get(), &IPipManager::setPipDisplayFocusWindow, eWin);
}

int32_t PipManager::getPipMode() {
    // The fallback is 0, not the -1 of the enable calls, so it cannot be told apart from a remote
    // answer of 0.
    return lumo::forwardOr(0, mPipManager.get(), &IPipManager::getPipMode);
}

void PipManager::setDebugMode(bool mode) {
    lumo::forwardOr(mPipManager.get(), &IPipManager::setDebugMode, mode);
}

void PipManager::enablePreviewMode() {
    lumo::forwardOr(mPipManager.get(), &IPipManager::enablePreviewMode);
}

void PipManager::disablePreviewMode() {
    lumo::forwardOr(mPipManager.get(), &IPipManager::disablePreviewMode);
}

void PipManager::setFirstPreviewModeInputSource(int32_t enInputSource) {
    lumo::forwardOr(mPipManager.get(), &IPipManager::setFirstPreviewModeInputSource, enInputSource);
}

}  // namespace android
