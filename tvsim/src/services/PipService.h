// Simulated PIP service "tarvo.pipmanager": support flags, PIP and POP
// windows, preview and traveling mode, shared by every connection.
//
// The service sends no events of its own. A test makes it send one with a
// transaction of code kPipSendEvent on the published binder (firePipEvent).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <pipmanager/IPipManager.h>
#include <pipmanager/IPipManagerClient.h>
#include <pipmanager/IPipManagerService.h>
#include <utils/Mutex.h>

namespace tvsim {

// Request after the token "tvsim.IPipEvents": int32 callback code (1..10),
// int32 n, n int32 values; reply: int32 number of clients it reached.
// Values of code 2: frame address 0, frame address 1, buffer index, engine;
// code 3: version, length, frame rate x10, pitch, width, height, memory
// format, message type, engine; the others: their three values.
constexpr uint32_t kPipSendEvent = 0x00EE0001;
extern const char* const kPipEventsToken;

// Gets "PipManager CONNECT" / "PipManager DISCONNECT" (tvsim's trace).
using PipTrace = std::function<void(const char* line)>;
// Runs a job later on another thread (tvsim's event worker); without one the
// events go out at once.
using PipPoster = std::function<void(std::function<void()> job)>;

// Client side of the hook; -1 when the service refused.
int32_t firePipEvent(const android::sp<android::IBinder>& service, int32_t code,
                     const std::vector<int32_t>& values);

class PipState : public android::RefBase {
public:
    static constexpr int32_t kNoMode = 0, kPipMode = 1, kPopMode = 2;
    static constexpr int32_t kInputSources = 38;
    static constexpr int32_t kEngines = 2;

    struct Engine {
        bool initialised = false;
        bool capturing = false;
        PipTravelingModeInfo config{};
        PipMemoryTravelingInfo memory{};
        uint32_t lastFrameDone = 0;
    };

    android::Mutex lock;
    int32_t mode = kNoMode;
    int32_t mainSource = -1;
    int32_t subSource = -1;
    PipVideoWindowType window{0, 0, 0, 0};
    int32_t focusWindow = 0;
    bool previewMode = false;
    int32_t firstPreviewSource = -1;
    bool debug = false;
    Engine engines[kEngines];
};

class PipSession : public android::BnPipManager {
public:
    PipSession(const android::sp<PipState>& state,
               const android::sp<android::IPipManagerClient>& client, const PipTrace& trace = {});

    // The client, until disconnect.
    android::sp<android::IPipManagerClient> client();

    void disconnect() override;
    bool disablePip(int32_t eWin) override;
    bool disablePop(int32_t eWin) override;
    bool finalizeTravelingMode(int32_t enEngineType) override;
    bool isPipModeEnabled() override;
    bool getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                           int32_t* parraySize) override;
    int32_t enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType) override;
    int32_t enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                        PipVideoWindowType dispWinType) override;
    int32_t enablePopMm(int32_t eMainInputSrc) override;
    int32_t enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    int32_t initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig,
                                int32_t enEngineType) override;
    bool isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    bool isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    bool isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                  int32_t enEngineType) override;
    bool setPipSubWindow(PipVideoWindowType dispWinType) override;
    bool startTravelingMode(int32_t enEngineType) override;
    bool stopTravelingMode(int32_t enEngineType) override;
    void FrameProcessDone(uint32_t index, int32_t enEngineType) override;
    bool setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo,
                                  int32_t enEngineType) override;
    void setPipDisplayFocusWindow(int32_t eWin) override;
    int32_t getPipMode() override;
    void setDebugMode(bool mode) override;
    bool GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps,
                                int32_t enEngineType) override;
    void enablePreviewMode() override;
    void disablePreviewMode() override;
    void setFirstPreviewModeInputSource(int32_t enInputSource) override;

private:
    static bool validSource(int32_t s) { return s >= 0 && s < PipState::kInputSources; }
    // PIP and POP show two different sources.
    static bool validPair(int32_t main, int32_t sub) {
        return validSource(main) && validSource(sub) && main != sub;
    }
    static bool validEngine(int32_t e) { return e >= 0 && e < PipState::kEngines; }
    static bool validWindow(const PipVideoWindowType& w) {
        return w.x >= 0 && w.y >= 0 && w.width > 0 && w.height > 0;
    }

    android::sp<PipState> mState;
    android::Mutex mLock;
    android::sp<android::IPipManagerClient> mClient;
    PipTrace mTrace;
};

class PipService : public android::BnPipManagerService {
public:
    explicit PipService(PipTrace trace = {}, PipPoster post = {});
    android::sp<android::IPipManager> connect(
        const android::sp<android::IPipManagerClient>& client) override;

    // Sends one callback to every connected client whose binder is alive;
    // how many it goes to.
    int32_t sendEvent(int32_t code, const std::vector<int32_t>& values);

    android::status_t onTransact(uint32_t code, const android::Parcel& data,
                                 android::Parcel* reply, uint32_t flags = 0) override;

private:
    android::sp<PipState> mState;
    android::Mutex mLock;
    std::vector<android::wp<PipSession>> mSessions;
    PipTrace mTrace;
    PipPoster mPost;
};

}  // namespace tvsim
