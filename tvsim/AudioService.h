// Simulated audio service "tarvo.AudioManager": connection and disconnection;
// the audio operations come with their client.
#pragma once

#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>
#include <audiomanager/IAudioManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

class AudioSession : public android::BnAudioManager {
public:
    explicit AudioSession(const android::sp<android::IAudioManagerClient>& client);
    void disconnect() override;

private:
    android::Mutex mLock;
    android::sp<android::IAudioManagerClient> mClient;  // until disconnect
};

class AudioService : public android::BnAudioManagerService {
public:
    android::sp<android::IAudioManager> connect(
        const android::sp<android::IAudioManagerClient>& client) override;
};

}  // namespace tvsim
