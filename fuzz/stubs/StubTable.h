// Every binder stub of the client libraries, served in-process by tvsim's
// service classes: per library its connection stub (the published service),
// an operations stub (a session of that service) and its callback stub (the
// library's facade).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <utils/String16.h>

namespace lumo::fuzz {

struct Stub {
    std::string name;                 // the interface, e.g. "ITvManagerClient"
    android::String16 descriptor;     // its interface token
    android::sp<android::IBinder> binder;
    android::sp<android::IBinder> client;  // the library's callback object
    // Run on each reply: a connection stub's disconnects the session it handed
    // out, so that sessions do not pile up over the inputs.
    std::function<void(const android::Parcel& reply)> after;
};

// Built on first use; aborts when a service of tvsim has no row.
const std::vector<Stub>& stubs();

}  // namespace lumo::fuzz
