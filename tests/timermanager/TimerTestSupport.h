// Doubles for the timer client tests: an operations object that notes every
// call and answers with fixed values, and a listener that notes every event.
#pragma once

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <timermanager/ITimerManager.h>
#include <timermanager/TimerManager.h>

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "RecordingBinder.h"

namespace timertest {

using android::Parcel;
using android::sp;
using android::status_t;

// "name v1 v2 ...", the form in which the doubles note calls.
std::string note(const char* name, std::initializer_list<int64_t> values);
std::string fields(const android::ST_TIME& t);               // six values
std::string fields(const android::EPG_EVENT_TIMER_INFO& e);  // all fourteen
std::string fields(const android::TimerOnTimeTvDes& d);      // all four
std::string fields(const tm& t);                             // nine members

std::vector<int32_t> wordsOf(const Parcel& p);  // from position 0 to the end
std::vector<int32_t> wordsOf(const std::vector<uint8_t>& bytes);

// Answers every operation with the values below and notes its arguments.
class OpsDouble : public android::BnTimerManager {
public:
    static constexpr android::ST_TIME kClock = {2024, 2, 29, 23, 59, 58};
    static constexpr android::ST_TIME kOnTime = {2025, 12, 31, 6, 30, 0};
    static constexpr android::ST_TIME kConverted = {1999, 1, 2, 3, 4, 5};
    static android::EPG_EVENT_TIMER_INFO stored();  // every field set

    std::vector<std::string> seen() const;
    void clearSeen();
    int disconnects() const;

    void disconnect() override;
    int32_t addEpgEvent(android::EPG_EVENT_TIMER_INFO e) override;
    void cancelEpgTimerEvent(int timeActing, bool checkEndTime) override;
    void convertSeconds2StTime(uint32_t s, android::ST_TIME* t) const override;
    uint32_t convertStTime2Seconds(const android::ST_TIME* t) override;
    uint32_t convertGPSTime2UTC(uint32_t s) override;
    uint32_t convertUTCTime2GPS(uint32_t s) override;
    bool delAllEpgEvent() override;
    bool delEpgEvent(int32_t e) override;
    void getClkTime(tm& t) override;
    bool getEpgTimerEventByIndex(android::EPG_EVENT_TIMER_INFO& e, uint32_t index) override;
    uint32_t getEpgTimerEventCount() override;
    bool getEpgTimerRecordingProgram(android::EPG_EVENT_TIMER_INFO& e) const override;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t days) override;
    int32_t getSleeperState() override;
    void getStClkTime(android::ST_TIME& t) override;
    void getStOnTime(android::ST_TIME& t) override;
    int32_t getTimeZone() override;
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override;
    int32_t isEpgTimerSettingValid(android::EPG_EVENT_TIMER_INFO e) override;
    bool isTimeFormat12Hrs() override;
    bool setLinuxTimeSource(int32_t source) override;
    int32_t getLinuxTimeSource() override;
    void setClkTime(android::ST_TIME t, bool save) override;
    void setTimeFormat12Hrs() override;
    void setTimeFormat24Hrs() override;
    void setTimeZone(int32_t zone, bool save) override;
    void getOffModeStatus(android::ST_TIME& t, int32_t& period) override;
    void setOffModeStatus(const android::ST_TIME& t, int32_t period, bool save) override;
    void getUTCTimeOffset(int32_t& offset, int32_t& next, uint32_t& change) override;
    void getOnTime(android::ST_TIME& t, int32_t& period, android::TimerOnTimeTvDes& d,
                   int32_t& boot) override;
    void setOnTime(const android::ST_TIME& t, int32_t period, const android::TimerOnTimeTvDes& d,
                   bool save, bool bootSetup, int32_t mode) override;
    void setSleepModeTime(int32_t state) override;
    void setSleepTime(int32_t minutes) override;
    uint8_t getSleepModeTime() override;
    void SetNoActionAutoSleepTime(int32_t hours) override;
    void ResetHomeModeTimer() override;
    bool deletePastEpgTimer() override;
    bool execEpgTimerAction() override;
    void disablePowerOffMode(int32_t mode) override;
    int32_t getRtcClock() override;
    int32_t getClockOffset() override;
    void setDebugMode(bool mode) override;
    void setDaylightSavingState(bool flag) override;
    bool getDaylightSavingState() override;
    void setAutoSleepTimerEnable(bool enable) override;

private:
    void add(std::string s) const;
    mutable std::mutex mLock;
    mutable std::vector<std::string> mSeen;
    int mDisconnects = 0;
};

// Notes every event; notifyCB notes the parcel's position and bytes, the
// time-zone event the int32, int32 and String8 it reads.
class ListenerDouble : public android::TimerManagerListener {
public:
    std::vector<std::string> seen() const;
    std::vector<uint8_t> notifyBytes() const;
    bool notifyHadParcel() const;

    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override;
    void PostEvent_DestroyCountDown(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_OneSecondBeat(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_LastMinuteWarn(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_UpdateLastMinute(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_EpgTimeUp(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_EpgTimerCountDown(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_EpgTimerRecordStart(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_PvrNotifyRecordStop(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_OadTimeScan(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_Power(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_SystemClkChg(int32_t a, int32_t b, int32_t c) override;
    void PostEvent_TimeZoneChg(const Parcel& obj) override;
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override;

private:
    void add(std::string s);
    mutable std::mutex mLock;
    std::vector<std::string> mSeen;
    std::vector<uint8_t> mNotifyBytes;
    bool mNotifyHadParcel = false;
};

}  // namespace timertest
