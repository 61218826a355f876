/*
 * Carries the PIP, POP and traveling-mode calls of IPipManager across binder. The proxy methods
 * pack their arguments under a transaction code, and onTransact in the stub unpacks them and calls
 * the virtual method of the same name on the implementation. Plain calls go through one-line lumo
 * helpers; calls that move a raw struct or a list build a Transaction by hand, where writes come
 * first, then send, then reads in the order the stub wrote them. Both halves share the code enum,
 * the window codec and the struct layouts, so a change to one half needs the matching change in
 * the other.
 */
#include <pipmanager/IPipManager.h>

#include <cstddef>
#include <cstring>
#include <tuple>

#include <common/LumoWire.h>

// The window travels as four int32 in field order.
template <>
struct lumo::Codec<PipVideoWindowType> {
    // Write and read must name the fields in the same order, as nothing on the wire labels them. A
    // window of x 10, y 20, width 640, height 360 travels as 10, 20, 640, 360.
    static android::status_t write(android::Parcel& p, const PipVideoWindowType& w) {
        return writeAll(p, w.x, w.y, w.width, w.height);
    }
    static android::status_t read(const android::Parcel& p, PipVideoWindowType& w) {
        return readAllInto(p, w.x, w.y, w.width, w.height);
    }
};

namespace android {

namespace {

// These values are the wire contract between proxy and stub, so a process built with other numbers
// would reach the wrong method. Add new calls at the end and leave existing numbers alone.
// FIRST_CALL_TRANSACTION is 1, which is why the explicit values go on from 2.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    PIP_DISABLEPIP = 2,
    PIP_DISABLEPOP = 3,
    PIP_FINALIZETRAVELINGMODE = 4,
    PIP_ENABLEPIPMM = 5,
    PIP_ENABLEPIPTV = 6,
    PIP_ENABLEPOPMM = 7,
    PIP_ENABLEPOPTV = 8,
    PIP_INITTRAVELINGMODETV = 9,
    PIP_ISPIPSUPPORTED = 10,
    PIP_ISPOPSUPPORTED = 11,
    PIP_ISTRAVELINGMODESUPPORTED = 12,
    PIP_SETPIPSUBWINDOW = 13,
    PIP_STARTTRAVELINGMODECAPTURE = 14,
    PIP_STOPTRAVELINGMODECAPTURE = 15,
    PIP_FRAMEPROCESSDONE = 16,
    PIP_SETPIPDISPLAYFOCUSWINDOW = 17,
    PIP_ISPIPENABLED = 18,
    PIP_GETPIPSUPPORTEDSUBINPUTSOURCELIST = 19,
    PIP_SETDEBUGMODE = 20,
    PIP_GETPIPMODE = 21,
    PIP_GETTRAVELINGENGINECAPS = 22,
    PIP_ENABLEPREVIEWMODE = 23,
    PIP_DISABLEPREVIEWMODE = 24,
    PIP_SETFIRSTPREVIEWMODEINPUTSOURCE = 25,
    PIP_SETMEMORYTRAVELINGCONFIG = 26,
};

// A bool byte of a raw record from the wire: true when not 0.
void normaliseBool(uint8_t* raw, size_t offset) { raw[offset] = raw[offset] != 0; }

// A raw record after its size word: a zeroed record, then at most sizeof(T)
// bytes of the request, fewer when the size word is smaller.
template <typename T>
T readSizedRecord(const Parcel& data, uint32_t size, const size_t* boolOffsets = nullptr,
                  size_t boolCount = 0) {
    // Bytes that the request does not supply stay zero, so a sender with a shorter struct yields
    // zeros in the trailing fields. T has to be trivially copyable, since it is filled by memcpy.
    uint8_t raw[sizeof(T)] = {};
    // The size word comes from the sender and must not run past raw. A sender's -1 arrives here as
    // 4294967295 and is cut to sizeof(T); a size of 4 for a larger record reads just 4 bytes.
    size_t len = size < sizeof(T) ? size : sizeof(T);
    if (len > 0) data.read(raw, len);
    // Bools are fixed while they are still plain bytes, because a C++ bool holding something other
    // than 0 or 1 is undefined behaviour to read. A byte of 2 becomes 1 before the copy into T.
    for (size_t i = 0; i < boolCount; ++i) normaliseBool(raw, boolOffsets[i]);
    T rec;
    std::memcpy(&rec, raw, sizeof(T));
    return rec;
}

}  // namespace

