// Simulated resource-manager service for tests. It records every call it
// receives as one line ("requestComponent(1,11)"), grants what a client
// requested when the client submits, confirms returns, and lets a test
// pre-empt a client. Its calls into a client's callback object run on the
// client's hardware-binder threads (the transport's doing).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <tarvo/hardware/resourcemanager/1.0/IResourceManager.h>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace sim {

using V1_0::ComponentType;
using V1_0::IResourceManager;
using V1_0::IResourceManagerClientListener;
using V1_0::RMCapabilityType;
using V1_0::RMClientPriority;
using V1_0::RMClientType;

class SimResourceManager : public IResourceManager {
public:
    SimResourceManager();

    ::android::hardware::Return<int32_t> registerClient(
            const ::android::sp<IResourceManagerClientListener>& listener,
            RMClientPriority priority, RMClientType type,
            const ::android::sp<IResourceManager>& manager, int32_t pid) override;
    ::android::hardware::Return<void> requestComponent(int32_t clientId,
                                                       ComponentType type) override;
    ::android::hardware::Return<void> requestCapability(int32_t clientId, RMCapabilityType type,
                                                        int32_t value) override;
    ::android::hardware::Return<void> submitRequest(int32_t clientId) override;
    ::android::hardware::Return<void> returnAll(int32_t clientId) override;
    ::android::hardware::Return<void> returnAllAsync(int32_t clientId) override;
    ::android::hardware::Return<void> unregisterClient(int32_t clientId, int32_t pid) override;

    // Test side.
    // Back to the defaults; registered clients stay, client ids go on counting.
    void reset();
    // The next registrations get ids counting up from `id`; -1 refuses every
    // registration with -1.
    void setNextClientId(int32_t id);
    // Ids granted for `type` from now on (default: one new id per request).
    void setGrant(ComponentType type, const std::vector<int32_t>& ids);
    // While held, returns are recorded but not confirmed.
    void holdReturns(bool hold);

    // Calls into a registered client's callback object; false/failed status
    // when the client is unknown or registered no callback object.
    ::android::hardware::Return<void> confirmReturn(int32_t clientId);
    ::android::hardware::Return<bool> preemptAll(int32_t clientId);
    ::android::hardware::Return<bool> preemptType(int32_t clientId, RMClientType type);
    ::android::hardware::Return<bool> askPreemptor(int32_t clientId);
    ::android::hardware::Return<void> grant(int32_t clientId, ComponentType type,
                                            const std::vector<int32_t>& ids);
    ::android::hardware::Return<void> requestDone(int32_t clientId);

    std::vector<std::string> calls() const;
    void clearCalls();
    bool isRegistered(int32_t clientId) const;

private:
    struct Client {
        ::android::sp<IResourceManagerClientListener> listener;
        std::vector<ComponentType> pending;
    };

    void record(std::string line);
    ::android::sp<IResourceManagerClientListener> listenerOf(int32_t clientId) const;

    mutable std::mutex mLock;
    std::vector<std::string> mCalls;
    std::map<int32_t, Client> mClients;
    std::map<ComponentType, std::vector<int32_t>> mGrants;
    int32_t mNextClientId = 1;
    int32_t mNextResourceId = 100;
    bool mHoldReturns = false;
};

}  // namespace sim
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo
