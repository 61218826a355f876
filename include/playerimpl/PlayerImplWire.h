// How the player records travel: field by field in their wire order, or as
// raw images. Both ends of every player protocol use these codecs.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <common/LumoWire.h>
#include <playerimpl/PlayerImplType.h>

namespace lumo {

namespace playerwire {

// First failure of a sequence of reads.
struct FirstError {
    status_t st = android::NO_ERROR;
    // The right-hand side is evaluated before this runs, so a failure doesn't stop the sequence:
    // in "e += a; e += b;" b is still read after a fails, and b's status is dropped. That keeps
    // every member assigned while st reports the first failure.
    void operator+=(status_t s) {
        if (st == android::NO_ERROR) st = s;
    }
};

// Raw byte block of n bytes (padded to 4 in the parcel). A reply too short
// for it zeroes the block and is used up, so what follows reads as zeros too,
// like every read from a failed call.
inline status_t readBytes(const Parcel& p, void* out, size_t n) {
    status_t st = p.read(out, n);
    if (st != android::NO_ERROR) {
        std::memset(out, 0, n);
        // Without this jump, a later and smaller read could still fit in the leftover bytes and
        // take them for its own field. With 6 bytes left and n = 8, the position goes to the end
        // and the 6 bytes are never interpreted.
        p.setDataPosition(p.dataSize());
    }
    return st;
}

// Raw image of a record, read as readBytes does.
template <typename T>
struct ZeroingRawCodec {
    // The image is copied and zeroed as plain bytes, which would wreck a member that owns memory,
    // such as a String8. A pointer member would pass this check, yet its value means nothing in
    // another process.
    static_assert(std::is_trivially_copyable_v<T>, "raw records must be trivially copyable");
    static status_t write(Parcel& p, const T& v) { return RawCodec<T>::write(p, v); }
    static status_t read(const Parcel& p, T& v) { return readBytes(p, &v, sizeof(T)); }
};

}  // namespace playerwire

template <>
struct Codec<stAtvEventScan> : FieldCodec<Codec<stAtvEventScan>> {
    // V is deduced as const for writing and as non-const for reading, so a single list serves both
    // directions and they can't drift apart. The tuple holds references into v and must not
    // outlive it.
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.u8Percent, v.u32FrequencyKHz, v.u16ScannedChannelNum,
                        v.u16CurScannedChannel, v.bIsScaningEnable);
    }
};

// The ten numbers that event 5 carries; bIsVHF and sRFName do not travel.
template <>
struct Codec<stDtvEventScan> : FieldCodec<Codec<stDtvEventScan>> {
    template <typename V>
    static auto fields(V& v) {
        // The order here is the wire order. Moving, adding or removing an entry changes the
        // protocol, so both ends have to be rebuilt together.
        return std::tie(v.enScanStatus, v.u8CurrRFCh, v.u8ScanPercentageNum, v.u16DTVSrvCount,
                        v.u16RadioSrvCount, v.u16DataSrvCount, v.u16SignalQuality,
                        v.u16SignalStrength, v.u32CurrFrequency, v.u32UsrData);
    }
};

template <>
struct Codec<stHbbtvEventInfo> {
    // Writing gives up at the first failure, while read() below goes on to the parameters after a
    // failed event so that both members are assigned. The literal 10 occurs in both methods and
    // must stay equal in them, and no larger than aU32Param.
    static status_t write(Parcel& p, const stHbbtvEventInfo& v) {
        status_t st = lumo::write(p, v.eEvent);
        if (st != android::NO_ERROR) return st;
        return writeArray(p, v.aU32Param, 10);
    }
    static status_t read(const Parcel& p, stHbbtvEventInfo& v) {
        playerwire::FirstError e;
        e += readInto(p, v.eEvent);
        e += readArray(p, v.aU32Param, 10);
        return e.st;
    }
};

template <>
struct Codec<VideoArcInfo> : FieldCodec<Codec<VideoArcInfo>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.enARCType, v.en3DARCType, v.s16Adj_ARC_Left, v.s16Adj_ARC_Right,
                        v.s16Adj_ARC_Up, v.s16Adj_ARC_Down, v.bSetCusWin);
    }
};

// enScanType travels before u8ModeIndex.
template <>
struct Codec<VideoInfo> : FieldCodec<Codec<VideoInfo>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.u16HResolution, v.u16VResolution, v.u32FrameRate, v.enScanType,
                        v.u8ModeIndex, v.s32ArcDescriptionType, v.s32ArcType, v.s32AfdAspectRatio);
    }
};

