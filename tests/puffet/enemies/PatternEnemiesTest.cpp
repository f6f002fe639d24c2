/*
 * Checks the enemies that move by a fixed pattern, by bouncing or by copying the held arrows, and
 * what happens when they meet the character. A call to playerHit stands for a hard landing and
 * makes pattern enemies take their next step. Jumpers change their position within that call and
 * let the picture glide after it, while sliders get a velocity and need frames to travel. Enemies
 * take their turns in the order they were built, which decides who blocks whom. Key state and the
 * kill counter are static, so keys are set explicitly and kills are compared with a count taken
 * beforehand.
 */
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr double T = 32;

// ---- The cycles -----------------------------------------------------------------------------------

struct CycleCase {
    const char* typeName;
    // One entry per hit; 0 means that no direction was taken.
    std::vector<int> steps; // dirCurrent after each "playerhit"
};

// One run per type name; the type name carries the side on which the pattern starts.
class Cycle : public testing::TestWithParam<CycleCase> {};

// Built as the level factory builds them, from the type name; each hard landing takes the next step.
TEST_P(Cycle, EachPlayerHitTakesTheNextStep) {
    const CycleCase& c = GetParam();
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    const PuffetStage::BlockSpec spec = PuffetStage::parseTypeName(c.typeName, 0);
    // The enemy is made without a stage, so nothing blocks it and dirCurrent shows the bare
    // pattern.
    const auto enemy = std::dynamic_pointer_cast<PuffetEnemy>(registry.create(spec.className, spec.argument));
    ASSERT_TRUE(enemy) << c.typeName;
    std::vector<int> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        AsciiLevel::playerHit();
        steps.push_back(enemy->dirCurrent);
    }
    // The whole sequence is compared at once, so a failure prints every step taken.
    EXPECT_EQ(steps, c.steps);
}

// The lists run past the end of a cycle to check that it wraps. Clockwise has four steps, so its
// fifth is UP again; a figure eight has eight, one loop and then its mirror image, so its ninth
// equals its first.
INSTANTIATE_TEST_SUITE_P(
    PatternEnemies, Cycle,
    testing::Values(
        CycleCase{"puffet.enemies.Clockwise", {UP, RIGHT, DOWN, LEFT, UP, RIGHT}},
        CycleCase{"puffet.enemies.ClockwiseLeft", {LEFT, UP, RIGHT, DOWN, LEFT}},
        CycleCase{"puffet.enemies.ClockwiseRight", {RIGHT, DOWN, LEFT, UP, RIGHT}},
        CycleCase{"puffet.enemies.CounterClockwise", {UP, LEFT, DOWN, RIGHT, UP}},
        CycleCase{"puffet.enemies.CounterClockwiseDown", {DOWN, RIGHT, UP, LEFT, DOWN}},
        CycleCase{"puffet.enemies.FigureEightRight", {RIGHT, UP, LEFT, DOWN, RIGHT, DOWN, LEFT, UP, RIGHT}},
        CycleCase{"puffet.enemies.FigureEightLeft", {LEFT, UP, RIGHT, DOWN, LEFT, DOWN, RIGHT, UP, LEFT}},
        CycleCase{"puffet.enemies.FigureEightReversedLeft",
                  {LEFT, DOWN, RIGHT, UP, LEFT, UP, RIGHT, DOWN, LEFT}},
        CycleCase{"puffet.enemies.FigureEightReversedRight",
                  {RIGHT, DOWN, LEFT, UP, RIGHT, UP, LEFT, DOWN, RIGHT}},
        // Without a side a figure eight has no cycle; the bouncers and key copiers have none either.
        CycleCase{"puffet.enemies.FigureEight", {0, 0, 0}}, CycleCase{"puffet.enemies.UdUp", {0, 0}},
        CycleCase{"puffet.enemies.LrLeft", {0, 0}}, CycleCase{"puffet.enemies.MovePlayer", {0, 0}},
        CycleCase{"puffet.enemies.MovePlayerReversed", {0, 0}}));

