/*
 * Runs a settable clock, a list of EPG timers and a set of stored timer settings, and sends the
 * resulting events to every connected client. TimerService gives its one TimerState to each
 * TimerSession, so a change made through one session is seen by all. Methods that send events
 * release the state's lock first, because broadcast takes the same non-recursive mutex, copies the
 * client list and passes the calls to the delivery function or to EventQueue's thread. Tests enter
 * through fireTimerEvent, whose parcel onTransact decodes for sendEvent.
 */
#include "TimerService.h"

#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>

#include <algorithm>

using android::EPG_EVENT_TIMER_INFO;
using android::ITimerManagerClient;
using android::Parcel;
using android::sp;
using android::ST_TIME;
using android::String8;
using android::TimerOnTimeTvDes;

namespace tvsim {

const char* const kTimerEventsToken = "tvsim.ITimerEvents";

namespace {

// GPS time starts 1980-01-06 and runs 18 leap seconds ahead of UTC.
constexpr uint32_t kGpsEpochUtc = 315964800u;
constexpr uint32_t kGpsLeapSeconds = 18u;

int64_t monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec;
}

// Widening before the addition keeps a late end from wrapping: start 4294967000 plus 600 seconds
// gives 4294967600, which does not fit in 32 bits.
int64_t endOf(const EPG_EVENT_TIMER_INFO& e) { return int64_t(e.u32StartTime) + e.u32DurationTime; }

// The start is included and the end is not: a timer at 1000 for 600 seconds runs from 1000 to
// 1599, and one with duration 0 never runs.
bool running(const EPG_EVENT_TIMER_INFO& e, int64_t now) {
    return e.u32StartTime <= now && now < endOf(e);
}

}  // namespace

int32_t fireTimerEvent(const sp<android::IBinder>& service, int32_t code, int32_t nEvt,
                       int32_t ext1, int32_t ext2, const String8& text) {
    Parcel data, reply;
    data.writeInterfaceToken(android::String16(kTimerEventsToken));
    data.writeInt32(code);
    data.writeInt32(nEvt);
    data.writeInt32(ext1);
    data.writeInt32(ext2);
    data.writeString8(text);
    if (service == nullptr || service->transact(kTimerSendEvent, data, &reply) != android::OK) {
        return -1;
    }
    return reply.readInt32();
}

// Breaks the time down in UTC, leaving the zone and daylight saving out. tm counts years from 1900
// and months from 0, hence the two additions: 86400 becomes 1970-01-02 00:00:00.
ST_TIME toStTime(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    tm parts{};
    gmtime_r(&t, &parts);
    return ST_TIME{
        static_cast<uint16_t>(parts.tm_year + 1900), static_cast<uint8_t>(parts.tm_mon + 1),
        static_cast<uint8_t>(parts.tm_mday),         static_cast<uint8_t>(parts.tm_hour),
        static_cast<uint8_t>(parts.tm_min),          static_cast<uint8_t>(parts.tm_sec)};
}

int64_t toSeconds(const ST_TIME& st) {
    // These ranges catch values that timegm would otherwise carry into the next field, such as
    // hour 24 turning into the next day. Years before 1970 are refused, so -1 can only mean
    // failure.
    if (st.u16Year < 1970 || st.u8Month < 1 || st.u8Month > 12 || st.u8Day < 1 || st.u8Day > 31 ||
        st.u8Hour > 23 || st.u8Minute > 59 || st.u8Second > 59) {
        return -1;
    }
    tm parts{};
    parts.tm_year = st.u16Year - 1900;
    parts.tm_mon = st.u8Month - 1;
    parts.tm_mday = st.u8Day;
    parts.tm_hour = st.u8Hour;
    parts.tm_min = st.u8Minute;
    parts.tm_sec = st.u8Second;
    int64_t seconds = static_cast<int64_t>(timegm(&parts));
    // timegm normalises parts in place, so a day that the month does not have comes back changed:
    // 30 February 2023 becomes 2 March, and 2 differs from 30.
    if (parts.tm_mday != st.u8Day) return -1;  // 31 April became 1 May
    return seconds;
}

