// Client facade of the channel-list service "tarvo.channelManager".
#pragma once

#include <cstdint>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <channelmanager/ChannelManagerTypeDefine.h>
#include <channelmanager/IChannelManager.h>
#include <channelmanager/IChannelManagerClient.h>
#include <channelmanager/IChannelManagerService.h>
#include <common/LumoFacade.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

namespace android {

// Lets a process use the channel-list service through ordinary method calls and hear its events
// through a listener. A ChannelManager is both the callback object for the service and a binder
// death recipient, so events and the news of a lost service arrive at the same object. Callers
// obtain it from connect(), may register a listener, and then call operations that go through the
// held interface. The service pointer, lock and death notifier are static and shared by the
// process, while interface and listener belong to one facade. Pattern exposes both kinds of state
// to the shared lumo::ClientPattern code.
class ChannelManagerListener : virtual public RefBase {
public:
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The channel operations forward to the service; while the facade holds no
// operations interface each answers its fixed default without a transaction,
// some after a line on standard output, and leaves out-values untouched.
class ChannelManager : public BnChannelManagerClient, public IBinder::DeathRecipient {
    // Declared ahead of its definition at the end of the class because the DeathNotifier alias
    // already needs the name.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    static sp<ChannelManager> connect();
    void disconnect();
    status_t setListener(const sp<ChannelManagerListener>& listener);

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // A dead service cannot send an event, so this one has its origin on the client side; the
    // listener has a method of the same name and arguments.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // Binder calls this on one of its own threads, not on the thread that connected. who is a weak
    // pointer, good for comparing identity but not for calling the dead object.
    void binderDied(const wp<IBinder>& who) override;

    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId);
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType);
    bool genMixProgList(bool backup);
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId);
    int32_t getCurrChannelNumber();
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId);
    int32_t getProgramCount(int32_t programCountType);
    // Returns nothing, so a caller cannot tell from the call whether pResult was filled.
    // Value-initialise the record first, or its numbers may be indeterminate afterwards.
    void getProgramInfo(ProgramInfoQueryCriteria& ProgInfoQuery, int32_t programInfoType,
                        ProgramInfo* pResult);
    void getProgramName(int32_t progNo, int16_t progType, int16_t progId, String8& progName);
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition);
    void programDown(int32_t progLoopType);
    void programUp(int32_t progLoopType);
    void returnToPreviousProgram();
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID);
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                             int32_t programId, bool attributeValue);
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                        String8 porgramName);
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId);
    int32_t getNvodReferenceServicesCount();
    // GetServiceInfos has room for eight entries, so the valid indexes are 0 to 7 whatever
    // maxProgNum asks for.
    void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info);
    bool UpdateSscPara();
    void setDebugMode(bool mode);
    // The number of arguments picks the overload: one is a program ID, two are a major and a minor
    // number, three are number, type and ID.
    bool selectProgram(uint32_t u32ProgID);
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber);
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName);
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult);
    void getCurrentProgramInfo(ProgramInfo* pResult);
    bool changeDtvToManualFirstService(int32_t u16RfCh);
    bool deleteAllMainList();
    bool deleteDtvMainList();
    bool deleteAtvMainList();
    bool deleteChannelInformationByRf(int16_t u8RfCh);
    void getCurrentChannelInformation(ChannelInfo* pResult);
    bool changeProgramList();
    status_t getProgramInfoById(const Parcel& request, Parcel* reply);
    // The channel number is 8 bits and signed here but 16 bits in deleteChannelInformationByRf, so
    // only values up to 127 pass through both unchanged.
    bool isRFNumberValid(int8_t u8RFCh);
    bool setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber);

    ~ChannelManager() override;

private:
    // Private, so that outside code goes through connect(); Pattern::create() can still call it
    // because a nested class has access to private members.
    ChannelManager() = default;

    // The held interface; when there is none, prints `missing` (if any) as a
    // line and returns empty.
    sp<IChannelManager> held(const char* missing = nullptr) const;

    static Mutex mLock;
    static sp<IChannelManagerService> mChannelManagerService;
    // Held by a strong pointer because binder itself keeps only a weak reference to a death
    // recipient; without an owner the recipient would be destroyed and its notice lost.
    static sp<DeathNotifier> mDeathNotifier;
    lumo::GuardedInterface<IChannelManager> mChannelManager;
    // A strong reference, so the listener lives at least as long as it is registered. A listener
    // that holds a strong pointer back to the facade forms a cycle that keeps both alive.
    sp<ChannelManagerListener> mListener;

    // Adapter that names the types and hands out the state the shared client code works on.
    // Accessors without a parameter return process-wide statics; those taking a Facade return that
    // object's own members.
    struct Pattern {
        using Facade = ChannelManager;
        using Service = IChannelManagerService;
        using Interface = IChannelManager;
        using Listener = ChannelManagerListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mChannelManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mChannelManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // Wraps the new object in an sp at once, since a reference-counted object must be owned by
        // strong pointers and not deleted by hand.
        static sp<Facade> create() { return new ChannelManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
