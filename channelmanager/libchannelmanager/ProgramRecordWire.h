// Wire forms of the channel records: every number one int32 (uint16
// zero-extended, int16 sign-extended, bool 0/1), serviceName as String8.
// ProgramInfo travels in one of three orders, chosen by the transaction.
#pragma once

#include <binder/Parcel.h>
#include <channelmanager/ChannelManagerTypeDefine.h>

namespace android {
namespace programwire {

enum class ProgramInfoOrder {
    kByCriteria,  // code 6: queryIndex first, serviceName last
    kByIndex,     // code 24: no queryIndex, serviceName 14th
    kCurrent,     // code 25: no queryIndex, serviceName 15th
};

void writeProgramInfo(Parcel& p, const ProgramInfo& info, ProgramInfoOrder order);
// Fields the order does not carry are left as they were.
void readProgramInfo(const Parcel& p, ProgramInfo& info, ProgramInfoOrder order);

// The six fields; the query type follows as a separate int32.
void writeCriteria(Parcel& p, const ProgramInfoQueryCriteria& q);
void readCriteria(const Parcel& p, ProgramInfoQueryCriteria& q);

void writeChannelInfo(Parcel& p, const ChannelInfo& c);
void readChannelInfo(const Parcel& p, ChannelInfo& c);

}  // namespace programwire
}  // namespace android
