/*
 * Carries the player interface over binder: the proxy packs a method call into one transaction,
 * and the stub unpacks it and calls the same virtual method on the service. The operation list
 * PlayerImplOperations.def is included twice under different macros, so a GEN line yields both the
 * proxy body and the stub case. An OWN line has a hand-written pair instead, a BpPlayerImpl method
 * and a serve_ method. Both halves of a pair must handle the same fields in the same order and
 * width, because a parcel does not describe its contents. Typed replies carry the output values
 * first and the result last.
 */
#include <playerimpl/IPlayerImpl.h>

#include <algorithm>
#include <vector>

#include <common/LumoWire.h>
#include <playerimpl/PlayerImplWire.h>

#include "PlayerCall.h"

namespace android {

namespace {
// Transaction codes; 27, 42-45, 47 and 48 have no operation.
enum {
    // These numbers are what travels between client and service. A peer built with another
    // numbering would reach a different operation, so existing values must stay put.
    DISCONNECT = 1,
    TVPLAYER_AUTO_TUNE = 2,
    TVPLAYER_CLOSE_TTX = 3,
    TVPLAYER_FINISH_CC = 4,
    TVPLAYER_GET_ASPECT_RATIO = 5,
    TVPLAYER_GET_PHASE_RANGE = 6,
    TVPLAYER_GET_VIDEO_INFO = 7,
    TVPLAYER_GET_VIDEO_STANDARD = 8,
    TVPLAYER_GET_VIDEO_STANDARD_DETECTSTATE = 9,
    TVPLAYER_IS_CC_EXIST = 10,
    TVPLAYER_IS_HDMI_MODE = 11,
    TVPLAYER_IS_SIGNAL_STABLE = 12,
    TVPLAYER_IS_TTX_CHANNEL = 13,
    TVPLAYER_IS_TTX_CLOCK_ENABLE = 14,
    TVPLAYER_IS_TTX_DISPLAYED = 15,
    TVPLAYER_IS_TTX_SUBTITLE_CHANNEL = 16,
    TVPLAYER_OPEN_TTX = 17,
    TVPLAYER_SEND_TTX_COMMAND = 18,
    TVPLAYER_SET_H_POSITION = 19,
    TVPLAYER_SET_PHASE = 20,
    TVPLAYER_SET_SIZE = 21,
    TVPLAYER_SET_V_POSITION = 22,
    TVPLAYER_START_NORMAL_CC = 23,
    TVPLAYER_SETMIRROR = 24,
    TVPLAYER_DISABLEAUTOSCARTOUT = 25,
    TVPLAYER_ENABLEAUTOSCARTOUT = 26,
    TVPLAYER_GENERATEZELTTIMING = 27,
    TVPLAYER_SEND_MHEG5_CMD = 28,
    TVPLAYER_SEND_MHEG5_ICS_CMD = 29,
    TVPLAYER_INITOFFINEDRIVER = 30,
    TVPLAYER_DETECTINPUTSOURCE = 31,
    TVPLAYER_SETHDMIGPIO = 32,
    ATV_DISABLE_AFT = 33,
    ATV_ENABLE_AFT = 34,
    ATV_INIT_ATV_VIF = 35,
    ATV_IS_AFT_ENABLE = 36,
    ATV_SAVE_PROG = 37,
    ATV_SET_CHANNEL_CHANGE_FREEZE_IMAGE = 38,
    ATV_START_AUTO_STANDARD_DETECTION = 39,
    ATV_FORCE_VIDEO_STANDARD = 40,
    DTV_GET_AUDIO_INFO = 41,
    DTV_GET_CHANNEL_MANAGER = 42,
    DTV_GET_CI_MANAGER = 43,
    DTV_GET_EPG_MANAGER = 44,
    DTV_GET_OSD_MANAGER = 45,
    DTV_GET_RF_INFO = 46,
    DTV_GET_SCAN_MANAGER = 47,
    DTV_GET_SUBTITLE_MANAGER = 48,
    DTV_PLAY_CURRENT_PROGRAM = 49,
    DTV_SET_MANUALTUNE_BY_FREQ = 50,
    DTV_SET_MANUALTUNE_BY_RF = 51,
    DTV_SWITCH_AUDIO_TRACK = 52,
    DTV_SET_AUDIO_MODE = 53,
    DVB_GET_CURRENT_MUXINFO = 54,
    DVB_GET_DTV_ROUNTCOUNT = 55,
    DVB_MUXINFO_BY_PROGRAMNUMBER = 56,
    DVB_SET_DTV_ROUNTE = 57,
    DVB_SET_FAVORITE_REGION = 58,
    DVB_SWITCH_DTV_ROUNTE = 59,
    DVB_UNLOCK_CHANNEL = 60,
    DVB_GET_COUNTRYCODE = 61,
    DVB_SET_COUNTRY = 62,
    DVB_SET_PARENTAL = 63,
    DVB_GET_LANGUAGECODE = 64,
    DVB_ENABLE_AUTOCLOCK = 65,
    DVB_DISABLE_AUTOCLOCK = 66,
    DVB_SET_TIMEZONE = 67,
    TVPLAYER_GETMHEG5PFGCONTENT = 68,
    PLATER_SET_DEBUGMODE = 69,
    DVB_GET_CURRENT_SIGNAL_INFORMATION = 70,
    DVB_GET_NIT_FREQ_BY_DTV_REGION = 71,
    DVB_GET_CHINA_DVBC_REGION = 72,
    DVB_SET_CHINA_DVBC_REGION = 73,
    ISDB_AUTO_START_APPLICATION = 74,
    ISDB_START_APPLICATION = 75,
    ISDB_STOP_APPLICATION = 76,
    ISDB_ENABLE_GINGA = 77,
    ISDB_DISABLE_GINGA = 78,
    ISDB_IS_GINGA_ENABLED = 79,
    ISDB_IS_GINGA_RUNNING = 80,
    ISDB_PROCESS_KEY = 81,
    ATSC_SET_VCHIP_GUIDELINE = 82,
    ATSC_GET_VCHIP_BLOCK_STATUS = 83,
    ATSC_ENTER_PASS_TO_UNLOCK_UNRATED_BY_USER = 84,
    ATSC_GET_CURRNET_RATING_INFORMATION = 85,
    ATSC_SET_AUDIO_MUTE = 86,
    ATSC_ENTER_PASS_TO_UNLOCK_BY_USER = 87,
    ATSC_GET_RRT_INFORMATION = 88,
    ATSC_SET_ANTENNATYPE = 89,
    DTV_GET_DEMOD_VERSION = 90,
    ISDB_GET_ANTENNA_TYPE = 91,
    TVPLAYER_SET_CC_MODE = 92,
    TVPLAYER_GET_CC_MODE = 93,
    TVPLAYER_OPEN_PAT = 94,
    TVPLAYER_GET_STATUS = 95,
    TVPLAYER_EXIT_PREVIEW_CC = 96,
    TVPLAYER_CREAT_PREVIEW_CC_WINDOW = 97,
    TVPLAYER_DRAW_PREVIEW_CC = 98,
    TVPLAYER_SET_AUTO_SYNC = 99,
    TVPLAYER_GET_AIRCHANNEL_TYPE = 100,
    ISDB_GET_APPLICATION_LIST = 101,
    ISDB_SET_CURRENT_EVENT_STATUS = 102,
    ISDB_GET_CURRENT_EVENT_STATUS = 103,
    DTV_GET_DEMOD_DVBT_INFO = 104,
    DTV_GET_DEMOD_DVBC_INFO = 105,
    ISDB_GET_DTV_LOGO_DATA = 106,
    ATSC_GET_VCHIP_RATING = 107,
    ATSC_SET_EAS_PROGRESS_DONE = 108,
    ATSC_GET_EAS_PROGRESS_SATUS = 109,
    ATSC_SET_EAS_AUDIOO_DESIRED = 110,
    ATSC_GET_EAS_IN_PROGRESS = 111,
    DTV_CHANGE_MANUALSCAN_RF = 112,
    TVPLAYER_SEND_MHEG5_IS_MHEG5_RUNNING = 113,
    DVBS_GET_CURRENT_SATELLITE_COUNT = 114,
    DVBS_GET_SATELLITE_INFO = 115,
    DVBS_GET_CURRENT_SATELLITE_NUMBER = 116,
    DVBS_SET_CURRENT_SATELLITE_NUMBER = 117,
    DVBS_GET_TRANSPONDER_COUNT = 118,
    DVBS_GET_CURRENT_TRANSPONDER_NUMBER = 119,
    DVBS_SET_CURRENT_TRANSPONDER_NUMBER = 120,
    DVBS_GET_TRANSPONDER_INFO = 121,
    DVBS_UPDATE_SATELLITE_INFO = 122,
    DVBS_UPDATE_TRANSPONDER_INFO = 123,
    DVBS_ADD_SATELLITE_INFO = 124,
    DVBS_ADD_TRANSPONDER_INFO = 125,
    DVBS_DELETE_SATELLITE_INFO = 126,
    DVBS_DELETE_TRANSPONDER_INFO = 127,
    DVBS_VERIFY_SLOT_FREQUENCY = 128,
    DVBS_SET_DISH_LNB_POWER_MODE = 129,
    DVBS_SET_DISH_22K_MODE = 130,
    DVBS_SET_DISH_TONEBURST_MODE = 131,
    DVBS_SET_DISEQC_SWITCHPORT = 132,
    DVBS_SEND_DISEQC_MOTOR_CMD = 133,
    DVBS_GET_USER_LOCATION_COUNT = 134,
    DVBS_GET_USER_LOCATION_INFO = 135,
    DVB_IS_HBBTV_ENABLED = 136,
    DVB_IS_ANY_HBBTV_APP_RUNNING = 137,
    DVB_HBBTV_KEY_HANDLER = 138,
    DVB_SET_COOKIES_ENABLED_ATTRIBUTE = 139,
    DVB_CHANGE_SETTING = 140,
    DVB_REARRANGE_NUMBER = 141,
    DVB_SET_AUTO_UPDATE_DISABLE = 142,
    ISDB_GETCHANNELLOGOARGB = 143,
    DVB_SET_HBBTV_ON_OFF = 144,
    DVB_GET_HBBTV_ON_OFF = 145,
    DVBS_SET_PROGRAM_SORT_TYPE = 146,
    TVPLAYER_GET_HDMI_EDID_VERSION_BY_SOURCE = 147,
    TVPLAYER_SET_HDMI_EDID_VERSION_BY_SOURCE = 148,
    DVB_SET_USER_LOCATIONCODE = 149,
    DVB_GET_USER_LOCATIONCODE = 150,
    DTV_GET_EWS_INFO = 151,
    TVPLAYER_SET_TTX_LANGUAGEGROUP = 152,
    ATSC_RESET_RRT_INFORMATION = 153,
    DVB_CHANGE_TUNING_FREQUENCY = 154,
    DTV_GET_AUDIO_INFO_EX = 155,
    ISDB_GET_EWBSINFO = 156,
    ISDB_SET_EWBSOPINFO = 157,
    ISDB_GET_EWBSOPINFO = 158,
    DVB_SET_DYNAMICRESCAN_OFF = 159,
    BISS_GET_ALL_BISS_PROGRAM_INFO = 160,
    BISS_SET_PROGRAM_BISS_KEY_BY_NUMBER = 161,
    BISS_CLEAR_PROGRAM_BISS_KEY_BY_NUMBER = 162,
    TVPLAYER_SET_REG_STATUS = 163,
    TVPLAYER_SET_LCN_ONOFF = 164,
    TVPLAYER_GET_LCN_ONOFF = 165,
};
}  // namespace

// Defines the descriptor that the proxy writes as the request token and the stub compares, so both
// ends need the same string.
IMPLEMENT_META_INTERFACE(PlayerImpl, "tarvo.IPlayerImpl");

// ---- proxy ----------------------------------------------------------------

BpPlayerImpl::BpPlayerImpl(const sp<IBinder>& impl) : BpInterface<IPlayerImpl>(impl) {}

// Not in the operation list, so both halves are written by hand: this call and the first case in
// onTransact. It sends no arguments and reads no result.
void BpPlayerImpl::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

// WIRE is pasted into the macro name to pick the expansion: GEN selects PLAYER_PROXY_GEN, OWN
// selects PLAYER_PROXY_OWN. DEFAULT is not used on this side.
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) PLAYER_PROXY_##WIRE(RET, NAME, PARAMS, ARGS, CODE)
// PARAMS and ARGS arrive with their parentheses, so ARGS of (a, b) becomes
// std::forward_as_tuple(a, b). The tuple holds references to the method's own parameters, which
// live until the call returns. The member pointer supplies the signature that the stub also uses.
#define PLAYER_PROXY_GEN(RET, NAME, PARAMS, ARGS, CODE) \
    RET BpPlayerImpl::NAME PARAMS { return playercall::call(remote(), CODE, &IPlayerImpl::NAME, std::forward_as_tuple ARGS); }
