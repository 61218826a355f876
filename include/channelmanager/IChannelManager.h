// Operations interface of the channel-list service.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <channelmanager/ChannelManagerTypeDefine.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <utils/String8.h>

namespace android {

// Declares the channel operations that a caller invokes through binder without knowing whether the
// object is local or remote. A client passes its callback object to
// IChannelManagerService::connect and receives this interface in return; events travel the other
// way through that callback. Every operation is pure virtual, so a new one must be implemented by
// both the proxy and the service class before either can be instantiated. Results come back as
// return values or through reference, pointer and Parcel outputs.
class IChannelManager : public IInterface, public LumoInterfaceWrapper {
public:
    // Needs a matching IMPLEMENT_META_INTERFACE in exactly one source file, which supplies the
    // descriptor and asInterface and expects a proxy class named BpChannelManager.
    DECLARE_META_INTERFACE(ChannelManager)

    virtual void disconnect() = 0;
    virtual void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                      int32_t programId) = 0;
    virtual bool changeToFirstService(int32_t enInputType, int32_t enServiceType) = 0;
    virtual bool genMixProgList(bool backup) = 0;
    virtual void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo,
                                           int16_t programType, int32_t programId) = 0;
    virtual int32_t getCurrChannelNumber() = 0;
    virtual bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo,
                                     int8_t programType, int16_t programId) = 0;
    virtual int32_t getProgramCount(int32_t programCountType) = 0;
    // Returns no status, so a caller learns of a failure only from what pResult holds.
    virtual void getProgramInfo(ProgramInfoQueryCriteria& ProgInfoQuery, int32_t programInfoType,
                                ProgramInfo* pResult) = 0;
    virtual void getProgramName(int32_t progNo, int16_t progType, int16_t progId,
                                String8& progName) = 0;
    virtual void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) = 0;
    virtual void programDown(int32_t progLoopType) = 0;
    virtual void programUp(int32_t progLoopType) = 0;
    virtual void returnToPreviousProgram() = 0;
    // The id is signed 16-bit: 40000 arrives as -25536, and converting it to uint16_t gives 40000
    // again.
    virtual void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) = 0;
    virtual void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo,
                                     int16_t programType, int32_t programId,
                                     bool attributeValue) = 0;
    virtual void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                                String8 porgramName) = 0;
    virtual void switchPrograms(int32_t srcProgramId, int32_t destProgramId) = 0;
    virtual int32_t getNvodReferenceServicesCount() = 0;
    virtual void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info) = 0;
    virtual bool UpdateSscPara() = 0;
    virtual void setDebugMode(bool mode) = 0;
    // Overloads differ in argument count, so plain calls resolve, but a member pointer to
    // selectProgram must be cast to one signature before a template such as forwardOr can deduce
    // it.
    virtual bool selectProgram(uint32_t u32ProgID) = 0;
    virtual bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) = 0;
    virtual void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber,
                                String8 porgramName) = 0;
    virtual void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) = 0;
    virtual void getCurrentProgramInfo(ProgramInfo* pResult) = 0;
    virtual bool changeDtvToManualFirstService(int32_t u16RfCh) = 0;
    virtual bool deleteAllMainList() = 0;
    virtual bool deleteDtvMainList() = 0;
    virtual bool deleteAtvMainList() = 0;
    virtual bool deleteChannelInformationByRf(int16_t u8RfCh) = 0;
    virtual void getCurrentChannelInformation(ChannelInfo* pResult) = 0;
    virtual bool changeProgramList() = 0;
    // Caller and implementation marshal the parcels themselves, so both must agree on field order
    // and widths.
    virtual status_t getProgramInfoById(const Parcel& request, Parcel* reply) = 0;
    // The parameter is signed 8-bit, so 200 arrives as -56.
    virtual bool isRFNumberValid(int8_t u8RFCh) = 0;
    virtual bool setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber) = 0;
};

// The service's side: a channel service derives from this and implements the
// operations.
class BnChannelManager : public BnInterface<IChannelManager> {
public:
    // Serves remote calls only; a caller in the same process gets the object itself from
    // interface_cast and invokes the operations directly. Remote calls arrive on binder threads
    // and can overlap, so a derived service must guard its shared state.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
