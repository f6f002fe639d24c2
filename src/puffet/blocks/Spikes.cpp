/*
 * Sets up a frictionless solid that picks its art from a direction code and registers a "player"
 * affector that kills the body passed to it.
 */
#include "puffet/blocks/Spikes.h"

namespace puffet::blocks {

namespace {

const char* artOf(int direction) {
    switch (direction) {
    case 37: return "SpikesLeft";
    case 38: return "SpikesUp";
    case 39: return "SpikesRight";
    case 40: return "SpikesDown";
    default: return "FourDir";
    }
}

} // namespace

// The direction is used here only and not stored, so changing the art later means changing
// spriteName.
Spikes::Spikes(int direction) : PuffetBlock("puffet.blocks.Spikes") {
    friction = 0;
    addRef("solid");
    spriteName = artOf(direction);
    addAffector("player", [this](zarn::ZarnObj& body) { killPlayer(body); });
}

void Spikes::killPlayer(zarn::ZarnObj& body) { body.die(); }

} // namespace puffet::blocks
