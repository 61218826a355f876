/*
 * Turns timer records and calls into plain text, and implements the two doubles that log in that
 * form. note() sets the format, the fields() overloads build on it, and tests compare the
 * resulting strings. An OpsDouble operation logs its arguments as they arrived, before it writes
 * any fixed out-values, so one call shows both what was passed in and what travels back.
 * ListenerDouble logs callbacks in the same way. Both guard their state with a mutex and hand out
 * copies, because calls may come from other threads than the test's.
 */
#include "TimerTestSupport.h"

#include <sstream>

namespace timertest {

using android::EPG_EVENT_TIMER_INFO;
using android::ST_TIME;
using android::TimerOnTimeTvDes;

// Writes a space before each value: note("x", {1, 2}) gives "x 1 2", and an empty name gives " 1
// 2", ready to be appended. Widening to int64_t keeps 0xFFFFFFFF as 4294967295 and makes a uint8_t
// print as a number, where the stream would print a character.
std::string note(const char* name, std::initializer_list<int64_t> values) {
    std::ostringstream s;
    s << name;
    for (int64_t v : values) s << ' ' << v;
    return s.str();
}

std::string fields(const ST_TIME& t) {
    // substr(1) drops the leading space. It needs at least one value, since it throws on an empty
    // string.
    return note("", {t.u16Year, t.u8Month, t.u8Day, t.u8Hour, t.u8Minute, t.u8Second}).substr(1);
}

std::string fields(const EPG_EVENT_TIMER_INFO& e) {
    return note("",
                {e.u16CheckSum, e.enTimerType, e.enRepeatMode, e.u32StartTime, e.u32DurationTime,
                 e.u8ServiceType, e.u16ServiceNumber, e.u16EventID, e.u16MajorNumber,
                 e.u16MinorNumber, e.bIsEndTimeBeforeStart, e.u16Onid, e.u16Tsid, e.u16Sid})
        .substr(1);
}

std::string fields(const TimerOnTimeTvDes& d) {
    return note("", {d.enTVSrc, d.enAntennaType, d.u16ChNo, d.u8Vol}).substr(1);
}

// The last two values, tm_yday and tm_isdst, are the members that do not cross the binder, so a
// test can see that they were left alone.
std::string fields(const tm& t) {
    return note("", {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday,
                     t.tm_yday, t.tm_isdst})
        .substr(1);
}

// Reads from the start whatever the current position is, then puts the position back so that the
// caller's own reading is not disturbed. The loop ends at the first read that fails.
std::vector<int32_t> wordsOf(const Parcel& p) {
    std::vector<int32_t> words;
    size_t keep = p.dataPosition();
    p.setDataPosition(0);
    int32_t w = 0;
    while (p.readInt32(&w) == android::NO_ERROR) words.push_back(w);
    p.setDataPosition(keep);
    return words;
}

std::vector<int32_t> wordsOf(const std::vector<uint8_t>& bytes) {
    Parcel p;
    // Parcel pads a write to a multiple of four, so 6 bytes come out as two words.
    p.write(bytes.data(), bytes.size());
    return wordsOf(p);
}

// ---- OpsDouble ----

constexpr ST_TIME OpsDouble::kClock;
// Before C++17 a static constexpr member needs such a definition once a reference is bound to it,
// as the assignment t = kOnTime does; without it the link can fail.
constexpr ST_TIME OpsDouble::kOnTime;
constexpr ST_TIME OpsDouble::kConverted;

// Several fields hold the largest value of their width, so a narrowed or sign-extended field
// shows. The start time 0xFFFFFFFF travels as the word -1 and must come back as 4294967295.
EPG_EVENT_TIMER_INFO OpsDouble::stored() {
    return {0xBEEF, 0xFE, 3,  0xFFFFFFFF, 7200,   0xFF,   0xFFFF,
            4321,   11,   22, true,       0x1001, 0x2002, 0x3003};
}

// Const because const operations such as getEpgTimerRecordingProgram log as well.
void OpsDouble::add(std::string s) const {
    std::lock_guard<std::mutex> g(mLock);
    mSeen.push_back(std::move(s));
}

std::vector<std::string> OpsDouble::seen() const {
    std::lock_guard<std::mutex> g(mLock);
    return mSeen;
}

// Empties the log only; the count of disconnects goes on.
void OpsDouble::clearSeen() {
    std::lock_guard<std::mutex> g(mLock);
    mSeen.clear();
}

int OpsDouble::disconnects() const {
    std::lock_guard<std::mutex> g(mLock);
    return mDisconnects;
}

void OpsDouble::disconnect() {
    // add() takes mLock itself, so it must run before the guard below. The mutex is not recursive,
    // and the other order would deadlock.
    add("disconnect");
    std::lock_guard<std::mutex> g(mLock);
    ++mDisconnects;
}

int32_t OpsDouble::addEpgEvent(EPG_EVENT_TIMER_INFO e) {
    add("addEpgEvent " + fields(e));
    return 5;
}

void OpsDouble::cancelEpgTimerEvent(int timeActing, bool checkEndTime) {
    add(note("cancelEpgTimerEvent", {timeActing, checkEndTime}));
}

void OpsDouble::convertSeconds2StTime(uint32_t s, ST_TIME* t) const {
    // The record is logged before it is overwritten, so the list shows what the caller passed in.
    add(note("convertSeconds2StTime", {s}) + " " + fields(*t));
    *t = kConverted;
}

uint32_t OpsDouble::convertStTime2Seconds(const ST_TIME* t) {
    add("convertStTime2Seconds " + fields(*t));
    // Above the largest int32_t, like the results of the two conversions below: a caller that
    // treats the word as signed would get a negative number.
    return 0xF0000001u;
}

uint32_t OpsDouble::convertGPSTime2UTC(uint32_t s) {
    add(note("convertGPSTime2UTC", {s}));
    return 0x80000000u;
}

uint32_t OpsDouble::convertUTCTime2GPS(uint32_t s) {
    add(note("convertUTCTime2GPS", {s}));
    return 4000000000u;
}

bool OpsDouble::delAllEpgEvent() {
    add("delAllEpgEvent");
    return true;
}

bool OpsDouble::delEpgEvent(int32_t e) {
    add(note("delEpgEvent", {e}));
    return true;
}

void OpsDouble::getClkTime(tm& t) {
    add("getClkTime " + fields(t));
    t.tm_sec = 58;
    t.tm_min = 59;
    t.tm_hour = 23;
    t.tm_mday = 29;
    t.tm_mon = 1;
    t.tm_year = 124;
    t.tm_wday = 4;
    // This and tm_isdst are set although the reply has no words for them, so a test can tell that
    // they stay behind.
    t.tm_yday = 59;
    t.tm_isdst = 1;
}

bool OpsDouble::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& e, uint32_t index) {
    // The index follows the fourteen record fields and is the last number in the text.
    add("getEpgTimerEventByIndex " + fields(e) + note("", {index}));
    e = stored();
    return true;
}

