// Callback interface through which the resource-manager service reaches a
// client: grants, pre-emptions and the confirmation of a return.
#pragma once

#include <hidl/HidlSupport.h>
#include <tarvo/hardware/resourcemanager/1.0/types.h>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace V1_0 {

struct IResourceManagerClientListener : public ::android::hidl::base::V1_0::IBase {
    static const char* const descriptor;

    virtual ::android::hardware::Return<void> handleRequestDone() = 0;
    virtual ::android::hardware::Return<bool> handleAllResourcePreempted() = 0;
    virtual ::android::hardware::Return<bool> handleResourcePreempted(RMClientType type) = 0;
    virtual ::android::hardware::Return<bool> notifyPreemptor() = 0;
    virtual ::android::hardware::Return<void> handleAllResourcesReturned() = 0;
    virtual ::android::hardware::Return<void> setResponseResources(
            ComponentType type, const ::android::hardware::hidl_vec<int32_t>& ids) = 0;
};

}  // namespace V1_0
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo
