/*
 * Sets up a wall with two kinds of body excepted.
 */
#include "puffet/puzzles/VavizOnly.h"

namespace puffet::puzzles {

VavizOnly::VavizOnly() : blocks::Wall("puffet.puzzles.VavizOnly") {
    addException("vaviz");
    addException("marshreversed");
}

} // namespace puffet::puzzles
