/*
 * Creates the grid as a shared_ptr first, because initEditor needs that ownership, then draws it
 * and adds it.
 */
#include "puffet/maker/PuffetMakerMapStage.h"

namespace puffet::maker {

PuffetMakerMapStage::PuffetMakerMapStage() : g(std::make_shared<PuffetMakerMapGrid>()) {
    g->initEditor();
    g->drawGrid();
    addChild(g);
}

} // namespace puffet::maker
