// Connection interface of the parental-control service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <parentalcontrolmanager/IParentalcontrolManager.h>
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>

namespace android {

// Entry point to parental control over binder: a client hands connect() its callback interface and
// gets back an IParentalcontrolManager, through which the ratings, password and lock are handled;
// BnParentalcontrolManagerService is the service-side base that receives the transaction.
class IParentalcontrolManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(ParentalcontrolManagerService);

    virtual sp<IParentalcontrolManager> connect(
        const sp<IParentalcontrolManagerClient>& client) = 0;
};

class BnParentalcontrolManagerService : public BnInterface<IParentalcontrolManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
