// Proxy call and stub case of a player operation, built from the
// operation's signature on the shared marshalling rules: parameters by value
// or const reference go in the request; non-const references and pointers
// are out-values, which the reply carries in parameter order before the
// result.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include <common/LumoWire.h>
#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/PlayerImplWire.h>

namespace android {
namespace playercall {

template <typename P>
struct Param {
    using Bare = std::remove_reference_t<P>;
    static constexpr bool kOutRef = std::is_lvalue_reference_v<P> && !std::is_const_v<Bare>;
    static constexpr bool kOutPtr =
        std::is_pointer_v<P> && !std::is_const_v<std::remove_pointer_t<P>>;
    static constexpr bool kOut = kOutRef || kOutPtr;
    // The stub's local for this parameter.
    using Local = std::remove_cv_t<std::remove_pointer_t<Bare>>;
};

template <typename P>
void writeIn(lumo::Transaction& t, const std::remove_reference_t<P>& arg) {
    if constexpr (!Param<P>::kOut) t.write(arg);
}

template <typename P>
void readOut(const lumo::Transaction& t, std::remove_reference_t<P>& arg) {
    if constexpr (Param<P>::kOutRef) {
        t.readInto(arg);
    } else if constexpr (Param<P>::kOutPtr) {
        typename Param<P>::Local scratch{};
        t.readInto(arg != nullptr ? *arg : scratch);
    }
}

// Proxy: token and in-values, one synchronous transaction, then the
// out-values and the result. The transport status is not looked at.
// `args` holds references to the operation's arguments
// (std::forward_as_tuple).
template <typename R, typename... P, typename... A>
R call(IBinder* remote, uint32_t code, R (IPlayerImpl::*)(P...), std::tuple<A&...> args) {
    static_assert(sizeof...(P) == sizeof...(A), "one argument per parameter");
    lumo::Transaction t(remote, IPlayerImpl::descriptor, code);
    std::apply([&](auto&... a) { (writeIn<P>(t, a), ...); }, args);
    t.send();
    std::apply([&](auto&... a) { (readOut<P>(t, a), ...); }, args);
    if constexpr (!std::is_void_v<R>) return t.read<R>();
}

template <typename P, typename L>
decltype(auto) pass(L& local) {
    if constexpr (Param<P>::kOutPtr) {
        return &local;
    } else {
        return (local);
    }
}

template <typename R, typename... P, size_t... I>
status_t serveImpl(IPlayerImpl* self, R (IPlayerImpl::*fn)(P...), const Parcel& data,
                   Parcel* reply, std::index_sequence<I...>) {
    if (!data.enforceInterface(IPlayerImpl::descriptor)) return lumo::kBadToken;
    std::tuple<typename Param<P>::Local...> locals{};
    [[maybe_unused]] auto readIn = [&](auto& local, auto isOut) {
        if constexpr (!decltype(isOut)::value) lumo::readInto(data, local);
    };
    (readIn(std::get<I>(locals), std::integral_constant<bool, Param<P>::kOut>{}), ...);
    Parcel scratch;
    Parcel& out = reply != nullptr ? *reply : scratch;
    [[maybe_unused]] auto writeOut = [&](const auto& local, auto isOut) {
        if constexpr (decltype(isOut)::value) lumo::write(out, local);
    };
    if constexpr (std::is_void_v<R>) {
        (self->*fn)(pass<P>(std::get<I>(locals))...);
        (writeOut(std::get<I>(locals), std::integral_constant<bool, Param<P>::kOut>{}), ...);
    } else {
        R result = (self->*fn)(pass<P>(std::get<I>(locals))...);
        (writeOut(std::get<I>(locals), std::integral_constant<bool, Param<P>::kOut>{}), ...);
        lumo::write(out, result);
    }
    return NO_ERROR;
}

// Stub: token check (-1 on a mismatch, nothing read or called), in-values
// into zeroed locals, the call, then out-values and the result.
template <typename R, typename... P>
status_t serve(IPlayerImpl* self, R (IPlayerImpl::*fn)(P...), const Parcel& data,
               Parcel* reply) {
    return serveImpl(self, fn, data, reply, std::index_sequence_for<P...>{});
}

}  // namespace playercall
}  // namespace android
