/*
 * Gives the binder behind an interface, from a raw or a strong pointer, by way of
 * IInterface::asBinder; a null interface gives a null binder.
 */
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

LumoInterfaceWrapper::LumoInterfaceWrapper() {}

sp<IBinder> LumoInterfaceWrapper::AsBinderWrapper(IInterface* x) {
    return IInterface::asBinder(x);
}

sp<IBinder> LumoInterfaceWrapper::AsBinderWrapper(const sp<IInterface>& x) {
    return IInterface::asBinder(x);
}

}  // namespace android
