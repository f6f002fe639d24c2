#pragma once

#include "platform/Signal.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>

namespace puffet::puzzles {

// An egg to collect. The character's touch counts it at once; it then fades out over four frames,
// is marked dead and put far outside the level, invisible, but stays in the stage, so that a rewind
// can bring it back.
class Star : public PuffetBlock {
public:
    Star();
    ~Star() override;

    // Stars built and taken in this level; a new stage zeroes both.
    static inline int starsInLevel = 0;
    static inline int starsCollected = 0;

    void initGfx() override;
    // The "player" affector: the pickup, by a collidable character.
    void _player(zarn::ZarnObj& body);
    // One step of the fade, on the display-frame event.
    void alphaLess();
    // The end of the fade: the stage's collection effects, then dead, far away and hidden.
    void die() override;
    // Undoes a pickup; the caller restores position, alpha, visibility and the dead mark.
    void restoreStar();

private:
    void _armPickup();
    void _stopFade();

    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the fade listener
    platform::ListenerId _fade = 0;
};

} // namespace puffet::puzzles
