#pragma once

#include "puffet/enemies/Clockwise.h"

namespace puffet::enemies {

// The grid jumper that goes round the other way: up, left, down, right.
class CounterClockwise : public Clockwise {
public:
    explicit CounterClockwise(int direction = 0);
};

} // namespace puffet::enemies
