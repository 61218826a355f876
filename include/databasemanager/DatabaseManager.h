// Client facade of the settings-database service "tarvo.databasemanager".
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <common/EventSenderThread.h>
#include <common/KsrvNotify.h>
#include <common/LumoFacade.h>
#include <databasemanager/DatabaseManagerType.h>
#include <databasemanager/IDatabaseManager.h>
#include <databasemanager/IDatabaseManagerClient.h>
#include <databasemanager/IDatabaseManagerService.h>
#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>
#include <utils/String8.h>

namespace android {

class DatabaseManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

class DatabaseManager : public BnDatabaseManagerClient, public IBinder::DeathRecipient {
    struct Pattern;

public:
    typedef lumo::EventSenderThread<DatabaseManager> EventSenderThread;
    typedef lumo::ServiceDeathNotifier<Pattern> DeathNotifier;

    ~DatabaseManager() override;

    // A new facade with an operations interface of its own; empty when the
    // service cannot be reached.
    static sp<DatabaseManager> connect();
    void disconnect();
    status_t setListener(const sp<DatabaseManagerListener>& listener);

    // IDatabaseManagerClient: messages and events from the service.
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;

    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // Death of the operations interface.
    void binderDied(const wp<IBinder>& who) override;

    // The event-sender thread: start() returns the status of starting it
    // (NO_INIT without a thread object); stop() does not wait.
    status_t start();
    status_t stop();

    // Without an operations interface each returns its default at once.
    bool isNativeDatabaseDirty(int16_t databaseIndex);             // false
    void clearNativeDatabaseDirty(int16_t databaseIndex);
    void setDatabaseDirtyByApplication(int16_t databaseIndex);
    // The caller builds `request` (token included) and reads `reply`;
    // DatabaseSetting.h has helpers for both. Reply untouched when not
    // connected.
    void setDatabaseSetting(const Parcel& request, Parcel* reply);
    void getDatabaseSetting(const Parcel& request, Parcel* reply);
    bool getCustomerSqlDbTableName(int32_t eIndex, String8& strDbTableName);  // false
    bool getCustomerSqlDbPathInfo(int32_t eIndex, String8& strDbPath);        // false
    void setDebugMode(bool mode);
    void setRecoveryDbFlag(bool bValue);

private:
    DatabaseManager();

    struct Pattern {
        using Facade = DatabaseManager;
        using Service = IDatabaseManagerService;
        using Interface = IDatabaseManager;
        using Listener = DatabaseManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mDatabaseManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mDatabaseManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new DatabaseManager(); }
    };
    typedef lumo::ClientPattern<Pattern> Client;

    static Mutex mLock;
    static sp<IDatabaseManagerService> mDatabaseManagerService;
    static sp<DeathNotifier> mDeathNotifier;

    sp<EventSenderThread> mEventSenderThread;
    lumo::GuardedInterface<IDatabaseManager> mDatabaseManager;
    sp<DatabaseManagerListener> mListener;
    lumo::NotifyLock mNotifyLock;  // one listener notify at a time
    status_t mStatus;
};

}  // namespace android