// Expands to nothing because the bodies of OWN operations follow by hand. A new OWN line therefore
// needs a method here and a serve_ method in the stub.
#define PLAYER_PROXY_OWN(RET, NAME, PARAMS, ARGS, CODE)
#include <playerimpl/PlayerImplOperations.def>
#undef PLAYER_PROXY_GEN
#undef PLAYER_PROXY_OWN

namespace {

// The caller's reply parcel, or a scratch one when it passed none.
class ReplyOrScratch {
public:
    // get() may point at the scratch parcel inside this object, so the pointer must not be used
    // after the object is gone.
    explicit ReplyOrScratch(Parcel* reply) : mReply(reply != nullptr ? reply : &mScratch) {}
    Parcel* get() { return mReply; }

private:
    Parcel mScratch;
    Parcel* mReply;
};

// Sends the caller's own request parcel; the answer lands in its reply.
status_t passThrough(IBinder* remote, uint32_t code, const Parcel& request, Parcel* reply) {
    // No token is added here: the request must already begin with the interface token, or the stub
    // answers kBadToken before its serve_ method runs.
    ReplyOrScratch r(reply);
    if (remote == nullptr) return DEAD_OBJECT;
    // Flags of 0 make this a two-way call, so the reply is filled by the time transact returns.
    return remote->transact(code, request, r.get(), 0);
}

// Sends a request of the token alone; the answer lands in the caller's reply.
status_t tokenOnly(IBinder* remote, uint32_t code, Parcel* reply) {
    Parcel request;
    request.writeInterfaceToken(IPlayerImpl::descriptor);
    return passThrough(remote, code, request, reply);
}

// A uint32 that travels as a zero-extended 64-bit integer.
int64_t wide(uint32_t v) { return static_cast<int64_t>(static_cast<uint64_t>(v)); }
// Keeps the low 32 bits, undoing wide(). For example 0xFFFFFFFF travels as 4294967295 rather than
// -1 and comes back unchanged, while a received 0x100000001 would become 1.
uint32_t narrow(int64_t v) { return static_cast<uint32_t>(v); }

}  // namespace

