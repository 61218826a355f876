/*
 * Gives callers a local object for the timer service. Connecting goes through the Client helper,
 * operations are forwarded to the ITimerManager held in mTimerManager, and events travel the other
 * way, to the registered TimerManagerListener. An operation made while no interface is held yields
 * a fixed fallback instead of failing, so a caller has to know which value stands for that. When
 * the remote side dies, binderDied drops the interface and posts an event.
 */
#include <common/LumoForward.h>
#include <log/log.h>
#include <lumo/Log.h>
#include <timermanager/TimerManager.h>

namespace android {

// Static members: the lock, the service reference and the death notifier exist once per process,
// not once per TimerManager, so a change to one of them is seen through every instance.
Mutex TimerManager::mLock;
sp<ITimerManagerService> TimerManager::mTimerManagerService;
sp<TimerManager::DeathNotifier> TimerManager::mDeathNotifier;

const lumo::ServiceTexts& TimerManager::Pattern::texts() {
    // The initialiser is positional, so the strings must stay in the member order of
    // lumo::ServiceTexts. As a function static the table is built on the first call, and the
    // returned reference stays valid afterwards.
    static const lumo::ServiceTexts t = {
        "tarvo.TimerManager",
        "TimerManager",
        "TimerManagerService not published, waiting...\n",
        "Can't get tarvo.TimerManager service!\n",
    };
    return t;
}

sp<ITimerManagerService> TimerManager::getTimerManagerService() { return Client::getService(); }

sp<TimerManager> TimerManager::connect() { return Client::connect(); }

void TimerManager::disconnect() { Client::disconnect(*this); }

status_t TimerManager::setListener(const sp<TimerManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

// Only flushes; it does not call disconnect, so a caller that wants an explicit disconnect has to
// make it before giving up its last reference.
TimerManager::~TimerManager() { lumo::flushCommands(); }

// ---- events ----

void TimerManager::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    // Written out instead of generated by the macro below because of the fourth parameter, the
    // Parcel pointer, which is passed on unchecked.
    Client::post(*this, &TimerManagerListener::notifyCB, nEvt, ext1, ext2, obj);
}

// NAME serves both as the TimerManager method and as the listener method it posts to, so an event
// needs the same name and the same three int32_t parameters in both classes. A mismatch stops the
// build.
#define TIMER_EVENT_POST(NAME)                                              \
    void TimerManager::NAME(int32_t nEvt, int32_t ext1, int32_t ext2) {     \
        Client::post(*this, &TimerManagerListener::NAME, nEvt, ext1, ext2); \
    }
TIMER_EVENT_POST(PostEvent_DestroyCountDown)
TIMER_EVENT_POST(PostEvent_OneSecondBeat)
TIMER_EVENT_POST(PostEvent_LastMinuteWarn)
TIMER_EVENT_POST(PostEvent_UpdateLastMinute)
TIMER_EVENT_POST(PostEvent_SignalLock)
TIMER_EVENT_POST(PostEvent_EpgTimeUp)
TIMER_EVENT_POST(PostEvent_EpgTimerCountDown)
TIMER_EVENT_POST(PostEvent_EpgTimerRecordStart)
TIMER_EVENT_POST(PostEvent_PvrNotifyRecordStop)
TIMER_EVENT_POST(PostEvent_OadTimeScan)
TIMER_EVENT_POST(PostEvent_Power)
TIMER_EVENT_POST(PostEvent_SystemClkChg)
TIMER_EVENT_POST(PostEvent_WqServiceDeadth)
#undef TIMER_EVENT_POST

void TimerManager::PostEvent_TimeZoneChg(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/,
                                         const Parcel& obj) {
    lumo::logPrint(ANDROID_LOG_INFO, "TimerManager", "PostEvent_TimeZoneChg\n");
    // The three integers are dropped and the listener receives the Parcel alone, which is why this
    // event cannot use the macro.
    Client::post(*this, &TimerManagerListener::PostEvent_TimeZoneChg, obj);
}

// The interface is dropped before the event is posted, so a listener that reacts by calling an
// operation does not meet the dead interface. The event carries zeros because there is nothing
// more to report.
void TimerManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations: forwarded through a copy of the interface, or the default ----

int32_t TimerManager::addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) {
    // Without an interface the result is -1, which the caller cannot tell from a -1 sent by the
    // service.
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::addEpgEvent, stEPGEvent);
}

// The form of forwardOr without a fallback is for void operations; the caller gets no sign that
// the request was skipped for want of an interface.
void TimerManager::cancelEpgTimerEvent(int timeActing, bool checkEndTime) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::cancelEpgTimerEvent, timeActing,
                    checkEndTime);
}

uint32_t TimerManager::convertStTime2Seconds(const ST_TIME* stTime) {
    // The fallback 0 is also a possible number of seconds, so a zero does not prove that the
    // conversion ran. The pointer is handed on without a null check.
    return lumo::forwardOr(0u, mTimerManager.get(), &ITimerManager::convertStTime2Seconds, stTime);
}

uint32_t TimerManager::convertGPSTime2UTC(uint32_t u32GPSSec) {
    return lumo::forwardOr(0u, mTimerManager.get(), &ITimerManager::convertGPSTime2UTC, u32GPSSec);
}

uint32_t TimerManager::convertUTCTime2GPS(uint32_t u32UTCSec) {
    return lumo::forwardOr(0u, mTimerManager.get(), &ITimerManager::convertUTCTime2GPS, u32UTCSec);
}

bool TimerManager::delAllEpgEvent() {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::delAllEpgEvent);
}

bool TimerManager::delEpgEvent(int32_t epgEvent) {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::delEpgEvent, epgEvent);
}

