// Drawing a level's background: a 35 x 35-tile map with two tilesets, two layers and flipped tiles,
// as the game draws every built-in level once when it is built; and the wall painter on a level of
// the same size.
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/rendering/AutoPainter.h"
#include "zarn2D/rendering/Render.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace zarn;
using namespace zarn::rendering;
using platform::BitmapData;

// The XML in benchMap spells this size out as 35, so a change here must be made in those
// attributes too.
constexpr int SIDE = 35;

std::string benchMap() {
    std::string xml = "<map width='35' height='35' tilewidth='32' tileheight='32'>"
                      "<tileset firstgid='1' name='ground'/><tileset firstgid='65' name='deco'/>";
    for (int layer = 0; layer < 2; ++layer) {
        xml += "<layer width='35' height='35'><data encoding='csv'>";
        for (int k = 0; k < SIDE * SIDE; ++k) {
            // Ids stay inside the two tilesets. The lower layer fills every cell with 1 to 64, so
            // k = 10 gives 1 + 70 % 64 = 7. The upper one fills every third cell with 65 to 80, so
            // k = 9 gives 74 and k = 10 gives 0, an empty cell.
            uint32_t gid = layer == 0 ? 1 + uint32_t(k * 7 % 64) : (k % 3 == 0 ? 65 + uint32_t(k % 16) : 0);
            // The zero test keeps empty cells empty, since a flag alone would make the id
            // non-zero. Cell 55 of the lower layer gets both flags.
            if (k % 5 == 0 && gid != 0) gid |= Render::FLIPPED_HORIZONTALLY_FLAG;
            if (k % 11 == 0 && gid != 0) gid |= Render::FLIPPED_DIAGONALLY_FLAG;
            xml += std::to_string(gid) + (k + 1 < SIDE * SIDE ? "," : "");
        }
        xml += "</data></layer>";
    }
    return xml + "</map>";
}

std::shared_ptr<BitmapData> sheet(int tilesWide, int tilesHigh) {
    auto image = std::make_shared<BitmapData>(tilesWide * 32, tilesHigh * 32, true, 0);
    for (int i = 0; i < tilesWide * tilesHigh; ++i) {
        // The bottom 8 rows of each tile stay transparent. The colour product stays below the
        // alpha byte up to tile 84, and the largest sheet here has 64 tiles.
        image->fillRect({(i % tilesWide) * 32.0, (i / tilesWide) * 32.0, 32, 24},
                        0xFF000000u | uint32_t(i) * 0x030507u);
    }
    return image;
}

void BM_ParseMap35(benchmark::State& state) {
    const std::string xml = benchMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(TmxProfile::parse(xml));
}
BENCHMARK(BM_ParseMap35)->Unit(benchmark::kMicrosecond);

void BM_FullTmxBmp35(benchmark::State& state) {
    const TmxProfile map = TmxProfile::parse(benchMap());
    const auto ground = sheet(8, 8), deco = sheet(4, 4);
    // Any name other than ground_32 gets the deco sheet.
    const Render::TilesetImages tilesets = [&](const std::string& name) {
        return name == "ground_32" ? ground : deco;
    };
    // The first drawing is made untimed, and its result is handed to every timed call.
    auto target = Render::fullTmxBmp(map, tilesets);
    for (auto _ : state)
        benchmark::DoNotOptimize(Render::fullTmxBmp(map, tilesets, target));
}
BENCHMARK(BM_FullTmxBmp35)->Unit(benchmark::kMicrosecond);

void BM_TmxBmp35(benchmark::State& state) {
    const TmxProfile map = TmxProfile::parse(benchMap());
    const auto ground = sheet(8, 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(Render::tmxBmp(map, ground.get()));
}
BENCHMARK(BM_TmxBmp35)->Unit(benchmark::kMicrosecond);

void BM_PaintWalls35(benchmark::State& state) {
    // A walled border with a comb of inner walls: about half the cells are wall.
    Z2dDocument level{{"TestLevel", "puffet.base.PuffetStage", SIDE, SIDE}, {}};
    level.objects.push_back({"puffet.blocks.Wall", 0, 0, SIDE, 1, {}});
    level.objects.push_back({"puffet.blocks.Wall", 0, SIDE - 1, SIDE, 1, {}});
    // Even columns only: 0 and 34 close the left and right borders, which needs an odd SIDE. The
    // 18 columns of 33 cells and two rows of 35 make 664 of 1225 cells.
    for (int x = 0; x < SIDE; x += 2)
        level.objects.push_back({"puffet.blocks.Wall", double(x), 1, 1, SIDE - 2, {}});
    const auto walls = sheet(10, 5);
    for (auto _ : state) {
        // Converting the level is timed together with painting it.
        benchmark::DoNotOptimize(AutoPainter::paint(AutoPainter::convertTMX(level), *walls));
    }
}
BENCHMARK(BM_PaintWalls35)->Unit(benchmark::kMicrosecond);

} // namespace
