#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::puzzles {

// An elbow of pipe. Open, it is a wall except to movers going one of its two allowed ways; a character
// that enters is caught at the pipe's corner and sent on at a right angle. While it holds the
// character nothing collides with it; the stage's grab check opens it again once the character is out.
class Pipe : public PuffetBlock {
public:
    // The vertical word ("UP" or "DOWN") and the horizontal one ("LEFT" or "RIGHT") name the two ways
    // movers may enter; any other word allows nothing, so a pipe without words is a plain wall.
    Pipe(const std::string& vertical = "UP", const std::string& horizontal = "LEFT");

    bool hasGrabbed = false;

    // Open: a static, sticky wall; holding: a field nothing collides with.
    zarn::ObjType objType() const override;
    zarn::ColType colType() const override;
    void initGfx() override;
    // The "player" affector (a body) and the stage's re-check (null): the catch and the turn.
    void invalidate(zarn::ZarnObj* body);
    void validate() { hasGrabbed = false; }
};

} // namespace puffet::puzzles
