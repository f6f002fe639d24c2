/*
 * Checks what makes three ceiling enemies drop on the character: where they look, what stops a
 * look, and what follows it. Levels are drawn as text, with P for the character, # for walls and
 * the letters of LEGEND for the enemies. Some tests place bodies by hand and call a single method,
 * so that no frame interferes; others finish the play-in, press an arrow and step the runtime
 * until something happens. A character's death is read from its collidable flag turning false.
 * Gravity and the end of invincibility are static, so a test that depends on them sets them itself
 * before the look.
 */
#include "puffet/base/PuffetEnemy.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/enemies/DropLine.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

// Arrow key codes double as directions: DropLine::toward returns one and respondString takes one.
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
// Gravity is named by its key: W pulls up, A left, S down and D right, as the arrows expected in
// the Sight cases show.
constexpr int W = 87, A = 65, S = 83, D = 68;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {
    {'d', "puffet.enemies.Dropper"}, {'u', "puffet.enemies.DropperUd"}, {'l', "puffet.enemies.DropperLr"}};

// ---- Where they see the character -----------------------------------------------------------------

struct SightCase {
    const char* name;
    int gravity;
    double dx, dy; // the character's offset from the enemy, pixels
    // Becomes a movement vector of (1, 0) or (0, 0); a character at rest is not seen.
    bool moving;
    std::vector<int> gravities; // the ones the enemy acts on
    int arrow;                  // toward the character, 0 for none
};

class Sight : public testing::TestWithParam<SightCase> {};

// The bodies are put at tile (10, 10) and around it, outside the small drawn room, and no frame
// runs. The answer therefore depends on the offset, the movement and the gravity of the case
// alone.
TEST_P(Sight, OnTheGravitySideInLineAndNear) {
    const SightCase& c = GetParam();
    AsciiLevel level({"#####", "#P.d#", "#####"}, LEGEND);
    auto* dropper = level.first("puffet.enemies.Dropper");
    players::Player* character = level.player();
    ASSERT_TRUE(dropper && character);
    dropper->setX(10 * T);
    dropper->setY(10 * T);
    character->setX(10 * T + c.dx);
    character->setY(10 * T + c.dy);
    character->movementVector = {c.moving ? 1.0 : 0.0, 0};
    PuffetKeyController::currentGravity = c.gravity;
    EXPECT_EQ(enemies::DropLine::toward(*dropper, c.gravities), c.arrow);
}

// For cases in which the enemy acts on whatever gravity there is, so that a refusal must have
// another cause.
const std::vector<int> ALL = {W, A, S, D};

// The cases sit close to the limits. Across the line, 31 px still counts as in line while a whole
// tile, 32 px, does not. Along it, 7 tiles (224 px) is near enough and 8 tiles (256 px) is too
// far. In NotItsGravity the character is in line, near and moving under S, but the enemy acts on A
// and D, so the answer is 0.
INSTANTIATE_TEST_SUITE_P(Droppers, Sight,
                         testing::Values(SightCase{"BelowUnderS", S, 0, 5 * T, true, ALL, DOWN},
                                         SightCase{"AboveUnderS", S, 0, -5 * T, true, ALL, 0},
                                         SightCase{"BelowUnderA", A, 0, 5 * T, true, ALL, 0},
                                         SightCase{"LeftUnderA", A, -5 * T, 20, true, ALL, LEFT},
                                         SightCase{"AboveUnderW", W, -31, -3 * T, true, ALL, UP},
                                         SightCase{"RightUnderD", D, 7 * T, 0, true, ALL, RIGHT},
                                         SightCase{"ATileAcross", S, T, 3 * T, true, ALL, 0},
                                         SightCase{"EightTilesAway", S, 0, 8 * T, true, ALL, 0},
                                         SightCase{"Still", S, 0, 3 * T, false, ALL, 0},
                                         SightCase{"NotItsGravity", S, 0, 3 * T, true, {A, D}, 0}),
                         [](const testing::TestParamInfo<SightCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Dropper --------------------------------------------------------------------------------------

// Hanging under the ceiling, with the character sliding through its column five tiles below.
const std::vector<std::string> OPEN_DROP = {"###########", "#...d.....#", "#.........#", "#.........#",
                                            "#.........#", "#.........#", "#P........#", "###########"};

TEST(Droppers, ADropperSeeingTheCharacterKillsItAndDropsFromItsPlace) {
    AsciiLevel level(OPEN_DROP, LEGEND);
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    ASSERT_TRUE(level.playIn());
    // The same picture is kept for the whole test, so the later check sees it turn from Up to
    // Down.
    const auto picture = std::dynamic_pointer_cast<sprites::PlayerSprite>(dropper->sprite);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->dir(), "Up") << "hanging from the ceiling";
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return !level.player()->collidable; }, 1000));
    // Less than a tile from column 4, so x lies between 96 and 160: the two columns still overlap
    // at the kill.
    EXPECT_LT(std::abs(level.player()->x() - 4 * T), T);
    // Back at its place after the look, it set off down in the same step.
    EXPECT_EQ(dropper->y(), T + 15);
    EXPECT_GT(dropper->vecY(), 0);
    EXPECT_EQ(picture->dir(), "Down");
}

