/*
 * Makes a wall that excepts the character, and blocks arrow moves through a stage-wide flag when
 * invalidated.
 */
#include "puffet/puzzles/NoBlockField.h"

#include "puffet/base/PuffetStage.h"

namespace puffet::puzzles {

NoBlockField::NoBlockField() : blocks::Wall("puffet.puzzles.NoBlockField") { addException("player"); }

void NoBlockField::invalidate(zarn::ZarnObj*) { PuffetStage::_movementBlocked = true; }

} // namespace puffet::puzzles
