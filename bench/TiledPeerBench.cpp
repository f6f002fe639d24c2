// Drawing the largest built-in level's map, ours beside Tiled's own renderer (libtiled's orthogonal
// renderer painting through QPainter), in one run on the same map and the same tileset images. The
// first drawing of each is compared: max_difference is the largest gap in any channel of any pixel.
#include "../tests/platform/TempFolder.h"
#include "platform/WholeFile.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <libtiled/map.h>
#include <libtiled/mapreader.h>
#include <libtiled/orthogonalrenderer.h>
#include <libtiled/tilelayer.h>
#include <map>
#include <memory>
#include <regex>
#include <string>

namespace {

const std::string DATA = QUENDLE_DATA_DIR;
const std::string LEVEL = DATA + "/levels/world1_level19.tmx";

// Tiled needs a GUI application for its tile pixmaps; the offscreen platform needs no display.
void startQt() {
    static int argc = 1;
    static char name[] = "quendle_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

// The map as Tiled reads it: its tileset images pointed at the built ones the game paints with.
std::unique_ptr<Tiled::Map> tiledMap(const TempFolder& folder) {
    const std::string text = platform::WholeFile::read(LEVEL).value_or("");
    const std::regex source(R"(source="[^"]*/([^/"]+)\.png")");
    const std::string pointed =
        std::regex_replace(text, source, "source=\"" + DATA + "/tilesets/$1_32.png\"");
    const std::string path = (folder.path / "level.tmx").string();
    std::ofstream(path) << pointed;
    Tiled::MapReader reader;
    return reader.readMap(QString::fromStdString(path));
}

void drawWithTiled(const Tiled::Map& map, QImage& image) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const Tiled::OrthogonalRenderer renderer(&map);
    for (Tiled::Layer* layer : map.layers())
        if (const Tiled::TileLayer* tiles = layer->asTileLayer(); tiles && tiles->isVisible())
            renderer.drawTileLayer(&painter, tiles);
}

// Our drawing, the tileset images decoded beforehand as Tiled's reader does.
struct OurMap {
    OurMap() : map(zarn::TmxProfile::parse(platform::WholeFile::read(LEVEL).value_or(""))) {
        for (const zarn::TmxProfile::Tileset& tileset : map.tilesets) {
            const std::string member = zarn::rendering::Render::tilesetAssetName(tileset.name);
            images[member] = platform::BitmapData::loadPNG(DATA + "/tilesets/" + member + ".png");
        }
    }
    std::shared_ptr<platform::BitmapData> draw() const {
        const auto lookup = [this](const std::string& member) {
            const auto found = images.find(member);
            return found == images.end() ? nullptr : found->second;
        };
        const auto art = zarn::rendering::Render::fullTmxBmp(map, lookup);
        return art ? art->bitmapData : nullptr;
    }
    zarn::TmxProfile map;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> images;
};

// The largest channel difference between our straight-alpha picture and Tiled's; colours count only
// where a pixel is not fully transparent. -1 when the sizes differ.
int maxDifference(const platform::BitmapData& ours, const QImage& theirs) {
    const QImage straight = theirs.convertToFormat(QImage::Format_ARGB32);
    if (straight.width() != ours.width() || straight.height() != ours.height()) return -1;
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(straight.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x) {
            const uint32_t a = ours.getPixel32(x, y), b = row[x];
            const int shifts = (a >> 24) == 0 && (b >> 24) == 0 ? 1 : 4;
            for (int i = 0; i < shifts; ++i) {
                const int shift = 24 - 8 * i;
                worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

void BM_MapDrawOurs(benchmark::State& state) {
    const OurMap ours;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours.draw());
    state.counters["tiles_wide"] = ours.map.width;
    state.counters["layers"] = double(ours.map.layers.size());
}
BENCHMARK(BM_MapDrawOurs)->Unit(benchmark::kMicrosecond);

void BM_MapDrawTiled(benchmark::State& state) {
    startQt();
    const TempFolder folder;
    const std::unique_ptr<Tiled::Map> map = tiledMap(folder);
    if (!map) {
        state.SkipWithError("Tiled could not read the level's map");
        return;
    }
    QImage image(map->width() * map->tileWidth(), map->height() * map->tileHeight(),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        drawWithTiled(*map, image);
    const auto ours = OurMap().draw();
    state.counters["max_difference"] = ours ? maxDifference(*ours, image) : -1;
}
BENCHMARK(BM_MapDrawTiled)->Unit(benchmark::kMicrosecond);

} // namespace
