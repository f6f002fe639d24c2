#pragma once

#include "puffet/enemies/Bouncer.h"

namespace puffet::enemies {

// The bouncer that slides left and right. A direction in its type name is ignored.
class Lr : public Bouncer {
public:
    Lr();
};

} // namespace puffet::enemies
