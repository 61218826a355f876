// Simulated scan service "tarvo.ScanManagerImpl": one tuner shared by all
// clients. Auto tuning runs on a worker thread that reports its progress
// through the player service to its clients (analogue: event 3, digital:
// event 5) and fills the channel store with the programs it finds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <playerimpl/PlayerImplType.h>
#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <scanmanagerimpl/IScanManagerImplService.h>

#include "ChannelService.h"
#include "SimEvents.h"

namespace tvsim {

// What the scan runs find and how fast they go. An analogue run finds its
// programs without a frequency of their own at its odd steps (at most four),
// and those with one at the step that reaches it (inside the run's band); a
// digital run visits RF 21 to 28, one per step.
struct ScanPlan {
    static constexpr int kDefaultStartDelayMs = 500;
    static constexpr int kDefaultStepMs = 120;

    struct Atv {
        int32_t number;
        int32_t videoStandard;  // KAPI_AVD_VideoStandardType
        int32_t frequency = 0;  // kHz; 0: a little below an odd step's frequency
    };
    struct Dtv {
        int32_t rf;
        int32_t number;
        int32_t tsid;
        int32_t sid;
        int32_t videoType = 2;  // VIDEO_TYPE, H.264
        bool scrambled = false;
    };
    int startDelayMs = kDefaultStartDelayMs;
    int stepMs = kDefaultStepMs;
    bool endBeforeReply = false;  // a start call returns once its run has ended
    std::vector<Atv> atv{{2, 1}, {3, 0}, {4, 1}, {5, 0}};  // NTSC_M, PAL_BGHI
    std::vector<Dtv> dtv{{21, 7, 1, 101}, {21, 8, 1, 102}, {27, 9, 2, 201}};
};

class ScanEngine : public android::RefBase {
public:
    // Where the tuning events go (the player service's clients).
    struct TuningEvents {
        std::function<void(const stAtvEventScan&)> atv;
        std::function<void(const stDtvEventScan&)> dtv;
    };

    static constexpr int kStartDelayMs = ScanPlan::kDefaultStartDelayMs;
    static constexpr int kStepMs = ScanPlan::kDefaultStepMs;
    static constexpr int kSteps = 8;

    using Plan = ScanPlan;

    ScanEngine(const android::sp<ChannelStore>& store, TuningEvents events, Plan plan = Plan());
    ~ScanEngine() override;

    // Start a run (ending any run before it); its first event follows the
    // plan's start delay (kStartDelayMs by default) later, its last has
    // percent 100.
    bool startAtv(int32_t frequencyStart, int32_t frequencyEnd);
    bool startDtv();
    // Ends a run; no event of it follows once this returns (with events
    // handed to other threads, `settle` waits for those to the caller).
    void cancel();
    void setSettle(std::function<void()> settle) { mSettle = std::move(settle); }
    void setPaused(bool paused);
    bool running() const;
    int32_t frequency() const;
    void tuneTo(int32_t frequencyKHz);
    // Keeps the analogue program at the tuned frequency (a new one numbered
    // `number`, or the next free number when that is 0 or taken, unless the
    // list has one there) and makes it current.
    bool saveTuned(int32_t number);

private:
    struct Run;
    void startRun(std::shared_ptr<Run> run);
    // cancel() for a caller holding mControl.
    void stop();
    void work(std::shared_ptr<Run> run);
    // Waits up to ms for the run's cancellation; true when it goes on.
    bool pause(std::unique_lock<std::mutex>& l, const std::shared_ptr<Run>& run, int ms);
    void sendAtv(int32_t percent, int32_t frequency, int32_t found, int32_t step, bool enable);
    void sendDtv(uint32_t status, int32_t rf, int32_t percent, int32_t found, int32_t frequency);

    android::sp<ChannelStore> mStore;
    TuningEvents mEvents;
    std::function<void()> mSettle;
    const Plan mPlan;
    std::mutex mControl;  // serialises starting and ending runs
    mutable std::mutex mLock;
    std::mutex mSendLock;  // held while an event is sent (or handed to its lanes)
    std::condition_variable mCond;
    std::shared_ptr<Run> mRun;
    std::thread mWorker;
    int32_t mFrequency = 0;
};

// One client's operations interface over the shared engine.
class ScanSession : public android::BnScanManagerImpl {
public:
    ScanSession(const android::sp<ScanEngine>& engine, const android::sp<ChannelStore>& store,
                const android::sp<android::IScanManagerImplClient>& client,
                const ServiceTrace& trace = {});

