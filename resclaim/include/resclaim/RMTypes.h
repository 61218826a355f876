// Value types of the resource-manager client and their mapping onto the
// hardware interface's 16-bit enumerations.
#pragma once

#include <cstdint>

#include <tarvo/hardware/resourcemanager/1.0/types.h>

namespace android {

enum ComponentType : int32_t {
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

enum RMClientPriority : int32_t {
    PRIORITY_DEFAULT = 2000,
    PRIORITY_2001 = 2001,
    PRIORITY_2002 = 2002,
    PRIORITY_2003 = 2003,
    PRIORITY_2004 = 2004,
};

enum RMClientType : int32_t {
    CLIENT_TYPE_DEFAULT = 0,
    CLIENT_TYPE_1 = 1,
    CLIENT_TYPE_2 = 2,
    CLIENT_TYPE_3 = 3,
    CLIENT_TYPE_4 = 4,
    CLIENT_TYPE_5 = 5,
    CLIENT_TYPE_6 = 6,
};

enum RMCapabilityType : int32_t {
    CAPABILITY_DEFAULT = 1000,
    CAPABILITY_1001 = 1001,
    CAPABILITY_1002 = 1002,
    CAPABILITY_1003 = 1003,
    CAPABILITY_1004 = 1004,
    CAPABILITY_1005 = 1005,
    CAPABILITY_10000 = 10000,
};

constexpr uint32_t rmFourCC(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// The client's state; each value is its name read as a big-endian number.
enum state_type : uint32_t {
    STATE_LOADED = rmFourCC('l', 'd', 'e', 'd'),     // nothing held
    STATE_WAIT = rmFourCC('w', 'a', 'i', 't'),       // request sent
    STATE_IDLE = rmFourCC('i', 'd', 'l', 'e'),       // request done
    STATE_PREEMPTED = rmFourCC('p', 'r', 'e', 'm'),  // resources taken away
};

using HIDL_ComponentType = ::tarvo::hardware::resourcemanager::V1_0::ComponentType;
using HIDL_RMClientPriority = ::tarvo::hardware::resourcemanager::V1_0::RMClientPriority;
using HIDL_RMClientType = ::tarvo::hardware::resourcemanager::V1_0::RMClientType;
using HIDL_RMCapabilityType = ::tarvo::hardware::resourcemanager::V1_0::RMCapabilityType;

// Library value to the interface value of the same number; a value outside
// the enumeration maps to its default.
HIDL_ComponentType translateComponentType(ComponentType type);
HIDL_RMClientPriority translateRMClientPriority(RMClientPriority priority);
HIDL_RMClientType translateRMClientType(RMClientType type);
HIDL_RMCapabilityType translateCapabilityType(RMCapabilityType type);

// Interface value back to the library's.
ComponentType translateHIDL_ComponentType(HIDL_ComponentType type);
RMClientType translateHIDL_RMClientType(HIDL_RMClientType type);

}  // namespace android
