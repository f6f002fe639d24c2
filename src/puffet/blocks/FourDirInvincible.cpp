/*
 * Extends the four-way block with an affector that kills the bodies tagged breakable it meets.
 */
#include "puffet/blocks/FourDirInvincible.h"

namespace puffet::blocks {

FourDirInvincible::FourDirInvincible() : FourDir("puffet.blocks.FourDirInvincible") {
    addRef("invincibleblock");
    addAffector("breakable", [this](zarn::ZarnObj& body) { killTarget(body); });
    spriteName = "FourDirInvincible";
}

} // namespace puffet::blocks
