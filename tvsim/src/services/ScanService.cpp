/*
 * Simulates channel scans: a worker thread walks a frequency range in steps, puts the planned
 * programs into the shared channel store and reports each step through callbacks. Sessions made by
 * the service share one engine and one store, so a scan started by one client can be paused or
 * stopped by another. A start call ends the earlier run, clears the list of its kind and then
 * launches the worker. Control calls are serialised by one mutex, run state sits under a second,
 * and a third is held while an event is sent; the worker takes the send lock while holding the
 * state lock, never the other way round.
 */
#include "ScanService.h"

#include <algorithm>
#include <chrono>

#include "CallLog.h"

namespace tvsim {

using android::Parcel;
using android::sp;
using android::String8;

constexpr const char* kService = "ScanManagerImpl";

namespace {

// Analogue range used when the caller gives no usable one.
constexpr int32_t kBandStart = 45000;  // kHz
constexpr int32_t kBandEnd = 860000;
constexpr uint32_t kStatusProgress = 1;  // STATUS_AUTOTUNING_PROGRESS
constexpr uint32_t kStatusEnd = 8;       // STATUS_SCAN_END

// Step 1 of a digital scan looks at this channel, step 2 at the next, and so on.
constexpr int32_t kFirstRf = 21;
// Channels lie 8000 kHz apart: 21 gives 474000, 22 gives 482000, 30 gives 546000.
constexpr int32_t rfFrequency(int32_t rf) { return 474000 + (rf - kFirstRf) * 8000; }

// The frequency comes as its own argument because a plan entry may have none; the scan or
// saveTuned() then works one out. Ids start at 100 here and at 1000 for digital programs, so
// analogue 5 is 105 and digital 5 is 1005.
SimProgram atvProgram(const ScanPlan::Atv& f, int32_t frequency) {
    SimProgram p;
    p.info = android::ProgramInfo{};
    p.info.number = f.number;
    p.info.majorNum = uint16_t(f.number);
    p.info.progId = 100 + f.number;
    p.info.isVisible = true;
    p.info.serviceType = 0;
    p.info.serviceName = String8::format("ATV %d", f.number);
    p.info.frequency = frequency;
    p.info.antennaType = 1;
    p.videoStandard = f.videoStandard;
    p.rfChannel = int16_t(f.number);
    return p;
}

// Unlike the analogue case the frequency follows from the entry's channel. The minor number is 1,
// where analogue programs are looked up with minor 0.
SimProgram dtvProgram(const ScanPlan::Dtv& f) {
    SimProgram p;
    p.info = android::ProgramInfo{};
    p.info.number = f.number;
    p.info.majorNum = uint16_t(f.number);
    p.info.minorNum = 1;
    p.info.progId = 1000 + f.number;
    p.info.isVisible = true;
    p.info.isScramble = f.scrambled;
    p.info.serviceType = 1;
    p.info.serviceName = String8::format("DTV %d-1", f.number);
    p.info.transportStreamId = f.tsid;
    p.info.frequency = rfFrequency(f.rf);
    p.info.serviceId = f.sid;
    p.info.antennaType = 1;
    p.videoStandard = 8;  // E_KAPI_VIDEOSTANDARD_AUTO
    p.videoType = f.videoType;
    p.rfChannel = int16_t(f.rf);
    return p;
}

}  // namespace

// One scan, shared by the engine and its worker, so it outlives the engine's pointer when a stop
// drops that. Kind and range are set before the thread starts and are then read without a lock;
// the three flags are read and written under mLock.
struct ScanEngine::Run {
    ProgramKind kind = ProgramKind::kAtv;
    int32_t start = kBandStart;
    int32_t end = kBandEnd;
    bool cancelled = false;
    bool paused = false;
    bool done = false;
};

ScanEngine::ScanEngine(const sp<ChannelStore>& store, TuningEvents events, Plan plan)
    : mStore(store), mEvents(std::move(events)), mPlan(std::move(plan)) {}

// The worker uses this object, so it has to be joined before the members go away.
ScanEngine::~ScanEngine() { cancel(); }

bool ScanEngine::startAtv(int32_t frequencyStart, int32_t frequencyEnd) {
    auto run = std::make_shared<Run>();
    run->kind = ProgramKind::kAtv;
    // A range that is empty, reversed or not above zero is ignored rather than refused: (0, 0)
    // scans 45000 to 860000, while (50000, 60000) is taken as given.
    if (frequencyStart > 0 && frequencyEnd > frequencyStart) {
        run->start = frequencyStart;
        run->end = frequencyEnd;
    }
    startRun(run);
    return true;
}

bool ScanEngine::startDtv() {
    auto run = std::make_shared<Run>();
    run->kind = ProgramKind::kDtv;
    run->start = rfFrequency(kFirstRf);
    // The last step's channel, so that the range spans exactly one channel per step.
    run->end = rfFrequency(kFirstRf + kSteps - 1);
    startRun(run);
    return true;
}

void ScanEngine::startRun(std::shared_ptr<Run> run) {
    // Held to the end so that two starts cannot interleave. With endBeforeReply it also covers the
    // whole run, and a cancel() from another thread waits for that run to finish.
    std::lock_guard<std::mutex> control(mControl);
    stop();
    // Cleared after the stop, otherwise the old worker could still add programs to the emptied
    // list.
    mStore->clear(run->kind);
    mStore->setSourceKind(run->kind);
    std::thread whole;
    {
        // The new worker blocks on this lock first, so it begins once run, frequency and thread
        // handle are all in place.
        std::lock_guard<std::mutex> l(mLock);
        mRun = run;
        mFrequency = run->start;
        mWorker = std::thread([this, run] { work(run); });
        // Moved out so that the join below happens without mLock, which the worker needs to make
        // progress.
        if (mPlan.endBeforeReply) whole = std::move(mWorker);
    }
    // The run, its end event included, is over before the start call returns.
    if (whole.joinable()) {
        whole.join();
        if (mSettle) mSettle();
    }
}

void ScanEngine::cancel() {
    std::lock_guard<std::mutex> control(mControl);
    stop();
}

// Needs mControl held by the caller. It must not be reached from an event callback: that runs on
// the worker with mSendLock held, and this function waits for both.
void ScanEngine::stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> l(mLock);
        if (mRun != nullptr) mRun->cancelled = true;
        // From here running() is false; the worker still sees the flag through its own pointer.
        mRun.reset();
        worker = std::move(mWorker);
    }
    // Wakes a worker that is sleeping between steps or paused, so that a stop need not wait out
    // the delay.
    mCond.notify_all();
    // An event under way ends before this returns; the worker checks the
    // flag before every other one.
    { std::lock_guard<std::mutex> sending(mSendLock); }
    // A worker that ended by itself is joined here too; assigning a new thread over a joinable one
    // would terminate the process.
    if (worker.joinable()) worker.join();
    // Handed over before the flag, events may still be on their way.
    if (mSettle) mSettle();
}

