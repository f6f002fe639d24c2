#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/CollisionEvent.h"
#include "zarn2D/events/EventManager.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int TILE = 32;
constexpr int LEVEL_TILES = 35;
constexpr int BODIES = 400;

std::shared_ptr<zarn::ZarnObj> place(zarn::ZarnStage& world, int col, int row, zarn::ObjType type) {
    auto body =
        std::make_shared<zarn::ZarnObj>(type == zarn::ObjType::DYNAMIC ? "bench.Block" : "bench.Wall");
    body->_objType = type;
    body->setX(col * TILE);
    body->setY(row * TILE);
    body->setRect({body->_rect.x, body->_rect.y, TILE, TILE});
    body->id = world.objID(body);
    return body;
}

// A 35 x 35-tile level of 400 bodies: the border walls, `dynamic` falling and sliding blocks that each
// listen for their collisions, and static walls for the rest, scattered inside.
void fillLevel(zarn::ZarnStage& world, int dynamic, int& hits) {
    int count = 0;
    for (int i = 0; i < LEVEL_TILES; ++i)
        for (int j = 0; j < LEVEL_TILES; ++j)
            if (i == 0 || j == 0 || i == LEVEL_TILES - 1 || j == LEVEL_TILES - 1) {
                place(world, i, j, zarn::ObjType::STATIC);
                ++count;
            }
    for (int n = 0; n < dynamic; ++n) {
        auto body = place(world, 1 + (n * 7) % (LEVEL_TILES - 2), 1 + (n * 3) % (LEVEL_TILES - 6),
                          zarn::ObjType::DYNAMIC);
        body->gravityAffected = true;
        body->bounciness = 0;
        body->setVecX(n % 3 == 0 ? 2.5 : 0);
        zarn::EventManager::listen(
            body.get(), zarn::CollisionEvent::COLLISION,
            zarn::EventHandler::named(body.get(), "hit", [&hits](zarn::BroadcastEvent&) { ++hits; }));
        ++count;
    }
    for (int n = 0; count < BODIES; ++n, ++count)
        place(world, 2 + (n * 5) % (LEVEL_TILES - 4), LEVEL_TILES - 5 + n % 3, zarn::ObjType::STATIC);
}

void BM_WorldStep(benchmark::State& state) {
    zarn::EventManager::clear();
    const zarn::ObjectRegistry registry;
    zarn::ZarnStage world(registry);
    int hits = 0;
    fillLevel(world, static_cast<int>(state.range(0)), hits);
    // Let the blocks fall onto the floor and each other first: the figure is for a settled level.
    for (int i = 0; i < 600; ++i)
        world.pass();
    hits = 0;
    for (auto _ : state)
        world.pass();
    state.counters["collisionsPerStep"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    zarn::EventManager::clear();
}

BENCHMARK(BM_WorldStep)->Arg(100)->Arg(264)->ArgName("dynamic")->Unit(benchmark::kMicrosecond);

} // namespace
