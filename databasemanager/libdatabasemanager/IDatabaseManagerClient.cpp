/*
 * Receives the callbacks that a service sends to its client: recognised codes go to the shared
 * callback dispatcher, and other codes are logged and then left to BBinder.
 */
#include <databasemanager/IDatabaseManagerClient.h>

#include <common/KsrvClientWire.h>

namespace android {

using BpDatabaseManagerClient = lumo::KsrvClientProxy<IDatabaseManagerClient, true>;

IMPLEMENT_META_INTERFACE(DatabaseManagerClient, "tarvo.IDatabaseManagerClient");

status_t BnDatabaseManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                             uint32_t flags) {
    if (lumo::isKsrvClientCode(code)) {
        return lumo::serveKsrvClient<true>(*this, code, data, reply);
    }
    lumo::warnUnknownCode("IDatabaseManagerClient", code);
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
