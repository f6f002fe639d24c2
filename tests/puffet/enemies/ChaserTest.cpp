#include "puffet/enemies/Chaser.h"

#include "puffet/sprites/ChaserSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using enemies::Chaser;
using sprites::ChaserSprite;
using test::AsciiLevel;

constexpr int NONE = 0, LEFT = 37, UP = 38, RIGHT = 39;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {{'c', "puffet.enemies.Chaser"}};

// Until the character rests or dies.
void toRest(AsciiLevel& level) {
    level.stepUntil([&] { return level.player()->atRest || !level.player()->collidable; });
}

// An arrow, then the slide it starts.
void slide(AsciiLevel& level, int arrow) {
    level.host.press(arrow);
    toRest(level);
}

bool plays(const ChaserSprite& picture, const std::string& sequence) {
    return picture.currentSequence == picture.sequences.at(sequence);
}

// 0 ##############
// 1 #c..P........#   the character slides right along the chaser's row into the far wall
// 2 ##############
TEST(Chaser, SeesTheCharacterInLineCrouchesAndLeapsAtTheHardLandingKillingIt) {
    AsciiLevel level({"##############", "#c..P........#", "##############"}, LEGEND);
    auto* chaser = level.first<Chaser>("puffet.enemies.Chaser");
    players::Player* player = level.player();
    ASSERT_TRUE(chaser && player);
    started(level);
    const auto picture = chaser->chaserSprite();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(plays(*picture, "standDown"));

    level.host.press(RIGHT);
    EXPECT_EQ(chaser->dirToMove, RIGHT);
    EXPECT_TRUE(plays(*picture, "crouchDown")) << "it crouches the way it faces";
    level.stepUntil([&] { return !player->collidable; });
    EXPECT_EQ(chaser->x(), 12 * T) << "onto the character, before the wall";
    EXPECT_EQ(chaser->dirToMove, NONE);
    EXPECT_EQ(chaser->animDir, "Right");
    EXPECT_TRUE(plays(*picture, "moveRight"));
    EXPECT_EQ(picture->x, -T - 11 * T) << "the picture starts where the leap began, a tile back";
    level.runtime.advance(11 * 30 + 50);
    EXPECT_EQ(picture->x, 0);
    EXPECT_TRUE(plays(*picture, "landRight"));

    // The rewind puts it back where the level placed it, facing the floor.
    level.runtime.advance(1000);
    EXPECT_TRUE(player->collidable);
    EXPECT_EQ(chaser->x(), 1 * T);
    EXPECT_TRUE(plays(*picture, "standDown"));
}

// 0 #########
// 1 #.......#
// 2 #P......#   the character passes over the chaser's column, and is long gone when it lands
// 3 #...c...#
// 4 #########
TEST(Chaser, ACharacterPassingAboveMakesItCrouchFacingDownAndLeapUpAtTheNextHardLanding) {
    AsciiLevel level({"#########", "#.......#", "#P......#", "#...c...#", "#########"}, LEGEND);
    auto* chaser = level.first<Chaser>("puffet.enemies.Chaser");
    ASSERT_TRUE(chaser);
    started(level);
    const auto picture = chaser->chaserSprite();
    level.host.press(RIGHT);
    level.stepUntil([&] { return chaser->dirToMove != NONE; }, 500);
    EXPECT_EQ(chaser->dirToMove, UP);
    EXPECT_TRUE(plays(*picture, "crouchDown"));
    // Out of line, the slide goes on; the choice stands and only a hard landing sets it off.
    level.stepUntil([&] { return level.player()->x() > 5 * T; });
    EXPECT_EQ(chaser->dirToMove, UP);
    EXPECT_EQ(chaser->y(), 3 * T);
    toRest(level);
    EXPECT_EQ(level.player()->x(), 7 * T);
    EXPECT_EQ(chaser->y(), 1 * T);
    EXPECT_EQ(picture->dir, "Up");
}

struct NoChoiceCase {
    const char* name;
    std::vector<std::string> rows;
    int arrow; // NONE: the character stays still
};

class ChaserNoChoice : public testing::TestWithParam<NoChoiceCase> {};

TEST_P(ChaserNoChoice, TheCharacterOutOfSightOrStillIsNotChased) {
    const NoChoiceCase& c = GetParam();
    AsciiLevel level(c.rows, LEGEND);
    auto* chaser = level.first<Chaser>("puffet.enemies.Chaser");
    ASSERT_TRUE(chaser);
    started(level);
    if (c.arrow != NONE) slide(level, c.arrow);
    level.runtime.advance(500);
    EXPECT_EQ(chaser->dirToMove, NONE);
    EXPECT_EQ(chaser->x(), 1 * T);
}

