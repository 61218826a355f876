// Wire forms of the timer records (see ITimerManager.h).
#pragma once

#include <common/LumoWire.h>
#include <timermanager/TimerManagerType.h>

#include <ctime>

namespace android {

// Selects at compile time what follows the eight fields that all records share: A adds three
// values, B four and C one, giving 11, 12 and 9 values in total.
enum class EpgSubset { A, B, C };

// An EPG record as one of its subsets; the other fields stay as they are.
template <EpgSubset S>
struct EpgFields {
    // Value-initialised, so on the reading side the fields outside the subset hold defaults and
    // not leftovers.
    EPG_EVENT_TIMER_INFO v{};
};

}  // namespace android

namespace lumo {

template <>
struct Codec<android::ST_TIME> : FieldCodec<Codec<android::ST_TIME>> {
    template <typename V>
    static auto fields(V& t) {
        // The order of this tie is the wire order. V can be const or not, so one list can serve
        // writing and reading and the two cannot drift apart.
        return std::tie(t.u16Year, t.u8Month, t.u8Day, t.u8Hour, t.u8Minute, t.u8Second);
    }
};

// Seven members of tm travel; the others keep what the reader had.
template <>
struct Codec<tm> : FieldCodec<Codec<tm>> {
    template <typename V>
    static auto fields(V& t) {
        // tm_yday and tm_isdst are among the members left behind; a reader that needs them has to
        // work them out itself.
        return std::tie(t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday);
    }
};

template <>
struct Codec<android::TimerOnTimeTvDes> : FieldCodec<Codec<android::TimerOnTimeTvDes>> {
    template <typename V>
    static auto fields(V& d) {
        return std::tie(d.enTVSrc, d.u16ChNo, d.u8Vol);
    }
};

template <android::EpgSubset S>
struct Codec<android::EpgFields<S>> {
    using Subset = android::EpgSubset;

    static status_t write(Parcel& p, const android::EpgFields<S>& f) {
        const android::EPG_EVENT_TIMER_INFO& e = f.v;
        status_t st =
            writeAll(p, e.u16CheckSum, e.enTimerType, e.enRepeatMode, e.u32StartTime,
                     e.u32DurationTime, e.u8ServiceType, e.u16ServiceNumber, e.u16EventID);
        // A failure in the shared fields ends the write here, before any of the tail is added.
        if (st != android::NO_ERROR) return st;
        if constexpr (S == Subset::A) {
            return writeAll(p, e.u16MajorNumber, e.u16MinorNumber, e.bIsEndTimeBeforeStart);
        } else if constexpr (S == Subset::B) {
            // B and C put bIsEndTimeBeforeStart first in the tail, whereas A puts it last, so the
            // subsets are not interchangeable even where they share fields.
            return writeAll(p, e.bIsEndTimeBeforeStart, e.u16Onid, e.u16Tsid, e.u16Sid);
        } else {
            return writeAll(p, e.bIsEndTimeBeforeStart);
        }
    }

    // Must take the fields in exactly the order write put them, since nothing in the parcel names
    // them.
    static status_t read(const Parcel& p, android::EpgFields<S>& f) {
        android::EPG_EVENT_TIMER_INFO& e = f.v;
        status_t head =
            readAllInto(p, e.u16CheckSum, e.enTimerType, e.enRepeatMode, e.u32StartTime,
                        e.u32DurationTime, e.u8ServiceType, e.u16ServiceNumber, e.u16EventID);
        status_t tail;
        if constexpr (S == Subset::A) {
            tail = readAllInto(p, e.u16MajorNumber, e.u16MinorNumber, e.bIsEndTimeBeforeStart);
        } else if constexpr (S == Subset::B) {
            tail = readAllInto(p, e.bIsEndTimeBeforeStart, e.u16Onid, e.u16Tsid, e.u16Sid);
        } else {
            tail = readAllInto(p, e.bIsEndTimeBeforeStart);
        }
        // The tail is read even after a failed head, but the head's error is the one reported
        // because it came first.
        return head != android::NO_ERROR ? head : tail;
    }
};

}  // namespace lumo
