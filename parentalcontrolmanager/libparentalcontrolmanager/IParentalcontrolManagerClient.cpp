/*
 * Dispatches service-to-client callbacks: known codes go to the shared serveKsrvClient(), others
 * are logged and left to BBinder. Proxy and stub pass the same false template argument, so a
 * change has to cover both.
 */
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>

#include <common/KsrvClientWire.h>

namespace android {

using BpParentalcontrolManagerClient = lumo::KsrvClientProxy<IParentalcontrolManagerClient, false>;

IMPLEMENT_META_INTERFACE(ParentalcontrolManagerClient, "tarvo.IParentalcontrolManagerClient");

status_t BnParentalcontrolManagerClient::onTransact(uint32_t code, const Parcel& data,
                                                    Parcel* reply, uint32_t flags) {
    if (lumo::isKsrvClientCode(code)) {
        return lumo::serveKsrvClient<false>(*this, code, data, reply);
    }
    lumo::warnUnknownCode("IParentalcontrolManagerClient", code);
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
