#pragma once

#include "platform/Rectangle.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <string_view>

namespace puffet::puzzles {

// A piston without a control: every 200 ms it looks at the gravity. Pulled its way, it extends until
// something solid lies within half a tile (at most 20 tiles); pulled the other way, it goes back to
// its rest rectangle. Each change takes 0.6 s.
class WeightedPiston : public PuffetBlock {
public:
    // A direction key code: 37 left, 38 up, 39 right; anything else extends down.
    explicit WeightedPiston(int direction = 40);

    int laserDir = 40;     // the way it extends
    double animTime = 0.6; // seconds of every change
    bool isTweening = false;
    platform::TimerId checkInt = 0; // the 200 ms check

    // Keeps a copy of the art's template, from which every redraw is made.
    void initGfx() override;
    // The check: stops for good once the piston is out of its level; otherwise, unless a change is
    // under way, moves toward its target.
    void updatePos() override;
    // Starts the change toward the target for this gravity, when it differs from the rectangle.
    void respondString(int keyCode) override;
    // The rectangle a move in direction keyCode heads for under the current gravity.
    platform::Rectangle targetRect(int keyCode);
    // Tween handlers: the picture redrawn at the rectangle's size.
    void onUpdate();
    void onComplete();
    void die() override;

private:
    void _redraw();
    bool _solidBeyond(const platform::Rectangle& r, std::string_view side);
    void _stopCheck();

    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the check and the tweens
};

} // namespace puffet::puzzles
