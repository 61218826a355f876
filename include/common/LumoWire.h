// Marshalling rules shared by every proxy and stub of the client libraries.
//
//   - every integer narrower than 64 bits travels as one int32: signed types
//     sign-extended, unsigned ones zero-extended; the reader keeps the low
//     bits of its own type;
//   - bool travels as int32 0/1 and reads true for any value but 0;
//   - enumerations travel as their underlying integer; they need a fixed
//     underlying type (`enum E : int32_t`), so that any value read off the
//     wire is one the enumeration can hold;
//   - 64-bit integers travel as int64 (declare the parameter int64_t/uint64_t
//     only where the protocol carries 64 bits);
//   - String8 as String8, binders and interfaces as strong binders;
//   - records through a Codec<T> specialisation (field by field, or
//     RawCodec<T> for a raw image of the record's layout);
//   - a read from a failed call (empty reply) gives zeros.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

namespace lumo {

using android::IBinder;
using android::IInterface;
using android::Parcel;
using android::sp;
using android::status_t;
using android::String16;
using android::String8;

// What every stub answers to a wrong interface token.
constexpr status_t kBadToken = -1;

// True for an enumeration with a fixed underlying type: only those can be
// list-initialised from a value of that type.
template <typename E, typename = void>
struct HasFixedUnderlyingType : std::false_type {};
template <typename E>
struct HasFixedUnderlyingType<
    E, std::void_t<decltype(E{std::declval<std::underlying_type_t<E>>()})>>
    : std::true_type {};

// How one C++ type travels. Scalars, String8, binders and interfaces are
// handled here; specialise Codec for a record:
//
//   template <> struct lumo::Codec<MyRecord> {
//       static status_t write(Parcel& p, const MyRecord& v);
//       static status_t read(const Parcel& p, MyRecord& v);
//   };
//
// read() returns the status of the read (NOT_ENOUGH_DATA when the parcel ran
// short); the value then holds what could be read, zeros for the rest.
template <typename T, typename Enable = void>
struct Codec {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>,
                  "no Codec for this type: specialise lumo::Codec<T>");
    static_assert(!std::is_enum_v<T> || HasFixedUnderlyingType<T>::value,
                  "a wire enumeration needs a fixed underlying type (enum E : int32_t)");

