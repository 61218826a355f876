/*
 * Carries timer events from the sender to a listening client over binder. The proxy writes an
 * event under its code, and the stub turns the code back into a call on the client's own object.
 * Most events are three plain integers and share one macro on the sending side and one helper on
 * the receiving side. Two differ: the general callback may carry a further parcel, and the time
 * zone event carries a string. Both sides rely on the same codes and the same order of values.
 */
#include <common/LumoWire.h>
#include <log/log.h>
#include <lumo/Log.h>
#include <timermanager/ITimerManagerClient.h>

namespace android {

namespace {

constexpr const char* kTag = "ITimerManagerClient";

// Positions are wire numbers here too. The unused second entry holds number 2; without it, each
// later event would move down by one and reach the wrong handler in a client built with the old
// list.
enum {
    NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
    EVENT_NOTIFY_TEMPLATE,  // sent by no one, served by no case
    EVENT_DESTROY_COUNT_DOWN,
    EVENT_ONE_SECOND_BEAT,
    EVENT_LAST_MINUTE_WARN,
    EVENT_UPDATE_LAST_MINUTE,
    EVENT_SIGNAL_LOCK,
    EVENT_EPG_TIME_UP,
    EVENT_EPG_TIMER_COUNT_DOWN,
    EVENT_EPG_TIMER_RECORD_START,
    EVENT_PVR_NOTIFY_RECORD_STOP,
    EVENT_OAD_TIME_SCAN,
    EVENT_POWER_OFF,
    EVENT_TIMER_SYSTEM_CLK_CHG,
    EVENT_TIMER_TIME_ZONE_CHG,
};

static_assert(EVENT_TIMER_TIME_ZONE_CHG == 15, "timer event codes run from 1 to 15");

}  // namespace

IMPLEMENT_META_INTERFACE(TimerManagerClient, "tarvo.ITimerManagerClient");

// Defined on the interface itself, so it serves any object that implements it. For a proxy
// asBinder gives the remote binder, for a local object the object itself, and the event goes out
// as a transaction in both cases.
void ITimerManagerClient::PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, const String8& tzName) {
    // Held in a strong pointer because the transaction below gets just the raw one.
    sp<IBinder> target = IInterface::asBinder(this);
    lumo::Transaction t(target.get(), descriptor, EVENT_TIMER_TIME_ZONE_CHG);
    t.write(nEvt, ext1, tzName);
    t.send();
}

// ---- proxy ----

BpTimerManagerClient::BpTimerManagerClient(const sp<IBinder>& impl)
    : BpInterface<ITimerManagerClient>(impl) {}

void BpTimerManagerClient::notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) {
    lumo::logPrint(ANDROID_LOG_WARN, kTag, "Send NOTIFY_CALLBACK\n");
    lumo::Transaction t(remote(), descriptor, NOTIFY_CALLBACK);
    t.write(nEvt, ext1, ext2);
    // The extra data follows the three integers with no length or marker, so the receiver takes
    // all that remains as the payload. A null and an empty parcel look the same on the wire.
    // Copying starts at offset 0, whatever the read position of obj.
    if (obj != nullptr && obj->dataSize() != 0) t.data().appendFrom(obj, 0, obj->dataSize());
    t.send();
}

// Defines one sender for an event of three integers. The name and code paired below must be paired
// in the same way in onTransact.
#define TIMER_EVENT_PROXY(NAME, CODE)                                           \
    void BpTimerManagerClient::NAME(int32_t nEvt, int32_t ext1, int32_t ext2) { \
        lumo::call(remote(), descriptor, CODE, nEvt, ext1, ext2);               \
    }
TIMER_EVENT_PROXY(PostEvent_DestroyCountDown, EVENT_DESTROY_COUNT_DOWN)
TIMER_EVENT_PROXY(PostEvent_OneSecondBeat, EVENT_ONE_SECOND_BEAT)
TIMER_EVENT_PROXY(PostEvent_LastMinuteWarn, EVENT_LAST_MINUTE_WARN)
TIMER_EVENT_PROXY(PostEvent_UpdateLastMinute, EVENT_UPDATE_LAST_MINUTE)
TIMER_EVENT_PROXY(PostEvent_SignalLock, EVENT_SIGNAL_LOCK)
TIMER_EVENT_PROXY(PostEvent_EpgTimeUp, EVENT_EPG_TIME_UP)
TIMER_EVENT_PROXY(PostEvent_EpgTimerCountDown, EVENT_EPG_TIMER_COUNT_DOWN)
TIMER_EVENT_PROXY(PostEvent_EpgTimerRecordStart, EVENT_EPG_TIMER_RECORD_START)
TIMER_EVENT_PROXY(PostEvent_PvrNotifyRecordStop, EVENT_PVR_NOTIFY_RECORD_STOP)
TIMER_EVENT_PROXY(PostEvent_OadTimeScan, EVENT_OAD_TIME_SCAN)
TIMER_EVENT_PROXY(PostEvent_Power, EVENT_POWER_OFF)
TIMER_EVENT_PROXY(PostEvent_SystemClkChg, EVENT_TIMER_SYSTEM_CLK_CHG)
#undef TIMER_EVENT_PROXY

