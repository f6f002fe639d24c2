#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::puzzles {

// A fixed block of one colour letter that a key of its letter opens by sliding into it: the key flies
// into the door's middle, both fade, and both leave the level. One key opens one door.
class Door : public PuffetBlock {
public:
    explicit Door(std::string letter = "A");

    std::string colourType; // "A" to "F"

    void initGfx() override;
    // The affector of the key of its letter: the opening starts.
    void _key(zarn::ZarnObj& key);
    // The end of the opening: the key, then the door, leave the level.
    void removeBlocks(zarn::ZarnObj* key);
};

} // namespace puffet::puzzles
