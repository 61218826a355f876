// The channel facade as an IChannelManager: each operation calls the facade's,
// so that the wire rows can run through it.
#pragma once

#include <channelmanager/ChannelManager.h>

namespace facadeops {

using namespace android;

// Forwards each IChannelManager operation to the ChannelManager method of the same name, with the
// arguments in the same order and the result handed back as it came. Code written against the
// interface can therefore drive the facade without knowing it. Nothing is checked, cached or
// printed on the way, so a default value or an error text seen through this class was produced
// behind mFacade. It offers no binder, which limits it to direct calls within the process.
class ChannelManagerOps : public android::IChannelManager {
public:
    // The facade must not be null, since the operations dereference it without a test. The strong
    // reference keeps it alive for as long as this object exists.
    explicit ChannelManagerOps(const android::sp<android::ChannelManager>& facade) : mFacade(facade) {}

    // The reference is kept after a disconnect. Later calls still reach the same facade object and
    // get whatever it answers once it is closed.
    void disconnect() override { mFacade->disconnect(); }
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId) override {
        mFacade->addProgramToFavorite(favoriteId, programNo, programType, programId);
    }
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override {
        return mFacade->changeToFirstService(enInputType, enServiceType);
    }
    bool genMixProgList(bool backup) override { return mFacade->genMixProgList(backup); }
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override {
        mFacade->deleteProgramFromFavorite(favoriteId, programNo, programType, programId);
    }
    int32_t getCurrChannelNumber() override { return mFacade->getCurrChannelNumber(); }
    // The widths differ from those of setProgramAttribute: here the type is int8_t and the id
    // int16_t, there they are int16_t and int32_t. Each signature has to match the interface
    // exactly, or override stops the build.
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override {
        return mFacade->getProgramAttribute(enProgramAttribute, programNo, programType, programId);
    }
    int32_t getProgramCount(int32_t programCountType) override {
        return mFacade->getProgramCount(programCountType);
    }
    // The query and the result pointer are the caller's own objects. If the facade leaves the
    // result alone, a number of 9 set beforehand is still 9 afterwards.
    void getProgramInfo(ProgramInfoQueryCriteria& ProgInfoQuery, int32_t programInfoType,
                        ProgramInfo* pResult) override {
        mFacade->getProgramInfo(ProgInfoQuery, programInfoType, pResult);
    }
    // The name goes through by reference, so a facade that does not fill it leaves the caller's
    // text in place.
    void getProgramName(int32_t progNo, int16_t progType, int16_t progId, String8& progName) override {
        mFacade->getProgramName(progNo, progType, progId, progName);
    }
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override {
        mFacade->moveProgram(progSourcePosition, progTargetPosition);
    }
    void programDown(int32_t progLoopType) override { mFacade->programDown(progLoopType); }
    void programUp(int32_t progLoopType) override { mFacade->programUp(progLoopType); }
    void returnToPreviousProgram() override { mFacade->returnToPreviousProgram(); }
    // The three selectProgram overloads take three, one and two arguments, so the argument count
    // alone picks the facade's overload and no cast is needed.
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override {
        mFacade->selectProgram(u32ProgNumber, u8ProgType, u16ProgID);
    }
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                             int32_t programId, bool attributeValue) override {
        mFacade->setProgramAttribute(enProgramAttribute, programNo, programType, programId, attributeValue);
    }
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                        String8 porgramName) override {
        mFacade->setProgramName(programNum, programType, programId, porgramName);
    }
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override {
        mFacade->switchPrograms(srcProgramId, destProgramId);
    }
    int32_t getNvodReferenceServicesCount() override { return mFacade->getNvodReferenceServicesCount(); }
    void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info) override {
        mFacade->getNvodReferenceServicesInfo(maxProgNum, info);
    }
    bool UpdateSscPara() override { return mFacade->UpdateSscPara(); }
    void setDebugMode(bool mode) override { mFacade->setDebugMode(mode); }
    bool selectProgram(uint32_t u32ProgID) override { return mFacade->selectProgram(u32ProgID); }
    // Both numbers have the same type, so the compiler would accept them swapped. The order is
    // major, then minor, as in setProgramName and setTvDirectTuning below.
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        return mFacade->selectProgram(u16MajorNumber, u16MinorNumber);
    }
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) override {
        mFacade->setProgramName(u16MajorNumber, u16MinorNumber, porgramName);
    }
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) override {
        mFacade->getProgramInfo(queryIndex, pResult);
    }
    void getCurrentProgramInfo(ProgramInfo* pResult) override { mFacade->getCurrentProgramInfo(pResult); }
    // Go by the declared type and not by the prefix: this channel is an int32_t,
    // deleteChannelInformationByRf takes an int16_t and isRFNumberValid an int8_t. This class does
    // not narrow any of them itself.
    bool changeDtvToManualFirstService(int32_t u16RfCh) override {
        return mFacade->changeDtvToManualFirstService(u16RfCh);
    }
    bool deleteAllMainList() override { return mFacade->deleteAllMainList(); }
    bool deleteDtvMainList() override { return mFacade->deleteDtvMainList(); }
    bool deleteAtvMainList() override { return mFacade->deleteAtvMainList(); }
    bool deleteChannelInformationByRf(int16_t u8RfCh) override {
        return mFacade->deleteChannelInformationByRf(u8RfCh);
    }
    void getCurrentChannelInformation(ChannelInfo* pResult) override {
        mFacade->getCurrentChannelInformation(pResult);
    }
    bool changeProgramList() override { return mFacade->changeProgramList(); }
    // Both parcels are passed on untouched, so the caller prepares the request and reads the
    // reply. The facade's status is returned as is, such as the -1 it gives when it holds no
    // interface.
    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override {
        return mFacade->getProgramInfoById(request, reply);
    }
    bool isRFNumberValid(int8_t u8RFCh) override { return mFacade->isRFNumberValid(u8RFCh); }
    bool setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        return mFacade->setTvDirectTuning(u16MajorNumber, u16MinorNumber);
    }

protected:
    // Asking this object for its binder gives null, so it cannot stand as the remote end of a
    // connection or be linked to for death notices.
    android::IBinder* onAsBinder() override { return nullptr; }

private:
    // Set once in the constructor and not replaced later, so one adapter serves one facade from
    // start to end.
    android::sp<android::ChannelManager> mFacade;
};

}  // namespace facadeops
