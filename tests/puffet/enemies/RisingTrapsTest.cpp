#include "puffet/enemies/Laser.h"
#include "puffet/enemies/RisingTrap.h"
#include "puffet/sprites/RiserSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using enemies::RisingTrap;
using test::AsciiLevel;

constexpr int RIGHT = 39;
constexpr double T = 32;

std::string lastSegment(const std::string& name) {
    return name.substr(name.rfind('.') + 1);
}

// The trap's class name, whatever suffix its type name had.
std::string classOf(const std::string& typeName) {
    for (const char* suffix : {"Up", "Down"})
        if (typeName.ends_with(suffix)) return typeName.substr(0, typeName.size() - std::strlen(suffix));
    return typeName;
}

// The pose the picture was last sent to: "show" or "hide" and the facing, held at its end.
std::string pose(const RisingTrap& trap) {
    const auto picture = trap.riserSprite();
    if (!picture) return "no picture";
    for (const auto& [name, sequence] : picture->sequences)
        if (sequence == picture->currentSequence)
            return name + (picture->onComplete == zarn::rendering::AnimatedBitmap::STOP ? "" : " looping");
    return "none";
}

// ---- Starting pose and the toggle -----------------------------------------------------------------

struct StartCase {
    const char* typeName;
    bool raised;
    zarn::ColType colType;
    bool diesByLasers;
};

class TrapStart : public testing::TestWithParam<StartCase> {};

TEST_P(TrapStart, StartsByItsSuffixAndEachPlayerHitToggles) {
    const StartCase& c = GetParam();
    AsciiLevel level({"#######", "#.....#", "#..t..#", "#P....#", "#######"}, {{'t', c.typeName}});
    auto* trap = level.first<RisingTrap>(classOf(c.typeName));
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->collidable, c.raised);
    EXPECT_EQ(pose(*trap), c.raised ? "showDown" : "hideDown");
    EXPECT_EQ(trap->colType(), c.colType);
    EXPECT_EQ(std::count_if(trap->affectors.begin(), trap->affectors.end(),
                            [](const zarn::Affector& a) { return a.ref == "laser"; }) == 1,
              c.diesByLasers);
    AsciiLevel::playerHit();
    EXPECT_EQ(trap->collidable, !c.raised);
    EXPECT_EQ(pose(*trap), c.raised ? "hideDown" : "showDown");
    AsciiLevel::playerHit();
    EXPECT_EQ(trap->collidable, c.raised);
    // It never moves.
    level.runtime.advance(500);
    EXPECT_EQ(trap->x(), 3 * T);
    EXPECT_EQ(trap->y(), 2 * T);
}

INSTANTIATE_TEST_SUITE_P(
    RisingTraps, TrapStart,
    testing::Values(StartCase{"puffet.enemies.Flipper", true, zarn::ColType::FIELD, true},
                    StartCase{"puffet.enemies.FlipperUp", true, zarn::ColType::FIELD, true},
                    StartCase{"puffet.enemies.FlipperDown", false, zarn::ColType::FIELD, true},
                    StartCase{"puffet.enemies.Riser", true, zarn::ColType::STICKY, false},
                    StartCase{"puffet.enemies.RiserUp", true, zarn::ColType::STICKY, false},
                    StartCase{"puffet.enemies.RiserDown", false, zarn::ColType::STICKY, false}),
    [](const testing::TestParamInfo<StartCase>& info) { return lastSegment(info.param.typeName); });

// The picture plays its pose once and holds the last frame.
TEST(RisingTraps, ThePictureHoldsTheLastFrameOfItsPose) {
    AsciiLevel level({"#####", "#.t.#", "#P..#", "#####"}, {{'t', "puffet.enemies.RiserDown"}});
    auto* trap = level.first<RisingTrap>("puffet.enemies.Riser");
    ASSERT_TRUE(trap);
    const auto picture = trap->riserSprite();
    ASSERT_TRUE(picture);
    picture->frames = {{"riserUp1", std::make_shared<platform::BitmapData>(32, 32)},
                       {"riserUp4", std::make_shared<platform::BitmapData>(32, 32)}};
    AsciiLevel::playerHit();
    level.runtime.advance(500);
    EXPECT_FALSE(picture->playing);
    EXPECT_EQ(picture->bitmapData, picture->frames.at("riserUp4"));
    AsciiLevel::playerHit();
    level.runtime.advance(500);
    EXPECT_EQ(picture->bitmapData, picture->frames.at("riserUp1"));
}

