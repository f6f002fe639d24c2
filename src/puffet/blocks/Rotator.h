#pragma once

#include "puffet/blocks/GravityBar.h"

namespace puffet::blocks {

// What the two rotators share: a bar five times its placed length, centred two tiles on either side of
// its anchor, that turns with the world so as to keep one direction on the screen. In level terms it
// lies across the level under one pair of gravities and stands up under the other.
class Rotator : public GravityBar {
public:
    // lyingUnderWS: the bar lies horizontally in the level under gravity W and S (and stands under A
    // and D), else the other way round. It starts on its S frame, the gravity of a new level.
    Rotator(std::string className, bool lyingUnderWS);

    bool lyingUnderWS;

    // The placement, then the ordinary step, which leaves a bar at zero velocity where it is.
    void updatePos() override;

protected:
    std::optional<platform::Rectangle> _placement(int gravity) const override;
};

} // namespace puffet::blocks
