/*
 * Cuts, copies, colours and turns pixel images, and draws a tile map's layers into one background
 * image. The sprite calls reduce to a rectangle, which getSpriteData cuts into a new image or
 * writeBmd and updateBmd copy into an existing one. The map calls leave the painting to
 * TileLayerPainter and pass the result to deliver, which fills the given target or makes a new
 * on-screen image. Tile arithmetic reads the mutable defaultTileSize at the time of the call, so a
 * change affects later calls but not images already made.
 */
#include "zarn2D/rendering/Render.h"

#include "platform/NumberLimits.h"
#include "platform/PixelBlend.h"
#include "zarn2D/NumberText.h"
#include "zarn2D/rendering/TileLayerPainter.h"

#include <algorithm>
#include <cmath>

namespace zarn::rendering {

double Render::defaultTileSize = 32;
double Render::defaultTilesetWidth = 8;

namespace {

using platform::Bitmap;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

constexpr uint32_t OPAQUE = 0xFF000000u;
constexpr uint32_t RGB_BITS = 0x00FFFFFFu;

// Whole-pixel size of a colour block, never below one pixel.
int blockSide(double length) {
    // Halves round up: 2.5 becomes 3, while 0.4 becomes 0 and is raised to 1.
    return std::max(1, int(std::floor(length + 0.5)));
}

// A transparent block whose pixels are `rgb`, opaque, wherever `inside` holds for the pixel's centre
// given as fractions (u, v) of the block's width and height.
template <typename Inside>
std::shared_ptr<BitmapData> shapedBlock(uint32_t rgb, const Rectangle& rect, Inside inside) {
    const int width = blockSide(rect.width), height = blockSide(rect.height);
    auto image = std::make_shared<BitmapData>(width, height, true, 0);
    uint32_t* pixels = image->writablePixels();
    // The caller's top byte is dropped, so 0x00FF0000 and 0x80FF0000 both paint 0xFFFF0000.
    const uint32_t colour = OPAQUE | (rgb & RGB_BITS);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Testing centres keeps the samples symmetric: a width of 4 gives u = 0.125, 0.375,
            // 0.625 and 0.875, never 0 or 1.
            if (inside((x + 0.5) / width, (y + 0.5) / height)) pixels[std::size_t(y) * width + x] = colour;
        }
    }
    return image;
}

std::shared_ptr<Bitmap> onScreen(std::shared_ptr<BitmapData> pixels) {
    return std::make_shared<Bitmap>(std::move(pixels));
}

Rectangle tileAt(double column, double row) {
    const double size = Render::defaultTileSize;
    return {column * size, row * size, size, size};
}

// The tile size as whole pixels for drawing, never below one.
int tilePixels() {
    // The cast drops a fraction, so a tile size of 32.7 draws as 32, while getRectFromId and
    // tileAt use the size unrounded.
    return std::max(1, int(Render::defaultTileSize));
}

// The tileset images a map names, held only while the map is drawn.
std::vector<TileLayerPainter::Sheet> sheetsOf(const TmxProfile& map, const Render::TilesetImages& tilesets) {
    // Each entry points into map.tilesets, so the map must outlive the list. With an empty
    // `tilesets` function every entry gets a null image.
    std::vector<TileLayerPainter::Sheet> sheets;
    for (const TmxProfile::Tileset& tileset : map.tilesets)
        sheets.push_back({&tileset, tilesets ? tilesets(Render::tilesetAssetName(tileset.name)) : nullptr});
    return sheets;
}

// The target gets the new pixels in place of its old ones, or a new image is made for them.
std::shared_ptr<Bitmap> deliver(std::shared_ptr<BitmapData> pixels, std::shared_ptr<Bitmap> target) {
    // Without a new picture the target keeps its old pixels.
    if (!pixels) return nullptr;
    if (!target) return onScreen(std::move(pixels));
    // This releases the pixels for every holder, so the target must not show an image from
    // SharedRegions, which no holder may dispose.
    if (target->bitmapData) target->bitmapData->dispose();
    target->bitmapData = std::move(pixels);
    return target;
}

} // namespace

