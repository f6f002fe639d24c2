#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Rectangle.h"

#include <memory>
#include <string>
#include <vector>

namespace puffet {

class PuffetBlock;

// How a level object's picture is composed from one region of the main sheet: a 4 x 4-tile template
// whose cells are picked per tile by the tile's place in the object (single, strip end or middle,
// corner, edge, centre), or, for the fill, the whole region repeated once per tile.
class BlockArt {
public:
    enum class Layout { Fill, Rect, RectGlyph, PistonVert, PistonHorz };

    // One copy of template cell (column, row) onto tile (i, j) of the picture; later copies lie on top.
    struct Cell {
        int i, j, column, row;
        bool operator==(const Cell&) const = default;
    };

    // The copies of a template layout (not Fill) for an object of w x h tiles, in drawing order.
    static std::vector<Cell> cells(Layout layout, int w, int h);

    // Composes the picture into `target` (cleared first) from `region` of `source`, tile size t; the
    // glyph, when given, is centred on a one-tile square in the middle.
    static void compose(Layout layout, const platform::BitmapData& source, const platform::Rectangle& region,
                        platform::BitmapData& target, double t, const platform::Rectangle* glyph = nullptr);

    // The common steps of the block's builders: an art name replaces its spriteName; the region is the
    // given bitmap whole or the atlas region of spriteName on the main sheet; the picture goes into the
    // block's sprite (made at the rectangle's size when it has none), marked for cached rendering.
    static void draw(PuffetBlock& block, Layout layout, const std::string& artName,
                     const platform::BitmapData* source);

    // A copy of one atlas image of the main sheet, at its own size; a magenta tile without a sheet.
    static std::shared_ptr<platform::Bitmap> image(const std::string& artName);
};

} // namespace puffet
