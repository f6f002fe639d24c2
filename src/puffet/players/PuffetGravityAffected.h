#pragma once

#include "platform/Bitmap.h"
#include "puffet/players/Player.h"

#include <memory>
#include <string>

namespace puffet::players {

// The character that walks along floors instead of sliding: while something lies below it, its
// horizontal speed is held to a walk. While it stands or walks it shows one standing frame redrawn
// from the animation sheet, chosen by the side it stands against and the world's gravity; for every
// other pose (dying, winning, idling, spinning) the character's own animated picture shows.
// Level documents reach it by name on levels of even index.
class PuffetGravityAffected : public Player {
public:
    PuffetGravityAffected();

    std::string a_player = "down"; // the side word of the frame
    std::string a_gravity = "S";   // the gravity letter of the frame
    std::string action = "Stand";
    std::string dir = "T"; // four-way letter of the last moving frame
    // The single-frame picture, one tile.
    std::shared_ptr<platform::Bitmap> face;

    void updatePos() override;
    void updateFace() override;
    void initGfx() override;
};

} // namespace puffet::players