Rectangle Render::getRectFromId(double id, double tilesPerRow, double tileSize, double widthInTiles,
                                double heightInTiles) {
    // Zero has to be replaced before the division below, where it would give no usable column or
    // row.
    if (tilesPerRow == 0) tilesPerRow = defaultTilesetWidth;
    if (tileSize == 0) tileSize = defaultTileSize;
    // The remainder is the column and the quotient the row: id 10 with 8 tiles per row and
    // 32-pixel tiles is column 2, row 1, so x is 64 and y is 32.
    return {std::floor(std::fmod(id, tilesPerRow)) * tileSize, std::floor(id / tilesPerRow) * tileSize,
            tileSize * widthInTiles, tileSize * heightInTiles};
}

std::shared_ptr<BitmapData> Render::getSpriteData(const BitmapData& sheet, const Rectangle& rect) {
    const auto side = [](double pixels) {
        // The clamp comes before the cast because converting a double outside int's range is
        // undefined.
        return int(platform::clampNumber(pixels, 0, BitmapData::MAX_SIDE));
    };
    const int width = side(rect.width), height = side(rect.height);
    // The row copy further down does no clipping, so it needs whole coordinates and a region
    // wholly inside the sheet. Comparing the sides with the rectangle catches both fractions and
    // clamped sizes: 31.5 was cut to 31 and fails here.
    const bool wholePixelsInside = rect.x >= 0 && rect.y >= 0 && rect.x == std::floor(rect.x) &&
                                   rect.y == std::floor(rect.y) && width == rect.width &&
                                   height == rect.height && rect.x + width <= sheet.width() &&
                                   rect.y + height <= sheet.height();
    if (!wholePixelsInside) {
        // The image starts transparent because copyPixels leaves the part of the region outside
        // the sheet unwritten.
        auto image = std::make_shared<BitmapData>(width, height, true, 0);
        image->copyPixels(sheet, rect, {0, 0}, true);
        return image;
    }
    // The copy over a blank image, written once.
    auto image = BitmapData::unfilled(width, height);
    uint32_t* to = image->writablePixels();
    // Rows lie end to end, so x 64, y 32 on a sheet 256 wide starts at pixel 32 * 256 + 64 = 8256.
    const uint32_t* from = sheet.pixels() + size_t(rect.y) * size_t(sheet.width()) + size_t(rect.x);
    // The two pointers step by different widths, since a sheet row is usually longer than a region
    // row. Every row must be written, as the image was made unfilled.
    for (int y = 0; y < height; ++y, to += width, from += sheet.width())
        platform::overNothingRow(from, to, size_t(width));
    return image;
}

std::shared_ptr<Bitmap> Render::getSprite(const BitmapData& sheet, const Rectangle& rect) {
    return onScreen(getSpriteData(sheet, rect));
}

std::shared_ptr<Bitmap> Render::getSpriteID(const BitmapData& sheet, double id) {
    return getSprite(sheet, getRectFromId(id));
}

std::shared_ptr<Bitmap> Render::getSpriteXY(const BitmapData& sheet, double column, double row) {
    return getSprite(sheet, tileAt(column, row));
}

// The image keeps its BitmapData object, so any other holder of those pixels sees the change; an
// image without pixels is left alone.
void Render::updateSprite(const BitmapData& sheet, const Rectangle& rect, Bitmap& image) {
    // Both changes land before the next frame, so the image is uploaded once.
    if (image.bitmapData) updateBmd(sheet, rect, *image.bitmapData);
}

void Render::updateSpriteID(const BitmapData& sheet, double id, Bitmap& image) {
    updateSprite(sheet, getRectFromId(id), image);
}

void Render::writeSprite(const BitmapData& sheet, const Rectangle& rect, Bitmap& image, double x, double y) {
    if (image.bitmapData) writeBmd(sheet, rect, *image.bitmapData, x, y);
}

void Render::writeSpriteID(const BitmapData& sheet, double id, Bitmap& image, double x, double y) {
    writeSprite(sheet, getRectFromId(id), image, x, y);
}

void Render::writeSpriteXY(const BitmapData& sheet, double column, double row, Bitmap& image, double x,
                           double y) {
    writeSprite(sheet, tileAt(column, row), image, x, y);
}

void Render::clearSprite(Bitmap& image) {
    updateColorSprite(0, image);
}

void Render::writeBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination, double x,
                      double y) {
    destination.copyPixels(source, rect, {x, y}, true);
}

