/*
 * Carries timer calls from a client process to the timer service over binder. A proxy method
 * writes its arguments under a transaction code, and onTransact in the service reads them, calls
 * the method of the same purpose on the implementing object and sends its result back. Both halves
 * share the codes, the descriptor and the event wrappers, but the values on the wire carry no
 * names, so they match by order and type alone. A change to one half therefore needs the same
 * change in the other. Output parameters travel as reply values, which the stub collects in locals
 * of its own.
 */
#include <common/LumoWire.h>
#include <timermanager/ITimerManager.h>

#include "TimerWire.h"

namespace android {

namespace {

using EpgA = EpgFields<EpgSubset::A>;
using EpgB = EpgFields<EpgSubset::B>;
using EpgC = EpgFields<EpgSubset::C>;

// The position in this list is the number on the wire, starting from 1. Client and service must
// agree on it, so a new code belongs at the end. One put in before TIMER_GET_CLK_TIME, for
// example, would move that code from 8 to 9, and a client built earlier would reach a different
// method.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    TIMER_ADD_EPG_EVENT,
    TIMER_CANCEL_EPG_TIMER_EVENT,
    TIMER_CONVERT_SECONDS_2_ST_TIME,
    TIMER_CONVERT_ST_TIME_2_SECONDS,
    TIMER_DEL_ALL_EPG_EVENT,
    TIMER_DEL_EPG_EVENT,
    TIMER_GET_CLK_TIME,
    TIMER_GET_EPG_TIMER_EVENT_BY_INDEX,
    TIMER_GET_EPG_TIMER_EVENT_COUNT,
    TIMER_GET_EPG_TIMER_RECORDING_PROGRAM,
    TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC,
    TIMER_GET_SLEEPER_STATE,
    TIMER_GET_ST_CLK_TIME,
    TIMER_GET_ST_ON_TIME,
    TIMER_GET_TIME_ZONE,
    TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST,
    TIMER_IS_EPG_TIMER_SETTING_VALID,
    TIMER_IS_TIME_FORMAT_12HRS,
    TIMER_SET_CLK_TIME,
    TIMER_SET_TIME_FORMAT_12HRS,
    TIMER_SET_TIME_FORMAT_24HRS,
    TIMER_SET_TIME_ZONE,
    TIMER_GET_OFF_MODE_STATUS,
    TIMER_SET_OFF_MODE_STATUS,
    TIMER_GET_ON_TIME,
    TIMER_SET_ON_TIME,
    TIMER_SET_SLEEP_MODE_TIME,
    TIMER_SET_SLEEP_TIME,
    TIMER_GET_SLEEP_MODE_TIME,
    TIMER_DELETE_PAST_EPG_TIMER,
    TIMER_EXEC_EPG_TIMER_ACTION,
    TIMER_DISABLE_POWER_OFF_MODE,
    TIMER_GET_RTC_CLOCK,
    TIMER_GET_CLOCK_OFFSET,
    TIMER_SETDEBUGMODE,
    TIMER_GETUTCTIMEOFFSET,
    TIMER_SETDAYLIGHTSAVINGSTATE,
    TIMER_GETDAYLIGHTSAVINGSTATE,
    TIMER_SET_AUTOSLEEPTIMER_ENABLE,
    TIMER_SET_LINUX_TIME_SOURCE,
    TIMER_GET_LINUX_TIME_SOURCE,
    TIMER_CONVERT_GPS_TIME_2_UTC,
    TIMER_CONVERT_UTC_TIME_2_GPS,
    TIMER_SET_NO_ACTION_SLEEP_TIME,
    TIMER_RESET_HOMEMODE_TIMER,
};

// Pins three positions. A code added or removed moves the last one away from 46 and stops the
// build, but two unpinned codes that trade places still pass, so the order of the rest has to be
// kept by hand.
static_assert(TIMER_SET_LINUX_TIME_SOURCE == 41 && TIMER_GETUTCTIMEOFFSET == 37 &&
                  TIMER_RESET_HOMEMODE_TIMER == 46,
              "timer codes run from 1 to 46 without gaps");

}  // namespace

// Defines the descriptor and asInterface, which returns the object itself when it lives in this
// process and wraps a remote binder in a BpTimerManager. The string is also the token checked on
// arrival, so it must be the same in both processes.
IMPLEMENT_META_INTERFACE(TimerManager, "tarvo.ITimerManager");

