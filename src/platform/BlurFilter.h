#pragma once

namespace platform {

// Box blur. blurX/blurY are the blur widths in pixels (each pass averages a window of about that width);
// quality is the number of passes: 1 low, 2 medium, 3 high (close to a Gaussian), 0 none.
struct BlurFilter {
    double blurX = 4, blurY = 4;
    int quality = 1;
};

} // namespace platform
