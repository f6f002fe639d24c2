/*
 * Turns pointer drags into rectangles snapped to grid cells and keeps the level document in step
 * with them. A press stores dp, moves update `up` and the preview, and the release calls
 * writeRect, which the subclass supplies. The rectangles among the grid's children are the working
 * data: edits change them first, then updateXML rebuilds MapWriter::stageXML and its bounds from
 * their positions. Loading goes the other way, from document to rectangles. Positions are kept in
 * scaled pixels and turned into tiles only when the document is written.
 */
#include "mapwriter/MapGrid.h"

#include "mapwriter/MapWriter.h"
#include "zarn2D/LevelDataLimits.h"

#include <algorithm>
#include <cmath>

namespace zarn::mapwriter {

namespace {

constexpr uint32_t GRID_LINE = 0xCCCCCC, GRID_LINE_STRONG = 0x000000, GRID_FILL = 0xFFFFFF;
constexpr double RECT_ALPHA = 0.4;

} // namespace

MapGridRect::MapGridRect(std::string type, double width, double height, uint32_t colour, bool rebuilt,
                         std::vector<Z2dProperty> properties)
    : c(std::move(type)), rectWidth(width), rectHeight(height), colour(colour), rebuilt(rebuilt),
      properties(std::move(properties)) {
    graphics.beginFill(colour, RECT_ALPHA);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
}

MapGrid::MapGrid()
    : _tilesWide(MapWriter::_tilesWide), _tilesHigh(MapWriter::_tilesHigh), _tileWidth(MapWriter::_tileWidth),
      _tileHeight(MapWriter::_tileHeight), _scale(MapWriter::_scale), _tileWidthScaled(_tileWidth * _scale),
      _tileHeightScaled(_tileHeight * _scale) {
    // Keeps the preview from taking pointer events meant for the grid or the rectangles beneath
    // it.
    boundsRect->mouseEnabled = false;
}

void MapGrid::init() {
    addChild(boundsRect);
    addEventListener(platform::MouseEventType::MOUSE_DOWN, [this](platform::MouseEvent& e) { _md(e); });
    addEventListener(platform::MouseEventType::MOUSE_UP, [this](platform::MouseEvent& e) { _mu(e); });
    addEventListener(platform::MouseEventType::MOUSE_MOVE, [this](platform::MouseEvent& e) { _mm(e); });
}

void MapGrid::drawGrid() {
    drawGridWith({GRID_FILL, std::nullopt, GRID_LINE, GRID_LINE_STRONG, GRID_LINE, GRID_LINE_STRONG});
}

void MapGrid::drawGridWith(const GridLook& look) {
    const double w = _tilesWide * _tileWidthScaled, h = _tilesHigh * _tileHeightScaled;
    graphics.clear();
    if (look.border) graphics.lineStyle(1, *look.border);
    graphics.beginFill(look.fill, look.fillAlpha);
    graphics.drawRect(0, 0, w, h);
    graphics.endFill();
    // Starts at 1 because the outer edge belongs to the optional border; rows 4, 8, 12 and so on
    // get the stronger colour.
    for (int row = 1; row < _tilesHigh; ++row) {
        graphics.lineStyle(1, row % 4 == 0 ? look.rowFourth : look.row);
        graphics.moveTo(0, row * _tileHeightScaled);
        graphics.lineTo(w, row * _tileHeightScaled);
    }
    for (int column = 1; column < _tilesWide; ++column) {
        graphics.lineStyle(1, column % 4 == 0 ? look.columnFourth : look.column);
        graphics.moveTo(column * _tileWidthScaled, 0);
        graphics.lineTo(column * _tileWidthScaled, h);
    }
    graphics.lineStyle();
}

void MapGrid::_md(platform::MouseEvent& event) {
    dp = {event.localX, event.localY};
    _pressed = true;
    auto* rect = dynamic_cast<MapGridRect*>(event.target);
    // The cast gives null for a press on empty grid, which then counts as not rebuilt.
    _pressOnRebuilt = rect && rect->rebuilt;
    if (!boundsRect->parent) addChild(boundsRect);
    drawBounds(dp);
}

void MapGrid::_mm(platform::MouseEvent& event) {
    if (_pressed) drawBounds({event.localX, event.localY});
}

void MapGrid::_mu(platform::MouseEvent& event) {
    // A release without a press on the grid, such as a drag begun elsewhere, places nothing.
    if (!_pressed) return;
    _pressed = false;
    up = {event.localX, event.localY};
    _clearPreview();
    // Each click of a double-click on a rebuilt object is also a click on the grid: it paints nothing,
    // so the double-click only deletes.
    const bool sameCell = std::floor(dp.x / _tileWidthScaled) == std::floor(up.x / _tileWidthScaled) &&
                          std::floor(dp.y / _tileHeightScaled) == std::floor(up.y / _tileHeightScaled);
    // A drag that starts on a rebuilt object but ends in another cell still paints.
    if (_pressOnRebuilt && sameCell) return;
    writeRect();
}

void MapGrid::drawBounds(platform::Point pointer) {
    up = pointer;
    bounds = _snapped(dp, up);
    platform::Graphics& g = boundsRect->graphics;
    g.clear();
    g.lineStyle(4, selectionBoundsColor);
    g.beginFill(selectionBoundsColor, RECT_ALPHA);
    g.drawRect(bounds.x, bounds.y, bounds.width, bounds.height);
    g.endFill();
    setChildIndex(*boundsRect, numChildren() - 1);
}

void MapGrid::_clearPreview() {
    boundsRect->graphics.clear();
}

// With cells 32 wide, a drag from x 40 to x 70 gives left 1 and right 3, so a rectangle at 32 that
// is 64 wide. A click inside a cell covers that one cell, while a click exactly on a cell line
// spans nothing in that direction and gives a size of 0.
platform::Rectangle MapGrid::_snapped(platform::Point a, platform::Point b) const {
    const double cw = _tileWidthScaled, ch = _tileHeightScaled;
    const double limit = LevelDataLimits::MAX_COORDINATE_TILES, most = LevelDataLimits::MAX_OBJECT_TILES;
    double left = std::floor(std::min(a.x, b.x) / cw), right = std::ceil(std::max(a.x, b.x) / cw);
    double top = std::floor(std::min(a.y, b.y) / ch), bottom = std::ceil(std::max(a.y, b.y) / ch);
    left = std::clamp(left, -limit, limit);
    top = std::clamp(top, -limit, limit);
    // Measured from the already clamped left edge, so the width stays between 0 and the largest
    // object size even when left was moved; the bottom edge works the same way.
    right = std::clamp(right, left, left + most);
    bottom = std::clamp(bottom, top, top + most);
    return {left * cw, top * ch, (right - left) * cw, (bottom - top) * ch};
}

void MapGrid::writeRectWith(const std::string& type, uint32_t colour) {
    box = _snapped(dp, up);
    // An empty box, or a grid already holding the maximum number of objects, adds nothing, but the
    // document is still rewritten below.
    if (box.width > 0 && box.height > 0 && rects().size() < LevelDataLimits::MAX_OBJECTS) {
        auto rect = std::make_shared<MapGridRect>(type, box.width, box.height, colour, false);
        _addRect(rect, box.x, box.y);
        // Forgets the drag, so that another call without a new one finds an empty box.
        dp = up = {0, 0};
    }
    updateXML();
}

void MapGrid::_addRect(const std::shared_ptr<MapGridRect>& rect, double x, double y) {
    rect->x = x;
    rect->y = y;
    // The listener belongs to the rectangle itself, so capturing the shared_ptr would make the
    // rectangle keep itself alive; the raw pointer avoids that cycle.
    MapGridRect* raw = rect.get();
    rect->addEventListener(rect->rebuilt ? platform::MouseEventType::DOUBLE_CLICK
                                         : platform::MouseEventType::RIGHT_CLICK,
                           [this, raw](platform::MouseEvent&) { delRect(*raw); });
    addChildAt(rect, boundsRect->parent == this ? getChildIndex(*boundsRect) : numChildren());
}

// Tile positions and sizes are multiplied by the tile size and the scale, the reverse of
// updateXMLwith. The document is stored as it came and not rebuilt here, so objects past the limit
// are missing from the grid but stay in stageXML until the next update.
void MapGrid::drawFromXML(const Z2dDocument& document) {
    MapWriter::metaXML = document.meta;
    MapWriter::stageXML = document;
    for (const Z2dObject& object : document.objects) {
        if (rects().size() >= LevelDataLimits::MAX_OBJECTS) break;
        auto rect = std::make_shared<MapGridRect>(object.ref, _tileWidth * object.width * _scale,
                                                  _tileHeight * object.height * _scale, colorFor(object.ref),
                                                  true, object.properties);
        _addRect(rect, _tileWidth * object.x * _scale, _tileHeight * object.y * _scale);
    }
    dp = up = {0, 0};
}

// The base grid paints rebuilt objects of all types black; a subclass overrides this to tell them
// apart.
uint32_t MapGrid::colorFor(const std::string&) const {
    return 0;
}

void MapGrid::updateXMLwith(const std::string& ref, const std::string& base) {
    Z2dMeta& meta = MapWriter::metaXML;
    meta.ref = ref;
    meta.base = base;
    Z2dDocument document;
    double extentW = 0, extentH = 0;
    for (const auto& rect : rects()) {
        Z2dObject object{rect->c,
                         rect->x / _scale / _tileWidth,
                         rect->y / _scale / _tileHeight,
                         rect->rectWidth / _scale / _tileWidth,
                         rect->rectHeight / _scale / _tileHeight,
                         rect->properties};
        // The bounds reach from the origin to the furthest right and bottom edges, in whole tiles:
        // an object at 3 that is 2 wide gives 5, or 160 with tiles of 32. Position and size are
        // truncated separately, so 1.5 and 2.5 give 3. Starting from 0 keeps the bounds from going
        // negative.
        extentW = std::max(extentW, std::trunc(object.x) + std::trunc(object.width));
        extentH = std::max(extentH, std::trunc(object.y) + std::trunc(object.height));
        document.objects.push_back(std::move(object));
    }
    meta.boundsW = extentW * _tileWidth;
    meta.boundsH = extentH * _tileHeight;
    document.meta = meta;
    MapWriter::stageXML = std::move(document);
    // drawGrid clears the graphics, so the outline of the bounds has to be drawn after it.
    drawGrid();
    graphics.lineStyle(3, stageBoundsColor);
    graphics.drawRect(0, 0, meta.boundsW * _scale, meta.boundsH * _scale);
    graphics.lineStyle();
}

void MapGrid::_shift(int cellsX, int cellsY) {
    updateXML();
    const double limit = LevelDataLimits::MAX_COORDINATE_TILES;
    const auto all = rects();
    // All rectangles are checked before one is moved, so a shift happens as a whole or not at all
    // and the layout keeps its shape.
    const bool fits = std::all_of(all.begin(), all.end(), [&](const auto& rect) {
        return std::abs(rect->x / _tileWidthScaled + cellsX) <= limit &&
               std::abs(rect->y / _tileHeightScaled + cellsY) <= limit;
    });
    if (fits) {
        for (const auto& rect : all) {
            rect->x += cellsX * _tileWidthScaled;
            rect->y += cellsY * _tileHeightScaled;
        }
    }
    updateXML();
}

void MapGrid::moveUp() {
    _shift(0, -1);
}
void MapGrid::moveDown() {
    _shift(0, 1);
}
void MapGrid::moveLeft() {
    _shift(-1, 0);
}
void MapGrid::moveRight() {
    _shift(1, 0);
}

// Subtracts the smallest x and y from every rectangle, so rectangles at x 64 and 160 end up at 0
// and 96. Negative positions are brought back to the origin in the same way.
void MapGrid::moveTo00() {
    updateXML();
    const auto all = rects();
    if (!all.empty()) {
        double left = all.front()->x, top = all.front()->y;
        for (const auto& rect : all) {
            left = std::min(left, rect->x);
            top = std::min(top, rect->y);
        }
        for (const auto& rect : all) {
            rect->x -= left;
            rect->y -= top;
        }
    }
    updateXML();
}

void MapGrid::delRect(MapGridRect& rect) {
    if (rect.parent != this) return;
    // The call can come from the rectangle's own listener, so the removed child is held until the
    // update is done.
    auto held = removeChild(rect);
    updateXML();
}

void MapGrid::delAll() {
    // Works on a copy of the list, because removing children changes the one being read; the
    // document is rewritten once at the end.
    const auto all = rects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        removeChild(**it);
    updateXML();
}

// The cast leaves out the preview shape, which is a child of the grid too. The order is that of
// the children, and _addRect puts each new rectangle above the earlier ones.
std::vector<std::shared_ptr<MapGridRect>> MapGrid::rects() const {
    std::vector<std::shared_ptr<MapGridRect>> found;
    for (const auto& child : children())
        if (auto rect = std::dynamic_pointer_cast<MapGridRect>(child)) found.push_back(rect);
    return found;
}

} // namespace zarn::mapwriter
