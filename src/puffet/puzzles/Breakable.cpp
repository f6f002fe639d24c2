/*
 * Registers the "invincibleblock" and "invincible" tags as exceptions on a plain block.
 */
#include "puffet/puzzles/Breakable.h"

namespace puffet::puzzles {

Breakable::Breakable() : PuffetBlock("puffet.puzzles.Breakable") {
    addException("invincibleblock");
    addException("invincible");
}

} // namespace puffet::puzzles
