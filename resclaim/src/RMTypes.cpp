/*
 * Converts the client's enums to their HIDL counterparts and back. The converters with a switch
 * let the listed values through by a cast and turn the rest into the target's default value. A
 * cast keeps the number, so a listed name must stand for the same number on both sides.
 */
#include <resclaim/RMTypes.h>

namespace android {

// A new component must be listed here and in translateHIDL_ComponentType. Listed in only one, it
// would go out as itself and come back as COMPONENT_DEFAULT, or the reverse.
HIDL_ComponentType translateComponentType(ComponentType type) {
    switch (type) {
        case COMPONENT_11:
        case COMPONENT_12:
        case COMPONENT_13:
        case COMPONENT_14:
        case COMPONENT_15:
        case COMPONENT_16:
        case COMPONENT_1000:
        case COMPONENT_1001:
            return static_cast<HIDL_ComponentType>(type);
        default:
            return HIDL_ComponentType::COMPONENT_DEFAULT;
    }
}

HIDL_RMClientPriority translateRMClientPriority(RMClientPriority priority) {
    switch (priority) {
        case PRIORITY_2001:
        case PRIORITY_2002:
        case PRIORITY_2003:
        case PRIORITY_2004:
            return static_cast<HIDL_RMClientPriority>(priority);
        default:
            return HIDL_RMClientPriority::PRIORITY_DEFAULT;
    }
}

HIDL_RMClientType translateRMClientType(RMClientType type) {
    switch (type) {
        case CLIENT_TYPE_1:
        case CLIENT_TYPE_2:
        case CLIENT_TYPE_3:
        case CLIENT_TYPE_4:
        case CLIENT_TYPE_5:
        case CLIENT_TYPE_6:
            return static_cast<HIDL_RMClientType>(type);
        default:
            return HIDL_RMClientType::CLIENT_TYPE_DEFAULT;
    }
}

HIDL_RMCapabilityType translateCapabilityType(RMCapabilityType type) {
    switch (type) {
        case CAPABILITY_1001:
        case CAPABILITY_1002:
        case CAPABILITY_1003:
        case CAPABILITY_1004:
        case CAPABILITY_1005:
        case CAPABILITY_10000:
            return static_cast<HIDL_RMCapabilityType>(type);
        default:
            return HIDL_RMCapabilityType::CAPABILITY_DEFAULT;
    }
}

// Runs on the ids the service reports, so unlisted component types all share the COMPONENT_DEFAULT
// entry of the response.
ComponentType translateHIDL_ComponentType(HIDL_ComponentType type) {
    switch (type) {
        case HIDL_ComponentType::COMPONENT_11:
        case HIDL_ComponentType::COMPONENT_12:
        case HIDL_ComponentType::COMPONENT_13:
        case HIDL_ComponentType::COMPONENT_14:
        case HIDL_ComponentType::COMPONENT_15:
        case HIDL_ComponentType::COMPONENT_16:
        case HIDL_ComponentType::COMPONENT_1000:
        case HIDL_ComponentType::COMPONENT_1001:
            return static_cast<ComponentType>(type);
        default:
            return COMPONENT_DEFAULT;
    }
}

// A plain cast with no default: the service's number reaches the listener unchanged.
RMClientType translateHIDL_RMClientType(HIDL_RMClientType type) {
    return static_cast<RMClientType>(type);
}

}  // namespace android
