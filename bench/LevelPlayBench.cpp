// A level in play: building a 35 x 35-tile level from its map (tile art, walls, blocks, eggs, exit and
// the character), and one full frame of it (the step and the drawing of the level).
#include "../tests/support/LevelPlayHost.h"
#include "LevelBuild.h"
#include "platform/Renderer.h"
#include "puffet/Assets.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int SIDE = 35;

// Border walls, twelve ledges with blocks stacked on them and on the floor, a row of eggs, the exit
// and the character: 100 objects.
std::string levelMap() {
    std::vector<PlacedObject> objects = {{"puffet.blocks.Wall", 0, 0, SIDE, 1},
                                         {"puffet.blocks.Wall", 0, SIDE - 1, SIDE, 1},
                                         {"puffet.blocks.Wall", 0, 1, 1, SIDE - 2},
                                         {"puffet.blocks.Wall", SIDE - 1, 1, 1, SIDE - 2}};
    for (int ledge = 0; ledge < 12; ++ledge) {
        const int x = 2 + (ledge % 4) * 8, y = 6 + (ledge / 4) * 9;
        objects.push_back({"puffet.blocks.Wall", x, y, 5, 1});
        for (int b = 0; b < 5; ++b)
            objects.push_back({"puffet.blocks.FourDir", x + b, y - 1 - (b % 2)});
    }
    for (int b = 0; b < 12; ++b)
        objects.push_back({"puffet.blocks.FourDir", 2 + b * 2, SIDE - 2});
    for (int e = 0; e < 10; ++e)
        objects.push_back({"puffet.puzzles.Star", 3 + e * 3, 2});
    objects.push_back({"puffet.puzzles.Exit", SIDE - 2, 1});
    objects.push_back({"puffet.players.Player", 1, SIDE - 2});
    return levelMapText(SIDE, SIDE, objects, "rock");
}

std::shared_ptr<platform::BitmapData> rockSheet() {
    auto sheet = std::make_shared<platform::BitmapData>(32, 32, true, 0xFF785537);
    sheet->fillRect({2, 2, 28, 28}, 0xFF8A6242);
    return sheet;
}

void prepareArt() {
    static bool done = false;
    if (done) return;
    puffet::Assets::init();
    done = true;
}

void BM_LevelBuildFromMap(benchmark::State& state) {
    prepareArt();
    const std::string map = levelMap();
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.images["rock_32"] = rockSheet();
    measureLevelBuilds(state, host, map);
}
BENCHMARK(BM_LevelBuildFromMap)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    prepareArt();
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.images["rock_32"] = rockSheet();
    puffet::Assets::decodeSpriteSheet();
    host.play(levelMap(), "bench_level");
    puffet::Assets::releaseSpriteSheet();
    runtime.advance(3000); // played in, blocks settled
    const int side = SIDE * 32;
    const auto renderer = platform::Renderer::createOffscreen(side, side);
    for (auto _ : state) {
        runtime.step();
        renderer->render(*host.container, 0xFF1E2846);
    }
    state.counters["bodies"] = double(host.stage->objArray.size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

} // namespace
