/*
 * Carries callbacks to a subtitle client over binder, leaving proxy and dispatch to the
 * KsrvClientWire templates; a code they don't claim is logged and passed on to BBinder.
 */
#include <subtitlemanager/ISubtitleManagerClient.h>

#include <common/KsrvClientWire.h>

namespace android {

using BpSubtitleManagerClient = lumo::KsrvClientProxy<ISubtitleManagerClient, true>;

// The macro creates a BpSubtitleManagerClient, so the alias must keep that name.
IMPLEMENT_META_INTERFACE(SubtitleManagerClient, "tarvo.ISubtitleManagerClient");

status_t BnSubtitleManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                             uint32_t flags) {
    if (lumo::isKsrvClientCode(code)) {
        return lumo::serveKsrvClient<true>(*this, code, data, reply);
    }
    lumo::warnUnknownCode("ISubtitleManagerClient", code);
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