String8 zoneName(int32_t zone) {
    if (zone == 0) return String8("UTC");
    return String8::format("UTC%+d", zone);
}

// ---- EventQueue ----

EventQueue::EventQueue()
    : mThread([this] {
          // The lock is held throughout the loop except while waiting or running a job. The thread
          // starts inside the constructor, which works because mThread is declared last, so the
          // mutex, condition and queue already exist by then.
          std::unique_lock<std::mutex> l(mLock);
          while (true) {
              mWake.wait(l, [this] { return mStop || !mJobs.empty(); });
              if (mStop) return;
              std::function<void()> job = std::move(mJobs.front());
              mJobs.pop_front();
              l.unlock();
              job();
              l.lock();
          }
      }) {}

EventQueue::~EventQueue() {
    {
        std::lock_guard<std::mutex> l(mLock);
        mStop = true;
        mJobs.clear();
    }
    mWake.notify_all();
    // A job already taken off the queue still runs to its end, and join waits for it.
    mThread.join();
}

void EventQueue::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> l(mLock);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_all();
}

// ---- TimerState ----

TimerState::TimerState() : base(static_cast<int64_t>(time(nullptr))), setAt(monotonicSeconds()) {}

// Caller holds the lock. The clock advances by elapsed monotonic time: with base 1000 set when the
// monotonic clock read 50, a reading of 65 gives 1015.
int64_t TimerState::nowLocked() const { return base + (monotonicSeconds() - setAt); }

// Must be called without the lock, which it takes to copy what it needs. The result counts the
// clients in that copy, including any whose process has died and which the job will skip.
int32_t TimerState::broadcast(std::function<void(ITimerManagerClient&)> send) {
    std::vector<sp<ITimerManagerClient>> targets;
    std::function<void(pid_t, std::function<void()>)> to;
    std::map<android::IBinder*, pid_t> pids;
    {
        // Working on copies means the delivery function and the callbacks run without this lock,
        // so they can call back into a session. A client that disconnects meanwhile may still get
        // this event.
        std::lock_guard<std::mutex> l(lock);
        targets = clients;
        to = deliver;
        pids = pidOf;
    }
    if (to) {
        for (const sp<ITimerManagerClient>& c : targets) {
            // Each client gets its own job, routed by the pid noted in connect; the captured
            // copies keep it valid after this method returns.
            to(pids[android::IInterface::asBinder(c).get()], [c, send] {
                sp<android::IBinder> b = android::IInterface::asBinder(c);
                if (b != nullptr && b->isBinderAlive()) send(*c);
            });
        }
        return static_cast<int32_t>(targets.size());
    }
    // Without a delivery function, one job serves all clients, so each sees successive broadcasts
    // in the order they were posted. Liveness is tested just before each call, since a process can
    // die while the job waits.
    mEvents.post([targets, send] {
        for (const sp<ITimerManagerClient>& c : targets) {
            sp<android::IBinder> b = android::IInterface::asBinder(c);
            if (b != nullptr && b->isBinderAlive()) send(*c);
        }
    });
    return static_cast<int32_t>(targets.size());
}

// ---- TimerSession ----

TimerSession::TimerSession(const sp<TimerState>& state, const sp<ITimerManagerClient>& client,
                           const ServiceTrace& trace)
    : mState(state), mClient(client), mTrace(trace) {}

// A second call changes nothing: mClient is already null, so no trace is written, and connect
// keeps null out of the list, so find matches nothing. One entry at most is erased, so a client
// that connected twice stays listed for its other session.
void TimerSession::disconnect() {
    std::lock_guard<std::mutex> l(mState->lock);
    if (mClient != nullptr && mTrace) mTrace("TimerManager DISCONNECT");
    auto& all = mState->clients;
    auto it = std::find(all.begin(), all.end(), mClient);
    if (it != all.end()) all.erase(it);
    mClient = nullptr;
}

int64_t TimerSession::now() const {
    std::lock_guard<std::mutex> l(mState->lock);
    return mState->nowLocked();
}

