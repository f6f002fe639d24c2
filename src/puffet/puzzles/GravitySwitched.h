#pragma once

#include "puffet/base/PuffetBlock.h"

#include <initializer_list>
#include <set>
#include <string>

namespace puffet::puzzles {

// What the eight gravity-switched blocks share: a block that never moves and is solid or open by the
// gravity key held down (the keys of its solid set make it solid, the others open it). Turning solid
// over the character kills it. It shows one of four pictures, one per gravity key, cut from the main
// sheet under its class's own name with "_w", "_s", "_a" or "_d".
class GravitySwitched : public PuffetBlock {
public:
    static constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68; // the gravity keys

    // solidUnder: the gravity keys under which it is solid.
    GravitySwitched(std::string className, std::initializer_list<int> solidUnder);

    std::set<int> solidUnder;

    // The gravity-key rule; it replaces the start of a fall.
    void respondGravity() override;
    // The rule and nothing else: the block never moves.
    void updatePos() override { respondGravity(); }
    // The picture exists from the constructor on; the rule runs again.
    void initGfx() override { respondGravity(); }

private:
    void _becomeSolid();
    void _becomeOpen();
    void _show(int gravityKey);
};

} // namespace puffet::puzzles