// The flag belongs to the current run: without a run nothing happens, and the next run starts
// unpaused. A step already under way still finishes and sends its event.
void ScanEngine::setPaused(bool paused) {
    {
        std::lock_guard<std::mutex> l(mLock);
        if (mRun != nullptr) mRun->paused = paused;
    }
    mCond.notify_all();
}

bool ScanEngine::running() const {
    std::lock_guard<std::mutex> l(mLock);
    // A finished run stays in mRun until the next stop, hence the check of done. That flag is set
    // before the end event goes out, so a client asking from its handler already gets false.
    return mRun != nullptr && !mRun->done;
}

// During a run this is the worker's position. Otherwise the current analogue program's frequency
// comes first, and the last tuned or scanned value is the fallback. The store is queried with
// mLock released.
int32_t ScanEngine::frequency() const {
    {
        std::lock_guard<std::mutex> l(mLock);
        if (mRun != nullptr && !mRun->done) return mFrequency;
    }
    SimProgram p;
    if (mStore->sourceKind() == ProgramKind::kAtv && mStore->current(&p)) return p.info.frequency;
    std::lock_guard<std::mutex> l(mLock);
    return mFrequency;
}

// While a scan runs, its next step overwrites this value.
void ScanEngine::tuneTo(int32_t frequencyKHz) {
    std::lock_guard<std::mutex> l(mLock);
    mFrequency = frequencyKHz;
}

