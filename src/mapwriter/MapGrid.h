#pragma once

#include "platform/MouseEvent.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "zarn2D/Z2dDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarn::mapwriter {

// One level object on a map grid: a filled rectangle in its type's colour at its top-left corner, in
// grid (screen) pixels. `rebuilt` objects came from a level document and are deleted by a double-click,
// painted ones by a right-click. Properties ride along unseen so that a rewrite keeps them.
class MapGridRect : public platform::Sprite {
public:
    MapGridRect(std::string type, double width, double height, uint32_t colour, bool rebuilt,
                std::vector<Z2dProperty> properties = {});

    std::string c; // the level type name
    double rectWidth, rectHeight;
    uint32_t colour;
    bool rebuilt;
    std::vector<Z2dProperty> properties;
};

// The drawing surface of level layouts: a grid of cells on which rectangles are dragged out, each a
// level object. After every change the grid rewrites MapWriter::stageXML from its rectangles. The
// geometry is copied from MapWriter when the grid is made. Positions and shifts stay within the level
// data limits, so every document it writes is one the engine accepts.
class MapGrid : public platform::Sprite {
public:
    MapGrid();
    ~MapGrid() override = default;

    uint32_t stageBoundsColor = 0xFF0000;
    uint32_t selectionBoundsColor = 0x00FF00;
    int _tilesWide, _tilesHigh;
    int _tileWidth, _tileHeight;
    double _scale;
    double _tileWidthScaled, _tileHeightScaled;
    platform::Point dp, up;
    platform::Rectangle box{0, 0, 1, 1};
    platform::Rectangle bounds{0, 0, 1, 1};
    std::shared_ptr<platform::Shape> boundsRect = std::make_shared<platform::Shape>();

    // Listens for the pointer; call once the grid is owned by a shared_ptr.
    void init();

    virtual void drawGrid();
    // The colours of a grid: its fill with an optional border, and its lines, every fourth stronger.
    struct GridLook {
        uint32_t fill;
        std::optional<uint32_t> border;
        uint32_t row, rowFourth, column, columnFourth;
        double fillAlpha = 1;
    };
    void drawGridWith(const GridLook& look);
    virtual void _md(platform::MouseEvent& event);
    virtual void _mu(platform::MouseEvent& event);
    virtual void _mm(platform::MouseEvent& event);
    // Redraws the drag preview from dp to the pointer.
    virtual void drawBounds(platform::Point pointer);
    // Places a rectangle from dp and up with the grid's current type; the owner decides the type.
    virtual void writeRect() = 0;
    virtual void writeRectWith(const std::string& type = "puffet.blocks.Wall", uint32_t colour = 0);
    // Adds the document's objects (rebuilt, coloured by colorFor) over those already on the grid.
    virtual void drawFromXML(const Z2dDocument& document);
    virtual void updateXML() = 0;
    virtual void updateXMLwith(const std::string& ref, const std::string& base);
    void moveTo00();
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    virtual void delRect(MapGridRect& rect);
    virtual void delAll();

    // The placed rectangles, oldest first.
    std::vector<std::shared_ptr<MapGridRect>> rects() const;
    // The colour of rebuilt objects of that type.
    virtual uint32_t colorFor(const std::string& type) const;

protected:
    // The rectangle spanned by two grid points, out to the cell lines round them, within the limits.
    platform::Rectangle _snapped(platform::Point a, platform::Point b) const;
    // Adds a rectangle on top of the objects, below the preview.
    void _addRect(const std::shared_ptr<MapGridRect>& rect, double x, double y);
    // Moves every rectangle by whole cells, unless that takes one past the limits.
    void _shift(int cellsX, int cellsY);
    void _clearPreview();

    bool _pressed = false; // a press on the grid began a rectangle not yet placed
    bool _pressOnRebuilt = false;
};

} // namespace zarn::mapwriter
