/*
 * Stacks the map tool's canvas: a white sheet as large as the scaled grid, then any added
 * pictures, with the grid on top.
 */
#include "mapwriter/MapStage.h"

namespace zarn::mapwriter {

MapStage::MapStage() {
    g->drawGrid();
    graphics.beginFill(0xFFFFFF);
    graphics.drawRect(0, 0, g->_tilesWide * g->_tileWidthScaled, g->_tilesHigh * g->_tileHeightScaled);
    graphics.endFill();
}

void MapStage::init() {
    g->init();
    addChild(g);
}

void MapStage::addUnderGrid(const std::shared_ptr<platform::DisplayObject>& picture) {
    addChildAt(picture, 0);
}

} // namespace zarn::mapwriter
