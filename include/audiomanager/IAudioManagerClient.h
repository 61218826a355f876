// Callback interface of the audio service: events from the service to a client.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

class IAudioManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(AudioManagerClient);

    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The service's side: sends the events.
class BpAudioManagerClient : public BpInterface<IAudioManagerClient> {
public:
    explicit BpAudioManagerClient(const sp<IBinder>& impl);

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) override;
};

class BnAudioManagerClient : public BnInterface<IAudioManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
