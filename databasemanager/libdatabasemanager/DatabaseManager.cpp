/*
 * Gives a process its client end of a binder service. Connecting, disconnecting and listener
 * changes are handed to Client, and each database operation fetches the current remote interface
 * from it before forwarding the call. Events go the other way, through notify or the PostEvent
 * methods to the listener. A sender thread created in the constructor is run by start and stop,
 * and mStatus guards both.
 */
#include <databasemanager/DatabaseManager.h>

namespace android {

namespace {
const char kTag[] = "DatabaseManager";
}

// These three are static, so the DatabaseManager objects of a process share one lock, one service
// handle and one death notifier.
Mutex DatabaseManager::mLock;
sp<IDatabaseManagerService> DatabaseManager::mDatabaseManagerService;
sp<DatabaseManager::DeathNotifier> DatabaseManager::mDeathNotifier;

const lumo::ServiceTexts& DatabaseManager::Pattern::texts() {
    // Built on the first call and kept, so the returned reference stays valid after the call.
    static const lumo::ServiceTexts t = {
        "tarvo.databasemanager",
        kTag,
        "DatabaseManagerService not published, waiting...\n",
        "Can't get tarvo.DatabaseManager service!\n",
    };
    return t;
}

DatabaseManager::DatabaseManager() : mStatus(NO_INIT) {
    mEventSenderThread = new EventSenderThread(this, true);
    if (mEventSenderThread != nullptr) mStatus = NO_ERROR;
}

DatabaseManager::~DatabaseManager() {
    if (mStatus == NO_ERROR) {
        // The stop request must come before the join, which could otherwise wait on a thread that
        // was never told to end.
        stop();
        // Skips the wait when the last reference went on the event thread.
        EventSenderThread::joinThread(mEventSenderThread);
        mEventSenderThread.clear();
    }
    lumo::flushCommands();
}

sp<DatabaseManager> DatabaseManager::connect() { return Client::connect(); }

void DatabaseManager::disconnect() { Client::disconnect(*this); }

status_t DatabaseManager::setListener(const sp<DatabaseManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

void DatabaseManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    lumo::deliverKsrvNotify(kTag, Client::listener(*this), &mNotifyLock, msgType, ext1, ext2);
}

void DatabaseManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &DatabaseManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void DatabaseManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &DatabaseManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void DatabaseManager::binderDied(const wp<IBinder>& /*who*/) {
    // The interface goes first, so a listener that reacts to the event by calling back does not
    // start from the dead one. The event has no details to carry, hence the zeros.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

status_t DatabaseManager::start() {
    if (mStatus != NO_ERROR) return NO_INIT;
    return EventSenderThread::startThread(mEventSenderThread);
}

status_t DatabaseManager::stop() {
    // Without a thread object nothing can be running, so this counts as success, whereas start
    // reports NO_INIT in the same state.
    if (mStatus != NO_ERROR) return NO_ERROR;
    return EventSenderThread::stopThread(mEventSenderThread);
}

bool DatabaseManager::isNativeDatabaseDirty(int16_t databaseIndex) {
    // The strong pointer keeps the interface alive until the call returns, even if another thread
    // drops it meanwhile.
    sp<IDatabaseManager> db = Client::interface(*this);
    // A false result means either that the remote answered false or that there is no interface.
    return db != nullptr && db->isNativeDatabaseDirty(databaseIndex);
}

void DatabaseManager::clearNativeDatabaseDirty(int16_t databaseIndex) {
    if (sp<IDatabaseManager> db = Client::interface(*this)) db->clearNativeDatabaseDirty(databaseIndex);
}

void DatabaseManager::setDatabaseDirtyByApplication(int16_t databaseIndex) {
    if (sp<IDatabaseManager> db = Client::interface(*this))
        db->setDatabaseDirtyByApplication(databaseIndex);
}

void DatabaseManager::setDatabaseSetting(const Parcel& request, Parcel* reply) {
    // With no interface the reply stays as the caller passed it, and no error is returned.
    if (sp<IDatabaseManager> db = Client::interface(*this)) db->setDatabaseSetting(request, reply);
}

void DatabaseManager::getDatabaseSetting(const Parcel& request, Parcel* reply) {
    if (sp<IDatabaseManager> db = Client::interface(*this)) db->getDatabaseSetting(request, reply);
}

bool DatabaseManager::getCustomerSqlDbTableName(int32_t eIndex, String8& strDbTableName) {
    sp<IDatabaseManager> db = Client::interface(*this);
    // The name is left unchanged when there is no interface, so callers should use it only after a
    // true result.
    return db != nullptr && db->getCustomerSqlDbTableName(eIndex, strDbTableName);
}

bool DatabaseManager::getCustomerSqlDbPathInfo(int32_t eIndex, String8& strDbPath) {
    sp<IDatabaseManager> db = Client::interface(*this);
    return db != nullptr && db->getCustomerSqlDbPathInfo(eIndex, strDbPath);
}

void DatabaseManager::setDebugMode(bool mode) {
    if (sp<IDatabaseManager> db = Client::interface(*this)) db->setDebugMode(mode);
}

void DatabaseManager::setRecoveryDbFlag(bool bValue) {
    if (sp<IDatabaseManager> db = Client::interface(*this)) db->setRecoveryDbFlag(bValue);
}

}  // namespace android
