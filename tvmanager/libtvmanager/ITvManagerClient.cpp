/*
 * Carries TV events over binder from the service side to a client. On the sending side, a
 * BpTvManagerClient method puts its three integers into a transaction under that event's code. On
 * the receiving side, BnTvManagerClient::onTransact looks the code up in one table and calls the
 * matching method on the local object with the same three integers. The two sides share only the
 * codes and the interface descriptor, so both must agree on these.
 */
#include <tvmanager/ITvManagerClient.h>

#include <common/LumoWire.h>

namespace android {

namespace {
// These numbers are what crosses the process boundary, so changing one breaks any peer built with
// the old value. Numbering starts at 1, the value of IBinder::FIRST_CALL_TRANSACTION.
enum {
    NOTIFY_CALLBACK = 1,
    EVENT_NOTIFY_SCAN = 2,
    EVENT_DTV_READY_POPUP_DIALOG = 3,
    EVENT_SCART_MUTE_OSD_MODE = 4,
    EVENT_SIGNAL_UNLOCK = 5,
    EVENT_SIGNAL_LOCK = 6,
    EVENT_UTILITY = 7,
    EVENT_SCREEN_SAVER_MODE = 8,
    EVENT_POPUP_DIALOG = 9,
    EVENT_4K2K_HDMI_DISABLE_PIP = 10,
    EVENT_4K2K_HDMI_DISABLE_POP = 11,
    EVENT_4K2K_HDMI_DISABLE_DUALVIEW = 12,
    EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE = 13,
};

using Event = void (ITvManagerClient::*)(int32_t, int32_t, int32_t);

// The operation of each event code the stub knows.
Event eventFor(uint32_t code) {
    // Built once, on the first lookup. The entries point to interface methods, so a call through
    // one dispatches virtually to the concrete client. A new event needs a code, a row here and a
    // proxy method that sends the same code.
    static const struct {
        uint32_t code;
        Event event;
    } kEvents[] = {
        {NOTIFY_CALLBACK, &ITvManagerClient::notify},
        {EVENT_DTV_READY_POPUP_DIALOG, &ITvManagerClient::PostEvent_DtvReadyPopupDialog},
        {EVENT_SCART_MUTE_OSD_MODE, &ITvManagerClient::PostEvent_ScartMuteOsdMode},
        {EVENT_SIGNAL_UNLOCK, &ITvManagerClient::PostEvent_SignalUnlock},
        {EVENT_SIGNAL_LOCK, &ITvManagerClient::PostEvent_SignalLock},
        {EVENT_UTILITY, &ITvManagerClient::PostEvent_UnityEvent},
        {EVENT_SCREEN_SAVER_MODE, &ITvManagerClient::PostEvent_ScreenSaverMode},
        {EVENT_POPUP_DIALOG, &ITvManagerClient::PostEvent_PopupDialog},
        {EVENT_4K2K_HDMI_DISABLE_PIP, &ITvManagerClient::PostEvent_4k2kHDMIDisablePip},
        {EVENT_4K2K_HDMI_DISABLE_POP, &ITvManagerClient::PostEvent_4k2kHDMIDisablePop},
        {EVENT_4K2K_HDMI_DISABLE_DUALVIEW, &ITvManagerClient::PostEvent_4k2kHDMIDisableDualView},
        {EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE,
         &ITvManagerClient::PostEvent_4k2kHDMIDisableTravelingMode},
    };
    // Linear search over a short table: code 5 stops at the fourth row and gives
    // PostEvent_SignalUnlock.
    for (const auto& e : kEvents) {
        if (e.code == code) return e.event;
    }
    // Null tells onTransact that the code has no row here.
    return nullptr;
}
}  // namespace

// The macro defines the descriptor and asInterface, which yields the local object if the binder
// lives in this process and otherwise wraps it in a BpTvManagerClient.
IMPLEMENT_META_INTERFACE(TvManagerClient, "tarvo.ITvManagerClient");

BpTvManagerClient::BpTvManagerClient(const sp<IBinder>& impl)
    : BpInterface<ITvManagerClient>(impl) {}

void BpTvManagerClient::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, NOTIFY_CALLBACK, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_DTV_READY_POPUP_DIALOG, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_SCART_MUTE_OSD_MODE, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_SIGNAL_UNLOCK, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_SIGNAL_LOCK, nEvt, ext1, ext2);
}

// The method and its code have different names; the table row for EVENT_UTILITY ties them together
// again on the receiving side.
void BpTvManagerClient::PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_UTILITY, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_SCREEN_SAVER_MODE, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_POPUP_DIALOG, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_HDMI_DISABLE_PIP, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_HDMI_DISABLE_POP, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1,
                                                          int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_HDMI_DISABLE_DUALVIEW, nEvt, ext1, ext2);
}

void BpTvManagerClient::PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1,
                                                               int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE, nEvt, ext1, ext2);
}

status_t BnTvManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                       uint32_t flags) {
    Event event = eventFor(code);
    // BBinder answers the generic binder requests, such as the descriptor query, and returns
    // UNKNOWN_TRANSACTION for the rest. This test must come before the call below, which would
    // otherwise go through a null member pointer.
    if (event == nullptr) {
        lumo::warnUnknownCode("ITvManagerClient", code);
        return BBinder::onTransact(code, data, reply, flags);
    }
    // The lambda's parameters keep the proxy's argument order: nEvt, ext1, ext2.
    return lumo::serve(descriptor, data, reply,
                       [this, event](int32_t nEvt, int32_t ext1, int32_t ext2) {
                           (this->*event)(nEvt, ext1, ext2);
                       });
}

}  // namespace android