// ---- proxy ----

BpPipManager::BpPipManager(const sp<IBinder>& impl) : BpInterface<IPipManager>(impl) {}

void BpPipManager::disconnect() { lumo::call(remote(), descriptor, DISCONNECT); }

bool BpPipManager::disablePip(int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PIP_DISABLEPIP, eWin);
}

bool BpPipManager::disablePop(int32_t eWin) {
    return lumo::call<bool>(remote(), descriptor, PIP_DISABLEPOP, eWin);
}

bool BpPipManager::finalizeTravelingMode(int32_t enEngineType) {
    return lumo::call<bool>(remote(), descriptor, PIP_FINALIZETRAVELINGMODE, enEngineType);
}

bool BpPipManager::isPipModeEnabled() {
    return lumo::call<bool>(remote(), descriptor, PIP_ISPIPENABLED);
}

// The reply holds a count, that many bytes and then the bool result. The caller's array needs room
// for up to kPipMaxSubInputSources entries, because the incoming value of parraySize is not sent
// or used as a capacity.
bool BpPipManager::getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                                     int32_t* parraySize) {
    // Missing output pointers end the call before a transaction is made, and the other output is
    // left as it was.
    if (psubInputSourceList == nullptr || parraySize == nullptr) return false;
    lumo::Transaction t(remote(), descriptor, PIP_GETPIPSUPPORTEDSUBINPUTSOURCELIST);
    t.write(pipMode);
    t.send();
    int32_t n = t.read<int32_t>();
    // The count sizes the read into the fixed raw buffer below, so it is checked first. A count
    // outside 0 to kPipMaxSubInputSources gives the caller an empty list and false, and the rest
    // of the reply stays unread.
    if (n < 0 || n > kPipMaxSubInputSources) {
        *parraySize = 0;
        return false;
    }
    *parraySize = n;
    // The entries are received as bytes and compared with 0, so an odd value never lands directly
    // in a bool. Parcel pads raw data to 4 bytes: with n = 3 the read consumes 4, which leaves the
    // position right at the result.
    uint8_t raw[kPipMaxSubInputSources];
    if (n > 0 && t.reply().read(raw, n) == NO_ERROR) {
        for (int32_t i = 0; i < n; ++i) psubInputSourceList[i] = raw[i] != 0;
    }
    return t.read<bool>();
}

// The window goes through the Codec at the top of the file, so the arguments are five int32: the
// main source, then x, y, width and height.
int32_t BpPipManager::enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType) {
    return lumo::call<int32_t>(remote(), descriptor, PIP_ENABLEPIPMM, eMainInputSrc, dispWinType);
}

int32_t BpPipManager::enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                  PipVideoWindowType dispWinType) {
    return lumo::call<int32_t>(remote(), descriptor, PIP_ENABLEPIPTV, eMainInputSrc, eSubInputSrc,
                               dispWinType);
}

int32_t BpPipManager::enablePopMm(int32_t eMainInputSrc) {
    return lumo::call<int32_t>(remote(), descriptor, PIP_ENABLEPOPMM, eMainInputSrc);
}

int32_t BpPipManager::enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::call<int32_t>(remote(), descriptor, PIP_ENABLEPOPTV, eMainInputSrc, eSubInputSrc);
}

