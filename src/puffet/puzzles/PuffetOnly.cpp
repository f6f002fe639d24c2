/*
 * A frictionless block registered against "solid", with two kinds of body excepted from it.
 */
#include "puffet/puzzles/PuffetOnly.h"

namespace puffet::puzzles {

PuffetOnly::PuffetOnly() : PuffetBlock("puffet.puzzles.PuffetOnly") {
    friction = 0;
    addRef("solid");
    addException("puffet");
    addException("puffetreversed");
}

} // namespace puffet::puzzles
