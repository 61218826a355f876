// Connection interface of the subtitle service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <subtitlemanager/ISubtitleManager.h>
#include <subtitlemanager/ISubtitleManagerClient.h>

namespace android {

// Exchanges callbacks for operations: connect() takes the client's ISubtitleManagerClient, over
// which the service sends its messages, and returns the ISubtitleManager for later subtitle calls;
// BnSubtitleManagerService receives the request on the service side through onTransact().
class ISubtitleManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(SubtitleManagerService);

    virtual sp<ISubtitleManager> connect(const sp<ISubtitleManagerClient>& client) = 0;
};

class BnSubtitleManagerService : public BnInterface<ISubtitleManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
