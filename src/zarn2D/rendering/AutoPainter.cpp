/*
 * Paints a background from a map's walls in two stages. convertTMX draws the wall objects into a
 * small mask with one pixel per cell; paint then gives each wall pixel a tile chosen by which of
 * its eight neighbours are wall too. The neighbour code, as text, is looked up in a table whose
 * rows and columns mirror the tile sheet. getPaintedBG chains the stages and places the picture,
 * since the mask may begin left of or above 0.
 */
#include "zarn2D/rendering/AutoPainter.h"

#include "mapwriter/MapWriter.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cmath>

namespace zarn::rendering {

// A key's row and column here are also its tile's place on the sheet, so entries can move only
// together with the artwork. Keys are text because 255 has three variants, told apart by a letter.
const std::array<std::array<const char*, 10>, 5> AutoPainter::bitwiseTiles{{
    {"16", "28", "124", "112", "20", "84", "80", "247", "215", "223"},
    {"17", "31", "255a", "241", "21", "0", "81", "245", "85", "95"},
    {"1", "7", "199", "193", "5", "69", "65", "253", "125", "127"},
    {"255b", "4", "68", "64", "116", "209", "23", "92", "213", "87"},
    {"256", "255c", "221", "119", "29", "71", "197", "113", "117", "93"},
}};

namespace {

using platform::BitmapData;

constexpr uint32_t WALL = 0xFF000000u;
constexpr uint32_t OPEN = 0xFFFFFFFFu;
// Open cells right of and below the level, so walls on its far edges show their edge art.
constexpr int MARGIN = 4;
// The largest image side (pixels) the platform makes.
constexpr int MAX_IMAGE_SIDE = 8192;

bool isWall(const Z2dObject& object) {
    // Matches the letters anywhere in ref, with case respected.
    return object.ref.find("Wall") != std::string::npos;
}

// An offset and its bit. Bits run clockwise from 1 above the cell to 128 at its upper left, and
// together make 255.
struct Neighbour {
    int dx, dy, bit;
};

// The four sides, then the diagonals: a diagonal counts only when both sides next to it do.
constexpr std::array<Neighbour, 4> SIDES{{{0, -1, 1}, {1, 0, 4}, {0, 1, 16}, {-1, 0, 64}}};
constexpr std::array<Neighbour, 4> DIAGONALS{{{1, -1, 2}, {1, 1, 8}, {-1, 1, 32}, {-1, -1, 128}}};

int neighbourCode(const BitmapData& mask, int x, int y) {
    const uint32_t own = mask.getPixel32(x, y);
    const auto sameAs = [&](const Neighbour& n) {
        const int nx = x + n.dx, ny = y + n.dy;
        const bool outside = nx < 0 || ny < 0 || nx >= mask.width() || ny >= mask.height();
        // Cells beyond the image count as wall, so a wall touching the left or top border shows no
        // edge there.
        return (outside ? WALL : mask.getPixel32(nx, ny)) == own;
    };
    int code = 0;
    for (const Neighbour& side : SIDES) {
        if (sameAs(side)) code |= side.bit;
    }
    // Runs after the sides because it reads their bits. Walls above and to the right give 1 + 4 =
    // 5, or 7 if the upper right is wall as well; an upper right wall alone adds nothing.
    for (const Neighbour& diagonal : DIAGONALS) {
        const int vertical = diagonal.dy < 0 ? 1 : 16, horizontal = diagonal.dx > 0 ? 4 : 64;
        if ((code & vertical) && (code & horizontal) && sameAs(diagonal)) code |= diagonal.bit;
    }
    return code;
}

} // namespace

std::shared_ptr<platform::Bitmap> AutoPainter::getPaintedBG(const TmxProfile& map, const BitmapData& sheet,
                                                            int tileSize) {
    const WallMask mask = convertTMX(mapwriter::MapWriter::TMX_to_Z2D(map), tileSize);
    auto painted = std::make_shared<platform::Bitmap>(paint(mask, sheet, tileSize));
    // The mask's first pixel stands for the origin cell, so an origin of -2 with 32-pixel tiles
    // puts the picture at -64.
    painted->x = double(mask.originX) * tileSize;
    painted->y = double(mask.originY) * tileSize;
    return painted;
}

AutoPainter::WallMask AutoPainter::convertTMX(const Z2dDocument& document, int tileSize) {
    // Starting at 0 means the origin is never positive: it moves only for objects at negative
    // positions, walls or not.
    double smallestX = 0, smallestY = 0, wallRight = 0, wallBottom = 0;
    for (const Z2dObject& object : document.objects) {
        smallestX = std::min(smallestX, object.x);
        smallestY = std::min(smallestY, object.y);
        if (!isWall(object)) continue;
        wallRight = std::max(wallRight, object.x + object.width);
        wallBottom = std::max(wallBottom, object.y + object.height);
    }
    tileSize = std::max(1, tileSize);
    // Limits the mask in cells so that the painted picture fits in pixels: 32-pixel tiles allow
    // 256 cells a side.
    const int maxSide = MAX_IMAGE_SIDE / tileSize;
    // The far edge is the level bound or the furthest wall, whichever is larger, plus the margin.
    // A bound of 20, walls to 22.5 and an origin of -2 give 23 + 4 + 2 = 29 cells.
    const auto side = [&](double extent, double walls, double origin) {
        const double right = std::max(std::floor(extent), std::ceil(walls)) + MARGIN;
        return int(std::clamp(right - origin, 1.0, double(maxSide)));
    };
    WallMask mask;
    mask.originX = int(std::floor(smallestX));
    mask.originY = int(std::floor(smallestY));
    const int width = side(document.meta.boundsW, wallRight, mask.originX);
    const int height = side(document.meta.boundsH, wallBottom, mask.originY);
    mask.image = std::make_shared<BitmapData>(width, height, false, OPEN);
    // A second pass, because the origin and size must be known before a wall can be drawn.
    for (const Z2dObject& object : document.objects) {
        if (!isWall(object)) continue;
        mask.image->fillRect({object.x - mask.originX, object.y - mask.originY, object.width, object.height},
                             WALL);
    }
    return mask;
}

std::shared_ptr<BitmapData> AutoPainter::paint(const WallMask& mask, const BitmapData& sheet, int tileSize,
                                               platform::Random& random) {
    // getPaintedBG passes its tileSize on unchanged, so the lower limit of 1 is applied here
    // again, ahead of the divisions below.
    tileSize = std::max(1, tileSize);
    const BitmapData& cells = *mask.image;
    auto result = std::make_shared<BitmapData>(cells.width() * tileSize, cells.height() * tileSize, true, 0);
    const double sheetTile = Render::defaultTileSize;
    static const char* const SURROUNDED[] = {"255a", "255b", "255c"};
    for (int x = 0; x < cells.width(); ++x) {
        for (int y = 0; y < cells.height(); ++y) {
            if (cells.getPixel32(x, y) != WALL) continue;
            const int code = neighbourCode(cells, x, y);
            // Only a fully surrounded wall cell draws a random number, so the stream advances once
            // for each of them, column by column.
            const std::string key = code == 255 ? SURROUNDED[random.nextInt(3)] : std::to_string(code);
            const platform::Rectangle tile = getRectFromBitmaskID(key, tileSize);
            // Dividing by tileSize recovers the table position, which is then scaled by the
            // sheet's own tile size. Key 28 with 32-pixel tiles lies at x = 64, hence column 2.
            const double column = tile.x / tileSize, row = tile.y / tileSize;
            result->copyPixels(sheet, {column * sheetTile, row * sheetTile, sheetTile, sheetTile},
                               {double(x) * tileSize, double(y) * tileSize}, true);
        }
    }
    return result;
}

platform::Rectangle AutoPainter::getRectFromBitmaskID(const std::string& code, int tileSize) {
    for (std::size_t row = 0; row < bitwiseTiles.size(); ++row) {
        for (std::size_t column = 0; column < bitwiseTiles[row].size(); ++column) {
            if (code == bitwiseTiles[row][column]) {
                return {double(column) * tileSize, double(row) * tileSize, double(tileSize),
                        double(tileSize)};
            }
        }
    }
    // A code missing from the table gives a default rectangle, not an error.
    return {};
}

} // namespace zarn::rendering
