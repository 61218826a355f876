// Wire forms of the channel records (every number one int32, serviceName as
// String8; common/LumoWire.h gives the scalar rules). ProgramInfo travels in
// one of three orders, chosen by the transaction.
#pragma once

#include <channelmanager/ChannelManagerTypeDefine.h>
#include <common/LumoWire.h>

namespace android {

enum class ProgramInfoOrder {
    kByCriteria,  // queryIndex first, serviceName last (19 int32 and the name)
    kByIndex,     // no queryIndex, serviceName 14th (18 int32 and the name)
    kCurrent,     // no queryIndex, serviceName 15th
};

status_t writeProgramInfo(Parcel& p, const ProgramInfo& info, ProgramInfoOrder order);
// Fields the order does not carry are left as they were.
status_t readProgramInfo(const Parcel& p, ProgramInfo& info, ProgramInfoOrder order);

}  // namespace android

namespace lumo {

// The six fields in declaration order; the query type follows separately.
template <>
struct Codec<android::ProgramInfoQueryCriteria> : FieldCodec<Codec<android::ProgramInfoQueryCriteria>> {
    template <typename V>
    static auto fields(V& q) {
        return std::tie(q.number, q.queryIndex, q.serviceType, q.u16Onid, q.u16Tsid, q.u16Sid);
    }
};

// Five int32 in declaration order.
template <>
struct Codec<android::ChannelInfo> : FieldCodec<Codec<android::ChannelInfo>> {
    template <typename V>
    static auto fields(V& c) {
        return std::tie(c.major_num, c.minor_num, c.m_u8RFCh, c.m_u32ProgID, c.m_u32ID);
    }
};

}  // namespace lumo
