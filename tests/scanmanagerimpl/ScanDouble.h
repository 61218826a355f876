// A scan service double on the real stub: records each call as text and
// answers with the values a test puts into it.
#pragma once

#include <string>
#include <vector>

#include <scanmanagerimpl/IScanManagerImpl.h>

#include "CallLog.h"

namespace scantest {

using namespace android;

// The stub unpacks a call and lands in one of these overrides, which first records the name and
// arguments and then answers from the public fields. Answers go by type, not by operation: each
// bool result is b and each int32_t result is i, so a test sets the field just before the call it
// checks. Operations without a result only leave their record.
class ScanDouble : public BnScanManagerImpl, public lumo::test::CallLog {
public:
    // What the operations answer.
    bool b = false;
    // Also the value written into the reply by the operations that fill a raw parcel, so one
    // number checks either way back.
    int32_t i = 0;
    String8 s;
    AtvProgramData atv{};
    DtvNetworkRegionInfo region{};
    std::vector<ST_SI_SGT_BASIC_SERVICE_LIST_INFO> lcn;
    std::string rawSeen;  // what a raw-parcel operation read after the token

    void disconnect() override { rec("disconnect"); }
    bool getSmartScanMode() override { rec("getSmartScanMode"); return b; }
    bool isScanning() override { rec("isScanning"); return b; }
    void setSmartScanMode(bool v) override { rec("setSmartScanMode", v); }
    bool UpdateSameProgram(bool v) override { rec("UpdateSameProgram", v); return b; }
    bool setAutoTuningEnd() override { rec("setAutoTuningEnd"); return b; }
    bool setAutoTuningPause() override { rec("setAutoTuningPause"); return b; }
    bool setAutoTuningResume() override { rec("setAutoTuningResume"); return b; }
    // The parameter names skip b here and in the other overrides: a parameter of that name would
    // hide the field, and the call would return its own argument.
    bool setAutoTuningStart(int32_t a, int32_t c, int32_t d, int32_t e) override {
        rec("setAutoTuningStart", a, c, d, e);
        return b;
    }
    void setManualTuningEnd() override { rec("setManualTuningEnd"); }
    bool setManualTuningStart(int32_t a, int32_t c, int32_t d) override {
        rec("setManualTuningStart", a, c, d);
        return b;
    }
    void startNtscDirectTune(int32_t a, int32_t c) override { rec("startNtscDirectTune", a, c); }
    int32_t getCurrentFrequency() override { rec("getCurrentFrequency"); return i; }
    int32_t getAtvProgramInfo(int32_t a, int32_t c) override {
        rec("getAtvProgramInfo", a, c);
        return i;
    }
    bool setAtvProgramInfo(int32_t a, int32_t c, int32_t d) override {
        rec("setAtvProgramInfo", a, c, d);
        return b;
    }
    void getAtvStationName(int32_t a, String8& name) override {
        // Recorded before the assignment, so the log shows the string as it came in and not the
        // answer. An in/out string that arrives filled can be noticed this way.
        rec("getAtvStationName", a, name);
        name = s;
    }
    // The name goes into the log only. It is not kept in s, so a later getAtvStationName still
    // answers what the test put there.
    bool setAtvStationName(int32_t a, String8& name) override {
        rec("setAtvStationName", a, name);
        return b;
    }
    int32_t getProgramControl(int32_t a, int32_t c, int32_t d) override {
        rec("getProgramControl", a, c, d);
        return i;
    }
    bool setProgramControl(int32_t a, int32_t c, int32_t d) override {
        rec("setProgramControl", a, c, d);
        return b;
    }
    int32_t commondCmd(int32_t a, int32_t c, int32_t d) override {
        rec("commondCmd", a, c, d);
        return i;
    }
    void getAtvProgramMiscInfo(int32_t a, AtvProgramData& out) override {
        // Only the program number is recorded; the content of out on entry is left out of the log.
        rec("getAtvProgramMiscInfo", a);
        out = atv;
    }
    bool setAtvProgramMiscInfo(int32_t a, AtvProgramData& in) override {
        rec("setAtvProgramMiscInfo", a, in.name);
        // Kept for the getter, whatever the program number and even when b is false: data set for
        // program 3 also comes back when program 5 is asked for. The log has only the name, so a
        // test checks the other fields through atv.
        atv = in;
        return b;
    }
    int32_t getNtscAntenna() override { rec("getNtscAntenna"); return i; }
    bool setNtscAntenna(int32_t a) override { rec("setNtscAntenna", a); return b; }
    bool connectDatabase(int32_t a) override { rec("connectDatabase", a); return b; }
    int32_t getAtvSoundSystem() override { rec("getAtvSoundSystem"); return i; }
    void getRegionNetworks(DtvNetworkRegionInfo& out) override {
        rec("getRegionNetworks");
        // Copies the whole struct, so the test's region stays as it was and can be compared with
        // what the caller received.
        out = region;
    }
    bool pauseScan() override { rec("pauseScan"); return b; }
    bool resumeScan() override { rec("resumeScan"); return b; }
    bool setBandwidth(int32_t a) override { rec("setBandwidth", a); return b; }
    void startAutoScan() override { rec("startAutoScan"); }
    void startAutoUpdateScan() override { rec("startAutoUpdateScan"); }
    bool startFullScan() override { rec("startFullScan"); return b; }
    bool startManualScan() override { rec("startManualScan"); return b; }
    void startStandbyScan() override { rec("startStandbyScan"); }
    bool stopScan() override { rec("stopScan"); return b; }
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        // Takes one int32 from where the stub left the read position. The log then shows whether
        // the raw request was handed over at the right place: a position off by one field would
        // record another number.
        rec("_getRegionInfo", request.readInt32());
        reply->writeInt32(i);
        return -5;  // dropped by the stub
    }
    bool startAutoUpdateScanWithType(int32_t a) override {
        rec("startAutoUpdateScanWithType", a);
        return b;
    }
    status_t _getRegionChannellistInfo(const Parcel& request, Parcel* reply) override {
        rec("_getRegionChannellistInfo", request.readInt32());
        reply->writeInt32(i);
        return -5;
    }
    int32_t getDefaultHomingChannelFrequency() override {
        rec("getDefaultHomingChannelFrequency");
        return i;
    }
    int32_t getDefaultNetworkId() override { rec("getDefaultNetworkId"); return i; }
    void setCableOperator(int32_t a) override { rec("setCableOperator", a); }
    // The arguments mix 16-bit, 32-bit and bool types. They are recorded in declaration order, so
    // a field that was unpacked with the wrong width or in the wrong place shows up in the text.
    bool setScanParam(int16_t a, int32_t c, int32_t d, int32_t e, int16_t f, bool g) override {
        rec("setScanParam", a, c, d, e, f, g);
        return b;
    }
    bool startQuickScan() override { rec("startQuickScan"); return b; }
    bool resolveConflictLcn() override { rec("resolveConflictLcn"); return b; }
    bool setRegion(String8 a, int16_t c, int16_t d, int16_t e) override {
        rec("setRegion", a, c, d, e);
        return b;
    }
    void setDebugMode(bool a) override { rec("setDebugMode", a); }
    bool setRegionalChannelListID(int8_t a) override { rec("setRegionalChannelListID", a); return b; }
    void setSkipMinorChannel(bool a) override { rec("setSkipMinorChannel", a); }
    // Has two separate results: i goes into the reply parcel and b is returned. Give them values
    // that can't be confused when a test checks both.
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        rec("setDvbsScanParam", request.readInt32());
        reply->writeInt32(i);
        return b;
    }
    // Answers i, not the size of lcn. A test that wants the two to agree has to set both.
    int32_t getLcnNameListSize() override { rec("getLcnNameListSize"); return i; }
    bool getLcnNameList(int32_t n, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* out) override {
        rec("getLcnNameList", n);
        // Bounded by the request and by the entries at hand: with n = 3 and two entries, out[0]
        // and out[1] are filled and out[2] is left untouched. Zero or a negative n copies nothing.
        // out needs room for n entries.
        for (int32_t k = 0; k < n && k < int32_t(lcn.size()); ++k) out[k] = lcn[k];
        return b;
    }
    bool selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO e) override {
        // Members of the nested struct are recorded too, so the log shows that the inner part
        // crossed along with the outer one.
        rec("selectLcnByBasicServicelistInfo", e.ServiceListName, e.u16ServiceListID,
            e.stCountryAvailInfo.CountryCode, e.stCountryAvailInfo.bIsCountryAvailability);
        return b;
    }
    int32_t getDefaultFocusIndexOfLcnNameList() override {
        rec("getDefaultFocusIndexOfLcnNameList");
        return i;
    }
    bool getConflictProgramList(Parcel* reply) override {
        rec("getConflictProgramList");
        // There is no request to read here; the list is stood for by the single number i.
        reply->writeInt32(i);
        return b;
    }
    bool setConflictLCNServiceListIndex(uint8_t a, uint8_t c) override {
        rec("setConflictLCNServiceListIndex", a, c);
        return b;
    }
};

}  // namespace scantest
