/*
 * Simulates a picture-in-picture service over binder: it checks requests, records the accepted
 * ones and passes test events on to clients. connect gives each client its own PipSession, while
 * all sessions write one PipState under its lock, so a mode set through one connection is seen
 * through the others. Events take a separate path: firePipEvent sends a transaction, onTransact
 * unpacks it, sendEvent collects the live clients and sendOne makes the matching callback. Each
 * traveling engine has a call order: initTravelingModeTv before startTravelingMode, and
 * finalizeTravelingMode to reset it.
 */
#include "PipService.h"

#include <cstring>

#include "CallLog.h"

namespace tvsim {

using android::Mutex;
using android::Parcel;
using android::sp;
using android::wp;

constexpr const char* kService = "PipManager";

const char* const kPipEventsToken = "tvsim.IPipEvents";

// Writes the token, code, count and values in the order onTransact reads them. The result is the
// client count from the reply, or -1 for a null service or a failed transaction; a list of 17
// values, for example, is refused and gives -1.
int32_t firePipEvent(const sp<android::IBinder>& service, int32_t code,
                     const std::vector<int32_t>& values) {
    Parcel data, reply;
    data.writeInterfaceToken(android::String16(kPipEventsToken));
    data.writeInt32(code);
    data.writeInt32(static_cast<int32_t>(values.size()));
    for (int32_t v : values) data.writeInt32(v);
    if (service == nullptr || service->transact(kPipSendEvent, data, &reply) != android::OK) {
        return -1;
    }
    return reply.readInt32();
}

// ---- session ----

PipSession::PipSession(const sp<PipState>& state, const sp<android::IPipManagerClient>& client,
                       const PipTrace& trace)
    : mState(state), mClient(client), mTrace(trace) {}

sp<android::IPipManagerClient> PipSession::client() {
    Mutex::Autolock l(mLock);
    return mClient;
}

// Drops the client but leaves the shared PipState alone, so a mode this session enabled stays on
// for the others. The trace runs after the inner block has released mLock, so the callback may use
// this session.
void PipSession::disconnect() {
    {
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("PipManager DISCONNECT");
}

bool PipSession::isPipSupported(int32_t main, int32_t sub) {
    logCall(kService, "isPipSupported", main, sub);
    return validPair(main, sub);
}

bool PipSession::isPopSupported(int32_t main, int32_t sub) {
    logCall(kService, "isPopSupported", main, sub);
    return validPair(main, sub);
}

// Returns 1 when the request is stored and 0 when it is refused. Validation comes before the first
// write, so a refused call leaves the earlier mode, sources and window as they were. Sources 3 and
// 3 are refused because a pair must differ; 3 and 5 pass if the window is valid.
int32_t PipSession::enablePipTv(int32_t main, int32_t sub, PipVideoWindowType win) {
    logCall(kService, "enablePipTv", main, sub, win.x, win.y, win.width, win.height);
    if (!validPair(main, sub) || !validWindow(win)) return 0;
    Mutex::Autolock l(mState->lock);
    mState->mode = PipState::kPipMode;
    mState->mainSource = main;
    mState->subSource = sub;
    mState->window = win;
    return 1;
}

int32_t PipSession::enablePipMm(int32_t main, PipVideoWindowType win) {
    if (!validSource(main) || !validWindow(win)) return 0;
    Mutex::Autolock l(mState->lock);
    mState->mode = PipState::kPipMode;
    mState->mainSource = main;
    mState->subSource = -1;
    mState->window = win;
    return 1;
}

int32_t PipSession::enablePopTv(int32_t main, int32_t sub) {
    logCall(kService, "enablePopTv", main, sub);
    if (!validPair(main, sub)) return 0;
    Mutex::Autolock l(mState->lock);
    mState->mode = PipState::kPopMode;
    mState->mainSource = main;
    mState->subSource = sub;
    return 1;
}

int32_t PipSession::enablePopMm(int32_t main) {
    if (!validSource(main)) return 0;
    Mutex::Autolock l(mState->lock);
    mState->mode = PipState::kPopMode;
    mState->mainSource = main;
    mState->subSource = -1;
    return 1;
}

// Succeeds only in PIP mode, so it cannot switch off POP, and a second call returns false. Just
// the mode is reset: sources and window keep their last values. eWin is only logged.
bool PipSession::disablePip(int32_t eWin) {
    logCall(kService, "disablePip", eWin);
    Mutex::Autolock l(mState->lock);
    if (mState->mode != PipState::kPipMode) return false;
    mState->mode = PipState::kNoMode;
    return true;
}

bool PipSession::disablePop(int32_t eWin) {
    logCall(kService, "disablePop", eWin);
    Mutex::Autolock l(mState->lock);
    if (mState->mode != PipState::kPopMode) return false;
    mState->mode = PipState::kNoMode;
    return true;
}

bool PipSession::isPipModeEnabled() {
    logCall(kService, "isPipModeEnabled");
    Mutex::Autolock l(mState->lock);
    // True for POP as well as PIP; getPipMode tells the two apart.
    return mState->mode != PipState::kNoMode;
}

int32_t PipSession::getPipMode() {
    Mutex::Autolock l(mState->lock);
    return mState->mode;
}

bool PipSession::setPipSubWindow(PipVideoWindowType win) {
    if (!validWindow(win)) return false;
    Mutex::Autolock l(mState->lock);
    if (mState->mode != PipState::kPipMode) return false;
    mState->window = win;
    return true;
}

void PipSession::setPipDisplayFocusWindow(int32_t eWin) {
    logCall(kService, "setPipDisplayFocusWindow", eWin);
    Mutex::Autolock l(mState->lock);
    mState->focusWindow = eWin;
}

bool PipSession::getPipSupportedSubInputSourceList(int32_t pipMode, bool* list,
                                                   int32_t* n) {
    if (pipMode != PipState::kPipMode && pipMode != PipState::kPopMode) {
        *n = 0;
        return false;
    }
    // list must have room for kInputSources (38) flags, since n is written but not read as a
    // capacity.
    for (int32_t i = 0; i < PipState::kInputSources; ++i) list[i] = true;
    *n = PipState::kInputSources;
    return true;
}

void PipSession::setDebugMode(bool mode) {
    Mutex::Autolock l(mState->lock);
    mState->debug = mode;
}

void PipSession::enablePreviewMode() {
    Mutex::Autolock l(mState->lock);
    mState->previewMode = true;
}

void PipSession::disablePreviewMode() {
    Mutex::Autolock l(mState->lock);
    mState->previewMode = false;
}

void PipSession::setFirstPreviewModeInputSource(int32_t source) {
    Mutex::Autolock l(mState->lock);
    mState->firstPreviewSource = source;
}

// Unlike validPair, this accepts the same source twice: 4 and 4 on engine 1 is supported. Engine 2
// is out of range.
bool PipSession::isTravelingModeSupported(int32_t main, int32_t sub, int32_t engine) {
    return validSource(main) && validSource(sub) && validEngine(engine);
}

bool PipSession::GetTravelingEngineCaps(PipTravelingEngineCaps* caps, int32_t engine) {
    caps->bEngineExist = validEngine(engine);
    caps->bSupportYC420Fmt = validEngine(engine);
    return validEngine(engine);
}

int32_t PipSession::initTravelingModeTv(PipTravelingModeInfo* config, int32_t engine) {
    if (!validEngine(engine)) return 0;
    Mutex::Autolock l(mState->lock);
    mState->engines[engine].config = *config;
    mState->engines[engine].initialised = true;
    return 1;
}

bool PipSession::setMemoryTravelingConfig(PipMemoryTravelingInfo* memory, int32_t engine) {
    if (!validEngine(engine)) return false;
    Mutex::Autolock l(mState->lock);
    mState->engines[engine].memory = *memory;
    return true;
}

// Needs an earlier initTravelingModeTv on the same engine. Starting an engine that is already
// capturing returns true again.
bool PipSession::startTravelingMode(int32_t engine) {
    if (!validEngine(engine)) return false;
    Mutex::Autolock l(mState->lock);
    PipState::Engine& e = mState->engines[engine];
    if (!e.initialised) return false;
    e.capturing = true;
    return true;
}

bool PipSession::stopTravelingMode(int32_t engine) {
    if (!validEngine(engine)) return false;
    Mutex::Autolock l(mState->lock);
    PipState::Engine& e = mState->engines[engine];
    if (!e.capturing) return false;
    e.capturing = false;
    return true;
}

bool PipSession::finalizeTravelingMode(int32_t engine) {
    if (!validEngine(engine)) return false;
    Mutex::Autolock l(mState->lock);
    PipState::Engine& e = mState->engines[engine];
    if (!e.initialised) return false;
    // A fresh Engine resets config, memory setting, last frame and both flags at once. A running
    // capture ends here too, without stopTravelingMode.
    e = PipState::Engine();
    return true;
}

void PipSession::FrameProcessDone(uint32_t index, int32_t engine) {
    if (!validEngine(engine)) return;
    Mutex::Autolock l(mState->lock);
    mState->engines[engine].lastFrameDone = index;
}

// ---- service ----

PipService::PipService(PipTrace trace, PipPoster post)
    : mState(new PipState()), mTrace(std::move(trace)), mPost(std::move(post)) {}

sp<android::IPipManager> PipService::connect(const sp<android::IPipManagerClient>& client) {
    if (mTrace) mTrace("PipManager CONNECT");
    sp<PipSession> session = new PipSession(mState, client, mTrace);
    Mutex::Autolock l(mLock);
    // The list holds weak references, so it does not keep a session alive; the caller's reference
    // does. sendEvent later removes entries whose session is gone.
    mSessions.push_back(session);
    return session;
}

namespace {

void sendOne(const sp<android::IPipManagerClient>& c, int32_t code, const std::vector<int32_t>& v) {
    // Missing values read as 0, so a short list is accepted: code 1 with the single value 7
    // becomes notify(7, 0, 0).
    auto at = [&v](size_t i) { return i < v.size() ? v[i] : 0; };
    switch (code) {
        case 1: c->notify(at(0), at(1), at(2)); break;
        case 2: {
            PipTravelingDataInfo d;
            std::memset(&d, 0, sizeof(d));
            d.u32FrameAddress0 = uint32_t(at(0));
            d.u32FrameAddress1 = uint32_t(at(1));
            d.u16BuffIndex = uint16_t(at(2));
            c->dataCallback(&d, at(3));
            break;
        }
        case 3: {
            PipTravelingEventInfo e;
            std::memset(&e, 0, sizeof(e));
            e.u32TravelEventInfo_Version = uint32_t(at(0));
            e.u16TravelEventInfo_Length = uint16_t(at(1));
            e.u16FrameRateX10 = uint16_t(at(2));
            e.u16MemoryPitch = uint16_t(at(3));
            e.u16TravelWidth = uint16_t(at(4));
            e.u16TravelHeight = uint16_t(at(5));
            e.enMemFormat = at(6);
            e.enMsgType = at(7);
            c->eventCallback(&e, at(8));
            break;
        }
        case 4: c->PostEvent_Template(at(0), at(1), at(2)); break;
        case 5: c->PostEvent_EnablePop(at(0), at(1), at(2)); break;
        case 6: c->PostEvent_4k2kUnsupportPip(at(0), at(1), at(2)); break;
        case 7: c->PostEvent_4k2kUnsupportPop(at(0), at(1), at(2)); break;
        case 8: c->PostEvent_4k2kUnsupportTravelingMode(at(0), at(1), at(2)); break;
        case 9: c->PostEvent_EnablePip(at(0), at(1), at(2)); break;
        case 10: c->PostEvent_RefreshPreviewModeWindow(at(0), at(1), at(2)); break;
    }
}

}  // namespace

// Returns 0 for a code outside 1 to 10. Otherwise the result counts the clients picked for
// delivery, not finished callbacks, since a posted job may not have run yet.
int32_t PipService::sendEvent(int32_t code, const std::vector<int32_t>& values) {
    if (code < 1 || code > 10) return 0;
    std::vector<sp<android::IPipManagerClient>> clients;
    {
        // Lock order is the service's mLock, then each session's mLock inside client(). Taking
        // them the other way round elsewhere could deadlock.
        Mutex::Autolock l(mLock);
        std::vector<wp<PipSession>> alive;
        for (const wp<PipSession>& w : mSessions) {
            sp<PipSession> s = w.promote();
            if (s == nullptr) continue;
            alive.push_back(w);
            sp<android::IPipManagerClient> c = s->client();
            sp<android::IBinder> b = android::IInterface::asBinder(c);
            if (b != nullptr && b->isBinderAlive()) clients.push_back(c);
        }
        mSessions.swap(alive);
    }
    // The job owns copies of the client references, code and values, because it may run on another
    // thread after this call has returned. It runs outside mLock, so a client's callback may
    // connect again without deadlock.
    auto job = [clients, code, values] {
        for (const sp<android::IPipManagerClient>& c : clients) sendOne(c, code, values);
    };
    if (mPost) {
        mPost(job);
    } else {
        job();
    }
    return static_cast<int32_t>(clients.size());
}

android::status_t PipService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                         uint32_t flags) {
    if (code != kPipSendEvent) return BnPipManagerService::onTransact(code, data, reply, flags);
    if (!data.enforceInterface(android::String16(kPipEventsToken))) return -1;
    int32_t event = data.readInt32();
    int32_t n = data.readInt32();
    // Bounds the count before the loop, so the vector stays small. Sixteen leaves room for the
    // nine values of code 3, the longest event.
    if (n < 0 || n > 16) return android::BAD_VALUE;
    std::vector<int32_t> values;
    for (int32_t i = 0; i < n; ++i) values.push_back(data.readInt32());
    int32_t reached = sendEvent(event, values);
    if (reply != nullptr) reply->writeInt32(reached);
    return android::OK;
}

}  // namespace tvsim
