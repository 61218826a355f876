/*
 * Forwards channel and program requests to a remote service over binder and carries events back to
 * a listener. Connecting, disconnecting, listener registration and event delivery are handed to
 * the shared Client code, which works on the object passed to it. A typical request takes a strong
 * reference from held() and calls the interface method of the same name; with no interface it
 * falls back to false, 0, -1 or nothing at all. When the service dies, binderDied() drops the
 * interface, so later requests take that fallback path until an interface is set again.
 */
#include <channelmanager/ChannelManager.h>

#include <cstdio>

#include <common/LumoForward.h>

namespace android {

namespace {
// Has no trailing newline because held() prints it with puts, which adds one.
constexpr char kNoInterface[] = "get mChannelManager Error";
}  // namespace

// These three are static, so all ChannelManager objects in the process share them. Within this
// file they are constructed in this order and destroyed in reverse, so the mutex outlives both
// strong pointers.
Mutex ChannelManager::mLock;
sp<IChannelManagerService> ChannelManager::mChannelManagerService;
sp<ChannelManager::DeathNotifier> ChannelManager::mDeathNotifier;

const lumo::ServiceTexts& ChannelManager::Pattern::texts() {
    // Built on the first call, under the language's thread-safe initialization, so code running
    // during static initialization elsewhere can use it too. The returned reference stays valid
    // until static destruction at exit.
    static const lumo::ServiceTexts t = {
        "tarvo.channelManager",
        "ChannelManager",
        "ChannelManagerService not published, waiting...\n",
        "Can't get tarvo.ChannelManager service!\n",
    };
    return t;
}

sp<ChannelManager> ChannelManager::connect() { return Client::connect(); }

void ChannelManager::disconnect() { Client::disconnect(*this); }

status_t ChannelManager::setListener(const sp<ChannelManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

void ChannelManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    // The member pointer selects which listener callback gets the event; PostEvent_WqServiceDeadth
    // differs from this method only in that choice.
    Client::post(*this, &ChannelManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void ChannelManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &ChannelManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void ChannelManager::binderDied(const wp<IBinder>& /*who*/) {
    // Dropped before the listener hears of the death: a listener that calls back into this object
    // then finds no interface and gets the fallback, instead of a call on the dead binder.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// The body runs before the members are destroyed, so references released by their destructors come
// after this flush.
ChannelManager::~ChannelManager() { lumo::flushCommands(); }

// The returned strong pointer keeps the interface object alive for the whole call, even if
// binderDied() drops the member on another thread meanwhile. A null result is the caller's cue to
// fall back; a null text makes that silent, otherwise the text goes to standard output.
sp<IChannelManager> ChannelManager::held(const char* missing) const {
    sp<IChannelManager> cm = mChannelManager.get();
    if (cm == nullptr && missing != nullptr) puts(missing);
    return cm;
}

void ChannelManager::addProgramToFavorite(int32_t favoriteId, int32_t programNo,
                                          int16_t programType, int32_t programId) {
    lumo::forwardOr(held(), &IChannelManager::addProgramToFavorite, favoriteId, programNo,
                    programType, programId);
}

bool ChannelManager::changeToFirstService(int32_t enInputType, int32_t enServiceType) {
    return lumo::forwardOr(false, held(), &IChannelManager::changeToFirstService, enInputType,
                           enServiceType);
}

bool ChannelManager::genMixProgList(bool backup) {
    return lumo::forwardOr(false, held(), &IChannelManager::genMixProgList, backup);
}

void ChannelManager::deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo,
                                               int16_t programType, int32_t programId) {
    lumo::forwardOr(held(), &IChannelManager::deleteProgramFromFavorite, favoriteId, programNo,
                    programType, programId);
}

// A return of 0 can also mean that there is no interface; the two cases look the same to the
// caller. The same holds for getProgramCount().
int32_t ChannelManager::getCurrChannelNumber() {
    return lumo::forwardOr(0, held(), &IChannelManager::getCurrChannelNumber);
}

// Type and id are narrower here than in setProgramAttribute(), so an id must fit -32768 to 32767
// to reach the service unchanged.
bool ChannelManager::getProgramAttribute(int32_t enProgramAttribute, int32_t programNo,
                                         int8_t programType, int16_t programId) {
    return lumo::forwardOr(false, held(), &IChannelManager::getProgramAttribute,
                           enProgramAttribute, programNo, programType, programId);
}

int32_t ChannelManager::getProgramCount(int32_t programCountType) {
    return lumo::forwardOr(0, held(), &IChannelManager::getProgramCount, programCountType);
}

// Called directly instead of through forwardOr because the interface has a second getProgramInfo
// taking an index, and the address of an overloaded method is ambiguous to a template.
// selectProgram() and setProgramName() are written out for the same reason. With no interface,
// pResult keeps what the caller put there.
void ChannelManager::getProgramInfo(ProgramInfoQueryCriteria& ProgInfoQuery,
                                    int32_t programInfoType, ProgramInfo* pResult) {
    if (sp<IChannelManager> cm = held("getProgramInfo Error")) {
        cm->getProgramInfo(ProgInfoQuery, programInfoType, pResult);
    }
}

// progName is left as passed when there is no interface, so a caller that must tell the cases
// apart should clear it first.
void ChannelManager::getProgramName(int32_t progNo, int16_t progType, int16_t progId,
                                    String8& progName) {
    lumo::forwardOr(held(), &IChannelManager::getProgramName, progNo, progType, progId, progName);
}

void ChannelManager::moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) {
    lumo::forwardOr(held(), &IChannelManager::moveProgram, progSourcePosition,
                    progTargetPosition);
}

void ChannelManager::programDown(int32_t progLoopType) {
    lumo::forwardOr(held(), &IChannelManager::programDown, progLoopType);
}

void ChannelManager::programUp(int32_t progLoopType) {
    lumo::forwardOr(held(), &IChannelManager::programUp, progLoopType);
}

void ChannelManager::returnToPreviousProgram() {
    lumo::forwardOr(held(), &IChannelManager::returnToPreviousProgram);
}

void ChannelManager::selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) {
    if (sp<IChannelManager> cm = held()) cm->selectProgram(u32ProgNumber, u8ProgType, u16ProgID);
}

void ChannelManager::setProgramAttribute(int32_t enProgramAttribute, int32_t programNo,
                                         int16_t programType, int32_t programId,
                                         bool attributeValue) {
    lumo::forwardOr(held(), &IChannelManager::setProgramAttribute, enProgramAttribute, programNo,
                    programType, programId, attributeValue);
}

void ChannelManager::setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                                    String8 porgramName) {
    if (sp<IChannelManager> cm = held()) {
        cm->setProgramName(programNum, programType, programId, porgramName);
    }
}