// ---- proxy ----

BpTimerManager::BpTimerManager(const sp<IBinder>& impl) : BpInterface<ITimerManager>(impl) {}

// With no result type given, the call reads no value from the reply.
void BpTimerManager::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

// The wrapper fixes how the event is laid out on the wire, so the stub must read it with EpgA too
// and not with one of the other two.
int32_t BpTimerManager::addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_ADD_EPG_EVENT, EpgA{stEPGEvent});
}

void BpTimerManager::cancelEpgTimerEvent(int timeActing, bool checkEndTime) {
    lumo::call(remote(), descriptor, TIMER_CANCEL_EPG_TIMER_EVENT, timeActing, checkEndTime);
}

// The struct is sent as well as filled: its present contents go out after the seconds, and the
// reply then overwrites them. It must therefore be initialised, and the pointer must not be null.
void BpTimerManager::convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const {
    lumo::Transaction t(remote(), descriptor, TIMER_CONVERT_SECONDS_2_ST_TIME);
    t.write(u32Second, *stTime);
    t.send();
    t.readInto(*stTime);
}

// The struct itself is sent, not the pointer, so stTime must not be null.
uint32_t BpTimerManager::convertStTime2Seconds(const ST_TIME* stTime) {
    return lumo::call<uint32_t>(remote(), descriptor, TIMER_CONVERT_ST_TIME_2_SECONDS, *stTime);
}

// Neither GPS conversion calculates anything here; the service does the work, so each use costs a
// round trip.
uint32_t BpTimerManager::convertGPSTime2UTC(uint32_t u32GPSSec) {
    return lumo::call<uint32_t>(remote(), descriptor, TIMER_CONVERT_GPS_TIME_2_UTC, u32GPSSec);
}

uint32_t BpTimerManager::convertUTCTime2GPS(uint32_t u32UTCSec) {
    return lumo::call<uint32_t>(remote(), descriptor, TIMER_CONVERT_UTC_TIME_2_GPS, u32UTCSec);
}

bool BpTimerManager::delAllEpgEvent() {
    return lumo::call<bool>(remote(), descriptor, TIMER_DEL_ALL_EPG_EVENT);
}

bool BpTimerManager::delEpgEvent(int32_t epgEvent) {
    return lumo::call<bool>(remote(), descriptor, TIMER_DEL_EPG_EVENT, epgEvent);
}

// Unlike convertSeconds2StTime, this sends none of the caller's struct; it is purely an output.
void BpTimerManager::getClkTime(tm& sTime) {
    lumo::Transaction t(remote(), descriptor, TIMER_GET_CLK_TIME);
    t.send();
    t.readInto(sTime);
}

// The caller's event goes out first and the index second; the reply holds the event and then the
// found flag. Replies are read in sequence, so reading the flag first would take bytes of the
// event for it.
bool BpTimerManager::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) {
    lumo::Transaction t(remote(), descriptor, TIMER_GET_EPG_TIMER_EVENT_BY_INDEX);
    EpgB fields{stTimerInfo};
    t.write(fields, u32Index);
    t.send();
    t.readInto(fields);
    // Copied back before the flag is known, so the caller's event is assigned even when the result
    // is false.
    stTimerInfo = fields.v;
    return t.read<bool>();
}

uint32_t BpTimerManager::getEpgTimerEventCount() {
    return lumo::call<uint32_t>(remote(), descriptor, TIMER_GET_EPG_TIMER_EVENT_COUNT);
}

// Works like getEpgTimerEventByIndex but without an index and with the EpgC layout, which the stub
// uses for this code as well. The caller's event is both sent and replaced.
bool BpTimerManager::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const {
    lumo::Transaction t(remote(), descriptor, TIMER_GET_EPG_TIMER_RECORDING_PROGRAM);
    EpgC fields{stTimerInfo};
    t.write(fields);
    t.send();
    t.readInto(fields);
    stTimerInfo = fields.v;
    return t.read<bool>();
}

// The argument keeps its 16-bit type up to the wire, and the stub's lambda takes uint16_t to
// match.
uint32_t BpTimerManager::getNextNDayClkTimeInSeconds(uint16_t u16Nday) {
    return lumo::call<uint32_t>(remote(), descriptor, TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC,
                                u16Nday);
}

int32_t BpTimerManager::getSleeperState() {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_GET_SLEEPER_STATE);
}

