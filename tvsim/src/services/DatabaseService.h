// Simulated settings-database service "tarvo.databasemanager": one 320-byte
// setting block per mode, dirty flags per database index, fixed customer
// table names and paths.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <databasemanager/IDatabaseManager.h>
#include <databasemanager/IDatabaseManagerClient.h>
#include <databasemanager/IDatabaseManagerService.h>
#include <utils/Mutex.h>

#include "SimEvents.h"

namespace tvsim {

// Reference counting keeps the store alive while a session still holds it, even after the service
// is gone. The public methods take mLock themselves, so none may call another while holding it.
class DatabaseStore : public android::RefBase {
public:
    static constexpr int32_t kModes = 19;  // E_AUTOCHANNEL_MODE .. E_MEDIUM_SETTING_MODE
    static constexpr int32_t kBlockSize = 320;
    static constexpr int32_t kCustomerTables = 4;

    DatabaseStore();

    bool isDirty(int16_t index);
    void setDirty(int16_t index, bool dirty);
    void setDebugMode(bool mode);
    void setRecoveryFlag(bool flag);
    // Request positioned after the token: int32 mode, int32 size, block.
    void write(const android::Parcel& request);
    // Reply: ok 1, size, block; ok 0 for a mode or size it does not keep.
    void read(const android::Parcel& request, android::Parcel* reply);

private:
    // Has to pass before a mode is used as an index into mBlocks.
    static bool known(int32_t mode, int32_t size);
    android::Mutex mLock;
    // One block per mode, held inside the object: 19 blocks of 320 bytes are 6080 bytes.
    std::array<std::array<uint8_t, kBlockSize>, kModes> mBlocks;
    // Clearing a flag stores false and keeps the entry, so the map holds one entry per index ever
    // set or cleared.
    std::map<int16_t, bool> mDirty;
    bool mDebug = false;
    bool mRecovery = false;
};

// Holds what belongs to one connection, the client reference and the trace; settings live in the
// shared store and survive disconnect.
class DatabaseSession : public android::BnDatabaseManager {
public:
    DatabaseSession(const android::sp<DatabaseStore>& store,
                    const android::sp<android::IDatabaseManagerClient>& client,
                    const ServiceTrace& trace = {});

    void disconnect() override;
    bool isNativeDatabaseDirty(int16_t databaseIndex) override;
    void clearNativeDatabaseDirty(int16_t databaseIndex) override;
    void setDatabaseDirtyByApplication(int16_t databaseIndex) override;
    void setDatabaseSetting(const android::Parcel& request, android::Parcel* reply) override;
    void getDatabaseSetting(const android::Parcel& request, android::Parcel* reply) override;
    bool getCustomerSqlDbTableName(int32_t eIndex, android::String8& strDbTableName) override;
    bool getCustomerSqlDbPathInfo(int32_t eIndex, android::String8& strDbPath) override;
    void setDebugMode(bool mode) override;
    void setRecoveryDbFlag(bool bValue) override;

private:
    android::sp<DatabaseStore> mStore;
    // Guards mClient; the store has a separate lock for its data.
    android::Mutex mLock;
    android::sp<android::IDatabaseManagerClient> mClient;  // until disconnect
    ServiceTrace mTrace;
};

class DatabaseService : public android::BnDatabaseManagerService {
public:
    explicit DatabaseService(ServiceTrace trace = {});
    android::sp<android::IDatabaseManager> connect(
        const android::sp<android::IDatabaseManagerClient>& client) override;

private:
    // Created once with the service and passed to each session that connect makes.
    android::sp<DatabaseStore> mStore;
    ServiceTrace mTrace;
};

}  // namespace tvsim
