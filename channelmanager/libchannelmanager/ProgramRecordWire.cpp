/*
 * Writes and reads a ProgramInfo in the field order its transaction calls for. Both directions run
 * through inOrder, which holds each order once, so writer and reader cannot drift apart as long as
 * they pass the same ProgramInfoOrder.
 */
#include "ProgramRecordWire.h"

namespace android {

namespace {

// Applies f to the fields of `i` in the wire order of `order`.
template <typename Info, typename F>
status_t inOrder(Info& i, ProgramInfoOrder order, F&& f) {
    // Info is deduced as const when writing and as mutable when reading, so one list serves both.
    // Moving a field here changes the wire for both directions at once, and a peer built with the
    // old list would misread the record.
    switch (order) {
        case ProgramInfoOrder::kByIndex:
            return f(i.number, i.majorNum, i.minorNum, i.progId, i.favorite, i.isLock, i.isSkip,
                     i.isScramble, i.isDelete, i.isVisible, i.isHide, i.isHide_Guide,
                     i.serviceType, i.serviceName, i.transportStreamId, i.screenMuteStatus,
                     i.frequency, i.serviceId, i.antennaType);
        case ProgramInfoOrder::kCurrent:
            return f(i.number, i.majorNum, i.minorNum, i.progId, i.favorite, i.isLock, i.isSkip,
                     i.isScramble, i.isDelete, i.isVisible, i.isHide, i.isHide_Guide,
                     i.serviceType, i.screenMuteStatus, i.serviceName, i.transportStreamId,
                     i.frequency, i.serviceId, i.antennaType);
        // A value outside the enum is treated like kByCriteria, so f is called exactly once
        // whatever the order.
        case ProgramInfoOrder::kByCriteria:
        default:
            return f(i.queryIndex, i.number, i.majorNum, i.minorNum, i.progId, i.favorite,
                     i.isLock, i.isSkip, i.isScramble, i.isDelete, i.isVisible, i.isHide,
                     i.isHide_Guide, i.serviceType, i.screenMuteStatus, i.frequency,
                     i.transportStreamId, i.serviceId, i.antennaType, i.serviceName);
    }
}

}  // namespace

status_t writeProgramInfo(Parcel& p, const ProgramInfo& info, ProgramInfoOrder order) {
    return inOrder(info, order, [&](const auto&... f) { return lumo::writeAll(p, f...); });
}

// The fields are passed as mutable references and filled in place, one after another from the
// parcel's current read position.
status_t readProgramInfo(const Parcel& p, ProgramInfo& info, ProgramInfoOrder order) {
    return inOrder(info, order, [&](auto&... f) { return lumo::readAllInto(p, f...); });
}

}  // namespace android
