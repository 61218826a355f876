// Operations interface of the scan service.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <scanmanagerimpl/ScanManagerImplType.h>
#include <utils/String8.h>

namespace android {

// Declares, as pure virtual calls, what a client can ask of the scan service: tuning, scanning,
// programme data, region and channel-list choices. A client calls through this interface; on the
// service's side BnScanManagerImpl::onTransact receives the transaction, and the class derived
// from it supplies the operations. Results come back as return values, through reference or
// pointer arguments, or, for a few operations, in a reply parcel that the caller unpacks itself.
// Each signature is a contract between the two sides and has to change on both together.
class IScanManagerImpl : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the interface descriptor and asInterface(). The matching IMPLEMENT_META_INTERFACE
    // has to be expanded once, in a single source file.
    DECLARE_META_INTERFACE(ScanManagerImpl)

    virtual void disconnect() = 0;
    virtual bool getSmartScanMode() = 0;
    virtual bool isScanning() = 0;
    virtual void setSmartScanMode(bool smartScanMode) = 0;
    virtual bool UpdateSameProgram(bool bSaveFlag) = 0;
    virtual bool setAutoTuningEnd() = 0;
    virtual bool setAutoTuningPause() = 0;
    virtual bool setAutoTuningResume() = 0;
    virtual bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart,
                                    int32_t frequencyEnds, int32_t autoScanState) = 0;
    virtual void setManualTuningEnd() = 0;
    virtual bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency,
                                      int32_t eMode) = 0;
    virtual void startNtscDirectTune(int32_t majorNo, int32_t minorNo) = 0;
    virtual int32_t getCurrentFrequency() = 0;
    virtual int32_t getAtvProgramInfo(int32_t command, int32_t programNo) = 0;
    virtual bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) = 0;
    // The name comes back through the reference and there is no status, so the call itself doesn't
    // tell a caller whether the lookup succeeded.
    virtual void getAtvStationName(int32_t programNo, String8& stationName) = 0;
    // The name is an input here, but the reference is non-const, so a caller must pass a named
    // String8; a temporary won't bind.
    virtual bool setAtvStationName(int32_t programNo, String8& stationName) = 0;
    virtual int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) = 0;
    virtual bool setAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) = 0;
    virtual int32_t getNtscAntenna() = 0;
    virtual bool setNtscAntenna(int32_t antenna) = 0;
    virtual bool connectDatabase(int32_t db) = 0;
    virtual int32_t getAtvSoundSystem() = 0;
    virtual void getRegionNetworks(DtvNetworkRegionInfo& infoOut) = 0;
    virtual bool pauseScan() = 0;
    virtual bool resumeScan() = 0;
    virtual bool setBandwidth(int32_t enRfChannelBandwidth) = 0;
    virtual void startAutoScan() = 0;
    virtual void startAutoUpdateScan() = 0;
    virtual bool startFullScan() = 0;
    virtual bool startManualScan() = 0;
    virtual void startStandbyScan() = 0;
    virtual bool stopScan() = 0;
    // Arguments and results stay in raw parcels, so their layout is agreed between caller and
    // implementation and isn't checked by the compiler. The returned status is separate from
    // whatever the reply holds.
    virtual status_t _getRegionInfo(const Parcel& request, Parcel* reply) = 0;
    virtual bool startAutoUpdateScanWithType(int32_t updateType) = 0;
    virtual status_t _getRegionChannellistInfo(const Parcel& request, Parcel* reply) = 0;
    virtual int32_t getDefaultHomingChannelFrequency() = 0;
    virtual int32_t getDefaultNetworkId() = 0;
    virtual void setCableOperator(int32_t op) = 0;
    // symbolRate and networkID are signed 16-bit values. An identifier of 40000 passed this way
    // arrives as -25536, and a cast to uint16_t gives 40000 back.
    virtual bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                              int32_t endFrequncy, int16_t networkID,
                              bool bEnPersistNitCableInfo) = 0;
    virtual bool startQuickScan() = 0;
    virtual bool resolveConflictLcn() = 0;
    virtual bool setRegion(String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                           int16_t tertiary) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual bool setRegionalChannelListID(int8_t RegionalID) = 0;
    virtual void setSkipMinorChannel(bool bEnable) = 0;
    virtual bool setDvbsScanParam(const Parcel& request, Parcel* reply) = 0;
    virtual int32_t getLcnNameListSize() = 0;
    // pInfo points to storage that the caller provides and keeps ownership of.
    virtual bool getLcnNameList(int32_t listnumber, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo) = 0;
    // The record is passed by value, so changes an implementation makes to Info don't reach the
    // caller.
    virtual bool selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info) = 0;
    virtual int32_t getDefaultFocusIndexOfLcnNameList() = 0;
    virtual bool getConflictProgramList(Parcel* reply) = 0;
    virtual bool setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex) = 0;
};

// The service's side: a scan service derives from this and implements the
// operations.
class BnScanManagerImpl : public BnInterface<IScanManagerImpl> {
public:
    // Binder calls this for each incoming transaction, usually on a pool thread, so operations may
    // overlap and an implementation has to protect its own state.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
