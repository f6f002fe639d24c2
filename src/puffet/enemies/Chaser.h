#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <memory>

namespace puffet::sprites {
class ChaserSprite;
}

namespace puffet::enemies {

// An enemy that watches its row and column. When the character slides in line with it, near enough,
// it picks that way and crouches; at the character's next hard landing it leaps that way, tile by
// tile, until something stops it, killing the character on its path. Without anything to stand
// against it falls toward the side it faces. Lasers kill it; it dies 800 ms after the blow.
class Chaser : public PuffetEnemy {
public:
    // The facing of its first picture: 37 left, 38 up, 39 right, anything else down.
    explicit Chaser(int direction = 40);

    int dirToMove = 0; // the way it will leap (an arrow key code); 0 for none

    std::shared_ptr<sprites::ChaserSprite> chaserSprite() const;

    // Watches, crouches, stands or falls, then the enemy's bounds rule.
    void updatePos() override;
    // The "playerhit" handler: the leap chosen, from stillness.
    void move(zarn::BroadcastEvent& message) override;
    void respondString(int direction) override;
    // The leap; the picture glides after it and lands, or, while dying, glides slower and dies.
    void respondStringTweened(int direction) override;
    // A landing pose by the gravity, or the death while dying; no sound.
    void onCol(zarn::BroadcastEvent& message) override;
    // Stops colliding and killing at once and leaves the level 800 ms later.
    void die() override;
    void dieForReal();
    // Back on the tile the level placed it on, facing its first neighbour.
    void onReset() override;
    void initGfx() override;
    // Faces the first side (down, right, left, up) with something of sticksTo within half its width.
    void findWall();
    void crouchBeforeJump();
};

} // namespace puffet::enemies
