// Operations interface of the settings-database service.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <utils/String8.h>

namespace android {

class IDatabaseManager : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(DatabaseManager);

    virtual void disconnect() = 0;
    virtual bool isNativeDatabaseDirty(int16_t databaseIndex) = 0;
    virtual void clearNativeDatabaseDirty(int16_t databaseIndex) = 0;
    virtual void setDatabaseDirtyByApplication(int16_t databaseIndex) = 0;
    // Codes 9 and 10 carry the caller's parcels: `request` holds the
    // interface token and the setting-block request, the service's answer
    // lands in `reply` (DatabaseSetting.h has the format).
    virtual void setDatabaseSetting(const Parcel& request, Parcel* reply) = 0;
    virtual void getDatabaseSetting(const Parcel& request, Parcel* reply) = 0;
    virtual bool getCustomerSqlDbTableName(int32_t eIndex, String8& strDbTableName) = 0;
    virtual bool getCustomerSqlDbPathInfo(int32_t eIndex, String8& strDbPath) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual void setRecoveryDbFlag(bool bValue) = 0;
};

// Service side. For codes 9 and 10 the implementation receives the request
// positioned after the token and reads and writes the parcels itself.
class BnDatabaseManager : public BnInterface<IDatabaseManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
