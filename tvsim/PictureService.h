// Simulated picture service "tarvo.PictureManager": the TV's picture state
// (aspect ratio, windows, overscan, freeze, OSD windows), shared by every
// connection; each connect hands out a session of its own.
#pragma once

#include <functional>
#include <map>

#include <picturemanager/IPictureManager.h>
#include <picturemanager/IPictureManagerClient.h>
#include <picturemanager/IPictureManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

// Gets "PictureManager CONNECT" / "PictureManager DISCONNECT" (tvsim's trace).
using ServiceTrace = std::function<void(const char* line)>;

// A rectangle whose member order matters, because callers fill it with brace lists: {1080, 1920,
// 0, 0} is 1920 wide and 1080 high at the origin.
struct PictureWindow {
    int32_t h = 0, w = 0, y = 0, x = 0;
};

// Reference-counted because the service and its sessions share it: it lives until the last holder
// lets go, so a session can still use it after the service is gone.
class PictureState : public android::RefBase {
public:
    // Guards the fields below, since calls on different sessions can reach them at the same time.
    android::Mutex lock;
    int32_t aspectRatio = 0;  // E_AR_DEFAULT
    PictureWindow crop;
    PictureWindow display;
    bool windowEnabled = true;
    bool windowVisible = true;
    // 0 or 1; selectWindow turns other ids away.
    int32_t selectedWindow = 0;
    bool overscanEnabled = false;
    int32_t overscan[4] = {0, 0, 0, 0};  // bottom, top, right, left
    bool frozen = false;
    // Holds an entry just for windows that are set, with keys from 0 to kOsdWindows - 1.
    std::map<int32_t, PictureWindow> osdWindows;  // win -> x, width, y, height
};

// One client's connection. Its setters write to the shared state, while the client reference, its
// lock and the trace belong to the session. Picture settings therefore survive a disconnect.
class PictureSession : public android::BnPictureManager {
public:
    PictureSession(const android::sp<PictureState>& state,
                   const android::sp<android::IPictureManagerClient>& client,
                   const ServiceTrace& trace = {});

    void disconnect() override;
    void disableOverScan() override;
    void disableWindow() override;
    void enableOverScan() override;
    void enableWindow() override;
    bool freezeImage() override;
    void getPanelWidthHeight(PanelProperty& property) override;
    bool IsImageFreezed() override;
    bool isOverscanEnabled() override;
    bool scaleWindow() override;
    bool selectWindow(int32_t windowId) override;
    void setAspectRatio(int32_t enAspectRatioTYpe) override;
    int32_t getAspectRatio() override;
    void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) override;
    void setWindowInvisible() override;
    void setWindowVisible() override;
    bool unFreezeImage() override;
    bool disableOsdWindow(int32_t win) override;
    bool disableAllOsdWindow() override;
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height) override;
    bool moveWindow() override;

    // These two serve both as the size reported to clients and as the limits setOsdWindow checks
    // against.
    static constexpr uint32_t kPanelWidth = 3840;
    static constexpr uint32_t kPanelHeight = 2160;
    // Valid OSD window ids run from 0 to 3.
    static constexpr int32_t kOsdWindows = 4;

private:
    // Set in the constructor and not replaced afterwards, so the pointer is read without mLock;
    // the fields behind it need the state's own lock.
    android::sp<PictureState> mState;
    // Guards mClient, not the shared picture state.
    android::Mutex mLock;
    android::sp<android::IPictureManagerClient> mClient;  // until disconnect
    ServiceTrace mTrace;
};

class PictureService : public android::BnPictureManagerService {
public:
    explicit PictureService(ServiceTrace trace = {});
    android::sp<android::IPictureManager> connect(
        const android::sp<android::IPictureManagerClient>& client) override;

private:
    // Made once in the constructor and given to every session that connect creates.
    android::sp<PictureState> mState;
    ServiceTrace mTrace;
};

}  // namespace tvsim
