// The scan facade as an IScanManagerImpl: each operation calls the facade's, so
// that the wire rows can run through it.
#pragma once

#include <scanmanagerimpl/ScanManagerImpl.h>

namespace facadeops {

using namespace android;

// An adapter without logic: each operation passes its arguments on in the same order and returns
// the facade's result unchanged. It does no checking, locking or logging, so a difference seen
// through it comes from the facade or from what lies behind it. An operation added to the
// interface as pure virtual needs a forwarder here, or the class can't be instantiated.
class ScanManagerImplOps : public android::IScanManagerImpl {
public:
    // The facade must not be null, since the operations use it unchecked.
    explicit ScanManagerImplOps(const android::sp<android::ScanManagerImpl>& facade) : mFacade(facade) {}

    // Disconnects the facade but keeps the reference to it, so later calls still reach the facade,
    // and the answer is whatever it gives in that state.
    void disconnect() override { mFacade->disconnect(); }
    bool getSmartScanMode() override { return mFacade->getSmartScanMode(); }
    bool isScanning() override { return mFacade->isScanning(); }
    void setSmartScanMode(bool smartScanMode) override { mFacade->setSmartScanMode(smartScanMode); }
    bool UpdateSameProgram(bool bSaveFlag) override { return mFacade->UpdateSameProgram(bSaveFlag); }
    bool setAutoTuningEnd() override { return mFacade->setAutoTuningEnd(); }
    bool setAutoTuningPause() override { return mFacade->setAutoTuningPause(); }
    bool setAutoTuningResume() override { return mFacade->setAutoTuningResume(); }
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override {
        // Four arguments of one type: a swapped pair would still compile, and only the values
        // would tell. A call with 1, 2, 3, 4 has to arrive as 1, 2, 3, 4.
        return mFacade->setAutoTuningStart(eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
    }
    void setManualTuningEnd() override { mFacade->setManualTuningEnd(); }
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override {
        return mFacade->setManualTuningStart(eEventIntervalMs, frequency, eMode);
    }
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override {
        mFacade->startNtscDirectTune(majorNo, minorNo);
    }
    int32_t getCurrentFrequency() override { return mFacade->getCurrentFrequency(); }
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override {
        return mFacade->getAtvProgramInfo(command, programNo);
    }
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override {
        return mFacade->setAtvProgramInfo(command, programNo, parameter);
    }
    void getAtvStationName(int32_t programNo, String8& stationName) override {
        // Hands on the caller's own string, not a local copy, because the name comes back through
        // this parameter.
        mFacade->getAtvStationName(programNo, stationName);
    }
    bool setAtvStationName(int32_t programNo, String8& stationName) override {
        // The interface takes a non-const reference even for this setter, so a temporary can't be
        // passed; callers need a named String8.
        return mFacade->setAtvStationName(programNo, stationName);
    }
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        // This call, setProgramControl and commondCmd take the same three integers in the same
        // order, so a forwarder that called the wrong one of them would compile. The recorded name
        // tells them apart.
        return mFacade->getProgramControl(command, programNo, param3);
    }
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return mFacade->setProgramControl(command, programNo, param3);
    }
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override {
        return mFacade->commondCmd(command, programNo, param3);
    }
    void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        // As with the station name, the result is written through the reference; the method itself
        // returns nothing that could report a failure.
        mFacade->getAtvProgramMiscInfo(programNo, atvdata);
    }
    bool setAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        return mFacade->setAtvProgramMiscInfo(programNo, atvdata);
    }
    int32_t getNtscAntenna() override { return mFacade->getNtscAntenna(); }
    bool setNtscAntenna(int32_t antenna) override { return mFacade->setNtscAntenna(antenna); }
    bool connectDatabase(int32_t db) override { return mFacade->connectDatabase(db); }
    int32_t getAtvSoundSystem() override { return mFacade->getAtvSoundSystem(); }
    void getRegionNetworks(DtvNetworkRegionInfo& infoOut) override { mFacade->getRegionNetworks(infoOut); }
    bool pauseScan() override { return mFacade->pauseScan(); }
    bool resumeScan() override { return mFacade->resumeScan(); }
    bool setBandwidth(int32_t enRfChannelBandwidth) override {
        return mFacade->setBandwidth(enRfChannelBandwidth);
    }
    void startAutoScan() override { mFacade->startAutoScan(); }
    void startAutoUpdateScan() override { mFacade->startAutoUpdateScan(); }
    bool startFullScan() override { return mFacade->startFullScan(); }
    bool startManualScan() override { return mFacade->startManualScan(); }
    void startStandbyScan() override { mFacade->startStandbyScan(); }
    bool stopScan() override { return mFacade->stopScan(); }
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        // Both parcels go through untouched. Reading from the request here would move its read
        // position, and the facade would then start at the wrong field. The status is returned as
        // it is, and what was written to the reply stays there.
        return mFacade->_getRegionInfo(request, reply);
    }
    bool startAutoUpdateScanWithType(int32_t updateType) override {
        return mFacade->startAutoUpdateScanWithType(updateType);
    }
    status_t _getRegionChannellistInfo(const Parcel& request, Parcel* reply) override {
        return mFacade->_getRegionChannellistInfo(request, reply);
    }
    int32_t getDefaultHomingChannelFrequency() override {
        return mFacade->getDefaultHomingChannelFrequency();
    }
    int32_t getDefaultNetworkId() override { return mFacade->getDefaultNetworkId(); }
    void setCableOperator(int32_t op) override { mFacade->setCableOperator(op); }
    // The first and fifth arguments are 16 bits wide, those between them 32. Integers convert
    // silently, so a wrong order could cut a frequency down to 16 bits without an error.
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                      int16_t networkID, bool bEnPersistNitCableInfo) override {
        return mFacade->setScanParam(symbolRate, enConstellation, nitFrequency, endFrequncy, networkID,
                                     bEnPersistNitCableInfo);
    }
    bool startQuickScan() override { return mFacade->startQuickScan(); }
    bool resolveConflictLcn() override { return mFacade->resolveConflictLcn(); }
    // The country code is taken by value, as the interface declares it, so the caller's string
    // can't be changed through this call.
    bool setRegion(String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override {
        return mFacade->setRegion(countryCode, primaryRegion, secondaryRegion, tertiary);
    }
    void setDebugMode(bool mode) override { mFacade->setDebugMode(mode); }
    // A signed byte: an id of 200 arrives as -56.
    bool setRegionalChannelListID(int8_t RegionalID) override {
        return mFacade->setRegionalChannelListID(RegionalID);
    }
    void setSkipMinorChannel(bool bEnable) override { mFacade->setSkipMinorChannel(bEnable); }
    // The bool and the content of the reply are separate results, and a caller may need both.
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        return mFacade->setDvbsScanParam(request, reply);
    }
    int32_t getLcnNameListSize() override { return mFacade->getLcnNameListSize(); }
    // pInfo points to the caller's array, which needs room for listnumber entries. Neither the
    // pointer nor the count is checked on the way.
    bool getLcnNameList(int32_t listnumber, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo) override {
        return mFacade->getLcnNameList(listnumber, pInfo);
    }
    bool selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info) override {
        return mFacade->selectLcnByBasicServicelistInfo(Info);
    }
    int32_t getDefaultFocusIndexOfLcnNameList() override {
        return mFacade->getDefaultFocusIndexOfLcnNameList();
    }
    bool getConflictProgramList(Parcel* reply) override { return mFacade->getConflictProgramList(reply); }
    // Both indexes are single bytes, the list first and the selection second; a larger number
    // wraps before it gets here, 256 becoming 0.
    bool setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex) override {
        return mFacade->setConflictLCNServiceListIndex(listindex, selectindex);
    }

protected:
    // The adapter lives in the test process and has no binder of its own. IInterface requires this
    // method; with null as the answer, the object can be called directly but not sent to another
    // process.
    android::IBinder* onAsBinder() override { return nullptr; }

private:
    // A strong reference, so the facade lives at least as long as the adapter.
    android::sp<android::ScanManagerImpl> mFacade;
};

}  // namespace facadeops
