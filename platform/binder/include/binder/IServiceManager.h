// The service manager: name -> binder, reached as the context object.
#pragma once

#include <utils/String16.h>
#include <utils/Vector.h>

#include <binder/IInterface.h>

namespace android {

class IServiceManager : public IInterface {
public:
    DECLARE_META_INTERFACE(ServiceManager)

    // One request; the service manager waits for the name at most
    // LUMO_BINDER_GETSERVICE_WAIT_MS (default 0). Null when not found or
    // when no service manager is reachable.
    virtual sp<IBinder> getService(const String16& name) const = 0;
    // One request, no waiting.
    virtual sp<IBinder> checkService(const String16& name) const = 0;
    virtual status_t addService(const String16& name, const sp<IBinder>& service,
                                bool allowIsolated = false) = 0;
    virtual Vector<String16> listServices() = 0;

    enum {
        GET_SERVICE_TRANSACTION = IBinder::FIRST_CALL_TRANSACTION,
        CHECK_SERVICE_TRANSACTION,
        ADD_SERVICE_TRANSACTION,
        LIST_SERVICES_TRANSACTION,
        // For tests: number of getService/checkService requests for a name.
        LOOKUP_COUNT_TRANSACTION,
    };
};

sp<IServiceManager> defaultServiceManager();

}  // namespace android
