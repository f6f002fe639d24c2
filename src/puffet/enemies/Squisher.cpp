/*
 * Reshapes an enemy into a five-tile bar when gravity changes. updatePos runs findWall once, then
 * calls respondGravity whenever the current gravity differs from gravState. Both go back to the
 * home tile before probing for a wall, since the probe starts from the body's present rectangle.
 * respondGravity looks up the bar in SHAPES, moves the body and tells the picture how to animate.
 */
#include "puffet/enemies/Squisher.h"

#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/sprites/SquisherSprite.h"

#include <string_view>

namespace puffet::enemies {

namespace {

// The shape for each gravity: the side probed from the home tile, and the bar with a wall there or
// without one, in tiles from the home tile's corner. `dir` is the side clung to when the wall is there.
struct Shape {
    int x, y, w, h;
};
struct GravityShape {
    int key;
    const char* letter;
    std::string_view side;
    const char* dir;
    Shape withWall, without;
};
// With 32-pixel tiles and a home corner at (64, 64), key 83 without a wall gives a bar at (64,
// 64), 32 wide and 160 high. With a wall below, it lies at (0, 64), 160 wide and 32 high.
constexpr GravityShape SHAPES[] = {
    {87, "W", "UP", "up", {-2, 0, 5, 1}, {0, -4, 1, 5}},
    {65, "A", "LEFT", "left", {0, -2, 1, 5}, {-4, 0, 5, 1}},
    {83, "S", "DOWN", "down", {-2, 0, 5, 1}, {0, 0, 1, 5}},
    {68, "D", "RIGHT", "right", {0, -2, 1, 5}, {0, 0, 5, 1}},
};

constexpr std::pair<std::string_view, const char*> WALL_SEARCH[] = {
    {"UP", "up"}, {"DOWN", "down"}, {"LEFT", "left"}, {"RIGHT", "right"}};

} // namespace

Squisher::Squisher(int) : PuffetEnemy("puffet.enemies.Squisher") {}

std::shared_ptr<sprites::SquisherSprite> Squisher::squisherSprite() const {
    return std::dynamic_pointer_cast<sprites::SquisherSprite>(sprite);
}

void Squisher::initGfx() {
    sprite = std::make_shared<sprites::SquisherSprite>();
}

void Squisher::updatePos() {
    if (!hasDoneInit) {
        findWall();
        hasDoneInit = true;
        if (const auto picture = squisherSprite()) picture->update();
    }
    if (PuffetKeyController::currentGravity != gravState) respondGravity();
}

void Squisher::onReset() {}

void Squisher::_backHome() {
    const double t = PuffetStage::_tileWidth;
    setRect({initX, initY, t, t});
    setX(initX);
    setY(initY);
}

void Squisher::findWall() {
    _backHome();
    const auto picture = squisherSprite();
    for (const auto& [side, word] : WALL_SEARCH) {
        // The first side with a match wins, so in a corner UP beats LEFT.
        if (getAdjacent(side, PuffetStage::_tileWidth / 2, sticksTo).empty()) continue;
        if (picture) {
            picture->dir = word;
            const std::string hold = std::string(word) + "S";
            picture->defaultSequence = hold;
            picture->playSequence(hold);
        }
        break;
    }
    if (picture) picture->update();
}

void Squisher::respondGravity() {
    _backHome();
    const int gravity = PuffetKeyController::currentGravity;
    for (const GravityShape& g : SHAPES) {
        if (g.key != gravity) continue;
        const double t = PuffetStage::_tileWidth;
        const bool wall = !getAdjacent(g.side, t / 2, sticksTo).empty();
        const Shape& s = wall ? g.withWall : g.without;
        setRect({initX + s.x * t, initY + s.y * t, s.w * t, s.h * t});
        setX(initX + s.x * t);
        setY(initY + s.y * t);
        if (const auto picture = squisherSprite()) {
            // Without a wall the picture keeps the side it clung to before.
            if (wall) picture->dir = g.dir;
            // The offset undoes the corner's shift: a bar starting two tiles left of home gets +64
            // pixels at 32 per tile, which points back to the home tile.
            picture->offsetPos = {-s.x * t, -s.y * t};
            picture->animateTo(g.letter);
        }
    }
    // Stored even when no shape matches the key, so that an unlisted gravity leaves a one-tile
    // body and is not handled again at each step.
    gravState = gravity;
}

} // namespace puffet::enemies