TEST(Droppers, ADropperThatSeesABlockFirstOnlyWaits) {
    std::vector<std::string> rows = OPEN_DROP;
    // A wall in the Dropper's column, two rows below it and above the floor the character slides
    // along, so the look meets the wall first.
    rows[3] = "#...#.....#";
    AsciiLevel level(rows, LEGEND);
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    ASSERT_TRUE(level.playIn());
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return dropper->waitTimer > 0; }, 1000));
    // The stepping stops at the first frame with a running timer, so the full 10 is still there to
    // read.
    EXPECT_EQ(dropper->waitTimer, 10);
    EXPECT_EQ(dropper->y(), T);
    EXPECT_EQ(dropper->vecY(), 0);
    // Long enough for the slide to go on past the column: the character survives the whole pass,
    // not just the first look.
    level.runtime.advance(1000);
    EXPECT_TRUE(level.player()->collidable);
    EXPECT_EQ(dropper->y(), T);
}

// Only the gravity side counts: under gravity A the character below it is out of its sight.
struct WallCase {
    const char* name;
    double wallX; // pixels
    // Whether the look is expected to kill the character.
    bool dies;
};

class WallBesideTheCharacter : public testing::TestWithParam<WallCase> {};

// The look stops at once on the character half across its column, right below it; a wall in the
// other half of the column, half a tile beyond, keeps the Dropper from dropping.
TEST_P(WallBesideTheCharacter, KeepsTheDropperUp) {
    const WallCase& c = GetParam();
    AsciiLevel level({"#######", "#..d..#", "#.....#", "#P...w#", "#######"},
                     {{'d', "puffet.enemies.Dropper"}, {'w', "puffet.blocks.Wall"}});
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    const auto walls = level.all("puffet.blocks.Wall");
    ASSERT_TRUE(dropper && !walls.empty());
    zarn::ZarnObj* wall = walls.back();
    // Where the level drew the wall does not matter: it is moved beside the character, into row 2,
    // before the look.
    wall->setX(c.wallX);
    wall->setY(2 * T);
    players::Player* character = level.player();
    // x = 80, so the character covers 80 to 112 and the left half of the Dropper's column, which
    // runs from 96 to 128.
    character->setX(3 * T - 16);
    character->setY(2 * T);
    // Called directly, so the look and its outcome are complete when it returns, with no frame in
    // between. That is why the Dropper is still at its place below even when it has killed, and
    // why the timer still holds its full 10.
    dropper->respondString(DOWN);
    EXPECT_EQ(!character->collidable, c.dies);
    EXPECT_EQ(dropper->y(), T);
    EXPECT_EQ(dropper->waitTimer, 10);
}

// The first wall starts at 112 and fills the right half of the column, 112 to 128. The second
// starts at 160, clear of the column, and the character dies.
INSTANTIATE_TEST_SUITE_P(Droppers, WallBesideTheCharacter,
                         testing::Values(WallCase{"WallBeside", 3 * T + 16, false},
                                         WallCase{"WallElsewhere", 5 * T, true}),
                         [](const testing::TestParamInfo<WallCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Droppers, ADropperLooksOnlyTowardGravity) {
    AsciiLevel level(OPEN_DROP, LEGEND);
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    ASSERT_TRUE(level.playIn());
    PuffetKeyController::currentGravity = A;
    level.player()->setX(4 * T);
    // Moving, near and in the column, the character would be seen under S, so gravity A is the one
    // reason left for not looking.
    level.player()->movementVector = {0, 1};
    dropper->updatePos();
    // A look leaves the timer at 10, so 0 shows that none was taken.
    EXPECT_EQ(dropper->waitTimer, 0);
    EXPECT_TRUE(level.player()->collidable);
}

TEST(Droppers, AHardLandingDelaysAStillDroppersNextLook) {
    AsciiLevel level(OPEN_DROP, LEGEND);
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    AsciiLevel::playerHit();
    EXPECT_EQ(dropper->waitTimer, 10);
    EXPECT_EQ(dropper->y(), T);
    level.runtime.step();
    // The wait counts down by one a frame.
    EXPECT_EQ(dropper->waitTimer, 9);
}

// It stands on a ledge it fell to, and its next look puts it back where the level placed it.
TEST(Droppers, AFallenDropperIsBackAtItsPlaceAfterItsNextLook) {
    AsciiLevel level({"##########", "#........#", "#...d....#", "#........#", "#...#....#", "#........#",
                      "#P.......#", "##########"},
                     LEGEND);
    auto* dropper = level.first<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    ASSERT_TRUE(level.playIn());
    // With no ceiling touching it, the Dropper falls from row 2 to row 3, onto the ledge in row 4.
    // It must be at rest there before the character sets off.
    ASSERT_TRUE(level.stepUntil([&] { return dropper->y() == 3 * T && dropper->atRest; }));
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return dropper->y() == 2 * T; }, 1000));
    EXPECT_EQ(dropper->waitTimer, 10);
    // The ledge lies between the two and ends the look before it reaches the floor.
    EXPECT_TRUE(level.player()->collidable);
}

