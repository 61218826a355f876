// Client facade of the picture service "tarvo.PictureManager".
#pragma once

#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <picturemanager/IPictureManager.h>
#include <picturemanager/IPictureManagerClient.h>
#include <picturemanager/IPictureManagerService.h>
#include <picturemanager/PictureManagerTypeDefine.h>
#include <utils/Mutex.h>

namespace android {

// A video window; the window operations send height, width, y, x.
struct VideoWindowType {
    int32_t height;
    int32_t width;
    int32_t x;
    int32_t y;
};

class PictureManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) = 0;
};

class PictureManager : public BnPictureManagerClient, public IBinder::DeathRecipient {
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    static sp<PictureManager> connect();
    void disconnect();
    status_t setListener(const sp<PictureManagerListener>& listener);

    // Events from the service (callback stub, binder thread).
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) override;
    // Raised by binderDied; never travels.
    void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    void binderDied(const wp<IBinder>& who) override;

    // Windows, overscan, freeze and aspect ratio. Without an interface each
    // returns at once: false, nothing, or -1 for getAspectRatio.
    void disableWindow();
    void enableWindow();
    bool scaleWindow();
    bool selectWindow(int32_t windowId);
    bool moveWindow();
    void setWindowInvisible();
    void setWindowVisible();
    void setCropWindow(VideoWindowType videoWindowType);
    void setDisplayWindow(VideoWindowType videoWindowType);
    void disableOverScan();
    void enableOverScan();
    bool isOverscanEnabled();
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left);
    void setAspectRatio(int32_t enAspectRatioTYpe);
    int32_t getAspectRatio();
    bool freezeImage();
    bool unFreezeImage();
    bool IsImageFreezed();
    // Leaves `property` as it was without an interface.
    void getPanelWidthHeight(PanelProperty& property);
    bool disableOsdWindow(int32_t win);
    bool disableAllOsdWindow();
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height);

    ~PictureManager() override;

private:
    PictureManager() = default;

    static Mutex mLock;
    static sp<IPictureManagerService> mPictureManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    lumo::GuardedInterface<IPictureManager> mPictureManager;
    sp<PictureManagerListener> mListener;

    struct Pattern {
        using Facade = PictureManager;
        using Service = IPictureManagerService;
        using Interface = IPictureManager;
        using Listener = PictureManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mPictureManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mPictureManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new PictureManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