template <>
struct Codec<AudioInfo> {
    // The nested language record is flattened into the same run of fields, with no header of its
    // own. This list and the one in read() are separate, so a change to one must be repeated in
    // the other at the same position. Note the two members called audType: v's travels second, l's
    // travels next to last.
    static status_t write(Parcel& p, const AudioInfo& v) {
        const LangIso639& l = v.isoLangInfo;
        return writeAll(p, v.audPid, v.audType, v.broadcastMixAd, v.aacType,
                        v.aacProfileAndLevel, l.isoLangInfo[0], l.isoLangInfo[1],
                        l.isoLangInfo[2], l.audMode, l.audType, l.u8IsValid);
    }
    static status_t read(const Parcel& p, AudioInfo& v) {
        LangIso639& l = v.isoLangInfo;
        return readAllInto(p, v.audPid, v.audType, v.broadcastMixAd, v.aacType,
                           v.aacProfileAndLevel, l.isoLangInfo[0], l.isoLangInfo[1],
                           l.isoLangInfo[2], l.audMode, l.audType, l.u8IsValid);
    }
};

// Header, then one entry per track. Neither end goes beyond the record's 16
// entries: the sender sends at most 16 with the count to match, the reader
// stores at most 16 and keeps the count it stored.
template <>
struct Codec<DtvAudioInfo> {
    // Limits a count to the range 0 to 16: 20 gives 16, -3 gives 0. The clamp works in int because
    // std::clamp needs one common type for its three arguments, and the result fits back into
    // int16_t.
    static int16_t tracks(int16_t count) {
        return static_cast<int16_t>(std::clamp<int>(count, 0, kDtvAudioInfoMaxTracks));
    }
    static status_t write(Parcel& p, const DtvAudioInfo& v) {
        // The limited count is what goes on the wire, in place of v.audLangNum. If 20 were sent
        // ahead of 16 entries, a reader relying on it would run on into whatever follows the
        // record.
        const int16_t n = tracks(v.audLangNum);
        status_t st = writeAll(p, n, v.currentAudioIndex, v.currentChannelMode);
        if (st != android::NO_ERROR) return st;
        return writeArray(p, v.audInfo, static_cast<size_t>(n));
    }
    static status_t read(const Parcel& p, DtvAudioInfo& v) {
        playerwire::FirstError e;
        e += readAllInto(p, v.audLangNum, v.currentAudioIndex, v.currentChannelMode);
        // This has to come before the entries are read, so that the record's count never exceeds
        // the number of entries it has room for.
        if (v.audLangNum > kDtvAudioInfoMaxTracks) v.audLangNum = kDtvAudioInfoMaxTracks;
        // The second pass through tracks() handles negative counts: -1 cast straight to size_t
        // would be a huge length, whereas tracks(-1) gives 0 and no entry is read. Entries past
        // the count keep what they held before the call.
        e += readArray(p, v.audInfo, static_cast<size_t>(tracks(v.audLangNum)));
        return e.st;
    }
};

template <>
struct Codec<RfInfo> : FieldCodec<Codec<RfInfo>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.rfPhyNum, v.frequency, v.isVHF, v.rfName);
    }
};

template <>
struct Codec<DvbMuxInfo> : FieldCodec<Codec<DvbMuxInfo>> {
    template <typename V>
    static auto fields(V& v) {
        // All twenty members travel, bReserved included, so it has to keep its place at the end of
        // the list.
        return std::tie(v.m_u16SatTableID, v.m_u16NetworkTableID, v.m_u16RefCnt,
                        v.u16TransportStream_ID, v.u16OriginalNetwork_ID, v.u16Network_ID,
                        v.u16CellID, v.u8RfNumber, v.u32Frequency, v.u32LossSignal_Frequency,
                        v.u32LossSignal_StartTime, v.u32SymbRate, v.u8ModulationMode, v.u16PlpID,
                        v.bLPCoding, v.u8SatID, v.u8Bandwidth, v.bPolarity, v.bPilots, v.bReserved);
    }
};

// Travels as one block of sizeof bytes, so a change to any member's type or position changes the
// wire format without any edit here.
template <>
struct Codec<DTV_stCaptionSettingOption_Type>
    : playerwire::ZeroingRawCodec<DTV_stCaptionSettingOption_Type> {};

template <>
struct Codec<ProgramSignalInfo> : FieldCodec<Codec<ProgramSignalInfo>> {
    template <typename V>
    static auto fields(V& v) {
        // networkName travels last, after the six other members.
        return std::tie(v.rfNumber, v.modulationMode, v.amMode, v.quality, v.strength, v.symbolRate,
                        v.networkName);
    }
};

template <>
struct Codec<KapiPsipEasLocationCode> : FieldCodec<Codec<KapiPsipEasLocationCode>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.u8StateCode, v.u8CountySubdivision, v.u16CountyCode);
    }
};

template <>
struct Codec<KapiPsipEasExcetion> : FieldCodec<Codec<KapiPsipEasExcetion>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.bInBandRef, v.u16ExcMajorNum, v.u16ExcMinorNum, v.u16ExcOOB_SrcID);
    }
};

