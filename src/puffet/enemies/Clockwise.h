#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <string>
#include <vector>

namespace puffet::enemies {

// A grid jumper: on each hard landing of the character it jumps, tile by tile, one step further round
// the cycle up, right, down, left. A start direction makes that the first step; without one the first
// step is up.
class Clockwise : public PuffetEnemy {
public:
    explicit Clockwise(int direction = 0);

    void respondString(int direction) override;
    void updateFace_standing() override;

protected:
    Clockwise(std::string className, std::vector<int> cycle, int direction);
};

} // namespace puffet::enemies
