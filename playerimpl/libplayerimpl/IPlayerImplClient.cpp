/*
 * Carries player events across binder, from the service to the client process. On the service side
 * the proxy methods write the interface token and the arguments; on the client side onTransact
 * checks the token, reads the arguments back in the same order and calls the virtual method for
 * that code. Both halves are largely generated by including PlayerImplEvents.def twice with
 * different meanings for PLAYER_EVENT, so a change to how one kind is written has to be matched in
 * the stub macro of the same kind.
 */
#include <playerimpl/IPlayerImplClient.h>

#include <cstdio>

#include <common/LumoWire.h>
#include <log/log.h>
#include <lumo/Log.h>
#include <playerimpl/PlayerImplWire.h>

namespace android {

namespace {
constexpr const char* kTag = "IPlayerImplClient";

// Transaction codes; 58 and 59 are sent by no proxy and served by no stub.
enum {
    // These numbers are the wire protocol between two processes, so renumbering one breaks a peer
    // built with the old value. The stub's range check relies on 1 being the lowest served code
    // and 57 the highest.
    NOTIFY_CALLBACK = 1,
    EVENT_DTV_CHANNELNAME_READY = 2,
    EVENT_ATV_AUTO_TUNING_SCAN_INFO = 3,
    EVENT_ATV_MANUAL_TUNING_SCAN_INFO = 4,
    EVENT_DTV_AUTO_TUNING_SCAN_INFO = 5,
    EVENT_DTV_PROGRAM_INFO_READY = 6,
    EVENT_SIGNAL_LOCK = 7,
    EVENT_SIGNAL_UNLOCK = 8,
    EVENT_POPUP_DIALOG = 9,
    EVENT_SCREEN_SAVER_MODE = 10,
    EVENT_CI_LOAD_CREDENTIAL_FAIL = 11,
    EVENT_EPGTIMER_SIMULCAST = 12,
    EVENT_HBBTV_STATUS_MODE = 13,
    EVENT_MHEG5_STATUS_MODE = 14,
    EVENT_MHEG5_RETURN_KEY = 15,
    EVENT_OAD_HANDLER = 16,
    EVENT_OAD_DOWNLOAD = 17,
    EVENT_PVR_NOTIFY_PLAYBACK_TIME = 18,
    EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE = 19,
    EVENT_PVR_NOTIFY_RECORD_TIME = 20,
    EVENT_PVR_NOTIFY_RECORD_SIZE = 21,
    EVENT_PVR_NOTIFY_RECORD_STOP = 22,
    EVENT_PVR_NOTIFY_PLAYBACK_STOP = 23,
    EVENT_PVR_NOTIFY_PLAYBACK_BEGIN = 24,
    EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE = 25,
    EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER = 26,
    EVENT_PVR_NOTIFY_OVER_RUN = 27,
    EVENT_PVR_NOTIFY_USB_REMOVED = 28,
    EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION = 29,
    EVENT_PVR_NOTIFY_PARENTAL_CONTROL = 30,
    EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY = 31,
    EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY = 32,
    EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE = 33,
    EVENT_DTV_AUTO_UPDATE_SCAN = 34,
    EVENT_TS_CHANGE = 35,
    EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL = 36,
    EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX = 37,
    EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE = 38,
    EVENT_RCT_PRESENCE = 39,
    EVENT_CHANGE_TTX_STATUS = 40,
    EVENT_DTV_PRI_COMPONENT_MISSING = 41,
    EVENT_AUDIO_MODE_CHANGE = 42,
    EVENT_MHEG5_EVENT_HANDLER = 43,
    EVENT_OAD_TIMEOUT = 44,
    EVENT_GINGA_STATUS_MODE = 45,
    EVENT_HBBTV_UI_EVENT = 46,
    EVENT_EPG_UPDATE_LIST = 47,
    EVENT_4K2K_HDMI_DISABLE_PIP = 48,
    EVENT_4K2K_HDMI_DISABLE_POP = 49,
    EVENT_4K2K_HDMI_DISABLE_DUALVIEW = 50,
    EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE = 51,
    EVENT_OP_REFRESH_QUERY = 52,
    EVENT_OP_SERVICE_LIST = 53,
    EVENT_EXIT_OP_SERVICE_LIST = 54,
    EVENT_EMERGENCY_ALERT = 55,
    EVENT_DTV_CHANNEL_INFO_UPDATE = 56,
    EVENT_EPG_UPDATE = 57,
    EVENT_DISPLAY_EMERGENCY_SYSTEM = 58,
    EVENT_CLOSE_EMERGENCY_SYSTEM = 59,
};

// Trace texts of codes 52 to 54 (nullptr for every other code).
const char* traceName(uint32_t code) {
    // The nullptr default doubles as a filter: onTransact traces a code if it has a text here.
    switch (code) {
        case EVENT_OP_REFRESH_QUERY: return "EVENT_OP_REFRESH_QUERY";
        case EVENT_OP_SERVICE_LIST: return "EVENT_OP_SERVICE_LIST";
        case EVENT_EXIT_OP_SERVICE_LIST: return "EVENT_EXIT_OP_SERVICE_LIST";
        default: return nullptr;
    }
}

void trace(const char* verb, uint32_t code) {
    // The code must have a text in traceName, because the result goes to %s unchecked.
    printf("%s %s\n", verb, traceName(code));
    fflush(stdout);
}

// The request of a record event: token, the record, then ext2.
template <typename Record>
void sendRecord(IBinder* remote, uint32_t code, const Record& record, int32_t ext2) {
    lumo::Transaction t(remote, IPlayerImplClient::descriptor, code);
    t.write(record, ext2);
    t.send();
}

// The record that `obj` holds at its read position; zeros where it runs short.
template <typename Record>
Record recordFrom(const Parcel& obj) {
    Record record{};
    // The position is saved and put back, so the caller's parcel reads the same afterwards.
    const size_t pos = obj.dataPosition();
    lumo::readInto(obj, record);
    obj.setDataPosition(pos);
    return record;
}

}  // namespace

// The string is the token that the proxy writes and the stub enforces, so both processes must be
// built with the same one.
IMPLEMENT_META_INTERFACE(PlayerImplClient, "tarvo.IPlayerImplClient");

// ---- proxy (service side) -------------------------------------------------

BpPlayerImplClient::BpPlayerImplClient(const sp<IBinder>& impl)
    : BpInterface<IPlayerImplClient>(impl) {}

// Sends nothing; the variant that has a transaction is notifyCB.
void BpPlayerImplClient::notify(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) {}

void BpPlayerImplClient::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    printf("Send NOTIFY_CALLBACK\n");
    fflush(stdout);
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "Send NOTIFY_CALLBACK\n");
    lumo::Transaction t(remote(), descriptor, NOTIFY_CALLBACK);
    t.write(nEvt, ext1, ext2);
    // The payload is copied whole from offset 0, whatever the read position of obj. With 8 bytes
    // in obj, the stub finds 8 bytes left after the three integers. A null or empty obj adds
    // nothing, and the receiver then gets an empty Parcel rather than a null pointer.
    if (obj != nullptr && obj->dataSize() > 0) {
        t.data().appendFrom(obj, 0, obj->dataSize());
    }
    t.send();
}

