/*
 * Clears matching colour blocks in pairs and counts those left. Blocks meet through the affector
 * on their colour tag, and resting neighbours through affectCheckExpanded(), which offers each
 * side to the other. Both ways end in killBlock(), which may schedule the win.
 */
#include "puffet/blocks/ColourClear.h"

#include "platform/AsciiCase.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::blocks {

ColourClear::ColourClear(std::string letter)
    : PuffetBlock("puffet.blocks.ColourClear"), colourType(std::move(letter)) {
    _objType = zarn::ObjType::DYNAMIC;
    // Letter "A" gives the tag "colourcleara"; the plain block's empty letter leaves
    // "colourclear".
    const std::string tag = "colourclear" + platform::asciiLowerCase(colourType);
    addRef("physobj");
    addRef(tag);
    addAffector(tag, [this](zarn::ZarnObj& body) { killBlock(body); });
    spriteName = "ColourClear_" + colourType;
    ++colorClearsInLevel;
}

void ColourClear::updatePos() {
    respondGravity();
    PuffetBlock::updatePos();
}

void ColourClear::killBlock(zarn::ZarnObj& body) {
    // The stage offers a moving block to its own affectors too, and a plain block carries the tag twice,
    // so a plain pair meets twice: each block is cleared and counted once.
    if (&body == this || body.isDead || !dynamic_cast<ColourClear*>(&body)) return;
    body.die();
    --colorClearsInLevel;
    PuffetStage* stage = PuffetStage::instance;
    // The count must already be lowered here, so that the last block cleared brings it to zero.
    if (stage && PuffetStage::_clearColoursToWin && colorClearsInLevel == 0)
        stage->setTimeout(WIN_DELAY_MS, [stage] { stage->winStage(); });
}

bool ColourClear::intersectingObjsExpanded(const zarn::ZarnObj& body) const {
    return &body != this && body.vecX() == 0 && body.vecY() == 0 &&
           (body.rect().intersects(rectExpandedX) || body.rect().intersects(rectExpandedY));
}

void ColourClear::affectCheckExpanded() {
    if (!world) return;
    const platform::Rectangle& r = rect();
    // At x 100 and width 40 this spans 95 to 145. Growing each axis in its own rectangle leaves
    // the corners out, so diagonal neighbours are not reached.
    rectExpandedX = {r.x - EXPAND, r.y, r.width + 2 * EXPAND, r.height};
    rectExpandedY = {r.x, r.y - EXPAND, r.width, r.height + 2 * EXPAND};
    affectList.clear();
    for (const auto& body : world->objArray)
        if (intersectingObjsExpanded(*body)) affectList.push_back(body);
    // Walks a copy, so a callback that changes affectList does not disturb the loop.
    const auto met = affectList;
    for (const auto& body : met) {
        hasValidRef(*body);
        body->hasValidRef(*this);
    }
}

} // namespace puffet::blocks
