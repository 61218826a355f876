/*
 * Gives callers a local object for the scan service. Connection and listener handling go to
 * Client, while scan and tuning requests pass through lumo::forwardOr to the interface in
 * mScanManagerImpl. Events run the other way: the PostEvent methods hand them to Client::post,
 * naming the ScanManagerImplListener method to run. When the service's binder dies, binderDied
 * drops the interface and then posts a death event. The lock, service pointer and death notifier
 * are static and so shared by all instances, whereas mScanManagerImpl belongs to one object.
 */
#include <scanmanagerimpl/ScanManagerImpl.h>

#include <common/LumoForward.h>

namespace android {

// One copy of each for the whole process. Both pointers start out empty. Statics in one source
// file are destroyed in reverse order, so the lock outlives the two pointers defined after it.
Mutex ScanManagerImpl::mLock;
sp<IScanManagerImplService> ScanManagerImpl::mScanManagerImplService;
sp<ScanManagerImpl::DeathNotifier> ScanManagerImpl::mDeathNotifier;

const lumo::ServiceTexts& ScanManagerImpl::Pattern::texts() {
    // Filled by position, so the order of the four strings matters: service name, short name,
    // waiting message, failure message. A function-local static is built on first use, even if
    // that happens during another static's initialisation, and the returned reference stays valid
    // after the call.
    static const lumo::ServiceTexts t = {
        "tarvo.ScanManagerImpl",
        "ScanManagerImpl",
        "ScanManagerImplService not published, waiting...\n",
        "Can't get tarvo.ScanManagerImpl service!\n",
    };
    return t;
}

sp<ScanManagerImpl> ScanManagerImpl::connect() { return Client::connect(); }

void ScanManagerImpl::disconnect() { Client::disconnect(*this); }

status_t ScanManagerImpl::setListener(const sp<ScanManagerImplListener>& listener) {
    return Client::setListener(*this, listener);
}

// Has the same name and arguments as the callback that BnScanManagerImplClient::onTransact
// invokes. The three integers are passed on uninterpreted.
void ScanManagerImpl::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &ScanManagerImplListener::PostEvent_Template, nEvt, ext1, ext2);
}

// Raised locally by binderDied rather than by a transaction: the client interface's onTransact has
// no code for it.
void ScanManagerImpl::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &ScanManagerImplListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

// Binder calls this on a thread of its own choosing, so listener code run from here must not
// assume the caller's thread. The argument is ignored, as the same cleanup applies whichever
// binder died.
void ScanManagerImpl::binderDied(const wp<IBinder>& /*who*/) {
    // Must come before the event, so that the listener hears of the death only once the dead
    // interface has been dropped.
    Client::dropInterface(*this);
    // The zeros carry no detail; the event itself is the message.
    PostEvent_WqServiceDeadth(0, 0, 0);
}

// A destructor body runs before the members are destroyed, so mScanManagerImpl still holds its
// reference while flushCommands runs. disconnect() is not called from here.
ScanManagerImpl::~ScanManagerImpl() { lumo::flushCommands(); }

// Pattern for the forwarders below: a fallback result, the raw interface pointer (null if the sp
// is empty), the interface method, then its arguments. Nothing is dereferenced here, so the null
// case is left to forwardOr. The method's address can be deduced only while its name is not
// overloaded in IScanManagerImpl. Void methods use the form without a fallback.
bool ScanManagerImpl::getSmartScanMode() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::getSmartScanMode);
}

// The fallback is also false, so false alone does not prove that a connected service is idle.
bool ScanManagerImpl::isScanning() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::isScanning);
}

void ScanManagerImpl::setSmartScanMode(bool smartScanMode) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::setSmartScanMode, smartScanMode);
}

bool ScanManagerImpl::UpdateSameProgram(bool bSaveFlag) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::UpdateSameProgram, bSaveFlag);
}

bool ScanManagerImpl::setAutoTuningEnd() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAutoTuningEnd);
}

