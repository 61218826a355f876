// Wire forms of the scan records, as lumo::Codec specialisations: every number
// one int32, strings as String8 (common/LumoWire.h gives the scalar rules).
#pragma once

#include <common/LumoWire.h>
#include <scanmanagerimpl/ScanManagerImplType.h>

namespace lumo {

// finetune, listPage[0..4], name, pll, sort, then the 17 fields of misc in
// declaration order.
template <>
struct Codec<android::AtvProgramData> {
    static status_t write(Parcel& p, const android::AtvProgramData& d);
    static status_t read(const Parcel& p, android::AtvProgramData& d);
};

// The count, then that many entries (name, id). A writer sends at most
// kMaxRegions entries; a reader stores at most kMaxRegions and keeps a
// negative count as it came, reading no entry for it.
template <>
struct Codec<android::DtvNetworkRegionInfo> {
    static status_t write(Parcel& p, const android::DtvNetworkRegionInfo& info);
    static status_t read(const Parcel& p, android::DtvNetworkRegionInfo& info);
};

// ServiceListName, u16ServiceListID, CountryCode, bIsCountryAvailability.
template <>
struct Codec<android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO> {
    static status_t write(Parcel& p, const android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO& e);
    static status_t read(const Parcel& p, android::ST_SI_SGT_BASIC_SERVICE_LIST_INFO& e);
};

}  // namespace lumo
