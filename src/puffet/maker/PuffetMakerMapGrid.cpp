/*
 * Adds the editor's colours, completed flag and cell cursor to the general map grid. Painting and
 * deleting pass through the base class and then clear the completed flag, since a changed level
 * has to be solved again. Pointer moves place virtualCursor, whose position is the one record of
 * the chosen cell: cursorCell, the keyboard outline and keyboard deletion read it back from there.
 */
#include "puffet/maker/PuffetMakerMapGrid.h"

#include "puffet/maker/EditorState.h"
#include "puffet/maker/PuffetColorData.h"

#include <algorithm>
#include <cmath>

namespace puffet::maker {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, GREY = 0xCCCCCC, RED = 0xFF0000;

} // namespace

PuffetMakerMapGrid::PuffetMakerMapGrid() {
    stageBoundsColor = blue;
    selectionBoundsColor = purple;
}

void PuffetMakerMapGrid::initEditor() {
    init();
    addMouseCursor();
}

void PuffetMakerMapGrid::addMouseCursor() {
    platform::Graphics& g = virtualCursor->graphics;
    g.clear();
    g.lineStyle(2, blueHighlight);
    g.beginFill(blue, 0.2);
    // The square reaches 2 px past the tile on each side, so its edge stays visible around an
    // object that fills the cell.
    g.drawRect(-2, -2, _tileWidthScaled + 4, _tileHeightScaled + 4);
    g.endFill();
    virtualCursor->mouseEnabled = false;
    // Index 0 puts the cursor beneath the objects, and with the mouse disabled it does not take
    // the pointer's events from the grid.
    addChildAt(virtualCursor, 0);
}

void PuffetMakerMapGrid::drawGrid() {
    drawGridWith({WHITE, purple, purpleHighlight, purple, GREY, purple});
}

void PuffetMakerMapGrid::writeRect() {
    writeRectWith(EditorState::currentObjectRef, EditorState::currentObjectColor);
    EditorState::levelHasBeenCompleted = false;
}

void PuffetMakerMapGrid::drawFromXML(const zarn::Z2dDocument& document) {
    const zarn::Z2dDocument given = document; // delAll rewrites the document the caller may have passed
    delAll();
    MapGrid::drawFromXML(given);
    // Runs after the objects are rebuilt, so the document is written from the new contents and
    // carries the editor's meta values.
    updateXML();
}

void PuffetMakerMapGrid::updateXML() {
    updateXMLwith("level_name", "puffet.base.PuffetStage");
}

void PuffetMakerMapGrid::delRect(zarn::mapwriter::MapGridRect& rect) {
    MapGrid::delRect(rect);
    EditorState::levelHasBeenCompleted = false;
}

uint32_t PuffetMakerMapGrid::colorFor(const std::string& type) const {
    return PuffetColorData::getColor(type);
}

void PuffetMakerMapGrid::_mm(platform::MouseEvent& event) {
    MapGrid::_mm(event);
    placeCursorAt({event.localX, event.localY});
}

// Snaps by whole-pixel cells: with a scaled tile width of 21.3 the cell is 21, so x = 50 falls in
// column 2 and the cursor goes to 42. Rounding down also sends a negative point to the cell on its
// left, not to column 0.
void PuffetMakerMapGrid::placeCursorAt(platform::Point point) {
    const double cell = std::round(_tileWidthScaled), cellH = std::round(_tileHeightScaled);
    virtualCursor->x = std::floor(point.x / cell) * cell;
    virtualCursor->y = std::floor(point.y / cellH) * cellH;
}

// Undoes placeCursorAt, so it has to divide by the same rounded sizes: 42 / 21 gives column 2
// again.
platform::Point PuffetMakerMapGrid::cursorCell() const {
    return {std::floor(virtualCursor->x / std::round(_tileWidthScaled)),
            std::floor(virtualCursor->y / std::round(_tileHeightScaled))};
}

void PuffetMakerMapGrid::drawBoundsByVirtualCursor() {
    const platform::Point start{std::floor(dp.x / _tileWidthScaled), std::floor(dp.y / _tileHeightScaled)};
    const platform::Point end = cursorCell();
    const double left = std::min(start.x, end.x), top = std::min(start.y, end.y);
    // The corners may come in either order and both cells count. From column 5 back to column 2,
    // left is 2 and the width is 5 - 2 + 1 = 4 tiles.
    bounds = {left * _tileWidthScaled, top * _tileHeightScaled,
              (std::max(start.x, end.x) - left + 1) * _tileWidthScaled,
              (std::max(start.y, end.y) - top + 1) * _tileHeightScaled};
    platform::Graphics& g = boundsRect->graphics;
    g.clear();
    g.lineStyle(3, RED);
    g.drawRect(bounds.x, bounds.y, bounds.width, bounds.height);
    g.lineStyle();
    // Raised to the top so that objects do not cover the outline; boundsRect must already be a
    // child of the grid.
    setChildIndex(*boundsRect, numChildren() - 1);
}

// Wipes the drawing but leaves the bounds values as they were.
void PuffetMakerMapGrid::clearVirtualBounds() {
    boundsRect->graphics.clear();
}

bool PuffetMakerMapGrid::deleteByVirtualCursor() {
    // The cell's centre is tested, not its corner, so a small rounding difference at the edge
    // cannot pick a neighbour.
    const platform::Point probe{virtualCursor->x + _tileWidthScaled / 2,
                                virtualCursor->y + _tileHeightScaled / 2};
    // A copy of the list, as delRect may change the grid's own. It is walked backwards because
    // later objects lie on top, and the return stops it after one deletion.
    const auto all = rects();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const auto& rect = **it;
        if (probe.x >= rect.x && probe.x < rect.x + rect.rectWidth && probe.y >= rect.y &&
            probe.y < rect.y + rect.rectHeight) {
            delRect(**it);
            return true;
        }
    }
    return false;
}

} // namespace puffet::maker
