// Simulated player service "tarvo.PlayerImpl": keeps the callback binder of
// each connected client (through which the simulated scans report their
// progress), the country, antenna and other settings, and answers the
// operations with a believable picture and signal.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

namespace tvsim {

// State shared by every session of the player service.
class PlayerState : public android::RefBase {
public:
    PlayerState();

    // Switches for the suites' failure paths.
    std::atomic<bool> failSetCountry{false};
    std::atomic<bool> withholdScanEnd{false};
    // Answered by getCountryCode instead of the stored country's code.
    void overrideCountryCode(const android::String8& code);

    // Where connection traces go ("PlayerImpl CONNECT", "PlayerImpl DISCONNECT").
    void setTrace(std::function<void(const char*)> trace);
    void trace(const char* line);

    // Each client is kept with its process (the calling pid when it was added).
    void addClient(const android::sp<android::IPlayerImplClient>& client);
    void removeClient(const android::sp<android::IPlayerImplClient>& client);
    size_t clientCount();
    // The callback binders of the connected clients that are still alive;
    // while withholdScanEnd is set they drop the event that ends a scan, so
    // any sender of tuning events (the scan service) is held back as well.
    std::vector<android::sp<android::IPlayerImplClient>> clients();

    // Tuning progress to every connected client (codes 3 and 5). Returns
    // the number of clients sent to.
    size_t postAtvAutoTuning(const stAtvEventScan& scan);
    size_t postDtvAutoTuning(const stDtvEventScan& scan);
    // Where the call to each client runs: given the client's process and the
    // call (by default right here, one client after the other).
    void setDelivery(std::function<void(pid_t, std::function<void()>)> deliver);

    // A whole analogue or digital scan: progress events, then the end.
    void runAtvScan();
    void runDtvScan();

    bool setCountry(int32_t country);
    int32_t country();
    // Three-letter code of the stored country ("BRA" for 52), empty for
    // E_OTHERS and unknown values.
    android::String8 countryCode();
    // Analogue standard of the current program: what `source` gives (the
    // channel service's current analogue program), else by the country.
    void setVideoStandardSource(std::function<bool(int32_t*)> source);
    // What saveAtvProgram(number) does (the tuner keeps the tuned program);
    // without it the call is only accepted.
    void setAtvProgramSaver(std::function<bool(int32_t)> saver);
    bool saveAtvProgram(int32_t number);
    int32_t videoStandard();

    // Stored values of the simple setters, by name; `fallback` when unset.
    int64_t value(const char* key, int64_t fallback = 0);
    void setValue(const char* key, int64_t v);

private:
    // Runs `send` for the client whose callback binder is `to`.
    void deliverTo(const android::sp<android::IPlayerImplClient>& to, std::function<void()> send);

    android::Mutex mLock;
    std::vector<android::sp<android::IPlayerImplClient>> mClients;
    std::map<android::IBinder*, pid_t> mPidOf;  // of mClients' binders
    std::function<void(pid_t, std::function<void()>)> mDeliver;
    int32_t mCountry;
    std::map<std::string, int64_t> mValues;
    std::function<void(const char*)> mTrace;
    std::function<bool(int32_t*)> mVideoStandardSource;
    std::function<bool(int32_t)> mAtvProgramSaver;
    bool mCodeOverridden = false;
    android::String8 mCodeOverride;
};

// Every operation accepted: true for a bool, 0 for a number, an empty string,
// outputs left as the stub made them (zeros).
class PlayerDefaults : public android::BnPlayerImpl {
public:
    void disconnect() override {}
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) RET NAME PARAMS override;
#include <playerimpl/PlayerImplOperations.def>
};

// One client's operations interface.
class PlayerSession : public PlayerDefaults {
public:
    PlayerSession(const android::sp<PlayerState>& state,
                  const android::sp<android::IPlayerImplClient>& client);

    void disconnect() override;

