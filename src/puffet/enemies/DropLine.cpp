#include "puffet/enemies/DropLine.h"

#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"

#include <algorithm>
#include <cmath>

namespace puffet::enemies {

namespace {

constexpr double SIGHT_TILES = 8;

// For each gravity key, the arrow toward its side and whether that side lies along the y axis.
struct Pull {
    int gravity, arrow;
    bool vertical;
    int sign; // of the character's offset along the axis
};
constexpr Pull PULLS[] = {
    {87, 38, true, -1},
    {65, 37, false, -1},
    {83, 40, true, 1},
    {68, 39, false, 1},
};

} // namespace

int DropLine::toward(const zarn::ZarnObj& enemy, std::span<const int> gravities) {
    const int gravity = PuffetKeyController::currentGravity;
    if (std::find(gravities.begin(), gravities.end(), gravity) == gravities.end()) return 0;
    const PuffetStage* stage = PuffetStage::instance;
    if (!stage || !stage->cameraTarget) return 0;
    const zarn::ZarnObj& character = *stage->cameraTarget;
    if (character.vecX() == 0 && character.vecY() == 0) return 0;
    const double t = PuffetStage::_tileWidth;
    const double dx = character.x() - enemy.x(), dy = character.y() - enemy.y();
    if (std::hypot(dx, dy) >= SIGHT_TILES * t) return 0;
    for (const Pull& pull : PULLS) {
        if (pull.gravity != gravity) continue;
        const double across = pull.vertical ? dx : dy, along = pull.vertical ? dy : dx;
        return std::abs(across) < t && along * pull.sign > 0 ? pull.arrow : 0;
    }
    return 0;
}

} // namespace puffet::enemies
