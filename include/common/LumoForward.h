// A facade operation that forwards to its operations interface, or answers a
// fixed default without a transaction when the facade holds none:
//
//   bool X::isOn() { return lumo::forwardOr(false, mX.get(), &IX::isOn); }
//   void X::setOn(bool on) { lumo::forwardOr(mX.get(), &IX::setOn, on); }
//
// Take the interface with GuardedInterface::get(), so a death notice that
// empties the facade's slot meanwhile cannot pull it from under the call.
#pragma once

#include <utility>

#include <utils/RefBase.h>

namespace lumo {

template <typename R, typename I, typename... P, typename... A>
R forwardOr(R fallback, const android::sp<I>& iface, R (I::*op)(P...), A&&... args) {
    if (iface == nullptr) return fallback;
    return ((*iface).*op)(std::forward<A>(args)...);
}

template <typename I, typename... P, typename... A>
void forwardOr(const android::sp<I>& iface, void (I::*op)(P...), A&&... args) {
    if (iface != nullptr) ((*iface).*op)(std::forward<A>(args)...);
}

}  // namespace lumo
