// The whole game headless: a cold start to the title screen (content read, controller built, logos
// played to the title), one frame on the title, and one frame in the largest built-in level.
#include "../tests/platform/TempFolder.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/menus/Start.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/events/EventManager.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A game in a fresh save store, its runtime's clock at zero.
struct Game {
    Game() {
        platform::StorageFolder::setOverride(saves.path);
        game = std::make_shared<puffet::Main>(runtime);
        runtime.stage->addChild(game);
        game->start();
    }
    ~Game() {
        runtime.stage->removeChild(*game);
        game.reset();
        zarn::EventManager::clear();
        platform::StorageFolder::setOverride({});
    }
    // Steps until the title screen is shown (the logos take six seconds of the frame clock).
    void toTitle() {
        while (!dynamic_cast<puffet::menus::Start*>(game->menu.get()))
            runtime.step();
    }

    TempFolder saves;
    platform::Runtime runtime;
    std::shared_ptr<puffet::Main> game;
};

void BM_ColdStartToTitle(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        game.toTitle();
    }
}
BENCHMARK(BM_ColdStartToTitle)->Unit(benchmark::kMillisecond);

void BM_TitleFrame(benchmark::State& state) {
    Game game;
    game.toTitle();
    game.runtime.advance(2000); // the title has settled
    for (auto _ : state)
        game.runtime.step();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// The level of world 1 with the most tiles among those the data folder holds.
int largestLevel(const zarn::LevelPack& pack) {
    int best = 0;
    size_t bestArea = 0;
    const auto& levels = pack.worlds().front().levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto map = pack.document(levels[i]);
        if (!map) continue;
        const zarn::TmxProfile profile = zarn::TmxProfile::parse(*map);
        const size_t area = size_t(profile.width) * size_t(profile.height);
        if (area > bestArea) best = int(i), bestArea = area;
    }
    return best;
}

void BM_LargestLevelFrame(benchmark::State& state) {
    Game game;
    game.runtime.advance(200);
    const zarn::LevelPack& pack = *puffet::Config::games.front();
    game.game->loadLevel(&pack, 0, largestLevel(pack));
    game.runtime.advance(4000); // the start card and the play-in
    for (auto _ : state)
        game.runtime.step();
    state.counters["level"] = largestLevel(pack) + 1;
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
