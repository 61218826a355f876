// Records carried by the channel operations. Numbers keep whatever the
// storage held unless the caller value-initialises the record
// (`ProgramInfo info{};`); a reply that does not carry a field leaves it.
#pragma once

#include <cstdint>

#include <utils/String8.h>

namespace android {

// One program as the channel service returns it.
struct ProgramInfo {
    int32_t queryIndex;
    int32_t number;
    uint16_t majorNum;
    uint16_t minorNum;
    int32_t progId;
    int16_t favorite;
    bool isLock;
    bool isSkip;
    bool isScramble;
    bool isDelete;
    bool isVisible;
    bool isHide;
    bool isHide_Guide;
    int16_t serviceType;
    int32_t screenMuteStatus;
    String8 serviceName;
    int32_t transportStreamId;
    int32_t frequency;
    int32_t serviceId;
    int32_t antennaType;
};

// The query that selects a program.
struct ProgramInfoQueryCriteria {
    int32_t number;
    int32_t queryIndex;
    int16_t serviceType;
    int16_t u16Onid;
    int16_t u16Tsid;
    int16_t u16Sid;
};

// The current channel of the two-part numbering.
struct ChannelInfo {
    int32_t major_num;
    int32_t minor_num;
    int16_t m_u8RFCh;
    int32_t m_u32ProgID;
    int32_t m_u32ID;
};

struct GetServiceInfo {
    int16_t favorite;
    bool isDelete;
    bool isHide;
    bool isLock;
    bool isScramble;
    bool isSkip;
    bool isVisible;
    uint16_t majorNum;
    uint16_t minorNum;
    int32_t number;
    int16_t nvodTimeShiftServiceNum;
    int32_t progId;
    int32_t queryIndex;
    int32_t screenMuteStatus;
    String8 serviceName;
    int16_t serviceType;
};

struct GetServiceInfos {
    GetServiceInfo info[8];
};

}  // namespace android
