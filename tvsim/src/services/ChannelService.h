// Simulated channel-list service "tarvo.channelManager": one program list per
// kind (analogue, digital), each with a current program. The list of the
// current source kind is the one that counts, indexes and steps address.
// The scan service fills the lists; other services read the current program.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <channelmanager/IChannelManager.h>
#include <channelmanager/IChannelManagerClient.h>
#include <channelmanager/IChannelManagerService.h>
#include <utils/Mutex.h>

#include "SimEvents.h"

namespace tvsim {

enum class ProgramKind { kAtv = 0, kDtv = 1 };

struct SimProgram {
    android::ProgramInfo info;  // queryIndex is the position in its list
    int32_t videoStandard = 0;  // KAPI_AVD_VideoStandardType (analogue)
    int32_t videoType = 0;      // VIDEO_TYPE (digital)
    int16_t rfChannel = 0;
};

class ChannelStore : public android::RefBase {
public:
    // Called, outside the store's lock, whenever a program becomes current
    // by selection or stepping (the TV model stamps its unmute time there).
    using SelectHook = std::function<void(const SimProgram&)>;

    ChannelStore();

    void setSelectHook(SelectHook hook);
    void setSourceKind(ProgramKind kind);
    ProgramKind sourceKind() const;

    // List edits. add() appends, sets queryIndex, and makes the first
    // program of an empty list current.
    void clear(ProgramKind kind);
    void add(ProgramKind kind, SimProgram program);
    std::vector<SimProgram> list(ProgramKind kind) const;
    // The current program of the current source kind; false when none.
    bool current(SimProgram* out) const;

    // Channel operations, on the current source kind unless they name one.
    int32_t count(int32_t countType) const;
    int32_t currentNumber() const;
    // EN_PROG_LOOP_TYPE; wraps at either end.
    void step(int32_t loopType, bool up);
    // serviceType 0 selects analogue, anything else digital.
    bool selectByNumber(int32_t number, int32_t serviceType);
    bool selectByMajorMinor(uint16_t major, uint16_t minor);
    bool selectById(uint32_t progId);
    bool selectFirst(int32_t inputType);  // EN_FIRST_SERVICE_INPUT_TYPE
    bool returnToPrevious();
    // EN_PROG_INFO_TYPE; false (and `out` untouched) when nothing matches.
    bool query(const android::ProgramInfoQueryCriteria& q, int32_t type,
               android::ProgramInfo* out) const;
    bool atIndex(int32_t index, android::ProgramInfo* out) const;
    bool byId(int32_t progId, android::ProgramInfo* out) const;
    void move(int32_t from, int32_t to);
    void swapById(int32_t a, int32_t b);
    void rename(int32_t number, int32_t serviceType, const android::String8& name);
    void renameMajorMinor(uint16_t major, uint16_t minor, const android::String8& name);
    bool attribute(int32_t attr, int32_t number, int32_t serviceType) const;
    void setAttribute(int32_t attr, int32_t number, int32_t serviceType, bool value);
    void setFavorite(int32_t number, int32_t serviceType, int16_t favorite);
    bool deleteByRf(int16_t rf);

private:
    struct List {
        std::vector<SimProgram> programs;
        int32_t current = -1;
        int32_t previous = -1;
    };
    List& listOf(ProgramKind kind) { return kind == ProgramKind::kAtv ? mAtv : mDtv; }
    const List& listOf(ProgramKind kind) const {
        return kind == ProgramKind::kAtv ? mAtv : mDtv;
    }
    static ProgramKind kindOf(int32_t serviceType) {
        return serviceType == 0 ? ProgramKind::kAtv : ProgramKind::kDtv;
    }
    SimProgram* findLocked(ProgramKind kind, int32_t number);
    void reindexLocked(List& list);
    // Makes `index` of `kind` current; returns the program for the hook.
    SimProgram makeCurrentLocked(ProgramKind kind, int32_t index);
    void notify(const SimProgram& p);

    mutable android::Mutex mLock;
    List mAtv;
    List mDtv;
    ProgramKind mKind = ProgramKind::kAtv;
    SelectHook mHook;
};

// One client's operations interface over the shared store.
class ChannelSession : public android::BnChannelManager {
public:
    ChannelSession(const android::sp<ChannelStore>& store,
                   const android::sp<android::IChannelManagerClient>& client,
                   const ServiceTrace& trace = {});

    void disconnect() override;
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId) override;
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override;
    bool genMixProgList(bool backup) override;
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override;
    int32_t getCurrChannelNumber() override;
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override;
    int32_t getProgramCount(int32_t programCountType) override;
    void getProgramInfo(android::ProgramInfoQueryCriteria& ProgInfoQuery, int32_t programInfoType,
                        android::ProgramInfo* pResult) override;
    void getProgramName(int32_t progNo, int16_t progType, int16_t progId,
                        android::String8& progName) override;
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override;
    void programDown(int32_t progLoopType) override;
    void programUp(int32_t progLoopType) override;
    void returnToPreviousProgram() override;
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override;
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                             int32_t programId, bool attributeValue) override;
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                        android::String8 porgramName) override;
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override;
    int32_t getNvodReferenceServicesCount() override;
    void getNvodReferenceServicesInfo(int32_t maxProgNum, android::GetServiceInfos& info) override;
    bool UpdateSscPara() override;
    void setDebugMode(bool mode) override;
    bool selectProgram(uint32_t u32ProgID) override;
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override;
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber,
                        android::String8 porgramName) override;
    void getProgramInfo(int32_t queryIndex, android::ProgramInfo* pResult) override;
    void getCurrentProgramInfo(android::ProgramInfo* pResult) override;
    bool changeDtvToManualFirstService(int32_t u16RfCh) override;
    bool deleteAllMainList() override;
    bool deleteDtvMainList() override;
    bool deleteAtvMainList() override;
    bool deleteChannelInformationByRf(int16_t u8RfCh) override;
    void getCurrentChannelInformation(android::ChannelInfo* pResult) override;
    bool changeProgramList() override;
    android::status_t getProgramInfoById(const android::Parcel& request,
                                         android::Parcel* reply) override;
    bool isRFNumberValid(int8_t u8RFCh) override;
    bool setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override;

private:
    android::sp<ChannelStore> mStore;
    android::Mutex mLock;
    android::sp<android::IChannelManagerClient> mClient;  // until disconnect
    ServiceTrace mTrace;
};

class ChannelService : public android::BnChannelManagerService {
public:
    explicit ChannelService(const android::sp<ChannelStore>& store, ServiceTrace trace = {});
    android::sp<android::IChannelManager> connect(
        const android::sp<android::IChannelManagerClient>& channelManagerClient) override;

private:
    android::sp<ChannelStore> mStore;
    ServiceTrace mTrace;
};

}  // namespace tvsim
