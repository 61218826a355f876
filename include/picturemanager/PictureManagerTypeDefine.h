// Records of the picture client.
#pragma once

#include <cstdint>

// Panel size in pixels.
struct PanelProperty {
    uint32_t width;
    uint32_t height;
};
