#include "ProgramRecordWire.h"

#include <iterator>

namespace android {
namespace programwire {

namespace {

enum Field {
    kQueryIndex, kNumber, kMajorNum, kMinorNum, kProgId, kFavorite,
    kIsLock, kIsSkip, kIsScramble, kIsDelete, kIsVisible, kIsHide, kIsHideGuide,
    kServiceType, kScreenMuteStatus, kServiceName, kTransportStreamId,
    kFrequency, kServiceId, kAntennaType,
};

constexpr Field kCriteriaOrder[] = {
    kQueryIndex, kNumber, kMajorNum, kMinorNum, kProgId, kFavorite, kIsLock,
    kIsSkip, kIsScramble, kIsDelete, kIsVisible, kIsHide, kIsHideGuide,
    kServiceType, kScreenMuteStatus, kFrequency, kTransportStreamId,
    kServiceId, kAntennaType, kServiceName,
};
constexpr Field kIndexOrder[] = {
    kNumber, kMajorNum, kMinorNum, kProgId, kFavorite, kIsLock, kIsSkip,
    kIsScramble, kIsDelete, kIsVisible, kIsHide, kIsHideGuide, kServiceType,
    kServiceName, kTransportStreamId, kScreenMuteStatus, kFrequency,
    kServiceId, kAntennaType,
};
constexpr Field kCurrentOrder[] = {
    kNumber, kMajorNum, kMinorNum, kProgId, kFavorite, kIsLock, kIsSkip,
    kIsScramble, kIsDelete, kIsVisible, kIsHide, kIsHideGuide, kServiceType,
    kScreenMuteStatus, kServiceName, kTransportStreamId, kFrequency,
    kServiceId, kAntennaType,
};

struct OrderView {
    const Field* begin;
    const Field* end;
};

OrderView orderOf(ProgramInfoOrder order) {
    switch (order) {
        case ProgramInfoOrder::kByIndex:
            return {std::begin(kIndexOrder), std::end(kIndexOrder)};
        case ProgramInfoOrder::kCurrent:
            return {std::begin(kCurrentOrder), std::end(kCurrentOrder)};
        case ProgramInfoOrder::kByCriteria:
        default:
            return {std::begin(kCriteriaOrder), std::end(kCriteriaOrder)};
    }
}

void putBool(Parcel& p, bool v) { p.writeInt32(v ? 1 : 0); }
bool takeBool(const Parcel& p) { return p.readInt32() != 0; }

void writeField(Parcel& p, const ProgramInfo& i, Field f) {
    switch (f) {
        case kQueryIndex: p.writeInt32(i.queryIndex); break;
        case kNumber: p.writeInt32(i.number); break;
        case kMajorNum: p.writeInt32(i.majorNum); break;
        case kMinorNum: p.writeInt32(i.minorNum); break;
        case kProgId: p.writeInt32(i.progId); break;
        case kFavorite: p.writeInt32(i.favorite); break;
        case kIsLock: putBool(p, i.isLock); break;
        case kIsSkip: putBool(p, i.isSkip); break;
        case kIsScramble: putBool(p, i.isScramble); break;
        case kIsDelete: putBool(p, i.isDelete); break;
        case kIsVisible: putBool(p, i.isVisible); break;
        case kIsHide: putBool(p, i.isHide); break;
        case kIsHideGuide: putBool(p, i.isHide_Guide); break;
        case kServiceType: p.writeInt32(i.serviceType); break;
        case kScreenMuteStatus: p.writeInt32(i.screenMuteStatus); break;
        case kServiceName: p.writeString8(i.serviceName); break;
        case kTransportStreamId: p.writeInt32(i.transportStreamId); break;
        case kFrequency: p.writeInt32(i.frequency); break;
        case kServiceId: p.writeInt32(i.serviceId); break;
        case kAntennaType: p.writeInt32(i.antennaType); break;
    }
}

void readField(const Parcel& p, ProgramInfo& i, Field f) {
    switch (f) {
        case kQueryIndex: i.queryIndex = p.readInt32(); break;
        case kNumber: i.number = p.readInt32(); break;
        case kMajorNum: i.majorNum = static_cast<uint16_t>(p.readInt32()); break;
        case kMinorNum: i.minorNum = static_cast<uint16_t>(p.readInt32()); break;
        case kProgId: i.progId = p.readInt32(); break;
        case kFavorite: i.favorite = static_cast<int16_t>(p.readInt32()); break;
        case kIsLock: i.isLock = takeBool(p); break;
        case kIsSkip: i.isSkip = takeBool(p); break;
        case kIsScramble: i.isScramble = takeBool(p); break;
        case kIsDelete: i.isDelete = takeBool(p); break;
        case kIsVisible: i.isVisible = takeBool(p); break;
        case kIsHide: i.isHide = takeBool(p); break;
        case kIsHideGuide: i.isHide_Guide = takeBool(p); break;
        case kServiceType: i.serviceType = static_cast<int16_t>(p.readInt32()); break;
        case kScreenMuteStatus: i.screenMuteStatus = p.readInt32(); break;
        case kServiceName: i.serviceName = p.readString8(); break;
        case kTransportStreamId: i.transportStreamId = p.readInt32(); break;
        case kFrequency: i.frequency = p.readInt32(); break;
        case kServiceId: i.serviceId = p.readInt32(); break;
        case kAntennaType: i.antennaType = p.readInt32(); break;
    }
}

}  // namespace

void writeProgramInfo(Parcel& p, const ProgramInfo& info, ProgramInfoOrder order) {
    OrderView v = orderOf(order);
    for (const Field* f = v.begin; f != v.end; ++f) writeField(p, info, *f);
}

void readProgramInfo(const Parcel& p, ProgramInfo& info, ProgramInfoOrder order) {
    OrderView v = orderOf(order);
    for (const Field* f = v.begin; f != v.end; ++f) readField(p, info, *f);
}

void writeCriteria(Parcel& p, const ProgramInfoQueryCriteria& q) {
    p.writeInt32(q.number);
    p.writeInt32(q.queryIndex);
    p.writeInt32(q.serviceType);
    p.writeInt32(q.u16Onid);
    p.writeInt32(q.u16Tsid);
    p.writeInt32(q.u16Sid);
}

void readCriteria(const Parcel& p, ProgramInfoQueryCriteria& q) {
    q.number = p.readInt32();
    q.queryIndex = p.readInt32();
    q.serviceType = static_cast<int16_t>(p.readInt32());
    q.u16Onid = static_cast<int16_t>(p.readInt32());
    q.u16Tsid = static_cast<int16_t>(p.readInt32());
    q.u16Sid = static_cast<int16_t>(p.readInt32());
}

void writeChannelInfo(Parcel& p, const ChannelInfo& c) {
    p.writeInt32(c.major_num);
    p.writeInt32(c.minor_num);
    p.writeInt32(c.m_u8RFCh);
    p.writeInt32(c.m_u32ProgID);
    p.writeInt32(c.m_u32ID);
}

void readChannelInfo(const Parcel& p, ChannelInfo& c) {
    c.major_num = p.readInt32();
    c.minor_num = p.readInt32();
    c.m_u8RFCh = static_cast<int16_t>(p.readInt32());
    c.m_u32ProgID = p.readInt32();
    c.m_u32ID = p.readInt32();
}

}  // namespace programwire
}  // namespace android
