/*
 * Derives a bar's four frame names from its class name and its rectangle from the current gravity,
 * measured from the initial position so that turns never accumulate.
 */
#include "puffet/blocks/Rotator.h"

#include "puffet/Config.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::blocks {

namespace {

// The art name is what follows the last dot: "puffet.blocks.RotatorHorz" gives "RotatorHorzW" for
// W. A name without a dot is used whole, because npos + 1 wraps to 0.
GravityBar::Frames framesOf(const std::string& className) {
    const std::string art = className.substr(className.rfind('.') + 1);
    return {{{Config::gameKey_W, art + "W"},
             {Config::gameKey_A, art + "A"},
             {Config::gameKey_S, art + "S"},
             {Config::gameKey_D, art + "D"}}};
}

} // namespace

Rotator::Rotator(std::string className, bool lyingUnderWS)
    : GravityBar(className, framesOf(className)), lyingUnderWS(lyingUnderWS) {
    spriteName = newName = frameOf(Config::gameKey_S);
}

void Rotator::updatePos() {
    _place();
    PuffetBlock::updatePos();
}

std::optional<platform::Rectangle> Rotator::_placement(int gravity) const {
    const bool vertical = gravity == Config::gameKey_W || gravity == Config::gameKey_S;
    if (!vertical && gravity != Config::gameKey_A && gravity != Config::gameKey_D) return std::nullopt;
    const double offset = 2 * PuffetStage::_tileWidth;
    // Equality covers both lying cases: W or S with the flag set, A or D with it clear. A bar one
    // tile wide at x = 64, with 32-pixel tiles, then spans 0 to 160.
    if (vertical == lyingUnderWS) return platform::Rectangle{initX - offset, initY, 5 * initW, initH};
    return platform::Rectangle{initX, initY - offset, initW, 5 * initH};
}

} // namespace puffet::blocks
