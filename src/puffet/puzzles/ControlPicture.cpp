#include "puffet/puzzles/ControlPicture.h"

#include "puffet/base/BlockArt.h"

namespace puffet::puzzles {

std::shared_ptr<zarn::rendering::AnimatedBitmap> ControlPicture::make(const std::string& onArt,
                                                                      const std::string& offArt) {
    auto picture = std::make_shared<zarn::rendering::AnimatedBitmap>();
    picture->frames["on"] = BlockArt::image(onArt)->bitmapData;
    picture->frames["off"] = BlockArt::image(offArt)->bitmapData;
    return picture;
}

void ControlPicture::show(zarn::rendering::AnimatedBitmap& picture, bool on) {
    picture.bitmapData = picture.frames.at(on ? "on" : "off");
}

} // namespace puffet::puzzles