// The wire has no length field, so exactly kHdmiGpioCount values go out, zeros when the pointer is
// null. A non-null array must hold at least that many. Nothing is copied back into it.
bool BpPlayerImpl::setHDMIGPIO(int32_t* u16GPIO) {
    lumo::Transaction t(remote(), descriptor, TVPLAYER_SETHDMIGPIO);
    for (int i = 0; i < kHdmiGpioCount; ++i) t.write(u16GPIO != nullptr ? u16GPIO[i] : 0);
    t.send();
    return t.read<bool>();
}

bool BpPlayerImpl::drawPreviewCC(DTV_stCaptionSettingOption_Type* pccOpt) {
    // A null option is sent as a value-initialised struct, since the stub reads one in either
    // case.
    DTV_stCaptionSettingOption_Type opt{};
    if (pccOpt != nullptr) opt = *pccOpt;
    return lumo::call<bool>(remote(), descriptor, TVPLAYER_DRAW_PREVIEW_CC, opt);
}

// True only when the transaction went through; the service's own answer is
// in the reply parcel.
bool BpPlayerImpl::getEWSInfo(const Parcel& request, Parcel* reply) {
    // A missing remote also gives false, because passThrough reports DEAD_OBJECT for it.
    return passThrough(remote(), DTV_GET_EWS_INFO, request, reply) == NO_ERROR;
}

