/*
 * Receives the service's callbacks, forwards them to the application's listener and records the
 * outcome in the state object shared with the client. Resource ids arrive first through
 * setResponseResources and gather in one response object, which handleRequestDone then hands to
 * the listener.
 */
#include <resclaim/ResourceManagerClientListener.h>

#include <utility>

namespace android {

using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Void;

Return<void> ResourceManagerClientListener::init(sp<RMClientListener> listener,
                                                 sp<ValueUpdateListener<state_type>> state) {
    mListener = std::move(listener);
    mState = std::move(state);
    mResponse = new RMResponse();
    return Void();
}

Return<void> ResourceManagerClientListener::handleRequestDone() {
    if (mListener == nullptr) return Void();
    mListener->handleRequestDone(mResponse);
    // Set after the listener returns, so a thread released by STATE_IDLE finds the response
    // already delivered.
    if (mState != nullptr) mState->set(STATE_IDLE);
    return Void();
}

Return<bool> ResourceManagerClientListener::handleAllResourcePreempted() {
    if (mListener == nullptr) return false;
    // Set before the listener runs, so a state change that the listener causes is not overwritten
    // afterwards.
    if (mState != nullptr) mState->set(STATE_PREEMPTED);
    return mListener->handleAllResourcePreempted();
}

Return<bool> ResourceManagerClientListener::handleResourcePreempted(HIDL_RMClientType type) {
    if (mListener == nullptr) return false;
    if (mState != nullptr) mState->set(STATE_PREEMPTED);
    return mListener->handleResourcePreempted(translateHIDL_RMClientType(type));
}

Return<bool> ResourceManagerClientListener::notifyPreemptor() {
    if (mListener == nullptr) return false;
    return mListener->notifyPreemptor();
}

Return<void> ResourceManagerClientListener::handleAllResourcesReturned() {
    if (mListener == nullptr) return Void();
    mListener->handleAllResourcesReturned();
    // Releases returnAllResources only once the listener has finished.
    if (mState != nullptr) mState->set(STATE_LOADED);
    return Void();
}

Return<void> ResourceManagerClientListener::setResponseResources(HIDL_ComponentType type,
                                                                 const hidl_vec<int32_t>& ids) {
    if (mResponse == nullptr) return Void();  // not initialised
    Vector<uint32_t>& list = mResponse->addComponent(translateHIDL_ComponentType(type));
    // The cast keeps the bits: an id of -1 is stored as 4294967295.
    for (int32_t id : ids) list.add(static_cast<uint32_t>(id));
    return Void();
}

}  // namespace android
