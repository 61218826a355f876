// Common client header: the kind of a facade's notify message.
#pragma once

#include <cstdint>

namespace android {

typedef enum : int32_t {
    KSRV_EVENT_INFO = 0,
    KSRV_EVENT_ERROR = 1,
} ksrv_event_type;

}  // namespace android
