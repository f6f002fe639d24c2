#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <memory>
#include <string>

namespace puffet::puzzles {

// The picture of a switch or a button: two images of the main sheet, "on" and "off", of which one is
// shown. An image of the control's own size shows as it is; a larger one is a block template (the
// plain controls show "FourDir"), composed to the control's size like a block's.
class ControlPicture {
public:
    static std::shared_ptr<zarn::rendering::AnimatedBitmap>
    make(const std::string& onArt, const std::string& offArt, int width, int height);
    static void show(zarn::rendering::AnimatedBitmap& picture, bool on);
};

} // namespace puffet::puzzles
