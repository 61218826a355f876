// In-process transport of the hardware-interface stand-in: the service
// registry and the hardware-binder threads on which calls into a client's
// callback objects run. The generated-style proxies use it; tests use the
// hooks at the end.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include <hidl/HidlSupport.h>
#include <utils/Errors.h>

namespace android {
namespace hardware {
namespace details {

// A published service as its clients see it: the object and whether its
// process still lives.
struct HwNode : public RefBase {
    explicit HwNode(const sp<hidl::base::V1_0::IBase>& object) : object(object) {}
    const sp<hidl::base::V1_0::IBase> object;
    std::atomic<bool> alive{true};
};

status_t registerService(const std::string& descriptor, const std::string& name,
                         const sp<hidl::base::V1_0::IBase>& service);
// The node of a published service, or null when none is published.
sp<HwNode> lookupService(const std::string& descriptor, const std::string& name);

// Runs `fn` on a hardware-binder thread and waits for it; runs it at once
// when the caller already is one (a nested call stays on its thread).
void callOnHwBinderThread(const std::function<void()>& fn);
bool onHwBinderThread();

// Test hooks.
// The service's process dies: the name is unpublished and every call through
// an existing handle fails in transport.
void killService(const std::string& descriptor, const std::string& name);
// How often the name was looked up.
size_t serviceLookups(const std::string& descriptor, const std::string& name);

}  // namespace details
}  // namespace hardware
}  // namespace android