    // Country, antenna, picture and signal.
    bool setCountry(int32_t enCountry) override;
    void getCountryCode(android::String8& codeOut) override;
    void setAntennaType(uint16_t eAntennaType) override;
    uint16_t getAntennaType() override;
    int32_t getVideoStandard() override;
    bool saveAtvProgram(int32_t currentProgramNo) override;
    void getVideoInfo(VideoInfo& infoOut) override;
    void getCurrentSignalInformation(ProgramSignalInfo& info) override;
    void getRfInfo(int32_t rfSignalInfoType, int32_t rfChNo, RfInfo& rfInfo) override;
    int32_t getDtvRouteCount() override;
    void setCcMode(uint8_t u8mode) override;
    uint8_t getCcMode() override;
    void getAudioInfo(DtvAudioInfo& audioInfoOut) override;
    void getAudioInfo_ex(DtvAudioInfo& audioInfoOut) override;
    void getLanguageCode(android::String8& codeOut) override;

    // Regions, applications, emergency warnings, ratings.
    bool getNitFrequencyByDtvRegion(int32_t eRegion, uint32_t& u32NITFreq,
                                    uint32_t& u32NITFreq2) override;
    int32_t getChinaDvbcRegion() override;
    void setChinaDvbcRegion(int32_t eRegion) override;
    void setUserLocationCode(uint32_t u32UserLocationCode) override;
    uint32_t getUserLocationCode() override;
    bool isGingaEnabled() override;
    bool enableGinga() override;
    bool disableGigna() override;
    void setCurrentEventStatus(uint32_t EventType, bool Flag) override;
    int32_t getCurrentEventStatus(uint32_t EventType) override;
    int32_t getEWBSInfo(int32_t enAreaCode, EN_EWBS_MENU_NAME_LUMO& sMenuName,
                        std::vector<EN_EWBS_AREA_CODE_LUMO>& AreaCodeList) override;
    int32_t setEWBSOpInfo(int32_t enOP, int32_t Value) override;
    int32_t getEWBSOpInfo(int32_t enOP, int32_t& Value) override;
    bool getEASInProgress(MwAtscEasInfo* stEAS) override;
    bool getEasProgressSatus() override;
    android::String8 getCurrentRatingInformation() override;
    bool getDTVDemodVersion(Dtv_Demod_Type eDemodType, Dtv_Demod_Version* tDemodVersion) override;
    bool GetDemodDVBTInfo(Dtv_Demod_DVBT_info* info) override;
    bool GetDemodDVBCInfo(Dtv_Demod_DVBC_info* info) override;
    bool getChannelLogoARGB(uint32_t* pU32ImageData, uint32_t U32UncompressedBufLen,
                            uint32_t& U32ImageWidth, uint32_t& U32ImageHeight) override;
    bool setLcnOnOff(bool bOn) override;
    bool getLcnOnOff(bool* pbOn) override;
    bool setHbbTVOnOff(bool bOn) override;
    bool getHbbTVOnOff(bool* pbOn) override;
    bool getCurrentVChipBlockStatus(bool* IsLock) override;
    int32_t getCurrentSatelliteCount() override;
    bool getSatelliteInfo(int32_t index, Dtv_DVBS_Satellite_Info& info) override;

    // Caller-built parcels: the request after the token comes back as the
    // answer.
    bool getEWSInfo(const android::Parcel& request, android::Parcel* reply) override;
    void getGingaApps(const android::Parcel& request, android::Parcel* reply) override;
    android::status_t getRrtInformation(const android::Parcel& request,
                                        android::Parcel* reply) override;
    android::status_t getVChipRatingInfo(const android::Parcel& request,
                                         android::Parcel* reply) override;

private:
    android::sp<PlayerState> mState;
    android::Mutex mLock;
    android::sp<android::IPlayerImplClient> mClient;  // until disconnect
};

class PlayerService : public android::BnPlayerImplService {
public:
    PlayerService();
    android::sp<android::IPlayerImpl> connect(
        const android::sp<android::IPlayerImplClient>& client) override;
    const android::sp<PlayerState>& state() const { return mState; }

private:
    android::sp<PlayerState> mState;
};

}  // namespace tvsim
