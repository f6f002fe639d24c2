#pragma once

#include "puffet/enemies/FigureEight.h"

namespace puffet::enemies {

// The figure eight traced the other way round each loop.
class FigureEightReversed : public FigureEight {
public:
    explicit FigureEightReversed(int side = 0);
};

} // namespace puffet::enemies