// Sends the struct as raw memory, so both sides must agree on its layout. It travels one way:
// whatever the implementation changes in its own copy does not come back to pstTravelConfig. Null
// gives -1 without a transaction.
int32_t BpPipManager::initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig,
                                          int32_t enEngineType) {
    if (pstTravelConfig == nullptr) return -1;
    lumo::Transaction t(remote(), descriptor, PIP_INITTRAVELINGMODETV);
    // Size and engine type go ahead of the record because the stub decodes them as handler
    // arguments, and then reads the record from the position that follows.
    t.write(static_cast<int32_t>(sizeof(PipTravelingModeInfo)), enEngineType);
    t.data().write(pstTravelConfig, sizeof(PipTravelingModeInfo));
    t.send();
    return t.read<int32_t>();
}

bool BpPipManager::isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::call<bool>(remote(), descriptor, PIP_ISPIPSUPPORTED, eMainInputSrc, eSubInputSrc);
}

bool BpPipManager::isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) {
    return lumo::call<bool>(remote(), descriptor, PIP_ISPOPSUPPORTED, eMainInputSrc, eSubInputSrc);
}

bool BpPipManager::isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                            int32_t enEngineType) {
    return lumo::call<bool>(remote(), descriptor, PIP_ISTRAVELINGMODESUPPORTED, eMainInputSrc,
                            eSubInputSrc, enEngineType);
}

bool BpPipManager::setPipSubWindow(PipVideoWindowType dispWinType) {
    return lumo::call<bool>(remote(), descriptor, PIP_SETPIPSUBWINDOW, dispWinType);
}

bool BpPipManager::startTravelingMode(int32_t enEngineType) {
    return lumo::call<bool>(remote(), descriptor, PIP_STARTTRAVELINGMODECAPTURE, enEngineType);
}

bool BpPipManager::stopTravelingMode(int32_t enEngineType) {
    return lumo::call<bool>(remote(), descriptor, PIP_STOPTRAVELINGMODECAPTURE, enEngineType);
}

// The one call in this proxy sent one way: the caller does not wait for the implementation to
// handle the frame, and no result or failure in the handler comes back.
void BpPipManager::FrameProcessDone(uint32_t index, int32_t enEngineType) {
    lumo::callOneway(remote(), descriptor, PIP_FRAMEPROCESSDONE, index, enEngineType);
}

// Uses the same request layout as initTravelingModeTv: size word, engine type, raw struct. Null
// gives false without a transaction.
bool BpPipManager::setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo,
                                            int32_t enEngineType) {
    if (pstMemInfo == nullptr) return false;
    lumo::Transaction t(remote(), descriptor, PIP_SETMEMORYTRAVELINGCONFIG);
    t.write(static_cast<int32_t>(sizeof(PipMemoryTravelingInfo)), enEngineType);
    t.data().write(pstMemInfo, sizeof(PipMemoryTravelingInfo));
    t.send();
    return t.read<bool>();
}

void BpPipManager::setPipDisplayFocusWindow(int32_t eWin) {
    lumo::call(remote(), descriptor, PIP_SETPIPDISPLAYFOCUSWINDOW, eWin);
}

int32_t BpPipManager::getPipMode() {
    return lumo::call<int32_t>(remote(), descriptor, PIP_GETPIPMODE);
}

void BpPipManager::setDebugMode(bool mode) {
    lumo::call(remote(), descriptor, PIP_SETDEBUGMODE, mode);
}

