#pragma once

#include "puffet/base/PuffetEnemy.h"

#include <string>
#include <vector>

namespace puffet::enemies {

// A slider tracing a figure eight, one slide per hard landing of the character. Its side (37 or 39)
// picks the loop it starts with; any other side leaves it without a cycle, so it never steps.
class FigureEight : public PuffetEnemy {
public:
    explicit FigureEight(int side = 0);

    void updateFace_standing() override;

protected:
    // The cycles for side 37 and side 39.
    struct Loops {
        std::vector<int> left, right;
    };
    FigureEight(std::string className, const Loops& loops, int side);
};

} // namespace puffet::enemies
