#include "platform/StageScaling.h"

#include <algorithm>

namespace platform {

StageScaling StageScaling::fit(ScaleMode mode, int windowWidth, int windowHeight, int designWidth,
                               int designHeight) {
    if (mode == ScaleMode::NoScale || windowWidth <= 0 || windowHeight <= 0)
        return {1, 0, 0, std::max(windowWidth, 1), std::max(windowHeight, 1)};
    double scaleX = double(windowWidth) / designWidth, scaleY = double(windowHeight) / designHeight;
    double scale = mode == ScaleMode::ShowAll ? std::min(scaleX, scaleY) : std::max(scaleX, scaleY);
    return {scale, (windowWidth - designWidth * scale) / 2, (windowHeight - designHeight * scale) / 2,
            designWidth, designHeight};
}

} // namespace platform
