// Simulated timer service "tarvo.TimerManager": a settable clock read as
// seconds, ST_TIME and tm; the time zone, daylight saving, display format
// and time source; a bounded list of EPG timers; the on/off and sleep
// timers. Every connection shares one TimerState.
//
// Events: setClkTime sends EVENT_TIMER_SYSTEM_CLK_CHG (new seconds, 0, 0)
// and setTimeZone the time-zone event (zone, save flag, name such as
// "UTC+8") to every client; execEpgTimerAction sends EVENT_EPG_TIME_UP
// (index, timer type, 0) for each running timer and, for a recording,
// EVENT_EPG_TIMER_RECORD_START (index, 0, 0). A test makes the service send
// any callback with a transaction of code kTimerSendEvent on the published
// binder (fireTimerEvent). Events go out from the service's own sender
// thread, in order, never inside the call that caused them.
#pragma once

#include <timermanager/ITimerManager.h>
#include <timermanager/ITimerManagerClient.h>
#include <timermanager/ITimerManagerService.h>
#include <utils/String8.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "SimEvents.h"

namespace tvsim {

// Request after the token "tvsim.ITimerEvents": int32 callback code (1 or 3
// to 15), int32 nEvt, int32 ext1, int32 ext2, String8 text. Code 15 sends
// nEvt, ext1 and text as the zone name; code 1 appends text as a String8
// when it is not empty. Reply: int32 number of clients it is sent to, -1 for
// a code the callback interface does not have.
constexpr uint32_t kTimerSendEvent = 0x00EE0001;
extern const char* const kTimerEventsToken;

// Client side of the hook; -1 when the service refused.
int32_t fireTimerEvent(const android::sp<android::IBinder>& service, int32_t code, int32_t nEvt,
                       int32_t ext1, int32_t ext2,
                       const android::String8& text = android::String8());

// Results of addEpgEvent and isEpgTimerSettingValid.
enum : int32_t {
    kEpgOk = 0,
    kEpgInvalid = -1,   // no start time, or an end before the start
    kEpgFull = -2,      // kMaxEpgTimers timers are set
    kEpgConflict = -3,  // a timer for this service number starts at the same time
};
constexpr size_t kMaxEpgTimers = 32;
constexpr uint8_t kRecordingTimer = 2;  // enTimerType of a recording; others remind
constexpr int32_t kMinZone = -12;       // zones are whole hours from UTC
constexpr int32_t kMaxZone = 14;

// Sends queued jobs one after the other on its own thread.
class EventQueue {
public:
    EventQueue();
    ~EventQueue();  // drops what is still queued
    void post(std::function<void()> job);

private:
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mJobs;
    bool mStop = false;
    std::thread mThread;
};

class TimerState : public android::RefBase {
public:
    std::mutex lock;  // guards everything below
    // The clock: `base` seconds when the monotonic clock read `setAt`.
    int64_t base;
    int64_t setAt;
    int32_t zone = 0;
    bool daylightSaving = false;
    bool format12Hrs = true;
    int32_t linuxTimeSource = 0;
    std::vector<android::EPG_EVENT_TIMER_INFO> epg;
    android::ST_TIME onTime{};
    int32_t onPeriod = 0;
    android::TimerOnTimeTvDes onTv{};
    int32_t bootMode = 0;
    int32_t onActionMode = 0;
    android::ST_TIME offTime{};
    int32_t offPeriod = 0;
    int32_t sleepMode = 0;
    int32_t sleepMinutes = 0;
    bool autoSleep = false;
    int32_t noActionHours = 0;
    int32_t homeModeResets = 0;
    bool debug = false;
    std::vector<android::sp<android::ITimerManagerClient>> clients;
    std::map<android::IBinder*, pid_t> pidOf;  // of the clients' processes
    // Where the call to each client runs, given its process; unset: all on
    // the sender thread, one client after the other.
    std::function<void(pid_t, std::function<void()>)> deliver;

    TimerState();
    int64_t nowLocked() const;

    // Runs `send` for every connected, live client (see `deliver`); how
    // many clients there were.
    int32_t broadcast(std::function<void(android::ITimerManagerClient&)> send);

private:
    EventQueue mEvents;
};

class TimerSession : public android::BnTimerManager {
public:
    TimerSession(const android::sp<TimerState>& state,
                 const android::sp<android::ITimerManagerClient>& client,
                 const ServiceTrace& trace = {});