TEST(Droppers, AnInvincibleCharacterKillsTheDropperThatLooksAtIt) {
    AsciiLevel level(OPEN_DROP, LEGEND);
    // Held rather than merely looked up, because the enemy is read after it has left its world.
    const auto dropper = level.hold<PuffetEnemy>("puffet.enemies.Dropper");
    ASSERT_TRUE(dropper);
    ASSERT_TRUE(level.playIn());
    // The limit is a count of moves, not a time, so the length of the slide does not use it up.
    PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + 5;
    level.player()->addRef("invincible");
    level.host.press(RIGHT);
    ASSERT_TRUE(level.stepUntil([&] { return dropper->isDead; }, 1000));
    EXPECT_TRUE(level.player()->collidable);
    EXPECT_EQ(dropper->world, nullptr);
}

// With nothing around it, a Dropper falls, unless it hangs in a grab field.
TEST(Droppers, ADropperInAGrabFieldDoesNotFall) {
    for (const bool field : {false, true}) {
        AsciiLevel level({"#######", "#.....#", "#.....#", "#.....#", "#P....#", "#######"}, LEGEND);
        // Placed by tile coordinates because a drawn cell holds one letter, and here the Dropper
        // and the field share tile (3, 2).
        auto dropper = level.stage().defineBlock("puffet.enemies.Dropper", 3, 2);
        if (field) level.stage().defineBlock("puffet.puzzles.GrabField", 3, 2);
        ASSERT_TRUE(dropper);
        level.runtime.advance(500);
        // The floor is row 5, so a free fall ends in row 4, at 128; in the field it stays at 64.
        EXPECT_EQ(dropper->y(), field ? 2 * T : 4 * T) << (field ? "in a grab field" : "in the open");
    }
}

// ---- DropperUd and DropperLr ----------------------------------------------------------------------

// While the character slides along the floor beneath it, the DropperUd restarts its slide every frame
// (15 px a frame); once the character has passed, its slide runs up to full speed.
TEST(Droppers, ADropperUdFollowsAtTheSlidesFirstPaceWhileTheCharacterIsInLine) {
    AsciiLevel level({"############", "#....u.....#", "#..........#", "#..........#", "#..........#",
                      "#..........#", "#..........#", "#P.........#", "############"},
                     LEGEND);
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.DropperUd");
    ASSERT_TRUE(enemy);
    ASSERT_TRUE(level.playIn());
    EXPECT_EQ(enemy->y(), T) << "it never falls on its own";
    level.host.press(RIGHT);
    std::vector<double> steps;
    for (int frame = 0; frame < 40; ++frame) {
        const double last = enemy->y();
        level.runtime.step();
        // Frames without movement are left out, so the list starts with the first frame of the
        // slide.
        if (enemy->y() != last) steps.push_back(enemy->y() - last);
    }
    // Guards the indexing below. Six tiles are 192 px, which takes more than three frames even at
    // 25.6 px each.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(enemy->y(), 7 * T) << "on the floor, where the character went by";
    EXPECT_EQ(steps[0], 15);
    // A slide left alone would cover 25.6 px in its second frame; another 15 shows that it was
    // started again.
    EXPECT_EQ(steps[1], 15);
    // Compared with a tolerance because the steps are differences of rounded positions.
    EXPECT_NEAR(*std::max_element(steps.begin(), steps.end()), 25.6, 1e-9);
}

// A DropperLr looks along rows only: the character sliding through its column beneath it leaves it be.
TEST(Droppers, ADropperLrIgnoresTheCharacterInItsColumn) {
    AsciiLevel level({"#########", "#...l...#", "#.......#", "#.......#", "#P......#", "#########"}, LEGEND);
    auto* enemy = level.first<PuffetEnemy>("puffet.enemies.DropperLr");
    ASSERT_TRUE(enemy);
    ASSERT_TRUE(level.playIn());
    // Two passes beneath the enemy, one each way, which bring the character back to column 1.
    for (int arrow : {RIGHT, LEFT}) {
        level.host.press(arrow);
        level.runtime.advance(1000);
    }
    EXPECT_EQ(level.player()->x(), T);
    EXPECT_EQ(enemy->x(), 4 * T);
    EXPECT_EQ(enemy->y(), T);
}

} // namespace
} // namespace puffet