bool BpPlayerImpl::processKey(uint32_t keycode, bool bPressed) {
    // The key code fills a 64-bit slot because the stub reads an int64_t before the flag. Sending
    // it as 32 bits would make the stub take the flag from the wrong position.
    return lumo::call<bool>(remote(), descriptor, ISDB_PROCESS_KEY, wide(keycode), bPressed);
}

void BpPlayerImpl::getGingaApps(const Parcel& request, Parcel* reply) {
    // The method is void, so the transport status ends here and the reply parcel is all the caller
    // gets.
    passThrough(remote(), ISDB_GET_APPLICATION_LIST, request, reply);
}

// U32UncompressedBufLen counts 32-bit words, not bytes, and a non-null buffer must have room for
// that many. The stub returns as many words as were asked for, then width, height and the result.
// With a length of 4, the width is the fifth value in the reply.
bool BpPlayerImpl::getChannelLogoARGB(uint32_t* pU32ImageData, uint32_t U32UncompressedBufLen,
                                      uint32_t& U32ImageWidth, uint32_t& U32ImageHeight) {
    lumo::Transaction t(remote(), descriptor, ISDB_GETCHANNELLOGOARGB);
    t.write(U32UncompressedBufLen);
    t.send();
    // The words are read even when there is no buffer to store them, since the sizes and the
    // result can only be reached by passing over them.
    for (uint32_t i = 0; i < U32UncompressedBufLen; ++i) {
        uint32_t word = t.read<uint32_t>();
        if (pU32ImageData != nullptr) pU32ImageData[i] = word;
    }
    t.readInto(U32ImageWidth, U32ImageHeight);
    return t.read<bool>();
}

