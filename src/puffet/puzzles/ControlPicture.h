#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <memory>
#include <string>

namespace puffet::puzzles {

// The picture of a switch or a button: two images of the main sheet, "on" and "off", each at its own
// size, of which one is shown.
class ControlPicture {
public:
    static std::shared_ptr<zarn::rendering::AnimatedBitmap> make(const std::string& onArt,
                                                                 const std::string& offArt);
    static void show(zarn::rendering::AnimatedBitmap& picture, bool on);
};

} // namespace puffet::puzzles
