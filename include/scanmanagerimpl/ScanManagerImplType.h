// Records carried by the scan operations. Each travels field by field, every
// number as one int32; see ScanRecordWire.h for the wire orders.
#pragma once

#include <cstdint>

#include <utils/String8.h>

namespace android {

// Flags and small settings of an analogue program.
struct AtvMisc {
    bool bIsAutoColorSystem;
    int8_t eAudioMode;
    int8_t eAudioStandard;
    bool eMedium;
    int8_t eVideoStandard;
    int8_t eVolumeCompensation;
    bool isAutoFrequencyTuning;
    bool isDirectTuned;
    int8_t isDualAudioSelected;
    bool isHide;
    bool isLock;
    bool isRealtimeAudioDetectionEnabled;
    bool isSkip;
    int16_t u8AutoFrequencyTuningOffset;
    int16_t u8ChannelNumber;
    int8_t u8Favorite;
    int8_t unused;
};

// One analogue program as the scan service keeps it.
struct AtvProgramData {
    int8_t finetune;
    int16_t listPage[5];
    AtvMisc misc;
    String8 name;
    int32_t pll;
    int16_t sort;
};

// One network of a region list.
struct DtvNetworkRegion {
    String8 NetworkName;
    int16_t NetworkID;
};

// The networks of the current region; at most kMaxRegions entries are valid.
struct DtvNetworkRegionInfo {
    static constexpr int kMaxRegions = 254;
    int16_t networkRegionsCount;
    DtvNetworkRegion dtvNetworkRegion[kMaxRegions];
};

struct ST_SI_COUNTRY_AVAILABILITY_INFO {
    String8 CountryCode;
    bool bIsCountryAvailability;
};

// One entry of the logical-channel-number service-list list.
struct ST_SI_SGT_BASIC_SERVICE_LIST_INFO {
    String8 ServiceListName;
    uint16_t u16ServiceListID;
    ST_SI_COUNTRY_AVAILABILITY_INFO stCountryAvailInfo;
};

}  // namespace android
