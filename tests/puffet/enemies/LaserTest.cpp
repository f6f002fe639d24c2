/*
 * Checks how a laser is made from its type name, how far its beam reaches and what the beam does
 * to whatever stands in it. The beam is measured again at a regular tick, while contact is settled
 * in the world's step, so the tests advance one tick to get a beam and then step once to see a
 * death. A hard landing cuts the beam back to its emitter until the next tick. The laser's own
 * rectangle is the beam, so most checks compare it with a rectangle given in tiles.
 */
#include "puffet/enemies/Laser.h"

#include "puffet/LevelObjectCatalogue.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using enemies::Laser;
using platform::Rectangle;
using test::AsciiLevel;

constexpr double T = 32;
// The time between two measurements of the beam; until the first has passed, the laser covers just
// its emitter.
constexpr int TICK_MS = 100;

Rectangle tiles(double x, double y, double w, double h) {
    return {x * T, y * T, w * T, h * T};
}

// A case's test name: its type name's last segment.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    const std::string name = info.param.typeName;
    // "puffet.enemies.LaserUp" gives "LaserUp". The cut is needed because gtest does not accept
    // dots in a test name; a name without a dot would come through whole, as npos + 1 is 0.
    return name.substr(name.rfind('.') + 1);
}

// ---- Construction ---------------------------------------------------------------------------------

struct MadeCase {
    const char* typeName;
    // An arrow key code, 37 to 40 for left, up, right and down.
    int laserDir;
    const char* art;
};

class LaserMade : public testing::TestWithParam<MadeCase> {};

TEST_P(LaserMade, TakesItsDirectionAndArtFromTheTypeName) {
    const MadeCase& c = GetParam();
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    // Splits the type name into a class and an argument, so the directional names create the same
    // Laser class.
    const PuffetStage::BlockSpec spec = PuffetStage::parseTypeName(c.typeName, 0);
    const auto laser = std::dynamic_pointer_cast<Laser>(registry.create(spec.className, spec.argument));
    ASSERT_TRUE(laser) << c.typeName;
    EXPECT_EQ(laser->laserDir, c.laserDir);
    EXPECT_EQ(laser->spriteName, c.art);
    // Never an obstacle, never moved by the world's step.
    EXPECT_TRUE(laser->hasRef("laser") && laser->hasRef("enemy") && laser->hasRef("background"));
    EXPECT_FALSE(laser->hasRef("solid"));
    EXPECT_EQ(laser->_objType, zarn::ObjType::FIELD);
    EXPECT_EQ(laser->colType(), zarn::ColType::FIELD);
}

// Without a direction in its name, a laser points down.
INSTANTIATE_TEST_SUITE_P(Laser, LaserMade,
                         testing::Values(MadeCase{"puffet.enemies.Laser", 40, "LaserDown"},
                                         MadeCase{"puffet.enemies.LaserDown", 40, "LaserDown"},
                                         MadeCase{"puffet.enemies.LaserUp", 38, "LaserUp"},
                                         MadeCase{"puffet.enemies.LaserLeft", 37, "LaserLeft"},
                                         MadeCase{"puffet.enemies.LaserRight", 39, "LaserRight"}),
                         caseName<MadeCase>);

// ---- The beam -------------------------------------------------------------------------------------

struct BeamCase {
    const char* typeName;
    Rectangle beam;
};

class LaserBeam : public testing::TestWithParam<BeamCase> {};

