/*
 * Simulates a TV player service over binder, answering from shared state and fixed sample readings
 * and posting channel-scan events to its clients. connect registers the client and returns a
 * PlayerSession; sessions keep no settings of their own but use one PlayerState, so values outlast
 * a disconnect and are common to all connections. PlayerDefaults, generated from an operation
 * list, logs a call and returns a default value. Scan events go from runAtvScan or runDtvScan
 * through clients, which drops dead binders, to deliverTo, which runs each send directly or
 * through an installed delivery function.
 */
#include "PlayerService.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <binder/IInterface.h>
#include <binder/IPCThreadState.h>
#include <playerimpl/PlayerImplWire.h>

#include "CallLog.h"
#include "Model.h"

namespace tvsim {

using android::IInterface;
using android::IPlayerImplClient;
using android::Mutex;
using android::Parcel;
using android::sp;
using android::String8;

constexpr const char* kService = "PlayerImpl";

namespace {

constexpr int32_t kBrazil = 52;

// Three-letter codes of the country enumeration, by value (E_OTHERS last).
const char* const kCountryCodes[] = {
    "AUS", "AUT", "BEL", "BGR", "HRV", "CZE", "DNK", "FIN", "FRA", "DEU", "GRC", "HUN", "ITA",
    "LUX", "NLD", "NOR", "POL", "PRT", "ROU", "RUS", "SRB", "SVN", "ESP", "SWE", "CHE", "GBR",
    "NZL", "ARE", "EST", "ISR", "LVA", "SVK", "TUR", "IRL", "JPN", "PHL", "THA", "MDV", "URY",
    "PER", "ARG", "CHL", "VEN", "ECU", "CRI", "PRY", "BOL", "BLZ", "NIC", "GTM", "CHN", "TWN",
    "BRA", "CAN", "MEX", "USA", "KOR", "FJI", "UZB", "TJK", "ETH", "AZE", "ZAF", "DZA", "EGY",
    "SAU", "IRN", "IRQ", "NAM", "JOR", "KWT", "IDN", "ISR", "QAT", "NGA", "ZWE", "LTU", "MAR",
    "TUN", "IND", "VNM", "HKG", "COL", "MYS", "SGP", "UKR", "PAK", "MKD", "",
};
constexpr int32_t kCountries = static_cast<int32_t>(std::size(kCountryCodes));

// Analogue standards (KAPI_AVD_VideoStandardType values).
constexpr int32_t kPalBghi = 0;
constexpr int32_t kNtscM = 1;
constexpr int32_t kPalM = 4;
constexpr int32_t kPalN = 5;

// Starts an event parcel with the client interface's token, which has to come before the record
// because readers check it first. Returns the same parcel so the call can sit inside lumo::write.
Parcel& eventParcel(Parcel& p) {
    p.writeInterfaceToken(IPlayerImplClient::descriptor);
    return p;
}

// The caller's request after its token, appended to the reply.
void echo(const Parcel& request, Parcel* reply) {
    // Needs the request's read position to be just past the token. Copies only the bytes after it,
    // so an empty request adds nothing to the reply.
    if (reply == nullptr || request.dataAvail() == 0) return;
    reply->appendFrom(&request, request.dataPosition(), request.dataAvail());
}

// A client's callback binder that drops the event ending a scan (analogue
// percent above 99 or frequency above 876250 kHz, digital status 8).
class ScanEndFilter : public android::BpPlayerImplClient {
public:
    explicit ScanEndFilter(const sp<android::IBinder>& client) : BpPlayerImplClient(client) {}

