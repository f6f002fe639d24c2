#include "zarn2D/rendering/Render.h"

#include "zarn2D/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zarn::rendering {

double Render::defaultTileSize = 32;
double Render::defaultTilesetWidth = 8;

namespace {

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

constexpr uint32_t OPAQUE = 0xFF000000u;
constexpr uint32_t RGB_BITS = 0x00FFFFFFu;

// Whole-pixel size of a colour block, never below one pixel.
int blockSide(double length) {
    return std::max(1, int(std::floor(length + 0.5)));
}

// A transparent block whose pixels are `rgb`, opaque, wherever `inside` holds for the pixel's centre
// given as fractions (u, v) of the block's width and height.
template <typename Inside>
std::shared_ptr<BitmapData> shapedBlock(uint32_t rgb, const Rectangle& rect, Inside inside) {
    const int width = blockSide(rect.width), height = blockSide(rect.height);
    auto image = std::make_shared<BitmapData>(width, height, true, 0);
    uint32_t* pixels = image->writablePixels();
    const uint32_t colour = OPAQUE | (rgb & RGB_BITS);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inside((x + 0.5) / width, (y + 0.5) / height)) pixels[std::size_t(y) * width + x] = colour;
        }
    }
    return image;
}

} // namespace

Rectangle Render::getRectFromId(double id, double tilesPerRow, double tileSize, double widthInTiles,
                                double heightInTiles) {
    if (tilesPerRow == 0) tilesPerRow = defaultTilesetWidth;
    if (tileSize == 0) tileSize = defaultTileSize;
    return {std::floor(std::fmod(id, tilesPerRow)) * tileSize, std::floor(id / tilesPerRow) * tileSize,
            tileSize * widthInTiles, tileSize * heightInTiles};
}

std::shared_ptr<BitmapData> Render::getSpriteData(const BitmapData& sheet, const Rectangle& rect) {
    auto image = std::make_shared<BitmapData>(int(rect.width), int(rect.height), true, 0);
    image->copyPixels(sheet, rect, {0, 0}, true);
    return image;
}

void Render::writeBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination, double x,
                      double y) {
    destination.copyPixels(source, rect, {x, y}, true);
}

void Render::updateBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination) {
    destination.fillRect(destination.rect(), 0);
    destination.copyPixels(source, rect, {0, 0}, true);
}

void Render::writeSpriteFromIDtoID(const BitmapData& sheet, double sourceId, BitmapData& destination,
                                   double destinationId, double sheetTilesPerRow, double imageTilesPerRow) {
    const Rectangle to = getRectFromId(destinationId, imageTilesPerRow);
    destination.copyPixels(sheet, getRectFromId(sourceId, sheetTilesPerRow), {to.x, to.y}, true);
}

std::shared_ptr<BitmapData> Render::getColorSpriteData(uint32_t argb, const Rectangle& rect) {
    return std::make_shared<BitmapData>(blockSide(rect.width), blockSide(rect.height), true, argb);
}

std::shared_ptr<BitmapData> Render::getColorSpriteDataRound(uint32_t rgb, const Rectangle& rect) {
    return shapedBlock(rgb, rect, [](double u, double v) {
        const double dx = u - 0.5, dy = v - 0.5;
        return dx * dx + dy * dy <= 0.25;
    });
}

std::shared_ptr<BitmapData> Render::getColorSpriteDataSlope(uint32_t rgb, const Rectangle& rect,
                                                            const std::string& slopeType) {
    // The hypotenuse joins the two corners next to the right angle; pixels on the right angle's side fill.
    if (slopeType == "slopeTL") return shapedBlock(rgb, rect, [](double u, double v) { return u + v <= 1; });
    if (slopeType == "slopeTR") return shapedBlock(rgb, rect, [](double u, double v) { return u >= v; });
    if (slopeType == "slopeBL") return shapedBlock(rgb, rect, [](double u, double v) { return v >= u; });
    if (slopeType == "slopeBR") return shapedBlock(rgb, rect, [](double u, double v) { return u + v >= 1; });
    return getColorSpriteData(rgb, rect);
}

std::shared_ptr<BitmapData> Render::flipBMD(const BitmapData& image, const std::string& axis) {
    if (axis == "x") return image.flippedX();
    if (axis == "y") return image.flippedY();
    if (axis == "d") return image.flippedDiagonal();
    return std::make_shared<BitmapData>(image.width(), image.height(), true, 0);
}

std::shared_ptr<BitmapData> Render::rotateBMD(const BitmapData& image, double angle) {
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
        if ((pixels[i] & RGB_BITS) == (rgb & RGB_BITS))
            pixels[i] = (pixels[i] & OPAQUE) | (newRgb & RGB_BITS);
    }
    return result;
}

std::string Render::tilesetAssetName(const std::string& tilesetName) {
    return tilesetName + "_" + numberToText(defaultTileSize);
}

} // namespace zarn::rendering