// ---- What holds a trap down -----------------------------------------------------------------------

class TrapKind : public testing::TestWithParam<const char*> {};

// A block resting on a lowered trap keeps it down; once the block has gone, the next hard landing
// raises it.
TEST_P(TrapKind, ABlockOnTheTileKeepsItLowered) {
    AsciiLevel level({"#######", "#..B..#", "#..t..#", "#######", "#P....#", "#######"},
                     {{'t', std::string(GetParam()) + "Down"}});
    auto* trap = level.first<RisingTrap>(GetParam());
    auto* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(trap && block);
    ASSERT_TRUE(level.stepUntil([&] { return block->y() == 2 * T && block->atRest; }));
    for (int hit = 0; hit < 3; ++hit) {
        AsciiLevel::playerHit();
        EXPECT_FALSE(trap->collidable) << "hit " << hit;
    }
    ASSERT_TRUE(level.playIn());
    level.host.press(87); // the world flips: the block falls away upward
    ASSERT_TRUE(level.stepUntil([&] { return block->y() == T && block->atRest; }));
    AsciiLevel::playerHit();
    EXPECT_TRUE(trap->collidable);
}

// The character landing hard on a lowered trap's tile raises it under itself and dies.
TEST_P(TrapKind, RisingUnderTheCharacterKillsIt) {
    AsciiLevel level({"#######", "#P...t#", "#######"}, {{'t', std::string(GetParam()) + "Down"}});
    auto* trap = level.first<RisingTrap>(GetParam());
    ASSERT_TRUE(trap);
    ASSERT_TRUE(level.playIn());
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return !level.player()->collidable; }, 1000));
    EXPECT_TRUE(trap->collidable);
    EXPECT_EQ(level.player()->x(), 5 * T);
}

// A rewind after a death leaves the trap as it is, though the snapshot was taken before it rose.
TEST_P(TrapKind, ARewindKeepsTheTrapsState) {
    AsciiLevel level({"#######", "#.....#", "#..t..#", "#P....#", "#######"},
                     {{'t', std::string(GetParam()) + "Down"}});
    auto* trap = level.first<RisingTrap>(GetParam());
    ASSERT_TRUE(trap);
    ASSERT_TRUE(level.playIn());
    AsciiLevel::playerHit();
    ASSERT_TRUE(trap->collidable);
    level.player()->die();
    ASSERT_TRUE(level.stepUntil([&] { return level.player()->collidable; }, 2000));
    EXPECT_TRUE(trap->collidable);
    EXPECT_FALSE(trap->isDead);
}

// ---- Running into a raised trap --------------------------------------------------------------------

// Touching a raised trap kills the character, whichever kind it is.
TEST_P(TrapKind, TheCharacterSlidingIntoARaisedTrapDies) {
    AsciiLevel level({"########", "#P..t..#", "########"}, {{'t', GetParam()}});
    ASSERT_TRUE(level.playIn());
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return !level.player()->collidable; }, 1000));
    EXPECT_GT(level.player()->x() + T, 4 * T);
    EXPECT_LT(level.player()->x(), 4 * T);
}

struct FallCase {
    const char* typeName;
    double blockRow; // where a block falling onto the raised trap rests
};

class BlockOnRaisedTrap : public testing::TestWithParam<FallCase> {};

// A raised Riser stops a block like a wall; a Flipper lets it in and on.
TEST_P(BlockOnRaisedTrap, AFallingBlock) {
    const FallCase& c = GetParam();
    AsciiLevel level({"#####", "#.B.#", "#...#", "#.t.#", "#P..#", "#####"}, {{'t', c.typeName}});
    auto* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(block);
    ASSERT_TRUE(level.stepUntil([&] { return block->y() > T && block->atRest; }));
    EXPECT_EQ(block->y(), c.blockRow * T);
}

INSTANTIATE_TEST_SUITE_P(RisingTraps, BlockOnRaisedTrap,
                         testing::Values(FallCase{"puffet.enemies.Flipper", 4},
                                         FallCase{"puffet.enemies.Riser", 2}),
                         [](const testing::TestParamInfo<FallCase>& info) {
                             return lastSegment(info.param.typeName);
                         });

