#pragma once

#include "puffet/blocks/FourDir.h"

namespace puffet::blocks {

// A four-way loose block that smashes the breakable blocks it drives into (they let it in).
class FourDirInvincible : public FourDir {
public:
    FourDirInvincible();

    void killTarget(zarn::ZarnObj& body) { body.die(); }
};

} // namespace puffet::blocks
