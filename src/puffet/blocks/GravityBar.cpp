/*
 * Moves a bar to the placement its subclass gives for the current gravity. _place() sets position
 * and size on every call, but swaps the picture and crushes only when the frame name changes. The
 * frames table serves both the loading of pictures and the choice between them.
 */
#include "puffet/blocks/GravityBar.h"

#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <cmath>

namespace puffet::blocks {

GravityBar::GravityBar(std::string className, Frames frames)
    : PuffetBlock(std::move(className)), frames(std::move(frames)) {
    _objType = zarn::ObjType::DYNAMIC;
    addRef("physobj");
    addRef("solid");
}

void GravityBar::initGfx() {
    auto picture = std::make_shared<zarn::rendering::AnimatedBitmap>();
    for (const auto& [key, frame] : frames)
        picture->frames[frame] = BlockArt::image(frame)->bitmapData;
    if (const auto shown = picture->frames.find(spriteName); shown != picture->frames.end())
        picture->bitmapData = shown->second;
    sprite = picture;
    display->addChild(sprite);
}

std::string GravityBar::frameOf(int gravity) const {
    for (const auto& [key, frame] : frames)
        if (key == gravity) return frame;
    return "";
}

void GravityBar::_place() {
    const int gravity = PuffetKeyController::currentGravity;
    const std::optional<platform::Rectangle> placement = _placement(gravity);
    // A value that is no gravity key leaves the bar as it stands.
    if (!placement) return;
    newName = frameOf(gravity);
    setX(placement->x);
    setY(placement->y);
    _rect.width = placement->width;
    _rect.height = placement->height;

    auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(sprite.get());
    // Until the picture hangs on the display, spriteName stays unchanged, so the swap and the
    // crush wait for a later call.
    if (newName == spriteName || !picture || picture->parent != display.get()) return;
    picture->bitmapData = picture->frames.at(newName);
    spriteName = newName;
    _crush();
}

void GravityBar::_crush() {
    PuffetStage* stage = PuffetStage::instance;
    if (!stage || !stage->cameraTarget) return;
    const double t = PuffetStage::_tileWidth;
    const platform::Rectangle& r = rect();
    // Probes the centre of each tile covered: with 40 px tiles, a bar at x 80 and 120 wide gives
    // columns 80, 120 and 160, probed at 100, 140 and 180.
    for (double column = std::floor(r.x); column < r.x + r.width; column += t)
        for (double row = std::floor(r.y); row < r.y + r.height; row += t)
            if (!stage->getObjsAt({column + t / 2, row + t / 2}, "player").empty())
                stage->cameraTarget->die();
}

} // namespace puffet::blocks
