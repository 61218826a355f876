// How the TV records travel.
#pragma once

#include <common/LumoWire.h>
#include <tvmanager/TvManagerType.h>

namespace lumo {

// Six int32, then the four route paths (int16, sign-extended).
template <>
struct Codec<TvTypeInfo> {
    static status_t write(Parcel& p, const TvTypeInfo& v);
    static status_t read(const Parcel& p, TvTypeInfo& v);
};

// Five flags as 0/1, then acPath as String8.
template <>
struct Codec<TvUsbUpgradeCfg> {
    static status_t write(Parcel& p, const TvUsbUpgradeCfg& v);
    static status_t read(const Parcel& p, TvUsbUpgradeCfg& v);
};

// The name as String8, then 29 int32 in field order (the three letters of
// aISOLangInfo as three).
template <>
struct Codec<DTV_SPECIFIC_PROGINFO> {
    static status_t write(Parcel& p, const DTV_SPECIFIC_PROGINFO& v);
    static status_t read(const Parcel& p, DTV_SPECIFIC_PROGINFO& v);
};

// 116 raw bytes.
template <>
struct Codec<ST_PROFILE_CONTAINER> : RawCodec<ST_PROFILE_CONTAINER> {};

}  // namespace lumo