// The count comes from the reply: none when it is not above 0, never more
// than the reply holds; codes beyond kEwbsAreaCodeCount are skipped.
int32_t BpPlayerImpl::getEWBSInfo(int32_t enAreaCode, EN_EWBS_MENU_NAME_LUMO& sMenuName,
                                  std::vector<EN_EWBS_AREA_CODE_LUMO>& AreaCodeList) {
    lumo::Transaction t(remote(), descriptor, ISDB_GET_EWBSINFO);
    t.write(enAreaCode);
    t.send();
    t.readInto(sMenuName);
    const int32_t count = t.read<int32_t>();
    // Each code is counted as 32 bits. For a reply with 3 codes, 16 bytes remain after the count
    // (the codes and the result), so held is 4, n is 3 and the result is left for the last read. A
    // count of 1000 over the same bytes would be cut to 4.
    const size_t held = t.reply().dataAvail() / sizeof(int32_t);
    // The sign is tested before the cast, because a negative count turned into size_t would become
    // a huge number.
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), held) : 0;
    for (size_t i = 0; i < n; ++i) {
        EN_EWBS_AREA_CODE_LUMO code = t.read<EN_EWBS_AREA_CODE_LUMO>();
        // Surplus codes are still read, which keeps the result next in line. Codes are appended,
        // so whatever the caller's list already held stays in front.
        if (i < static_cast<size_t>(kEwbsAreaCodeCount)) AreaCodeList.push_back(code);
    }
    return t.read<int32_t>();
}

// The type travels as a byte and the source as a widened 64-bit value, which serve_setAudioMute
// narrows again.
bool BpPlayerImpl::setAudioMute(uint8_t eAudioMuteType, uint32_t eKapiSrcType) {
    return lumo::call<bool>(remote(), descriptor, ATSC_SET_AUDIO_MUTE, eAudioMuteType,
                            wide(eKapiSrcType));
}

// The caller's request is not forwarded. A fresh one with just the token is sent, so the caller
// need not prepare anything.
status_t BpPlayerImpl::getRrtInformation(const Parcel& /*request*/, Parcel* reply) {
    return tokenOnly(remote(), ATSC_GET_RRT_INFORMATION, reply);
}

// The reply is a fixed block of kDtvLogoDataSize bytes, then width, height and the result. The
// sizes are outputs only, and their values on entry are not sent.
bool BpPlayerImpl::getLogoData(uint8_t* u8Data, uint32_t& u32imageWidth,
                               uint32_t& u32imageHeight) {
    lumo::Transaction t(remote(), descriptor, ISDB_GET_DTV_LOGO_DATA);
    t.send();
    // Reading into a local buffer moves the reply past the whole block even when u8Data is null. A
    // non-null u8Data must have room for all kDtvLogoDataSize bytes.
    std::vector<uint8_t> logo(kDtvLogoDataSize);
    lumo::playerwire::readBytes(t.reply(), logo.data(), logo.size());
    if (u8Data != nullptr) std::copy(logo.begin(), logo.end(), u8Data);
    t.readInto(u32imageWidth, u32imageHeight);
    return t.read<bool>();
}