    static status_t write(Parcel& p, const T& v) {
        if constexpr (std::is_enum_v<T>) {
            return Codec<std::underlying_type_t<T>>::write(
                p, static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_same_v<T, bool>) {
            return p.writeInt32(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
            return p.writeFloat(v);
        } else if constexpr (std::is_same_v<T, double>) {
            return p.writeDouble(v);
        } else if constexpr (sizeof(T) == 8) {
            return p.writeInt64(static_cast<int64_t>(v));
        } else if constexpr (std::is_signed_v<T>) {
            return p.writeInt32(static_cast<int32_t>(v));
        } else {
            return p.writeInt32(static_cast<int32_t>(static_cast<uint32_t>(v)));
        }
    }

    static status_t read(const Parcel& p, T& v) {
        if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> u{};
            status_t st = Codec<std::underlying_type_t<T>>::read(p, u);
            v = static_cast<T>(u);
            return st;
        } else if constexpr (std::is_same_v<T, float>) {
            v = 0;
            return p.readFloat(&v);
        } else if constexpr (std::is_same_v<T, double>) {
            v = 0;
            return p.readDouble(&v);
        } else if constexpr (sizeof(T) == 8) {
            int64_t w = 0;
            status_t st = p.readInt64(&w);
            v = static_cast<T>(w);
            return st;
        } else {
            int32_t w = 0;
            status_t st = p.readInt32(&w);
            if constexpr (std::is_same_v<T, bool>) {
                v = (w != 0);
            } else {
                v = static_cast<T>(w);  // keeps the low bits of T
            }
            return st;
        }
    }
};

template <>
struct Codec<String8> {
    static status_t write(Parcel& p, const String8& v) { return p.writeString8(v); }
    static status_t read(const Parcel& p, String8& v) {
        v = String8();
        return p.readString8(&v);
    }
};

template <>
struct Codec<sp<IBinder>> {
    static status_t write(Parcel& p, const sp<IBinder>& v) { return p.writeStrongBinder(v); }
    static status_t read(const Parcel& p, sp<IBinder>& v) {
        v = nullptr;
        return p.readNullableStrongBinder(&v);
    }
};

// sp<IFoo> of a binder interface: written as its binder, read back through
// interface_cast (a proxy for a remote object, the object itself when local).
template <typename I>
struct Codec<sp<I>, std::enable_if_t<std::is_base_of_v<IInterface, I>>> {
    static status_t write(Parcel& p, const sp<I>& v) {
        return p.writeStrongBinder(IInterface::asBinder(v));
    }
    static status_t read(const Parcel& p, sp<I>& v) {
        sp<IBinder> b;
        status_t st = p.readNullableStrongBinder(&b);
        v = android::interface_cast<I>(b);
        return st;
    }
};

// Fixed tables travel element by element, no count in front.
template <typename T, size_t N>
struct Codec<std::array<T, N>> {
    static status_t write(Parcel& p, const std::array<T, N>& v) {
        for (const T& e : v) {
            status_t st = Codec<T>::write(p, e);
            if (st != android::NO_ERROR) return st;
        }
        return android::NO_ERROR;
    }
    static status_t read(const Parcel& p, std::array<T, N>& v) {
        status_t first = android::NO_ERROR;
        for (T& e : v) {
            status_t st = Codec<T>::read(p, e);
            if (first == android::NO_ERROR) first = st;
        }
        return first;
    }
};

// Raw image of a trivially copyable record (Parcel::write / Parcel::read of
// sizeof(T) bytes, no length word). A short read leaves the record untouched.
template <typename T>
struct RawCodec {
    static_assert(std::is_trivially_copyable_v<T>, "raw records must be trivially copyable");
    static status_t write(Parcel& p, const T& v) { return p.write(&v, sizeof(T)); }
    static status_t read(const Parcel& p, T& v) { return p.read(&v, sizeof(T)); }
};

// ---- free functions over the codecs -------------------------------------

template <typename T>
status_t write(Parcel& p, const T& v) {
    return Codec<T>::write(p, v);
}

// Writes every value in order; returns the first failure.
template <typename... T>
status_t writeAll(Parcel& p, const T&... v) {
    status_t st = android::NO_ERROR;
    auto one = [&](const auto& x) {
        if (st == android::NO_ERROR) st = lumo::write(p, x);
    };
    (one(v), ...);
    (void)one;
    return st;
}

template <typename T>
status_t readInto(const Parcel& p, T& v) {
    return Codec<T>::read(p, v);
}

// Reads into every reference in order; returns the first failure.
template <typename... T>
status_t readAllInto(const Parcel& p, T&... v) {
    status_t first = android::NO_ERROR;
    auto one = [&](auto& x) {
        status_t st = readInto(p, x);
        if (first == android::NO_ERROR) first = st;
    };
    (one(v), ...);
    (void)one;
    return first;
}

// A record that travels field by field, its fields listed once:
//
//   template <> struct lumo::Codec<R> : lumo::FieldCodec<lumo::Codec<R>> {
//       template <typename V> static auto fields(V& v) { return std::tie(v.a, v.b); }
//   };
template <typename Self>
struct FieldCodec {
    template <typename R>
    static status_t write(Parcel& p, const R& v) {
        return std::apply([&p](const auto&... f) { return writeAll(p, f...); }, Self::fields(v));
    }
    template <typename R>
    static status_t read(const Parcel& p, R& v) {
        return std::apply([&p](auto&... f) { return readAllInto(p, f...); }, Self::fields(v));
    }
};

template <typename T>
T read(const Parcel& p) {
    T v{};
    Codec<T>::read(p, v);
    return v;
}

// n values of T from p into out[0..n-1].
template <typename T>
status_t readArray(const Parcel& p, T* out, size_t n) {
    status_t first = android::NO_ERROR;
    for (size_t i = 0; i < n; ++i) {
        status_t st = Codec<T>::read(p, out[i]);
        if (first == android::NO_ERROR) first = st;
    }
    return first;
}

template <typename T>
status_t writeArray(Parcel& p, const T* in, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        status_t st = Codec<T>::write(p, in[i]);
        if (st != android::NO_ERROR) return st;
    }
    return android::NO_ERROR;
}