// Caller holds the lock. The order of tests decides the answer when several apply: with 32 timers
// set, one more with the start and service number of an existing timer gives kEpgConflict, not
// kEpgFull.
int32_t TimerSession::checkLocked(const EPG_EVENT_TIMER_INFO& e) const {
    if (e.u32StartTime == 0 || e.bIsEndTimeBeforeStart) return kEpgInvalid;
    for (const EPG_EVENT_TIMER_INFO& t : mState->epg) {
        if (t.u32StartTime == e.u32StartTime && t.u16ServiceNumber == e.u16ServiceNumber) {
            return kEpgConflict;
        }
    }
    if (mState->epg.size() >= kMaxEpgTimers) return kEpgFull;
    return kEpgOk;
}

// ---- EPG timers ----

int32_t TimerSession::addEpgEvent(EPG_EVENT_TIMER_INFO e) {
    std::lock_guard<std::mutex> l(mState->lock);
    int32_t verdict = checkLocked(e);
    if (verdict == kEpgOk) mState->epg.push_back(e);
    return verdict;
}

int32_t TimerSession::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO e) {
    std::lock_guard<std::mutex> l(mState->lock);
    return checkLocked(e);
}

void TimerSession::cancelEpgTimerEvent(int timeActing, bool checkEndTime) {
    const uint32_t at = static_cast<uint32_t>(timeActing);
    std::lock_guard<std::mutex> l(mState->lock);
    auto& epg = mState->epg;
    epg.erase(std::remove_if(epg.begin(), epg.end(),
                             [&](const EPG_EVENT_TIMER_INFO& e) {
                                 // With checkEndTime, timers under way at that moment go too: for
                                 // start 1000 and duration 600, 1200 removes the timer while 1600
                                 // leaves it.
                                 return e.u32StartTime == at || (checkEndTime && running(e, at));
                             }),
              epg.end());
}

bool TimerSession::delAllEpgEvent() {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->epg.clear();
    return true;
}

bool TimerSession::delEpgEvent(int32_t index) {
    std::lock_guard<std::mutex> l(mState->lock);
    auto& epg = mState->epg;
    if (index < 0 || static_cast<size_t>(index) >= epg.size()) return false;
    epg.erase(epg.begin() + index);
    return true;
}

bool TimerSession::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& e, uint32_t index) {
    std::lock_guard<std::mutex> l(mState->lock);
    if (index >= mState->epg.size()) return false;
    e = mState->epg[index];
    return true;
}

uint32_t TimerSession::getEpgTimerEventCount() {
    std::lock_guard<std::mutex> l(mState->lock);
    return static_cast<uint32_t>(mState->epg.size());
}

bool TimerSession::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& e) const {
    std::lock_guard<std::mutex> l(mState->lock);
    const int64_t t = mState->nowLocked();
    for (const EPG_EVENT_TIMER_INFO& timer : mState->epg) {
        if (timer.enTimerType == kRecordingTimer && running(timer, t)) {
            e = timer;
            return true;
        }
    }
    return false;
}

// Looks at starts only, whatever the timer type, with both ends included: at time 1000 with
// secFromNow 60, starts from 1000 to 1060 count. A negative secFromNow gives an empty window.
bool TimerSession::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    std::lock_guard<std::mutex> l(mState->lock);
    const int64_t t = mState->nowLocked();
    for (const EPG_EVENT_TIMER_INFO& timer : mState->epg) {
        if (timer.u32StartTime >= t && timer.u32StartTime <= t + secFromNow) return true;
    }
    return false;
}

bool TimerSession::deletePastEpgTimer() {
    std::lock_guard<std::mutex> l(mState->lock);
    const int64_t t = mState->nowLocked();
    auto& epg = mState->epg;
    const size_t before = epg.size();
    // An end equal to the present counts as past, matching the exclusive end in running, so a
    // timer is not both running and past.
    epg.erase(std::remove_if(epg.begin(), epg.end(),
                             [&](const EPG_EVENT_TIMER_INFO& e) { return endOf(e) <= t; }),
              epg.end());
    return epg.size() != before;
}

