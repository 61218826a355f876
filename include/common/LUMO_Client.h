// Types shared by the client libraries.
#pragma once

// Kind of a facade's notify message.
typedef enum {
    KSRV_EVENT_INFO = 0,
    KSRV_EVENT_ERROR = 1,
} ksrv_event_type;