void Render::updateBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination) {
    // The copy blends by alpha, so without this fill the old picture would show through the
    // transparent parts of the new one.
    destination.fillRect(destination.rect(), 0);
    destination.copyPixels(source, rect, {0, 0}, true);
}

void Render::writeSpriteFromIDtoID(const BitmapData& sheet, double sourceId, BitmapData& destination,
                                   double destinationId, double sheetTilesPerRow, double imageTilesPerRow) {
    // Only the corner of this rectangle is used; the copied size comes from the source tile.
    // Destination id 5 with 4 tiles per row and 32-pixel tiles lands at (32, 32).
    const Rectangle to = getRectFromId(destinationId, imageTilesPerRow);
    destination.copyPixels(sheet, getRectFromId(sourceId, sheetTilesPerRow), {to.x, to.y}, true);
}

std::shared_ptr<BitmapData> Render::getColorSpriteData(uint32_t argb, const Rectangle& rect) {
    // The alpha is taken as given: 0x00FF0000 makes an invisible block, 0xFFFF0000 a solid red
    // one.
    return std::make_shared<BitmapData>(blockSide(rect.width), blockSide(rect.height), true, argb);
}

std::shared_ptr<Bitmap> Render::getColorSprite(uint32_t argb, const Rectangle& rect) {
    return onScreen(getColorSpriteData(argb, rect));
}

void Render::updateColorSprite(uint32_t argb, Bitmap& image) {
    if (image.bitmapData) image.bitmapData->fillRect(image.bitmapData->rect(), argb);
}

std::shared_ptr<Bitmap> Render::getColorSpriteRound(uint32_t rgb, const Rectangle& rect) {
    return onScreen(getColorSpriteDataRound(rgb, rect));
}

std::shared_ptr<BitmapData> Render::getColorSpriteDataRound(uint32_t rgb, const Rectangle& rect) {
    // Fills centres within 0.5 of the middle, comparing squares (0.25 is 0.5 squared) to avoid a
    // root. As u and v are fractions of each side, a block that is not square gets an ellipse. In
    // a 2 x 2 block each centre gives 0.0625 + 0.0625 = 0.125, so all four pixels fill.
    return shapedBlock(rgb, rect, [](double u, double v) {
        const double dx = u - 0.5, dy = v - 0.5;
        return dx * dx + dy * dy <= 0.25;
    });
}

std::shared_ptr<BitmapData> Render::getColorSpriteDataSlope(uint32_t rgb, const Rectangle& rect,
                                                            const std::string& slopeType) {
    // The hypotenuse joins the two corners next to the right angle; pixels on the right angle's side fill.
    if (slopeType == "slopeTL") return shapedBlock(rgb, rect, [](double u, double v) { return u + v <= 1; });
    // v grows downward, so the top right corner is near u = 1, v = 0. Pixels on the diagonal count
    // as solid: a 4 x 4 block fills 4, 3, 2 and 1 pixels from the top row down.
    if (slopeType == "slopeTR") return shapedBlock(rgb, rect, [](double u, double v) { return u >= v; });
    if (slopeType == "slopeBL") return shapedBlock(rgb, rect, [](double u, double v) { return v >= u; });
    if (slopeType == "slopeBR") return shapedBlock(rgb, rect, [](double u, double v) { return u + v >= 1; });
    return getColorSpriteData(rgb, rect);
}

std::shared_ptr<Bitmap> Render::getColorSpriteSlope(uint32_t rgb, const Rectangle& rect,
                                                    const std::string& slopeType) {
    return onScreen(getColorSpriteDataSlope(rgb, rect, slopeType));
}

std::shared_ptr<Bitmap> Render::getColorSpriteSlopeTL(uint32_t rgb, const Rectangle& rect) {
    return getColorSpriteSlope(rgb, rect, "slopeTL");
}

std::shared_ptr<Bitmap> Render::getColorSpriteSlopeTR(uint32_t rgb, const Rectangle& rect) {
    return getColorSpriteSlope(rgb, rect, "slopeTR");
}

std::shared_ptr<Bitmap> Render::getColorSpriteSlopeBL(uint32_t rgb, const Rectangle& rect) {
    return getColorSpriteSlope(rgb, rect, "slopeBL");
}

