// How the TV records travel.
#pragma once

#include <common/LumoWire.h>
#include <tvmanager/TvManagerType.h>

namespace lumo {

// Six int32, then the four route paths (int16, sign-extended).
template <>
struct Codec<TvTypeInfo> : FieldCodec<Codec<TvTypeInfo>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.eTV_type, v.eATV_type, v.eDTV_type, v.eAUDIO_type, v.eSTB_type,
                        v.eIPEnable_type, v.u8RoutePath[0], v.u8RoutePath[1], v.u8RoutePath[2],
                        v.u8RoutePath[3]);
    }
};

// Five flags as 0/1, then acPath as String8.
template <>
struct Codec<TvUsbUpgradeCfg> : FieldCodec<Codec<TvUsbUpgradeCfg>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.IsUpgradeKernel, v.IsUpgradeRootfs, v.IsUpgradeZunlib,
                        v.IsUpgradeApplication, v.IsUpgradeConfig, v.acPath);
    }
};

// The name as String8, then 29 int32 in field order (the three letters of
// aISOLangInfo as three).
template <>
struct Codec<DTV_SPECIFIC_PROGINFO> : FieldCodec<Codec<DTV_SPECIFIC_PROGINFO>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.m_sServiceName, v.m_u32Number, v.m_u16Width, v.m_u16Height,
                        v.m_u16FrameRate, v.m_bInterlace, v.m_eServiceType, v.aISOLangInfo[0],
                        v.aISOLangInfo[1], v.aISOLangInfo[2], v.aISOLangInfo_AudMode,
                        v.aISOLangInfo_AudType, v.aISOLangInfo_IsValid, v.u16AudPID, v.u8AudType,
                        v.bBroadcastMixAD, v.u8AACType, v.u8AACProfileAndLevel, v.m_eVideoType,
                        v.m_bMHEG5Service, v.m_bSubtitleService, v.m_bTTXService, v.m_bCCService,
                        v.m_bHD, v.m_bAD, v.m_u8AudioTrackNum, v.m_u8SubtitleNum,
                        v.m_enAspectRatio, v.m_enGenreType, v.m_u8ParentalRating);
    }
};

// 116 raw bytes.
template <>
struct Codec<ST_PROFILE_CONTAINER> : RawCodec<ST_PROFILE_CONTAINER> {};

}  // namespace lumo
