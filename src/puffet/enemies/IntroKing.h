#pragma once

#include "platform/Bitmap.h"
#include "puffet/blocks/FourDir.h"

#include <map>
#include <memory>
#include <string>

namespace puffet::enemies {

// The king block of the introduction: a four-way loose block with a face. Falling away from its
// starting row kills it, and the level is won five seconds later.
class IntroKing : public blocks::FourDir {
public:
    static constexpr const char* LOOK_STRAIGHT = "enemies/enemy_king_lookStraight";
    static constexpr const char* LOOK_UP = "enemies/enemy_king_lookUp";
    static constexpr const char* DEAD = "enemies/enemy_king_dead";
    static constexpr const char* FALLING = "enemies/enemy_king_falling";
    static constexpr int WIN_DELAY_MS = 5000;

    IntroKing();

    void initGfx() override;
    void updatePos() override;
    // Picks the look after a step; the change to dead starts the win timer.
    void updateFace();

private:
    void _show(const std::string& look);

    std::map<std::string, std::shared_ptr<platform::BitmapData>> _looks;
};

} // namespace puffet::enemies
