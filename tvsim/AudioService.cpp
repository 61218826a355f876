#include "AudioService.h"

namespace tvsim {

AudioSession::AudioSession(const android::sp<android::IAudioManagerClient>& client)
    : mClient(client) {}

void AudioSession::disconnect() {
    android::Mutex::Autolock l(mLock);
    mClient = nullptr;
}

android::sp<android::IAudioManager> AudioService::connect(
    const android::sp<android::IAudioManagerClient>& client) {
    return new AudioSession(client);
}

}  // namespace tvsim
