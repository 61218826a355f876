/*
 * Both ends of a binder interface for TV channel scanning: a proxy that packs a call into a
 * transaction, and a stub that unpacks it and calls the service's virtual method. The two ends
 * agree on the transaction codes and on the order and types of the arguments, which a proxy method
 * and the stub's case must keep alike. Plain operations go through the shared lumo call and serve
 * helpers, while raw parcels and the service-list array are handled by hand. Trace lines go to
 * standard output, with names taken from a table indexed by code.
 */
#include <scanmanagerimpl/IScanManagerImpl.h>

#include <cstdio>
#include <vector>

#include <common/LumoWire.h>

#include "ScanRecordWire.h"

namespace android {

namespace {

// These numbers travel between processes, so the order is part of the protocol.
// FIRST_CALL_TRANSACTION is 1, which makes DISCONNECT 1 and the last entry 56. Inserting or
// removing an entry in the middle renumbers everything after it, and a peer built with the old
// list would then reach the wrong operation. For the same reason DTVSCANMANAGER_START_SGT_SCAN,
// number 49, must keep its place although the stub does not serve it. Add new codes at the end,
// with a name in kCodeNames and a case in onTransact.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    SCANMANAGER_GET_SMART_SCAN_MODE,
    SCANMANAGER_IS_SCANNING,
    SCANMANAGER_SET_SMART_SCAN_MODE,
    ATVSCANMANAGER_AUTO_TUNING_END,
    ATVSCANMANAGER_AUTO_TUNING_PAUSE,
    ATVSCANMANAGER_AUTO_TUNING_RESUME,
    ATVSCANMANAGER_AUTO_TUNING_START,
    ATVSCANMANAGER_MANUAL_TUNING_END,
    ATVSCANMANAGER_MANUAL_TUNING_START,
    ATVSCANMANAGER_START_NTSC_DIRECT_TUNE,
    ATVSCANMANAGER_GET_CURRENT_FREQ,
    ATVSCANMANAGER_GET_PROG_INFO,
    ATVSCANMANAGER_SET_PROG_INFO,
    ATVSCANMANAGER_GET_STATION_NAME,
    ATVSCANMANAGER_SET_STATION_NAME,
    ATVSCANMANAGER_GET_PROG_CTRL,
    ATVSCANMANAGER_SET_PROG_CTRL,
    ATVSCANMANAGER_GET_PROG_MISC_INFO,
    ATVSCANMANAGER_SET_PROG_MISC_INFO,
    ATVSCANMANAGER_GETNTSCANTENNA,
    ATVSCANMANAGER_SETNTSCANTENNA,
    DTVSCANMANAGER_GET_REGION_NETWORKS,
    DTVSCANMANAGER_PAUSE_SCAN,
    DTVSCANMANAGER_RESUME_SCAN,
    DTVSCANMANAGER_SET_BANDWIDTH,
    DTVSCANMANAGER_START_AUTO_SCAN,
    DTVSCANMANAGER_START_AUTO_UPDATE_SCAN,
    DTVSCANMANAGER_START_FULL_SCAN,
    DTVSCANMANAGER_START_MANUAL_SCAN,
    DTVSCANMANAGER_START_STANDBY_SCAN,
    DTVSCANMANAGER_STOP_SCAN,
    DTVSCANMANAGER_GET_REGION_INFO,
    DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ,
    DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID,
    DVBSCANMANAGER_SET_CABLE_OPERATOR,
    DVBSCANMANAGER_SET_SCAN_PARAM,
    DVBSCANMANAGER_START_QUICK_SCAN,
    DVBSCANMANAGER_RESOLVE_CONFLICT_LCN,
    DVBSCANMANAGER_SET_REGION,
    SETDEBUGMODE,
    ATVSCANMANAGER_CONNECTDATABASE,
    ATVSCANMANAGER_COMMOND_CMD,
    DVBSCANMANAGER_UPDATE_SAME_PROGRAM,
    DVBSCANMANAGER_SET_DVBS_SCAN_PARAM,
    ATVSCANMANAGER_GET_SOUND_SYSTEM,
    DVBSCANMANAGER_GET_REGIONALCHANNELLISTID,
    DVBSCANMANAGER_SET_REGIONALCHANNELLISTID,
    DTVSCANMANAGER_START_SGT_SCAN,
    DVBSCANMANAGER_GET_LCN_NAME_LIST_SIZE,
    DVBSCANMANAGER_GET_LCN_NAME_LIST,
    DVBSCANMANAGER_SELECT_LCN_BY_BASIC_SERVICELIST_INFO,
    DVBSCANMANAGER_GET_DEFAULT_FOCUS_INDEX_OF_LCN_NAME_LIST,
    DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST,
    SETSKIPMINORCHANNEL,
    DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX,
};

// Largest service-list count the stub accepts from a request.
constexpr int32_t kMaxLcnNameList = 4096;

// The trace lines name the code's enumerator; indexed by code.
#define SCAN_CODE_NAME(c) #c
// The slot at index 0 is a filler, since the first code is 1; thus kCodeNames[2] names
// SCANMANAGER_GET_SMART_SCAN_MODE. The entries must follow the order of the enum exactly.
const char* const kCodeNames[] = {
    "",
    SCAN_CODE_NAME(DISCONNECT),
    SCAN_CODE_NAME(SCANMANAGER_GET_SMART_SCAN_MODE),
    SCAN_CODE_NAME(SCANMANAGER_IS_SCANNING),
    SCAN_CODE_NAME(SCANMANAGER_SET_SMART_SCAN_MODE),
    SCAN_CODE_NAME(ATVSCANMANAGER_AUTO_TUNING_END),
    SCAN_CODE_NAME(ATVSCANMANAGER_AUTO_TUNING_PAUSE),
    SCAN_CODE_NAME(ATVSCANMANAGER_AUTO_TUNING_RESUME),
    SCAN_CODE_NAME(ATVSCANMANAGER_AUTO_TUNING_START),
    SCAN_CODE_NAME(ATVSCANMANAGER_MANUAL_TUNING_END),
    SCAN_CODE_NAME(ATVSCANMANAGER_MANUAL_TUNING_START),
    SCAN_CODE_NAME(ATVSCANMANAGER_START_NTSC_DIRECT_TUNE),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_CURRENT_FREQ),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_PROG_INFO),
    SCAN_CODE_NAME(ATVSCANMANAGER_SET_PROG_INFO),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_STATION_NAME),
    SCAN_CODE_NAME(ATVSCANMANAGER_SET_STATION_NAME),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_PROG_CTRL),
    SCAN_CODE_NAME(ATVSCANMANAGER_SET_PROG_CTRL),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_PROG_MISC_INFO),
    SCAN_CODE_NAME(ATVSCANMANAGER_SET_PROG_MISC_INFO),
    SCAN_CODE_NAME(ATVSCANMANAGER_GETNTSCANTENNA),
    SCAN_CODE_NAME(ATVSCANMANAGER_SETNTSCANTENNA),
    SCAN_CODE_NAME(DTVSCANMANAGER_GET_REGION_NETWORKS),
    SCAN_CODE_NAME(DTVSCANMANAGER_PAUSE_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_RESUME_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_SET_BANDWIDTH),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_AUTO_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_AUTO_UPDATE_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_FULL_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_MANUAL_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_STANDBY_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_STOP_SCAN),
    SCAN_CODE_NAME(DTVSCANMANAGER_GET_REGION_INFO),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_CABLE_OPERATOR),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_SCAN_PARAM),
    SCAN_CODE_NAME(DVBSCANMANAGER_START_QUICK_SCAN),
    SCAN_CODE_NAME(DVBSCANMANAGER_RESOLVE_CONFLICT_LCN),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_REGION),
    SCAN_CODE_NAME(SETDEBUGMODE),
    SCAN_CODE_NAME(ATVSCANMANAGER_CONNECTDATABASE),
    SCAN_CODE_NAME(ATVSCANMANAGER_COMMOND_CMD),
    SCAN_CODE_NAME(DVBSCANMANAGER_UPDATE_SAME_PROGRAM),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_DVBS_SCAN_PARAM),
    SCAN_CODE_NAME(ATVSCANMANAGER_GET_SOUND_SYSTEM),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_REGIONALCHANNELLISTID),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_REGIONALCHANNELLISTID),
    SCAN_CODE_NAME(DTVSCANMANAGER_START_SGT_SCAN),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_LCN_NAME_LIST_SIZE),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_LCN_NAME_LIST),
    SCAN_CODE_NAME(DVBSCANMANAGER_SELECT_LCN_BY_BASIC_SERVICELIST_INFO),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_DEFAULT_FOCUS_INDEX_OF_LCN_NAME_LIST),
    SCAN_CODE_NAME(DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST),
    SCAN_CODE_NAME(SETSKIPMINORCHANNEL),
    SCAN_CODE_NAME(DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX),
};
#undef SCAN_CODE_NAME
// Compares lengths only: 56 codes plus the filler make 57 entries. A forgotten name stops the
// build, but two names in the wrong order would still compile and mislabel the trace. If a code is
// added after the current last one, this expression must name the new last code.
static_assert(sizeof(kCodeNames) / sizeof(kCodeNames[0]) ==
                  DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX + 1,
              "one name per code");