// The caller must set u16TravelingEngineCaps_Length before the call, as it says how many bytes of
// the output may be written. That length is not sent; the stub replies with a full record and the
// trimming happens here.
bool BpPipManager::GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps,
                                          int32_t enEngineType) {
    if (pstTravelingCaps == nullptr) return false;
    lumo::Transaction t(remote(), descriptor, PIP_GETTRAVELINGENGINECAPS);
    t.write(enEngineType);
    t.send();
    // If the reply is too short the read copies nothing and raw stays zero. The reported length is
    // then 0 and the caller's record is left untouched.
    uint8_t raw[sizeof(PipTravelingEngineCaps)] = {};
    t.reply().read(raw, sizeof(raw));
    // Both flags are normalised as bytes, before the memcpy turns them into bool members.
    normaliseBool(raw, offsetof(PipTravelingEngineCaps, bEngineExist));
    normaliseBool(raw, offsetof(PipTravelingEngineCaps, bSupportYC420Fmt));
    PipTravelingEngineCaps local;
    std::memcpy(&local, raw, sizeof(local));
    // Copy what both sides hold: the reported length, bounded by the
    // caller's and by the record itself.
    size_t n = local.u16TravelingEngineCaps_Length;
    if (pstTravelingCaps->u16TravelingEngineCaps_Length < n) {
        n = pstTravelingCaps->u16TravelingEngineCaps_Length;
    }
    if (n > sizeof(local)) n = sizeof(local);
    // Set before the copy, so that the caller's length field tells how much was filled in. With a
    // reported 8, a caller's 6 and a record of at least 6 bytes, n is 6 and the caller sees 6. The
    // cast loses nothing, since n started as a 16-bit length and can only have shrunk.
    local.u16TravelingEngineCaps_Length = static_cast<uint16_t>(n);
    std::memcpy(pstTravelingCaps, &local, n);
    return t.read<bool>();
}

void BpPipManager::enablePreviewMode() { lumo::call(remote(), descriptor, PIP_ENABLEPREVIEWMODE); }

void BpPipManager::disablePreviewMode() {
    lumo::call(remote(), descriptor, PIP_DISABLEPREVIEWMODE);
}

void BpPipManager::setFirstPreviewModeInputSource(int32_t enInputSource) {
    lumo::call(remote(), descriptor, PIP_SETFIRSTPREVIEWMODEINPUTSOURCE, enInputSource);
}

// Defines the descriptor used by both halves, and asInterface, which hands back the local object
// within the same process and a BpPipManager otherwise. The string must be identical in each
// process that talks over this interface.
IMPLEMENT_META_INTERFACE(PipManager, "tarvo.IPipManager");

// ---- stub ----

