/*
 * Carries the one call that gives a client its parental-control interface. connect() sends the
 * client's callback binder to the service and gets an IParentalcontrolManager back, on which the
 * later calls are made.
 */
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>

#include <common/LumoWire.h>

namespace android {

enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};

class BpParentalcontrolManagerService : public BpInterface<IParentalcontrolManagerService> {
public:
    explicit BpParentalcontrolManagerService(const sp<IBinder>& impl)
        : BpInterface<IParentalcontrolManagerService>(impl) {}

    sp<IParentalcontrolManager> connect(const sp<IParentalcontrolManagerClient>& client) override {
        return lumo::call<sp<IParentalcontrolManager>>(remote(), descriptor, CONNECT,
                                                       AsBinderWrapper(client));
    }
};

IMPLEMENT_META_INTERFACE(ParentalcontrolManagerService, "tarvo.IParentalcontrolManagerService");

status_t BnParentalcontrolManagerService::onTransact(uint32_t code, const Parcel& data,
                                                     Parcel* reply, uint32_t flags) {
    switch (code) {
        case CONNECT:
            // Interfaces cross as plain binders: the incoming one is cast to the client interface
            // before connect(), and the manager it returns is wrapped as a binder for the reply.
            return lumo::serve(descriptor, data, reply, [this](sp<IBinder> b) {
                return AsBinderWrapper(connect(interface_cast<IParentalcontrolManagerClient>(b)));
            });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
