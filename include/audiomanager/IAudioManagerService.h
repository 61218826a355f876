// Connection interface of the audio service: hands out an operations interface
// for a client's callback object.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>

namespace android {

// Provides the entry point through which a client reaches the audio operations. The client passes
// its callback object to connect() and gets an IAudioManager back, so one call sets up both
// directions: operations towards the service and events towards the client. Proxy and stub split
// the work as in the operations interface.
class IAudioManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(AudioManagerService);

    // Both the argument and the result are binder objects, so across processes each side ends up
    // holding a proxy to an object living in the other.
    virtual sp<IAudioManager> connect(const sp<IAudioManagerClient>& AudioManagerClient) = 0;
};

class BpAudioManagerService : public BpInterface<IAudioManagerService> {
public:
    explicit BpAudioManagerService(const sp<IBinder>& impl);
    sp<IAudioManager> connect(const sp<IAudioManagerClient>& AudioManagerClient) override;
};

class BnAudioManagerService : public BnInterface<IAudioManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