    void disconnect() override;
    bool getSmartScanMode() override;
    bool isScanning() override;
    void setSmartScanMode(bool smartScanMode) override;
    bool UpdateSameProgram(bool bSaveFlag) override;
    bool setAutoTuningEnd() override;
    bool setAutoTuningPause() override;
    bool setAutoTuningResume() override;
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override;
    void setManualTuningEnd() override;
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override;
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override;
    int32_t getCurrentFrequency() override;
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override;
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override;
    void getAtvStationName(int32_t programNo, android::String8& stationName) override;
    bool setAtvStationName(int32_t programNo, android::String8& stationName) override;
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override;
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override;
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override;
    void getAtvProgramMiscInfo(int32_t programNo, android::AtvProgramData& atvdata) override;
    bool setAtvProgramMiscInfo(int32_t programNo, android::AtvProgramData& atvdata) override;
    int32_t getNtscAntenna() override;
    bool setNtscAntenna(int32_t antenna) override;
    bool connectDatabase(int32_t db) override;
    int32_t getAtvSoundSystem() override;
    void getRegionNetworks(android::DtvNetworkRegionInfo& infoOut) override;
    bool pauseScan() override;
    bool resumeScan() override;
    bool setBandwidth(int32_t enRfChannelBandwidth) override;
    void startAutoScan() override;
    void startAutoUpdateScan() override;
    bool startFullScan() override;
    bool startManualScan() override;
    void startStandbyScan() override;
    bool stopScan() override;
    android::status_t _getRegionInfo(const android::Parcel& request,
                                     android::Parcel* reply) override;
    bool startAutoUpdateScanWithType(int32_t updateType) override;
    android::status_t _getRegionChannellistInfo(const android::Parcel& request,
                                                android::Parcel* reply) override;
    int32_t getDefaultHomingChannelFrequency() override;
    int32_t getDefaultNetworkId() override;
    void setCableOperator(int32_t op) override;
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                      int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) override;
    bool startQuickScan() override;
    bool resolveConflictLcn() override;
    bool setRegion(android::String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override;
    void setDebugMode(bool mode) override;
    bool setRegionalChannelListID(int8_t RegionalID) override;
    void setSkipMinorChannel(bool bEnable) override;
    bool setDvbsScanParam(const android::Parcel& request, android::Parcel* reply) override;
    int32_t getLcnNameListSize() override;
    bool getLcnNameList(int32_t listnumber,
                        android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo) override;
    bool selectLcnByBasicServicelistInfo(android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info) override;
    int32_t getDefaultFocusIndexOfLcnNameList() override;
    bool getConflictProgramList(android::Parcel* reply) override;
    bool setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex) override;

private:
    bool findAtv(int32_t number, SimProgram* out) const;

    android::sp<ScanEngine> mEngine;
    android::sp<ChannelStore> mStore;
    std::mutex mLock;
    android::sp<android::IScanManagerImplClient> mClient;  // until disconnect
    ServiceTrace mTrace;
    bool mSmartScan = false;
    int32_t mAntenna = 0;
};

class ScanService : public android::BnScanManagerImplService {
public:
    ScanService(const android::sp<ChannelStore>& store, ScanEngine::TuningEvents events,
                ServiceTrace trace = {}, ScanPlan plan = ScanPlan());
    android::sp<android::IScanManagerImpl> connect(
        const android::sp<android::IScanManagerImplClient>& sampleClient) override;
    const android::sp<ScanEngine>& engine() const { return mEngine; }
    // Called with each client that connects (before its operations are handed out).
    void setConnectHook(
        std::function<void(const android::sp<android::IScanManagerImplClient>&)> hook) {
        mConnectHook = std::move(hook);
    }

private:
    android::sp<ChannelStore> mStore;
    android::sp<ScanEngine> mEngine;
    ServiceTrace mTrace;
    std::function<void(const android::sp<android::IScanManagerImplClient>&)> mConnectHook;
};

}  // namespace tvsim
