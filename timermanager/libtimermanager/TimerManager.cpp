#include <timermanager/TimerManager.h>

#include <log/log.h>
#include <lumo/Log.h>

namespace android {

Mutex TimerManager::mLock;
sp<ITimerManagerService> TimerManager::mTimerManagerService;
sp<TimerManager::DeathNotifier> TimerManager::mDeathNotifier;

const lumo::ServiceTexts& TimerManager::Pattern::texts() {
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

TimerManager::~TimerManager() { lumo::flushCommands(); }

// ---- events ----

void TimerManager::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    Client::post(*this, &TimerManagerListener::notifyCB, nEvt, ext1, ext2, obj);
}

#define TIMER_EVENT_POST(NAME)                                               \
    void TimerManager::NAME(int32_t nEvt, int32_t ext1, int32_t ext2) {      \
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
    Client::post(*this, &TimerManagerListener::PostEvent_TimeZoneChg, obj);
}

void TimerManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// ---- operations: forwarded through a copy of the interface, or the default ----

int32_t TimerManager::addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->addEpgEvent(stEPGEvent) : -1;
}

void TimerManager::cancelEpgTimerEvent(int timeActing, bool checkEndTime) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->cancelEpgTimerEvent(timeActing, checkEndTime);
}

void TimerManager::convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const {
    if (sp<ITimerManager> t = mTimerManager.get()) t->convertSeconds2StTime(u32Second, stTime);
}

uint32_t TimerManager::convertStTime2Seconds(const ST_TIME* stTime) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->convertStTime2Seconds(stTime) : 0;
}

uint32_t TimerManager::convertGPSTime2UTC(uint32_t u32GPSSec) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->convertGPSTime2UTC(u32GPSSec) : 0;
}

uint32_t TimerManager::convertUTCTime2GPS(uint32_t u32UTCSec) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->convertUTCTime2GPS(u32UTCSec) : 0;
}

bool TimerManager::delAllEpgEvent() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->delAllEpgEvent() : false;
}

bool TimerManager::delEpgEvent(int32_t epgEvent) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->delEpgEvent(epgEvent) : false;
}

void TimerManager::getClkTime(tm& sTime) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->getClkTime(sTime);
}

bool TimerManager::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getEpgTimerEventByIndex(stTimerInfo, u32Index) : false;
}

uint32_t TimerManager::getEpgTimerEventCount() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getEpgTimerEventCount() : 0;
}

bool TimerManager::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getEpgTimerRecordingProgram(stTimerInfo) : false;
}

uint32_t TimerManager::getNextNDayClkTimeInSeconds(uint16_t u16Nday) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getNextNDayClkTimeInSeconds(u16Nday) : 0;
}

int32_t TimerManager::getSleeperState() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getSleeperState() : -1;
}

void TimerManager::getStClkTime(ST_TIME& time) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->getStClkTime(time);
}

void TimerManager::getStOnTime(ST_TIME& time) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->getStOnTime(time);
}

int32_t TimerManager::getTimeZone() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getTimeZone() : -1;
}

bool TimerManager::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->isEpgScheduleRecordRemiderExist(secFromNow) : false;
}

int32_t TimerManager::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->isEpgTimerSettingValid(stEPGEvent) : -1;
}

bool TimerManager::isTimeFormat12Hrs() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->isTimeFormat12Hrs() : true;
}

// Nothing was set without an interface: false.
bool TimerManager::setLinuxTimeSource(int32_t source) {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->setLinuxTimeSource(source) : false;
}

int32_t TimerManager::getLinuxTimeSource() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getLinuxTimeSource() : -1;
}

void TimerManager::setClkTime(ST_TIME time, bool bSave) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setClkTime(time, bSave);
}

void TimerManager::setTimeFormat12Hrs() {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setTimeFormat12Hrs();
}

void TimerManager::setTimeFormat24Hrs() {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setTimeFormat24Hrs();
}

void TimerManager::setTimeZone(int32_t timezone, bool bSave) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setTimeZone(timezone, bSave);
}

void TimerManager::getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->getOffModeStatus(stTime, enTimerPeriod);
}

void TimerManager::setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setOffModeStatus(stTime, enTimerPeriod, bSave);
}

void TimerManager::getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                    uint32_t& u32NextTimeOfChange) {
    if (sp<ITimerManager> t = mTimerManager.get()) {
        t->getUTCTimeOffset(s32OffsetTime, s32NextOffsetTime, u32NextTimeOfChange);
    }
}

void TimerManager::getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod,
                             TimerOnTimeTvDes& stOnTimeTvDesc, int32_t& enBootMode) {
    if (sp<ITimerManager> t = mTimerManager.get()) {
        t->getOnTime(stTime, enTimerPeriod, stOnTimeTvDesc, enBootMode);
    }
}

void TimerManager::setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                             const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                             int32_t enEpgTimerActionMode) {
    if (sp<ITimerManager> t = mTimerManager.get()) {
        t->setOnTime(stTime, enTimerPeriod, stOnTimeTvDesc, bSave, boot_setup,
                     enEpgTimerActionMode);
    }
}

void TimerManager::setSleepModeTime(int32_t enSleepTimeState) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setSleepModeTime(enSleepTimeState);
}

void TimerManager::setSleepTime(int32_t minutesTime) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setSleepTime(minutesTime);
}

uint8_t TimerManager::getSleepModeTime() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getSleepModeTime() : 0;
}

void TimerManager::SetNoActionAutoSleepTime(int32_t hourtime) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->SetNoActionAutoSleepTime(hourtime);
}

void TimerManager::ResetHomeModeTimer() {
    if (sp<ITimerManager> t = mTimerManager.get()) t->ResetHomeModeTimer();
}

bool TimerManager::deletePastEpgTimer() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->deletePastEpgTimer() : false;
}

bool TimerManager::execEpgTimerAction() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->execEpgTimerAction() : false;
}

void TimerManager::disablePowerOffMode(int32_t offTimerMode) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->disablePowerOffMode(offTimerMode);
}

int32_t TimerManager::getRtcClock() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getRtcClock() : -1;
}

int32_t TimerManager::getClockOffset() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getClockOffset() : -1;
}

void TimerManager::setDebugMode(bool mode) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setDebugMode(mode);
}

void TimerManager::setDaylightSavingState(bool flag) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setDaylightSavingState(flag);
}

bool TimerManager::getDaylightSavingState() {
    sp<ITimerManager> t = mTimerManager.get();
    return t != nullptr ? t->getDaylightSavingState() : false;
}

void TimerManager::setAutoSleepTimerEnable(bool bEnable) {
    if (sp<ITimerManager> t = mTimerManager.get()) t->setAutoSleepTimerEnable(bEnable);
}

}  // namespace android