    void disconnect() override;
    int32_t addEpgEvent(android::EPG_EVENT_TIMER_INFO e) override;
    void cancelEpgTimerEvent(int timeActing, bool checkEndTime) override;
    void convertSeconds2StTime(uint32_t seconds, android::ST_TIME* st) const override;
    uint32_t convertStTime2Seconds(const android::ST_TIME* st) override;
    uint32_t convertGPSTime2UTC(uint32_t gps) override;
    uint32_t convertUTCTime2GPS(uint32_t utc) override;
    bool delAllEpgEvent() override;
    bool delEpgEvent(int32_t index) override;
    void getClkTime(tm& when) override;
    bool getEpgTimerEventByIndex(android::EPG_EVENT_TIMER_INFO& e, uint32_t index) override;
    uint32_t getEpgTimerEventCount() override;
    bool getEpgTimerRecordingProgram(android::EPG_EVENT_TIMER_INFO& e) const override;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t days) override;
    int32_t getSleeperState() override;
    void getStClkTime(android::ST_TIME& st) override;
    void getStOnTime(android::ST_TIME& st) override;
    int32_t getTimeZone() override;
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override;
    int32_t isEpgTimerSettingValid(android::EPG_EVENT_TIMER_INFO e) override;
    bool isTimeFormat12Hrs() override;
    bool setLinuxTimeSource(int32_t source) override;
    int32_t getLinuxTimeSource() override;
    void setClkTime(android::ST_TIME st, bool bSave) override;
    void setTimeFormat12Hrs() override;
    void setTimeFormat24Hrs() override;
    void setTimeZone(int32_t zone, bool bSave) override;
    void getOffModeStatus(android::ST_TIME& st, int32_t& period) override;
    void setOffModeStatus(const android::ST_TIME& st, int32_t period, bool bSave) override;
    void getUTCTimeOffset(int32_t& offset, int32_t& nextOffset, uint32_t& nextChange) override;
    void getOnTime(android::ST_TIME& st, int32_t& period, android::TimerOnTimeTvDes& tv,
                   int32_t& boot) override;
    void setOnTime(const android::ST_TIME& st, int32_t period, const android::TimerOnTimeTvDes& tv,
                   bool bSave, bool bootSetup, int32_t actionMode) override;
    void setSleepModeTime(int32_t state) override;
    void setSleepTime(int32_t minutes) override;
    uint8_t getSleepModeTime() override;
    void SetNoActionAutoSleepTime(int32_t hours) override;
    void ResetHomeModeTimer() override;
    bool deletePastEpgTimer() override;
    bool execEpgTimerAction() override;
    void disablePowerOffMode(int32_t offTimerMode) override;
    int32_t getRtcClock() override;
    int32_t getClockOffset() override;
    void setDebugMode(bool mode) override;
    void setDaylightSavingState(bool flag) override;
    bool getDaylightSavingState() override;
    void setAutoSleepTimerEnable(bool enable) override;

private:
    int32_t checkLocked(const android::EPG_EVENT_TIMER_INFO& e) const;
    int64_t now() const;

    android::sp<TimerState> mState;
    android::sp<android::ITimerManagerClient> mClient;  // until disconnect
    ServiceTrace mTrace;
};

class TimerService : public android::BnTimerManagerService {
public:
    explicit TimerService(ServiceTrace trace = {});
    // TimerState::deliver.
    void setDelivery(std::function<void(pid_t, std::function<void()>)> deliver);
    android::sp<android::ITimerManager> connect(
        const android::sp<android::ITimerManagerClient>& client) override;

    // Sends one callback to every connected client (the hook's request).
    int32_t sendEvent(int32_t code, int32_t nEvt, int32_t ext1, int32_t ext2,
                      const android::String8& text);

    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags = 0) override;

private:
    android::sp<TimerState> mState;
    ServiceTrace mTrace;
};

// Date and seconds since 1970 (UTC); -1 for a date that is not a real one.
android::ST_TIME toStTime(int64_t seconds);
int64_t toSeconds(const android::ST_TIME& st);
// "UTC", "UTC+8", "UTC-5".
android::String8 zoneName(int32_t zone);

}  // namespace tvsim