TEST(PatternEnemies, ADeadEnemyIgnoresPlayerHits) {
    AsciiLevel level({"#######", "#.c...#", "#P....#", "#######"}, {{'c', "puffet.enemies.ClockwiseRight"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    ASSERT_TRUE(enemy);
    AsciiLevel::playerHit();
    // From column 2 to column 5, the last tile before the wall.
    EXPECT_EQ(enemy->x(), 5 * T);
    enemy->die();
    // Read after the death, so that a later change can come only from the hits that follow.
    const int cursor = enemy->dirArrayCurrent;
    AsciiLevel::playerHit();
    AsciiLevel::playerHit();
    EXPECT_EQ(enemy->dirArrayCurrent, cursor);
    EXPECT_EQ(enemy->x(), 5 * T);
    // The level was built with one enemy, and its death does not lower this count.
    EXPECT_EQ(level.stage().enemiesInLevel, 1);
}

// ---- Grid jumpers ---------------------------------------------------------------------------------

TEST(PatternEnemies, AJumpPassesThroughTheCharacterKillingItAndStopsBeforeTheWall) {
    AsciiLevel level({"##########", "#c..P...##", "##########"}, {{'c', "puffet.enemies.ClockwiseRight"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    players::Player* player = level.player();
    ASSERT_TRUE(enemy && player);
    AsciiLevel::playerHit();
    // The wall is in column 8, so the jump covers six tiles, from column 1 to column 7, before any
    // frame has run.
    EXPECT_EQ(enemy->x(), 7 * T);
    EXPECT_EQ(enemy->animDir, "Right");
    EXPECT_FALSE(player->collidable);
    EXPECT_EQ(player->playerSprite()->action(), "die");
    // The body is there at once; its picture starts where the jump began and glides after it.
    ASSERT_TRUE(enemy->sprite);
    // The picture's x is relative to the body: starting at column 1 with the body at column 7
    // gives -6 tiles, or -192.
    EXPECT_EQ(enemy->sprite->x, -6 * T);
    // Allows 30 ms for each of the six tiles and 20 ms more, 200 ms in all.
    level.runtime.advance(6 * 30 + 20);
    EXPECT_EQ(enemy->sprite->x, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<sprites::PlayerSprite>(enemy->sprite)->action(), "land");
}

TEST(PatternEnemies, AnInvincibleCharacterOnTheWayKillsTheJumperWhereItMeetsIt) {
    AsciiLevel level({"##########", "#c..P...##", "##########"}, {{'c', "puffet.enemies.ClockwiseRight"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    players::Player* player = level.player();
    ASSERT_TRUE(enemy && player);
    // The ref alone is set, with no limit in moves: the jump is over before a frame runs.
    player->addRef("invincible");
    const int killed = PuffetEnemy::enemiesKilled;
    AsciiLevel::playerHit();
    EXPECT_TRUE(enemy->isDead);
    // The jump ends in the character's column instead of going on to column 7.
    EXPECT_EQ(enemy->x(), 4 * T);
    EXPECT_EQ(PuffetEnemy::enemiesKilled, killed + 1);
    EXPECT_TRUE(player->collidable);
}

TEST(PatternEnemies, AJumpStopsHalfATileFromAnotherEnemy) {
    AsciiLevel level({"##########", "#cc......#", "#P.......#", "##########"},
                     {{'c', "puffet.enemies.ClockwiseLeft"}});
    const auto jumpers = level.all<PuffetEnemy>("puffet.enemies.Clockwise");
    ASSERT_EQ(jumpers.size(), 2u);
    AsciiLevel::playerHit(); // left: the first is walled, the second blocked by the first
    EXPECT_EQ(jumpers[0]->x(), 1 * T);
    EXPECT_EQ(jumpers[1]->x(), 2 * T);
    // A blocked jump leaves the picture on its body, with nothing to glide.
    EXPECT_EQ(jumpers[1]->sprite->x, 0);
    AsciiLevel::playerHit(); // up, into the wall above
    EXPECT_EQ(jumpers[0]->y(), 1 * T);
    // Right: the enemies take their turns in the order they were built, so the first is still blocked
    // by the second when its turn comes, and the second goes on to the far wall.
    AsciiLevel::playerHit();
    EXPECT_EQ(jumpers[0]->x(), 1 * T);
    // Six tiles, from column 2 to the last one before the wall in column 9.
    EXPECT_EQ(jumpers[1]->x(), 8 * T);
}

TEST(PatternEnemies, AJumpWithNothingAheadStopsAfterFiftyTilesAndDiesOutsideTheLevel) {
    // The right side has no wall, so nothing ends the jump but its own limit.
    AsciiLevel level({"#####", "#c...", "#P...", "#####"}, {{'c', "puffet.enemies.ClockwiseRight"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Clockwise");
    ASSERT_TRUE(enemy);
    AsciiLevel::playerHit();
    EXPECT_EQ(enemy->x(), (1 + 50) * T);
    // Still alive here, though far outside: leaving the level is noticed in the next step, not
    // during the jump.
    EXPECT_FALSE(enemy->isDead);
    level.runtime.step();
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"SEND_AN_ENEMY_OUT_OF_BOUNDS"});
}

// ---- Sliders --------------------------------------------------------------------------------------

TEST(PatternEnemies, ASlideCoversFifteenPixelsInItsFirstFrameThenTwiceTheBlockCap) {
    // The first step of this cycle is RIGHT along an open row and the second is UP into the
    // ceiling.
    AsciiLevel level({"############", "#e.........#", "#P.........#", "############"},
                     {{'e', "puffet.enemies.FigureEightRight"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.FigureEight");
    ASSERT_TRUE(enemy);
    AsciiLevel::playerHit();
    // The hit sets a velocity and moves nothing; the distance comes from the steps below.
    EXPECT_GT(enemy->vecX(), 0);
    level.runtime.step();
    EXPECT_DOUBLE_EQ(enemy->x(), T + 15);
    level.runtime.step();
    // 32 + 15 + 25.6 = 72.6.
    EXPECT_DOUBLE_EQ(enemy->x(), T + 15 + 25.6);
    ASSERT_TRUE(level.stepUntil([&] { return enemy->atRest; }));
    EXPECT_EQ(enemy->x(), 10 * T);
    // Up is walled: the slider stays put for that step, but its cycle moves on.
    AsciiLevel::playerHit();
    EXPECT_EQ(enemy->dirCurrent, UP);
    EXPECT_EQ(enemy->vecY(), 0);
    // RIGHT used entry 0 and UP entry 1, so the cursor is at 2 even though the second step did not
    // move the body.
    EXPECT_EQ(enemy->dirArrayCurrent, 2);
}

TEST(PatternEnemies, AStillUdWithNothingAboveOrBelowFallsTowardItsFacing) {
    // Rows 1 and 3 are empty around the enemy in row 2, so it touches nothing above or below.
    AsciiLevel level({"#####", "#...#", "#.u.#", "#...#", "#...#", "#P..#", "#####"},
                     {{'u', "puffet.enemies.Ud"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Ud");
    ASSERT_TRUE(enemy);
    // No hit and no key comes first: the fall starts from the enemy's own check in this frame.
    level.runtime.step();
    EXPECT_GT(enemy->vecY(), 0);
    ASSERT_TRUE(level.stepUntil([&] { return enemy->atRest; }));
    EXPECT_EQ(enemy->y(), 5 * T);
}

TEST(PatternEnemies, AnUdWalledAboveAndBelowNeverMoves) {
    AsciiLevel level({"#####", "#.u.#", "#P#.#", "#####"}, {{'u', "puffet.enemies.Ud"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Ud");
    ASSERT_TRUE(enemy);
    // Each round gives both a hit and a frame, so neither the bounce nor the standing check may
    // move it.
    for (int i = 0; i < 5; ++i) {
        AsciiLevel::playerHit();
        level.runtime.step();
    }
    EXPECT_EQ(enemy->y(), 1 * T);
    EXPECT_EQ(enemy->vecY(), 0);
}

// A bouncer leaves the wall it touches, turns back while it travels, and picks a way at random only
// when it is free and still.
TEST(PatternEnemies, AnLrBouncesAwayFromWallsAndBackWhileMoving) {
    AsciiLevel level({"##########", "#l.......#", "#P.......#", "##########"}, {{'l', "puffet.enemies.Lr"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Lr");
    ASSERT_TRUE(enemy);
    AsciiLevel::playerHit();
    EXPECT_GT(enemy->vecX(), 0); // walled left: right
    // The steps take the bouncer away from its wall, so the next hit finds it travelling rather
    // than walled in.
    level.runtime.step();
    level.runtime.step();
    AsciiLevel::playerHit();
    EXPECT_LT(enemy->vecX(), 0); // moving right: back left at once
    ASSERT_TRUE(level.stepUntil([&] { return enemy->atRest; }));
    EXPECT_EQ(enemy->x(), 1 * T);
}

// The free, still bouncer's coin comes from the level's gameplay stream: the same level makes the same
// choices, so a recorded solution replays alike.
TEST(PatternEnemies, TheFreeBouncersChoiceIsTheSameOnEveryPlayOfALevel) {
    // Plays six levels, named with the digits 0 to 5 after the given name, and notes which way the
    // bouncer went in each.
    const auto choices = [](const std::string& levelName) {
        std::vector<int> ways;
        for (int play = 0; play < 6; ++play) {
            AsciiLevel level({"#########", "#...l...#", "#P..#...#", "#########"},
                             {{'l', "puffet.enemies.Lr"}}, levelName + std::to_string(play));
            auto* enemy = level.first<PuffetEnemy>("puffet.enemies.Lr");
            AsciiLevel::playerHit();
            // The choice shows in the velocity as soon as the hit returns, so no frame is needed.
            ways.push_back(enemy->vecX() > 0 ? RIGHT : LEFT);
        }
        return ways;
    };
    const std::vector<int> first = choices("bouncer");
    EXPECT_EQ(choices("bouncer"), first);
    // Both ways must turn up among the six plays; otherwise a bouncer that always went the same
    // way would pass the comparison above.
    EXPECT_NE(std::count(first.begin(), first.end(), RIGHT), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), LEFT), 0);
}

// ---- Key copiers ----------------------------------------------------------------------------------

struct CopyCase {
    const char* typeName;
    std::vector<int> held;
    // -1, 0 or 1 for each axis, with y growing downward.
    double vx, vy; // signs of the slide started
};

class KeyCopier : public testing::TestWithParam<CopyCase> {};

TEST_P(KeyCopier, SlidesWithTheHeldArrowsFromRest) {
    const CopyCase& c = GetParam();
    // The enemy has a free tile on all four sides, so no arrow is refused because of a wall.
    AsciiLevel level({"#######", "#.....#", "#..m..#", "#.....#", "#P....#", "#######"}, {{'m', c.typeName}});
    auto* enemy = level.first<PuffetEnemy>(c.typeName);
    ASSERT_TRUE(enemy);
    // Nothing is near it: the arrows start its slide before the standing test would make it fall.
    for (int arrow : c.held)
        PuffetKeyController::keyIsDown(arrow, true);
    level.runtime.step();
    // Reduced to a sign, so the test does not depend on the speed of the slide.
    EXPECT_EQ(enemy->vecX() > 0 ? 1 : enemy->vecX() < 0 ? -1 : 0, c.vx);
    EXPECT_EQ(enemy->vecY() > 0 ? 1 : enemy->vecY() < 0 ? -1 : 0, c.vy);
}

// With LEFT and DOWN held together the slide goes down and not sideways. The reversed copier turns
// the arrow round: LEFT sends it right and DOWN sends it up.
INSTANTIATE_TEST_SUITE_P(PatternEnemies, KeyCopier,
                         testing::Values(CopyCase{"puffet.enemies.MovePlayer", {LEFT}, -1, 0},
                                         CopyCase{"puffet.enemies.MovePlayer", {LEFT, DOWN}, 0, 1},
                                         CopyCase{"puffet.enemies.MovePlayer", {UP}, 0, -1},
                                         CopyCase{"puffet.enemies.MovePlayerReversed", {LEFT}, 1, 0},
                                         CopyCase{"puffet.enemies.MovePlayerReversed", {DOWN}, 0, -1}));

TEST(PatternEnemies, AKeyCopierIgnoresArrowsWhileItSlides) {
    AsciiLevel level({"#########", "#m......#", "#P......#", "#########"},
                     {{'m', "puffet.enemies.MovePlayer"}});
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.MovePlayer");
    ASSERT_TRUE(enemy);
    PuffetKeyController::keyIsDown(RIGHT, true);
    level.runtime.step();
    // The arrows are swapped while the slide is under way: the released RIGHT must not stop it and
    // the held DOWN must not turn it.
    PuffetKeyController::keyIsDown(RIGHT, false);
    PuffetKeyController::keyIsDown(DOWN, true);
    level.runtime.step();
    EXPECT_GT(enemy->vecX(), 0);
    EXPECT_EQ(enemy->vecY(), 0);
    // Released before the slide ends, because the row below is open and a DOWN still held at rest
    // could start another slide.
    PuffetKeyController::keyIsDown(DOWN, false);
    ASSERT_TRUE(level.stepUntil([&] { return enemy->atRest; }));
    EXPECT_EQ(enemy->x(), 7 * T);
}

// ---- Kill rules -----------------------------------------------------------------------------------

struct KillCase {
    const char* what;
    const char* enemy; // at the far end of the character's row
    bool invincible;
    bool characterSlides; // the character runs into the enemy; otherwise the enemy jumps onto it
};

class KillRule : public testing::TestWithParam<KillCase> {};

TEST_P(KillRule, ContactKillsTheCharacterUnlessItIsInvincible) {
    const KillCase& c = GetParam();
    AsciiLevel level({"#########", "#P.....e#", "#########"}, {{'e', c.enemy}});
    // The lookup goes by class name, so the side is taken off first: ClockwiseLeft is found as
    // Clockwise.
    auto* enemy = level.first<PuffetEnemy>(PuffetStage::parseTypeName(c.enemy, 0).className);
    players::Player* player = level.player();
    ASSERT_TRUE(enemy && player);
    if (c.invincible) {
        // As the power-up gives it: for the next few moves.
        player->addRef("invincible");
        // The limit must outlast the character's own slide, which is a move.
        PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + 3;
    }
    const int killed = PuffetEnemy::enemiesKilled;
    if (c.characterSlides) {
        PuffetKeyController::keyIsDown(RIGHT, true);
        level.runtime.step();
        // One frame with the key held is enough to start the slide, which then carries on by
        // itself.
        PuffetKeyController::keyIsDown(RIGHT, false);
        level.stepUntil([&] { return enemy->isDead || !player->collidable; }, 2000);
    } else {
        AsciiLevel::playerHit();
    }
    // Exactly one of the two dies: the enemy if the character is invincible, otherwise the
    // character.
    EXPECT_EQ(enemy->isDead, c.invincible);
    EXPECT_EQ(player->collidable, c.invincible);
    EXPECT_EQ(PuffetEnemy::enemiesKilled, killed + (c.invincible ? 1 : 0));
}

// A figure eight without a side never steps, so only the character's own slide brings them together.
INSTANTIATE_TEST_SUITE_P(
    PatternEnemies, KillRule,
    testing::Values(KillCase{"JumpedOnto", "puffet.enemies.ClockwiseLeft", false, false},
                    KillCase{"JumpedOntoInvincible", "puffet.enemies.ClockwiseLeft", true, false},
                    KillCase{"RunInto", "puffet.enemies.FigureEight", false, true},
                    KillCase{"RunIntoInvincible", "puffet.enemies.FigureEight", true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PatternEnemies, InvincibleBlocksAndLasersKillEnemies) {
    // Two jumpers, because each can die just once and there are two causes to try.
    AsciiLevel level({"######", "#ccB.#", "#P...#", "######"}, {{'c', "puffet.enemies.Clockwise"}});
    const auto jumpers = level.all<PuffetEnemy>("puffet.enemies.Clockwise");
    auto* block = level.first("puffet.blocks.FourDir");
    ASSERT_TRUE(jumpers.size() == 2 && block);
    block->addRef("invincibleblock");
    // The contact is reported by hand, so nothing has to move and the block's ref alone decides
    // the outcome.
    jumpers[0]->hasValidRef(*block);
    EXPECT_TRUE(jumpers[0]->isDead);
    EXPECT_TRUE(level.host.achievements.empty());

    // Taken off before the next contact, so the second death can come only from the laser ref.
    block->removeRef("invincibleblock");
    block->addRef("laser");
    jumpers[1]->hasValidRef(*block);
    EXPECT_TRUE(jumpers[1]->isDead);
    // The achievement belongs to the laser: the death by the invincible block left the list empty.
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"KILL_AN_ENEMY_WITH_A_LASER"});
}

} // namespace
} // namespace puffet
