/*
 * Builds a two-image picture and switches between its images. make stores both under "on" and
 * "off" without choosing one, so show has to follow to put one up.
 */
#include "puffet/puzzles/ControlPicture.h"

#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::puzzles {

namespace {

std::shared_ptr<platform::BitmapData> sized(const std::string& art, int width, int height) {
    auto image = BlockArt::image(art)->bitmapData;
    // For a 40 by 40 control, a 40 by 40 image is shared uncopied, while one of 120 by 120 is
    // composed into a new image.
    if (!image || width <= 0 || height <= 0 || (image->width() <= width && image->height() <= height))
        return image;
    auto composed = std::make_shared<platform::BitmapData>(width, height, true, 0);
    BlockArt::compose(BlockArt::Layout::Rect, *image, {0, 0, double(image->width()), double(image->height())},
                      *composed, PuffetStage::_tileWidth);
    return composed;
}

} // namespace

std::shared_ptr<zarn::rendering::AnimatedBitmap>
ControlPicture::make(const std::string& onArt, const std::string& offArt, int width, int height) {
    auto picture = std::make_shared<zarn::rendering::AnimatedBitmap>();
    picture->frames["on"] = sized(onArt, width, height);
    picture->frames["off"] = sized(offArt, width, height);
    return picture;
}

void ControlPicture::show(zarn::rendering::AnimatedBitmap& picture, bool on) {
    // at throws for a picture that lacks these keys, so it has to come from make.
    picture.bitmapData = picture.frames.at(on ? "on" : "off");
}

} // namespace puffet::puzzles
