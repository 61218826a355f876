// Client facade of the audio service "tarvo.AudioManager".
#pragma once

#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>
#include <audiomanager/IAudioManagerService.h>
#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <utils/Mutex.h>

namespace android {

class AudioManagerListener : virtual public RefBase {
public:
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

class AudioManager : public BnAudioManagerClient, public IBinder::DeathRecipient {
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    static sp<AudioManager> connect();
    void disconnect();
    status_t setListener(const sp<AudioManagerListener>& listener);

    // Events from the service (callback stub, binder thread).
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Raised by binderDied; never travels.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    void binderDied(const wp<IBinder>& who) override;

    ~AudioManager() override;

private:
    AudioManager() = default;

    static Mutex mLock;
    static sp<IAudioManagerService> mAudioManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    lumo::GuardedInterface<IAudioManager> mAudioManager;
    sp<AudioManagerListener> mListener;

    struct Pattern {
        using Facade = AudioManager;
        using Service = IAudioManagerService;
        using Interface = IAudioManager;
        using Listener = AudioManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mAudioManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mAudioManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new AudioManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
