#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Rectangle.h"
#include "zarn2D/TmxProfile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarn::rendering {

// The engine's drawing operations: tile arithmetic over sheets, cutting and copying sheet regions,
// solid colour blocks, image flips and turns, and the two renderers that draw a Tiled map's tile
// layers into one background image. Every copy blends the source over the destination by its alpha;
// the part of a region outside its source copies nothing.
class Render {
public:
    // Flip bits of a Tiled global tile id.
    static constexpr uint32_t FLIPPED_HORIZONTALLY_FLAG = 0x80000000u;
    static constexpr uint32_t FLIPPED_VERTICALLY_FLAG = 0x40000000u;
    static constexpr uint32_t FLIPPED_DIAGONALLY_FLAG = 0x20000000u;

    // Tile size in pixels for all tile arithmetic and drawing; tiles per row of a sheet when none is given.
    static double defaultTileSize;
    static double defaultTilesetWidth;

    using Bitmap = platform::Bitmap;
    using BitmapData = platform::BitmapData;
    using Rectangle = platform::Rectangle;
    // Finds a tileset's image by its asset name (tilesetAssetName); nullptr when there is none.
    using TilesetImages = std::function<std::shared_ptr<BitmapData>(const std::string& assetName)>;

    // The sheet rectangle of tile `id`: tilesPerRow 0 means defaultTilesetWidth, tileSize 0 means
    // defaultTileSize. The remainder keeps the id's sign, so id -1 lies wholly outside any sheet.
    static Rectangle getRectFromId(double id, double tilesPerRow = 0, double tileSize = 0,
                                   double widthInTiles = 1, double heightInTiles = 1);

    // A new transparent image of the rectangle's size holding that region of the sheet: on screen, or
    // its pixels alone. The ID form cuts tile `id` (getRectFromId), the XY form the tile at a column and row.
    static std::shared_ptr<Bitmap> getSprite(const BitmapData& sheet, const Rectangle& rect);
    static std::shared_ptr<BitmapData> getSpriteData(const BitmapData& sheet, const Rectangle& rect);
    static std::shared_ptr<Bitmap> getSpriteID(const BitmapData& sheet, double id);
    static std::shared_ptr<Bitmap> getSpriteXY(const BitmapData& sheet, double column, double row);
    // Clears the image to transparent black, then copies the region to its top-left corner.
    static void updateSprite(const BitmapData& sheet, const Rectangle& rect, Bitmap& image);
    static void updateSpriteID(const BitmapData& sheet, double id, Bitmap& image);
    // Copies a region of the sheet onto the image's pixels at (x, y).
    static void writeSprite(const BitmapData& sheet, const Rectangle& rect, Bitmap& image, double x,
                            double y);
    static void writeSpriteID(const BitmapData& sheet, double id, Bitmap& image, double x, double y);
    static void writeSpriteXY(const BitmapData& sheet, double column, double row, Bitmap& image, double x,
                              double y);
    static void clearSprite(Bitmap& image);
    // Copies a region of `source` onto `destination` at (x, y).
    static void writeBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination, double x,
                         double y);
    // Clears `destination` to transparent black, then copies the region to its top-left corner.
    static void updateBmd(const BitmapData& source, const Rectangle& rect, BitmapData& destination);
    // Copies sheet tile `sourceId` to the top-left corner of tile `destinationId` of `destination`.
    static void writeSpriteFromIDtoID(const BitmapData& sheet, double sourceId, BitmapData& destination,
                                      double destinationId, double sheetTilesPerRow, double imageTilesPerRow);

    // Solid blocks at least one pixel wide and high. The plain block keeps the colour's alpha; the round
    // and sloped ones use its low 24 bits, fully opaque, on a transparent image.
    static std::shared_ptr<Bitmap> getColorSprite(uint32_t argb, const Rectangle& rect);
    static std::shared_ptr<BitmapData> getColorSpriteData(uint32_t argb, const Rectangle& rect);
    static void updateColorSprite(uint32_t argb, Bitmap& image);
    static std::shared_ptr<Bitmap> getColorSpriteRound(uint32_t rgb, const Rectangle& rect);
    static std::shared_ptr<BitmapData> getColorSpriteDataRound(uint32_t rgb, const Rectangle& rect);
    // The solid half of a slope: a right triangle with its right angle at the named corner. Types are
    // "slopeTL", "slopeTR", "slopeBL" and "slopeBR"; any other gives the plain block.
    static std::shared_ptr<BitmapData> getColorSpriteDataSlope(uint32_t rgb, const Rectangle& rect,
                                                               const std::string& slopeType);
    static std::shared_ptr<Bitmap> getColorSpriteSlope(uint32_t rgb, const Rectangle& rect,
                                                       const std::string& slopeType);
    static std::shared_ptr<Bitmap> getColorSpriteSlopeTL(uint32_t rgb, const Rectangle& rect);
    static std::shared_ptr<Bitmap> getColorSpriteSlopeTR(uint32_t rgb, const Rectangle& rect);
    static std::shared_ptr<Bitmap> getColorSpriteSlopeBL(uint32_t rgb, const Rectangle& rect);
    static std::shared_ptr<Bitmap> getColorSpriteSlopeBR(uint32_t rgb, const Rectangle& rect);

    // New images; the input is left as it is. flipBMD: "x" mirrors left to right, "y" top to bottom,
    // "d" swaps x and y (tiles are square); any other axis gives a blank image of the same size.
    static std::shared_ptr<BitmapData> flipBMD(const BitmapData& image, const std::string& axis = "x");
    // 90 turns a quarter clockwise, -90 a quarter counter-clockwise, 180 half round; other angles copy.
    static std::shared_ptr<BitmapData> rotateBMD(const BitmapData& image, double angle = 0);
    // Every pixel whose 24-bit colour is `rgb` gets `newRgb`, keeping its alpha.
    static std::shared_ptr<BitmapData> replaceColor(const BitmapData& image, uint32_t rgb, uint32_t newRgb);

    // A map's tile layers as one background image, drawn at defaultTileSize: any number of tilesets, each
    // image found by tilesetAssetName, flip bits, hidden layers left out. nullptr, and the target left as
    // it is, when the map has no tile layer. With a target, its old pixels are released and it receives
    // the new ones. Cells that cannot be drawn stay empty and are described in `problems` when given.
    static std::shared_ptr<Bitmap> fullTmxBmp(const TmxProfile& map, const TilesetImages& tilesets,
                                              std::shared_ptr<Bitmap> target = nullptr,
                                              std::vector<std::string>* problems = nullptr);
    // The same picture at half its width and height, each pixel the average of the four it stands for
    // (as BitmapData::draw gives at half scale with smoothing); the whole-size picture is never made.
    static std::shared_ptr<Bitmap> halfTmxBmp(const TmxProfile& map, const TilesetImages& tilesets,
                                              std::shared_ptr<Bitmap> target = nullptr,
                                              std::vector<std::string>* problems = nullptr);
    // The same with one tile sheet holding ids from 1: every layer drawn, no flips. nullptr, and the
    // target left as it is, without a sheet or without a tile layer.
    static std::shared_ptr<Bitmap> tmxBmp(const TmxProfile& map, const BitmapData* sheet,
                                          std::shared_ptr<Bitmap> target = nullptr);

    // The asset name of a tileset's image: its name, "_" and the tile size ("ice_bricks_32").
    static std::string tilesetAssetName(const std::string& tilesetName);
};

} // namespace zarn::rendering
