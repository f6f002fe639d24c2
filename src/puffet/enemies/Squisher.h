#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <memory>

namespace puffet::sprites {
class SquisherSprite;
}

namespace puffet::enemies {

// An enemy fixed to its home tile that turns into a deadly bar five tiles long whenever gravity
// changes: along the wall that gravity points at, centred on the home tile, or, with no wall on that
// side, reaching four tiles from the home tile toward gravity. It never moves, lasers do not hurt it and
// a death rewind leaves its shape as it is.
class Squisher : public PuffetEnemy {
public:
    // The argument is ignored.
    explicit Squisher(int ignored = 40);

    bool hasDoneInit = false; // the first step's wall search is done
    int gravState = 0;        // the gravity key the present shape was made for

    // The first step finds the wall; every step reshapes when gravity is not the shape's.
    void updatePos() override;
    // The rewind leaves the squisher alone.
    void onReset() override;
    void respondGravity() override;
    void initGfx() override;
    // Back on the home tile, facing the first side (up, down, left, right) with a wall within half a tile.
    void findWall();

    std::shared_ptr<sprites::SquisherSprite> squisherSprite() const;

private:
    void _backHome();
};

} // namespace puffet::enemies
