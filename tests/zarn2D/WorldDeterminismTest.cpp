#include "support/FixtureFile.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Level documents measure in tiles; this world, like the game's, builds them in 32-pixel tiles.
class TileStage : public ZarnStage {
public:
    using ZarnStage::ZarnStage;
    std::shared_ptr<ZarnObj> defineBlock(const std::string& className, int x, int y, int width,
                                         int height) override {
        return ZarnStage::defineBlock(className, x * 32, y * 32, width * 32, height * 32);
    }
};

ObjectRegistry sceneRegistry() {
    ObjectRegistry registry;
    registry.add("test.Wall", [] { return std::make_shared<ZarnObj>("test.Wall"); });
    registry.add("test.Box",
                 [] {
                     auto box = std::make_shared<ZarnObj>("test.Box");
                     box->_objType = ObjType::DYNAMIC;
                     box->gravityAffected = true;
                     box->bounciness = 0;
                     return box;
                 },
                 {{"vecX",
                   [](ZarnObj& body, std::string_view text) {
                       const auto v = textToNumber(text);
                       if (v) body.setVecX(*v);
                       return v.has_value();
                   }},
                  {"friction", ObjectRegistry::member(&ZarnObj::friction)},
                  {"bounciness", ObjectRegistry::member(&ZarnObj::bounciness)}});
    return registry;
}

// FNV-1a over the bits of every body's unrounded position, in registration order.
uint64_t positionHash(const ZarnStage& world) {
    BodyList bodies = world.objArray;
    std::sort(bodies.begin(), bodies.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    uint64_t hash = 14695981039346656037ull;
    for (const auto& body : bodies)
        for (double v : {body->x(), body->y()}) {
            const uint64_t bits = std::bit_cast<uint64_t>(v);
            for (int shift = 0; shift < 64; shift += 8) {
                hash ^= (bits >> shift) & 0xFF;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

uint64_t runScene(int frames) {
    EventManager::clear();
    const ObjectRegistry registry = sceneRegistry();
    TileStage world(registry);
    const auto problems = world.loadZ2D(Z2dDocument::parse(readFixtureFile("world/falling-and-sliding.z2d")));
    EXPECT_TRUE(problems.empty());
    for (int frame = 0; frame < frames; ++frame)
        world.pass();
    const uint64_t hash = positionHash(world);
    EventManager::clear();
    return hash;
}

// Falling and sliding boxes, stepped a fixed number of frames, end bit for bit where they ended when
// this constant was recorded. A change in the step's order, rounding or contact rules shows here.
TEST(WorldDeterminism, AFixedSceneEndsInTheRecordedPositions) {
    constexpr uint64_t RECORDED = 0x1e3c8cd6e15f8213;
    const uint64_t hash = runScene(240);
    EXPECT_EQ(hash, RECORDED) << std::hex << "0x" << hash;
    EXPECT_EQ(runScene(240), hash);
}

} // namespace