// ---- proxy side ----------------------------------------------------------

// One transaction of a proxy: token and arguments, send, results in order.
//
//   Transaction t(remote(), IFoo::descriptor, GET_NAME);
//   t.write(index);
//   t.send();
//   t.readInto(nameOut);
//   return t.read<bool>();
//
// The transport status is kept (status()) but nothing forces a caller to look
// at it: after a failed call the reply is empty and every read gives zeros.
class Transaction {
public:
    Transaction(IBinder* remote, const String16& descriptor, uint32_t code, uint32_t flags = 0);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    template <typename... A>
    Transaction& write(const A&... args) {
        writeAll(mData, args...);
        return *this;
    }

    // Sends the request once; a missing remote gives DEAD_OBJECT.
    status_t send();
    status_t status() const { return mStatus; }

    template <typename T>
    T read() const {
        return lumo::read<T>(mReply);
    }
    template <typename... T>
    status_t readInto(T&... out) const {
        return readAllInto(mReply, out...);
    }
    template <typename T>
    status_t readArray(T* out, size_t n) const {
        return lumo::readArray(mReply, out, n);
    }

    Parcel& data() { return mData; }
    const Parcel& reply() const { return mReply; }

private:
    IBinder* mRemote;
    uint32_t mCode;
    uint32_t mFlags;
    Parcel mData;
    Parcel mReply;
    status_t mStatus = android::NO_ERROR;
};

// The common proxy operation in one line: writes the token and args, sends
// with flags 0, returns the reply's first value as R (nothing read for void).
//
//   bool BpFoo::setMode(int32_t mode) {
//       return lumo::call<bool>(remote(), IFoo::descriptor, SET_MODE, mode);
//   }
template <typename R = void, typename... A>
R call(IBinder* remote, const String16& descriptor, uint32_t code, const A&... args) {
    Transaction t(remote, descriptor, code);
    t.write(args...);
    t.send();
    if constexpr (!std::is_void_v<R>) return t.read<R>();
}

// One-way call (FLAG_ONEWAY): waits for nothing, reads nothing.
template <typename... A>
void callOneway(IBinder* remote, const String16& descriptor, uint32_t code, const A&... args) {
    Transaction t(remote, descriptor, code, IBinder::FLAG_ONEWAY);
    t.write(args...);
    t.send();
}

// ---- stub side -----------------------------------------------------------

namespace detail {

template <typename F>
struct Signature : Signature<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <typename C, typename R, typename... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};

template <typename T>
struct IsTuple : std::false_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <typename R>
void writeResult(Parcel& p, const R& r) {
    if constexpr (IsTuple<R>::value) {
        std::apply([&](const auto&... e) { writeAll(p, e...); }, r);
    } else {
        lumo::write(p, r);
    }
}

}  // namespace detail

// One stub case: checks the token (kBadToken on a mismatch, nothing read or
// called), reads the lambda's parameters from the request in order, calls it
// and writes what it returns (a std::tuple writes its elements in order;
// void writes nothing). Returns NO_ERROR.
//
//   case SET_MODE:
//       return lumo::serve(IFoo::descriptor, data, reply,
//                          [this](int32_t mode) { return setMode(mode); });
//   case GET_NAME:
//       return lumo::serve(IFoo::descriptor, data, reply, [this](int32_t index) {
//           String8 name;
//           bool ok = getName(index, name);
//           return std::make_tuple(name, ok);
//       });
template <typename F>
status_t serve(const String16& descriptor, const Parcel& data, Parcel* reply, F&& fn) {
    if (!data.enforceInterface(descriptor)) return kBadToken;
    using Sig = detail::Signature<std::decay_t<F>>;
    typename Sig::Args args{};
    std::apply([&](auto&... a) { (readInto(data, a), ...); }, args);
    if constexpr (std::is_void_v<typename Sig::Result>) {
        std::apply(fn, std::move(args));
    } else {
        auto result = std::apply(fn, std::move(args));
        if (reply != nullptr) detail::writeResult(*reply, result);
    }
    return android::NO_ERROR;
}

// The callback stubs' warning for a code they do not know, tagged with the
// callback interface's name: "Receive unknown code(%08x)\n".
void warnUnknownCode(const char* tag, uint32_t code);

}  // namespace lumo
