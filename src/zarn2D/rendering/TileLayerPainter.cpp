#include "zarn2D/rendering/TileLayerPainter.h"

#include "zarn2D/LevelXml.h"
#include "zarn2D/rendering/Render.h"

#include <map>

namespace zarn::rendering {
namespace {

using platform::BitmapData;

constexpr uint32_t FLAG_BITS =
    Render::FLIPPED_HORIZONTALLY_FLAG | Render::FLIPPED_VERTICALLY_FLAG | Render::FLIPPED_DIAGONALLY_FLAG;

std::shared_ptr<BitmapData> blankLevelImage(int widthInTiles, int heightInTiles, int tileSize) {
    return std::make_shared<BitmapData>(widthInTiles * tileSize, heightInTiles * tileSize, true, 0);
}

// Tile `index` of `sheet`, or false when the sheet has no such tile.
bool tileRect(const BitmapData& sheet, uint32_t index, int tilesPerRow, int tileSize,
              platform::Rectangle& rect) {
    const uint32_t rows = uint32_t(sheet.height() / tileSize);
    if (tilesPerRow <= 0 || index / uint32_t(tilesPerRow) >= rows) return false;
    rect = Render::getRectFromId(double(index), tilesPerRow, tileSize);
    return true;
}

// Counts skipped cells per cause, so a broken map is described in a few lines, not one per cell.
class SkippedCells {
public:
    void add(const std::string& cause) { ++_counts[cause]; }
    void report(std::vector<std::string>* problems) const {
        if (!problems) return;
        for (const auto& [cause, count] : _counts) {
            problems->push_back(cause + "; " + std::to_string(count) + " cell(s) left empty");
        }
    }

private:
    std::map<std::string, int> _counts;
};

} // namespace

std::shared_ptr<BitmapData> TileLayerPainter::paintTilesets(const TmxProfile& map,
                                                            const std::vector<Sheet>& sheets, int tileSize,
                                                            std::vector<std::string>* problems) {
    if (map.layers.empty()) return nullptr;
    const int height = map.layers.front().height;
    auto target = blankLevelImage(map.layers.front().width, height, tileSize);
    SkippedCells skipped;
    platform::Rectangle source;
    for (const TmxProfile::Layer& layer : map.layers) {
        if (!layer.visible) continue;
        const std::size_t cells = std::size_t(layer.width) * height;
        for (std::size_t k = 0; k < cells && k < layer.gids.size(); ++k) {
            const uint32_t flagged = layer.gids[k];
            const uint32_t id = flagged & ~FLAG_BITS;
            if (id == 0) continue;
            const Sheet* owner = nullptr;
            for (const Sheet& sheet : sheets) {
                if (sheet.tileset->firstgid <= id &&
                    (!owner || sheet.tileset->firstgid > owner->tileset->firstgid)) {
                    owner = &sheet;
                }
            }
            if (!owner) {
                skipped.add("tile id " + std::to_string(id) + " belongs to no tileset");
                continue;
            }
            const std::string tilesetLabel = "tileset " + quotedForMessage(owner->tileset->name);
            if (!owner->image) {
                skipped.add(tilesetLabel + " has no image " +
                            quotedForMessage(Render::tilesetAssetName(owner->tileset->name)));
                continue;
            }
            const int tilesPerRow = owner->image->width() / tileSize;
            if (tilesPerRow == 0) {
                skipped.add(tilesetLabel + " has an image narrower than a tile");
                continue;
            }
            if (!tileRect(*owner->image, id - owner->tileset->firstgid, tilesPerRow, tileSize, source)) {
                skipped.add(tilesetLabel + " has no tile " + std::to_string(id - owner->tileset->firstgid));
                continue;
            }
            const platform::Point destination{double(k % layer.width) * tileSize,
                                              double(k / layer.width) * tileSize};
            if ((flagged & FLAG_BITS) == 0) {
                target->copyPixels(*owner->image, source, destination, true);
                continue;
            }
            // Tiled applies the diagonal flip first, then the horizontal and vertical mirrors.
            std::shared_ptr<BitmapData> tile = Render::getSpriteData(*owner->image, source);
            if (flagged & Render::FLIPPED_DIAGONALLY_FLAG) tile = Render::flipBMD(*tile, "d");
            if (flagged & Render::FLIPPED_HORIZONTALLY_FLAG) tile = Render::flipBMD(*tile, "x");
            if (flagged & Render::FLIPPED_VERTICALLY_FLAG) tile = Render::flipBMD(*tile, "y");
            target->copyPixels(*tile, tile->rect(), destination, true);
        }
    }
    skipped.report(problems);
    return target;
}

std::shared_ptr<BitmapData> TileLayerPainter::paintSingleSheet(const TmxProfile& map, const BitmapData& sheet,
                                                               int tileSize) {
    if (map.layers.empty()) return nullptr;
    auto target = blankLevelImage(map.width, map.height, tileSize);
    const int tilesPerRow = sheet.width() / map.tileWidth;
    const std::size_t cells = std::size_t(map.width) * map.height;
    platform::Rectangle source;
    for (const TmxProfile::Layer& layer : map.layers) {
        for (std::size_t k = 0; k < cells && k < layer.gids.size(); ++k) {
            // Ids count from 1; an empty cell (0) or a flagged id names no tile of the sheet.
            const uint32_t id = layer.gids[k];
            if (id == 0 || !tileRect(sheet, id - 1, tilesPerRow, tileSize, source)) continue;
            target->copyPixels(sheet, source,
                               {double(k % map.width) * tileSize, double(k / map.width) * tileSize}, true);
        }
    }
    return target;
}

} // namespace zarn::rendering
