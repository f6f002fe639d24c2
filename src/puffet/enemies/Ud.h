#pragma once

#include "puffet/enemies/Bouncer.h"

namespace puffet::enemies {

// The bouncer that slides up and down. A direction in its type name is ignored.
class Ud : public Bouncer {
public:
    Ud();
};

} // namespace puffet::enemies
