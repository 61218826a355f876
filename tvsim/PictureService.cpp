/*
 * Answers picture calls by changing and reading back one simulated state. PictureService makes a
 * single PictureState and passes it to each PictureSession it creates, so a setting made over one
 * connection is seen by the others. Sessions take the state's lock around each access to it, and a
 * lock of their own for the client reference.
 */
#include "PictureService.h"

namespace tvsim {

using android::Mutex;
using android::sp;

PictureSession::PictureSession(const sp<PictureState>& state,
                               const sp<android::IPictureManagerClient>& client,
                               const ServiceTrace& trace)
    : mState(state), mClient(client), mTrace(trace) {}

void PictureSession::disconnect() {
    {
        // The inner block releases mLock before the trace callback runs, so the callback is not
        // called with the lock held.
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("PictureManager DISCONNECT");
}

void PictureSession::disableOverScan() {
    Mutex::Autolock l(mState->lock);
    mState->overscanEnabled = false;
}

void PictureSession::enableOverScan() {
    Mutex::Autolock l(mState->lock);
    mState->overscanEnabled = true;
}

bool PictureSession::isOverscanEnabled() {
    Mutex::Autolock l(mState->lock);
    return mState->overscanEnabled;
}

void PictureSession::setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) {
    Mutex::Autolock l(mState->lock);
    // The array order is bottom, top, right, left, the same as the parameters.
    mState->overscan[0] = bottom;
    mState->overscan[1] = top;
    mState->overscan[2] = right;
    mState->overscan[3] = left;
}

void PictureSession::disableWindow() {
    Mutex::Autolock l(mState->lock);
    mState->windowEnabled = false;
}

void PictureSession::enableWindow() {
    Mutex::Autolock l(mState->lock);
    mState->windowEnabled = true;
}

void PictureSession::setWindowInvisible() {
    Mutex::Autolock l(mState->lock);
    mState->windowVisible = false;
}

void PictureSession::setWindowVisible() {
    Mutex::Autolock l(mState->lock);
    mState->windowVisible = true;
}

bool PictureSession::scaleWindow() {
    Mutex::Autolock l(mState->lock);
    // No geometry changes here; the answer just tells whether the window is enabled, so it is
    // false after disableWindow.
    return mState->windowEnabled;
}

bool PictureSession::moveWindow() {
    Mutex::Autolock l(mState->lock);
    return mState->windowEnabled;
}

bool PictureSession::selectWindow(int32_t windowId) {
    // A main and a sub window.
    if (windowId < 0 || windowId > 1) return false;
    Mutex::Autolock l(mState->lock);
    // Reached with 0 or 1 only; a refused id leaves the earlier selection in place.
    mState->selectedWindow = windowId;
    return true;
}

void PictureSession::setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    Mutex::Autolock l(mState->lock);
    // The list fills PictureWindow in its member order h, w, y, x, which is also the parameter
    // order.
    mState->crop = {h, w, y, x};
}

void PictureSession::setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) {
    Mutex::Autolock l(mState->lock);
    mState->display = {h, w, y, x};
}

bool PictureSession::freezeImage() {
    Mutex::Autolock l(mState->lock);
    mState->frozen = true;
    return true;
}

bool PictureSession::unFreezeImage() {
    Mutex::Autolock l(mState->lock);
    mState->frozen = false;
    return true;
}

bool PictureSession::IsImageFreezed() {
    Mutex::Autolock l(mState->lock);
    return mState->frozen;
}

void PictureSession::getPanelWidthHeight(PanelProperty& property) {
    // The panel size is constant, so no lock is needed.
    property.width = kPanelWidth;
    property.height = kPanelHeight;
}

void PictureSession::setAspectRatio(int32_t enAspectRatioTYpe) {
    Mutex::Autolock l(mState->lock);
    mState->aspectRatio = enAspectRatioTYpe;
}

int32_t PictureSession::getAspectRatio() {
    Mutex::Autolock l(mState->lock);
    return mState->aspectRatio;
}

bool PictureSession::disableOsdWindow(int32_t win) {
    Mutex::Autolock l(mState->lock);
    // erase returns how many entries it removed, so the result is false for a window that was not
    // set, or was already disabled.
    return mState->osdWindows.erase(win) > 0;
}

bool PictureSession::disableAllOsdWindow() {
    Mutex::Autolock l(mState->lock);
    mState->osdWindows.clear();
    // True even when no window was set, unlike disableOsdWindow.
    return true;
}

bool PictureSession::setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                                  uint16_t u16StartY, uint16_t u16Height) {
    if (win < 0 || win >= kOsdWindows) return false;
    // A window may touch the panel edge but not cross it: start 1920 with width 1920 gives 3840
    // and passes, start 3000 with width 1000 gives 4000 and fails. The sums are made in 32 bits,
    // so two 16-bit values cannot wrap.
    if (uint32_t(u16StartX) + u16Width > kPanelWidth ||
        uint32_t(u16StartY) + u16Height > kPanelHeight) {
        return false;
    }
    Mutex::Autolock l(mState->lock);
    // The parameters come as x, width, y, height but are stored as h, w, y, x. Setting a window
    // again replaces its earlier entry.
    mState->osdWindows[win] = {u16Height, u16Width, u16StartY, u16StartX};
    return true;
}

PictureService::PictureService(ServiceTrace trace)
    : mState(new PictureState()), mTrace(std::move(trace)) {}

sp<android::IPictureManager> PictureService::connect(
    const sp<android::IPictureManagerClient>& client) {
    if (mTrace) mTrace("PictureManager CONNECT");
    return new PictureSession(mState, client, mTrace);
}

}  // namespace tvsim
