// Client facade of the subtitle service "tarvo.subtitlemanager".
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <common/EventSenderThread.h>
#include <common/KsrvNotify.h>
#include <common/LumoFacade.h>
#include <subtitlemanager/ISubtitleManager.h>
#include <subtitlemanager/ISubtitleManagerClient.h>
#include <subtitlemanager/ISubtitleManagerService.h>
#include <subtitlemanager/SubtitleManagerType.h>
#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>

namespace android {

class SubtitleManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

class SubtitleManager : public BnSubtitleManagerClient, public IBinder::DeathRecipient {
    struct Pattern;

public:
    typedef lumo::EventSenderThread<SubtitleManager> EventSenderThread;
    typedef lumo::ServiceDeathNotifier<Pattern> DeathNotifier;

    ~SubtitleManager() override;

    // A new facade with an operations interface of its own; empty when the
    // service cannot be reached.
    static sp<SubtitleManager> connect();
    void disconnect();
    status_t setListener(const sp<SubtitleManagerListener>& listener);

    // The event-sender thread: start() returns the status of starting it
    // (NO_INIT without a thread object); stop() does not wait.
    status_t start();
    status_t stop();

    // ISubtitleManagerClient: messages and events from the service.
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;

    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // Death of the operations interface.
    void binderDied(const wp<IBinder>& who) override;

    // Without an operations interface each returns at once: closeSubtitle
    // true, openSubtitle false, the information reads leave the record as it
    // was.
    bool closeSubtitle();
    void getSubtitleInfo(DtvSubtitleInfo& DSubtitleInfo);
    bool openSubtitle(int index);
    void setDebugMode(bool mode);
    void getSubtitleInfoForUiDisp(DtvSubtitleInfo& DSubtitleInfo);

private:
    SubtitleManager();

    struct Pattern {
        using Facade = SubtitleManager;
        using Service = ISubtitleManagerService;
        using Interface = ISubtitleManager;
        using Listener = SubtitleManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mSubtitleManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mSubtitleManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new SubtitleManager(); }
    };
    typedef lumo::ClientPattern<Pattern> Client;

    static Mutex mLock;
    static sp<ISubtitleManagerService> mSubtitleManagerService;
    static sp<DeathNotifier> mDeathNotifier;

    sp<EventSenderThread> mEventSenderThread;
    lumo::GuardedInterface<ISubtitleManager> mSubtitleManager;
    sp<SubtitleManagerListener> mListener;
    Mutex mNotifyLock;
    status_t mStatus;
};

}  // namespace android
