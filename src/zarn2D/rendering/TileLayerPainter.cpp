#include "zarn2D/rendering/TileLayerPainter.h"

#include "platform/AffineDraw.h"
#include "platform/PixelBlend.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace zarn::rendering {
namespace {

using platform::BitmapData;

constexpr uint32_t FLAG_BITS =
    Render::FLIPPED_HORIZONTALLY_FLAG | Render::FLIPPED_VERTICALLY_FLAG | Render::FLIPPED_DIAGONALLY_FLAG;

std::shared_ptr<BitmapData> blankLevelImage(int widthInTiles, int heightInTiles, int tileSize) {
    return std::make_shared<BitmapData>(widthInTiles * tileSize, heightInTiles * tileSize, true, 0);
}

// An image of the level's size whose every pixel the painter writes.
std::shared_ptr<BitmapData> unfilledLevelImage(int widthInTiles, int heightInTiles, int tileSize) {
    return BitmapData::unfilled(widthInTiles * tileSize, heightInTiles * tileSize, true);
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

// How a tile covers what lies under it: not at all, wholly, or in part; for a tile in part, each row's
// run from its first to its last shown pixel, and whether that run is opaque throughout. A tile whose
// blank pixels are all 0 is, over nothing, its own picture: it is copied.
enum class Cover : uint8_t { Unknown, None, Whole, Part };
struct Look {
    Cover cover = Cover::Unknown;
    bool blanksAreZero = false;
};
struct RowRun {
    uint16_t begin = 0, end = 0;
    bool opaque = false;
};
struct TileShapes {
    std::weak_ptr<const BitmapData> image;
    uint64_t version = 0;
    int size = 0;
    std::vector<Look> looks;
    std::vector<RowRun> runs; // size rows per tile
};

// What was learnt of a tileset image's tiles, kept while the image lives with the same pixels, so a
// level's art is painted again (the previous level's picture, the next start) without looking again.
TileShapes& shapesOf(const std::shared_ptr<const BitmapData>& image, int tileSize, size_t tiles) {
    static std::map<const BitmapData*, TileShapes> known;
    std::erase_if(known, [](const auto& entry) { return entry.second.image.expired(); });
    TileShapes& shapes = known[image.get()];
    if (shapes.image.lock() != image || shapes.version != image->version() || shapes.size != tileSize) {
        shapes = {image, image->version(), tileSize, std::vector<Look>(tiles),
                  std::vector<RowRun>(tiles * size_t(tileSize))};
    }
    return shapes;
}

// A tileset's image cut into tiles, blank ones costing nothing and opaque ones a copy.
class TileSource {
public:
    TileSource(const TileLayerPainter::Sheet& sheet, int tileSize) : _sheet(sheet), _size(tileSize) {
        if (sheet.image && tileSize > 0) {
            _perRow = sheet.image->width() / tileSize;
            _rows = sheet.image->height() / tileSize;
            _shapes = &shapesOf(sheet.image, tileSize, size_t(_perRow) * size_t(_rows));
        }
        _row.resize(size_t(std::max(tileSize, 0)));
    }

    uint32_t firstgid() const { return _sheet.tileset->firstgid; }

    // Why `tile` cannot be drawn, or nothing when it can.
    std::optional<std::string> fault(uint32_t tile) const {
        if (_sheet.image && _perRow > 0 && tile / uint32_t(_perRow) < uint32_t(_rows)) return std::nullopt;
        const std::string label = "tileset " + quotedForMessage(_sheet.tileset->name);
        if (!_sheet.image)
            return label + " has no image " +
                   quotedForMessage(Render::tilesetAssetName(_sheet.tileset->name));
        if (_perRow == 0) return label + " has an image narrower than a tile";
        return label + " has no tile " + std::to_string(tile);
    }

    const Look& look(uint32_t tile) const {
        const Look& known = _shapes->looks[tile];
        return known.cover != Cover::Unknown ? known : _learn(tile);
    }

    // What drawing `tile` with the map's flip bits needs at every row, looked up once.
    struct Stamp {
        const TileSource* source;
        const uint32_t* origin;
        const RowRun* runs;
        uint32_t flags;
        Cover cover;
        bool blanksAreZero;
    };
    Stamp stamp(uint32_t tile, uint32_t flags) const {
        const Look& known = look(tile);
        return {.source = this,
                .origin = _origin(tile),
                .runs = &_shapes->runs[size_t(tile) * size_t(_size)],
                .flags = flags,
                .cover = known.cover,
                .blanksAreZero = known.blanksAreZero};
    }

    // How a row is drawn: as the cell's first pixels there (every pixel of the row is then written),
    // over pixels already drawn, or over pixels known to be opaque.
    enum class Under : uint8_t { Nothing, Drawn, Opaque };

    // A stamp's rows at `to`, `stride` pixels apart. How to draw it is chosen once for the whole tile
    // where its rows all go the same way: copied when it hides what lies under it or lies over nothing.
    void drawTile(const Stamp& stamp, uint32_t* to, size_t stride, Under under) const {
        const size_t width = size_t(_sheet.image->width()), n = size_t(_size);
        const bool copied = stamp.cover == Cover::Whole || (under == Under::Nothing && stamp.blanksAreZero);
        if (copied && !stamp.flags) {
            for (size_t y = 0; y < n; ++y)
                copyRow(stamp.origin + y * width, to + y * stride, n);
            return;
        }
        for (size_t y = 0; y < n; ++y)
            drawRow(stamp, y, to + y * stride, under);
    }

private:
    // Row y of a stamp at `to`.
    void drawRow(const Stamp& stamp, size_t y, uint32_t* to, Under under) const {
        const size_t width = size_t(_sheet.image->width()), n = size_t(_size);
        const uint32_t* from =
            stamp.flags ? _flippedRow(stamp.origin, width, y, stamp.flags) : stamp.origin + y * width;
        if (stamp.cover == Cover::Whole) return copyRow(from, to, n);
        const RowRun run = stamp.flags ? RowRun{0, uint16_t(n), false} : stamp.runs[y];
        if (under == Under::Nothing && run.opaque && run.begin == 0 && run.end == n) {
            copyRow(from, to, n);
        } else if (under == Under::Nothing) {
            platform::overNothingRow(from, to, n);
        } else if (run.begin < run.end && run.opaque) {
            std::memcpy(to + run.begin, from + run.begin, size_t(run.end - run.begin) * 4);
        } else if (run.begin < run.end && under == Under::Opaque) {
            // A blank pixel over an opaque one leaves it as it is, so the run may widen to whole groups
            // of four, which the blend takes at a time.
            const size_t begin = run.begin & ~size_t(3),
                         end = std::min(n, (size_t(run.end) + 3) & ~size_t(3));
            platform::sourceOverOpaqueRow(from + begin, to + begin, end - begin);
        } else if (run.begin < run.end) {
            platform::AffineDraw::blendRow(from + run.begin, to + run.begin, run.end - run.begin, nullptr, 0);
        }
    }

    // Looks at a tile's pixels once: how it covers, and each row's run.
    const Look& _learn(uint32_t tile) const {
        Look& known = _shapes->looks[tile];
        bool anyShown = false, allOpaque = true, blanksAreZero = true;
        for (int y = 0; y < _size; ++y) {
            const uint32_t* row = _origin(tile) + size_t(y) * size_t(_sheet.image->width());
            RowRun& run = _shapes->runs[size_t(tile) * size_t(_size) + size_t(y)];
            run = {uint16_t(_size), 0, true};
            for (int x = 0; x < _size; ++x) {
                const uint32_t alpha = row[x] >> 24;
                allOpaque &= alpha == 0xFF;
                blanksAreZero &= alpha != 0 || row[x] == 0;
                if (alpha == 0) continue;
                anyShown = true;
                run.begin = std::min(run.begin, uint16_t(x));
                run.end = uint16_t(x + 1);
            }
            for (int x = run.begin; x < run.end; ++x)
                run.opaque &= (row[x] >> 24) == 0xFF;
        }
        known = {allOpaque ? Cover::Whole : anyShown ? Cover::Part : Cover::None, blanksAreZero};
        return known;
    }

    // The game's tiles are 32 pixels wide: a copy of that known length needs no call.
    static void copyRow(const uint32_t* from, uint32_t* to, size_t n) {
        if (n == 32)
            std::memcpy(to, from, 32 * 4);
        else
            std::memcpy(to, from, n * 4);
    }

    const uint32_t* _origin(uint32_t tile) const {
        return _sheet.image->pixels() +
               size_t(tile / uint32_t(_perRow)) * size_t(_size) * size_t(_sheet.image->width()) +
               size_t(tile % uint32_t(_perRow)) * size_t(_size);
    }

    // Row y of the tile as Tiled shows it: the diagonal flip first, then the horizontal and vertical
    // mirrors, so each is undone here in the opposite order.
    const uint32_t* _flippedRow(const uint32_t* origin, size_t width, size_t y, uint32_t flags) const {
        const size_t last = size_t(_size) - 1;
        const size_t row = flags & Render::FLIPPED_VERTICALLY_FLAG ? last - y : y;
        for (size_t x = 0; x < size_t(_size); ++x) {
            const size_t column = flags & Render::FLIPPED_HORIZONTALLY_FLAG ? last - x : x;
            _row[x] = flags & Render::FLIPPED_DIAGONALLY_FLAG ? origin[column * width + row]
                                                              : origin[row * width + column];
        }
        return _row.data();
    }

    TileLayerPainter::Sheet _sheet;
    int _size;
    int _perRow = 0, _rows = 0;
    TileShapes* _shapes = nullptr;
    mutable std::vector<uint32_t> _row;
};

// A map's tiles arranged cell by cell, each cell's from its top opaque one up, ready to be painted a
// row of cells at a time.
class CellPainter {
public:
    CellPainter(const TmxProfile& map, const std::vector<TileLayerPainter::Sheet>& sheets, int tileSize,
                std::vector<std::string>* problems)
        : _columns(map.layers.front().width), _rows(map.layers.front().height), _size(size_t(tileSize)) {
        _sources.reserve(sheets.size());
        for (const TileLayerPainter::Sheet& sheet : sheets)
            _sources.emplace_back(sheet, tileSize);
        // The sheet owning an id is the one with the greatest first id not above it.
        std::vector<const TileSource*> byFirstId;
        for (const TileSource& source : _sources)
            byFirstId.push_back(&source);
        std::stable_sort(byFirstId.begin(), byFirstId.end(), [](const TileSource* a, const TileSource* b) {
            return a->firstgid() < b->firstgid();
        });
        // Of tilesets sharing a first id, the first listed owns its tiles.
        byFirstId.erase(std::unique(byFirstId.begin(), byFirstId.end(),
                                    [](const TileSource* a, const TileSource* b) {
                                        return a->firstgid() == b->firstgid();
                                    }),
                        byFirstId.end());

        // First every cell's tiles, so that what an opaque tile covers is never drawn; blank tiles are
        // left out.
        struct Placed {
            TileSource::Stamp stamp;
            uint32_t layer, cell;
        };
        std::vector<Placed> placed;
        SkippedCells skipped;
        const size_t cells = size_t(_columns) * size_t(_rows);
        std::vector<uint32_t> coveredBelow(cells, 0); // layers under the cell's top opaque tile
        uint32_t shownLayer = 0;
        for (const TmxProfile::Layer& layer : map.layers) {
            if (!layer.visible) continue;
            const std::size_t entries = std::min(std::size_t(layer.width) * size_t(_rows), layer.gids.size());
            for (std::size_t k = 0; k < entries; ++k) {
                const uint32_t flagged = layer.gids[k];
                const uint32_t id = flagged & ~FLAG_BITS;
                if (id == 0) continue;
                const auto after =
                    std::upper_bound(byFirstId.begin(), byFirstId.end(), id,
                                     [](uint32_t v, const TileSource* s) { return v < s->firstgid(); });
                if (after == byFirstId.begin()) {
                    skipped.add("tile id " + std::to_string(id) + " belongs to no tileset");
                    continue;
                }
                const TileSource& owner = **std::prev(after);
                const uint32_t tile = id - owner.firstgid();
                if (std::optional<std::string> fault = owner.fault(tile)) {
                    skipped.add(*fault);
                    continue;
                }
                const int column = int(k % std::size_t(layer.width)), row = int(k / std::size_t(layer.width));
                if (column >= _columns) continue; // beyond the image, as a wider layer's rows may reach
                const uint32_t cell = uint32_t(row) * uint32_t(_columns) + uint32_t(column);
                const TileSource::Stamp stamp = owner.stamp(tile, flagged & FLAG_BITS);
                if (stamp.cover == Cover::None) continue;
                if (stamp.cover == Cover::Whole) coveredBelow[cell] = shownLayer;
                placed.push_back({stamp, shownLayer, cell});
            }
            ++shownLayer;
        }
        skipped.report(problems);

        // Each cell's tiles from its top opaque one up, in layer order, cell after cell: counted per
        // cell, then set in place.
        const auto drawn = [&](const Placed& tile) { return tile.layer >= coveredBelow[tile.cell]; };
        _firstOfCell.assign(cells + 1, 0);
        for (const Placed& tile : placed)
            if (drawn(tile)) ++_firstOfCell[tile.cell + 1];
        for (size_t cell = 0; cell < cells; ++cell)
            _firstOfCell[cell + 1] += _firstOfCell[cell];
        _stamps.resize(_firstOfCell.back());
        std::vector<uint32_t> nextOfCell(_firstOfCell.begin(), _firstOfCell.end() - 1);
        for (const Placed& tile : placed)
            if (drawn(tile)) _stamps[nextOfCell[tile.cell]++] = tile.stamp;
    }
    CellPainter(const CellPainter&) = delete; // the stamps point into the sources
    CellPainter& operator=(const CellPainter&) = delete;

    int columns() const { return _columns; }
    int rows() const { return _rows; }
    // The rows of cells that fit whole in a picture cut down to the largest side.
    int shownRows() const { return int(std::min<int64_t>(_rows, BitmapData::MAX_SIDE / int64_t(_size))); }

    // Row `row` of cells into `band`, rows of `width` pixels: cell after cell, each cell's tiles whole
    // from the bottom one up, so the way each tile is drawn is chosen once and the cell's pixels stay at
    // hand in the cache while its tiles land on them; a run of empty cells is made blank, and so is what
    // lies right of the last cell that fits whole. Every pixel of the band is written.
    void paintRow(size_t row, uint32_t* band, size_t width) const {
        const size_t shownColumns = std::min(size_t(_columns), width / _size);
        const uint32_t* first = &_firstOfCell[row * size_t(_columns)];
        const auto blank = [&](size_t fromPixel, size_t toPixel) {
            if (fromPixel == toPixel) return;
            for (size_t y = 0; y < _size; ++y)
                std::fill(band + y * width + fromPixel, band + y * width + toPixel, 0u);
        };
        size_t blankFrom = 0;
        for (size_t column = 0; column < shownColumns; ++column) {
            const uint32_t begin = first[column], end = first[column + 1];
            if (begin == end) continue;
            blank(blankFrom * _size, column * _size);
            blankFrom = column + 1;
            // Over an opaque tile every pixel stays opaque.
            const auto under =
                _stamps[begin].cover == Cover::Whole ? TileSource::Under::Opaque : TileSource::Under::Drawn;
            for (uint32_t k = begin; k < end; ++k)
                _stamps[k].source->drawTile(_stamps[k], band + column * _size, width,
                                            k == begin ? TileSource::Under::Nothing : under);
        }
        blank(blankFrom * _size, width);
    }

private:
    int _columns, _rows;
    size_t _size;
    std::vector<TileSource> _sources;
    std::vector<uint32_t> _firstOfCell;
    std::vector<TileSource::Stamp> _stamps;
};

} // namespace

std::shared_ptr<BitmapData> TileLayerPainter::paintTilesets(const TmxProfile& map,
                                                            const std::vector<Sheet>& sheets, int tileSize,
                                                            std::vector<std::string>* problems) {
    if (map.layers.empty()) return nullptr;
    const CellPainter cells(map, sheets, tileSize, problems);
    auto target = unfilledLevelImage(cells.columns(), cells.rows(), tileSize);
    // An image cut down to the largest side holds only the cells that fit it whole; the rest is blank.
    uint32_t* pixels = target->writablePixels();
    const size_t width = size_t(target->width()), bandPixels = width * size_t(tileSize);
    const size_t shownRows = size_t(cells.shownRows());
    for (size_t row = 0; row < shownRows; ++row)
        cells.paintRow(row, pixels + row * bandPixels, width);
    std::fill(pixels + shownRows * bandPixels, pixels + width * size_t(target->height()), 0u);
    return target;
}

bool TileLayerPainter::paintTilesetsInBands(const TmxProfile& map, const std::vector<Sheet>& sheets,
                                            int tileSize, std::vector<std::string>* problems,
                                            const std::function<void(const BitmapData&, int)>& onBand) {
    if (map.layers.empty()) return false;
    const CellPainter cells(map, sheets, tileSize, problems);
    const int rowsPerBand = tileSize % 2 ? 2 : 1;
    const auto band = BitmapData::unfilled(cells.columns() * tileSize, rowsPerBand * tileSize);
    const size_t width = size_t(band->width()), rowPixels = width * size_t(tileSize);
    const int shownRows = cells.shownRows();
    for (int row = 0; row < shownRows; row += rowsPerBand) {
        uint32_t* pixels = band->writablePixels();
        for (int k = 0; k < rowsPerBand; ++k) {
            uint32_t* strip = pixels + size_t(k) * rowPixels;
            if (row + k < shownRows)
                cells.paintRow(size_t(row + k), strip, width);
            else
                std::fill_n(strip, rowPixels, 0u);
        }
        onBand(*band, row * tileSize);
    }
    return true;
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