status_t BnPipManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                  uint32_t flags) {
    // For each code, the parameter list of the lambda decides what is decoded from data and in
    // which order, so it has to mirror the arguments written by the matching proxy method.
    // Swapping two int32 parameters would still compile and would pass the wrong values.
    switch (code) {
        case DISCONNECT: return lumo::serve(descriptor, data, reply, [this] { disconnect(); });
        case PIP_DISABLEPIP:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { return disablePip(eWin); });
        case PIP_DISABLEPOP:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { return disablePop(eWin); });
        case PIP_FINALIZETRAVELINGMODE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t e) { return finalizeTravelingMode(e); });
        case PIP_ENABLEPIPMM:
            return lumo::serve(descriptor, data, reply, [this](int32_t main, PipVideoWindowType w) {
                return enablePipMm(main, w);
            });
        case PIP_ENABLEPIPTV:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t main, int32_t sub, PipVideoWindowType w) {
                                   return enablePipTv(main, sub, w);
                               });
        case PIP_ENABLEPOPMM:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t main) { return enablePopMm(main); });
        case PIP_ENABLEPOPTV:
            return lumo::serve(descriptor, data, reply, [this](int32_t main, int32_t sub) {
                return enablePopTv(main, sub);
            });
        case PIP_INITTRAVELINGMODETV:
            // The handler captures data as well, because the record follows the two decoded
            // arguments and is read inside the body.
            return lumo::serve(descriptor, data, reply, [&](uint32_t size, int32_t engine) {
                static const size_t bools[] = {offsetof(PipTravelingModeInfo, bCaptureOSD)};
                PipTravelingModeInfo rec =
                    readSizedRecord<PipTravelingModeInfo>(data, size, bools, 1);
                // The record lives on this stack frame, so an implementation that needs it after
                // returning has to copy it.
                return initTravelingModeTv(&rec, engine);
            });
        case PIP_ISPIPSUPPORTED:
            return lumo::serve(descriptor, data, reply, [this](int32_t main, int32_t sub) {
                return isPipSupported(main, sub);
            });
        case PIP_ISPOPSUPPORTED:
            return lumo::serve(descriptor, data, reply, [this](int32_t main, int32_t sub) {
                return isPopSupported(main, sub);
            });
        case PIP_ISTRAVELINGMODESUPPORTED:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t main, int32_t sub, int32_t engine) {
                                   return isTravelingModeSupported(main, sub, engine);
                               });
        case PIP_SETPIPSUBWINDOW:
            return lumo::serve(descriptor, data, reply,
                               [this](PipVideoWindowType w) { return setPipSubWindow(w); });
        case PIP_STARTTRAVELINGMODECAPTURE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t e) { return startTravelingMode(e); });
        case PIP_STOPTRAVELINGMODECAPTURE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t e) { return stopTravelingMode(e); });
        case PIP_FRAMEPROCESSDONE:
            return lumo::serve(descriptor, data, reply,
                               [this](uint32_t index, int32_t e) { FrameProcessDone(index, e); });
        case PIP_SETPIPDISPLAYFOCUSWINDOW:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t eWin) { setPipDisplayFocusWindow(eWin); });
        case PIP_ISPIPENABLED:
            return lumo::serve(descriptor, data, reply, [this] { return isPipModeEnabled(); });
        case PIP_GETPIPSUPPORTEDSUBINPUTSOURCELIST:
            return lumo::serve(descriptor, data, reply, [&](int32_t pipMode) {
                bool list[kPipMaxSubInputSources] = {};
                int32_t n = 0;
                bool result = getPipSupportedSubInputSourceList(pipMode, list, &n);
                // The implementation sets n freely, so it is clamped to the list before it is used
                // as a byte count: -1 becomes 0, and anything above the limit becomes
                // kPipMaxSubInputSources, which the proxy still accepts.
                if (n < 0) n = 0;
                if (n > kPipMaxSubInputSources) n = kPipMaxSubInputSources;
                if (reply != nullptr) {
                    // Count and entries are written inside the handler, ahead of the returned
                    // bool, matching the order in which the proxy reads them.
                    reply->writeInt32(n);
                    reply->write(list, n);
                }
                return result;
            });
        case PIP_SETDEBUGMODE:
            return lumo::serve(descriptor, data, reply, [this](bool mode) { setDebugMode(mode); });
        case PIP_GETPIPMODE:
            return lumo::serve(descriptor, data, reply, [this] { return getPipMode(); });
        case PIP_GETTRAVELINGENGINECAPS:
            return lumo::serve(descriptor, data, reply, [&](int32_t engine) {
                // The implementation starts from a record whose length covers the whole struct and
                // whose flags are false. If it changes nothing, these values are what the proxy
                // receives.
                PipTravelingEngineCaps caps = {1, sizeof(PipTravelingEngineCaps), false, false};
                bool result = GetTravelingEngineCaps(&caps, engine);
                // The full struct goes out whatever length the implementation left in it, because
                // the proxy reads a fixed sizeof(PipTravelingEngineCaps) before the result.
                if (reply != nullptr) reply->write(&caps, sizeof(caps));
                return result;
            });
        case PIP_ENABLEPREVIEWMODE:
            return lumo::serve(descriptor, data, reply, [this] { enablePreviewMode(); });
        case PIP_DISABLEPREVIEWMODE:
            return lumo::serve(descriptor, data, reply, [this] { disablePreviewMode(); });
        case PIP_SETFIRSTPREVIEWMODEINPUTSOURCE:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t source) { setFirstPreviewModeInputSource(source); });
        case PIP_SETMEMORYTRAVELINGCONFIG:
            return lumo::serve(descriptor, data, reply, [&](uint32_t size, int32_t engine) {
                // No bool offsets are given for this type, so its bytes are copied unchanged, with
                // zeros for what the sender left out.
                PipMemoryTravelingInfo rec = readSizedRecord<PipMemoryTravelingInfo>(data, size);
                return setMemoryTravelingConfig(&rec, engine);
            });
        // Codes not listed go to the base class, which answers binder's own requests such as the
        // interface query.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
