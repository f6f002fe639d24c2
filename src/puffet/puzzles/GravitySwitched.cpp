/*
 * Switches a fixed block between solid and open by the gravity keys held down. The constructor
 * loads one picture per key, and the rule then runs there, from initGfx and on every position
 * update. For each held key it sets the collision state and the "solid" ref together, then shows
 * the matching picture.
 */
#include "puffet/puzzles/GravitySwitched.h"

#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <array>
#include <utility>

namespace puffet::puzzles {

namespace {

// The gravity keys in the order the rule reads them, the last held one deciding, with the frame of each.
constexpr std::array<std::pair<int, const char*>, 4> GRAVITY_KEYS = {{{GravitySwitched::KEY_A, "a"},
                                                                      {GravitySwitched::KEY_D, "d"},
                                                                      {GravitySwitched::KEY_W, "w"},
                                                                      {GravitySwitched::KEY_S, "s"}}};

} // namespace

GravitySwitched::GravitySwitched(std::string className, std::initializer_list<int> solidUnder)
    : PuffetBlock(std::move(className)), solidUnder(solidUnder) {
    _objType = zarn::ObjType::DYNAMIC;
    auto picture = std::make_shared<zarn::rendering::AnimatedBitmap>();
    // The part after the last dot: "puffet.puzzles.InvisOnUp" gives "InvisOnUp", hence art such as
    // "InvisOnUp_a". The member is read because the parameter has been moved from.
    const std::string art = this->className.substr(this->className.rfind('.') + 1);
    for (const auto& [key, frame] : GRAVITY_KEYS)
        picture->frames[frame] = BlockArt::image(art + "_" + frame)->bitmapData;
    sprite = picture;
    display->addChild(sprite);
    respondGravity();
    if (!hasRef("solid")) addRef("solid");
}

void GravitySwitched::respondGravity() {
    for (const auto& [key, frame] : GRAVITY_KEYS) {
        // With no gravity key held, state and picture stay as they were. With A and S held, S
        // comes later in the table and sets the final state.
        if (!PuffetKeyController::keyIsDown(key)) continue;
        if (solidUnder.contains(key))
            _becomeSolid();
        else
            _becomeOpen();
        _show(key);
    }
}

void GravitySwitched::_becomeSolid() {
    collidable = true;
    PuffetStage* stage = PuffetStage::instance;
    // Overlapping rectangles are enough; the character need not be wholly inside.
    if (stage && stage->cameraTarget && stage->cameraTarget->rect().intersects(rect()))
        stage->cameraTarget->die();
    // The rule repeats on every update, so the check keeps the ref from being added again.
    if (!hasRef("solid")) addRef("solid");
}

void GravitySwitched::_becomeOpen() {
    collidable = false;
    removeRef("solid");
}

void GravitySwitched::_show(int gravityKey) {
    auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(sprite.get());
    if (!picture) return;
    for (const auto& [key, frame] : GRAVITY_KEYS)
        if (key == gravityKey) picture->bitmapData = picture->frames.at(frame);
}

} // namespace puffet::puzzles
