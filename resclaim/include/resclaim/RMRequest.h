// What an application asks for, and what the service granted.
#pragma once

#include <cstdint>

#include <utils/KeyedVector.h>
#include <utils/RefBase.h>
#include <utils/Vector.h>

#include <resclaim/RMTypes.h>

namespace android {

class RMRequest : public RefBase {
public:
    RMRequest() = default;

    // Appends; the same component may be asked for more than once.
    void addComponent(ComponentType component);
    // One value per capability; a later call replaces the earlier value.
    void addCapability(RMCapabilityType capability, int value);

    const Vector<ComponentType>& getComponents() const { return mComponents; }
    // Ordered by ascending capability type.
    const KeyedVector<RMCapabilityType, int>& getCapabilities() const { return mCapabilities; }

private:
    Vector<ComponentType> mComponents;
    KeyedVector<RMCapabilityType, int> mCapabilities;
};

// Granted resource ids per component, ordered by ascending component type.
// Not locked: read it from the listener's handleRequestDone, or synchronise
// with it.
class RMResponse : public RefBase {
public:
    RMResponse() = default;

    // Empties the component's id list (creating it when absent) and returns it.
    Vector<uint32_t>& addComponent(ComponentType component);
    // The first granted id of `component`; false, with `*resource` untouched,
    // when it has none.
    bool getFirstResourceFor(ComponentType component, uint32_t* resource);

    const KeyedVector<ComponentType, Vector<uint32_t>>& getResourceMap() const {
        return mResourceMap;
    }
    KeyedVector<ComponentType, Vector<uint32_t>>& editResourceMap() { return mResourceMap; }

private:
    KeyedVector<ComponentType, Vector<uint32_t>> mResourceMap;
};

}  // namespace android
