// The callback object that a client registers with the resource-manager
// service. It passes each callback on to the application's listener and
// moves the client's state.
#pragma once

#include <tarvo/hardware/resourcemanager/1.0/IResourceManagerClientListener.h>

#include <resclaim/RMClientListener.h>
#include <resclaim/RMRequest.h>
#include <resclaim/RMTypes.h>
#include <resclaim/ValueUpdateListener.h>

namespace android {

class ResourceManagerClientListener
    : public ::tarvo::hardware::resourcemanager::V1_0::IResourceManagerClientListener {
public:
    ResourceManagerClientListener() = default;

    // Keeps the listener (may be null) and the state; starts an empty response.
    ::android::hardware::Return<void> init(sp<RMClientListener> listener,
                                           sp<ValueUpdateListener<state_type>> state);

    ::android::hardware::Return<void> handleRequestDone() override;
    ::android::hardware::Return<bool> handleAllResourcePreempted() override;
    ::android::hardware::Return<bool> handleResourcePreempted(HIDL_RMClientType type) override;
    ::android::hardware::Return<bool> notifyPreemptor() override;
    ::android::hardware::Return<void> handleAllResourcesReturned() override;
    ::android::hardware::Return<void> setResponseResources(
            HIDL_ComponentType type, const ::android::hardware::hidl_vec<int32_t>& ids) override;

private:
    sp<RMClientListener> mListener;
    sp<RMResponse> mResponse;
    sp<ValueUpdateListener<state_type>> mState;
};

}  // namespace android
