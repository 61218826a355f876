// The resource-manager hardware service.
#pragma once

#include <string>

#include <hidl/HidlSupport.h>
#include <tarvo/hardware/resourcemanager/1.0/IResourceManagerClientListener.h>
#include <tarvo/hardware/resourcemanager/1.0/types.h>
#include <utils/Errors.h>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace V1_0 {

struct IResourceManager : public ::android::hidl::base::V1_0::IBase {
    static const char* const descriptor;

    // The client id, -1 when the service refuses the client.
    virtual ::android::hardware::Return<int32_t> registerClient(
            const ::android::sp<IResourceManagerClientListener>& listener,
            RMClientPriority priority, RMClientType type,
            const ::android::sp<IResourceManager>& manager, int32_t pid) = 0;
    virtual ::android::hardware::Return<void> requestComponent(int32_t clientId,
                                                               ComponentType type) = 0;
    virtual ::android::hardware::Return<void> requestCapability(int32_t clientId,
                                                                RMCapabilityType type,
                                                                int32_t value) = 0;
    virtual ::android::hardware::Return<void> submitRequest(int32_t clientId) = 0;
    virtual ::android::hardware::Return<void> returnAll(int32_t clientId) = 0;
    virtual ::android::hardware::Return<void> returnAllAsync(int32_t clientId) = 0;
    virtual ::android::hardware::Return<void> unregisterClient(int32_t clientId,
                                                               int32_t pid) = 0;

    // A handle to the published service, or null when none is published.
    // `getStub` is accepted for the caller's sake; the handle is always a
    // proxy.
    static ::android::sp<IResourceManager> getService(const std::string& serviceName = "default",
                                                      bool getStub = false);
    // Publishes this object under `serviceName`.
    ::android::status_t registerAsService(const std::string& serviceName = "default");
};

}  // namespace V1_0
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo
