#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <string>

namespace puffet::enemies {

// A slider that keeps to one axis: each hard landing of the character sends it away from a wall it
// touches, or back the way it was going, or, free and still, either way at random (the gameplay
// stream, so a replay makes the same choice). Walled on both sides it stays.
class Bouncer : public PuffetEnemy {
public:
    void move(zarn::BroadcastEvent& message) override;
    // Stands against the two ends of its axis and faces the last one found.
    void updateFace_standing() override;

protected:
    Bouncer(std::string className, bool vertical);

private:
    bool _vertical;
};

} // namespace puffet::enemies
