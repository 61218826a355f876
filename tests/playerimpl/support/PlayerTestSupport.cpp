/*
 * Records what reaches a player service and plays back answers that a test has set beforehand.
 * Each hand-written operation stores an OpCall under mLock, then fills its out-values from
 * outInts, bytes or passThrough and derives its return value from result. These scripted fields
 * are not covered by the lock, so set them before making the call that reads them. Around this sit
 * a connection service that creates one player per accepted client, a relay that copies the raw
 * bytes of each transaction, and a finder hook that makes the service discoverable by name.
 */
#include "PlayerTestSupport.h"

#include <cstring>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>

namespace player::test {

using namespace android;

// ---- FakePlayer -------------------------------------------------------------

void FakePlayer::record(OpCall call) {
    std::lock_guard<std::mutex> l(mLock);
    mCalls.push_back(std::move(call));
}

// Returns a copy made under the lock, so a test can walk it while further calls are being
// recorded.
std::vector<OpCall> FakePlayer::calls() const {
    std::lock_guard<std::mutex> l(mLock);
    return mCalls;
}

// On an empty list this marks the test as failed but does not stop it; the caller goes on with an
// empty OpCall.
OpCall FakePlayer::lastCall() const {
    std::lock_guard<std::mutex> l(mLock);
    if (mCalls.empty()) {
        ADD_FAILURE() << "the service saw no operation";
        return {};
    }
    return mCalls.back();
}

// Forgets only the calls. The scripted results, fillers, caption and bytes stay as they were.
void FakePlayer::clear() {
    std::lock_guard<std::mutex> l(mLock);
    mCalls.clear();
}

void FakePlayer::disconnect() { record({"disconnect", {}, {}}); }

bool FakePlayer::setHDMIGPIO(int32_t* u16GPIO) {
    // Reads exactly four words, so the pointer must refer to at least that many.
    record({"setHDMIGPIO", {u16GPIO[0], u16GPIO[1], u16GPIO[2], u16GPIO[3]}, {}});
    return result != 0;
}

bool FakePlayer::drawPreviewCC(DTV_stCaptionSettingOption_Type* pccOpt) {
    // The block is too large for the call's integer list, so it is kept whole in caption and the
    // recorded call carries just the name.
    caption = *pccOpt;
    record({"drawPreviewCC", {}, {}});
    return result != 0;
}

bool FakePlayer::getEWSInfo(const Parcel& request, Parcel* reply) {
    // dataAvail() counts the bytes not yet read. It is taken before passThrough runs, because
    // reading the request there would lower it.
    record({"getEWSInfo", {static_cast<int64_t>(request.dataAvail())}, {}});
    if (passThrough) passThrough(request, reply);
    return result != 0;
}

bool FakePlayer::processKey(uint32_t keycode, bool bPressed) {
    // Both values are widened to int64_t: key 4294967295 pressed is recorded as {4294967295, 1}.
    record({"processKey", {keycode, bPressed}, {}});
    return result != 0;
}

void FakePlayer::getGingaApps(const Parcel& request, Parcel* reply) {
    record({"getGingaApps", {static_cast<int64_t>(request.dataAvail())}, {}});
    if (passThrough) passThrough(request, reply);
}

bool FakePlayer::getChannelLogoARGB(uint32_t* pU32ImageData, uint32_t U32UncompressedBufLen,
                                    uint32_t& U32ImageWidth, uint32_t& U32ImageHeight) {
    record({"getChannelLogoARGB", {U32UncompressedBufLen}, {}});
    // Every word differs, from 0xA0000000 at index 0 to 0xA000007F at index 127, so a shifted or
    // shortened copy shows. The buffer is filled even when result is 0.
    for (uint32_t i = 0; i < U32UncompressedBufLen; ++i) pU32ImageData[i] = 0xA0000000u + i;
    // Missing entries count as 0: outInts of {64} gives width 64 and height 0.
    U32ImageWidth = outInts.size() > 0 ? static_cast<uint32_t>(outInts[0]) : 0;
    U32ImageHeight = outInts.size() > 1 ? static_cast<uint32_t>(outInts[1]) : 0;
    return result != 0;
}

int32_t FakePlayer::getEWBSInfo(int32_t enAreaCode, EN_EWBS_MENU_NAME_LUMO& sMenuName,
                                std::vector<EN_EWBS_AREA_CODE_LUMO>& AreaCodeList) {
    // The list size is recorded before the loop below appends to it, so it shows what the caller's
    // list held on arrival.
    record({"getEWBSInfo", {enAreaCode, static_cast<int64_t>(AreaCodeList.size())}, {}});
    sMenuName = E_EWBS_LUMO_MENU_REGION;
    for (int64_t v : outInts) AreaCodeList.push_back(static_cast<EN_EWBS_AREA_CODE_LUMO>(v));
    return static_cast<int32_t>(result);
}

bool FakePlayer::setAudioMute(uint8_t eAudioMuteType, uint32_t eKapiSrcType) {
    record({"setAudioMute", {eAudioMuteType, eKapiSrcType}, {}});
    return result != 0;
}

status_t FakePlayer::getRrtInformation(const Parcel& request, Parcel* reply) {
    record({"getRrtInformation", {static_cast<int64_t>(request.dataAvail())}, {}});
    if (passThrough) passThrough(request, reply);
    // Here result is passed on as the status itself, so 0 means OK, whereas in the bool operations
    // 0 means false.
    return static_cast<status_t>(result);
}

bool FakePlayer::getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth, uint32_t& u32imageHeight) {
    // Width and height are recorded as they came in, before the lines below overwrite them.
    record({"getLogoData", {u32imageWidth, u32imageHeight}, {}});
    // The copy stops at the shorter of bytes and kDtvLogoDataSize. With fewer bytes the rest of
    // u8Data is left untouched.
    std::memcpy(u8Data, bytes.data(), std::min(bytes.size(), kDtvLogoDataSize));
    u32imageWidth = outInts.size() > 0 ? static_cast<uint32_t>(outInts[0]) : 0;
    u32imageHeight = outInts.size() > 1 ? static_cast<uint32_t>(outInts[1]) : 0;
    return result != 0;
}