// Leaves the list untouched, so a timer is announced again by each call made while it runs. The
// result says whether a timer was due, not whether a client was told.
bool TimerSession::execEpgTimerAction() {
    // Due timers are collected first because calling broadcast inside the locked block would
    // deadlock. The index is the position at this moment; a later deletion can shift it before the
    // client hears of it.
    std::vector<std::pair<int32_t, uint8_t>> due;  // index, timer type
    {
        std::lock_guard<std::mutex> l(mState->lock);
        const int64_t t = mState->nowLocked();
        for (size_t i = 0; i < mState->epg.size(); ++i) {
            if (running(mState->epg[i], t)) {
                due.emplace_back(static_cast<int32_t>(i), mState->epg[i].enTimerType);
            }
        }
    }
    for (const auto& d : due) {
        const int32_t index = d.first;
        const uint8_t type = d.second;
        mState->broadcast([index, type](ITimerManagerClient& c) {
            c.PostEvent_EpgTimeUp(index, type, 0);
            if (type == kRecordingTimer) c.PostEvent_EpgTimerRecordStart(index, 0, 0);
        });
    }
    return !due.empty();
}

// ---- clock, time zone, conversions ----

void TimerSession::convertSeconds2StTime(uint32_t seconds, ST_TIME* st) const {
    if (st != nullptr) *st = toStTime(seconds);
}

uint32_t TimerSession::convertStTime2Seconds(const ST_TIME* st) {
    int64_t s = st != nullptr ? toSeconds(*st) : -1;
    return s < 0 || s > int64_t(UINT32_MAX) ? 0 : static_cast<uint32_t>(s);
}

uint32_t TimerSession::convertGPSTime2UTC(uint32_t gps) {
    // The same 18 seconds apply to every date: GPS 1400000000 gives 1715964782. convertUTCTime2GPS
    // undoes it exactly, as unsigned arithmetic wraps in both directions.
    return gps + kGpsEpochUtc - kGpsLeapSeconds;
}

uint32_t TimerSession::convertUTCTime2GPS(uint32_t utc) {
    return utc - kGpsEpochUtc + kGpsLeapSeconds;
}

void TimerSession::getClkTime(tm& when) {
    time_t t = static_cast<time_t>(now());
    gmtime_r(&t, &when);
}

void TimerSession::getStClkTime(ST_TIME& st) { st = toStTime(now()); }

uint32_t TimerSession::getNextNDayClkTimeInSeconds(uint16_t days) {
    // Integer division drops the part of the day already gone, so days count from the last UTC
    // midnight: at 200000, midnight is 172800 and one day on is 259200.
    const int64_t midnight = now() / 86400 * 86400;
    return static_cast<uint32_t>(midnight + int64_t(days) * 86400);
}

void TimerSession::setClkTime(ST_TIME st, bool /*bSave*/) {
    const int64_t seconds = toSeconds(st);
    if (seconds < 0) return;
    {
        std::lock_guard<std::mutex> l(mState->lock);
        mState->base = seconds;
        mState->setAt = monotonicSeconds();
    }
    mState->broadcast([seconds](ITimerManagerClient& c) {
        c.PostEvent_SystemClkChg(static_cast<int32_t>(seconds), 0, 0);
    });
}

int32_t TimerSession::getTimeZone() {
    std::lock_guard<std::mutex> l(mState->lock);
    return mState->zone;
}

void TimerSession::setTimeZone(int32_t zone, bool bSave) {
    // Zones outside -12 to 14 are dropped without an event. An accepted zone is announced even if
    // it equals the current one.
    if (zone < kMinZone || zone > kMaxZone) return;
    {
        std::lock_guard<std::mutex> l(mState->lock);
        mState->zone = zone;
    }
    const String8 name = zoneName(zone);
    mState->broadcast([zone, bSave, name](ITimerManagerClient& c) {
        c.PostEvent_TimeZoneChg(zone, bSave ? 1 : 0, name);
    });
}

void TimerSession::setDaylightSavingState(bool flag) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->daylightSaving = flag;
}

bool TimerSession::getDaylightSavingState() {
    std::lock_guard<std::mutex> l(mState->lock);
    return mState->daylightSaving;
}