// The beam covers the emitter and every tile up to the wall, and the picture is redrawn at its size.
TEST_P(LaserBeam, ReachesTheTileBeforeTheFirstWall) {
    const BeamCase& c = GetParam();
    // The emitter at (4, 2) has one free tile above it, two below, three to the left and three to
    // the right.
    AsciiLevel level({"#########", "#.......#", "#...l...#", "#.......#", "#P......#", "#########"},
                     {{'l', c.typeName}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->rect(), tiles(4, 2, 1, 1)); // until the first tick
    level.runtime.advance(TICK_MS);
    EXPECT_EQ(laser->rect(), c.beam);
    // For beams going up or left the origin moves away from the emitter: LaserLeft starts at
    // column 1, x = 32, though its emitter is in column 4.
    EXPECT_EQ(laser->x(), c.beam.x);
    EXPECT_EQ(laser->y(), c.beam.y);
    EXPECT_EQ(laser->lastRect, c.beam);
    ASSERT_TRUE(laser->sprite && laser->sprite->bitmapData);
    EXPECT_EQ(laser->sprite->bitmapData->width(), c.beam.width);
    EXPECT_EQ(laser->sprite->bitmapData->height(), c.beam.height);
    EXPECT_EQ(laser->sprite->parent, laser->display.get());
    EXPECT_TRUE(level.player()->collidable);
}

// Lengths include the emitter: downward the beam covers rows 2, 3 and 4, which makes 3 tiles, and
// upward rows 2 and 1, which makes 2.
INSTANTIATE_TEST_SUITE_P(Laser, LaserBeam,
                         testing::Values(BeamCase{"puffet.enemies.Laser", tiles(4, 2, 1, 3)},
                                         BeamCase{"puffet.enemies.LaserUp", tiles(4, 1, 1, 2)},
                                         BeamCase{"puffet.enemies.LaserLeft", tiles(1, 2, 4, 1)},
                                         BeamCase{"puffet.enemies.LaserRight", tiles(4, 2, 4, 1)}),
                         caseName<BeamCase>);

TEST(Laser, WithNothingInTheWayTheBeamEndsTwentyTilesPastTheEmitter) {
    AsciiLevel level({"###", "#Pl", "###"}, {{'l', "puffet.enemies.LaserRight"}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    level.runtime.advance(TICK_MS);
    // The emitter's tile and twenty more make 21; distanceCount leaves the emitter out.
    EXPECT_EQ(laser->rect(), tiles(2, 1, 21, 1));
    EXPECT_EQ(laser->distanceCount, 20);
}

// Past the twentieth tile the beam reaches one tile more for a character standing there.
TEST(Laser, ReachesACharacterJustPastItsEnd) {
    AsciiLevel level({"########################", "#l....................P#", "########################"},
                     {{'l', "puffet.enemies.LaserRight"}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    level.runtime.advance(TICK_MS);
    // The emitter in column 1, twenty tiles up to column 21 and one more for the character in
    // column 22 make 22.
    EXPECT_EQ(laser->rect(), tiles(1, 1, 22, 1));
    // The tick gives the beam its length; this step lets the contact take effect.
    level.runtime.step();
    EXPECT_FALSE(level.player()->collidable);
}

TEST(Laser, ACharacterInTheBeamDiesAndDoesNotStopIt) {
    AsciiLevel level({"########", "#l..P..#", "########"}, {{'l', "puffet.enemies.LaserRight"}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    level.runtime.advance(TICK_MS);
    // Columns 1 to 6: the beam runs on to the wall, past the character in column 4.
    EXPECT_EQ(laser->rect(), tiles(1, 1, 6, 1));
    level.runtime.step();
    EXPECT_FALSE(level.player()->collidable);
    EXPECT_FALSE(laser->isDead);
}

TEST(Laser, AnInvincibleCharacterInTheBeamDestroysTheLaser) {
    AsciiLevel level({"########", "#l..P..#", "########"}, {{'l', "puffet.enemies.LaserRight"}});
    // Held because the laser is still read after it has left its world.
    const auto laser = level.hold<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    // Invincible for the next five moves.
    PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + 5;
    level.player()->addRef("invincible");
    // The counter is static and may carry kills from earlier tests, so the change is compared, not
    // the value.
    const int killed = PuffetEnemy::enemiesKilled;
    level.runtime.advance(TICK_MS);
    level.runtime.step();
    EXPECT_TRUE(laser->isDead);
    EXPECT_EQ(laser->world, nullptr);
    EXPECT_EQ(laser->checkInt, 0u);
    EXPECT_EQ(PuffetEnemy::enemiesKilled, killed + 1);
    EXPECT_TRUE(level.player()->collidable);
}

// A hard landing drops the beam to its emitter; it grows back at the next tick, even on a paused stage.
TEST(Laser, EveryPlayerHitDropsTheBeamUntilTheNextTick) {
    AsciiLevel level({"########", "#l.....#", "#P.....#", "########"}, {{'l', "puffet.enemies.LaserRight"}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    level.runtime.advance(TICK_MS);
    ASSERT_EQ(laser->rect(), tiles(1, 1, 6, 1));
    AsciiLevel::playerHit();
    EXPECT_EQ(laser->rect(), tiles(1, 1, 1, 1));
    // The picture shrinks in the same call as the body, without waiting for a frame.
    EXPECT_EQ(laser->sprite->bitmapData->width(), T);
    level.stage().pause(PuffetStage::PauseReason::Panel);
    level.runtime.advance(TICK_MS);
    EXPECT_EQ(laser->rect(), tiles(1, 1, 6, 1));
}

// A block that falls into the beam's path cuts it at the next tick; when it leaves, the beam grows back.
TEST(Laser, FollowsABlockMovingIntoAndOutOfItsPath) {
    // The character stands in a pocket with walls above and below, so the gravity flips leave it
    // in row 2, out of the beam's row. The block in column 4 is free to rise into row 1.
    AsciiLevel level({"##########", "#l......##", "#.......P#", "#...B...##", "##########"},
                     {{'l', "puffet.enemies.LaserRight"}});
    auto* laser = level.first<Laser>("puffet.enemies.Laser");
    auto* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(laser && block);
    level.runtime.advance(TICK_MS);
    ASSERT_EQ(laser->rect(), tiles(1, 1, 7, 1));
    ASSERT_TRUE(level.playIn());
    level.host.press(87); // the world flips: the block rises into the beam's row
    ASSERT_TRUE(level.stepUntil([&] { return block->y() == T && block->atRest; }));
    level.runtime.advance(TICK_MS);
    // The block rests in column 4, so the beam keeps columns 1 to 3.
    EXPECT_EQ(laser->rect(), tiles(1, 1, 3, 1));
    level.host.press(87); // and back
    ASSERT_TRUE(level.stepUntil([&] { return block->y() == 3 * T && block->atRest; }));
    level.runtime.advance(TICK_MS);
    EXPECT_EQ(laser->rect(), tiles(1, 1, 7, 1));
    EXPECT_TRUE(level.player()->collidable);
}

TEST(Laser, CrossingBeamsDoNotStopEachOther) {
    AsciiLevel level({"#######", "#r....#", "#.....#", "#..u..#", "#P....#", "#######"},
                     {{'r', "puffet.enemies.LaserRight"}, {'u', "puffet.enemies.LaserUp"}});
    const auto lasers = level.all<Laser>("puffet.enemies.Laser");
    ASSERT_EQ(lasers.size(), 2u);
    level.runtime.advance(TICK_MS);
    // The beams share tile (3, 1), yet this one reaches the wall after column 5 and the other the
    // ceiling above row 1.
    EXPECT_EQ(lasers[0]->rect(), tiles(1, 1, 5, 1));
    EXPECT_EQ(lasers[1]->rect(), tiles(3, 1, 1, 3));
}

// A jumper built before the laser jumps before the beam drops for the same hard landing: it dies on the
// beam's tile.
TEST(Laser, AGridJumperCrossingTheBeamDiesThere) {
    AsciiLevel level({"#########", "#...c...#", "#.......#", "#l......#", "#P......#", "#########"},
                     {{'c', "puffet.enemies.ClockwiseDown"}, {'l', "puffet.enemies.LaserRight"}});
    auto* jumper = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    ASSERT_TRUE(jumper);
    // The beam has to be out before the hit, or the jump would find nothing in row 3.
    level.runtime.advance(TICK_MS);
    AsciiLevel::playerHit();
    EXPECT_TRUE(jumper->isDead);
    EXPECT_EQ(jumper->y(), 3 * T);
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"KILL_AN_ENEMY_WITH_A_LASER"});
}

TEST(Laser, ItsTicksEndWithTheLevel) {
    AsciiLevel level({"########", "#l.....#", "#P.....#", "########"}, {{'l', "puffet.enemies.LaserRight"}});
    const auto laser = level.hold<Laser>("puffet.enemies.Laser");
    ASSERT_TRUE(laser);
    // Ended before the first tick, so the beam is still at its emitter. A tick that outlived the
    // level would stretch it to six tiles in the wait below.
    level.stage().end();
    level.runtime.advance(3 * TICK_MS);
    EXPECT_EQ(laser->rect(), tiles(1, 1, 1, 1));
    EXPECT_FALSE(laser->isDead);
}

} // namespace
} // namespace puffet
