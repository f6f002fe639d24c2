/*
 * Catches a character near the pipe's corner and sends it out at a right angle. The catch sets
 * hasGrabbed, which turns the pipe from a sticky wall into a field through objType and colType, so
 * the character can leave; validate() makes it a wall again. The way out follows from the axis of
 * the incoming velocity and the pipe's two allowed ways.
 */
#include "puffet/puzzles/Pipe.h"

#include "puffet/base/PuffetStage.h"

#include <cmath>

namespace puffet::puzzles {

namespace {

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

} // namespace

Pipe::Pipe(const std::string& vertical, const std::string& horizontal) : PuffetBlock("puffet.puzzles.Pipe") {
    _shapeType = zarn::ShapeType::BOX;
    _objType = zarn::ObjType::FIELD;
    allowsUP = vertical == "UP";
    allowsDOWN = vertical == "DOWN";
    allowsLEFT = horizontal == "LEFT";
    allowsRIGHT = horizontal == "RIGHT";
    // Art exists only for a full pair of words; otherwise spriteName is left as the base set it.
    if ((allowsUP || allowsDOWN) && (allowsLEFT || allowsRIGHT))
        spriteName = std::string("Pipe") + (allowsUP ? "Up" : "Down") + (allowsLEFT ? "Left" : "Right");
    addAffector("player", [this](zarn::ZarnObj& body) { invalidate(&body); });
}

zarn::ObjType Pipe::objType() const {
    return hasGrabbed ? zarn::ObjType::FIELD : zarn::ObjType::STATIC;
}

zarn::ColType Pipe::colType() const {
    return hasGrabbed ? zarn::ColType::FIELD : zarn::ColType::STICKY;
}

void Pipe::initGfx() {
    // Clears the earlier picture and scale, so that a repeated call does not stack fills.
    display->scaleX = display->scaleY = 1;
    display->removeChildren();
    initGfxFill(spriteName);
}

void Pipe::invalidate(zarn::ZarnObj* body) {
    const double t = PuffetStage::_tileWidth;
    if (!body || hasGrabbed || std::hypot(body->x() - x(), body->y() - y()) >= t / 2) return;
    hasGrabbed = true;
    PuffetStage::_puffetIsGrabbed = true;
    body->setX(x());
    body->setY(y());

    // Read before the velocity is cleared below. For an "UP", "LEFT" pipe, vertical motion turns
    // right and horizontal motion turns down: the way out is the reverse of the other allowed way.
    const bool vertical = body->vecY() != 0, horizontal = body->vecX() != 0;
    int turn = 0;
    if (vertical && allowsLEFT)
        turn = RIGHT;
    else if (vertical && allowsRIGHT)
        turn = LEFT;
    else if (horizontal && allowsUP)
        turn = DOWN;
    else if (horizontal && allowsDOWN)
        turn = UP;
    if (!turn) return; // caught at rest: held at the corner

    body->setVecX(0);
    body->setVecY(0);
    auto* block = dynamic_cast<PuffetBlock*>(body);
    const zarn::Range range = block ? block->blockRange : blockRange;
    // The last slide may have limited the velocity to its own axis; the block's full range lets
    // the turn use the other one.
    body->setVecXrange(range);
    body->setVecYrange(range);
    if (block) block->respondString(turn);
}

} // namespace puffet::puzzles
