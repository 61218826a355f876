// Types of the resource-manager hardware interface; every enumeration
// crosses the interface as a 16-bit value.
#pragma once

#include <cstdint>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace V1_0 {

enum class ComponentType : uint16_t {
    COMPONENT_DEFAULT = 10,
    COMPONENT_11 = 11,
    COMPONENT_12 = 12,
    COMPONENT_13 = 13,
    COMPONENT_14 = 14,
    COMPONENT_15 = 15,
    COMPONENT_16 = 16,
    COMPONENT_1000 = 1000,
    COMPONENT_1001 = 1001,
};

enum class RMClientPriority : uint16_t {
    PRIORITY_DEFAULT = 2000,
    PRIORITY_2001 = 2001,
    PRIORITY_2002 = 2002,
    PRIORITY_2003 = 2003,
    PRIORITY_2004 = 2004,
};

enum class RMClientType : uint16_t {
    CLIENT_TYPE_DEFAULT = 0,
    CLIENT_TYPE_1 = 1,
    CLIENT_TYPE_2 = 2,
    CLIENT_TYPE_3 = 3,
    CLIENT_TYPE_4 = 4,
    CLIENT_TYPE_5 = 5,
    CLIENT_TYPE_6 = 6,
};

enum class RMCapabilityType : uint16_t {
    CAPABILITY_DEFAULT = 1000,
    CAPABILITY_1001 = 1001,
    CAPABILITY_1002 = 1002,
    CAPABILITY_1003 = 1003,
    CAPABILITY_1004 = 1004,
    CAPABILITY_1005 = 1005,
    CAPABILITY_10000 = 10000,
};

}  // namespace V1_0
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo
