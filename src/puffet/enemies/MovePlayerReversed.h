#pragma once

#include "puffet/enemies/MovePlayer.h"

namespace puffet::enemies {

// The enemy that slides against the held arrows: right moves it left, up moves it down.
class MovePlayerReversed : public MovePlayer {
public:
    MovePlayerReversed();

    void updatePos() override;
};

} // namespace puffet::enemies
