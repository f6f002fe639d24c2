/*
 * Fits the stage into a window with one scale for both axes, so nothing is distorted.
 */
#include "platform/StageScaling.h"

#include <algorithm>
#include <cmath>

namespace platform {

StageScaling StageScaling::fit(ScaleMode mode, int windowWidth, int windowHeight, int designWidth,
                               int designHeight) {
    if (mode == ScaleMode::NoScale || windowWidth <= 0 || windowHeight <= 0)
        return {1, 0, 0, std::max(windowWidth, 1), std::max(windowHeight, 1)};
    double scaleX = double(windowWidth) / designWidth, scaleY = double(windowHeight) / designHeight;
    double scale = mode == ScaleMode::NoBorder ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    // An 800x600 design in a 1600x900 window gets scale 1.5 and a 1067x600 stage. The 1e-6 keeps
    // rounding errors from adding a pixel.
    if (mode == ScaleMode::Extend) {
        // Whole stage pixels that cover the window; the last part-pixel hangs over the edge.
        const int width = std::max(designWidth, int(std::ceil(windowWidth / scale - 1e-6)));
        const int height = std::max(designHeight, int(std::ceil(windowHeight / scale - 1e-6)));
        return {scale, 0, 0, width, height};
    }
    // The offset turns negative where the stage overflows: NoBorder with those sizes has scale 2
    // and offsetY -150.
    return {scale, (windowWidth - designWidth * scale) / 2, (windowHeight - designHeight * scale) / 2,
            designWidth, designHeight};
}

} // namespace platform