// The result replaces the whole struct, so nothing the caller had in it survives the call.
void BpTimerManager::getStClkTime(ST_TIME& time) {
    time = lumo::call<ST_TIME>(remote(), descriptor, TIMER_GET_ST_CLK_TIME);
}

void BpTimerManager::getStOnTime(ST_TIME& time) {
    time = lumo::call<ST_TIME>(remote(), descriptor, TIMER_GET_ST_ON_TIME);
}

int32_t BpTimerManager::getTimeZone() {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_GET_TIME_ZONE);
}

bool BpTimerManager::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    return lumo::call<bool>(remote(), descriptor, TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST,
                            secFromNow);
}

// Sends the event in the EpgC layout, although addEpgEvent sends the same type as EpgA. The result
// is a number and not a bool, so callers must not treat it as a plain yes or no without knowing
// its values.
int32_t BpTimerManager::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_IS_EPG_TIMER_SETTING_VALID,
                               EpgC{stEPGEvent});
}

bool BpTimerManager::isTimeFormat12Hrs() {
    return lumo::call<bool>(remote(), descriptor, TIMER_IS_TIME_FORMAT_12HRS);
}

bool BpTimerManager::setLinuxTimeSource(int32_t source) {
    return lumo::call<bool>(remote(), descriptor, TIMER_SET_LINUX_TIME_SOURCE, source);
}

int32_t BpTimerManager::getLinuxTimeSource() {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_GET_LINUX_TIME_SOURCE);
}

// The time is written before the flag, the order in which the stub's lambda takes them.
void BpTimerManager::setClkTime(ST_TIME time, bool bSave) {
    lumo::call(remote(), descriptor, TIMER_SET_CLK_TIME, time, bSave);
}

void BpTimerManager::setTimeFormat12Hrs() {
    lumo::call(remote(), descriptor, TIMER_SET_TIME_FORMAT_12HRS);
}

void BpTimerManager::setTimeFormat24Hrs() {
    lumo::call(remote(), descriptor, TIMER_SET_TIME_FORMAT_24HRS);
}

void BpTimerManager::setTimeZone(int32_t timezone, bool bSave) {
    lumo::call(remote(), descriptor, TIMER_SET_TIME_ZONE, timezone, bSave);
}

// Sends no arguments. The time is read before the period, as the stub's tuple lists them.
void BpTimerManager::getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) {
    lumo::Transaction t(remote(), descriptor, TIMER_GET_OFF_MODE_STATUS);
    t.send();
    t.readInto(stTime, enTimerPeriod);
}

// Writes the two values that getOffModeStatus reads, in the same order, and adds the save flag at
// the end.
void BpTimerManager::setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) {
    lumo::call(remote(), descriptor, TIMER_SET_OFF_MODE_STATUS, stTime, enTimerPeriod, bSave);
}

// The three outputs have the same width, so a changed order here or in the stub would raise no
// error and simply hand the caller the wrong numbers.
void BpTimerManager::getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                      uint32_t& u32NextTimeOfChange) {
    lumo::Transaction t(remote(), descriptor, TIMER_GETUTCTIMEOFFSET);
    t.send();
    t.readInto(s32OffsetTime, s32NextOffsetTime, u32NextTimeOfChange);
}

// Four outputs, read in the order of the stub's tuple. The date and the TV description each take
// up several values on the wire, so a mismatch in one would shift whatever follows it.
void BpTimerManager::getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod,
                               TimerOnTimeTvDes& stOnTimeTvDesc, int32_t& enBootMode) {
    lumo::Transaction t(remote(), descriptor, TIMER_GET_ON_TIME);
    t.send();
    t.readInto(stTime, enTimerPeriod, stOnTimeTvDesc, enBootMode);
}

// Thirteen values: the date's six, the period, the three travelling fields
// of the TV description, both flags and the action mode.
void BpTimerManager::setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                               const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                               int32_t enEpgTimerActionMode) {
    // The two flags stand side by side with the same type, so exchanging them would compile and
    // decode without complaint.
    lumo::call(remote(), descriptor, TIMER_SET_ON_TIME, stTime, enTimerPeriod, stOnTimeTvDesc,
               bSave, boot_setup, enEpgTimerActionMode);
}

void BpTimerManager::setSleepModeTime(int32_t enSleepTimeState) {
    lumo::call(remote(), descriptor, TIMER_SET_SLEEP_MODE_TIME, enSleepTimeState);
}

