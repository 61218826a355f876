/*
 * Carries the database operations over binder. The proxy packs the arguments under a transaction
 * code, and the stub's onTransact unpacks them, calls the matching virtual method and writes the
 * result back. Most operations use the shared call and serve helpers, which handle the token and
 * the values. The two setting operations instead pass whole parcels through, so their layout is
 * agreed between the caller and the implementation.
 */
#include <databasemanager/IDatabaseManager.h>

#include <common/LumoWire.h>

namespace android {

// The codes are numbered by position, from DISCONNECT at 1 to DBM_GET_DB_SETTING_MODE at 10.
// Inserting or moving an entry renumbers those after it, so a client and a service built from
// different lists would call the wrong operations.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    DBM_IS_NATIVE_DB_DIRTY,
    DBM_CLEART_NATIVE_DB_DIRTY,
    DBM_SET_DB_DIRTY_BY_APP,
    DBM_SET_DEBUG_MODE,
    DBM_GET_CUS_SQL_DB_TBL_NAME,
    DBM_GET_CUS_SQL_DB_PATH_INFO,
    DBM_SET_RECOVERY_DB_FLAG,
    DBM_SET_DB_SETTING_MODE,
    DBM_GET_DB_SETTING_MODE,
};

class BpDatabaseManager : public BpInterface<IDatabaseManager> {
public:
    explicit BpDatabaseManager(const sp<IBinder>& impl) : BpInterface<IDatabaseManager>(impl) {}

    void disconnect() override { lumo::call(remote(), descriptor, DISCONNECT); }

    bool isNativeDatabaseDirty(int16_t databaseIndex) override {
        // The argument must stay an int16_t to match the lambda in onTransact, because the helpers
        // choose how to write and read a value by its type.
        return lumo::call<bool>(remote(), descriptor, DBM_IS_NATIVE_DB_DIRTY, databaseIndex);
    }

    void clearNativeDatabaseDirty(int16_t databaseIndex) override {
        lumo::call(remote(), descriptor, DBM_CLEART_NATIVE_DB_DIRTY, databaseIndex);
    }

    void setDatabaseDirtyByApplication(int16_t databaseIndex) override {
        lumo::call(remote(), descriptor, DBM_SET_DB_DIRTY_BY_APP, databaseIndex);
    }

    // The caller's parcels go through as they are.
    void setDatabaseSetting(const Parcel& request, Parcel* reply) override {
        // No token is added here: the caller must have put it first in the request, as
        // writeDatabaseSettingBlock does, or the stub answers kBadToken. Flags of 0 make the call
        // wait for the reply.
        remote()->transact(DBM_SET_DB_SETTING_MODE, request, reply, 0);
    }

    void getDatabaseSetting(const Parcel& request, Parcel* reply) override {
        remote()->transact(DBM_GET_DB_SETTING_MODE, request, reply, 0);
    }

    bool getCustomerSqlDbTableName(int32_t eIndex, String8& strDbTableName) override {
        return readNamed(DBM_GET_CUS_SQL_DB_TBL_NAME, eIndex, strDbTableName);
    }

    bool getCustomerSqlDbPathInfo(int32_t eIndex, String8& strDbPath) override {
        return readNamed(DBM_GET_CUS_SQL_DB_PATH_INFO, eIndex, strDbPath);
    }

    void setDebugMode(bool mode) override {
        lumo::call(remote(), descriptor, DBM_SET_DEBUG_MODE, mode);
    }

    void setRecoveryDbFlag(bool bValue) override {
        lumo::call(remote(), descriptor, DBM_SET_RECOVERY_DB_FLAG, bValue);
    }

private:
    // Reply: String8 into `out`, then int32 result.
    bool readNamed(uint32_t code, int32_t eIndex, String8& out) {
        // Shared by the table name and path queries, whose replies have the same form. The string
        // has to be read before the result, since the parcel is read in the order the stub wrote
        // it.
        lumo::Transaction t(remote(), descriptor, code);
        t.write(eIndex);
        t.send();
        t.readInto(out);
        return t.read<bool>();
    }
};

IMPLEMENT_META_INTERFACE(DatabaseManager, "tarvo.IDatabaseManager");

status_t BnDatabaseManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                       uint32_t flags) {
    // Each code used by the proxy needs a case here with the same argument and result types.
    switch (code) {
        case DISCONNECT:
            return lumo::serve(descriptor, data, reply, [this]() { disconnect(); });
        case DBM_IS_NATIVE_DB_DIRTY:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t i) { return isNativeDatabaseDirty(i); });
        case DBM_CLEART_NATIVE_DB_DIRTY:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t i) { clearNativeDatabaseDirty(i); });
        case DBM_SET_DB_DIRTY_BY_APP:
            return lumo::serve(descriptor, data, reply,
                               [this](int16_t i) { setDatabaseDirtyByApplication(i); });
        case DBM_SET_DEBUG_MODE:
            return lumo::serve(descriptor, data, reply, [this](bool m) { setDebugMode(m); });
        case DBM_GET_CUS_SQL_DB_TBL_NAME:
            return lumo::serve(descriptor, data, reply, [this](int32_t e) {
                String8 name;
                bool ok = getCustomerSqlDbTableName(e, name);
                // The tuple order sets the reply order: string first, then result, as readNamed
                // expects. The string is sent even when the result is false.
                return std::make_tuple(name, ok);
            });
        case DBM_GET_CUS_SQL_DB_PATH_INFO:
            return lumo::serve(descriptor, data, reply, [this](int32_t e) {
                String8 path;
                bool ok = getCustomerSqlDbPathInfo(e, path);
                return std::make_tuple(path, ok);
            });
        case DBM_SET_RECOVERY_DB_FLAG:
            return lumo::serve(descriptor, data, reply, [this](bool b) { setRecoveryDbFlag(b); });
        case DBM_SET_DB_SETTING_MODE:
            // These two cases do not go through serve, so they check the token themselves. The
            // check also moves the read position past the token, and the implementation starts at
            // the mode word.
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            setDatabaseSetting(data, reply);
            return NO_ERROR;
        case DBM_GET_DB_SETTING_MODE:
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            // The implementation writes the whole reply itself, including the ok and size words
            // that the readers of a setting reply look for.
            getDatabaseSetting(data, reply);
            return NO_ERROR;
        default:
            // Leaves codes outside the list to the base class, which answers the standard binder
            // ones.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
