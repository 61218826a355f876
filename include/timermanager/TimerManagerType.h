// Records carried by the timer operations.
#pragma once

#include <cstdint>

namespace android {

// Date and time. On the wire: six int32 values in field order.
struct ST_TIME {
    uint16_t u16Year;
    uint8_t u8Month;
    uint8_t u8Day;
    uint8_t u8Hour;
    uint8_t u8Minute;
    uint8_t u8Second;
};

// One EPG timer. It never travels whole: each operation carries one subset
// of its fields (see ITimerManager.h).
struct EPG_EVENT_TIMER_INFO {
    uint16_t u16CheckSum;
    uint8_t enTimerType;
    uint8_t enRepeatMode;
    uint32_t u32StartTime;
    uint32_t u32DurationTime;
    uint8_t u8ServiceType;
    uint16_t u16ServiceNumber;
    uint16_t u16EventID;
    uint16_t u16MajorNumber;
    uint16_t u16MinorNumber;
    bool bIsEndTimeBeforeStart;
    uint16_t u16Onid;
    uint16_t u16Tsid;
    uint16_t u16Sid;
};

// What the TV starts with when the power-on timer fires. On the wire:
// enTVSrc, u16ChNo, u8Vol; enAntennaType does not travel.
struct TimerOnTimeTvDes {
    int32_t enTVSrc;
    int32_t enAntennaType;
    uint16_t u16ChNo;
    uint8_t u8Vol;
};

}  // namespace android