// Nothing reports whether sTime was filled, so a caller should give it a known value first. The
// same holds for the other void getters that answer through references.
void TimerManager::getClkTime(tm& sTime) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getClkTime, sTime);
}

// The record has meaning only when the result is true; false also covers the case of no interface.
bool TimerManager::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::getEpgTimerEventByIndex,
                           stTimerInfo, u32Index);
}

uint32_t TimerManager::getEpgTimerEventCount() {
    // With 0 as the fallback, a loop that runs up to this count and calls getEpgTimerEventByIndex
    // simply does nothing when there is no interface.
    return lumo::forwardOr(0u, mTimerManager.get(), &ITimerManager::getEpgTimerEventCount);
}

uint32_t TimerManager::getNextNDayClkTimeInSeconds(uint16_t u16Nday) {
    return lumo::forwardOr(0u, mTimerManager.get(), &ITimerManager::getNextNDayClkTimeInSeconds,
                           u16Nday);
}

int32_t TimerManager::getSleeperState() {
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::getSleeperState);
}

void TimerManager::getStClkTime(ST_TIME& time) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getStClkTime, time);
}

void TimerManager::getStOnTime(ST_TIME& time) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getStOnTime, time);
}

int32_t TimerManager::getTimeZone() {
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::getTimeZone);
}

bool TimerManager::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    return lumo::forwardOr(false, mTimerManager.get(),
                           &ITimerManager::isEpgScheduleRecordRemiderExist, secFromNow);
}

int32_t TimerManager::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) {
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::isEpgTimerSettingValid,
                           stEPGEvent);
}

bool TimerManager::isTimeFormat12Hrs() {
    // The one boolean here whose fallback is true: without an interface the 12-hour format is
    // reported.
    return lumo::forwardOr(true, mTimerManager.get(), &ITimerManager::isTimeFormat12Hrs);
}

// Nothing was set without an interface: false.
bool TimerManager::setLinuxTimeSource(int32_t source) {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::setLinuxTimeSource, source);
}

int32_t TimerManager::getLinuxTimeSource() {
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::getLinuxTimeSource);
}

void TimerManager::setClkTime(ST_TIME time, bool bSave) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setClkTime, time, bSave);
}

void TimerManager::setTimeFormat12Hrs() {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setTimeFormat12Hrs);
}

void TimerManager::setTimeFormat24Hrs() {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setTimeFormat24Hrs);
}

void TimerManager::setTimeZone(int32_t timezone, bool bSave) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setTimeZone, timezone, bSave);
}

void TimerManager::getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getOffModeStatus, stTime, enTimerPeriod);
}

void TimerManager::setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setOffModeStatus, stTime, enTimerPeriod,
                    bSave);
}

void TimerManager::getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                    uint32_t& u32NextTimeOfChange) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getUTCTimeOffset, s32OffsetTime,
                    s32NextOffsetTime, u32NextTimeOfChange);
}

void TimerManager::getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod,
                             TimerOnTimeTvDes& stOnTimeTvDesc, int32_t& enBootMode) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::getOnTime, stTime, enTimerPeriod,
                    stOnTimeTvDesc, enBootMode);
}

void TimerManager::setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                             const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                             int32_t enEpgTimerActionMode) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setOnTime, stTime, enTimerPeriod,
                    stOnTimeTvDesc, bSave, boot_setup, enEpgTimerActionMode);
}

void TimerManager::setSleepModeTime(int32_t enSleepTimeState) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setSleepModeTime, enSleepTimeState);
}

void TimerManager::setSleepTime(int32_t minutesTime) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setSleepTime, minutesTime);
}

uint8_t TimerManager::getSleepModeTime() {
    // The fallback is spelled uint8_t(0) so that its type is the method's return type and not int.
    return lumo::forwardOr(uint8_t(0), mTimerManager.get(), &ITimerManager::getSleepModeTime);
}

void TimerManager::SetNoActionAutoSleepTime(int32_t hourtime) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::SetNoActionAutoSleepTime, hourtime);
}

void TimerManager::ResetHomeModeTimer() {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::ResetHomeModeTimer);
}

bool TimerManager::deletePastEpgTimer() {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::deletePastEpgTimer);
}

bool TimerManager::execEpgTimerAction() {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::execEpgTimerAction);
}

void TimerManager::disablePowerOffMode(int32_t offTimerMode) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::disablePowerOffMode, offTimerMode);
}

int32_t TimerManager::getRtcClock() {
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::getRtcClock);
}

int32_t TimerManager::getClockOffset() {
    // A clock offset of -1 and a missing interface give the same result, so this value alone
    // cannot serve as a connection test.
    return lumo::forwardOr(-1, mTimerManager.get(), &ITimerManager::getClockOffset);
}

void TimerManager::setDebugMode(bool mode) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setDebugMode, mode);
}

void TimerManager::setDaylightSavingState(bool flag) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setDaylightSavingState, flag);
}

bool TimerManager::getDaylightSavingState() {
    return lumo::forwardOr(false, mTimerManager.get(), &ITimerManager::getDaylightSavingState);
}

void TimerManager::setAutoSleepTimerEnable(bool bEnable) {
    lumo::forwardOr(mTimerManager.get(), &ITimerManager::setAutoSleepTimerEnable, bEnable);
}

// The two const operations.
void TimerManager::convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const {
    // The sp copy keeps the interface alive for the length of the call even if another thread
    // drops it meanwhile. Without an interface stTime keeps its old contents.
    if (sp<ITimerManager> t = mTimerManager.get()) t->convertSeconds2StTime(u32Second, stTime);
}

bool TimerManager::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const {
    // Taken once into a local, so the null test and the call use the same object; reading the
    // member twice could see it dropped in between.
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getEpgTimerRecordingProgram(stTimerInfo) : false;
}

}  // namespace android
