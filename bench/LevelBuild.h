#pragma once

#include "../tests/support/LevelPlayHost.h"
#include "puffet/Assets.h"
#include "zarn2D/TmxProfile.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

// Builds the map into a fresh stage once per iteration, as a level start does (the sheet decoded
// around the build), and reports how many bodies it made.
inline void measureLevelBuilds(benchmark::State& state, LevelPlayHost& host, const std::string& map) {
    size_t bodies = 0;
    for (auto _ : state) {
        puffet::Assets::decodeSpriteSheet();
        auto stage = std::make_shared<puffet::PuffetStage>(host.registry);
        stage->loadTMX(zarn::TmxProfile::parse(map));
        puffet::Assets::releaseSpriteSheet();
        bodies = stage->objArray.size();
        stage->end();
        benchmark::DoNotOptimize(stage);
    }
    state.counters["bodies"] = double(bodies);
}