// Indexes the table without a bounds test, so the code must lie between 0 and 56. The proxy passes
// enumerators, and onTransact calls this only after its range test.
void trace(const char* prefix, uint32_t code) {
    printf("%s%s\n", prefix, kCodeNames[code]);
}

// Proxy trace line, then the common proxy call.
template <typename R = void, typename... A>
R send(IBinder* remote, uint32_t code, const A&... args) {
    // R comes first in the template so that a caller names only the result type, as in send<bool>,
    // and the argument types are deduced. Those deduced types go on to the call helper, so
    // changing a parameter's type in a proxy method also changes what the stub must read for that
    // code.
    trace("Send ", code);
    return lumo::call<R>(remote, IScanManagerImpl::descriptor, code, args...);
}

// A raw-parcel operation: the caller's request goes out as it is.
status_t sendRaw(IBinder* remote, uint32_t code, const Parcel& request, Parcel* reply) {
    // Stands in when the caller wants no reply, so that transact still has a parcel to fill. The
    // flags value 0 makes the call synchronous: it returns after the stub has answered. Nothing is
    // added to the request, so the caller must have written the interface token at its start; the
    // stub's raw cases test for it before they use the data. The result is the transaction's
    // status, not a value read from the reply.
    Parcel scratch;
    return remote->transact(code, request, reply != nullptr ? reply : &scratch, 0);
}

