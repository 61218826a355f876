// Connection interface of the settings-database service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <databasemanager/IDatabaseManager.h>
#include <databasemanager/IDatabaseManagerClient.h>

namespace android {

// Entry point to the settings database over binder: a client hands connect() its callback
// interface and gets an IDatabaseManager for the actual operations, while BnDatabaseManagerService
// is the base on the service side that receives the transaction.
class IDatabaseManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(DatabaseManagerService);

    virtual sp<IDatabaseManager> connect(const sp<IDatabaseManagerClient>& client) = 0;
};

class BnDatabaseManagerService : public BnInterface<IDatabaseManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