status_t FakePlayer::getVChipRatingInfo(const Parcel& request, Parcel* reply) {
    record({"getVChipRatingInfo", {static_cast<int64_t>(request.dataAvail())}, {}});
    if (passThrough) passThrough(request, reply);
    return static_cast<status_t>(result);
}

namespace {
// Flattens the record into one list, with the lead values first and then twenty fields in this
// fixed order, which expected lists must match. For updateSatelliteInfo(3, info), ints[0] is 3 and
// ints[1] is u16LoLOF; addSatelliteInfo has no lead, so u16LoLOF is ints[0].
OpCall satelliteCall(const char* op, std::vector<int64_t> lead, const Dtv_DVBS_Satellite_Info& s) {
    OpCall c{op, std::move(lead), {s.sSatName.c_str()}};
    for (int64_t v : {int64_t{s.u16LoLOF}, int64_t{s.u16HiLOF}, int64_t{s.eLNBType},
                      int64_t{s.eLNBTypeReal}, int64_t{s.eDiseqcLevel}, int64_t{s.eToneburstType},
                      int64_t{s.eSwt10Port}, int64_t{s.eSwt11Port}, int64_t{s.e22KOnOff},
                      int64_t{s.eLNBPwrOnOff}, int64_t{s.e0V12VOnOff}, int64_t{s.u8Position},
                      int64_t{s.u16Angle}, int64_t{s.u16NumberOfTP}, int64_t{s.u8SatID},
                      int64_t{s.u8ChannelId}, int64_t{s.u16IFreq}, int64_t{s.bMDU},
                      int64_t{s.u8PasswordPIN}, int64_t{s.u8SingleCableLNBIdx}}) {
        c.ints.push_back(v);
    }
    return c;
}

// Works like satelliteCall but has six fields and no string. The frequency is at ints[2] after the
// two lead numbers of updateTransponderInfo, and at ints[1] for addTransponderInfo.
OpCall transponderCall(const char* op, std::vector<int64_t> lead,
                       const Dtv_DVBS_Transponder_Info& t) {
    OpCall c{op, std::move(lead), {}};
    for (int64_t v : {int64_t{t.u32Frequency}, int64_t{t.u16SymbolRate}, int64_t{t.bPolarity},
                      int64_t{t.u8SatID}, int64_t{t.u8RF}, int64_t{t.u16TpID}}) {
        c.ints.push_back(v);
    }
    return c;
}
}  // namespace

bool FakePlayer::updateSatelliteInfo(int32_t satelliteNumber, Dtv_DVBS_Satellite_Info& info) {
    record(satelliteCall("updateSatelliteInfo", {satelliteNumber}, info));
    return result != 0;
}

bool FakePlayer::updateTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber,
                                       Dtv_DVBS_Transponder_Info& info) {
    record(transponderCall("updateTransponderInfo", {satelliteNumber, transponderNumber}, info));
    return result != 0;
}

bool FakePlayer::addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) {
    record(satelliteCall("addSatelliteInfo", {}, info));
    return result != 0;
}

bool FakePlayer::addTransponderInfo(int32_t satelliteNumber, Dtv_DVBS_Transponder_Info& info) {
    record(transponderCall("addTransponderInfo", {satelliteNumber}, info));
    return result != 0;
}

bool FakePlayer::hbbtvKeyHandler(uint32_t keycode) {
    record({"hbbtvKeyHandler", {keycode}, {}});
    return result != 0;
}

void FakePlayer::getAllBISSProgramInfo(Parcel* reply) {
    record({"getAllBISSProgramInfo", {}, {}});
    // This operation has no request, so an empty parcel fills that argument of passThrough.
    Parcel none;
    if (passThrough) passThrough(none, reply);
}