// The stub's line for a code, printed before the token test; null for none.
const char* receiveTrace(uint32_t code) {
    // The result has three forms, which onTransact tells apart: null prints nothing, a line with
    // text is printed as it stands, and otherwise the code's own name is printed. The two
    // operations on the regional channel list have fixed texts that differ from their enumerators,
    // so a search of the trace for the enumerator name does not find them.
    switch (code) {
        case DISCONNECT:
        case SETDEBUGMODE:
        case SETSKIPMINORCHANNEL:
            return nullptr;
        case DVBSCANMANAGER_GET_REGIONALCHANNELLISTID:
            return "Receive DTVSCANMANAGER_GET_REGION_CHANNELLISTINFO";
        case DVBSCANMANAGER_SET_REGIONALCHANNELLISTID:
            return "Receive DVBSCANMANAGER_SET_REGION CHANNELLISTID";
        default:
            return "";
    }
}

}  // namespace

// Runs in the client's process and turns a method call into a transaction on the remote binder. A
// typical method traces the code, sends its arguments in declaration order and returns the single
// value that comes back. Methods with an out parameter build the transaction themselves and read
// the reply into the caller's object. Methods that take parcels pass them on through sendRaw. The
// argument list of a method here and the parameter list of the matching lambda in onTransact
// describe the same bytes, so change them together.
class BpScanManagerImpl : public BpInterface<IScanManagerImpl> {
public:
    explicit BpScanManagerImpl(const sp<IBinder>& impl) : BpInterface<IScanManagerImpl>(impl) {}

