/*
 * Builds the editor's pack on the first call and returns that one afterwards.
 */
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"

namespace puffet::levelpacks {

const QuendleFinal_PuffetMaker& QuendleFinal_PuffetMaker::pack() {
    static const QuendleFinal_PuffetMaker shared;
    return shared;
}

} // namespace puffet::levelpacks