// All 31 location codes and exceptions travel, whatever the counts say.
template <>
struct Codec<MwAtscEasInfo> {
    // Every write is attempted even after one has failed, and the first failure is returned. The
    // sequence must mirror read() step by step, since nothing on the wire marks where a field
    // begins.
    static status_t write(Parcel& p, const MwAtscEasInfo& v) {
        playerwire::FirstError e;
        e += writeAll(p, v.u8VerNum, v.u16EAS_EventID);
        // sizeof gives the full length only while the member is an array; turned into a pointer,
        // it would give the pointer's size. The whole array is sent, whatever part of it is in
        // use.
        e += p.write(v.au8EAS_OriginatorCode, sizeof(v.au8EAS_OriginatorCode));
        e += writeAll(p, v.u8AlertTimeRemain, v.u32EventStartTime, v.u16EventDuration,
                      v.u8AlertPriority, v.u16DetailsMajorNum, v.u16DetailsMinorNum,
                      v.u8LocationCodeCount);
        // The count just written doesn't steer this loop: with a count of 2, all 31 entries still
        // follow. The codec for the entry type has to stand above this struct, because a
        // specialization must be declared before its first use.
        e += writeArray(p, v.astLocationCode, kEasLocationCodes);
        e += lumo::write(p, v.u8ExceptionCount);
        e += writeArray(p, v.astException, kEasExceptions);
        e += p.write(v.au8EAS_EventCode, sizeof(v.au8EAS_EventCode));
        e += p.write(v.au8NatActText, sizeof(v.au8NatActText));
        e += p.write(v.au8AlertText, sizeof(v.au8AlertText));
        return e.st;
    }
    static status_t read(const Parcel& p, MwAtscEasInfo& v) {
        playerwire::FirstError e;
        e += readAllInto(p, v.u8VerNum, v.u16EAS_EventID);
        // If the parcel ends inside this block, the code is zeroed and the position moves to the
        // end, so the fields after it find no data either. e still holds the status of this first
        // failure.
        e += playerwire::readBytes(p, v.au8EAS_OriginatorCode, sizeof(v.au8EAS_OriginatorCode));
        e += readAllInto(p, v.u8AlertTimeRemain, v.u32EventStartTime, v.u16EventDuration,
                         v.u8AlertPriority, v.u16DetailsMajorNum, v.u16DetailsMinorNum,
                         v.u8LocationCodeCount);
        e += readArray(p, v.astLocationCode, kEasLocationCodes);
        // Sits between the two arrays, as in write(). It is stored as received and has no
        // influence on how many exceptions are read next.
        e += readInto(p, v.u8ExceptionCount);
        e += readArray(p, v.astException, kEasExceptions);
        e += playerwire::readBytes(p, v.au8EAS_EventCode, sizeof(v.au8EAS_EventCode));
        e += playerwire::readBytes(p, v.au8NatActText, sizeof(v.au8NatActText));
        e += playerwire::readBytes(p, v.au8AlertText, sizeof(v.au8AlertText));
        return e.st;
    }
};

// This and the two demodulator records below are sent as memory images, padding included. Both
// ends therefore need the same definition, compiled with the same member sizes and alignment.
template <>
struct Codec<Dtv_Demod_Version> : playerwire::ZeroingRawCodec<Dtv_Demod_Version> {};
template <>
struct Codec<Dtv_Demod_DVBT_info> : playerwire::ZeroingRawCodec<Dtv_Demod_DVBT_info> {};
template <>
struct Codec<Dtv_Demod_DVBC_info> : playerwire::ZeroingRawCodec<Dtv_Demod_DVBC_info> {};

template <>
struct Codec<Dtv_DVBS_Satellite_Info> : FieldCodec<Codec<Dtv_DVBS_Satellite_Info>> {
    template <typename V>
    static auto fields(V& v) {
        // Twenty-one members, with the name first. eLNBType and eLNBTypeReal are neighbours, as
        // are the two switch ports, so swapping either pair could compile and still exchange their
        // values on the wire.
        return std::tie(v.sSatName, v.u16LoLOF, v.u16HiLOF, v.eLNBType, v.eLNBTypeReal,
                        v.eDiseqcLevel, v.eToneburstType, v.eSwt10Port, v.eSwt11Port, v.e22KOnOff,
                        v.eLNBPwrOnOff, v.e0V12VOnOff, v.u8Position, v.u16Angle, v.u16NumberOfTP,
                        v.u8SatID, v.u8ChannelId, v.u16IFreq, v.bMDU, v.u8PasswordPIN,
                        v.u8SingleCableLNBIdx);
    }
};

template <>
struct Codec<Dtv_DVBS_Transponder_Info> : FieldCodec<Codec<Dtv_DVBS_Transponder_Info>> {
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.u32Frequency, v.u16SymbolRate, v.bPolarity, v.u8SatID, v.u8RF, v.u16TpID);
    }
};

template <>
struct Codec<Dtv_DVBS_Location_Info> : FieldCodec<Codec<Dtv_DVBS_Location_Info>> {
    template <typename V>
    static auto fields(V& v) {
        // The name precedes the coordinates, and longitude precedes latitude.
        return std::tie(v.locationName, v.longitude, v.latitude);
    }
};

}  // namespace lumo
