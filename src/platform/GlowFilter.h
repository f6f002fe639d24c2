#pragma once

#include <cstdint>

namespace platform {

// A coloured halo from the image's blurred alpha. strength multiplies the halo's opacity (clamped to 1);
// inner glows inward from the shape's edges; knockout leaves only the halo (the image's own pixels go).
struct GlowFilter {
    uint32_t color = 0xFF0000; // 0xRRGGBB
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
};

} // namespace platform
