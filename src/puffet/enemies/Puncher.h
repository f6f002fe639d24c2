#pragma once

#include "platform/BitmapData.h"
#include "puffet/base/PuffetEnemy.h"

#include <map>
#include <memory>
#include <string>

namespace puffet {
struct ArrowDirection;
}

namespace puffet::enemies {

// A fist fixed to its tile. When the character slides into its row or column close by, the arm shoots
// out that way up to the first obstacle (at most six tiles, onto a character it meets), kills the
// character it covers, stays out a moment and pulls back. It never slides or falls and lasers do not
// hurt it; only a one-tile fist punches.
class Puncher : public PuffetEnemy {
public:
    Puncher();

    double animTime = 0.2; // seconds of the arm's extension; the retraction takes 0.4 of it
    int distanceCount = 0; // tiles the last punch's arm grew before its last tile

    // The wait, then a punch toward the character in line, moving and within six tiles.
    void updatePos() override;
    // The wait counts down.
    void cycle() override;
    // 37 to 40 punch that way; 13 pulls the arm back; any other code only restarts the wait. Nothing
    // while the character is dying.
    void respondString(int direction) override;
    // Back on its tile, one tile big with its first picture, ready to punch again soon.
    void onReset() override;
    void initGfx() override;
    // Stops the arm and lets go of the pictures first.
    void die() override;

    // The arm's tween handlers: drawn open while it moves, closed when it stops; the extension's end
    // starts the retraction.
    void _onArmUpdate();
    void _onExtended();
    void _onRetracted();

private:
    void _punch(const ArrowDirection& direction);
    void _retract();
    // The rectangle for the arm's reach beyond the home tile, its far edge exact on the home tile's.
    void _placeArm();
    void _growOneTile();
    void _tweenReach(double to, double seconds, double delay, void (Puncher::*onComplete)());
    // Draws the arm at the rectangle's size from the named template: its first tile for the fist alone,
    // otherwise the start, repeated middle and end tiles of its top row or left column.
    void _drawArm(const std::string& artName);

    std::map<std::string, std::shared_ptr<platform::BitmapData>> _images; // by art name
    const ArrowDirection* _side = nullptr;                                // the way the arm points
    double _reach = 0;                                                    // pixels beyond the home tile
    std::shared_ptr<char> _alive = std::make_shared<char>();              // owner of the arm's tweens
};

} // namespace puffet::enemies
