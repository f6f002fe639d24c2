#pragma once

#include <cstdint>

namespace platform {

// A glow moved by `distance` pixels at `angle` degrees (0 = right, 90 = down). hideObject shows the
// shadow alone; knockout, inner, strength, quality as for GlowFilter.
struct DropShadowFilter {
    double distance = 4, angle = 45;
    uint32_t color = 0x000000; // 0xRRGGBB
    double alpha = 1, blurX = 4, blurY = 4, strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, hideObject = false;
};

} // namespace platform
