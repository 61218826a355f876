// Client facade of the parental-control service "tarvo.parentalcontrolmanager".
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <common/EventSenderThread.h>
#include <common/KsrvNotify.h>
#include <common/LumoFacade.h>
#include <parentalcontrolmanager/IParentalcontrolManager.h>
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>
#include <parentalcontrolmanager/ParentalcontrolManagerType.h>
#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>

namespace android {

class ParentalcontrolManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// Has no listener setter, so its events end in log lines; the death of the
// service only drops the connection.
class ParentalcontrolManager : public BnParentalcontrolManagerClient,
                               public IBinder::DeathRecipient {
    struct Pattern;

public:
    typedef lumo::EventSenderThread<ParentalcontrolManager> EventSenderThread;
    typedef lumo::ServiceDeathNotifier<Pattern> DeathNotifier;

    ~ParentalcontrolManager() override;

    // A new facade with an operations interface of its own; empty when the
    // service cannot be reached.
    static sp<ParentalcontrolManager> connect();
    void disconnect();

    // IParentalcontrolManagerClient: messages and events from the service.
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;

    // Death of the operations interface: the interface is dropped, nothing
    // else.
    void binderDied(const wp<IBinder>& who) override;

    // The event-sender thread: start() returns the status of starting it
    // (NO_INIT without a thread object); stop() does not wait.
    status_t start();
    status_t stop();

    // Without an operations interface each returns its default at once.
    int32_t GetParentalControlRating();                  // 0
    void setParentalControlRating(int32_t rating);
    int32_t getParentalObjectiveContent();               // 0
    void setParentalObjectiveContent(int32_t content);
    int32_t GetParentalPassword();                       // 0
    void setParentalPassword(int32_t psw);
    void setSystemLock(bool islocked);
    bool isSystemLock();                                 // false
    // The caller builds `request` (token first) and reads `reply`; the reply
    // is untouched when not connected.
    void constructParentalRatingCollection(const Parcel& request, Parcel* reply);
    void getCountryParentalRatingEnumeration(const Parcel& request, Parcel* reply);
    uint8_t getAgebyParentalRating(uint32_t u32ParentalRating);  // 0
    uint32_t getParentalRatingByAge(uint32_t u32Country, uint8_t u8Age,
                                    bool bisSuitable4Eit2Display);  // 0

private:
    ParentalcontrolManager();

    struct Pattern {
        using Facade = ParentalcontrolManager;
        using Service = IParentalcontrolManagerService;
        using Interface = IParentalcontrolManager;
        using Listener = ParentalcontrolManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mParentalcontrolManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) {
            return x.mParentalcontrolManager;
        }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new ParentalcontrolManager(); }
    };
    typedef lumo::ClientPattern<Pattern> Client;

    static Mutex mLock;
    static sp<IParentalcontrolManagerService> mParentalcontrolManagerService;
    static sp<DeathNotifier> mDeathNotifier;

    sp<EventSenderThread> mEventSenderThread;
    lumo::GuardedInterface<IParentalcontrolManager> mParentalcontrolManager;
    sp<ParentalcontrolManagerListener> mListener;  // nothing sets it
    Mutex mNotifyLock;
    status_t mStatus;
};

}  // namespace android
