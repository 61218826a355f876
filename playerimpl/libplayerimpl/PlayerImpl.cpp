/*
 * Gives an application its in-process view of the remote player. Operations go out through the
 * interface held in mPlayerImpl, or return a default when there is none; events come in from the
 * binder stub and are posted through Client to the registered listener. Both sets of methods are
 * generated from .def lists. When the service dies, the interface is dropped and the listener is
 * told.
 */
#include <playerimpl/PlayerImpl.h>

#include <cstdio>

#include <log/log.h>
#include <lumo/Log.h>

namespace android {

namespace {
constexpr const char* kTag = "PlayerImpl";

// The line some operations print before their default.
void noteMissing(const char* text) {
    // Null is the normal case: operations declared with PLAYER_OP pass no text and stay silent.
    if (text == nullptr) return;
    printf("%s\n", text);
    fflush(stdout);
}
}  // namespace

// Static members, so all PlayerImpl objects in the process share one lock, one service reference
// and one death notifier.
Mutex PlayerImpl::mLock;
sp<IPlayerImplService> PlayerImpl::mPlayerImplService;
sp<PlayerImpl::DeathNotifier> PlayerImpl::mDeathNotifier;

const lumo::ServiceTexts& PlayerImpl::Pattern::texts() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const lumo::ServiceTexts t = {
        "tarvo.PlayerImpl",
        kTag,
        "PlayerImplService not published, waiting...\n",
        "Can't get tarvo.PlayerImpl service!\n",
    };
    return t;
}

PlayerImpl::~PlayerImpl() { lumo::flushCommands(); }

sp<PlayerImpl> PlayerImpl::connect() { return Client::connect(); }

void PlayerImpl::disconnect() { Client::disconnect(*this); }

status_t PlayerImpl::setListener(const sp<PlayerImplListener>& listener) {
    return Client::setListener(*this, listener);
}

// ---- events ---------------------------------------------------------------

// The listener has no operation for this one.
void PlayerImpl::notify(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) {}

void PlayerImpl::notify(int32_t nEvt, const Parcel& obj) {
    Client::post(*this, &PlayerImplListener::notify, nEvt, obj);
}

void PlayerImpl::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    Client::post(*this, &PlayerImplListener::notifyCB, nEvt, ext1, ext2, obj);
}

// Generates the methods that the stub's switch calls. The kinds differ on the wire, but here they
// reduce to two shapes, a pair of integers or a Parcel.
#define PLAYER_EVENT(KIND, CODE, NAME) PLAYER_EVENT_FACADE_##KIND(NAME)
#define PLAYER_EVENT_FACADE_PAIR(NAME)                                 \
    void PlayerImpl::NAME(int32_t ext1, int32_t ext2) {                \
        Client::post(*this, &PlayerImplListener::NAME, ext1, ext2);    \
    }
#define PLAYER_EVENT_FACADE_UVALUE(NAME) PLAYER_EVENT_FACADE_PAIR(NAME)
#define PLAYER_EVENT_FACADE_TRACE(NAME) PLAYER_EVENT_FACADE_PAIR(NAME)
// The two integers can be dropped because the stub passes zeros for them; the values are in obj.
#define PLAYER_EVENT_FACADE_PARCEL(NAME)                                                 \
    void PlayerImpl::NAME(int32_t /*ext1*/, int32_t /*ext2*/, const Parcel& obj) {       \
        Client::post(*this, &PlayerImplListener::NAME, obj);                             \
    }
#define PLAYER_EVENT_FACADE_RECORD(NAME) PLAYER_EVENT_FACADE_PARCEL(NAME)
#include <playerimpl/PlayerImplEvents.def>
#undef PLAYER_EVENT_FACADE_PAIR
#undef PLAYER_EVENT_FACADE_UVALUE
#undef PLAYER_EVENT_FACADE_TRACE
#undef PLAYER_EVENT_FACADE_PARCEL
#undef PLAYER_EVENT_FACADE_RECORD

void PlayerImpl::PostEvent_WqServiceDeadth(int32_t ext1, int32_t ext2) {
    Client::post(*this, &PlayerImplListener::PostEvent_WqServiceDeadth, ext1, ext2);
}

void PlayerImpl::binderDied(const wp<IBinder>& /*who*/) {
    // Dropping comes first, so a listener that calls an operation from the death event finds no
    // interface and gets the default instead of calling into the dead service.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0);
}

// ---- operations -----------------------------------------------------------

// Each takes its own reference to the interface, so a death notice emptying
// mPlayerImpl meanwhile cannot release it under the call.
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) \
    PLAYER_OP_NOTED(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT, nullptr, 0)
// The debug line is logged before the interface is checked, so it appears for calls made without a
// connection too, while TEXT is printed just when the interface is absent. PARAMS and ARGS bring
// their own parentheses. For a void operation DEFAULT must be empty or a void expression, or the
// return would not compile.
#define PLAYER_OP_NOTED(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT, TEXT, LOG) \
    RET PlayerImpl::NAME PARAMS {                                                \
        if (LOG) lumo::logPrint(ANDROID_LOG_DEBUG, kTag, "%s", #NAME "\n");      \
        sp<IPlayerImpl> player = mPlayerImpl.get();                              \
        if (player == nullptr) {                                                 \
            noteMissing(TEXT);                                                   \
            return DEFAULT;                                                      \
        }                                                                        \
        return player->NAME ARGS;                                                \
    }
#include <playerimpl/PlayerImplOperations.def>

}  // namespace android
