// Client facade of the scan service "tarvo.ScanManagerImpl".
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <common/LumoFacade.h>
#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <scanmanagerimpl/IScanManagerImplService.h>
#include <scanmanagerimpl/ScanManagerImplType.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

namespace android {

// Gives client code a local object for the scan service: connect() yields a facade, its methods
// forward to the service, and events come back to the facade as a callback object and on to a
// listener of this type. The connection to the service and the death notifier are static and
// shared by the process, while the operations interface and the listener belong to each facade.
// Pattern hands these pieces to the generic lumo::ClientPattern. A client connects, sets a
// listener, uses the operations and finally disconnects.
class ScanManagerImplListener : virtual public RefBase {
public:
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The scan operations forward to the service; while the facade holds no
// operations interface (after disconnect() or the service's death) they
// answer a fixed default without a transaction: false, 0, nothing, outputs
// untouched, -1 for the two raw-parcel status operations.
class ScanManagerImpl : public BnScanManagerImplClient, public IBinder::DeathRecipient {
    // Declared early so that the DeathNotifier alias can name it. The alias doesn't instantiate
    // the template, so the full definition can wait until the members it refers to are declared.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // The way for outside code to get a facade, as the constructor is private. The result is
    // reference counted and must be held in an sp.
    static sp<ScanManagerImpl> connect();
    void disconnect();
    status_t setListener(const sp<ScanManagerImplListener>& listener);

    // Overrides the callback interface, so the service can call it remotely; such a call arrives
    // on a binder thread, not on the thread that called connect().
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);

    // From here on the methods repeat the signatures of IScanManagerImpl, but the facade doesn't
    // derive from it, so none is marked override and the compiler won't report a mismatch. Change
    // both declarations together.
    virtual bool getSmartScanMode();
    virtual bool isScanning();
    virtual void setSmartScanMode(bool smartScanMode);
    virtual bool UpdateSameProgram(bool bSaveFlag);
    virtual bool setAutoTuningEnd();
    virtual bool setAutoTuningPause();
    virtual bool setAutoTuningResume();
    virtual bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart,
                                    int32_t frequencyEnds, int32_t autoScanState);
    virtual void setManualTuningEnd();
    virtual bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode);
    virtual void startNtscDirectTune(int32_t majorNo, int32_t minorNo);
    // The fallback 0 looks the same as a 0 answered by the service, so the value alone doesn't
    // show whether a connection exists.
    virtual int32_t getCurrentFrequency();
    virtual int32_t getAtvProgramInfo(int32_t command, int32_t programNo);
    virtual bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter);
    virtual void getAtvStationName(int32_t programNo, String8& stationName);
    virtual bool setAtvStationName(int32_t programNo, String8& stationName);
    virtual int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3);
    virtual bool setProgramControl(int32_t command, int32_t programNo, int32_t param3);
    virtual int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3);
    // Initialise atvdata before the call: without a connection it keeps its earlier contents, and
    // the void return gives no hint of that.
    virtual void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata);
    virtual bool setAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata);
    virtual int32_t getNtscAntenna();
    virtual bool setNtscAntenna(int32_t antenna);
    virtual bool connectDatabase(int32_t db);
    virtual int32_t getAtvSoundSystem();
    virtual void getRegionNetworks(DtvNetworkRegionInfo& infoOut);
    virtual bool pauseScan();
    virtual bool resumeScan();
    virtual bool setBandwidth(int32_t enRfChannelBandwidth);
    virtual void startAutoScan();
    virtual void startAutoUpdateScan();
    virtual bool startFullScan();
    virtual bool startManualScan();
    virtual void startStandbyScan();
    virtual bool stopScan();
    virtual status_t _getRegionInfo(const Parcel& request, Parcel* reply);
    virtual bool startAutoUpdateScanWithType(int32_t updateType);
    virtual status_t _getRegionChannellistInfo(const Parcel& request, Parcel* reply);
    virtual int32_t getDefaultHomingChannelFrequency();
    virtual int32_t getDefaultNetworkId();
    virtual void setCableOperator(int32_t op);
    virtual bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                              int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo);
    virtual bool startQuickScan();
    virtual bool resolveConflictLcn();
    virtual bool setRegion(String8 countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                           int16_t tertiary);
    // The one forwarded operation that isn't virtual, so a derived class could hide it but not
    // override it.
    void setDebugMode(bool mode);
    virtual bool setRegionalChannelListID(int8_t RegionalID);
    virtual void setSkipMinorChannel(bool bEnable);
    // Takes raw parcels like the two status operations, but answers a bool, so its result without
    // a connection is false and not -1.
    virtual bool setDvbsScanParam(const Parcel& request, Parcel* reply);
    virtual int32_t getLcnNameListSize();
    virtual bool getLcnNameList(int32_t listnumber, ST_SI_SGT_BASIC_SERVICE_LIST_INFO* pInfo);
    virtual bool selectLcnByBasicServicelistInfo(ST_SI_SGT_BASIC_SERVICE_LIST_INFO Info);
    virtual int32_t getDefaultFocusIndexOfLcnNameList();
    virtual bool getConflictProgramList(Parcel* reply);
    virtual bool setConflictLCNServiceListIndex(uint8_t listindex, uint8_t selectindex);

    // Reached through IBinder::DeathRecipient when the watched remote binder dies. Binder keeps
    // only a weak reference to a recipient, so being registered doesn't keep a facade alive.
    void binderDied(const wp<IBinder>& who) override;

    ~ScanManagerImpl() override;

private:
    ScanManagerImpl() = default;

    // These three statics exist once per process, so a change to the service handle or the
    // notifier affects all facades.
    static Mutex mLock;
    static sp<IScanManagerImplService> mScanManagerImplService;
    static sp<DeathNotifier> mDeathNotifier;
    // Held per object, so each facade has its own connected or disconnected state even though the
    // service handle is shared.
    lumo::GuardedInterface<IScanManagerImpl> mScanManagerImpl;
    // A strong reference: a listener that itself holds an sp to this facade forms a cycle, and
    // neither is destroyed until one of the references is dropped.
    sp<ScanManagerImplListener> mListener;

    // A set of static accessors and type names that lets the generic client code work on this
    // class. As a nested struct it may reach the private members and constructor, so they needn't
    // be made public. The accessors return references, which allows the generic code to replace
    // the stored pointers as well as read them.
    struct Pattern {
        using Facade = ScanManagerImpl;
        using Service = IScanManagerImplService;
        using Interface = IScanManagerImpl;
        using Listener = ScanManagerImplListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mScanManagerImplService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mScanManagerImpl; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // The conversion to sp takes the first strong reference, so the new object is counted from
        // the moment it is returned.
        static sp<Facade> create() { return new ScanManagerImpl(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
