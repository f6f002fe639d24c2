#pragma once

#include "platform/Signal.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>

namespace puffet::puzzles {

// The power-up. The character's touch makes it invincible for its next three moves, and the piece
// fades away; when the invincibility ends the stage resets every Ambrosia, so it shows and works again.
class Ambrosia : public PuffetBlock {
public:
    Ambrosia();
    ~Ambrosia() override;

    static constexpr int MOVES = 3;      // moves the invincibility lasts
    static constexpr double FADE = 0.05; // alpha lost per display frame

    void initGfx() override { initGfxRect("ambrosia"); }
    // The "player" affector: acts once until the next reset.
    void _player(zarn::ZarnObj& body);
    // One step of the fade, on the display-frame event, paused stage or not.
    void alphaLess();
    // Full alpha and armed again; a fade still running carries on from full alpha.
    void reset();

private:
    void _arm();
    void _stopFade();

    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the fade listener
    platform::ListenerId _fade = 0;
};

} // namespace puffet::puzzles