// The number is passed on as it is, with no range check on this side, so a negative value reaches
// the service too.
void BpTimerManager::setSleepTime(int32_t minutesTime) {
    lumo::call(remote(), descriptor, TIMER_SET_SLEEP_TIME, minutesTime);
}

// The state comes back in 8 bits although setSleepModeTime sends 32, so 255 is the highest value
// that can be reported.
uint8_t BpTimerManager::getSleepModeTime() {
    return lumo::call<uint8_t>(remote(), descriptor, TIMER_GET_SLEEP_MODE_TIME);
}

// Also forwarded unchecked. The parameter is named for hours where that of setSleepTime is named
// for minutes, and no conversion takes place here.
void BpTimerManager::SetNoActionAutoSleepTime(int32_t hourtime) {
    lumo::call(remote(), descriptor, TIMER_SET_NO_ACTION_SLEEP_TIME, hourtime);
}

void BpTimerManager::ResetHomeModeTimer() {
    lumo::call(remote(), descriptor, TIMER_RESET_HOMEMODE_TIMER);
}

bool BpTimerManager::deletePastEpgTimer() {
    return lumo::call<bool>(remote(), descriptor, TIMER_DELETE_PAST_EPG_TIMER);
}

bool BpTimerManager::execEpgTimerAction() {
    return lumo::call<bool>(remote(), descriptor, TIMER_EXEC_EPG_TIMER_ACTION);
}

void BpTimerManager::disablePowerOffMode(int32_t offTimerMode) {
    lumo::call(remote(), descriptor, TIMER_DISABLE_POWER_OFF_MODE, offTimerMode);
}

int32_t BpTimerManager::getRtcClock() {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_GET_RTC_CLOCK);
}

int32_t BpTimerManager::getClockOffset() {
    return lumo::call<int32_t>(remote(), descriptor, TIMER_GET_CLOCK_OFFSET);
}

void BpTimerManager::setDebugMode(bool mode) {
    lumo::call(remote(), descriptor, TIMER_SETDEBUGMODE, mode);
}

void BpTimerManager::setDaylightSavingState(bool flag) {
    lumo::call(remote(), descriptor, TIMER_SETDAYLIGHTSAVINGSTATE, flag);
}

bool BpTimerManager::getDaylightSavingState() {
    return lumo::call<bool>(remote(), descriptor, TIMER_GETDAYLIGHTSAVINGSTATE);
}

void BpTimerManager::setAutoSleepTimerEnable(bool bEnable) {
    lumo::call(remote(), descriptor, TIMER_SET_AUTOSLEEPTIMER_ENABLE, bEnable);
}

// ---- stub ----

