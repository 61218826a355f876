/*
 * Puts three TV structs into a Parcel and takes them out again, field by field. Each Codec pairs a
 * write with a read that lists the same fields in the same order. A Parcel stores no field names,
 * so that order alone decides which value lands in which field. The helpers' status goes back to
 * the caller unchanged.
 */
#include <tvmanager/TvManagerCodecs.h>

namespace lumo {

status_t Codec<TvTypeInfo>::write(Parcel& p, const TvTypeInfo& v) {
    return writeAll(p, v.eTV_type, v.eATV_type, v.eDTV_type, v.eAUDIO_type, v.eSTB_type,
                    v.eIPEnable_type, v.u8RoutePath[0], v.u8RoutePath[1], v.u8RoutePath[2],
                    v.u8RoutePath[3]);
}

status_t Codec<TvTypeInfo>::read(const Parcel& p, TvTypeInfo& v) {
    // The seventh value read goes to u8RoutePath[0], so a route path sent as {8, 2, 16, 0} comes
    // back with 8 there.
    return readAllInto(p, v.eTV_type, v.eATV_type, v.eDTV_type, v.eAUDIO_type, v.eSTB_type,
                       v.eIPEnable_type, v.u8RoutePath[0], v.u8RoutePath[1], v.u8RoutePath[2],
                       v.u8RoutePath[3]);
}

status_t Codec<TvUsbUpgradeCfg>::write(Parcel& p, const TvUsbUpgradeCfg& v) {
    return writeAll(p, v.IsUpgradeKernel, v.IsUpgradeRootfs, v.IsUpgradeZunlib,
                    v.IsUpgradeApplication, v.IsUpgradeConfig, v.acPath);
}

status_t Codec<TvUsbUpgradeCfg>::read(const Parcel& p, TvUsbUpgradeCfg& v) {
    // The path must stay last, after the five flags, as write puts it.
    return readAllInto(p, v.IsUpgradeKernel, v.IsUpgradeRootfs, v.IsUpgradeZunlib,
                       v.IsUpgradeApplication, v.IsUpgradeConfig, v.acPath);
}

status_t Codec<DTV_SPECIFIC_PROGINFO>::write(Parcel& p, const DTV_SPECIFIC_PROGINFO& v) {
    // The language code travels as three separate elements, between the service type and the audio
    // mode. A field added, dropped or moved here needs the same change in read, or the values
    // after it are read into the wrong fields.
    return writeAll(p, v.m_sServiceName, v.m_u32Number, v.m_u16Width, v.m_u16Height,
                    v.m_u16FrameRate, v.m_bInterlace, v.m_eServiceType, v.aISOLangInfo[0],
                    v.aISOLangInfo[1], v.aISOLangInfo[2], v.aISOLangInfo_AudMode,
                    v.aISOLangInfo_AudType, v.aISOLangInfo_IsValid, v.u16AudPID, v.u8AudType,
                    v.bBroadcastMixAD, v.u8AACType, v.u8AACProfileAndLevel, v.m_eVideoType,
                    v.m_bMHEG5Service, v.m_bSubtitleService, v.m_bTTXService, v.m_bCCService,
                    v.m_bHD, v.m_bAD, v.m_u8AudioTrackNum, v.m_u8SubtitleNum, v.m_enAspectRatio,
                    v.m_enGenreType, v.m_u8ParentalRating);
}

status_t Codec<DTV_SPECIFIC_PROGINFO>::read(const Parcel& p, DTV_SPECIFIC_PROGINFO& v) {
    return readAllInto(p, v.m_sServiceName, v.m_u32Number, v.m_u16Width, v.m_u16Height,
                       v.m_u16FrameRate, v.m_bInterlace, v.m_eServiceType, v.aISOLangInfo[0],
                       v.aISOLangInfo[1], v.aISOLangInfo[2], v.aISOLangInfo_AudMode,
                       v.aISOLangInfo_AudType, v.aISOLangInfo_IsValid, v.u16AudPID, v.u8AudType,
                       v.bBroadcastMixAD, v.u8AACType, v.u8AACProfileAndLevel, v.m_eVideoType,
                       v.m_bMHEG5Service, v.m_bSubtitleService, v.m_bTTXService, v.m_bCCService,
                       v.m_bHD, v.m_bAD, v.m_u8AudioTrackNum, v.m_u8SubtitleNum, v.m_enAspectRatio,
                       v.m_enGenreType, v.m_u8ParentalRating);
}

}  // namespace lumo
