/*
 * Each operation stores its name and arguments as a Seen entry, then answers from the public
 * fields. Tests set those fields first, make their calls, and compare seen(), which keeps call
 * order; clear() separates phases of a test. The lock covers the list of entries but not the
 * answer fields, so these should be set before calls arrive.
 */
#include "DatabaseDoubles.h"

#include <ostream>

namespace dbtest {

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << s.op << "(";
    for (size_t i = 0; i < s.args.size(); ++i) os << (i ? ", " : "") << s.args[i];
    return os << ") +" << s.rest.size() << " bytes";
}

void OpsDouble::record(Seen s) {
    std::lock_guard<std::mutex> g(mLock);
    mSeen.push_back(std::move(s));
}

std::vector<Seen> OpsDouble::seen() const {
    std::lock_guard<std::mutex> g(mLock);
    // Returned by value, so the caller can go through it while other threads record.
    return mSeen;
}

void OpsDouble::clear() {
    std::lock_guard<std::mutex> g(mLock);
    mSeen.clear();
}

void OpsDouble::disconnect() { record({"disconnect", {}, {}}); }

bool OpsDouble::isNativeDatabaseDirty(int16_t i) {
    record({"isNativeDatabaseDirty", {i}, {}});
    return dirty;
}

void OpsDouble::clearNativeDatabaseDirty(int16_t i) { record({"clearNativeDatabaseDirty", {i}, {}}); }

void OpsDouble::setDatabaseDirtyByApplication(int16_t i) {
    record({"setDatabaseDirtyByApplication", {i}, {}});
}

namespace {
// Reads on from the parcel's current position, so the token must already be consumed. The
// remaining bytes are taken as they are, without comparing them to the size word: a request that
// states 320 but carries 100 yields 100.
Seen settingRequest(const char* op, const Parcel& request) {
    Seen s{op, {}, {}};
    int32_t mode = request.readInt32();
    int32_t size = request.readInt32();
    s.args = {mode, size};
    const uint8_t* at = request.data() + request.dataPosition();
    s.rest.assign(at, request.data() + request.dataSize());
    return s;
}
}  // namespace

void OpsDouble::setDatabaseSetting(const Parcel& request, Parcel* /*reply*/) {
    record(settingRequest("setDatabaseSetting", request));
}

void OpsDouble::getDatabaseSetting(const Parcel& request, Parcel* reply) {
    record(settingRequest("getDatabaseSetting", request));
    if (reply == nullptr) return;
    reply->writeInt32(readOk);
    // A refusal is the single word 0; otherwise the reply is readOk, the size and the bytes.
    if (readOk == 0) return;
    reply->writeInt32(static_cast<int32_t>(block.size()));
    reply->write(block.data(), block.size());
}

bool OpsDouble::getCustomerSqlDbTableName(int32_t e, String8& out) {
    // The incoming length is recorded too, which shows whether the stub passed in an empty string.
    record({"getCustomerSqlDbTableName", {e, static_cast<int32_t>(out.size())}, {}});
    // Set even when the result is false, so a test can see that the string travels regardless.
    out = name;
    return named;
}

bool OpsDouble::getCustomerSqlDbPathInfo(int32_t e, String8& out) {
    record({"getCustomerSqlDbPathInfo", {e, static_cast<int32_t>(out.size())}, {}});
    out = path;
    return named;
}

void OpsDouble::setDebugMode(bool m) { record({"setDebugMode", {m ? 1 : 0}, {}}); }

void OpsDouble::setRecoveryDbFlag(bool b) { record({"setRecoveryDbFlag", {b ? 1 : 0}, {}}); }

}  // namespace dbtest
