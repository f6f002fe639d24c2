#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Random.h"
#include "platform/Rectangle.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"

#include <array>
#include <memory>
#include <string>

namespace zarn::rendering {

// Paints a level's walls with an auto-tiling sheet: each wall cell turns its eight neighbours into an
// 8-bit code and takes the sheet tile drawn for that code, so edges and corners join up. Levels made
// in the editor have no tile art and get their background this way.
class AutoPainter {
public:
    // The neighbour code each tile of the 10 x 5 sheet is drawn for, by row and column. The fully
    // surrounded code 255 has three variants; "256" is never produced.
    static const std::array<std::array<const char*, 10>, 5> bitwiseTiles;

    // The painted walls of a map's level objects (paint of convertTMX of the map's level document) as an
    // on-screen image placed at the mask's origin: at (0, 0) unless walls stand left of or above it.
    static std::shared_ptr<platform::Bitmap>
    getPaintedBG(const TmxProfile& map, const platform::BitmapData& sheet, int tileSize = 32);

    // One pixel per tile: black (0xFF000000) where a wall stands, white (0xFFFFFFFF) elsewhere. Pixel
    // (0, 0) is tile (originX, originY): the mask starts at the smallest object position when that is
    // negative, so walls left of or above the origin keep their art.
    struct WallMask {
        std::shared_ptr<platform::BitmapData> image;
        int originX = 0, originY = 0;
    };

    // The wall mask of a level document: the map's extent (boundsW, boundsH in tiles) and every wall
    // beyond it, with a margin of open cells on the right and below; walls are the objects whose type
    // name contains "Wall". No side exceeds what one image can hold at `tileSize`; walls beyond are cut off.
    static WallMask convertTMX(const Z2dDocument& document, int tileSize = 32);

    // The painted walls: mask size times `tileSize`, transparent where there is no wall. Outside the mask
    // counts as wall. The three variants of a fully surrounded cell are picked with `random`.
    static std::shared_ptr<platform::BitmapData>
    paint(const WallMask& mask, const platform::BitmapData& sheet, int tileSize = 32,
          platform::Random& random = platform::Random::cosmetic());

    // The sheet rectangle of a code's tile: the first table cell equal to it, row by row; an empty
    // rectangle at 0, 0 for a code the table lacks.
    static platform::Rectangle getRectFromBitmaskID(const std::string& code, int tileSize = 32);
};

} // namespace zarn::rendering