status_t BnTimerManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                    uint32_t flags) {
    // serve reads one value for each parameter of the lambda it is given, in order, and writes
    // back what the lambda returns. The lambda signatures below are thus the request formats, and
    // their return types the reply formats; both must follow the proxy.
    const String16& d = descriptor;
    switch (code) {
        case DISCONNECT:
            return lumo::serve(d, data, reply, [this] { disconnect(); });
        case TIMER_ADD_EPG_EVENT:
            return lumo::serve(d, data, reply, [this](EpgA e) { return addEpgEvent(e.v); });
        case TIMER_CANCEL_EPG_TIMER_EVENT:
            // The proxy's plain int arrives as an int32_t, which has the same size on Android.
            return lumo::serve(d, data, reply, [this](int32_t timeActing, bool checkEndTime) {
                cancelEpgTimerEvent(timeActing, checkEndTime);
            });
        case TIMER_CONVERT_SECONDS_2_ST_TIME:
            // The time is the lambda's own copy of what the client sent. The implementation
            // changes it through the pointer and the copy then becomes the reply, so members it
            // leaves alone go back as they came.
            return lumo::serve(d, data, reply, [this](uint32_t seconds, ST_TIME time) {
                convertSeconds2StTime(seconds, &time);
                return time;
            });
        case TIMER_CONVERT_ST_TIME_2_SECONDS:
            // The pointer refers to the lambda's parameter, which ends with the call, so an
            // implementation must not keep it.
            return lumo::serve(d, data, reply,
                               [this](ST_TIME time) { return convertStTime2Seconds(&time); });
        case TIMER_DEL_ALL_EPG_EVENT:
            return lumo::serve(d, data, reply, [this] { return delAllEpgEvent(); });
        case TIMER_DEL_EPG_EVENT:
            return lumo::serve(d, data, reply,
                               [this](int32_t event) { return delEpgEvent(event); });
        case TIMER_GET_CLK_TIME:
            return lumo::serve(d, data, reply, [this] {
                // Zeroed first, so that members the implementation does not set go out as 0 and
                // not as leftover stack bytes.
                tm time{};
                getClkTime(time);
                return time;
            });
        case TIMER_GET_EPG_TIMER_EVENT_BY_INDEX:
            // The call comes first because it fills the event in place; the tuple then copies the
            // finished event. Event before flag is the order in which the proxy reads them.
            return lumo::serve(d, data, reply, [this](EpgB e, uint32_t index) {
                bool found = getEpgTimerEventByIndex(e.v, index);
                return std::make_tuple(e, found);
            });
        case TIMER_GET_EPG_TIMER_EVENT_COUNT:
            return lumo::serve(d, data, reply, [this] { return getEpgTimerEventCount(); });
        case TIMER_GET_EPG_TIMER_RECORDING_PROGRAM:
            // Same pattern as the lookup by index: the client's event comes in, is changed in
            // place and returns ahead of the flag.
            return lumo::serve(d, data, reply, [this](EpgC e) {
                bool found = getEpgTimerRecordingProgram(e.v);
                return std::make_tuple(e, found);
            });
        case TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC:
            return lumo::serve(d, data, reply,
                               [this](uint16_t days) { return getNextNDayClkTimeInSeconds(days); });
        case TIMER_GET_SLEEPER_STATE:
            return lumo::serve(d, data, reply, [this] { return getSleeperState(); });
        case TIMER_GET_ST_CLK_TIME:
            // The implementation fills a reference, while the proxy expects a plain result, so a
            // zeroed local bridges the two.
            return lumo::serve(d, data, reply, [this] {
                ST_TIME time{};
                getStClkTime(time);
                return time;
            });
        case TIMER_GET_ST_ON_TIME:
            return lumo::serve(d, data, reply, [this] {
                ST_TIME time{};
                getStOnTime(time);
                return time;
            });
        case TIMER_GET_TIME_ZONE:
            return lumo::serve(d, data, reply, [this] { return getTimeZone(); });
        case TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST:
            return lumo::serve(d, data, reply, [this](int32_t secFromNow) {
                return isEpgScheduleRecordRemiderExist(secFromNow);
            });
        // EpgC matches what isEpgTimerSettingValid writes in the proxy; EpgA would read a
        // different layout.
        case TIMER_IS_EPG_TIMER_SETTING_VALID:
            return lumo::serve(d, data, reply,
                               [this](EpgC e) { return isEpgTimerSettingValid(e.v); });
        case TIMER_IS_TIME_FORMAT_12HRS:
            return lumo::serve(d, data, reply, [this] { return isTimeFormat12Hrs(); });
        case TIMER_SET_CLK_TIME:
            return lumo::serve(d, data, reply,
                               [this](ST_TIME time, bool save) { setClkTime(time, save); });
        case TIMER_SET_TIME_FORMAT_12HRS:
            return lumo::serve(d, data, reply, [this] { setTimeFormat12Hrs(); });
        case TIMER_SET_TIME_FORMAT_24HRS:
            return lumo::serve(d, data, reply, [this] { setTimeFormat24Hrs(); });
        case TIMER_SET_TIME_ZONE:
            return lumo::serve(d, data, reply,
                               [this](int32_t zone, bool save) { setTimeZone(zone, save); });
        case TIMER_GET_OFF_MODE_STATUS:
            // Two outputs become one tuple, whose order must equal the readInto order in the
            // proxy.
            return lumo::serve(d, data, reply, [this] {
                ST_TIME time{};
                int32_t period = 0;
                getOffModeStatus(time, period);
                return std::make_tuple(time, period);
            });
        case TIMER_SET_OFF_MODE_STATUS:
            return lumo::serve(d, data, reply, [this](ST_TIME time, int32_t period, bool save) {
                setOffModeStatus(time, period, save);
            });
        case TIMER_GET_ON_TIME:
            // All four locals start from zero, so an implementation that sets just some of them
            // still produces a complete and defined reply.
            return lumo::serve(d, data, reply, [this] {
                ST_TIME time{};
                int32_t period = 0;
                TimerOnTimeTvDes desc{};
                int32_t bootMode = 0;
                getOnTime(time, period, desc, bootMode);
                return std::make_tuple(time, period, desc, bootMode);
            });
        case TIMER_SET_ON_TIME:
            // The parameters repeat the order of the proxy's setOnTime. The compiler cannot
            // compare the two lists, so they have to be kept in step by hand.
            return lumo::serve(d, data, reply,
                               [this](ST_TIME time, int32_t period, TimerOnTimeTvDes desc,
                                      bool save, bool bootSetup, int32_t actionMode) {
                                   setOnTime(time, period, desc, save, bootSetup, actionMode);
                               });
        case TIMER_SET_SLEEP_MODE_TIME:
            return lumo::serve(d, data, reply, [this](int32_t state) { setSleepModeTime(state); });
        case TIMER_SET_SLEEP_TIME:
            return lumo::serve(d, data, reply, [this](int32_t minutes) { setSleepTime(minutes); });
        case TIMER_GET_SLEEP_MODE_TIME:
            // The return type of the method decides the width of the reply, so uint8_t has to stay
            // the same here and in the proxy.
            return lumo::serve(d, data, reply, [this] { return getSleepModeTime(); });
        case TIMER_DELETE_PAST_EPG_TIMER:
            return lumo::serve(d, data, reply, [this] { return deletePastEpgTimer(); });
        case TIMER_EXEC_EPG_TIMER_ACTION:
            return lumo::serve(d, data, reply, [this] { return execEpgTimerAction(); });
        case TIMER_DISABLE_POWER_OFF_MODE:
            return lumo::serve(d, data, reply, [this](int32_t mode) { disablePowerOffMode(mode); });
        case TIMER_GET_RTC_CLOCK:
            return lumo::serve(d, data, reply, [this] { return getRtcClock(); });
        case TIMER_GET_CLOCK_OFFSET:
            return lumo::serve(d, data, reply, [this] { return getClockOffset(); });
        case TIMER_SETDEBUGMODE:
            return lumo::serve(d, data, reply, [this](bool mode) { setDebugMode(mode); });
        case TIMER_GETUTCTIMEOFFSET:
            // The local types matter as well as their order: signed, signed, unsigned, just as the
            // proxy reads them.
            return lumo::serve(d, data, reply, [this] {
                int32_t offset = 0;
                int32_t nextOffset = 0;
                uint32_t nextChange = 0;
                getUTCTimeOffset(offset, nextOffset, nextChange);
                return std::make_tuple(offset, nextOffset, nextChange);
            });
        case TIMER_SETDAYLIGHTSAVINGSTATE:
            return lumo::serve(d, data, reply, [this](bool flag) { setDaylightSavingState(flag); });
        case TIMER_GETDAYLIGHTSAVINGSTATE:
            return lumo::serve(d, data, reply, [this] { return getDaylightSavingState(); });
        case TIMER_SET_AUTOSLEEPTIMER_ENABLE:
            return lumo::serve(d, data, reply,
                               [this](bool enable) { setAutoSleepTimerEnable(enable); });
        case TIMER_SET_LINUX_TIME_SOURCE:
            // Returns the bool of the implementation, unlike the other setters for clock and zone,
            // whose replies carry no value.
            return lumo::serve(d, data, reply,
                               [this](int32_t source) { return setLinuxTimeSource(source); });
        case TIMER_GET_LINUX_TIME_SOURCE:
            return lumo::serve(d, data, reply, [this] { return getLinuxTimeSource(); });
        case TIMER_CONVERT_GPS_TIME_2_UTC:
            return lumo::serve(d, data, reply,
                               [this](uint32_t gps) { return convertGPSTime2UTC(gps); });
        case TIMER_CONVERT_UTC_TIME_2_GPS:
            return lumo::serve(d, data, reply,
                               [this](uint32_t utc) { return convertUTCTime2GPS(utc); });
        case TIMER_SET_NO_ACTION_SLEEP_TIME:
            return lumo::serve(d, data, reply,
                               [this](int32_t hours) { SetNoActionAutoSleepTime(hours); });
        case TIMER_RESET_HOMEMODE_TIMER:
            return lumo::serve(d, data, reply, [this] { ResetHomeModeTimer(); });
        default:
            // The base class answers the codes common to all binders, such as the query for the
            // descriptor, and reports the rest as unknown transactions.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
