// Service-side doubles of the database protocol: an operations object that
// records what its (real) stub hands it, and a connection service that gives
// each client such an object behind a remote stand-in.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <databasemanager/IDatabaseManager.h>
#include <databasemanager/IDatabaseManagerClient.h>
#include <databasemanager/IDatabaseManagerService.h>

#include "PatternTestSupport.h"

namespace dbtest {

using android::Parcel;
using android::sp;
using android::String8;

struct Seen {
    std::string op;
    std::vector<int32_t> args;
    std::vector<uint8_t> rest;  // setting requests: the bytes after mode and size
    bool operator==(const Seen& o) const { return op == o.op && args == o.args && rest == o.rest; }
};
std::ostream& operator<<(std::ostream& os, const Seen& s);

class OpsDouble : public android::BnDatabaseManager {
public:
    void disconnect() override;
    bool isNativeDatabaseDirty(int16_t databaseIndex) override;
    void clearNativeDatabaseDirty(int16_t databaseIndex) override;
    void setDatabaseDirtyByApplication(int16_t databaseIndex) override;
    void setDatabaseSetting(const Parcel& request, Parcel* reply) override;
    void getDatabaseSetting(const Parcel& request, Parcel* reply) override;
    bool getCustomerSqlDbTableName(int32_t eIndex, String8& strDbTableName) override;
    bool getCustomerSqlDbPathInfo(int32_t eIndex, String8& strDbPath) override;
    void setDebugMode(bool mode) override;
    void setRecoveryDbFlag(bool bValue) override;

    std::vector<Seen> seen() const;
    void clear();

    // Answers of the operations with a result.
    bool dirty = true;
    bool named = true;
    String8 name = String8("tbl_main");
    String8 path = String8("/data/db/main.db");
    // Read reply: ok, then size and `block` when ok is set.
    int32_t readOk = 1;
    std::vector<uint8_t> block;

private:
    void record(Seen s);
    mutable std::mutex mLock;
    std::vector<Seen> mSeen;
};

using ServiceDouble =
    lumo::test::OpsHandingService<android::BnDatabaseManagerService, android::IDatabaseManager,
                                  android::IDatabaseManagerClient, OpsDouble>;

}  // namespace dbtest
