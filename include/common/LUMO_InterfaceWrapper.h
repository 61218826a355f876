// Second base of every operations, callback and connection interface of the
// client libraries: gives the binder object behind an interface.
#pragma once

#include <binder/IInterface.h>

namespace android {

class LumoInterfaceWrapper {
public:
    LumoInterfaceWrapper();

    // The local object of a local interface, the remote binder of a proxy,
    // empty for an empty x. Reads no state of the wrapper.
    static sp<IBinder> AsBinderWrapper(IInterface* x);
    static sp<IBinder> AsBinderWrapper(const sp<IInterface>& x);
};

}  // namespace android
