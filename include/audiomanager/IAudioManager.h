// Operations interface of the audio service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

class IAudioManager : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(AudioManager);

    virtual void disconnect() = 0;
};

class BpAudioManager : public BpInterface<IAudioManager> {
public:
    explicit BpAudioManager(const sp<IBinder>& impl);

    void disconnect() override;
};

class BnAudioManager : public BnInterface<IAudioManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