    // Calls the helper directly and so leaves no trace line, as does setDebugMode; the stub is
    // silent for both codes too.
    void disconnect() override { lumo::call(remote(), descriptor, DISCONNECT); }
    bool getSmartScanMode() override {
        return send<bool>(remote(), SCANMANAGER_GET_SMART_SCAN_MODE);
    }
    bool isScanning() override { return send<bool>(remote(), SCANMANAGER_IS_SCANNING); }
    void setSmartScanMode(bool smartScanMode) override {
        send(remote(), SCANMANAGER_SET_SMART_SCAN_MODE, smartScanMode);
    }
    bool UpdateSameProgram(bool bSaveFlag) override {
        return send<bool>(remote(), DVBSCANMANAGER_UPDATE_SAME_PROGRAM, bSaveFlag);
    }
    bool setAutoTuningEnd() override { return send<bool>(remote(), ATVSCANMANAGER_AUTO_TUNING_END); }
    bool setAutoTuningPause() override {
        return send<bool>(remote(), ATVSCANMANAGER_AUTO_TUNING_PAUSE);
    }
    bool setAutoTuningResume() override {
        return send<bool>(remote(), ATVSCANMANAGER_AUTO_TUNING_RESUME);
    }
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override {
        return send<bool>(remote(), ATVSCANMANAGER_AUTO_TUNING_START, eventIntervalMs,
                          frequencyStart, frequencyEnds, autoScanState);
    }
    void setManualTuningEnd() override { send(remote(), ATVSCANMANAGER_MANUAL_TUNING_END); }
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override {
        return send<bool>(remote(), ATVSCANMANAGER_MANUAL_TUNING_START, eEventIntervalMs,
                          frequency, eMode);
    }
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override {
        send(remote(), ATVSCANMANAGER_START_NTSC_DIRECT_TUNE, majorNo, minorNo);
    }
    int32_t getCurrentFrequency() override {
        return send<int32_t>(remote(), ATVSCANMANAGER_GET_CURRENT_FREQ);
    }
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override {
        return send<int32_t>(remote(), ATVSCANMANAGER_GET_PROG_INFO, command, programNo);
    }
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override {
        return send<bool>(remote(), ATVSCANMANAGER_SET_PROG_INFO, command, programNo, parameter);
    }
    // The name comes back through the reference, so the steps are spelled out and their order
    // matters: the programme number is written, send performs the call, and only then is there a
    // reply to read. The stub writes the string as the sole result, with no status value before
    // it.
    void getAtvStationName(int32_t programNo, String8& stationName) override {
        trace("Send ", ATVSCANMANAGER_GET_STATION_NAME);
        lumo::Transaction t(remote(), descriptor, ATVSCANMANAGER_GET_STATION_NAME);
        t.write(programNo).send();
        t.readInto(stationName);
    }
    // The parameter is a non-const reference, but it only travels outwards. The stub calls the
    // service with its own copy, and just the bool returns, so a change the service makes to the
    // name never reaches the caller.
    bool setAtvStationName(int32_t programNo, String8& stationName) override {
        return send<bool>(remote(), ATVSCANMANAGER_SET_STATION_NAME, programNo, stationName);
    }
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return send<int32_t>(remote(), ATVSCANMANAGER_GET_PROG_CTRL, command, programNo, param3);
    }
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return send<bool>(remote(), ATVSCANMANAGER_SET_PROG_CTRL, command, programNo, param3);
    }
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override {
        return send<int32_t>(remote(), ATVSCANMANAGER_COMMOND_CMD, command, programNo, param3);
    }
    // Works like getAtvStationName, with the whole record as the reply; the stub fills a fresh
    // record, so what the caller had in atvdata is not sent.
    void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        trace("Send ", ATVSCANMANAGER_GET_PROG_MISC_INFO);
        lumo::Transaction t(remote(), descriptor, ATVSCANMANAGER_GET_PROG_MISC_INFO);
        t.write(programNo).send();
        t.readInto(atvdata);
    }
    // As with setAtvStationName, the record is input only and comes back unchanged.
    bool setAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        return send<bool>(remote(), ATVSCANMANAGER_SET_PROG_MISC_INFO, programNo, atvdata);
    }
    int32_t getNtscAntenna() override { return send<int32_t>(remote(), ATVSCANMANAGER_GETNTSCANTENNA); }
    bool setNtscAntenna(int32_t antenna) override {
        return send<bool>(remote(), ATVSCANMANAGER_SETNTSCANTENNA, antenna);
    }
    bool connectDatabase(int32_t db) override {
        return send<bool>(remote(), ATVSCANMANAGER_CONNECTDATABASE, db);
    }
    int32_t getAtvSoundSystem() override {
        return send<int32_t>(remote(), ATVSCANMANAGER_GET_SOUND_SYSTEM);
    }
    // The request carries no arguments, so send follows directly; infoOut is read from the reply.
    void getRegionNetworks(DtvNetworkRegionInfo& infoOut) override {
        trace("Send ", DTVSCANMANAGER_GET_REGION_NETWORKS);
        lumo::Transaction t(remote(), descriptor, DTVSCANMANAGER_GET_REGION_NETWORKS);
        t.send();
        t.readInto(infoOut);
    }
    bool pauseScan() override { return send<bool>(remote(), DTVSCANMANAGER_PAUSE_SCAN); }
    bool resumeScan() override { return send<bool>(remote(), DTVSCANMANAGER_RESUME_SCAN); }
    bool setBandwidth(int32_t enRfChannelBandwidth) override {
        return send<bool>(remote(), DTVSCANMANAGER_SET_BANDWIDTH, enRfChannelBandwidth);
    }
    void startAutoScan() override { send(remote(), DTVSCANMANAGER_START_AUTO_SCAN); }
    // Shares its code with startAutoUpdateScanWithType and sends 0 as the type. The stub has one
    // case for that code, so this call reaches the service as startAutoUpdateScanWithType(0), not
    // as startAutoUpdateScan(). The 0 must be sent because the stub's lambda reads an int32. The
    // bool that the service returns is dropped here.
    void startAutoUpdateScan() override {
        send(remote(), DTVSCANMANAGER_START_AUTO_UPDATE_SCAN, int32_t{0});
    }
    bool startFullScan() override { return send<bool>(remote(), DTVSCANMANAGER_START_FULL_SCAN); }
    bool startManualScan() override {
        return send<bool>(remote(), DTVSCANMANAGER_START_MANUAL_SCAN);
    }
    void startStandbyScan() override { send(remote(), DTVSCANMANAGER_START_STANDBY_SCAN); }
    bool stopScan() override { return send<bool>(remote(), DTVSCANMANAGER_STOP_SCAN); }
    // The caller lays out the request, interface token first, and decodes the reply. The status
    // returned here is that of the transaction: the stub answers NO_ERROR whatever the service's
    // method returns, so results have to travel in the reply.
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        trace("Send ", DTVSCANMANAGER_GET_REGION_INFO);
        return sendRaw(remote(), DTVSCANMANAGER_GET_REGION_INFO, request, reply);
    }
    // Prints no line on this side; the stub still traces the code when the call arrives.
    bool startAutoUpdateScanWithType(int32_t updateType) override {
        return lumo::call<bool>(remote(), descriptor, DTVSCANMANAGER_START_AUTO_UPDATE_SCAN,
                                updateType);
    }
    // Sent under DVBSCANMANAGER_GET_REGIONALCHANNELLISTID, whose name does not appear in the
    // trace. The proxy's text ends in CHANNELLIST_INFO and the stub's in CHANNELLISTINFO, so
    // matching the two ends of a call needs both spellings. Token and reply follow the same rules
    // as in _getRegionInfo.
    status_t _getRegionChannellistInfo(const Parcel& request, Parcel* reply) override {
        puts("Send DTVSCANMANAGER_GET_REGION_CHANNELLIST_INFO");
        return sendRaw(remote(), DVBSCANMANAGER_GET_REGIONALCHANNELLISTID, request, reply);
    }
    int32_t getDefaultHomingChannelFrequency() override {
        return send<int32_t>(remote(), DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ);
    }
    int32_t getDefaultNetworkId() override {
        return send<int32_t>(remote(), DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID);
    }
    void setCableOperator(int32_t op) override {
        send(remote(), DVBSCANMANAGER_SET_CABLE_OPERATOR, op);
    }
    // The widths are mixed: a 16-bit symbol rate, three 32-bit values, a 16-bit network id and a
    // bool. The stub's lambda repeats exactly this sequence; widening one parameter on one side
    // alone would break the agreement between the ends.
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                      int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) override {
        return send<bool>(remote(), DVBSCANMANAGER_SET_SCAN_PARAM, symbolRate, enConstellation,
                          nitFrequency, endFrequncy, networkID, bEnPersistNitCableInfo);
    }
    bool startQuickScan() override { return send<bool>(remote(), DVBSCANMANAGER_START_QUICK_SCAN); }
    bool resolveConflictLcn() override {
        return send<bool>(remote(), DVBSCANMANAGER_RESOLVE_CONFLICT_LCN);
    }
    bool setRegion(String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override {
        return send<bool>(remote(), DVBSCANMANAGER_SET_REGION, countryCode, primaryRegion,
                          secondaryRegion, tertiary);
    }
    void setDebugMode(bool mode) override { lumo::call(remote(), descriptor, SETDEBUGMODE, mode); }
    // Prints its own text in place of the enumerator name and therefore uses the plain call
    // helper; going through send would add a second line.
    bool setRegionalChannelListID(int8_t RegionalID) override {
        puts("Send DVBSCANMANAGER_SET Regional ChannelListID");
        return lumo::call<bool>(remote(), descriptor, DVBSCANMANAGER_SET_REGIONALCHANNELLISTID,
                                RegionalID);
    }
    // Traced on this side only, since receiveTrace returns null for this code.
    void setSkipMinorChannel(bool bEnable) override {
        send(remote(), SETSKIPMINORCHANNEL, bEnable);
    }
    // The stub answers with the service's bool as the status, which the
    // transport only passes on when negative: success is any status >= 0.
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        // As for the other raw operations, the request must already begin with the interface
        // token.
        trace("Send ", DVBSCANMANAGER_SET_DVBS_SCAN_PARAM);
        return sendRaw(remote(), DVBSCANMANAGER_SET_DVBS_SCAN_PARAM, request, reply) >= NO_ERROR;
    }
    int32_t getLcnNameListSize() override {
        return send<int32_t>(remote(), DVBSCANMANAGER_GET_LCN_NAME_LIST_SIZE);
    }
    // The caller's buffer must have room for listnumber entries. The reply holds a bool, followed
    // by the entries only when that bool is true, so the bool has to be read first. On false pInfo
    // is left as it was.
    bool getLcnNameList(int32_t listnumber, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo) override {
        trace("Send ", DVBSCANMANAGER_GET_LCN_NAME_LIST);
        lumo::Transaction t(remote(), descriptor, DVBSCANMANAGER_GET_LCN_NAME_LIST);
        t.write(listnumber).send();
        bool ok = t.read<bool>();
        // The sign test comes before the cast: a negative count converted to size_t would become a
        // huge length, for example -1 would turn into 18446744073709551615 on a 64-bit system.
        // With a null pInfo the entries stay unread in the reply and the bool is still returned.
        if (ok && pInfo != nullptr && listnumber > 0) t.readArray(pInfo, size_t(listnumber));
        return ok;
    }
    bool selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info) override {
        return send<bool>(remote(), DVBSCANMANAGER_SELECT_LCN_BY_BASIC_SERVICELIST_INFO, Info);
    }
    int32_t getDefaultFocusIndexOfLcnNameList() override {
        return send<int32_t>(remote(), DVBSCANMANAGER_GET_DEFAULT_FOCUS_INDEX_OF_LCN_NAME_LIST);
    }
    // The interface gives this operation no request parameter, so the token that the stub checks
    // is written here. The caller decodes the list from the reply; with a null reply, sendRaw
    // receives the data into its scratch parcel and discards it.
    bool getConflictProgramList(Parcel* reply) override {
        trace("Send ", DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST);
        Parcel request;
        request.writeInterfaceToken(descriptor);
        return sendRaw(remote(), DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST, request, reply) >=
               NO_ERROR;
    }
    // Both indexes travel as unsigned bytes, which limits them to 0 through 255.
    bool setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex) override {
        return send<bool>(remote(), DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX, listindex,
                          selectindex);
    }
};