// Works from the tuned frequency itself, not from frequency(), which would prefer the current
// program. A frequency already in the list selects that program and ignores the wanted number, so
// saving twice adds no duplicate.
bool ScanEngine::saveTuned(int32_t number) {
    constexpr int32_t kNtscM = 1;
    int32_t frequency;
    {
        std::lock_guard<std::mutex> l(mLock);
        frequency = mFrequency;
    }
    if (frequency <= 0) return false;
    int32_t highest = 0;
    bool taken = false;
    for (const SimProgram& p : mStore->list(ProgramKind::kAtv)) {
        if (p.info.frequency == frequency) return mStore->selectByNumber(p.info.number, 0);
        highest = std::max(highest, p.info.number);
        taken = taken || p.info.number == number;
    }
    // A free positive number is used as asked, else one above the highest. With 2 and 5 stored,
    // asking for 3 gives 3, while 5 or 0 gives 6; an empty list and 0 give 1.
    const ScanPlan::Atv found{number > 0 && !taken ? number : highest + 1, kNtscM};
    mStore->add(ProgramKind::kAtv, atvProgram(found, frequency));
    return mStore->selectByNumber(found.number, 0);
}

// Called with the lock held and returns with it held; both waits release it meanwhile. False means
// the run was cancelled.
bool ScanEngine::pause(std::unique_lock<std::mutex>& l, const std::shared_ptr<Run>& run, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Pausing does not shift this deadline: a pause lifted before it passes costs no extra time,
    // and a longer one is waited out by the next line.
    mCond.wait_until(l, until, [&] { return run->cancelled; });
    mCond.wait(l, [&] { return run->cancelled || !run->paused; });
    return !run->cancelled;
}

