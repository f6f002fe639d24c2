// Level starts at the edge of what maps may hold: the built-in level with the most tile cells, and a
// made-up map at the whole budget (its tilesets, 11 layers of 64 x 64 filled tiles, 520 objects). The
// budget holds while the second takes at most ten times the first.
#include "../tests/support/LevelPlayHost.h"
#include "LevelBuild.h"
#include "platform/WholeFile.h"
#include "puffet/Assets.h"
#include "zarn2D/LevelDataLimits.h"
#include "zarn2D/TmxProfile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path DATA = QUENDLE_DATA_DIR;

std::string largestBuiltInLevel() {
    std::string best;
    size_t bestCells = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "levels")) {
        const std::string text = platform::WholeFile::read(entry.path()).value_or("");
        size_t cells = 0;
        for (const auto& layer : zarn::TmxProfile::parse(text).layers)
            cells += size_t(layer.width) * size_t(layer.height);
        if (cells > bestCells) best = text, bestCells = cells;
    }
    return best;
}

// The built-in level's tilesets and objects, its layers replaced and its objects topped up with
// blocks to the budget.
std::string mapAtTheBudget(const std::string& builtIn) {
    constexpr int SIDE = 64, LAYERS = int(zarn::LevelDataLimits::MAX_LAYER_CELLS / (SIDE * SIDE));
    const size_t firstTileset = builtIn.find("<tileset"), afterTilesets = builtIn.rfind("</tileset>") + 10;
    std::string map = "<map width='64' height='64' tilewidth='32' tileheight='32'>" +
                      builtIn.substr(firstTileset, afterTilesets - firstTileset);
    for (int layer = 0; layer < LAYERS; ++layer) {
        map += "<layer name='L" + std::to_string(layer) + "' width='64' height='64'><data encoding='csv'>";
        for (int cell = 0; cell < SIDE * SIDE; ++cell)
            map += (cell ? "," : "") + std::to_string(1 + (cell + layer) % 50);
        map += "</data></layer>";
    }
    const size_t groupStart = builtIn.find("<objectgroup"), groupEnd = builtIn.rfind("</objectgroup>");
    std::string group = builtIn.substr(groupStart, groupEnd - groupStart);
    size_t objects = 0;
    for (size_t at = group.find("<object "); at != std::string::npos; at = group.find("<object ", at + 1))
        ++objects;
    for (int i = 0; objects < zarn::LevelDataLimits::MAX_OBJECTS; ++i, ++objects)
        group += "<object type='puffet.blocks.FourDir' x='" + std::to_string(32 * (30 + i % 32)) + "' y='" +
                 std::to_string(32 * (2 + i / 32)) + "' width='32' height='32'/>";
    return map + group + "</objectgroup></map>";
}

void buildLevel(benchmark::State& state, const std::string& map) {
    puffet::Assets::init();
    platform::Runtime runtime;
    LevelPlayHost host(runtime, (DATA / "tilesets").string());
    measureLevelBuilds(state, host, map);
}

void BM_LevelStartLargestBuiltIn(benchmark::State& state) {
    buildLevel(state, largestBuiltInLevel());
}
BENCHMARK(BM_LevelStartLargestBuiltIn)->Unit(benchmark::kMillisecond);

void BM_LevelStartAtTheMapBudget(benchmark::State& state) {
    buildLevel(state, mapAtTheBudget(largestBuiltInLevel()));
}
BENCHMARK(BM_LevelStartAtTheMapBudget)->Unit(benchmark::kMillisecond);

} // namespace
