// Records carried by the TV operations.
#pragma once

#include <cstdint>

#include <utils/String8.h>

// 32-bit on the TV; fixed here so that ST_PROFILE_CONTAINER keeps its layout.
typedef uint32_t UINT32;

// The TV's capabilities and route paths.
typedef struct {
    int32_t eTV_type;
    int32_t eATV_type;
    int32_t eDTV_type;
    int32_t eAUDIO_type;
    int32_t eSTB_type;
    int32_t eIPEnable_type;
    int16_t u8RoutePath[4];  // digital route (EN_TV_ROUTE_TYPE bit) of each route path
} TvTypeInfo;

// Options of a USB upgrade.
typedef struct {
    bool IsUpgradeKernel;
    bool IsUpgradeRootfs;
    bool IsUpgradeZunlib;
    bool IsUpgradeApplication;
    bool IsUpgradeConfig;
    android::String8 acPath;
} TvUsbUpgradeCfg;

// The current digital program.
typedef struct {
    android::String8 m_sServiceName;
    uint32_t m_u32Number;
    uint16_t m_u16Width;
    uint16_t m_u16Height;
    uint16_t m_u16FrameRate;
    bool m_bInterlace;
    uint32_t m_eServiceType;
    uint8_t aISOLangInfo[3];
    uint8_t aISOLangInfo_AudMode;
    uint8_t aISOLangInfo_AudType;
    uint8_t aISOLangInfo_IsValid;
    uint16_t u16AudPID;
    uint8_t u8AudType;
    bool bBroadcastMixAD;
    uint8_t u8AACType;
    uint8_t u8AACProfileAndLevel;
    uint32_t m_eVideoType;  // VIDEO_TYPE
    bool m_bMHEG5Service;
    bool m_bSubtitleService;
    bool m_bTTXService;
    bool m_bCCService;
    bool m_bHD;
    bool m_bAD;
    uint8_t m_u8AudioTrackNum;
    uint8_t m_u8SubtitleNum;
    uint32_t m_enAspectRatio;
    uint32_t m_enGenreType;
    uint8_t m_u8ParentalRating;
} DTV_SPECIFIC_PROGINFO;

// Time stamps of the TV service's check points; travels as a raw 116-byte
// little-endian block.
typedef struct {
    UINT32 m_u32CC_begin;
    UINT32 m_u32CC_end;
    UINT32 m_u32DC_begin;
    UINT32 m_u32DC_SI_Stop;
    UINT32 m_u32DC_VDecStop;
    UINT32 m_u32DC_videoMute;
    UINT32 m_u32DC_end;
    UINT32 m_u32EC_begin;
    UINT32 m_u32_VDecSetVdecType;
    UINT32 m_u32_audPlay;
    UINT32 m_u32_SPS;
    UINT32 m_u32_setWindow;
    UINT32 m_u32_picOn;
    UINT32 m_u32_videoUnmute;
    UINT32 m_u32_VE_On;
    UINT32 DoSetCount;
    UINT32 cur_vpid;
    UINT32 m_u32_reserved_checkpoint[10];
    UINT32 m_u32SC_setinputsourcestart;
    UINT32 m_u32SC_unmute;  // monotonic ms of the unmute ending a source or channel change
} ST_PROFILE_CONTAINER;

static_assert(sizeof(ST_PROFILE_CONTAINER) == 116, "ST_PROFILE_CONTAINER is a wire format");
static_assert(sizeof(TvTypeInfo) == 32, "TvTypeInfo layout");
