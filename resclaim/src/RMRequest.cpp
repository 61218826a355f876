/*
 * Fills the request and response containers and holds the listener's default answers: true for
 * handleResourcePreempted, false for notifyPreemptor. Components keep their order and duplicates,
 * while a capability added twice keeps the last value.
 */
#include <resclaim/RMRequest.h>

#include <log/log.h>
#include <lumo/Log.h>

#include <resclaim/RMClientListener.h>

namespace android {

void RMRequest::addComponent(ComponentType component) { mComponents.add(component); }

void RMRequest::addCapability(RMCapabilityType capability, int value) {
    mCapabilities.replaceValueFor(capability, value);
}

// Hands back an empty list for the component, clearing an earlier one. The reference points into
// the map, so finish with it before the next addComponent, which may move the entries.
Vector<uint32_t>& RMResponse::addComponent(ComponentType component) {
    ssize_t index = mResourceMap.indexOfKey(component);
    if (index < 0) {
        index = mResourceMap.add(component, Vector<uint32_t>());
    } else {
        mResourceMap.editValueAt(static_cast<size_t>(index)).clear();
    }
    return mResourceMap.editValueAt(static_cast<size_t>(index));
}

bool RMResponse::getFirstResourceFor(ComponentType component, uint32_t* resource) {
    ssize_t index = mResourceMap.indexOfKey(component);
    if (index < 0) return false;
    const Vector<uint32_t>& ids = mResourceMap.valueAt(static_cast<size_t>(index));
    // An empty list counts as not found, and *resource stays untouched.
    if (ids.isEmpty()) return false;
    *resource = ids[0];
    return true;
}

bool RMClientListener::handleResourcePreempted(RMClientType /*type*/) { return true; }

bool RMClientListener::notifyPreemptor() { return false; }

RMClientListener::~RMClientListener() {
    lumo::logPrint(ANDROID_LOG_VERBOSE, "RMClientListener_Wrapper", "~RMClientListener");
}

}  // namespace android
