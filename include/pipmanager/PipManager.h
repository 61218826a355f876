// Client facade of the PIP service "tarvo.pipmanager".
#pragma once

#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <pipmanager/IPipManager.h>
#include <pipmanager/IPipManagerClient.h>
#include <pipmanager/IPipManagerService.h>
#include <pipmanager/PipManagerType.h>
#include <utils/Mutex.h>

namespace android {

// Gives an application one object for both directions of the PIP service. PipManager::connect()
// yields a facade whose operations go out through mPipManager, while events come in on the
// inherited callback stub and are meant for the PipManagerListener set with setListener(). The
// service handle, the death notifier and their lock are static and so shared by the facades of a
// process; the interface and the listener belong to one facade. Operations need a successful
// connect() first, as without an interface they just give their defaults.
class PipManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    // `info` points at the callback stub's copy, valid only during the call.
    virtual void dataCallback(PipTravelingDataInfo* info, int32_t enEngineType) = 0;
    virtual void eventCallback(PipTravelingEventInfo* info, int32_t enEngineType) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The callback stub and the death recipient both derive virtually from RefBase, so the facade has
// a single reference count and must be held by sp, not deleted by hand.
class PipManager : public BnPipManagerClient, public IBinder::DeathRecipient {
    // Declared ahead of its body so that the public DeathNotifier alias can name it; the body
    // further down uses the private members declared in between.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // The constructor is private, so outside code obtains a facade here.
    static sp<PipManager> connect();
    void disconnect();
    // The facade keeps a strong reference in mListener. A listener that itself holds an sp to the
    // facade forms a cycle, which keeps both alive until one of the two references is dropped.
    status_t setListener(const sp<PipManagerListener>& listener);

    // Events from the service (callback stub, binder thread).
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void dataCallback(PipTravelingDataInfo* info, int32_t enEngineType) override;
    void eventCallback(PipTravelingEventInfo* info, int32_t enEngineType) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Raised by binderDied; never travels.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // Binder calls this on one of its own threads. It holds death recipients weakly, so a
    // recipient gets its notice only while somebody else keeps a strong reference to it.
    void binderDied(const wp<IBinder>& who) override;

    // Operations. Without an interface each returns its default at once:
    // -1 for the enable/init operations, 0 for getPipMode, false otherwise.
    // A null pointer argument also gives the default, without a transaction.
    bool disablePip(int32_t eWin);
    bool disablePop(int32_t eWin);
    bool finalizeTravelingMode(int32_t enEngineType);
    bool isPipModeEnabled();
    // The list must hold kPipMaxSubInputSources entries.
    bool getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                           int32_t* parraySize);
    int32_t enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType);
    int32_t enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                        PipVideoWindowType dispWinType);
    int32_t enablePopMm(int32_t eMainInputSrc);
    int32_t enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc);
    int32_t initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig, int32_t enEngineType);
    // False has two meanings here: the service said no, or the facade holds no interface. The same
    // goes for the other bool operations.
    bool isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc);
    bool isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc);
    bool isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                  int32_t enEngineType);
    bool GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps, int32_t enEngineType);
    bool setPipSubWindow(PipVideoWindowType dispWinType);
    bool startTravelingMode(int32_t enEngineType);
    bool stopTravelingMode(int32_t enEngineType);
    void FrameProcessDone(uint32_t index, int32_t enEngineType);
    bool setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo, int32_t enEngineType);
    void setPipDisplayFocusWindow(int32_t eWin);
    // 0 is also the answer without an interface, so it doesn't prove that the service was asked.
    int32_t getPipMode();
    void setDebugMode(bool mode);
    void enablePreviewMode();
    void disablePreviewMode();
    void setFirstPreviewModeInputSource(int32_t enInputSource);

    ~PipManager() override;

private:
    PipManager();

    // Static, so one lock serves the facades of this process together with the service handle and
    // notifier below.
    static Mutex mLock;
    static sp<IPipManagerService> mPipManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    // One per facade, unlike the service handle, so facades hold their operations interfaces
    // independently.
    lumo::GuardedInterface<IPipManager> mPipManager;
    sp<PipManagerListener> mListener;
    Mutex mNotifyLock;  // kept for the layout; nothing takes it
    [[maybe_unused]] status_t mStatus;  // 0; the facade owns no event-sender thread

    // Adapter through which the shared lumo::ClientPattern code reaches this class. The accessors
    // return references, so the template can replace the stored pointers in place; being nested,
    // the struct may touch private members and the private constructor.
    struct Pattern {
        using Facade = PipManager;
        using Service = IPipManagerService;
        using Interface = IPipManager;
        using Listener = PipManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mPipManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mPipManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // Returning sp takes the first strong reference at once, so the new object is counted
        // before other code sees it.
        static sp<Facade> create() { return new PipManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