    void PostEvent_AtvAutoTuning(int32_t ext1, int32_t ext2, const Parcel& obj) override {
        stAtvEventScan scan{};
        // Only a readable record can be dropped; a parcel that fails to parse is forwarded. In
        // runAtvScan the step at 80 percent passes, while the last is held back for its 100
        // percent, its 855250 kHz being below the limit.
        if (payload(obj, scan) && (scan.u8Percent > 99 || scan.u32FrequencyKHz > 876250)) return;
        BpPlayerImplClient::PostEvent_AtvAutoTuning(ext1, ext2, obj);
    }
    void PostEvent_DtvAutoTuning(int32_t ext1, int32_t ext2, const Parcel& obj) override {
        constexpr uint32_t kScanEnd = 8;
        stDtvEventScan scan{};
        if (payload(obj, scan) && scan.enScanStatus == kScanEnd) return;
        BpPlayerImplClient::PostEvent_DtvAutoTuning(ext1, ext2, obj);
    }

private:
    template <typename Record>
    static bool payload(const Parcel& obj, Record& record) {
        // Reads from the start and then restores the position, on failure too, so the parcel can
        // still be forwarded as it came.
        const size_t pos = obj.dataPosition();
        obj.setDataPosition(0);
        bool ok = obj.enforceInterface(IPlayerImplClient::descriptor) &&
                  lumo::readInto(obj, record) == android::NO_ERROR;
        obj.setDataPosition(pos);
        return ok;
    }
};

// Logs a call with the parameter types of `Signature`: values in, "_" for
// the outputs (non-const references and pointers).
template <typename Signature>
struct PlayerCall;
// Takes the parameter list as a function type, so PLAYER_OP can pass void PARAMS. The declared
// types P, not the argument types A, decide what is logged, because they show which parameters are
// outputs.
template <typename... P>
struct PlayerCall<void(P...)> {
    const char* op;
    template <typename... A>
    void operator()(const A&... args) const {
        static_assert(sizeof...(P) == sizeof...(A));
        std::string line = op;
        (append<P>(line, args), ...);
        CallLog::instance().record(kService, line);
    }
    template <typename Param, typename A>
    static void append(std::string& line, const A& arg) {
        using Target = std::remove_reference_t<Param>;
        // A const reference counts as input and is logged by value. Every pointer counts as
        // output, even one to const data, since the test does not look at the pointee.
        if constexpr (std::is_pointer_v<Param> || (std::is_reference_v<Param> && !std::is_const_v<Target>)) {
            line += " _";
        } else {
            calllog::appendArg(line, arg);
        }
    }
};

// The stock answer for an operation that does nothing more: true for bool, since R{} would mean
// false, an empty string for String8, a value-initialised R for other types and nothing for void.
template <typename R>
R accepted() {
    if constexpr (std::is_same_v<R, bool>) {
        return true;
    } else if constexpr (std::is_same_v<R, String8>) {
        return String8();
    } else if constexpr (!std::is_void_v<R>) {
        return R{};
    }
}

}  // namespace

// ---- PlayerState ------------------------------------------------------------

PlayerState::PlayerState() : mCountry(kBrazil) {}

void PlayerState::setTrace(std::function<void(const char*)> trace) {
    Mutex::Autolock l(mLock);
    mTrace = std::move(trace);
}

// Calls a copy of the callback with mLock released. The mutex is not recursive, so a callback that
// used this object under the lock would deadlock. deliverTo, videoStandard and saveAtvProgram
// follow the same pattern.
void PlayerState::trace(const char* line) {
    std::function<void(const char*)> t;
    {
        Mutex::Autolock l(mLock);
        t = mTrace;
    }
    if (t) t(line);
}

// Must run on the thread handling the client's call, as getCallingPid reads that thread's current
// transaction. Ignores null. A client added twice is listed twice and so gets events twice, until
// removeClient drops both entries.
void PlayerState::addClient(const sp<IPlayerImplClient>& client) {
    if (client == nullptr) return;
    pid_t pid = android::IPCThreadState::self()->getCallingPid();
    Mutex::Autolock l(mLock);
    mClients.push_back(client);
    mPidOf[IInterface::asBinder(client).get()] = pid;
}

void PlayerState::setDelivery(std::function<void(pid_t, std::function<void()>)> deliver) {
    Mutex::Autolock l(mLock);
    mDeliver = std::move(deliver);
}

// An unknown binder is delivered with pid 0. Without a delivery function send runs here, before
// the return; with one, its timing and thread are up to that function.
void PlayerState::deliverTo(const sp<IPlayerImplClient>& to, std::function<void()> send) {
    std::function<void(pid_t, std::function<void()>)> deliver;
    pid_t pid = 0;
    {
        Mutex::Autolock l(mLock);
        deliver = mDeliver;
        // A scan-end filter's binder is the client's own.
        auto it = mPidOf.find(IInterface::asBinder(to).get());
        if (it != mPidOf.end()) pid = it->second;
    }
    if (deliver)
        deliver(pid, std::move(send));
    else
        send();
}

// Compares binders rather than interface pointers, because two proxy objects may stand for the
// same remote client.
void PlayerState::removeClient(const sp<IPlayerImplClient>& client) {
    Mutex::Autolock l(mLock);
    auto same = [&](const sp<IPlayerImplClient>& c) {
        return IInterface::asBinder(c) == IInterface::asBinder(client);
    };
    mClients.erase(std::remove_if(mClients.begin(), mClients.end(), same), mClients.end());
    mPidOf.erase(IInterface::asBinder(client).get());
}

size_t PlayerState::clientCount() {
    Mutex::Autolock l(mLock);
    return mClients.size();
}

// Also prunes: clients whose binder is dead are removed from mClients. The filters wrap only the
// returned copies, so turning withholdScanEnd off restores full events on the next call.
std::vector<sp<IPlayerImplClient>> PlayerState::clients() {
    std::vector<sp<IPlayerImplClient>> alive;
    {
        Mutex::Autolock l(mLock);
        for (const auto& c : mClients) {
            if (IInterface::asBinder(c)->isBinderAlive()) alive.push_back(c);
        }
        mClients = alive;
    }
    if (withholdScanEnd) {
        for (auto& c : alive) c = new ScanEndFilter(IInterface::asBinder(c));
    }
    return alive;
}

// Each send captures its own copies of client and scan and builds its own parcel, as it may run
// after this method returns. The result counts the clients addressed, not deliveries that
// succeeded.
size_t PlayerState::postAtvAutoTuning(const stAtvEventScan& scan) {
    auto to = clients();
    for (const auto& c : to) {
        deliverTo(c, [c, scan] {
            Parcel p;
            lumo::write(eventParcel(p), scan);
            c->PostEvent_AtvAutoTuning(0, 0, p);
        });
    }
    return to.size();
}

size_t PlayerState::postDtvAutoTuning(const stDtvEventScan& scan) {
    auto to = clients();
    for (const auto& c : to) {
        deliverTo(c, [c, scan] {
            Parcel p;
            lumo::write(eventParcel(p), scan);
            p.writeInt32(scan.bIsVHF ? 1 : 0);
            p.writeString8(scan.sRFName);
            c->PostEvent_DtvAutoTuning(0, 0, p);
        });
    }
    return to.size();
}

// 48.25 MHz to 855.25 MHz in steps; the last event reports 100 percent.
void PlayerState::runAtvScan() {
    // Six events, as the loop includes total: 0, 20, 40, 60, 80 and 100 percent. The pause after
    // each makes the call block for at least 60 ms.
    const int16_t total = 5;
    for (int16_t i = 0; i <= total; ++i) {
        stAtvEventScan scan{};
        scan.u8Percent = static_cast<int8_t>(i * 100 / total);
        scan.u32FrequencyKHz = 48250 + i * 161400;
        scan.u16ScannedChannelNum = i;
        scan.u16CurScannedChannel = i;
        scan.bIsScaningEnable = i < total;
        postAtvAutoTuning(scan);
        usleep(10000);
    }
}

// UHF channels 14 to 69 in a few steps, then the end of the scan.
void PlayerState::runDtvScan() {
    constexpr uint32_t kProgress = 1;
    constexpr uint32_t kScanEnd = 8;
    const uint8_t channels[] = {14, 27, 41, 55, 69};
    uint16_t services = 0;
    for (size_t i = 0; i < std::size(channels); ++i) {
        stDtvEventScan scan{};
        scan.enScanStatus = kProgress;
        scan.u8CurrRFCh = channels[i];
        // Divides by one more than the number of channels, giving 16, 33, 50, 66 and 83, so that
        // 100 is left for the end event.
        scan.u8ScanPercentageNum = static_cast<uint8_t>((i + 1) * 100 / (std::size(channels) + 1));
        services = static_cast<uint16_t>(services + (channels[i] == 27 ? 3 : 0));
        scan.u16DTVSrvCount = services;
        scan.u16SignalQuality = 80;
        scan.u16SignalStrength = 75;
        // Channel 14 is at 473143 and each further one adds 6000, so channel 27 gives 551143.
        // getRfInfo uses the same formula; keep the two in step.
        scan.u32CurrFrequency = 473143 + (channels[i] - 14) * 6000;
        scan.sRFName = String8::format("UHF %d", channels[i]);
        postDtvAutoTuning(scan);
        usleep(10000);
    }
    stDtvEventScan end{};
    end.enScanStatus = kScanEnd;
    end.u8ScanPercentageNum = 100;
    end.u16DTVSrvCount = services;
    postDtvAutoTuning(end);
}

// failSetCountry makes the call fail and keep the old country. The value is stored without a range
// check; countryCode and videoStandard handle unknown ones.
bool PlayerState::setCountry(int32_t country) {
    if (failSetCountry) return false;
    Mutex::Autolock l(mLock);
    mCountry = country;
    return true;
}

int32_t PlayerState::country() {
    Mutex::Autolock l(mLock);
    return mCountry;
}

// From now on countryCode returns this code whatever setCountry stores. videoStandard still
// follows the stored country.
void PlayerState::overrideCountryCode(const String8& code) {
    Mutex::Autolock l(mLock);
    mCodeOverridden = true;
    mCodeOverride = code;
}

String8 PlayerState::countryCode() {
    {
        Mutex::Autolock l(mLock);
        if (mCodeOverridden) return mCodeOverride;
    }
    // country() takes mLock itself, so the block above has to release it first.
    const int32_t c = country();
    // An index outside the table gives an empty code: 52 yields BRA, while 89 and -1 are out of
    // range.
    if (c < 0 || c >= kCountries) return String8();
    return String8(kCountryCodes[c]);
}

void PlayerState::setVideoStandardSource(std::function<bool(int32_t*)> source) {
    Mutex::Autolock l(mLock);
    mVideoStandardSource = std::move(source);
}

int32_t PlayerState::videoStandard() {
    std::function<bool(int32_t*)> source;
    {
        Mutex::Autolock l(mLock);
        source = mVideoStandardSource;
    }
    int32_t standard = 0;
    // The installed source wins if it returns true; if it returns false or none is set, the
    // country decides.
    if (source && source(&standard)) return standard;
    // The case numbers are positions in kCountryCodes, so reordering that table means changing
    // them too. 55 is USA and gives kNtscM, 40 is ARG and gives kPalN, 25 is GBR and falls to the
    // default.
    switch (country()) {
        case kBrazil: return kPalM;
        case 40: case 45: case 38: return kPalN;          // Argentina, Paraguay, Uruguay
        case 53: case 54: case 55: case 34: case 56: case 51: case 35:
            return kNtscM;                                  // Americas and East Asia
        default: return kPalBghi;
    }
}

void PlayerState::setAtvProgramSaver(std::function<bool(int32_t)> saver) {
    Mutex::Autolock l(mLock);
    mAtvProgramSaver = std::move(saver);
}

bool PlayerState::saveAtvProgram(int32_t number) {
    std::function<bool(int32_t)> saver;
    {
        Mutex::Autolock l(mLock);
        saver = mAtvProgramSaver;
    }
    return saver ? saver(number) : true;
}

int64_t PlayerState::value(const char* key, int64_t fallback) {
    Mutex::Autolock l(mLock);
    auto it = mValues.find(key);
    return it != mValues.end() ? it->second : fallback;
}

// Keys can come from a peer (event types, option numbers): a bounded store.
void PlayerState::setValue(const char* key, int64_t v) {
    // When 256 keys are stored, a new key is dropped silently and later reads give its fallback,
    // while existing keys can still be changed.
    constexpr size_t kMaxValues = 256;
    Mutex::Autolock l(mLock);
    auto it = mValues.find(key);
    if (it != mValues.end()) {
        it->second = v;
    } else if (mValues.size() < kMaxValues) {
        mValues.emplace(key, v);
    }
}

// ---- PlayerDefaults -----------------------------------------------------------

#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) \
    RET PlayerDefaults::NAME PARAMS {                          \
        PlayerCall<void PARAMS>{#NAME} ARGS;                   \
        return accepted<RET>();                                \
    }
#include <playerimpl/PlayerImplOperations.def>

// ---- PlayerSession --------------------------------------------------------------

PlayerSession::PlayerSession(const sp<PlayerState>& state, const sp<IPlayerImplClient>& client)
    : mState(state), mClient(client) {}

// Takes and clears the client in one locked step, so of two calls only the first removes it and
// traces. The state is called after mLock is released, which avoids holding both locks at once.
void PlayerSession::disconnect() {
    sp<IPlayerImplClient> client;
    {
        Mutex::Autolock l(mLock);
        client = mClient;
        mClient.clear();
    }
    if (client == nullptr) return;
    mState->removeClient(client);
    mState->trace("PlayerImpl DISCONNECT");
}

bool PlayerSession::setCountry(int32_t enCountry) {
    logCall(kService, "setCountry", enCountry);
    return mState->setCountry(enCountry);
}

void PlayerSession::getCountryCode(String8& codeOut) {
    logCall(kService, "getCountryCode");
    codeOut = mState->countryCode();
}

void PlayerSession::setAntennaType(uint16_t eAntennaType) {
    logCall(kService, "setAntennaType", eAntennaType);
    mState->setValue("antenna", eAntennaType);
}

uint16_t PlayerSession::getAntennaType() {
    return static_cast<uint16_t>(mState->value("antenna", 1));  // air
}

bool PlayerSession::saveAtvProgram(int32_t currentProgramNo) {
    logCall(kService, "saveAtvProgram", currentProgramNo);
    return mState->saveAtvProgram(currentProgramNo);
}

int32_t PlayerSession::getVideoStandard() {
    logCall(kService, "getVideoStandard");
    return mState->videoStandard();
}

// The current program's picture, 16:9.
void PlayerSession::getVideoInfo(VideoInfo& infoOut) {
    logCall(kService, "getVideoInfo");
    infoOut.u16HResolution = kProgramPicture.width;
    infoOut.u16VResolution = kProgramPicture.height;
    infoOut.u32FrameRate = kProgramPicture.frameRate;
    infoOut.u8ModeIndex = 9;
    infoOut.enScanType = kProgramPicture.interlaced ? 1 : 0;
    infoOut.s32ArcDescriptionType = 0;
    infoOut.s32ArcType = 2;
    infoOut.s32AfdAspectRatio = 8;
}

void PlayerSession::getCurrentSignalInformation(ProgramSignalInfo& info) {
    logCall(kService, "getCurrentSignalInformation");
    // 27 is the channel on which runDtvScan finds its services. Quality, strength and symbol rate
    // repeat in GetDemodDVBCInfo, so a change here belongs there too.
    info.rfNumber = 27;
    info.modulationMode = 2;
    info.amMode = 0;
    info.quality = 82;
    info.strength = 76;
    info.symbolRate = 6900;
    info.networkName = String8("TV Lumo Brasil");
}

void PlayerSession::getRfInfo(int32_t /*rfSignalInfoType*/, int32_t rfChNo, RfInfo& rfInfo) {
    rfInfo.rfPhyNum = static_cast<int16_t>(rfChNo);
    // Only channels 14 to 69 get a frequency; the rest report 0. isVHF covers 2 to 13.
    const bool uhf = rfChNo >= 14 && rfChNo <= 69;
    rfInfo.frequency = uhf ? 473143 + (rfChNo - 14) * 6000 : 0;
    rfInfo.isVHF = rfChNo >= 2 && rfChNo < 14;
    rfInfo.rfName = String8::format("UHF %d", rfChNo);
}

int32_t PlayerSession::getDtvRouteCount() { return 2; }

void PlayerSession::setCcMode(uint8_t u8mode) {
    logCall(kService, "setCcMode", u8mode);
    mState->setValue("ccMode", u8mode);
}

uint8_t PlayerSession::getCcMode() { return static_cast<uint8_t>(mState->value("ccMode")); }

// One Portuguese stereo track.
void PlayerSession::getAudioInfo(DtvAudioInfo& audioInfoOut) {
    audioInfoOut.audLangNum = 1;
    audioInfoOut.currentAudioIndex = 0;
    audioInfoOut.currentChannelMode = 0;
    // Just entry 0 is filled, matching audLangNum of 1; the other entries keep what the caller had
    // in them.
    AudioInfo& a = audioInfoOut.audInfo[0];
    a.audPid = 0x111;
    a.audType = 1;
    a.isoLangInfo.isoLangInfo[0] = 'p';
    a.isoLangInfo.isoLangInfo[1] = 'o';
    a.isoLangInfo.isoLangInfo[2] = 'r';
    a.isoLangInfo.u8IsValid = true;
}

void PlayerSession::getAudioInfo_ex(DtvAudioInfo& audioInfoOut) { getAudioInfo(audioInfoOut); }

void PlayerSession::getLanguageCode(String8& codeOut) { codeOut = String8("por"); }

bool PlayerSession::getNitFrequencyByDtvRegion(int32_t /*eRegion*/, uint32_t& u32NITFreq,
                                               uint32_t& u32NITFreq2) {
    // The same values getRfInfo gives for channels 14 and 15.
    u32NITFreq = 473143;
    u32NITFreq2 = 479143;
    return true;
}

int32_t PlayerSession::getChinaDvbcRegion() {
    return static_cast<int32_t>(mState->value("chinaDvbcRegion"));
}

void PlayerSession::setChinaDvbcRegion(int32_t eRegion) {
    mState->setValue("chinaDvbcRegion", eRegion);
}

void PlayerSession::setUserLocationCode(uint32_t u32UserLocationCode) {
    mState->setValue("userLocationCode", u32UserLocationCode);
}

uint32_t PlayerSession::getUserLocationCode() {
    return static_cast<uint32_t>(mState->value("userLocationCode"));
}

// Enabled until disableGigna stores 0, because the fallback is 1. The flag is in the shared state,
// so one session's change shows in all.
bool PlayerSession::isGingaEnabled() { return mState->value("ginga", 1) != 0; }

bool PlayerSession::enableGinga() {
    mState->setValue("ginga", 1);
    return true;
}

bool PlayerSession::disableGigna() {
    mState->setValue("ginga", 0);
    return true;
}

// Each event type gets its own key in the bounded store, so type 7 is kept under event7 and
// getCurrentEventStatus must build the same name.
void PlayerSession::setCurrentEventStatus(uint32_t EventType, bool Flag) {
    mState->setValue(String8::format("event%u", EventType).c_str(), Flag ? 1 : 0);
}

int32_t PlayerSession::getCurrentEventStatus(uint32_t EventType) {
    return static_cast<int32_t>(mState->value(String8::format("event%u", EventType).c_str()));
}

// The zones below the root, the regions below a zone; no cities listed.
int32_t PlayerSession::getEWBSInfo(int32_t enAreaCode, EN_EWBS_MENU_NAME_LUMO& sMenuName,
                                   std::vector<EN_EWBS_AREA_CODE_LUMO>& AreaCodeList) {
    if (enAreaCode == E_LUMO_ROOT_PH_MENU) {
        sMenuName = E_EWBS_LUMO_MENU_ZONE;
        AreaCodeList = {E_EWBS_LUMO_PH_NW_LUZON, E_EWBS_LUMO_PH_NW_VISAYAS,
                        E_EWBS_LUMO_PH_NW_MINDANAO};
        return E_EWBS_LUMO_FUN_OK;
    }
    if (enAreaCode == E_EWBS_LUMO_PH_NW_VISAYAS) {
        sMenuName = E_EWBS_LUMO_MENU_REGION;
        AreaCodeList = {E_EWBS_LUMO_PH_REGION_REGION_6, E_EWBS_LUMO_PH_REGION_REGION_7,
                        E_EWBS_LUMO_PH_REGION_REGION_8};
        return E_EWBS_LUMO_FUN_OK;
    }
    // Any other code, including the two zones without listed regions, ends here with sMenuName and
    // AreaCodeList untouched, so callers must look at the result first.
    return E_EWBS_LUMO_FUN_NO_NEXT_SECTION;
}

int32_t PlayerSession::setEWBSOpInfo(int32_t enOP, int32_t Value) {
    mState->setValue(String8::format("ewbs%d", enOP).c_str(), Value);
    return E_EWBS_LUMO_FUN_OK;
}

int32_t PlayerSession::getEWBSOpInfo(int32_t enOP, int32_t& Value) {
    Value = static_cast<int32_t>(mState->value(String8::format("ewbs%d", enOP).c_str()));
    return E_EWBS_LUMO_FUN_OK;
}

// No alert in progress.
bool PlayerSession::getEASInProgress(MwAtscEasInfo* stEAS) {
    if (stEAS != nullptr) *stEAS = MwAtscEasInfo{};
    return false;
}

bool PlayerSession::getEasProgressSatus() { return false; }

String8 PlayerSession::getCurrentRatingInformation() { return String8("L"); }

bool PlayerSession::getDTVDemodVersion(Dtv_Demod_Type eDemodType,
                                       Dtv_Demod_Version* tDemodVersion) {
    if (tDemodVersion == nullptr || eDemodType >= E_DEMOD_MAX) return false;
    *tDemodVersion = Dtv_Demod_Version{};
    // The letters are copied without a terminator; the reset above left zeros in whatever follows
    // them in the field.
    std::memcpy(tDemodVersion->name, "ISDB", 4);
    tDemodVersion->version[0] = 2;
    tDemodVersion->version[1] = 1;
    tDemodVersion->build[0] = 0x34;
    tDemodVersion->build[1] = 0x12;
    std::memcpy(tDemodVersion->changelist, "0c1a2b3d", 8);
    return true;
}

bool PlayerSession::GetDemodDVBTInfo(Dtv_Demod_DVBT_info* info) {
    if (info == nullptr) return false;
    *info = Dtv_Demod_DVBT_info{};
    info->u16Version = 0x0102;
    info->u16DemodState = 1;  // locked
    info->SfoValue = 0.25f;
    info->TotalCfo = -1.5f;
    info->u16ChannelLength = 64;
    info->u8Fft = 2;
    info->u8Constel = 2;
    info->u8Gi = 1;
    return true;
}

bool PlayerSession::GetDemodDVBCInfo(Dtv_Demod_DVBC_info* info) {
    if (info == nullptr) return false;
    *info = Dtv_Demod_DVBC_info{};
    info->u16Version = 0x0102;
    info->u16SymbolRate = 6900;
    info->eQamMode = 4;
    info->u32IFFreq = 5000;
    info->eLockStatus = 1;
    info->u16Strength = 76;
    info->u16Quality = 82;
    info->u16SymbolRateHal = 6900;
    return true;
}

// A small test card: the channel number's colour in every word.
bool PlayerSession::getChannelLogoARGB(uint32_t* pU32ImageData, uint32_t U32UncompressedBufLen,
                                       uint32_t& U32ImageWidth, uint32_t& U32ImageHeight) {
    for (uint32_t i = 0; i < U32UncompressedBufLen; ++i) pU32ImageData[i] = 0xFF2060A0u;
    U32ImageWidth = 64;
    U32ImageHeight = U32UncompressedBufLen / 64;
    return true;
}

bool PlayerSession::setLcnOnOff(bool bOn) {
    mState->setValue("lcn", bOn ? 1 : 0);
    return true;
}

// On until setLcnOnOff stores 0. A null pointer skips the write but still returns true, as in
// getHbbTVOnOff and getCurrentVChipBlockStatus.
bool PlayerSession::getLcnOnOff(bool* pbOn) {
    if (pbOn != nullptr) *pbOn = mState->value("lcn", 1) != 0;
    return true;
}

bool PlayerSession::setHbbTVOnOff(bool bOn) {
    mState->setValue("hbbtv", bOn ? 1 : 0);
    return true;
}

bool PlayerSession::getHbbTVOnOff(bool* pbOn) {
    if (pbOn != nullptr) *pbOn = mState->value("hbbtv") != 0;
    return true;
}

bool PlayerSession::getCurrentVChipBlockStatus(bool* IsLock) {
    if (IsLock != nullptr) *IsLock = false;
    return true;
}

int32_t PlayerSession::getCurrentSatelliteCount() { return 1; }

bool PlayerSession::getSatelliteInfo(int32_t index, Dtv_DVBS_Satellite_Info& info) {
    // Index 0 is the only one, in line with the count of 1 from getCurrentSatelliteCount; raise
    // both together. info is left alone on failure.
    if (index != 0) return false;
    info.sSatName = String8("StarOne C2");
    info.u16LoLOF = 5150;
    info.u16HiLOF = 5150;
    info.u16Angle = 700;
    info.u16NumberOfTP = 12;
    info.u8SatID = 1;
    return true;
}

// The reply holds the request's own payload, as does that of getGingaApps, getRrtInformation and
// getVChipRatingInfo, so these four depend on echo's handling of the read position.
bool PlayerSession::getEWSInfo(const Parcel& request, Parcel* reply) {
    echo(request, reply);
    return true;
}

void PlayerSession::getGingaApps(const Parcel& request, Parcel* reply) { echo(request, reply); }

android::status_t PlayerSession::getRrtInformation(const Parcel& request, Parcel* reply) {
    echo(request, reply);
    return android::NO_ERROR;
}

android::status_t PlayerSession::getVChipRatingInfo(const Parcel& request, Parcel* reply) {
    echo(request, reply);
    return android::NO_ERROR;
}

// ---- PlayerService --------------------------------------------------------------

PlayerService::PlayerService() : mState(new PlayerState()) {}

// The client is registered during the incoming call, while its pid can still be read. A null
// client gets a session too, but is not added for events.
sp<android::IPlayerImpl> PlayerService::connect(const sp<IPlayerImplClient>& client) {
    mState->addClient(client);
    mState->trace("PlayerImpl CONNECT");
    return new PlayerSession(mState, client);
}

}  // namespace tvsim
