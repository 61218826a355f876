// How a simulated service sends its events: the job is run later on a
// worker thread (tvsim's EventSender), never inside the handler of the call
// that caused it; and how it reports its connections.
#pragma once

#include <functional>

#include <binder/IInterface.h>

namespace tvsim {

using PostEvent = std::function<void(std::function<void()>)>;

// Gets "X CONNECT" / "X DISCONNECT" (tvsim's trace).
using ServiceTrace = std::function<void(const char* line)>;

// Whether the client behind `client` can still take an event.
template <typename I>
bool clientAlive(const android::sp<I>& client) {
    if (client == nullptr) return false;
    android::sp<android::IBinder> b = android::IInterface::asBinder(client);
    return b != nullptr && b->isBinderAlive();
}

}  // namespace tvsim
