/*
 * Keeps fixed-size setting blocks, per-index dirty flags and two mode flags in one store that a
 * service shares with the sessions it hands out, so a block written through one client's session
 * is read back through another's. A session logs a setting request first, then passes the same
 * parcel to the store, which parses it from the position the logging restored. The store guards
 * its data with its own lock, while a session's lock covers just its client reference.
 */
#include "DatabaseService.h"

#include <cstring>

#include "CallLog.h"

namespace tvsim {

using android::Mutex;
using android::Parcel;
using android::sp;
using android::String8;

constexpr const char* kService = "DatabaseManager";

DatabaseStore::DatabaseStore() {
    // The byte arrays have no initial value of their own, so without this fill a mode read before
    // its first write would return indeterminate bytes.
    for (auto& b : mBlocks) b.fill(0);
}

bool DatabaseStore::known(int32_t mode, int32_t size) {
    // The mode becomes an array index, and the size must match exactly: mode 18 with size 320
    // passes, mode 19 or size 319 does not.
    return mode >= 0 && mode < kModes && size == kBlockSize;
}

bool DatabaseStore::isDirty(int16_t index) {
    Mutex::Autolock l(mLock);
    // find, unlike operator[], adds no entry for an index that is merely asked about; a missing
    // entry reads as not dirty.
    auto it = mDirty.find(index);
    return it != mDirty.end() && it->second;
}

void DatabaseStore::setDirty(int16_t index, bool dirty) {
    Mutex::Autolock l(mLock);
    mDirty[index] = dirty;
}

void DatabaseStore::setDebugMode(bool mode) {
    Mutex::Autolock l(mLock);
    mDebug = mode;
}

void DatabaseStore::setRecoveryFlag(bool flag) {
    Mutex::Autolock l(mLock);
    mRecovery = flag;
}

void DatabaseStore::write(const Parcel& request) {
    int32_t mode = -1, size = -1;
    if (request.readInt32(&mode) != android::NO_ERROR ||
        request.readInt32(&size) != android::NO_ERROR || !known(mode, size)) {
        return;
    }
    // Never reads past the request: a short block is ignored.
    const void* block = request.readInplace(kBlockSize);
    if (block == nullptr) return;
    Mutex::Autolock l(mLock);
    memcpy(mBlocks[mode].data(), block, kBlockSize);
}

void DatabaseStore::read(const Parcel& request, Parcel* reply) {
    if (reply == nullptr) return;
    int32_t mode = -1, size = -1;
    if (request.readInt32(&mode) != android::NO_ERROR ||
        request.readInt32(&size) != android::NO_ERROR || !known(mode, size)) {
        // A refusal is this single 0 with no size or block after it, so a reader has to test the
        // first value before reading on.
        reply->writeInt32(0);
        return;
    }
    // Held until the block is copied into the reply, so a concurrent write cannot mix old and new
    // bytes.
    Mutex::Autolock l(mLock);
    reply->writeInt32(1);
    reply->writeInt32(kBlockSize);
    reply->write(mBlocks[mode].data(), kBlockSize);
}

DatabaseSession::DatabaseSession(const sp<DatabaseStore>& store,
                                 const sp<android::IDatabaseManagerClient>& client,
                                 const ServiceTrace& trace)
    : mStore(store), mClient(client), mTrace(trace) {}

void DatabaseSession::disconnect() {
    Mutex::Autolock l(mLock);
    // The client test makes a repeated disconnect silent. The trace callback runs with mLock held,
    // so it must not disconnect this session again.
    if (mClient != nullptr && mTrace) mTrace("DatabaseManager DISCONNECT");
    mClient = nullptr;
}

bool DatabaseSession::isNativeDatabaseDirty(int16_t i) { return mStore->isDirty(i); }

// Logs the request's mode and size; the request is read from where it was.
static void logSetting(const char* op, const Parcel& request) {
    // The store parses the same two numbers next; without restoring this position it would take
    // block bytes for the mode and size.
    const size_t at = request.dataPosition();
    const int32_t mode = request.readInt32();
    const int32_t size = request.readInt32();
    request.setDataPosition(at);
    logCall(kService, op, mode, size);
}

void DatabaseSession::clearNativeDatabaseDirty(int16_t i) { mStore->setDirty(i, false); }

void DatabaseSession::setDatabaseDirtyByApplication(int16_t i) { mStore->setDirty(i, true); }

void DatabaseSession::setDatabaseSetting(const Parcel& request, Parcel* /*reply*/) {
    logSetting("setDatabaseSetting", request);
    mStore->write(request);
}

void DatabaseSession::getDatabaseSetting(const Parcel& request, Parcel* reply) {
    logSetting("getDatabaseSetting", request);
    mStore->read(request, reply);
}

bool DatabaseSession::getCustomerSqlDbTableName(int32_t e, String8& out) {
    // Indexes 0 to 3 have a table; for others the output string is left as it was.
    if (e < 0 || e >= DatabaseStore::kCustomerTables) return false;
    out = String8::format("tvsim_table_%d", e);
    return true;
}

bool DatabaseSession::getCustomerSqlDbPathInfo(int32_t e, String8& out) {
    if (e < 0 || e >= DatabaseStore::kCustomerTables) return false;
    out = String8::format("/tvsim/database/table_%d.db", e);
    return true;
}

void DatabaseSession::setDebugMode(bool mode) { mStore->setDebugMode(mode); }

void DatabaseSession::setRecoveryDbFlag(bool bValue) { mStore->setRecoveryFlag(bValue); }

DatabaseService::DatabaseService(ServiceTrace trace)
    : mStore(new DatabaseStore()), mTrace(std::move(trace)) {}

sp<android::IDatabaseManager> DatabaseService::connect(
    const sp<android::IDatabaseManagerClient>& client) {
    if (mTrace) mTrace("DatabaseManager CONNECT");
    return new DatabaseSession(mStore, client, mTrace);
}

}  // namespace tvsim