// KIND is pasted onto the macro name, so a new kind in the list needs a macro here, in the stub
// and in the facade.
#define PLAYER_EVENT(KIND, CODE, NAME) PLAYER_EVENT_PROXY_##KIND(CODE, NAME)
#define PLAYER_EVENT_PROXY_PAIR(CODE, NAME)                             \
    void BpPlayerImplClient::NAME(int32_t ext1, int32_t ext2) {         \
        lumo::call(remote(), descriptor, CODE, ext1, ext2);             \
    }
// The cast makes ext1 travel as unsigned with its bits kept: -1 goes out as 4294967295 and the
// stub casts it back to -1.
#define PLAYER_EVENT_PROXY_UVALUE(CODE, NAME)                                        \
    void BpPlayerImplClient::NAME(int32_t ext1, int32_t ext2) {                      \
        lumo::call(remote(), descriptor, CODE, static_cast<uint32_t>(ext1), ext2);   \
    }
#define PLAYER_EVENT_PROXY_TRACE(CODE, NAME)                            \
    void BpPlayerImplClient::NAME(int32_t ext1, int32_t ext2) {         \
        trace("Send", CODE);                                            \
        lumo::call(remote(), descriptor, CODE, ext1, ext2);             \
    }
// obj is the entire request and no token is added here. The stub enforces the token before
// anything else, so obj must already begin with it. Flags of 0 make the call synchronous, and ext1
// and ext2 are not sent.
#define PLAYER_EVENT_PROXY_PARCEL(CODE, NAME)                                              \
    void BpPlayerImplClient::NAME(int32_t /*ext1*/, int32_t /*ext2*/, const Parcel& obj) { \
        Parcel reply;                                                                      \
        remote()->transact(CODE, obj, &reply, 0);                                          \
    }
// Expands to nothing, because the record events are written out by hand below.
#define PLAYER_EVENT_PROXY_RECORD(CODE, NAME)
#include <playerimpl/PlayerImplEvents.def>
#undef PLAYER_EVENT_PROXY_PAIR
#undef PLAYER_EVENT_PROXY_UVALUE
#undef PLAYER_EVENT_PROXY_TRACE
#undef PLAYER_EVENT_PROXY_PARCEL
#undef PLAYER_EVENT_PROXY_RECORD