bool ScanManagerImpl::setAutoTuningPause() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAutoTuningPause);
}

bool ScanManagerImpl::setAutoTuningResume() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAutoTuningResume);
}

// The four arguments share one type, so swapping the two frequencies still compiles. Their order
// and range are not checked here.
bool ScanManagerImpl::setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds, int32_t autoScanState) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAutoTuningStart, eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
}

void ScanManagerImpl::setManualTuningEnd() {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::setManualTuningEnd);
}

bool ScanManagerImpl::setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setManualTuningStart, eEventIntervalMs, frequency, eMode);
}

void ScanManagerImpl::startNtscDirectTune(int32_t majorNo, int32_t minorNo) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::startNtscDirectTune, majorNo, minorNo);
}

// The fallback 0 looks the same as a 0 reported by the service, which holds for the other integer
// getters too.
int32_t ScanManagerImpl::getCurrentFrequency() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getCurrentFrequency);
}

int32_t ScanManagerImpl::getAtvProgramInfo(int32_t command, int32_t programNo) {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getAtvProgramInfo, command, programNo);
}

bool ScanManagerImpl::setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAtvProgramInfo, command, programNo, parameter);
}

// Returns nothing, so the caller cannot learn from the call whether stationName was filled. Giving
// it a known value beforehand makes an untouched result recognisable.
void ScanManagerImpl::getAtvStationName(int32_t programNo, String8& stationName) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::getAtvStationName, programNo, stationName);
}

bool ScanManagerImpl::setAtvStationName(int32_t programNo, String8& stationName) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAtvStationName, programNo, stationName);
}

int32_t ScanManagerImpl::getProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getProgramControl, command, programNo, param3);
}

// Takes the same three integers as getProgramControl and commondCmd but returns a bool, so only
// success or failure comes back, not a value.
bool ScanManagerImpl::setProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setProgramControl, command, programNo, param3);
}

int32_t ScanManagerImpl::commondCmd(int32_t command, int32_t programNo, int32_t param3) {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::commondCmd, command, programNo, param3);
}

void ScanManagerImpl::getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::getAtvProgramMiscInfo, programNo, atvdata);
}

bool ScanManagerImpl::setAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setAtvProgramMiscInfo, programNo, atvdata);
}

int32_t ScanManagerImpl::getNtscAntenna() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getNtscAntenna);
}

bool ScanManagerImpl::setNtscAntenna(int32_t antenna) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setNtscAntenna, antenna);
}

bool ScanManagerImpl::connectDatabase(int32_t db) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::connectDatabase, db);
}

int32_t ScanManagerImpl::getAtvSoundSystem() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getAtvSoundSystem);
}

// As with the other void getters, the result comes only through the reference. Read
// networkRegionsCount before using any entry.
void ScanManagerImpl::getRegionNetworks(DtvNetworkRegionInfo& infoOut) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::getRegionNetworks, infoOut);
}

bool ScanManagerImpl::pauseScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::pauseScan);
}

bool ScanManagerImpl::resumeScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::resumeScan);
}

bool ScanManagerImpl::setBandwidth(int32_t enRfChannelBandwidth) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setBandwidth, enRfChannelBandwidth);
}

void ScanManagerImpl::startAutoScan() {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::startAutoScan);
}

void ScanManagerImpl::startAutoUpdateScan() {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::startAutoUpdateScan);
}

bool ScanManagerImpl::startFullScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::startFullScan);
}

bool ScanManagerImpl::startManualScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::startManualScan);
}

void ScanManagerImpl::startStandbyScan() {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::startStandbyScan);
}

bool ScanManagerImpl::stopScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::stopScan);
}

