#include <audiomanager/AudioManager.h>

namespace android {

Mutex AudioManager::mLock;
sp<IAudioManagerService> AudioManager::mAudioManagerService;
sp<AudioManager::DeathNotifier> AudioManager::mDeathNotifier;

const lumo::ServiceTexts& AudioManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.AudioManager",
        "AudioManager",
        "AudioManagerService not published, waiting...\n",
        "Can't get tarvo.AudioManager service!\n",
    };
    return t;
}

// Like the picture and PIP facades: no flush without a thread state.
AudioManager::~AudioManager() { lumo::flushCommandsOrReport(); }

sp<AudioManager> AudioManager::connect() { return Client::connect(); }

void AudioManager::disconnect() { Client::disconnect(*this); }

status_t AudioManager::setListener(const sp<AudioManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

void AudioManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void AudioManager::PostEvent_ApSetVolume(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_ApSetVolume, nEvt, ext1, ext2);
}

void AudioManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &AudioManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void AudioManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

}  // namespace android