std::shared_ptr<Bitmap> Render::getColorSpriteSlopeBR(uint32_t rgb, const Rectangle& rect) {
    return getColorSpriteSlope(rgb, rect, "slopeBR");
}

std::shared_ptr<BitmapData> Render::flipBMD(const BitmapData& image, const std::string& axis) {
    if (axis == "x") return image.flippedX();
    if (axis == "y") return image.flippedY();
    if (axis == "d") return image.flippedDiagonal();
    return std::make_shared<BitmapData>(image.width(), image.height(), true, 0);
}

std::shared_ptr<BitmapData> Render::rotateBMD(const BitmapData& image, double angle) {
    // Angles are matched exactly and not reduced to one turn, so 270 gives an unturned copy rather
    // than the result of -90.
    if (angle == 90) return image.rotated(1);
    if (angle == -90) return image.rotated(-1);
    if (angle == 180) return image.rotated(2);
    return image.clone();
}

std::shared_ptr<BitmapData> Render::replaceColor(const BitmapData& image, uint32_t rgb, uint32_t newRgb) {
    auto result = image.clone();
    uint32_t* pixels = result->writablePixels();
    const std::size_t count = std::size_t(result->width()) * result->height();
    for (std::size_t i = 0; i < count; ++i) {
        // Alpha takes no part in the match: replacing 0xFF0000 with 0x00FF00 turns 0x80FF0000 into
        // 0x8000FF00. An `rgb` of 0 also matches transparent black pixels, which stay invisible
        // because their alpha is kept.
        if ((pixels[i] & RGB_BITS) == (rgb & RGB_BITS))
            pixels[i] = (pixels[i] & OPAQUE) | (newRgb & RGB_BITS);
    }
    return result;
}

std::shared_ptr<Bitmap> Render::fullTmxBmp(const TmxProfile& map, const TilesetImages& tilesets,
                                           std::shared_ptr<Bitmap> target,
                                           std::vector<std::string>* problems) {
    // Returning here also means that no tileset image is looked up for a map without tile layers.
    if (map.layers.empty()) return nullptr;
    return deliver(TileLayerPainter::paintTilesets(map, sheetsOf(map, tilesets), tilePixels(), problems),
                   std::move(target));
}

std::shared_ptr<Bitmap> Render::halfTmxBmp(const TmxProfile& map, const TilesetImages& tilesets,
                                           std::shared_ptr<Bitmap> target,
                                           std::vector<std::string>* problems) {
    if (map.layers.empty()) return nullptr;
    const int tile = tilePixels();
    // The first layer alone sets the picture's size: 25 x 15 cells of 32 pixels make 800 x 480,
    // and so a half image of 400 x 240.
    const int width = std::clamp(map.layers.front().width * tile, 0, BitmapData::MAX_SIDE);
    const int height = std::clamp(map.layers.front().height * tile, 0, BitmapData::MAX_SIDE);
    // Integer halving drops an odd last pixel, and the lower limit of 1 still gives an image when
    // the layer has no cells.
    auto half = std::make_shared<BitmapData>(std::max(1, width / 2), std::max(1, height / 2), true, 0);
    TileLayerPainter::paintTilesetsInBands(
        map, sheetsOf(map, tilesets), tile, problems, [&](const BitmapData& band, int top) {
            // `top` is the band's first row in the whole-size picture, so a band from row 256 goes
            // to row 128. That offset is already in half-size pixels and therefore follows the
            // scale. The integer division is exact only for an even `top`.
            half->draw(band, platform::Matrix().scale(0.5, 0.5).translate(0, top / 2), nullptr, true);
        });
    return deliver(std::move(half), std::move(target));
}

std::shared_ptr<Bitmap> Render::tmxBmp(const TmxProfile& map, const BitmapData* sheet,
                                       std::shared_ptr<Bitmap> target) {
    if (!sheet) return nullptr;
    // For a map without tile layers the painter gives no picture, and deliver then returns null.
    return deliver(TileLayerPainter::paintSingleSheet(map, *sheet, tilePixels()), std::move(target));
}

std::string Render::tilesetAssetName(const std::string& tilesetName) {
    // The size is part of the name, so setting defaultTileSize to 16 makes the map renderers ask
    // for "ice_bricks_16" instead.
    return tilesetName + "_" + numberToText(defaultTileSize);
}

} // namespace zarn::rendering
