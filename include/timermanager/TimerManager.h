// Client facade of the timer service: connection, timer operations, events.
#pragma once

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <common/LumoFacade.h>
#include <timermanager/ITimerManager.h>
#include <timermanager/ITimerManagerClient.h>
#include <timermanager/ITimerManagerService.h>
#include <timermanager/TimerManagerType.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>

#include <cstdint>
#include <ctime>

namespace android {

// Gives a process access to the timer service, forwarding timer operations to it and passing its
// events to a listener. connect() creates a facade through ClientPattern, which reaches the
// class's private state by way of Pattern. Operations go out through mTimerManager, while events
// come in on the inherited callback stub and are meant for mListener. The service pointer, the
// death notifier and mLock are shared by all facades in the process; the operations interface and
// the listener belong to one facade. A new facade has no listener, so setListener() has to follow
// connect() before events can be delivered.
class TimerManagerListener : virtual public RefBase {
public:
    // obj may be null, as the callback interface allows, so an implementation tests it before
    // reading.
    virtual void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) = 0;
    virtual void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Read int32 nEvt, int32 ext1 and the String8 zone name from `obj`.
    virtual void PostEvent_TimeZoneChg(const Parcel& obj) = 0;
    // Has no counterpart in ITimerManagerClient: it reports the loss of the service, which a dead
    // service could not send itself.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// Serves both as the binder object the service calls back and as the recipient of death notices.
// Both bases inherit RefBase virtually, so there is one reference count; hold the facade in an sp,
// not on the stack.
class TimerManager : public BnTimerManagerClient, public IBinder::DeathRecipient {
    // Declared ahead of its definition because the public DeathNotifier alias already names it.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    ~TimerManager() override;

    // Events from the service (callback stub, binder thread).
    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override;
    void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // The stub passes 0 for the three numbers, so the real values come from obj. Reading moves the
    // Parcel's position: nEvt, ext1 and the zone name must be read once and in that order, and
    // anything read here is no longer there for the listener.
    void PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, int32_t ext2,
                               const Parcel& obj) override;

    // Raised locally when the operations interface dies.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // libbinder keeps death recipients weakly, so this runs only while somebody still holds the
    // facade. `who` identifies the binder that died.
    void binderDied(const wp<IBinder>& who) override;

    // A new facade with a connection of its own, or empty.
    static sp<TimerManager> connect();
    void disconnect();
    // mListener is a strong pointer, so a listener that also holds its facade strongly forms a
    // cycle that lasts until one of the two references is cleared.
    status_t setListener(const sp<TimerManagerListener>& listener);

    // Timer operations. Without an interface each returns its fixed default
    // at once and leaves its out-parameters as they were.
    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent);
    void cancelEpgTimerEvent(int timeActing, bool checkEndTime);
    // The void result does not tell whether *stTime was written; preset it if a missing interface
    // has to be noticed.
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const;
    uint32_t convertStTime2Seconds(const ST_TIME* stTime);
    uint32_t convertGPSTime2UTC(uint32_t u32GPSSec);
    uint32_t convertUTCTime2GPS(uint32_t u32UTCSec);
    bool delAllEpgEvent();
    bool delEpgEvent(int32_t epgEvent);
    void getClkTime(tm& sTime);
    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index);
    uint32_t getEpgTimerEventCount();
    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday);
    int32_t getSleeperState();
    void getStClkTime(ST_TIME& time);
    void getStOnTime(ST_TIME& time);
    int32_t getTimeZone();
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow);
    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent);
    bool isTimeFormat12Hrs();
    bool setLinuxTimeSource(int32_t source);
    int32_t getLinuxTimeSource();
    void setClkTime(ST_TIME time, bool bSave);
    void setTimeFormat12Hrs();
    void setTimeFormat24Hrs();
    void setTimeZone(int32_t timezone, bool bSave);
    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod);
    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave);
    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                          uint32_t& u32NextTimeOfChange);
    // Even a successful call leaves stOnTimeTvDesc.enAntennaType alone, because that field does
    // not travel.
    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                   int32_t& enBootMode);
    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                   const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                   int32_t enEpgTimerActionMode);
    void setSleepModeTime(int32_t enSleepTimeState);
    void setSleepTime(int32_t minutesTime);
    uint8_t getSleepModeTime();
    void SetNoActionAutoSleepTime(int32_t hourtime);
    void ResetHomeModeTimer();
    bool deletePastEpgTimer();
    bool execEpgTimerAction();
    void disablePowerOffMode(int32_t offTimerMode);
    int32_t getRtcClock();
    int32_t getClockOffset();
    void setDebugMode(bool mode);
    void setDaylightSavingState(bool flag);
    bool getDaylightSavingState();
    void setAutoSleepTimerEnable(bool bEnable);

private:
    // Private, so that facades come from connect() by way of Pattern::create(), which may call it
    // as a nested type. The interface and the listener start out empty.
    TimerManager() = default;
    // Returns a strong pointer by value, so the caller's service object stays alive even if the
    // shared pointer is replaced meanwhile.
    static sp<ITimerManagerService> getTimerManagerService();

    // Static like the two pointers below, so it is one lock for the whole process and not one per
    // facade.
    static Mutex mLock;
    static sp<ITimerManagerService> mTimerManagerService;
    // Needs a strong pointer such as this one to stay alive, since a link to a binder's death does
    // not own its recipient.
    static sp<DeathNotifier> mDeathNotifier;
    // One per facade, as each connect() obtains a connection of its own; losing it concerns this
    // facade's binderDied().
    lumo::GuardedInterface<ITimerManager> mTimerManager;
    sp<TimerManagerListener> mListener;

    // Tells ClientPattern which types and members to work on. The accessors return references, so
    // the shared code can replace the pointers as well as read them.
    struct Pattern {
        using Facade = TimerManager;
        using Service = ITimerManagerService;
        using Interface = ITimerManager;
        using Listener = TimerManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mTimerManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        // Takes the facade as an argument because this member and the listener exist per object,
        // unlike the static state above.
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mTimerManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // The sp takes the first strong reference at once, so the new object is owned before
        // anyone else sees it.
        static sp<Facade> create() { return new TimerManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