// The parcels pass through unread, so their layout is a matter between the caller and the
// interface's implementation. The fallback -1 equals Android's PERMISSION_DENIED, so that status
// can also mean that the fallback was used.
status_t ScanManagerImpl::_getRegionInfo(const Parcel& request, Parcel* reply) {
    return lumo::forwardOr(-1, mScanManagerImpl.get(), &IScanManagerImpl::_getRegionInfo, request, reply);
}

// Reports a bool, unlike startAutoUpdateScan, which gives the caller no result.
bool ScanManagerImpl::startAutoUpdateScanWithType(int32_t updateType) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::startAutoUpdateScanWithType, updateType);
}

status_t ScanManagerImpl::_getRegionChannellistInfo(const Parcel& request, Parcel* reply) {
    return lumo::forwardOr(-1, mScanManagerImpl.get(), &IScanManagerImpl::_getRegionChannellistInfo, request, reply);
}

int32_t ScanManagerImpl::getDefaultHomingChannelFrequency() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getDefaultHomingChannelFrequency);
}

int32_t ScanManagerImpl::getDefaultNetworkId() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getDefaultNetworkId);
}

void ScanManagerImpl::setCableOperator(int32_t op) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::setCableOperator, op);
}

// symbolRate and networkID are signed 16-bit values, so larger arguments wrap before they are
// forwarded: a network ID of 40000 becomes 40000 - 65536 = -25536. The frequencies keep 32 bits.
bool ScanManagerImpl::setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setScanParam, symbolRate, enConstellation, nitFrequency, endFrequncy, networkID, bEnPersistNitCableInfo);
}

bool ScanManagerImpl::startQuickScan() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::startQuickScan);
}

bool ScanManagerImpl::resolveConflictLcn() {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::resolveConflictLcn);
}

bool ScanManagerImpl::setRegion(String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion, int16_t tertiary) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setRegion, countryCode, primaryRegion, secondaryRegion, tertiary);
}

void ScanManagerImpl::setDebugMode(bool mode) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::setDebugMode, mode);
}

// The ID is a signed byte: 127 passes unchanged, while 200 arrives as 200 - 256 = -56.
bool ScanManagerImpl::setRegionalChannelListID(int8_t RegionalID) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setRegionalChannelListID, RegionalID);
}

void ScanManagerImpl::setSkipMinorChannel(bool bEnable) {
    lumo::forwardOr(mScanManagerImpl.get(), &IScanManagerImpl::setSkipMinorChannel, bEnable);
}

// Exchanges parcels like _getRegionInfo but returns a bool, so success has the opposite sense:
// true here, 0 (NO_ERROR) there.
bool ScanManagerImpl::setDvbsScanParam(const Parcel& request, Parcel* reply) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setDvbsScanParam, request, reply);
}

// With the fallback 0, a loop bounded by this size simply makes no pass.
int32_t ScanManagerImpl::getLcnNameListSize() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getLcnNameListSize);
}

// pInfo is forwarded without a null check here. The caller owns the record and must keep it alive
// until the call returns.
bool ScanManagerImpl::getLcnNameList(int32_t listnumber, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::getLcnNameList, listnumber, pInfo);
}

// Takes the whole record by value, so the caller's copy is not changed.
bool ScanManagerImpl::selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::selectLcnByBasicServicelistInfo, Info);
}

// A 0 may be the fallback rather than a chosen entry, so check the list size before using it as an
// index.
int32_t ScanManagerImpl::getDefaultFocusIndexOfLcnNameList() {
    return lumo::forwardOr(0, mScanManagerImpl.get(), &IScanManagerImpl::getDefaultFocusIndexOfLcnNameList);
}

bool ScanManagerImpl::getConflictProgramList(Parcel* reply) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::getConflictProgramList, reply);
}

// Both indices are unsigned bytes, so 255 is the largest that survives; 256 would arrive as 0.
bool ScanManagerImpl::setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex) {
    return lumo::forwardOr(false, mScanManagerImpl.get(), &IScanManagerImpl::setConflictLCNServiceListIndex, listindex, selectindex);
}
}  // namespace android
