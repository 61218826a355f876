// Operations interface of one connection to the timer service.
//
// Every value travels as one int32 (unsigned fields zero-extended and
// narrowed back by the reader, bool as 0/1). ST_TIME travels as its six
// fields; tm as tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday;
// TimerOnTimeTvDes as enTVSrc, u16ChNo, u8Vol. EPG_EVENT_TIMER_INFO travels
// as one of three subsets, each starting with u16CheckSum, enTimerType,
// enRepeatMode, u32StartTime, u32DurationTime, u8ServiceType,
// u16ServiceNumber, u16EventID and then:
//   A (addEpgEvent):                     u16MajorNumber, u16MinorNumber, bIsEndTimeBeforeStart
//   B (getEpgTimerEventByIndex):         bIsEndTimeBeforeStart, u16Onid, u16Tsid, u16Sid
//   C (getEpgTimerRecordingProgram,
//      isEpgTimerSettingValid):          bIsEndTimeBeforeStart
// Fields that do not travel are 0 on the serving side and keep the caller's
// values when a record is filled from a reply.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <timermanager/TimerManagerType.h>

#include <cstdint>
#include <ctime>

namespace android {

// Carries timer, clock, sleep and EPG timer requests from a client process to the timer service
// over binder. A remote caller holds a BpTimerManager, which packs the arguments into a Parcel;
// BnTimerManager::onTransact() unpacks them and calls the same virtual on the service's
// implementation. Results travel back as the return value or through reference and pointer
// parameters. A changed signature therefore touches the interface, the proxy and the stub
// together, and a changed record touches the packing and unpacking on both ends.
class ITimerManager : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the descriptor, asInterface() and the constructor and destructor; one source file
    // must supply the matching IMPLEMENT_META_INTERFACE. That macro builds a BpTimerManager from a
    // binder, so the proxy's name and its one-argument constructor have to stay as they are.
    DECLARE_META_INTERFACE(TimerManager);

    virtual void disconnect() = 0;
    // Subset A leaves out u16Onid, u16Tsid and u16Sid, so whatever the caller sets there arrives
    // as 0.
    virtual int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) = 0;
    virtual void cancelEpgTimerEvent(int timeActing, bool checkEndTime) = 0;
    virtual void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const = 0;
    virtual uint32_t convertStTime2Seconds(const ST_TIME* stTime) = 0;
    virtual uint32_t convertGPSTime2UTC(uint32_t u32GPSSec) = 0;
    virtual uint32_t convertUTCTime2GPS(uint32_t u32UTCSec) = 0;
    virtual bool delAllEpgEvent() = 0;
    virtual bool delEpgEvent(int32_t epgEvent) = 0;
    // tm_yday and tm_isdst are not among the seven fields sent and keep the caller's values. Clear
    // the struct first if it goes on to mktime(), which consults tm_isdst.
    virtual void getClkTime(tm& sTime) = 0;
    // A separate transaction from getEpgTimerEventCount(), so the list may change between reading
    // the count and reading an entry. u16MajorNumber and u16MinorNumber are not in subset B and
    // stay as the caller left them.
    virtual bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) = 0;
    virtual uint32_t getEpgTimerEventCount() = 0;
    virtual bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const = 0;
    // Zero-extended on the wire: 65535 travels as 65535, not as -1.
    virtual uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) = 0;
    virtual int32_t getSleeperState() = 0;
    virtual void getStClkTime(ST_TIME& time) = 0;
    virtual void getStOnTime(ST_TIME& time) = 0;
    virtual int32_t getTimeZone() = 0;
    virtual bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) = 0;
    // The service sees 0 for the channel numbers and for u16Onid, u16Tsid and u16Sid, so its
    // answer to a remote caller cannot depend on them.
    virtual int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) = 0;
    virtual bool isTimeFormat12Hrs() = 0;
    virtual bool setLinuxTimeSource(int32_t source) = 0;
    virtual int32_t getLinuxTimeSource() = 0;
    virtual void setClkTime(ST_TIME time, bool bSave) = 0;
    virtual void setTimeFormat12Hrs() = 0;
    virtual void setTimeFormat24Hrs() = 0;
    virtual void setTimeZone(int32_t timezone, bool bSave) = 0;
    virtual void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) = 0;
    virtual void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) = 0;
    // The unsigned time keeps its bits through the int32 on the wire: 3000000000 travels as
    // -1294967296 and reads back as 3000000000.
    virtual void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                  uint32_t& u32NextTimeOfChange) = 0;
    // Fills four results in one reply. stOnTimeTvDesc.enAntennaType is not among them and keeps
    // the caller's value.
    virtual void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod,
                           TimerOnTimeTvDes& stOnTimeTvDesc, int32_t& enBootMode) = 0;
    // stOnTimeTvDesc.enAntennaType is not sent either, so a remote service gets 0 for it and an
    // antenna choice made here is lost.
    virtual void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                           const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                           int32_t enEpgTimerActionMode) = 0;
    virtual void setSleepModeTime(int32_t enSleepTimeState) = 0;
    virtual void setSleepTime(int32_t minutesTime) = 0;
    // Eight bits wide, while setSleepModeTime() takes an int32_t: a state above 255 could not be
    // read back, as 256 would come out as 0.
    virtual uint8_t getSleepModeTime() = 0;
    virtual void SetNoActionAutoSleepTime(int32_t hourtime) = 0;
    virtual void ResetHomeModeTimer() = 0;
    virtual bool deletePastEpgTimer() = 0;
    virtual bool execEpgTimerAction() = 0;
    virtual void disablePowerOffMode(int32_t offTimerMode) = 0;
    virtual int32_t getRtcClock() = 0;
    virtual int32_t getClockOffset() = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual void setDaylightSavingState(bool flag) = 0;
    virtual bool getDaylightSavingState() = 0;
    virtual void setAutoSleepTimerEnable(bool bEnable) = 0;
};

