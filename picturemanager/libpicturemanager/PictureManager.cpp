#include <picturemanager/PictureManager.h>

#include <common/LumoForward.h>

namespace android {

Mutex PictureManager::mLock;
sp<IPictureManagerService> PictureManager::mPictureManagerService;
sp<PictureManager::DeathNotifier> PictureManager::mDeathNotifier;

const lumo::ServiceTexts& PictureManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.PictureManager",
        "PictureManager",
        "PictureService not published, waiting...\n",
        "Can't get tarvo.Picture service!\n",
    };
    return t;
}

PictureManager::~PictureManager() { lumo::flushCommandsOrReport(); }

sp<PictureManager> PictureManager::connect() { return Client::connect(); }

void PictureManager::disconnect() { Client::disconnect(*this); }

status_t PictureManager::setListener(const sp<PictureManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// ---- events ----

void PictureManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::notify, msgType, ext1, ext2);
}

void PictureManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void PictureManager::PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_SetAspectratio, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisablePip, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisablePop, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisableDualview, ext1, ext2);
}

void PictureManager::PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_4K2KPhotoDisableTravelingmode, ext1,
                 ext2);
}

void PictureManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &PictureManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void PictureManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations ----

void PictureManager::disableWindow() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableWindow);
}

void PictureManager::enableWindow() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableWindow);
}

bool PictureManager::scaleWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::scaleWindow);
}

bool PictureManager::selectWindow(int32_t windowId) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::selectWindow, windowId);
}

bool PictureManager::moveWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::moveWindow);
}

void PictureManager::setWindowInvisible() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setWindowInvisible);
}

void PictureManager::setWindowVisible() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setWindowVisible);
}

void PictureManager::setCropWindow(VideoWindowType w) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setCropWindow, w.height, w.width, w.y,
                    w.x);
}

void PictureManager::setDisplayWindow(VideoWindowType w) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setDisplayWindow, w.height, w.width,
                    w.y, w.x);
}

void PictureManager::disableOverScan() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::disableOverScan);
}

void PictureManager::enableOverScan() {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::enableOverScan);
}

bool PictureManager::isOverscanEnabled() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::isOverscanEnabled);
}

void PictureManager::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setOverscan, bottom, top, right, left);
}

void PictureManager::setAspectRatio(int32_t enAspectRatioTYpe) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::setAspectRatio, enAspectRatioTYpe);
}

int32_t PictureManager::getAspectRatio() {
    return lumo::forwardOr(-1, mPictureManager.get(), &IPictureManager::getAspectRatio);
}

bool PictureManager::freezeImage() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::freezeImage);
}

bool PictureManager::unFreezeImage() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::unFreezeImage);
}

bool PictureManager::IsImageFreezed() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::IsImageFreezed);
}

void PictureManager::getPanelWidthHeight(PanelProperty& property) {
    lumo::forwardOr(mPictureManager.get(), &IPictureManager::getPanelWidthHeight, property);
}

bool PictureManager::disableOsdWindow(int32_t win) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::disableOsdWindow, win);
}

bool PictureManager::disableAllOsdWindow() {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::disableAllOsdWindow);
}

bool PictureManager::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                  uint16_t u16StartY, uint16_t u16Height) {
    return lumo::forwardOr(false, mPictureManager.get(), &IPictureManager::setOsdWindow, win,
                           u16StartX, u16Width, u16StartY, u16Height);
}

}  // namespace android
