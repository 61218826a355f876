// Simulated audio service "tarvo.AudioManager": connection and disconnection;
// the audio operations come with their client.
#pragma once

#include <functional>

#include <audiomanager/IAudioManager.h>
#include <audiomanager/IAudioManagerClient.h>
#include <audiomanager/IAudioManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

// Gets "AudioManager CONNECT" / "AudioManager DISCONNECT" (tvsim's trace).
using AudioTrace = std::function<void(const char* line)>;

class AudioSession : public android::BnAudioManager {
public:
    AudioSession(const android::sp<android::IAudioManagerClient>& client,
                 const AudioTrace& trace = {});
    void disconnect() override;

private:
    android::Mutex mLock;
    android::sp<android::IAudioManagerClient> mClient;  // until disconnect
    AudioTrace mTrace;
};

class AudioService : public android::BnAudioManagerService {
public:
    explicit AudioService(AudioTrace trace = {}) : mTrace(std::move(trace)) {}
    android::sp<android::IAudioManager> connect(
        const android::sp<android::IAudioManagerClient>& client) override;

private:
    AudioTrace mTrace;
};

}  // namespace tvsim
