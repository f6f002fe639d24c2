#pragma once

#include "platform/Point.h"

namespace platform {

// How the stage is shown in a window of another size.
enum class ScaleMode {
    ShowAll,  // the whole design area, as large as fits, centred (bars on two sides)
    NoBorder, // the design area filling the window, centred, the overflow cropped
    NoScale,  // one stage pixel per window pixel from the top-left corner; the stage takes the window's size
    Extend,   // the whole design area, as large as fits, the stage widened or heightened to the window's
              // shape: nothing cropped, no bars, the extra room on one axis
};

// Where the stage lies in a window: stage point p shows at window point p * scale + offset.
struct StageScaling {
    double scale = 1, offsetX = 0, offsetY = 0;
    int stageWidth = 0, stageHeight = 0;

    static StageScaling fit(ScaleMode mode, int windowWidth, int windowHeight, int designWidth,
                            int designHeight);

    Point toStage(double windowX, double windowY) const {
        return {(windowX - offsetX) / scale, (windowY - offsetY) / scale};
    }
};

} // namespace platform