uint32_t OpsDouble::getEpgTimerEventCount() {
    add("getEpgTimerEventCount");
    return 3;
}

bool OpsDouble::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& e) const {
    add("getEpgTimerRecordingProgram " + fields(e));
    e = stored();
    return true;
}

uint32_t OpsDouble::getNextNDayClkTimeInSeconds(uint16_t days) {
    add(note("getNextNDayClkTimeInSeconds", {days}));
    return 0xFFFFFFFEu;
}

int32_t OpsDouble::getSleeperState() {
    add("getSleeperState");
    return 2;
}

void OpsDouble::getStClkTime(ST_TIME& t) {
    add("getStClkTime " + fields(t));
    t = kClock;
}

void OpsDouble::getStOnTime(ST_TIME& t) {
    add("getStOnTime " + fields(t));
    t = kOnTime;
}

int32_t OpsDouble::getTimeZone() {
    add("getTimeZone");
    return -5;
}

bool OpsDouble::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    add(note("isEpgScheduleRecordRemiderExist", {secFromNow}));
    return true;
}

int32_t OpsDouble::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO e) {
    add("isEpgTimerSettingValid " + fields(e));
    return -2;
}

bool OpsDouble::isTimeFormat12Hrs() {
    add("isTimeFormat12Hrs");
    // The opposite of the facade's default, which is true, so the two cannot be mistaken for each
    // other.
    return false;
}

bool OpsDouble::setLinuxTimeSource(int32_t source) {
    add(note("setLinuxTimeSource", {source}));
    return true;
}

int32_t OpsDouble::getLinuxTimeSource() {
    add("getLinuxTimeSource");
    return 3;
}

void OpsDouble::setClkTime(ST_TIME t, bool save) {
    add("setClkTime " + fields(t) + note("", {save}));
}

void OpsDouble::setTimeFormat12Hrs() { add("setTimeFormat12Hrs"); }

void OpsDouble::setTimeFormat24Hrs() { add("setTimeFormat24Hrs"); }

void OpsDouble::setTimeZone(int32_t zone, bool save) { add(note("setTimeZone", {zone, save})); }

void OpsDouble::getOffModeStatus(ST_TIME& t, int32_t& period) {
    add("getOffModeStatus " + fields(t) + note("", {period}));
    t = kClock;
    period = 4;
}

void OpsDouble::setOffModeStatus(const ST_TIME& t, int32_t period, bool save) {
    add("setOffModeStatus " + fields(t) + note("", {period, save}));
}

void OpsDouble::getUTCTimeOffset(int32_t& offset, int32_t& next, uint32_t& change) {
    add(note("getUTCTimeOffset", {offset, next, change}));
    offset = 28800;
    next = -3600;
    change = 0xFFFFFFFFu;
}

void OpsDouble::getOnTime(ST_TIME& t, int32_t& period, TimerOnTimeTvDes& d, int32_t& boot) {
    add("getOnTime " + fields(t) + note("", {period}) + " " + fields(d) + note("", {boot}));
    t = kOnTime;
    period = 2;
    // The 9 is the antenna type, which the reply leaves out: only 28, 65535 and 255 are sent.
    d = {28, 9, 0xFFFF, 0xFF};
    boot = 1;
}

