#pragma once

#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <string>

namespace puffet::puzzles {

class ExitSprite;

// The level's way out. Closed (not collidable) until the stage opens it; the character coming to rest
// wholly inside the open exit wins the level.
class Exit : public PuffetBlock {
public:
    // A direction key code; 37 left, 38 up, 39 right, anything else down.
    explicit Exit(int direction = 40);

    std::string winPose; // the character's win animation: "Left", "Right", "Up" or "Down"

    void initGfx() override;
    // The "player" affector: the win, once, for a body at rest inside the exit.
    void endLevel(zarn::ZarnObj& body);
    std::shared_ptr<ExitSprite> exitSprite() const;
};

} // namespace puffet::puzzles