// Defines the descriptor and asInterface, among others. asInterface returns the service object
// itself when the binder lives in the same process and otherwise creates a BpScanManagerImpl, so
// the proxy class must be complete above this line. The string is the token that the proxy writes
// and the stub compares, so both processes must be built with the same text; changing it on one
// side makes the other reject the calls.
IMPLEMENT_META_INTERFACE(ScanManagerImpl, "tarvo.IScanManagerImpl");

// Runs in the service's process for an incoming transaction: it filters the code, traces it, then
// dispatches to the virtual method. Most cases give lumo::serve a lambda whose parameters name the
// arguments to read and whose return value, if it has one, is the reply. The remaining cases test
// the token themselves, because they hand the parcel to the service or build a reply that a single
// return value does not cover here. The trace comes before the token test, so a rejected call may
// still show up in the output.
status_t BnScanManagerImpl::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                       uint32_t flags) {
    // Codes outside 1 to 56 go to BBinder, which answers binder's own requests such as ping and
    // the descriptor query. The test must stay ahead of the trace, because kCodeNames has no entry
    // for such codes: 57 would already read past its end. Code 49 lies inside the range but has no
    // case below, so it is turned away here before a line is printed for it. Move the upper limit
    // when a code is added.
    if (code < DISCONNECT || code > DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX ||
        code == DTVSCANMANAGER_START_SGT_SCAN) {
        return BBinder::onTransact(code, data, reply, flags);
    }
    if (const char* line = receiveTrace(code)) {
        // A line with text replaces the standard one; without text, the enumerator name is printed
        // after "Receive ".
        if (*line != '\0') puts(line); else trace("Receive ", code);
    }
    const String16& d = IScanManagerImpl::descriptor;
    switch (code) {
        case DISCONNECT:
            return lumo::serve(d, data, reply, [this]() { disconnect(); });
        case SCANMANAGER_GET_SMART_SCAN_MODE:
            return lumo::serve(d, data, reply, [this]() { return getSmartScanMode(); });
        case SCANMANAGER_IS_SCANNING:
            return lumo::serve(d, data, reply, [this]() { return isScanning(); });
        case SCANMANAGER_SET_SMART_SCAN_MODE:
            return lumo::serve(d, data, reply, [this](bool on) { setSmartScanMode(on); });
        case DVBSCANMANAGER_UPDATE_SAME_PROGRAM:
            return lumo::serve(d, data, reply, [this](bool save) { return UpdateSameProgram(save); });
        case ATVSCANMANAGER_AUTO_TUNING_END:
            return lumo::serve(d, data, reply, [this]() { return setAutoTuningEnd(); });
        case ATVSCANMANAGER_AUTO_TUNING_PAUSE:
            return lumo::serve(d, data, reply, [this]() { return setAutoTuningPause(); });
        case ATVSCANMANAGER_AUTO_TUNING_RESUME:
            return lumo::serve(d, data, reply, [this]() { return setAutoTuningResume(); });
        // The four integers arrive in the order the proxy sent them. They all have the same type,
        // so the compiler would not notice two of them swapped on one side.
        case ATVSCANMANAGER_AUTO_TUNING_START:
            return lumo::serve(d, data, reply,
                               [this](int32_t interval, int32_t start, int32_t end, int32_t state) {
                                   return setAutoTuningStart(interval, start, end, state);
                               });
        case ATVSCANMANAGER_MANUAL_TUNING_END:
            return lumo::serve(d, data, reply, [this]() { setManualTuningEnd(); });
        case ATVSCANMANAGER_MANUAL_TUNING_START:
            return lumo::serve(d, data, reply, [this](int32_t interval, int32_t freq, int32_t mode) {
                return setManualTuningStart(interval, freq, mode);
            });
        case ATVSCANMANAGER_START_NTSC_DIRECT_TUNE:
            return lumo::serve(d, data, reply, [this](int32_t major, int32_t minor) {
                startNtscDirectTune(major, minor);
            });
        case ATVSCANMANAGER_GET_CURRENT_FREQ:
            return lumo::serve(d, data, reply, [this]() { return getCurrentFrequency(); });
        case ATVSCANMANAGER_GET_PROG_INFO:
            return lumo::serve(d, data, reply, [this](int32_t command, int32_t programNo) {
                return getAtvProgramInfo(command, programNo);
            });
        case ATVSCANMANAGER_SET_PROG_INFO:
            return lumo::serve(d, data, reply,
                               [this](int32_t command, int32_t programNo, int32_t parameter) {
                                   return setAtvProgramInfo(command, programNo, parameter);
                               });
        // Turns the out parameter into a return value: the service fills a local string, which the
        // lambda returns as the reply that the proxy reads.
        case ATVSCANMANAGER_GET_STATION_NAME:
            return lumo::serve(d, data, reply, [this](int32_t programNo) {
                String8 name;
                getAtvStationName(programNo, name);
                return name;
            });
        case ATVSCANMANAGER_SET_STATION_NAME:
            return lumo::serve(d, data, reply, [this](int32_t programNo, String8 name) {
                return setAtvStationName(programNo, name);
            });
        case ATVSCANMANAGER_GET_PROG_CTRL:
            return lumo::serve(d, data, reply, [this](int32_t command, int32_t programNo, int32_t p3) {
                return getProgramControl(command, programNo, p3);
            });
        case ATVSCANMANAGER_SET_PROG_CTRL:
            return lumo::serve(d, data, reply, [this](int32_t command, int32_t programNo, int32_t p3) {
                return setProgramControl(command, programNo, p3);
            });
        case ATVSCANMANAGER_COMMOND_CMD:
            return lumo::serve(d, data, reply, [this](int32_t command, int32_t programNo, int32_t p3) {
                return commondCmd(command, programNo, p3);
            });
        case ATVSCANMANAGER_GET_PROG_MISC_INFO:
            return lumo::serve(d, data, reply, [this](int32_t programNo) {
                // The braces give the record's members defined values, so members the service
                // leaves alone do not carry old stack contents to the client.
                AtvProgramData atv{};
                getAtvProgramMiscInfo(programNo, atv);
                return atv;
            });
        case ATVSCANMANAGER_SET_PROG_MISC_INFO:
            return lumo::serve(d, data, reply, [this](int32_t programNo, AtvProgramData atv) {
                return setAtvProgramMiscInfo(programNo, atv);
            });
        case ATVSCANMANAGER_GETNTSCANTENNA:
            return lumo::serve(d, data, reply, [this]() { return getNtscAntenna(); });
        case ATVSCANMANAGER_SETNTSCANTENNA:
            return lumo::serve(d, data, reply, [this](int32_t antenna) { return setNtscAntenna(antenna); });
        case ATVSCANMANAGER_CONNECTDATABASE:
            return lumo::serve(d, data, reply, [this](int32_t db) { return connectDatabase(db); });
        case ATVSCANMANAGER_GET_SOUND_SYSTEM:
            return lumo::serve(d, data, reply, [this]() { return getAtvSoundSystem(); });
        // Does by hand what the lambdas do elsewhere: test the token, call the service, write the
        // record. The record starts out initialised for the same reason as in the misc-info case,
        // and the write is skipped when there is no reply parcel.
        case DTVSCANMANAGER_GET_REGION_NETWORKS: {
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            DtvNetworkRegionInfo info{};
            getRegionNetworks(info);
            if (reply != nullptr) lumo::write(*reply, info);
            return NO_ERROR;
        }
        case DTVSCANMANAGER_PAUSE_SCAN:
            return lumo::serve(d, data, reply, [this]() { return pauseScan(); });
        case DTVSCANMANAGER_RESUME_SCAN:
            return lumo::serve(d, data, reply, [this]() { return resumeScan(); });
        case DTVSCANMANAGER_SET_BANDWIDTH:
            return lumo::serve(d, data, reply, [this](int32_t bw) { return setBandwidth(bw); });
        case DTVSCANMANAGER_START_AUTO_SCAN:
            return lumo::serve(d, data, reply, [this]() { startAutoScan(); });
        // Serves both auto-update methods of the proxy. For the one without a type the bool is
        // written all the same, and that proxy method ignores it.
        case DTVSCANMANAGER_START_AUTO_UPDATE_SCAN:
            return lumo::serve(d, data, reply,
                               [this](int32_t type) { return startAutoUpdateScanWithType(type); });
        case DTVSCANMANAGER_START_FULL_SCAN:
            return lumo::serve(d, data, reply, [this]() { return startFullScan(); });
        case DTVSCANMANAGER_START_MANUAL_SCAN:
            return lumo::serve(d, data, reply, [this]() { return startManualScan(); });
        case DTVSCANMANAGER_START_STANDBY_SCAN:
            return lumo::serve(d, data, reply, [this]() { startStandbyScan(); });
        case DTVSCANMANAGER_STOP_SCAN:
            return lumo::serve(d, data, reply, [this]() { return stopScan(); });
        case DTVSCANMANAGER_GET_REGION_INFO:
            // enforceInterface also moves the read position past the token, so the service's
            // method starts directly at the caller's own data. Without the call, the method would
            // read the token as its first argument. The method writes the reply itself.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            _getRegionInfo(data, reply);
            return NO_ERROR;
        case DVBSCANMANAGER_GET_REGIONALCHANNELLISTID:
            // Same contract as the region-info case: token consumed here, the rest of the parcel
            // read by the service, and the answer placed in the reply.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            _getRegionChannellistInfo(data, reply);
            return NO_ERROR;
        case DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ:
            return lumo::serve(d, data, reply, [this]() { return getDefaultHomingChannelFrequency(); });
        case DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID:
            return lumo::serve(d, data, reply, [this]() { return getDefaultNetworkId(); });
        case DVBSCANMANAGER_SET_CABLE_OPERATOR:
            return lumo::serve(d, data, reply, [this](int32_t op) { setCableOperator(op); });
        case DVBSCANMANAGER_SET_SCAN_PARAM:
            return lumo::serve(d, data, reply,
                               [this](int16_t symbolRate, int32_t constellation, int32_t nitFreq,
                                      int32_t endFreq, int16_t networkId, bool persist) {
                                   return setScanParam(symbolRate, constellation, nitFreq, endFreq,
                                                       networkId, persist);
                               });
        case DVBSCANMANAGER_START_QUICK_SCAN:
            return lumo::serve(d, data, reply, [this]() { return startQuickScan(); });
        case DVBSCANMANAGER_RESOLVE_CONFLICT_LCN:
            return lumo::serve(d, data, reply, [this]() { return resolveConflictLcn(); });
        case DVBSCANMANAGER_SET_REGION:
            return lumo::serve(d, data, reply, [this](String8 country, int16_t primary,
                                                      int16_t secondary, int16_t tertiary) {
                return setRegion(country, primary, secondary, tertiary);
            });
        case SETDEBUGMODE:
            return lumo::serve(d, data, reply, [this](bool mode) { setDebugMode(mode); });
        case DVBSCANMANAGER_SET_REGIONALCHANNELLISTID:
            return lumo::serve(d, data, reply,
                               [this](int8_t id) { return setRegionalChannelListID(id); });
        case SETSKIPMINORCHANNEL:
            return lumo::serve(d, data, reply, [this](bool enable) { setSkipMinorChannel(enable); });
        case DVBSCANMANAGER_SET_DVBS_SCAN_PARAM:
            // The service reads the scan parameters from data, starting right after the token.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            return setDvbsScanParam(data, reply) ? 1 : 0;
        case DVBSCANMANAGER_GET_LCN_NAME_LIST_SIZE:
            return lumo::serve(d, data, reply, [this]() { return getLcnNameListSize(); });
        case DVBSCANMANAGER_GET_LCN_NAME_LIST: {
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            // Read after the token test, which leaves the parcel positioned at the count the proxy
            // wrote.
            int32_t count = data.readInt32();
            // The count comes from the client and sets the size of the allocation below, so it is
            // limited first. A request for 5000 entries, above the 4096 limit, gets a reply
            // holding only false; the service is not asked, and the proxy returns false without
            // touching its buffer. The status stays NO_ERROR because the transaction itself
            // worked.
            if (count < 0 || count > kMaxLcnNameList) {
                if (reply != nullptr) lumo::write(*reply, false);
                return NO_ERROR;
            }
            // The vector owns the entries until the reply is written and initialises each of them,
            // so an entry the service does not fill still has defined contents. A count of 0 is
            // accepted: the service is then called with an empty list, whose data pointer may be
            // null.
            std::vector<ST_SI_SGT_BASIC_SERVICE_LIST_INFO> list(count);
            bool ok = getLcnNameList(count, list.data());
            if (reply != nullptr) {
                // The bool goes first because the proxy reads it to decide whether entries follow.
                // On success the full count is written, not the number the service filled in,
                // which matches the listnumber entries that the proxy reads.
                lumo::write(*reply, ok);
                if (ok) lumo::writeArray(*reply, list.data(), list.size());
            }
            return NO_ERROR;
        }
        case DVBSCANMANAGER_SELECT_LCN_BY_BASIC_SERVICELIST_INFO:
            return lumo::serve(d, data, reply, [this](ST_SI_SGT_BASIC_SERVICE_LIST_INFO info) {
                return selectLcnByBasicServicelistInfo(info);
            });
        case DVBSCANMANAGER_GET_DEFAULT_FOCUS_INDEX_OF_LCN_NAME_LIST:
            return lumo::serve(d, data, reply, [this]() { return getDefaultFocusIndexOfLcnNameList(); });
        case DVBSCANMANAGER_GET_CONFLICT_PROGRAM_LIST:
            // The request holds nothing but the token, so the service gets only the reply parcel
            // and writes its list there.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            return getConflictProgramList(reply) ? 1 : 0;
        case DVBSCANMANAGER_SET_CONFLICT_SERVICE_LIST_INDEX:
            return lumo::serve(d, data, reply, [this](uint8_t list, uint8_t select) {
                return setConflictLCNServiceListIndex(list, select);
            });
    }
    // The codes that pass the range test all have a case that returns, so this is reached only if
    // a code is added to the enum and the range but not to the switch.
    return BBinder::onTransact(code, data, reply, flags);
}

}  // namespace android