void OpsDouble::setOnTime(const ST_TIME& t, int32_t period, const TimerOnTimeTvDes& d, bool save,
                          bool bootSetup, int32_t mode) {
    add("setOnTime " + fields(t) + note("", {period}) + " " + fields(d) +
        note("", {save, bootSetup, mode}));
}

void OpsDouble::setSleepModeTime(int32_t state) { add(note("setSleepModeTime", {state})); }

void OpsDouble::setSleepTime(int32_t minutes) { add(note("setSleepTime", {minutes})); }

uint8_t OpsDouble::getSleepModeTime() {
    add("getSleepModeTime");
    // 171, above 127, so a reader that took the byte as signed would see -85.
    return 0xAB;
}

void OpsDouble::SetNoActionAutoSleepTime(int32_t hours) {
    add(note("SetNoActionAutoSleepTime", {hours}));
}

void OpsDouble::ResetHomeModeTimer() { add("ResetHomeModeTimer"); }

bool OpsDouble::deletePastEpgTimer() {
    add("deletePastEpgTimer");
    return true;
}

bool OpsDouble::execEpgTimerAction() {
    add("execEpgTimerAction");
    return true;
}

void OpsDouble::disablePowerOffMode(int32_t mode) { add(note("disablePowerOffMode", {mode})); }

int32_t OpsDouble::getRtcClock() {
    add("getRtcClock");
    return 1700000000;
}

int32_t OpsDouble::getClockOffset() {
    add("getClockOffset");
    return -60;
}

void OpsDouble::setDebugMode(bool mode) { add(note("setDebugMode", {mode})); }

void OpsDouble::setDaylightSavingState(bool flag) { add(note("setDaylightSavingState", {flag})); }

bool OpsDouble::getDaylightSavingState() {
    add("getDaylightSavingState");
    return true;
}

void OpsDouble::setAutoSleepTimerEnable(bool enable) {
    add(note("setAutoSleepTimerEnable", {enable}));
}

// ---- ListenerDouble ----

void ListenerDouble::add(std::string s) {
    std::lock_guard<std::mutex> g(mLock);
    mSeen.push_back(std::move(s));
}

std::vector<std::string> ListenerDouble::seen() const {
    std::lock_guard<std::mutex> g(mLock);
    return mSeen;
}

std::vector<uint8_t> ListenerDouble::notifyBytes() const {
    std::lock_guard<std::mutex> g(mLock);
    return mNotifyBytes;
}

// Tells a missing parcel from an empty one; in both cases the stored bytes are empty.
bool ListenerDouble::notifyHadParcel() const {
    std::lock_guard<std::mutex> g(mLock);
    return mNotifyHadParcel;
}

// The inner block releases mLock before add() takes it again. The bytes are stored first, so a
// test that has seen the text finds the bytes of that call in place.
void ListenerDouble::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    {
        std::lock_guard<std::mutex> g(mLock);
        mNotifyHadParcel = obj != nullptr;
        mNotifyBytes.clear();
        if (obj != nullptr) {
            // Copies from the current read position to the end, which is the part still left for
            // the listener to read.
            mNotifyBytes.assign(obj->data() + obj->dataPosition(), obj->data() + obj->dataSize());
        }
    }
    add(note("notifyCB", {nEvt, ext1, ext2}));
}

// #NAME puts the method's own name into the text, so an event sent to the wrong callback shows up
// under that callback's name.
#define LISTENER_EVENT(NAME) \
    void ListenerDouble::NAME(int32_t a, int32_t b, int32_t c) { add(note(#NAME, {a, b, c})); }
LISTENER_EVENT(PostEvent_DestroyCountDown)
LISTENER_EVENT(PostEvent_OneSecondBeat)
LISTENER_EVENT(PostEvent_LastMinuteWarn)
LISTENER_EVENT(PostEvent_UpdateLastMinute)
LISTENER_EVENT(PostEvent_SignalLock)
LISTENER_EVENT(PostEvent_EpgTimeUp)
LISTENER_EVENT(PostEvent_EpgTimerCountDown)
LISTENER_EVENT(PostEvent_EpgTimerRecordStart)
LISTENER_EVENT(PostEvent_PvrNotifyRecordStop)
LISTENER_EVENT(PostEvent_OadTimeScan)
LISTENER_EVENT(PostEvent_Power)
LISTENER_EVENT(PostEvent_SystemClkChg)
LISTENER_EVENT(PostEvent_WqServiceDeadth)
#undef LISTENER_EVENT

void ListenerDouble::PostEvent_TimeZoneChg(const Parcel& obj) {
    // The reads must follow the order of writing: two numbers, then the name. Each one moves the
    // parcel's position, so they stay in separate statements and not inside one call, where the
    // order would be open.
    int32_t nEvt = obj.readInt32();
    int32_t ext1 = obj.readInt32();
    android::String8 name = obj.readString8();
    add(note("PostEvent_TimeZoneChg", {nEvt, ext1}) + " " + name.c_str());
}

}  // namespace timertest