bool FakePlayer::setProgramBISSKeyByNumber(uint16_t u16ProgNumber, uint8_t u8ProgType,
                                           const uint8_t* pu8BISSKey, uint8_t u8BISSKeyLen) {
    record({"setProgramBISSKeyByNumber", {u16ProgNumber, u8ProgType, u8BISSKeyLen}, {}});
    // Replaces the contents of bytes, which getLogoData also reads, so a logo set earlier has to
    // be set again after this call.
    bytes.assign(pu8BISSKey, pu8BISSKey + u8BISSKeyLen);
    return result != 0;
}

// ---- FakePlayerService ----------------------------------------------------

sp<IPlayerImpl> FakePlayerService::connect(const sp<IPlayerImplClient>& client) {
    // The client is kept even when the connection is refused, so clients can be longer than
    // players. The lists players and remotes grow together, and the same index in both belongs to
    // one connection.
    clients.push_back(client);
    if (!handOut) return nullptr;
    sp<FakePlayer> player = new FakePlayer();
    sp<lumo::test::RemoteStandIn> remote = new lumo::test::RemoteStandIn(player);
    players.push_back(player);
    remotes.push_back(remote);
    return interface_cast<IPlayerImpl>(remote);
}

// ---- RelayBinder ----------------------------------------------------------

RelayBinder::RelayBinder(const sp<IBinder>& target) : mTarget(target) {}

// Answers with the target's descriptor, so the relay identifies itself as the interface it
// forwards to.
const String16& RelayBinder::getInterfaceDescriptor() const {
    return mTarget->getInterfaceDescriptor();
}

namespace {
std::vector<uint8_t> bytesOf(const Parcel& p) {
    // Copies from the start of the parcel, whatever its current read position.
    return std::vector<uint8_t>(p.data(), p.data() + p.dataSize());
}
}  // namespace

status_t RelayBinder::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                 uint32_t flags) {
    Exchange e;
    e.code = code;
    // The request is copied before forwarding and the reply after it. The lock is taken only once
    // the target has answered, so a nested or parallel transaction is not held up by it.
    e.request = bytesOf(data);
    e.status = mTarget->transact(code, data, reply, flags);
    // A transaction may come without a reply parcel; the stored reply is then empty.
    if (reply != nullptr) e.reply = bytesOf(*reply);
    std::lock_guard<std::mutex> l(mLock);
    mExchanges.push_back(std::move(e));
    return mExchanges.back().status;
}

std::vector<RelayBinder::Exchange> RelayBinder::exchanges() const {
    std::lock_guard<std::mutex> l(mLock);
    return mExchanges;
}

RelayBinder::Exchange RelayBinder::last() const {
    std::lock_guard<std::mutex> l(mLock);
    if (mExchanges.empty()) {
        ADD_FAILURE() << "no transaction passed the relay";
        return {};
    }
    return mExchanges.back();
}

std::vector<int32_t> wordsOf(const std::vector<uint8_t>& bytes, size_t fromByte) {
    std::vector<int32_t> words;
    // Ten bytes from offset 0 give two words, and an offset at or past the end gives none. Passing
    // playerTokenSize() as the offset skips the token and starts at the arguments.
    for (size_t i = fromByte; i + 4 <= bytes.size(); i += 4) {
        int32_t w;
        // Copied bytewise because the offset need not be aligned for an int32_t.
        std::memcpy(&w, bytes.data() + i, 4);
        words.push_back(w);
    }
    return words;
}

size_t playerTokenSize() {
    // Measured by writing a real token, so the result follows whatever header the platform's
    // Parcel puts in front.
    Parcel p;
    p.writeInterfaceToken(IPlayerImpl::descriptor);
    return p.dataSize();
}

// Each member is built from the one before, so the declaration order in the struct matters.
// Creating the proxy directly keeps the caller in this process from being given the local object,
// which would bypass the relay.
RelayedPlayer::RelayedPlayer()
    : service(new FakePlayer()),
      relay(new RelayBinder(service)),
      proxy(new BpPlayerImpl(relay)) {}

// ---- PublishedPlayerService -------------------------------------------------

PublishedPlayerService::PublishedPlayerService()
    : service(new FakePlayerService()), published(new lumo::test::RemoteStandIn(service)) {
    // The lambda holds this object's address, so the destructor has to remove it. It reads publish
    // at each lookup, so a test can hide or show the service midway; lookups also counts refused
    // and unrelated names.
    lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
        ++lookups;
        if (name != String16("tarvo.PlayerImpl") || !publish) return nullptr;
        return published;
    });
}

PublishedPlayerService::~PublishedPlayerService() {
    published->kill();
    for (auto& r : service->remotes) r->kill();
    lumo::setServiceFinder(nullptr);
}

}  // namespace player::test