// The returned status is that of the transaction. The service's answer has to be read from the
// reply.
status_t BpPlayerImpl::getVChipRatingInfo(const Parcel& request, Parcel* reply) {
    return passThrough(remote(), ATSC_GET_VCHIP_RATING, request, reply);
}

// The info goes one way: the stub answers with the bool alone, so changes the service makes to its
// copy do not come back.
bool BpPlayerImpl::updateSatelliteInfo(int32_t satelliteNumber, Dtv_DVBS_Satellite_Info& info) {
    return lumo::call<bool>(remote(), descriptor, DVBS_UPDATE_SATELLITE_INFO, satelliteNumber,
                            info);
}

// The satellite number precedes the transponder number on the wire. Both are int32_t, so swapping
// them at one end would go unnoticed by the compiler.
bool BpPlayerImpl::updateTransponderInfo(int32_t satelliteNumber, int32_t transponderNumber,
                                         Dtv_DVBS_Transponder_Info& info) {
    return lumo::call<bool>(remote(), descriptor, DVBS_UPDATE_TRANSPONDER_INFO, satelliteNumber,
                            transponderNumber, info);
}

bool BpPlayerImpl::addSatelliteInfo(Dtv_DVBS_Satellite_Info& info) {
    return lumo::call<bool>(remote(), descriptor, DVBS_ADD_SATELLITE_INFO, info);
}

bool BpPlayerImpl::addTransponderInfo(int32_t satelliteNumber, Dtv_DVBS_Transponder_Info& info) {
    return lumo::call<bool>(remote(), descriptor, DVBS_ADD_TRANSPONDER_INFO, satelliteNumber,
                            info);
}

// Sends the key code in the same widened form as processKey, but with no pressed flag after it.
bool BpPlayerImpl::hbbtvKeyHandler(uint32_t keycode) {
    return lumo::call<bool>(remote(), descriptor, DVB_HBBTV_KEY_HANDLER, wide(keycode));
}

// Takes no request from the caller. The program data is left unparsed in the reply for the caller
// to read.
void BpPlayerImpl::getAllBISSProgramInfo(Parcel* reply) {
    tokenOnly(remote(), BISS_GET_ALL_BISS_PROGRAM_INFO, reply);
}

bool BpPlayerImpl::setProgramBISSKeyByNumber(uint16_t u16ProgNumber, uint8_t u8ProgType,
                                             const uint8_t* pu8BISSKey, uint8_t u8BISSKeyLen) {
    lumo::Transaction t(remote(), descriptor, BISS_SET_PROGRAM_BISS_KEY_BY_NUMBER);
    // The length goes before the key bytes so that the stub can size its buffer before reading
    // them.
    t.write(u16ProgNumber, u8ProgType, u8BISSKeyLen);
    // A null key is sent as that many zero bytes, keeping the request as long as its length field
    // says. The typed uint8_t{0} matters: with a plain 0 the conditional would have type int, and
    // write would be given an int instead of a byte.
    for (int i = 0; i < u8BISSKeyLen; ++i) t.write(pu8BISSKey != nullptr ? pu8BISSKey[i] : uint8_t{0});
    t.send();
    return t.read<bool>();
}

// ---- stub -----------------------------------------------------------------