void TimerSession::getUTCTimeOffset(int32_t& offset, int32_t& nextOffset, uint32_t& nextChange) {
    std::lock_guard<std::mutex> l(mState->lock);
    // Seconds ahead of UTC, with daylight saving counted as one hour: zone 8 with it on gives
    // 28800 + 3600 = 32400.
    offset = mState->zone * 3600 + (mState->daylightSaving ? 3600 : 0);
    nextOffset = offset;
    nextChange = 0;  // no change ahead
}

bool TimerSession::isTimeFormat12Hrs() {
    std::lock_guard<std::mutex> l(mState->lock);
    return mState->format12Hrs;
}

void TimerSession::setTimeFormat12Hrs() {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->format12Hrs = true;
}

void TimerSession::setTimeFormat24Hrs() {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->format12Hrs = false;
}

// Sources 0 (RTC), 1 (stream time) and 2 (network time).
bool TimerSession::setLinuxTimeSource(int32_t source) {
    if (source < 0 || source > 2) return false;
    std::lock_guard<std::mutex> l(mState->lock);
    mState->linuxTimeSource = source;
    return true;
}

int32_t TimerSession::getLinuxTimeSource() {
    std::lock_guard<std::mutex> l(mState->lock);
    return mState->linuxTimeSource;
}

int32_t TimerSession::getRtcClock() { return static_cast<int32_t>(now()); }

int32_t TimerSession::getClockOffset() {
    // The difference is positive when the simulated clock is ahead of the host's. Clamping before
    // the cast stops a far-off date from wrapping to the wrong sign.
    const int64_t offset = now() - static_cast<int64_t>(time(nullptr));
    return static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

// ---- on/off, sleep and power timers ----

void TimerSession::getStOnTime(ST_TIME& st) {
    std::lock_guard<std::mutex> l(mState->lock);
    st = mState->onTime;
}

void TimerSession::getOnTime(ST_TIME& st, int32_t& period, TimerOnTimeTvDes& tv, int32_t& boot) {
    std::lock_guard<std::mutex> l(mState->lock);
    st = mState->onTime;
    period = mState->onPeriod;
    tv = mState->onTv;
    boot = mState->bootMode;
}

void TimerSession::setOnTime(const ST_TIME& st, int32_t period, const TimerOnTimeTvDes& tv,
                             bool /*bSave*/, bool bootSetup, int32_t actionMode) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->onTime = st;
    mState->onPeriod = period;
    mState->onTv = tv;
    mState->bootMode = bootSetup ? 1 : 0;
    mState->onActionMode = actionMode;
}

void TimerSession::getOffModeStatus(ST_TIME& st, int32_t& period) {
    std::lock_guard<std::mutex> l(mState->lock);
    st = mState->offTime;
    period = mState->offPeriod;
}

void TimerSession::setOffModeStatus(const ST_TIME& st, int32_t period, bool /*bSave*/) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->offTime = st;
    mState->offPeriod = period;
}

void TimerSession::disablePowerOffMode(int32_t /*offTimerMode*/) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->offPeriod = 0;
}

// 1 while a sleep timer is set.
int32_t TimerSession::getSleeperState() {
    std::lock_guard<std::mutex> l(mState->lock);
    // Mode and minutes are set by separate calls, and either one alone is enough; a result of 0
    // needs both back at 0.
    return mState->sleepMode != 0 || mState->sleepMinutes > 0 ? 1 : 0;
}

void TimerSession::setSleepModeTime(int32_t state) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->sleepMode = state;
}

uint8_t TimerSession::getSleepModeTime() {
    std::lock_guard<std::mutex> l(mState->lock);
    return static_cast<uint8_t>(mState->sleepMode);
}

void TimerSession::setSleepTime(int32_t minutes) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->sleepMinutes = std::max(minutes, 0);
}

void TimerSession::setAutoSleepTimerEnable(bool enable) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->autoSleep = enable;
}

void TimerSession::SetNoActionAutoSleepTime(int32_t hours) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->noActionHours = hours;
}

void TimerSession::ResetHomeModeTimer() {
    std::lock_guard<std::mutex> l(mState->lock);
    ++mState->homeModeResets;
}

void TimerSession::setDebugMode(bool mode) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->debug = mode;
}

// ---- TimerService ----