// Decodes the record from obj and hands it to the typed overload, which builds a fresh request
// with its own token; ext1 is dropped.
void BpPlayerImplClient::PostEvent_ManualTuning(int32_t /*ext1*/, int32_t ext2,
                                                const Parcel& obj) {
    PostEvent_ManualTuning(recordFrom<stAtvEventScan>(obj), ext2);
}

void BpPlayerImplClient::PostEvent_HbbtvEvent(int32_t /*ext1*/, int32_t ext2, const Parcel& obj) {
    PostEvent_HbbtvEvent(recordFrom<stHbbtvEventInfo>(obj), ext2);
}

void BpPlayerImplClient::PostEvent_ManualTuning(const stAtvEventScan& scan, int32_t ext2) {
    sendRecord(remote(), EVENT_ATV_MANUAL_TUNING_SCAN_INFO, scan, ext2);
}

void BpPlayerImplClient::PostEvent_HbbtvEvent(const stHbbtvEventInfo& info, int32_t ext2) {
    sendRecord(remote(), EVENT_HBBTV_UI_EVENT, info, ext2);
}

// ---- stub (client side) ---------------------------------------------------

status_t BnPlayerImplClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                        uint32_t flags) {
    // Runs before the range and token checks, so a request that is then refused is traced too.
    if (traceName(code) != nullptr) trace("Receive", code);
    // Must come before the token check: binder's own codes, such as INTERFACE_TRANSACTION, lie
    // outside 1 to 57 and carry no token of this interface.
    if (code < NOTIFY_CALLBACK || code > EVENT_EPG_UPDATE) {
        lumo::warnUnknownCode(kTag, code);
        return BBinder::onTransact(code, data, reply, flags);
    }
    // Success also moves the read position past the token, which is where the reads below and the
    // Parcel handlers start.
    if (!data.enforceInterface(descriptor)) return lumo::kBadToken;

    // Handled apart from the list because three integers are followed by a payload of any length.
    if (code == NOTIFY_CALLBACK) {
        const int32_t nEvt = lumo::read<int32_t>(data);
        const int32_t ext1 = lumo::read<int32_t>(data);
        const int32_t ext2 = lumo::read<int32_t>(data);
        Parcel rest;
        if (data.dataAvail() > 0) {
            rest.appendFrom(&data, data.dataPosition(), data.dataAvail());
            // Appending leaves the position at the end, so without the rewind the handler would
            // find nothing to read.
            rest.setDataPosition(0);
        }
        // rest lives on this stack frame; a handler that needs the payload after returning has to
        // copy it.
        notifyCB(nEvt, ext1, ext2, &rest);
        return NO_ERROR;
    }

    switch (code) {
#define PLAYER_EVENT(KIND, CODE, NAME) PLAYER_EVENT_STUB_##KIND(CODE, NAME)
// The values are read into locals first because C++ does not fix the order in which call arguments
// are evaluated; reading inside the call could swap ext1 and ext2.
#define PLAYER_EVENT_STUB_PAIR(CODE, NAME)                   \
    case CODE: {                                             \
        const int32_t ext1 = lumo::read<int32_t>(data);      \
        const int32_t ext2 = lumo::read<int32_t>(data);      \
        NAME(ext1, ext2);                                    \
        break;                                               \
    }
#define PLAYER_EVENT_STUB_UVALUE(CODE, NAME)                                  \
    case CODE: {                                                              \
        const uint32_t ext1 = lumo::read<uint32_t>(data);                     \
        const uint32_t ext2 = lumo::read<uint32_t>(data);                     \
        NAME(static_cast<int32_t>(ext1), static_cast<int32_t>(ext2));         \
        break;                                                                \
    }
// The trace line was already printed on entry, so the case itself is that of a plain pair.
#define PLAYER_EVENT_STUB_TRACE(CODE, NAME) PLAYER_EVENT_STUB_PAIR(CODE, NAME)
// The zeros are placeholders. The handler reads its values from data, which stands just after the
// token; for a record event that is the record followed by ext2.
#define PLAYER_EVENT_STUB_PARCEL(CODE, NAME) \
    case CODE:                               \
        NAME(0, 0, data);                    \
        break;
#define PLAYER_EVENT_STUB_RECORD(CODE, NAME) PLAYER_EVENT_STUB_PARCEL(CODE, NAME)
#include <playerimpl/PlayerImplEvents.def>
#undef PLAYER_EVENT_STUB_PAIR
#undef PLAYER_EVENT_STUB_UVALUE
#undef PLAYER_EVENT_STUB_TRACE
#undef PLAYER_EVENT_STUB_PARCEL
#undef PLAYER_EVENT_STUB_RECORD
        // A code within the range but without a list entry is accepted and ignored, and the sender
        // still sees NO_ERROR.
        default:
            break;
    }
    return NO_ERROR;
}

}  // namespace android