status_t BnPlayerImpl::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                  uint32_t flags) {
    switch (code) {
        case DISCONNECT:
            return lumo::serve(descriptor, data, reply, [this] { disconnect(); });
// The second pass over the operation list turns its lines into switch cases. Only the name and
// code are needed, since the member pointer or the serve_ method fixes the types.
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) PLAYER_STUB_##WIRE(NAME, CODE)
#define PLAYER_STUB_GEN(NAME, CODE) \
    case CODE:                      \
        return playercall::serve(this, &IPlayerImpl::NAME, data, reply);
// enforceInterface both checks the token and reads past it, so it has to run exactly once before a
// serve_ method takes its first argument.
#define PLAYER_STUB_OWN(NAME, CODE) \
    case CODE:                      \
        if (!data.enforceInterface(descriptor)) return lumo::kBadToken; \
        return serve_##NAME(data, reply);
#include <playerimpl/PlayerImplOperations.def>
#undef PLAYER_STUB_GEN
#undef PLAYER_STUB_OWN
        // Codes without a case here go to the base class, which also handles the transactions
        // common to binders.
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// The serve_ cases run after the token check, with the request positioned
// after the token.

status_t BnPlayerImpl::serve_setHDMIGPIO(const Parcel& data, Parcel* reply) {
    int32_t gpio[kHdmiGpioCount] = {};
    lumo::readArray(data, gpio, kHdmiGpioCount);
    bool result = setHDMIGPIO(gpio);
    // Without a reply parcel the operation has still run; only its result is dropped and NO_ERROR
    // returned. The other serve_ methods that write a single bool do the same.
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_drawPreviewCC(const Parcel& data, Parcel* reply) {
    DTV_stCaptionSettingOption_Type opt{};
    lumo::readInto(data, opt);
    bool result = drawPreviewCC(&opt);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

// The service's bool stays in the service: the client learns the transport
// status, the answer travels in the reply.
status_t BnPlayerImpl::serve_getEWSInfo(const Parcel& data, Parcel* reply) {
    // Gives the service a parcel to write into even when the caller wants no reply. Nothing is
    // added after the call, so the client receives exactly what the service wrote.
    ReplyOrScratch r(reply);
    getEWSInfo(data, r.get());
    return NO_ERROR;
}

status_t BnPlayerImpl::serve_processKey(const Parcel& data, Parcel* reply) {
    // The values are read in separate statements because C++ leaves the evaluation order of
    // function arguments open. Reads placed inside the call could take the flag before the key
    // code.
    const uint32_t keycode = narrow(lumo::read<int64_t>(data));
    const bool pressed = lumo::read<bool>(data);
    bool result = processKey(keycode, pressed);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_getGingaApps(const Parcel& data, Parcel* reply) {
    ReplyOrScratch r(reply);
    // The service gets the request itself, positioned at its first argument, and does its own
    // reading and writing.
    getGingaApps(data, r.get());
    return NO_ERROR;
}

status_t BnPlayerImpl::serve_getChannelLogoARGB(const Parcel& data, Parcel* reply) {
    const uint32_t words = lumo::read<uint32_t>(data);
    // The limit is checked before the buffer is allocated: a request for 0xFFFFFFFF words would
    // otherwise ask for nearly 16 GiB. A refused request does not reach the service.
    if (words > kMaxChannelLogoWords) return BAD_VALUE;
    std::vector<uint32_t> image(words, 0);
    uint32_t width = 0;
    uint32_t height = 0;
    bool result = getChannelLogoARGB(image.data(), words, width, height);
    ReplyOrScratch r(reply);
    // The whole buffer is sent, not just width times height words, because the client reads back
    // the number it asked for. Words the service did not fill stay 0.
    lumo::writeArray(*r.get(), image.data(), image.size());
    return lumo::writeAll(*r.get(), width, height, result);
}

status_t BnPlayerImpl::serve_getEWBSInfo(const Parcel& data, Parcel* reply) {
    const int32_t areaCode = lumo::read<int32_t>(data);
    // This value is what the client receives if the service does not set the menu.
    EN_EWBS_MENU_NAME_LUMO menu = E_EWBS_LUMO_MENU_ZONE;
    std::vector<EN_EWBS_AREA_CODE_LUMO> codes;
    int32_t result = getEWBSInfo(areaCode, menu, codes);
    // The capped number is used for both the count and the array. If the service returned two
    // codes more than kEwbsAreaCodeCount, both would stop at the limit and the result would still
    // follow directly.
    const size_t n = std::min(codes.size(), static_cast<size_t>(kEwbsAreaCodeCount));
    ReplyOrScratch r(reply);
    lumo::writeAll(*r.get(), menu, static_cast<int32_t>(n));
    lumo::writeArray(*r.get(), codes.data(), n);
    return lumo::write(*r.get(), result);
}

status_t BnPlayerImpl::serve_setAudioMute(const Parcel& data, Parcel* reply) {
    const uint8_t type = lumo::read<uint8_t>(data);
    const uint32_t source = narrow(lumo::read<int64_t>(data));
    bool result = setAudioMute(type, source);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_getRrtInformation(const Parcel& data, Parcel* reply) {
    ReplyOrScratch r(reply);
    // The proxy's request holds nothing after the token, so there are no arguments for the service
    // to read. Its returned status is not passed on; the client sees the transaction's status.
    getRrtInformation(data, r.get());
    return NO_ERROR;
}

// The service may read two starting values for the sizes; the client sends
// none, so they read as 0.
status_t BnPlayerImpl::serve_getLogoData(const Parcel& data, Parcel* reply) {
    uint32_t width = lumo::read<uint32_t>(data);
    uint32_t height = lumo::read<uint32_t>(data);
    // Zero-filled to the full fixed size, so bytes the service leaves untouched go out as 0.
    std::vector<uint8_t> logo(kDtvLogoDataSize, 0);
    bool result = getLogoData(logo.data(), width, height);
    ReplyOrScratch r(reply);
    // Written as one raw block to match readBytes in the proxy, which expects kDtvLogoDataSize
    // bytes whatever the image size.
    r.get()->write(logo.data(), logo.size());
    return lumo::writeAll(*r.get(), width, height, result);
}

status_t BnPlayerImpl::serve_getVChipRatingInfo(const Parcel& data, Parcel* reply) {
    ReplyOrScratch r(reply);
    // The service parses the request itself, and its status stays here as in
    // serve_getRrtInformation.
    getVChipRatingInfo(data, r.get());
    return NO_ERROR;
}

status_t BnPlayerImpl::serve_updateSatelliteInfo(const Parcel& data, Parcel* reply) {
    const int32_t satellite = lumo::read<int32_t>(data);
    // The struct is value-initialised before the read, so no field starts out indeterminate.
    Dtv_DVBS_Satellite_Info info{};
    lumo::readInto(data, info);
    bool result = updateSatelliteInfo(satellite, info);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_updateTransponderInfo(const Parcel& data, Parcel* reply) {
    // Satellite first, then transponder, as the proxy writes them. Separate statements keep that
    // order.
    const int32_t satellite = lumo::read<int32_t>(data);
    const int32_t transponder = lumo::read<int32_t>(data);
    Dtv_DVBS_Transponder_Info info{};
    lumo::readInto(data, info);
    bool result = updateTransponderInfo(satellite, transponder, info);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_addSatelliteInfo(const Parcel& data, Parcel* reply) {
    Dtv_DVBS_Satellite_Info info{};
    lumo::readInto(data, info);
    // The service works on a local struct that ends with this method, so it must copy whatever it
    // wants to keep.
    bool result = addSatelliteInfo(info);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_addTransponderInfo(const Parcel& data, Parcel* reply) {
    const int32_t satellite = lumo::read<int32_t>(data);
    Dtv_DVBS_Transponder_Info info{};
    lumo::readInto(data, info);
    bool result = addTransponderInfo(satellite, info);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_hbbtvKeyHandler(const Parcel& data, Parcel* reply) {
    // There is just one value to read, so the read can sit inside the call without an ordering
    // concern.
    bool result = hbbtvKeyHandler(narrow(lumo::read<int64_t>(data)));
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

status_t BnPlayerImpl::serve_getAllBISSProgramInfo(const Parcel& /*data*/, Parcel* reply) {
    ReplyOrScratch r(reply);
    // The operation has no arguments, so the request is left unread once its token has been
    // checked.
    getAllBISSProgramInfo(r.get());
    return NO_ERROR;
}

// The key length is an 8-bit count, so the key never exceeds 255 bytes.
status_t BnPlayerImpl::serve_setProgramBISSKeyByNumber(const Parcel& data, Parcel* reply) {
    const uint16_t number = lumo::read<uint16_t>(data);
    const uint8_t type = lumo::read<uint8_t>(data);
    const uint8_t length = lumo::read<uint8_t>(data);
    // A length of 0 gives an empty vector whose data() may be null, so an implementation has to go
    // by the length and not by the pointer. The key buffer lives only until this method returns.
    std::vector<uint8_t> key(length);
    lumo::readArray(data, key.data(), key.size());
    bool result = setProgramBISSKeyByNumber(number, type, key.data(), length);
    return reply != nullptr ? lumo::write(*reply, result) : NO_ERROR;
}

}  // namespace android