TimerService::TimerService(ServiceTrace trace)
    : mState(new TimerState()), mTrace(std::move(trace)) {}

void TimerService::setDelivery(std::function<void(pid_t, std::function<void()>)> deliver) {
    std::lock_guard<std::mutex> l(mState->lock);
    mState->deliver = std::move(deliver);
}

sp<android::ITimerManager> TimerService::connect(const sp<ITimerManagerClient>& client) {
    if (client == nullptr) return nullptr;
    {
        std::lock_guard<std::mutex> l(mState->lock);
        mState->clients.push_back(client);
        // The calling pid is known only while this call is being handled, so it is stored now for
        // broadcast, which looks it up by the same binder pointer.
        mState->pidOf[android::IInterface::asBinder(client).get()] =
            android::IPCThreadState::self()->getCallingPid();
    }
    if (mTrace) mTrace("TimerManager CONNECT");
    return new TimerSession(mState, client, mTrace);
}

int32_t TimerService::sendEvent(int32_t code, int32_t nEvt, int32_t ext1, int32_t ext2,
                                const String8& text) {
    using Event = void (ITimerManagerClient::*)(int32_t, int32_t, int32_t);
    // The row order is the mapping: code 3 is entry 0, so code 10 picks entry 7,
    // PostEvent_EpgTimerRecordStart. Inserting or moving a row shifts the codes after it.
    static const Event kThreeValues[] = {
        &ITimerManagerClient::PostEvent_DestroyCountDown,     // 3
        &ITimerManagerClient::PostEvent_OneSecondBeat,        // 4
        &ITimerManagerClient::PostEvent_LastMinuteWarn,       // 5
        &ITimerManagerClient::PostEvent_UpdateLastMinute,     // 6
        &ITimerManagerClient::PostEvent_SignalLock,           // 7
        &ITimerManagerClient::PostEvent_EpgTimeUp,            // 8
        &ITimerManagerClient::PostEvent_EpgTimerCountDown,    // 9
        &ITimerManagerClient::PostEvent_EpgTimerRecordStart,  // 10
        &ITimerManagerClient::PostEvent_PvrNotifyRecordStop,  // 11
        &ITimerManagerClient::PostEvent_OadTimeScan,          // 12
        &ITimerManagerClient::PostEvent_Power,                // 13
        &ITimerManagerClient::PostEvent_SystemClkChg,         // 14
    };
    if (code == 1) {
        return mState->broadcast([nEvt, ext1, ext2, text](ITimerManagerClient& c) {
            // The parcel is built inside the callback because Parcel cannot be copied into the
            // lambda, and each client then reads from a fresh one.
            Parcel extra;
            if (!text.isEmpty()) extra.writeString8(text);
            c.notifyCB(nEvt, ext1, ext2, &extra);
        });
    }
    if (code >= 3 && code <= 14) {
        const Event event = kThreeValues[code - 3];
        return mState->broadcast(
            [event, nEvt, ext1, ext2](ITimerManagerClient& c) { (c.*event)(nEvt, ext1, ext2); });
    }
    if (code == 15) {
        return mState->broadcast([nEvt, ext1, text](ITimerManagerClient& c) {
            c.PostEvent_TimeZoneChg(nEvt, ext1, text);
        });
    }
    // Code 2 ends here too, as do values below 1 and above 15. A result of 0 differs: the code is
    // known but no client is connected.
    return -1;
}

android::status_t TimerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                           uint32_t flags) {
    if (code != kTimerSendEvent) return BnTimerManagerService::onTransact(code, data, reply, flags);
    if (!data.enforceInterface(android::String16(kTimerEventsToken))) return -1;
    int32_t event = 0, nEvt = 0, ext1 = 0, ext2 = 0;
    if (data.readInt32(&event) != android::OK || data.readInt32(&nEvt) != android::OK ||
        data.readInt32(&ext1) != android::OK || data.readInt32(&ext2) != android::OK) {
        return android::BAD_VALUE;
    }
    String8 text;
    data.readString8(&text);
    int32_t reached = sendEvent(event, nEvt, ext1, ext2, text);
    if (reply != nullptr) reply->writeInt32(reached);
    return android::OK;
}

}  // namespace tvsim
