// The level checker's search on three world-1 maps: settled states reached per second, one search on
// one core (levelcheck runs one search per core side by side).
#include "levelcheck/LevelReport.h"
#include "levelcheck/LevelSearch.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

const char* const LEVELS = QUENDLE_LEVELS_DIR;

void BM_LevelSearch(benchmark::State& state, const std::string& name) {
    const auto level = levelcheck::LevelFile::read(std::string(LEVELS) + "/" + name + ".tmx");
    if (!level) {
        state.SkipWithError(("no level " + name).c_str());
        return;
    }
    // The stage's notes on missing art would drown the figures.
    (void)!freopen("/dev/null", "w", stderr);
    size_t states = 0;
    for (auto _ : state) {
        const auto result = levelcheck::searchLevel(level->text, level->sessionOptions(), {});
        if (!result.solvable) state.SkipWithError(("no win found in " + name).c_str());
        states += result.statesExplored;
    }
    state.SetItemsProcessed(int64_t(states));
    state.counters["states"] = double(states) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_LevelSearch, world1_level08, std::string("world1_level08"))->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelSearch, world1_level14, std::string("world1_level14"))->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelSearch, world1_level19, std::string("world1_level19"))->Unit(benchmark::kSecond);

} // namespace