// Each step computes its position under mLock, fills the store without it, then takes it again to
// check for cancellation and send the event. Programs added before a cancel stay in the store, and
// a cancelled run sends no end event.
void ScanEngine::work(std::shared_ptr<Run> run) {
    std::unique_lock<std::mutex> l(mLock);
    if (!pause(l, run, mPlan.startDelayMs)) return;
    int32_t found = 0;
    size_t nextFree = 0;  // the next plan entry without a frequency of its own
    // One below the start, so that an entry exactly at the start falls into the first step's
    // interval.
    int32_t reached = run->start - 1;
    for (int32_t step = 1; step <= kSteps; ++step) {
        int32_t percent = step == kSteps ? 100 : step * 100 / kSteps;
        // Multiplied in 64 bits because a client's range times the step could overflow 32. The
        // last step lands exactly on the end.
        int32_t frequency = run->start + int32_t(int64_t(run->end - run->start) * step / kSteps);
        mFrequency = frequency;
        l.unlock();
        if (run->kind == ProgramKind::kAtv) {
            std::vector<SimProgram> programs;
            // One program at every odd step, a little below the step's frequency.
            while (nextFree < mPlan.atv.size() && mPlan.atv[nextFree].frequency > 0) ++nextFree;
            // Entries left over when the odd steps run out are not found in this scan.
            if (step % 2 == 1 && nextFree < mPlan.atv.size()) {
                // The middle of the step's interval, rounded down to a multiple of 250 kHz: 65375
                // becomes 65250.
                int32_t at = run->start +
                             int32_t(int64_t(run->end - run->start) * (2 * step - 1) / (2 * kSteps));
                programs.push_back(atvProgram(mPlan.atv[nextFree++], at / 250 * 250));
            }
            for (const ScanPlan::Atv& f : mPlan.atv) {
                // Open below and closed above, so an entry on a step boundary is found once.
                // Entries outside the scanned range are not found.
                if (f.frequency > reached && f.frequency <= frequency) programs.push_back(atvProgram(f, f.frequency));
            }
            reached = frequency;
            // Placed and fixed entries may mix within a step; sorting adds them to the store in
            // rising frequency.
            std::sort(programs.begin(), programs.end(), [](const SimProgram& a, const SimProgram& b) {
                return a.info.frequency < b.info.frequency;
            });
            for (const SimProgram& p : programs) mStore->add(ProgramKind::kAtv, p);
            found += int32_t(programs.size());
        } else {
            int32_t rf = kFirstRf + step - 1;
            for (const ScanPlan::Dtv& f : mPlan.dtv) {
                // Several entries may share a channel and are all added in one step; channels
                // beyond the last step are not found.
                if (f.rf == rf) {
                    mStore->add(ProgramKind::kDtv, dtvProgram(f));
                    ++found;
                }
            }
        }
        // Locked again before the flag is read, so a stop that came during the store work
        // suppresses this step's event.
        l.lock();
        if (run->cancelled) return;
        bool last = step == kSteps;
        if (last) run->done = true;
        {
            // Taken before the state lock is released: cancel() waits for an
            // event already under way, and none starts after its flag.
            std::lock_guard<std::mutex> sending(mSendLock);
            // Released for the callback, which may therefore ask running() or frequency() without
            // a deadlock.
            l.unlock();
            if (run->kind == ProgramKind::kAtv) {
                sendAtv(percent, frequency, found, step, !last);
            } else {
                sendDtv(last ? kStatusEnd : kStatusProgress, kFirstRf + step - 1, percent, found,
                        frequency);
            }
        }
        if (last) return;
        l.lock();
        // A stop that came while the lock was free is noticed at once, since the wait tests the
        // flag before sleeping.
        if (!pause(l, run, mPlan.stepMs)) return;
    }
}

void ScanEngine::sendAtv(int32_t percent, int32_t frequency, int32_t found, int32_t step,
                         bool enable) {
    // The last field is false in the final event alone, which is how an analogue listener
    // recognises the end.
    stAtvEventScan scan{int8_t(percent), frequency, int16_t(found), int16_t(step), enable};
    if (mEvents.atv) mEvents.atv(scan);
}

void ScanEngine::sendDtv(uint32_t status, int32_t rf, int32_t percent, int32_t found,
                         int32_t frequency) {
    // Zeroed first, so fields not set below go out as zero. Quality and strength are constants,
    // whatever was found.
    stDtvEventScan scan{};
    scan.enScanStatus = status;
    scan.u8CurrRFCh = uint8_t(rf);
    scan.u8ScanPercentageNum = uint8_t(percent);
    scan.u16DTVSrvCount = uint16_t(found);
    scan.u16SignalQuality = 80;
    scan.u16SignalStrength = 70;
    scan.u32CurrFrequency = uint32_t(frequency);
    scan.sRFName = String8::format("UHF %d", rf);
    if (mEvents.dtv) mEvents.dtv(scan);
}

// ---- ScanSession ----

ScanSession::ScanSession(const sp<ScanEngine>& engine, const sp<ChannelStore>& store,
                         const sp<android::IScanManagerImplClient>& client,
                         const ServiceTrace& trace)
    : mEngine(engine), mStore(store), mClient(client), mTrace(trace) {}

// The trace is written on the first call only, as the client is gone afterwards. A running scan is
// left alone.
void ScanSession::disconnect() {
    std::lock_guard<std::mutex> l(mLock);
    if (mClient != nullptr && mTrace) mTrace("ScanManagerImpl DISCONNECT");
    mClient.clear();
}