// Each method must write its arguments in the order in which BnTimerManager reads them. A Parcel
// stores int32 values without names, so two swapped fields are not detected but land in the wrong
// variables.
class BpTimerManager : public BpInterface<ITimerManager> {
public:
    explicit BpTimerManager(const sp<IBinder>& impl);

    void disconnect() override;
    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) override;
    void cancelEpgTimerEvent(int timeActing, bool checkEndTime) override;
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const override;
    uint32_t convertStTime2Seconds(const ST_TIME* stTime) override;
    uint32_t convertGPSTime2UTC(uint32_t u32GPSSec) override;
    uint32_t convertUTCTime2GPS(uint32_t u32UTCSec) override;
    bool delAllEpgEvent() override;
    bool delEpgEvent(int32_t epgEvent) override;
    void getClkTime(tm& sTime) override;
    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) override;
    uint32_t getEpgTimerEventCount() override;
    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const override;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) override;
    int32_t getSleeperState() override;
    void getStClkTime(ST_TIME& time) override;
    void getStOnTime(ST_TIME& time) override;
    int32_t getTimeZone() override;
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override;
    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) override;
    bool isTimeFormat12Hrs() override;
    bool setLinuxTimeSource(int32_t source) override;
    int32_t getLinuxTimeSource() override;
    void setClkTime(ST_TIME time, bool bSave) override;
    void setTimeFormat12Hrs() override;
    void setTimeFormat24Hrs() override;
    void setTimeZone(int32_t timezone, bool bSave) override;
    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) override;
    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) override;
    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                          uint32_t& u32NextTimeOfChange) override;
    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                   int32_t& enBootMode) override;
    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                   const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                   int32_t enEpgTimerActionMode) override;
    void setSleepModeTime(int32_t enSleepTimeState) override;
    void setSleepTime(int32_t minutesTime) override;
    uint8_t getSleepModeTime() override;
    void SetNoActionAutoSleepTime(int32_t hourtime) override;
    void ResetHomeModeTimer() override;
    bool deletePastEpgTimer() override;
    bool execEpgTimerAction() override;
    void disablePowerOffMode(int32_t offTimerMode) override;
    int32_t getRtcClock() override;
    int32_t getClockOffset() override;
    void setDebugMode(bool mode) override;
    void setDaylightSavingState(bool flag) override;
    bool getDaylightSavingState() override;
    void setAutoSleepTimerEnable(bool bEnable) override;
};

// Service side: reads each request into zeroed locals, calls the operation
// and writes its results.
class BnTimerManager : public BnInterface<ITimerManager> {
public:
    // Remote requests arrive on binder threads and may overlap, so the implementing class does its
    // own locking. A caller in the service's own process that gets the local object reaches the
    // virtuals directly, without this method; its records then arrive whole, including the fields
    // the wire leaves out.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
