/*
 * Hands each connecting client its own AudioSession, which holds the client reference until
 * disconnect clears it under mLock. The trace callback, when one is set, runs on connect and on
 * disconnect.
 */
#include "AudioService.h"

namespace tvsim {

AudioSession::AudioSession(const android::sp<android::IAudioManagerClient>& client,
                           const AudioTrace& trace)
    : mClient(client), mTrace(trace) {}

void AudioSession::disconnect() {
    {
        android::Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("AudioManager DISCONNECT");
}

android::sp<android::IAudioManager> AudioService::connect(
    const android::sp<android::IAudioManagerClient>& client) {
    if (mTrace) mTrace("AudioManager CONNECT");
    return new AudioSession(client, mTrace);
}

}  // namespace tvsim
