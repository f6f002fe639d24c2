#pragma once

#include "zarn2D/ZarnObj.h"

#include <span>

namespace puffet::enemies {

// Where the dropping enemies look for the character: on the gravity side of the enemy, in its column
// (gravity up or down) or its row (left or right), less than eight tiles away, while it moves.
class DropLine {
public:
    // The arrow key code from the enemy toward the character when the character, moving, lies in that
    // line under the current gravity and that gravity is one of `gravities` (W, A, S, D key codes);
    // 0 otherwise, and in a level without a character. Positions are top-left corners.
    static int toward(const zarn::ZarnObj& enemy, std::span<const int> gravities);
};

} // namespace puffet::enemies