INSTANTIATE_TEST_SUITE_P(
    Chaser, ChaserNoChoice,
    testing::Values(NoChoiceCase{"TwelveTilesAway",
                                 {"####################", "#c...........P.....#", "####################"},
                                 RIGHT},
                    NoChoiceCase{"ARowOff", {"##########", "#P.......#", "#c.......#", "##########"}, RIGHT},
                    NoChoiceCase{"Still", {"##########", "#c..P....#", "##########"}, NONE}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Leaps and falls ------------------------------------------------------------------------------

// 0 #######
// 1 #.....#
// 2 #..c..#   nothing within half a tile: it falls the way it faces, tile by tile at once
// 3 #.....#
// 4 #P....#
// 5 #######
TEST(Chaser, WithNothingToStandAgainstItFallsTheWayItFaces) {
    AsciiLevel level({"#######", "#.....#", "#..c..#", "#.....#", "#P....#", "#######"}, LEGEND);
    auto* chaser = level.first<Chaser>("puffet.enemies.Chaser");
    ASSERT_TRUE(chaser);
    started(level);
    EXPECT_EQ(chaser->y(), 4 * T);
    EXPECT_EQ(chaser->x(), 3 * T);
    EXPECT_TRUE(plays(*chaser->chaserSprite(), "landDown"));
}

TEST(Chaser, ALeapIntoTheOpenStopsAfterFiftyTilesAndOneAndDiesOutsideTheLevelOnce) {
    AsciiLevel level({"#####", "#c...", "#P...", "#####"}, LEGEND);
    const auto chaser = level.hold<Chaser>("puffet.enemies.Chaser");
    ASSERT_TRUE(chaser);
    started(level);
    chaser->respondStringTweened(RIGHT);
    EXPECT_EQ(chaser->x(), (1 + 51) * T);
    level.runtime.step();
    EXPECT_FALSE(chaser->collidable);
    EXPECT_FALSE(chaser->isDead) << "dying takes 800 ms";
    level.runtime.advance(850);
    EXPECT_TRUE(chaser->isDead);
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"SEND_AN_ENEMY_OUT_OF_BOUNDS"});
}

TEST(Chaser, ALeapWithAWallAheadMovesNothingAndLandsAtOnce) {
    AsciiLevel level({"######", "#cP..#", "######"}, LEGEND);
    auto* chaser = level.first<Chaser>("puffet.enemies.Chaser");
    ASSERT_TRUE(chaser);
    started(level);
    chaser->respondStringTweened(LEFT);
    EXPECT_EQ(chaser->x(), 1 * T);
    EXPECT_TRUE(plays(*chaser->chaserSprite(), "landLeft"));
    EXPECT_EQ(chaser->chaserSprite()->x, 0);
}

// ---- Dying ----------------------------------------------------------------------------------------

// A laser's blow takes 800 ms to kill; meanwhile the chaser leaps slower, harmlessly, dying.
TEST(Chaser, HitByALaserItLeapsHarmlesslyWithTheDyingGlideAndLeavesAfter800Ms) {
    AsciiLevel level({"##########", "#c..P....#", "##########"}, LEGEND);
    const auto chaser = level.hold<Chaser>("puffet.enemies.Chaser");
    players::Player* player = level.player();
    ASSERT_TRUE(chaser && player);
    started(level);
    chaser->killByLaser(*level.stage().objArray.front());
    EXPECT_FALSE(chaser->collidable);
    EXPECT_EQ(chaser->colType(), zarn::ColType::FIELD);
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"KILL_AN_ENEMY_WITH_A_LASER"});

    AsciiLevel::playerHit(); // nothing chosen yet: no leap
    EXPECT_EQ(chaser->x(), 1 * T);
    chaser->respondStringTweened(RIGHT);
    EXPECT_EQ(chaser->x(), 8 * T);
    EXPECT_TRUE(player->collidable) << "a dying chaser kills nobody";
    const auto picture = chaser->chaserSprite();
    EXPECT_TRUE(plays(*picture, "dieRight"));
    // Seven tiles: 0.21 s for a living chaser's glide, twice that for a dying one's.
    level.runtime.advance(7 * 30 + 20);
    EXPECT_LT(picture->x, -T);
    level.runtime.advance(7 * 30 + 20);
    EXPECT_EQ(picture->x, -T) << "it stays at the draw offset";
    EXPECT_FALSE(chaser->isDead);
    level.runtime.advance(800);
    EXPECT_TRUE(chaser->isDead);
    EXPECT_EQ(level.first<Chaser>("puffet.enemies.Chaser"), nullptr);
}

// ---- The picture ----------------------------------------------------------------------------------

TEST(ChaserSprite, ItsSequencesAndTheirStartOnTheTile) {
    ChaserSprite picture;
    const std::map<std::string, std::vector<std::string>> expected = {
        {"landUp", {"chaser_upCrouch", "chaser_upCrouch", "chaser_upStand"}},
        {"moveLeft", {"chaser_moveLeft"}},
        {"standRight", {"chaser_rightStand"}},
        {"crouchDown", {"chaser_downCrouch"}},
        {"dieDown",
         {"chaser_downCrouch", "chaser_downCrouch", "Robot_die1", "Robot_die2", "Robot_die3", "Robot_die4",
          "Robot_die5", "Robot_die6", "Robot_die7"}},
        {"dieUp",
         {"chaser_moveUp", "chaser_moveUp", "Robot_die1", "Robot_die2", "Robot_die3", "Robot_die4",
          "Robot_die5", "Robot_die6", "Robot_die7"}},
    };
    for (const auto& [name, frames] : expected)
        EXPECT_EQ(picture.sequences.at(name)->frames, frames) << name;
    EXPECT_EQ(picture.sequences.size(), 21u);
    EXPECT_EQ(picture.currentSequence, nullptr) << "nothing shows until a sequence plays";
    picture.x = -40;
    picture.y = 12;
    picture.playSequenceAndStop("die");
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
}

} // namespace
} // namespace puffet
