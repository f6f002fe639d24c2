#pragma once

#include "platform/Point.h"
#include "puffet/base/PuffetEnemy.h"

#include <memory>
#include <string>

namespace puffet::sprites {
class RiserSprite;
}

namespace puffet::enemies {

// A one-tile trap that never moves: each hard landing of the character toggles it between raised
// (collidable, so deadly to the touching character) and lowered (there for no collision, query or
// affector). It rises only onto a free tile, or onto the character, which then dies.
class RisingTrap : public PuffetEnemy {
public:
    platform::Point testPoint; // the centre of the tile the level placed it on, pixels

    // The trap's picture, and the test point.
    void initGfx() override;
    // Shows the starting pose.
    void initPos() override;
    // The toggle, on "playerhit".
    void move(zarn::BroadcastEvent& message) override;
    std::shared_ptr<sprites::RiserSprite> riserSprite() const;

protected:
    // Arrow key code 38 builds it raised, any other code lowered.
    RisingTrap(std::string className, int direction);
    // Turns the picture before each pose; the plain trap keeps its facing.
    virtual void _face() {}
    // Raised or lowered, with the picture's pose for it.
    void _setRaised(bool raised);

private:
    bool _tileFree() const;
};

} // namespace puffet::enemies