INSTANTIATE_TEST_SUITE_P(RisingTraps, TrapKind,
                         testing::Values("puffet.enemies.Flipper", "puffet.enemies.Riser"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return lastSegment(info.param);
                         });

// ---- Facing ---------------------------------------------------------------------------------------

struct FacingCase {
    const char* name;
    std::vector<std::string> rows;
    const char* pose;
};

class RiserFacing : public testing::TestWithParam<FacingCase> {};

TEST_P(RiserFacing, TurnsToTheFirstWallBesideIt) {
    const FacingCase& c = GetParam();
    AsciiLevel level(c.rows, {{'r', "puffet.enemies.Riser"}});
    auto* trap = level.first<RisingTrap>("puffet.enemies.Riser");
    ASSERT_TRUE(trap);
    // From the level's first step, when every wall is built.
    level.runtime.step();
    EXPECT_EQ(pose(*trap), c.pose);
    AsciiLevel::playerHit();
    EXPECT_EQ(pose(*trap), std::string(c.pose).replace(0, 4, "hide"));
}

INSTANTIATE_TEST_SUITE_P(
    RisingTraps, RiserFacing,
    testing::Values(
        FacingCase{"WallsAboveAndBelow",
                   {"#######", "#..#..#", "#..r..#", "#..#..#", "#P....#", "#######"},
                   "showUp"},
        FacingCase{
            "WallRight", {"#######", "#.....#", "#..r#.#", "#.....#", "#P....#", "#######"}, "showRight"},
        FacingCase{"NoWall", {"#######", "#.....#", "#..r..#", "#.....#", "#P....#", "#######"}, "showDown"}),
    [](const testing::TestParamInfo<FacingCase>& info) { return std::string(info.param.name); });

// A Flipper always faces down.
TEST(RisingTraps, AFlipperIgnoresTheWallsAroundIt) {
    AsciiLevel level({"#####", "#.#.#", "#.f.#", "#P..#", "#####"}, {{'f', "puffet.enemies.Flipper"}});
    auto* trap = level.first<RisingTrap>("puffet.enemies.Flipper");
    ASSERT_TRUE(trap);
    AsciiLevel::playerHit();
    EXPECT_EQ(pose(*trap), "hideDown");
}

// ---- Lasers ---------------------------------------------------------------------------------------

// A lowered trap lets the beam through. The hard landing drops the beam (the laser was built first),
// so the trap's tile is free and it rises; the trap's turn in that step comes after the character's,
// with the overlaps found before the landing: a Flipper dies in the beam, a Riser stands and stops it.
struct LaserCase {
    const char* typeName;
    bool dies;
};

class TrapInBeam : public testing::TestWithParam<LaserCase> {};

TEST_P(TrapInBeam, RisingInsideTheBeam) {
    const LaserCase& c = GetParam();
    AsciiLevel level({"########", "#P.....#", "########", "#l..t..#", "########"},
                     {{'l', "puffet.enemies.LaserRight"}, {'t', c.typeName}});
    auto* laser = level.first<enemies::Laser>("puffet.enemies.Laser");
    const auto trap = level.hold<RisingTrap>(classOf(c.typeName));
    ASSERT_TRUE(laser && trap);
    ASSERT_TRUE(level.playIn());
    level.runtime.advance(100);
    EXPECT_EQ(laser->rect().width, 6 * T);
    EXPECT_FALSE(trap->isDead);
    level.host.press(RIGHT); // a hard landing against the wall
    level.runtime.advance(300);
    EXPECT_EQ(trap->isDead, c.dies);
    EXPECT_EQ(laser->rect().width, c.dies ? 6 * T : 3 * T);
}

INSTANTIATE_TEST_SUITE_P(RisingTraps, TrapInBeam,
                         testing::Values(LaserCase{"puffet.enemies.FlipperDown", true},
                                         LaserCase{"puffet.enemies.RiserDown", false}),
                         [](const testing::TestParamInfo<LaserCase>& info) {
                             return lastSegment(info.param.typeName);
                         });

} // namespace
} // namespace puffet
