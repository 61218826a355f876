/*
 * Client side of the resource-manager service: it looks up one handle for the process, registers a
 * callback object and sends requests and returns through that handle. A request moves the shared
 * state to STATE_WAIT, and the callback object, which holds the same state object, moves it on
 * when the service answers. Request and return calls do nothing while mClientId is -1. When one of
 * them fails to reach the service it ends in serviceGone, which drops the id and resets the state.
 */
#include <resclaim/RMClient.h>

#include <unistd.h>

#include <mutex>

#include <log/log.h>
#include <lumo/Log.h>

#include <tarvo/hardware/resourcemanager/1.0/IResourceManager.h>

#include <resclaim/ResourceManagerClientListener.h>

namespace android {

using ::android::hardware::Return;
using ::tarvo::hardware::resourcemanager::V1_0::IResourceManager;

namespace {
const char* const kTag = "RMClient";

// One handle for the process, looked up by the first client that finds the
// service and kept for the life of the process.
std::mutex gServiceLock;
sp<IResourceManager> gResourceManager;

sp<IResourceManager> resourceManager() {
    std::lock_guard<std::mutex> g(gServiceLock);
    // A failed lookup leaves the handle null, so the next client constructed tries again.
    if (gResourceManager == nullptr) {
        gResourceManager = IResourceManager::getService("default", false);
    }
    return gResourceManager;
}

// Whether the call reached the service; a failed call means it has gone.
bool reached(const Return<void>& ret, const char* call) {
    // isOk also marks the HIDL return as checked; a failed return that is destroyed unchecked can
    // abort the process.
    if (ret.isOk()) return true;
    lumo::logPrint(ANDROID_LOG_ERROR, kTag, "%s failed, the resource manager has gone: %s", call,
                   ret.description().c_str());
    return false;
}
}  // namespace

RMClient::RMClient(const sp<RMClientListener>& listener, RMClientPriority priority,
                   RMClientType type)
    : mState(new ValueUpdateListener<state_type>(STATE_LOADED)), mPriority(priority), mType(type) {
    sp<IResourceManager> service = resourceManager();
    mCallback = new ResourceManagerClientListener();
    if (listener != nullptr) listener->setClient(wp<RMClient>(this));
    // The callback object gets its listener and state before registration, because the service may
    // call it as soon as it has been handed over.
    mCallback->init(listener, mState);
    if (service == nullptr) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "resource manager service not found");
        return;
    }
    auto ret = service->registerClient(mCallback, translateRMClientPriority(priority),
                                       translateRMClientType(type), service,
                                       static_cast<int32_t>(getpid()));
    if (!ret.isOk()) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag, "registerClient failed: %s",
                       ret.description().c_str());
        return;
    }
    // Converting the return to its value is allowed only after the isOk test above; on a failed
    // return the conversion aborts.
    mClientId = ret;
    if (mClientId == -1) lumo::logPrint(ANDROID_LOG_WARN, kTag, "registration refused");
}

RMClient::~RMClient() {
    if (mClientId != -1) {
        reached(gResourceManager->unregisterClient(mClientId, static_cast<int32_t>(getpid())),
                "unregisterClient");
    }
    mState.clear();
    mCallback.clear();
}

void RMClient::requestResourcesAsync(const sp<RMRequest>& request) {
    if (mClientId == -1 || request == nullptr) return;
    // Set before the first call goes out: a callback that arrives while submitRequest is still
    // running then moves the state on from STATE_WAIT and is not overwritten by it.
    mState->set(STATE_WAIT);
    const Vector<ComponentType>& components = request->getComponents();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!reached(gResourceManager->requestComponent(mClientId,
                                                        translateComponentType(components[i])),
                     "requestComponent"))
            return serviceGone();
    }
    const KeyedVector<RMCapabilityType, int>& capabilities = request->getCapabilities();
    for (size_t i = 0; i < capabilities.size(); ++i) {
        if (!reached(gResourceManager->requestCapability(
                             mClientId, translateCapabilityType(capabilities.keyAt(i)),
                             capabilities.valueAt(i)),
                     "requestCapability"))
            return serviceGone();
    }
    if (!reached(gResourceManager->submitRequest(mClientId), "submitRequest")) serviceGone();
}

void RMClient::returnAllResources() {
    if (mClientId == -1) return;
    if (!reached(gResourceManager->returnAll(mClientId), "returnAll")) return serviceGone();
    // Blocks for at most 1,000,000 microseconds, one second, until handleAllResourcesReturned sets
    // STATE_LOADED. A state that is already loaded returns at once.
    mState->waitForValue(STATE_LOADED, 1000000);
}

void RMClient::returnAllResourcesAsync() {
    if (mClientId == -1) return;
    if (!reached(gResourceManager->returnAllAsync(mClientId), "returnAllAsync")) serviceGone();
}

void RMClient::serviceGone() {
    // The registration and every grant went with the service.
    mClientId = -1;
    // Releases a thread waiting in returnAllResources.
    mState->set(STATE_LOADED);
}

}  // namespace android