void BpTimerManagerClient::PostEvent_TimeZoneChg(int32_t nEvt, int32_t ext1, int32_t /*ext2*/,
                                                 const Parcel& /*obj*/) {
    // The String8 argument selects the overload on the interface, so this does not call itself.
    // ext2 and the parcel are not sent.
    PostEvent_TimeZoneChg(nEvt, ext1, String8());
}

// ---- stub ----

status_t BnTimerManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                          uint32_t flags) {
    const String16& d = descriptor;
    // Serves an event of three integers. The member pointer names the method on the interface, but
    // calling it through this object still reaches the override in the client's class.
    auto three = [&](void (ITimerManagerClient::*event)(int32_t, int32_t, int32_t)) {
        return lumo::serve(d, data, reply, [this, event](int32_t nEvt, int32_t ext1, int32_t ext2) {
            (this->*event)(nEvt, ext1, ext2);
        });
    };
    switch (code) {
        case NOTIFY_CALLBACK: {
            lumo::logPrint(ANDROID_LOG_WARN, kTag, "Receive NOTIFY_CALLBACK\n");
            // Checked by hand, before anything is read, because this event has a tail of open
            // length that a fixed parameter list cannot describe.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            int32_t nEvt = 0, ext1 = 0, ext2 = 0;
            lumo::readAllInto(data, nEvt, ext1, ext2);
            Parcel appended;
            // With nothing left to read, the parcel stays empty, but the handler still gets a
            // non-null pointer to it. Implementations should test its size to learn whether data
            // came along.
            if (data.dataAvail() != 0) {
                appended.appendFrom(&data, data.dataPosition(), data.dataAvail());
                // Appending leaves the position at the end; the rewind lets the handler read from
                // the first value.
                appended.setDataPosition(0);
            }
            // The parcel is a local, so the pointer is good for the length of this call.
            notifyCB(nEvt, ext1, ext2, &appended);
            return NO_ERROR;
        }
        case EVENT_DESTROY_COUNT_DOWN:
            return three(&ITimerManagerClient::PostEvent_DestroyCountDown);
        case EVENT_ONE_SECOND_BEAT:
            return three(&ITimerManagerClient::PostEvent_OneSecondBeat);
        case EVENT_LAST_MINUTE_WARN:
            return three(&ITimerManagerClient::PostEvent_LastMinuteWarn);
        case EVENT_UPDATE_LAST_MINUTE:
            return three(&ITimerManagerClient::PostEvent_UpdateLastMinute);
        case EVENT_SIGNAL_LOCK:
            return three(&ITimerManagerClient::PostEvent_SignalLock);
        case EVENT_EPG_TIME_UP:
            return three(&ITimerManagerClient::PostEvent_EpgTimeUp);
        case EVENT_EPG_TIMER_COUNT_DOWN:
            return three(&ITimerManagerClient::PostEvent_EpgTimerCountDown);
        case EVENT_EPG_TIMER_RECORD_START:
            return three(&ITimerManagerClient::PostEvent_EpgTimerRecordStart);
        case EVENT_PVR_NOTIFY_RECORD_STOP:
            return three(&ITimerManagerClient::PostEvent_PvrNotifyRecordStop);
        case EVENT_OAD_TIME_SCAN:
            return three(&ITimerManagerClient::PostEvent_OadTimeScan);
        case EVENT_POWER_OFF:
            return three(&ITimerManagerClient::PostEvent_Power);
        case EVENT_TIMER_SYSTEM_CLK_CHG:
            return three(&ITimerManagerClient::PostEvent_SystemClkChg);
        case EVENT_TIMER_TIME_ZONE_CHG:
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            // The zeros are mere fillers. The parcel is passed on with its position just after the
            // token, so the handler itself reads the event number, ext1 and the zone name from it,
            // in the order in which they were written.
            PostEvent_TimeZoneChg(0, 0, 0, data);
            return NO_ERROR;
        default:
            // This just logs; the base class still receives the code and decides the status.
            lumo::warnUnknownCode(kTag, code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
