// Connection interface of the scan service: hands out the operations
// interface for a client callback object.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>

namespace android {

class IScanManagerImplService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(ScanManagerImplService)

    virtual sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& sampleClient) = 0;
};

// The service's side.
class BnScanManagerImplService : public BnInterface<IScanManagerImplService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
