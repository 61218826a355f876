/*
 * Carries the single connect call over binder: the proxy sends the client's callback object as a
 * plain binder, and the stub casts it back, calls connect and returns the operations interface as
 * a binder.
 */
#include <databasemanager/IDatabaseManagerService.h>

#include <common/LumoWire.h>

namespace android {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

class BpDatabaseManagerService : public BpInterface<IDatabaseManagerService> {
public:
    explicit BpDatabaseManagerService(const sp<IBinder>& impl)
        : BpInterface<IDatabaseManagerService>(impl) {}

    sp<IDatabaseManager> connect(const sp<IDatabaseManagerClient>& client) override {
        return lumo::call<sp<IDatabaseManager>>(remote(), descriptor, CONNECT,
                                                AsBinderWrapper(client));
    }
};

IMPLEMENT_META_INTERFACE(DatabaseManagerService, "tarvo.IDatabaseManagerService");

status_t BnDatabaseManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                              uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply, [this](sp<IBinder> b) {
                // A null binder becomes a null client rather than an error, so an implementation
                // of connect has to cope with one.
                return AsBinderWrapper(connect(interface_cast<IDatabaseManagerClient>(b)));
            });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
