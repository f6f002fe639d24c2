#pragma once

#include "platform/Rectangle.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetEnemy.h"

#include <memory>

namespace puffet::enemies {

// An emitter fixed to one tile that fires a beam one way up to the first solid body, at most 20 tiles
// on (one more when the character stands just past that end). A character in the beam dies, and so do
// enemies that fear lasers. The beam is rebuilt every 100 ms on a timer of the level, also while the
// stage is paused, and drops back to the emitter at every hard landing of the character. It is no
// obstacle to anything: it carries no "solid".
class Laser : public PuffetEnemy {
public:
    // A direction key code: 37 left, 38 up, 39 right; anything else fires down.
    explicit Laser(int direction = 40);

    platform::TimerId checkInt = 0; // the 100 ms rebuild
    int laserDir = 40;              // the way the beam goes
    int distanceCount = 0;          // tiles grown in the last rebuild

    // Keeps a copy of the art's template, from which every redraw is made.
    void initGfx() override;
    // The rebuild's tick: a laser taken off the level's display dies instead.
    void updatePos() override;
    // Rebuilds the beam toward a direction; any other code leaves the emitter tile alone.
    void respondString(int direction) override;
    // The rectangle a rebuild toward the direction gives now; the body itself is left alone.
    platform::Rectangle beamRect(int direction);
    void die() override;

private:
    // The beam from the emitter toward the direction, and the tiles it grew before the character's.
    platform::Rectangle _grow(int direction, int& grown);
    void _redraw();
    void _stopCheck();

    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the rebuild timer
};

} // namespace puffet::enemies