void ChannelManager::switchPrograms(int32_t srcProgramId, int32_t destProgramId) {
    lumo::forwardOr(held(), &IChannelManager::switchPrograms, srcProgramId, destProgramId);
}

int32_t ChannelManager::getNvodReferenceServicesCount() {
    puts("Not Implement");
    return lumo::forwardOr(0, held(), &IChannelManager::getNvodReferenceServicesCount);
}

void ChannelManager::getNvodReferenceServicesInfo(int32_t /*maxProgNum*/,
                                                  GetServiceInfos& /*info*/) {
    puts("Not Implement");
}

bool ChannelManager::UpdateSscPara() {
    return lumo::forwardOr(false, held(), &IChannelManager::UpdateSscPara);
}

void ChannelManager::setDebugMode(bool mode) {
    lumo::forwardOr(held(), &IChannelManager::setDebugMode, mode);
}

// False covers both a missing interface and a refusal by the service; only the first prints the
// message. The selectProgram overloads differ in argument count, which is what picks between them.
bool ChannelManager::selectProgram(uint32_t u32ProgID) {
    sp<IChannelManager> cm = held(kNoInterface);
    return cm != nullptr && cm->selectProgram(u32ProgID);
}

// Both numbers are 16 bits wide and wrap before they get here: 70000 would arrive as 4464 (70000 -
// 65536).
bool ChannelManager::selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) {
    sp<IChannelManager> cm = held(kNoInterface);
    return cm != nullptr && cm->selectProgram(u16MajorNumber, u16MinorNumber);
}

void ChannelManager::setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber,
                                    String8 porgramName) {
    if (sp<IChannelManager> cm = held(kNoInterface)) {
        cm->setProgramName(u16MajorNumber, u16MinorNumber, porgramName);
    }
}

void ChannelManager::getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) {
    if (sp<IChannelManager> cm = held(kNoInterface)) cm->getProgramInfo(queryIndex, pResult);
}

void ChannelManager::getCurrentProgramInfo(ProgramInfo* pResult) {
    lumo::forwardOr(held(kNoInterface), &IChannelManager::getCurrentProgramInfo, pResult);
}

bool ChannelManager::changeDtvToManualFirstService(int32_t u16RfCh) {
    return lumo::forwardOr(false, held(kNoInterface),
                           &IChannelManager::changeDtvToManualFirstService, u16RfCh);
}

bool ChannelManager::deleteAllMainList() {
    return lumo::forwardOr(false, held(kNoInterface), &IChannelManager::deleteAllMainList);
}

bool ChannelManager::deleteDtvMainList() {
    return lumo::forwardOr(false, held(kNoInterface), &IChannelManager::deleteDtvMainList);
}

bool ChannelManager::deleteAtvMainList() {
    return lumo::forwardOr(false, held(kNoInterface), &IChannelManager::deleteAtvMainList);
}

// The parameter is a signed 16-bit value whatever its prefix suggests; the declared types, not the
// prefixes, set the range in these RF methods.
bool ChannelManager::deleteChannelInformationByRf(int16_t u8RfCh) {
    return lumo::forwardOr(false, held(kNoInterface),
                           &IChannelManager::deleteChannelInformationByRf, u8RfCh);
}

void ChannelManager::getCurrentChannelInformation(ChannelInfo* pResult) {
    lumo::forwardOr(held(kNoInterface), &IChannelManager::getCurrentChannelInformation, pResult);
}

bool ChannelManager::changeProgramList() {
    return lumo::forwardOr(false, held(kNoInterface), &IChannelManager::changeProgramList);
}

// The fallback of -1 has the same value as Android's PERMISSION_DENIED, so the status alone does
// not show that the interface was missing; the printed text does. The reply parcel is not written
// in that case.
status_t ChannelManager::getProgramInfoById(const Parcel& request, Parcel* reply) {
    return lumo::forwardOr(status_t(-1), held("get getProgramInfoById Error"),
                           &IChannelManager::getProgramInfoById, request, reply);
}

// Signed 8-bit, so only channel numbers up to 127 arrive as positive values.
bool ChannelManager::isRFNumberValid(int8_t u8RFCh) {
    return lumo::forwardOr(false, held("get isRFNumberValid Error"),
                           &IChannelManager::isRFNumberValid, u8RFCh);
}

bool ChannelManager::setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber) {
    return lumo::forwardOr(false, held("set TvDirectTuning Error"),
                           &IChannelManager::setTvDirectTuning, u16MajorNumber, u16MinorNumber);
}

}  // namespace android
