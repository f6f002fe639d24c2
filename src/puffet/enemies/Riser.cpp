/*
 * Adds wall-facing to the rising trap. _face turns the picture toward the first neighbouring wall,
 * and the first updatePos with a picture repeats that search once before the common step.
 */
#include "puffet/enemies/Riser.h"

#include "puffet/base/PuffetStage.h"
#include "puffet/sprites/RiserSprite.h"

#include <string>
#include <string_view>
#include <utility>

namespace puffet::enemies {

Riser::Riser(int direction) : RisingTrap("puffet.enemies.Riser", direction) {}

void Riser::updatePos() {
    // When the Riser was built, the walls the level defines after it were not there yet.
    if (const auto picture = riserSprite(); picture && !_facedWholeLevel) {
        _facedWholeLevel = true;
        const std::string facing = picture->dir;
        _face();
        // The pose is replayed just when the facing changed, with collidable passed back in so
        // that the trap's state stays the same.
        if (picture->dir != facing) _setRaised(collidable);
    }
    RisingTrap::updatePos();
}

// With no wall on any side, the picture keeps the facing it had.
void Riser::_face() {
    const auto picture = riserSprite();
    if (!picture) return;
    constexpr std::pair<std::string_view, const char*> SIDES[] = {
        {"UP", "Up"}, {"DOWN", "Down"}, {"LEFT", "Left"}, {"RIGHT", "Right"}};
    for (const auto& [side, word] : SIDES)
        if (!getAdjacent(side, PuffetStage::_tileWidth / 2.0, "wall").empty()) {
            picture->dir = word;
            return;
        }
}

} // namespace puffet::enemies
