#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>
#include <vector>

namespace platform {
class Bitmap;
class DisplayObject;
} // namespace platform

namespace puffet::players {

// The one-frame pictures of the mirrored partner and the walking character: a side word ("up",
// "down", "left", "right"), a pose and a gravity letter name a frame of the animation sheet, which is
// redrawn into a plain tile-sized picture only when the name changes.
namespace SingleFrameFace {

// The side word of a motion, through its four-way letter (stored in `dir`): down the level is "T".
std::string sideOfMotion(double vx, double vy, std::string& dir);

// Whether anything of `sticksTo` lies half the body's drawn width beyond the side ("UP", "LEFT",
// "DOWN" or "RIGHT").
bool against(const PuffetBlock& body, const char* side, const std::vector<std::string>& sticksTo);

// What a resting body leans on. `gravityKey` (W, A, S or D) sets the gravity letter and is the first
// side tried; then the side of the last arrow move; then every side, DOWN, RIGHT, UP, LEFT, the last
// found winning. `side` keeps its word when nothing supports the body.
struct Standing {
    std::string side, gravity;
    bool supported = false;
};
Standing standing(const PuffetBlock& body, const std::vector<std::string>& sticksTo, int gravityKey,
                  int lastArrow, Standing kept);

// "<prefix><side><action>", with the gravity letter after a standing pose.
std::string frameName(const std::string& prefix, const std::string& side, const std::string& action,
                      const std::string& gravity);

// When `name` differs from `shown`: `shown` takes it, the picture is cleared and redrawn from the
// animation sheet's region of that name (the sheet's top-left tile for a name it lacks) and shifted
// 4 px toward the side.
void redraw(const std::string& name, const std::string& side, std::string& shown, platform::Bitmap& picture);

} // namespace SingleFrameFace

} // namespace puffet::players
