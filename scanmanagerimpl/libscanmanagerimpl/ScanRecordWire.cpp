/*
 * Turns the scan records into parcel values and back. Nothing written here names a field, so each
 * write and read pair must keep the same order. Writers that work in steps stop at the first
 * error, while readers try the remaining steps and return the first error met.
 */
#include "ScanRecordWire.h"

namespace lumo {

using android::AtvMisc;
using android::AtvProgramData;
using android::DtvNetworkRegionInfo;
using android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO;

namespace {

// Lists the misc fields once for both directions, so their order cannot differ between write and
// read. M deduces as const when writing and non-const when reading, which lets the reader fill the
// fields through references.
template <typename M, typename F>
auto onMisc(M& m, F&& f) {
    return f(m.bIsAutoColorSystem, m.eAudioMode, m.eAudioStandard, m.eMedium, m.eVideoStandard,
             m.eVolumeCompensation, m.isAutoFrequencyTuning, m.isDirectTuned,
             m.isDualAudioSelected, m.isHide, m.isLock, m.isRealtimeAudioDetectionEnabled,
             m.isSkip, m.u8AutoFrequencyTuningOffset, m.u8ChannelNumber, m.u8Favorite, m.unused);
}

}  // namespace

status_t Codec<AtvProgramData>::write(Parcel& p, const AtvProgramData& d) {
    status_t st = writeAll(p, d.finetune);
    if (st == android::NO_ERROR) st = writeArray(p, d.listPage, 5);
    if (st == android::NO_ERROR) st = writeAll(p, d.name, d.pll, d.sort);
    if (st == android::NO_ERROR) {
        st = onMisc(d.misc, [&](const auto&... f) { return writeAll(p, f...); });
    }
    return st;
}

// A later success does not hide an earlier error, and d may be partly filled when an error is
// returned.
status_t Codec<AtvProgramData>::read(const Parcel& p, AtvProgramData& d) {
    status_t first = readAllInto(p, d.finetune);
    status_t st = readArray(p, d.listPage, 5);
    if (first == android::NO_ERROR) first = st;
    st = readAllInto(p, d.name, d.pll, d.sort);
    if (first == android::NO_ERROR) first = st;
    st = onMisc(d.misc, [&](auto&... f) { return readAllInto(p, f...); });
    if (first == android::NO_ERROR) first = st;
    return first;
}

status_t Codec<DtvNetworkRegionInfo>::write(Parcel& p, const DtvNetworkRegionInfo& info) {
    int32_t count = info.networkRegionsCount;
    // Clamped before it is sent, so the count matches the entries that follow. Two regions give 2,
    // name, id, name, id; a count of -1 gives just -1.
    if (count > DtvNetworkRegionInfo::kMaxRegions) count = DtvNetworkRegionInfo::kMaxRegions;
    status_t st = lumo::write(p, count);
    for (int32_t i = 0; i < count && st == android::NO_ERROR; ++i) {
        st = writeAll(p, info.dtvNetworkRegion[i].NetworkName, info.dtvNetworkRegion[i].NetworkID);
    }
    return st;
}

status_t Codec<DtvNetworkRegionInfo>::read(const Parcel& p, DtvNetworkRegionInfo& info) {
    int16_t count = 0;
    status_t first = readInto(p, count);
    if (count > DtvNetworkRegionInfo::kMaxRegions) count = DtvNetworkRegionInfo::kMaxRegions;
    // Slots from count upwards keep their old contents, so this field alone tells which entries
    // are current.
    info.networkRegionsCount = count;
    for (int32_t i = 0; i < count; ++i) {
        status_t st =
            readAllInto(p, info.dtvNetworkRegion[i].NetworkName, info.dtvNetworkRegion[i].NetworkID);
        if (first == android::NO_ERROR) first = st;
    }
    return first;
}

status_t Codec<ST_SI_SGT_BASIC_SERVICE_LIST_INFO>::write(
    Parcel& p, const ST_SI_SGT_BASIC_SERVICE_LIST_INFO& e) {
    return writeAll(p, e.ServiceListName, e.u16ServiceListID, e.stCountryAvailInfo.CountryCode,
                    e.stCountryAvailInfo.bIsCountryAvailability);
}

status_t Codec<ST_SI_SGT_BASIC_SERVICE_LIST_INFO>::read(const Parcel& p,
                                                         ST_SI_SGT_BASIC_SERVICE_LIST_INFO& e) {
    return readAllInto(p, e.ServiceListName, e.u16ServiceListID, e.stCountryAvailInfo.CountryCode,
                       e.stCountryAvailInfo.bIsCountryAvailability);
}

}  // namespace lumo