// Leaves the output untouched when the number is unknown; callers rely on the result before using
// it.
bool ScanSession::findAtv(int32_t number, SimProgram* out) const {
    for (const SimProgram& p : mStore->list(ProgramKind::kAtv)) {
        if (p.info.number == number) {
            *out = p;
            return true;
        }
    }
    return false;
}

bool ScanSession::getSmartScanMode() {
    std::lock_guard<std::mutex> l(mLock);
    return mSmartScan;
}

bool ScanSession::isScanning() {
    logCall(kService, "isScanning");
    return mEngine->running();
}

// Kept per session and handed back by the getter; the engine is not told.
void ScanSession::setSmartScanMode(bool smartScanMode) {
    std::lock_guard<std::mutex> l(mLock);
    mSmartScan = smartScanMode;
}

bool ScanSession::UpdateSameProgram(bool) { return true; }

// Returns after the worker has stopped, and ends a digital scan just as well, since both kinds use
// the same engine.
bool ScanSession::setAutoTuningEnd() {
    logCall(kService, "setAutoTuningEnd");
    mEngine->cancel();
    return true;
}

bool ScanSession::setAutoTuningPause() {
    mEngine->setPaused(true);
    return true;
}

bool ScanSession::setAutoTuningResume() {
    mEngine->setPaused(false);
    return true;
}

bool ScanSession::setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart,
                                     int32_t frequencyEnds, int32_t autoScanState) {
    logCall(kService, "setAutoTuningStart", eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
    // Only the range takes effect. The pace comes from the plan, so the requested interval is
    // logged and not applied.
    return mEngine->startAtv(frequencyStart, frequencyEnds);
}

void ScanSession::setManualTuningEnd() { logCall(kService, "setManualTuningEnd"); }

bool ScanSession::setManualTuningStart(int32_t eventIntervalMs, int32_t frequency, int32_t mode) {
    logCall(kService, "setManualTuningStart", eventIntervalMs, frequency, mode);
    // Takes effect at once, with no worker and no tuning events.
    mEngine->tuneTo(frequency);
    return true;
}

void ScanSession::startNtscDirectTune(int32_t majorNo, int32_t minorNo) {
    logCall(kService, "startNtscDirectTune", majorNo, minorNo);
    // Analogue programs are stored under minor 0, so the requested minor number is only logged. An
    // unknown number leaves the tuned frequency as it was.
    if (mStore->selectByNumber(majorNo, 0)) {
        SimProgram p;
        if (mStore->current(&p)) mEngine->tuneTo(p.info.frequency);
    }
}

int32_t ScanSession::getCurrentFrequency() {
    logCall(kService, "getCurrentFrequency");
    return mEngine->frequency();
}
int32_t ScanSession::getAtvProgramInfo(int32_t, int32_t) { return 0; }
bool ScanSession::setAtvProgramInfo(int32_t, int32_t, int32_t) { return true; }

void ScanSession::getAtvStationName(int32_t programNo, String8& stationName) {
    SimProgram p;
    // An unknown number leaves the caller's string unchanged.
    if (findAtv(programNo, &p)) stationName = p.info.serviceName;
}

bool ScanSession::setAtvStationName(int32_t programNo, String8& stationName) {
    SimProgram p;
    if (!findAtv(programNo, &p)) return false;
    mStore->rename(programNo, 0, stationName);
    return true;
}

// EN_GET_RPOGRAM_CTRL over the analogue list.
int32_t ScanSession::getProgramControl(int32_t command, int32_t programNo, int32_t param) {
    logCall(kService, "getProgramControl", command, programNo, param);
    std::vector<SimProgram> atv = mStore->list(ProgramKind::kAtv);
    std::vector<int32_t> numbers;
    for (const SimProgram& p : atv) numbers.push_back(p.info.number);
    // The neighbour searches and first and last answers below depend on rising order.
    std::sort(numbers.begin(), numbers.end());
    // Zero stands for no analogue program while the source is digital.
    int32_t current = mStore->sourceKind() == ProgramKind::kAtv ? mStore->currentNumber() : 0;
    auto has = [&](int32_t n) { return std::find(numbers.begin(), numbers.end(), n) != numbers.end(); };
    switch (command) {
        case 0: return current;
        case 1: return numbers.empty() ? 0 : numbers.front();
        // Next higher number, wrapping at the end; the given one need not exist. With 2, 5 and 9
        // stored, 5 gives 9, 6 gives 9, and 9 gives 2.
        case 2: {
            auto it = std::upper_bound(numbers.begin(), numbers.end(), programNo);
            return it == numbers.end() ? (numbers.empty() ? 0 : numbers.front()) : *it;
        }
        // Next lower number, wrapping at the start: with 2, 5 and 9 stored, 5 gives 2, 6 gives 5,
        // and 2 gives 9.
        case 3: {
            auto it = std::lower_bound(numbers.begin(), numbers.end(), programNo);
            return it == numbers.begin() ? (numbers.empty() ? 0 : numbers.back()) : *(it - 1);
        }
        case 4: return current;
        case 5: return has(programNo) ? 1 : 0;
        case 6: return has(programNo) ? 0 : 1;
        case 7: return int32_t(numbers.size());
        case 8:
            return int32_t(std::count_if(atv.begin(), atv.end(),
                                         [](const SimProgram& p) { return !p.info.isSkip; }));
        case 9: return numbers.empty() ? 0 : numbers.back();
        case 10: return numbers.empty() ? 0 : numbers.front();
        default: return 0;
    }
}

bool ScanSession::setProgramControl(int32_t, int32_t, int32_t) { return true; }
int32_t ScanSession::commondCmd(int32_t, int32_t, int32_t) { return 0; }

// An unknown number leaves the structure as the caller passed it.
void ScanSession::getAtvProgramMiscInfo(int32_t programNo, android::AtvProgramData& atvdata) {
    SimProgram p;
    if (!findAtv(programNo, &p)) return;
    atvdata.name = p.info.serviceName;
    atvdata.pll = p.info.frequency;
    atvdata.misc.eVideoStandard = int8_t(p.videoStandard);
    atvdata.misc.isHide = p.info.isHide;
    atvdata.misc.isLock = p.info.isLock;
    atvdata.misc.isSkip = p.info.isSkip;
    atvdata.misc.u8ChannelNumber = int16_t(p.info.number);
    atvdata.misc.u8Favorite = int8_t(p.info.favorite);
}

// Stores the name and three flags; channel number, standard, favourite and frequency in the
// structure are ignored, although the getter fills them.
bool ScanSession::setAtvProgramMiscInfo(int32_t programNo, android::AtvProgramData& atvdata) {
    SimProgram p;
    if (!findAtv(programNo, &p)) return false;
    mStore->rename(programNo, 0, atvdata.name);
    // The first argument picks the flag: 0 for lock, 1 for skip, 2 for hide.
    mStore->setAttribute(0, programNo, 0, atvdata.misc.isLock);
    mStore->setAttribute(1, programNo, 0, atvdata.misc.isSkip);
    mStore->setAttribute(2, programNo, 0, atvdata.misc.isHide);
    return true;
}

int32_t ScanSession::getNtscAntenna() {
    std::lock_guard<std::mutex> l(mLock);
    return mAntenna;
}

bool ScanSession::setNtscAntenna(int32_t antenna) {
    std::lock_guard<std::mutex> l(mLock);
    mAntenna = antenna;
    return true;
}

bool ScanSession::connectDatabase(int32_t) { return true; }
int32_t ScanSession::getAtvSoundSystem() { return 0; }
void ScanSession::getRegionNetworks(android::DtvNetworkRegionInfo& infoOut) {
    infoOut.networkRegionsCount = 0;
}

bool ScanSession::pauseScan() {
    mEngine->setPaused(true);
    return true;
}

bool ScanSession::resumeScan() {
    mEngine->setPaused(false);
    return true;
}

bool ScanSession::setBandwidth(int32_t) { return true; }
// Automatic, full and manual scans all start the same digital run, which replaces a scan under way
// and empties the digital list first.
void ScanSession::startAutoScan() {
    logCall(kService, "startAutoScan");
    mEngine->startDtv();
}
void ScanSession::startAutoUpdateScan() {}
bool ScanSession::startFullScan() {
    logCall(kService, "startFullScan");
    return mEngine->startDtv();
}
bool ScanSession::startManualScan() {
    logCall(kService, "startManualScan");
    return mEngine->startDtv();
}
void ScanSession::startStandbyScan() {}

bool ScanSession::stopScan() {
    logCall(kService, "stopScan");
    mEngine->cancel();
    return true;
}

android::status_t ScanSession::_getRegionInfo(const Parcel&, Parcel* reply) {
    // A single zero is the whole answer; the request is not read.
    reply->writeInt32(0);
    return android::NO_ERROR;
}

bool ScanSession::startAutoUpdateScanWithType(int32_t) { return true; }

android::status_t ScanSession::_getRegionChannellistInfo(const Parcel&, Parcel* reply) {
    reply->writeInt32(0);
    return android::NO_ERROR;
}

// The first scanned channel, 474000 kHz.
int32_t ScanSession::getDefaultHomingChannelFrequency() { return rfFrequency(kFirstRf); }
int32_t ScanSession::getDefaultNetworkId() { return 0; }
void ScanSession::setCableOperator(int32_t) {}
bool ScanSession::setScanParam(int16_t symbolRate, int32_t constellation, int32_t nitFrequency,
                               int32_t endFrequency, int16_t networkId, bool persistNitCableInfo) {
    logCall(kService, "setScanParam", symbolRate, constellation, nitFrequency, endFrequency, networkId,
            persistNitCableInfo);
    return true;
}
bool ScanSession::startQuickScan() { return true; }
bool ScanSession::resolveConflictLcn() { return true; }
bool ScanSession::setRegion(String8, int16_t, int16_t, int16_t) { return true; }
void ScanSession::setDebugMode(bool) {}
bool ScanSession::setRegionalChannelListID(int8_t) { return true; }
void ScanSession::setSkipMinorChannel(bool) {}
bool ScanSession::setDvbsScanParam(const Parcel&, Parcel*) { return true; }
int32_t ScanSession::getLcnNameListSize() { return 0; }
// Refuses every index and leaves the output alone, in keeping with the list size of 0.
bool ScanSession::getLcnNameList(int32_t, android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO*) {
    return false;
}
bool ScanSession::selectLcnByBasicServicelistInfo(android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO) {
    return true;
}
int32_t ScanSession::getDefaultFocusIndexOfLcnNameList() { return 0; }
bool ScanSession::getConflictProgramList(Parcel*) { return true; }
bool ScanSession::setConflictLCNServiceListIndex(uint8_t, uint8_t) { return true; }

// ---- ScanService ----

ScanService::ScanService(const sp<ChannelStore>& store, ScanEngine::TuningEvents events,
                         ServiceTrace trace, ScanPlan plan)
    : mStore(store),
      mEngine(new ScanEngine(store, std::move(events), std::move(plan))),
      mTrace(std::move(trace)) {}

// The hook sees the client before its session exists. Each call makes a new session with its own
// settings, but on the shared engine and store.
sp<android::IScanManagerImpl> ScanService::connect(
    const sp<android::IScanManagerImplClient>& sampleClient) {
    if (mTrace) mTrace("ScanManagerImpl CONNECT");
    if (mConnectHook) mConnectHook(sampleClient);
    return new ScanSession(mEngine, mStore, sampleClient, mTrace);
}

}  // namespace tvsim
