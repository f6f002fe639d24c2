/*
 * Checks how a Squisher, one tile in the level text, turns into a bar five tiles long whose place
 * and direction follow gravity, and how its picture follows. The level tests turn gravity with the
 * A key, then read the bar's rectangle, the sequence playing and whether the character is still
 * collidable. The wall the bar lies on and the gravity before and after a turn make up the
 * sequence name, so downSA is a bar on the floor going from gravity S to A. The last tests use the
 * sprite alone, without a level, for its frame lists and drawing offsets.
 */
#include "puffet/enemies/Squisher.h"

#include "puffet/sprites/SquisherSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using enemies::Squisher;
using sprites::SquisherSprite;
using test::AsciiLevel;

// Key code of A. Each press turns gravity one step on from where it is, so the same key serves for
// all four turns.
constexpr int A = 65;
constexpr double T = 32;

const std::map<char, std::string> LEGEND = {{'q', "puffet.enemies.Squisher"}};

// A quarter turn: S, A, W, D and round again.
void quarterTurn(AsciiLevel& level) {
    // The 1500 ms let one turn finish before the bar is read or the key is pressed again.
    level.host.press(A);
    level.runtime.advance(1500);
}

// Compares the sequence objects, not their frames. An unknown name makes at() throw, so a misspelt
// sequence cannot pass as a plain mismatch.
bool plays(const SquisherSprite& picture, const std::string& sequence) {
    return picture.currentSequence == picture.sequences.at(sequence);
}

// ---- Shapes ---------------------------------------------------------------------------------------

// 0 ################
// 1 #...........#..#
// 2 #...........#P.#   the character is boxed in, away from every bar
// 3 #...........####
// 4 #...........#..#
// 5 #.....q.....#..#
// 6 ################
TEST(Squisher, OnAFloorEachGravityMakesItsBarAndPose) {
    AsciiLevel level({"################", "#...........#..#", "#...........#P.#", "#...........####",
                      "#...........#..#", "#.....q.....#..#", "################"},
                     LEGEND);
    auto* squisher = level.first<Squisher>("puffet.enemies.Squisher");
    ASSERT_TRUE(squisher);
    EXPECT_EQ(squisher->rect(), (platform::Rectangle{6 * T, 5 * T, T, T})) << "one tile until the first step";
    started(level);
    const auto picture = squisher->squisherSprite();
    ASSERT_TRUE(picture);

    struct Expected {
        platform::Rectangle bar; // tiles
        const char* sequence;
    };
    // The home tile is column 6, row 5. Gravity S centres the bar on it, columns 4 to 8; the other
    // three make it an end: A gives columns 2 to 6, W rows 1 to 5, D columns 6 to 10. The room is
    // large enough for each bar to keep its full length clear of the walls.
    const Expected turns[] = {
        {{4, 5, 5, 1}, "downS"},  // along the floor, centred
        {{2, 5, 5, 1}, "downSA"}, // nothing on the left: four tiles that way
        {{6, 1, 1, 5}, "downAW"}, // nothing above: four tiles up
        {{6, 5, 5, 1}, "downWD"}, {{4, 5, 5, 1}, "downDS"},
    };
    for (size_t i = 0; i < std::size(turns); ++i) {
        // The first entry is the shape taken at the start, before any key; its name has one
        // gravity letter because there is no earlier pose to come from.
        if (i > 0) quarterTurn(level);
        const platform::Rectangle& b = turns[i].bar;
        EXPECT_EQ(squisher->rect(), (platform::Rectangle{b.x * T, b.y * T, b.width * T, b.height * T}))
            << "turn " << i;
        EXPECT_EQ(squisher->x(), b.x * T);
        EXPECT_EQ(picture->dir, "down");
        EXPECT_TRUE(plays(*picture, turns[i].sequence)) << turns[i].sequence;
        EXPECT_EQ(squisher->gravState, PuffetKeyController::currentGravity);
    }
}

// 0 #####
// 1 #.q.#   walls above and below: up is searched first, but gravity S finds the floor
// 2 #####
// 3 #P..#
// 4 #####
TEST(Squisher, TheWallSearchPicksUpFirstAndTheFirstShapeFollowsGravity) {
    AsciiLevel level({"#####", "#.q.#", "#####", "#P..#", "#####"}, LEGEND);
    auto* squisher = level.first<Squisher>("puffet.enemies.Squisher");
    ASSERT_TRUE(squisher);
    const auto picture = squisher->squisherSprite();
    ASSERT_TRUE(picture);
    // Called by hand before the first step to see the search's own answer, which the first shape
    // then replaces.
    squisher->findWall();
    EXPECT_EQ(picture->dir, "up");
    EXPECT_EQ(picture->defaultSequence, "upS");
    started(level);
    EXPECT_EQ(picture->dir, "down");
    // Home column 2 less two tiles gives column 0, so the bar covers both side walls: it is not
    // cut short by them.
    EXPECT_EQ(squisher->rect(), (platform::Rectangle{0, T, 5 * T, T})) << "reaching into the side walls";
}

// ---- Killing --------------------------------------------------------------------------------------

struct KillCase {
    const char* name;
    int squisherColumn;
    bool kills;
};

class SquisherKill : public testing::TestWithParam<KillCase> {};

// 0 ##########
// 1 #........#
// 2 #P..q....#   under gravity A the bar reaches four tiles left over the resting character: it kills
// 3 ##########   unless it reaches into the wall as well
TEST_P(SquisherKill, ABarBroughtOverTheCharacterKillsItUnlessItAlsoOverlapsAWall) {
    const KillCase& c = GetParam();
    std::string row = "#P.......#";
    // Under gravity A the bar runs from four columns left of home up to home. From column 5 it
    // covers 1 to 5, the character in column 1 but no wall; from column 4 it covers 0 to 4 and
    // takes in the wall too.
    row[size_t(c.squisherColumn)] = 'q';
    AsciiLevel level({"##########", "#........#", row, "##########"}, LEGEND);
    auto* squisher = level.first<Squisher>("puffet.enemies.Squisher");
    players::Player* player = level.player();
    ASSERT_TRUE(squisher && player);
    started(level);
    // Under gravity S the bar starts two columns left of home, at 3 or 2, so it is still clear of
    // the character.
    ASSERT_TRUE(player->collidable);
    level.host.press(A);
    // Stops at the step in which the bar takes its new shape. Much later the rewind would have
    // made the character collidable again and hidden the death.
    level.stepUntil([&] { return squisher->gravState == A; });
    EXPECT_EQ(squisher->x(), (c.squisherColumn - 4) * T);
    EXPECT_EQ(player->collidable, !c.kills);

    // The rewind after a death leaves the bar as it is.
    const platform::Rectangle bar = squisher->rect();
    level.runtime.advance(1500);
    EXPECT_EQ(squisher->rect(), bar);
    EXPECT_FALSE(squisher->isDead);
}

INSTANTIATE_TEST_SUITE_P(Squisher, SquisherKill,
                         testing::Values(KillCase{"OverTheCharacterOnly", 5, true},
                                         KillCase{"IntoTheWallToo", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Squisher, AnInvincibleCharacterUnderTheBarDestroysIt) {
    AsciiLevel level({"##########", "#........#", "#P...q...#", "##########"}, LEGEND);
    const auto squisher = level.hold<Squisher>("puffet.enemies.Squisher");
    players::Player* player = level.player();
    ASSERT_TRUE(squisher && player);
    started(level);
    // Invincible until the next move.
    player->addRef("invincible");
    // Static, like the kill counter, so it is set relative to the moves already counted and put
    // back to 0 before the checks.
    PuffetStage::_puffetInvincibleOff = PuffetStage::_puffetMoves + 1;
    const int killed = PuffetEnemy::enemiesKilled;
    level.host.press(A);
    // The bar now covers columns 1 to 5, the same overlap that kills in OverTheCharacterOnly; here
    // the Squisher dies instead.
    level.runtime.advance(1500);
    PuffetStage::_puffetInvincibleOff = 0;
    EXPECT_TRUE(squisher->isDead);
    EXPECT_EQ(PuffetEnemy::enemiesKilled, killed + 1);
    EXPECT_TRUE(player->collidable);
}

// ---- The picture ----------------------------------------------------------------------------------

TEST(SquisherSprite, ChangesOfPoseGoThroughTheirInBetweensOrThroughTheHomePose) {
    const SquisherSprite picture;
    // Sixteen for each of the four walls: 4 single poses and 12 changes from one gravity to
    // another.
    EXPECT_EQ(picture.sequences.size(), 64u);
    // Neighbouring gravities share three in-betweens, played backwards for the opposite change, as
    // downAS and downSA show. Opposite ones, such as D to A on the floor, pass through the pose of
    // gravity toward the wall, with one in-between on either side. Both ways take five frames.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"downAS",
         {"squisher_downA", "squisher_downSA3", "squisher_downSA2", "squisher_downSA1", "squisher_downS"}},
        {"downSA",
         {"squisher_downS", "squisher_downSA1", "squisher_downSA2", "squisher_downSA3", "squisher_downA"}},
        {"downDA",
         {"squisher_downD", "squisher_downSD2", "squisher_downS", "squisher_downSA2", "squisher_downA"}},
        {"leftWS",
         {"squisher_leftW", "squisher_leftAW2", "squisher_leftA", "squisher_leftAS2", "squisher_leftS"}},
        {"rightSA",
         {"squisher_rightS", "squisher_rightAS3", "squisher_rightAS2", "squisher_rightAS1",
          "squisher_rightA"}},
        {"upW", {"squisher_upW"}},
    };
    for (const auto& [name, frames] : expected)
        EXPECT_EQ(picture.sequences.at(name)->frames, frames) << name;
}

struct PlacementCase {
    const char* dir;
    // Where the home tile lies inside the bar: two tiles in when centred, four when the bar runs
    // left or up from it.
    platform::Point offset;
    const char* sequence;
    int frame;
    int w, h;    // of the frame shown
    double x, y; // where it is drawn
};

class SquisherPlacement : public testing::TestWithParam<PlacementCase> {};

// Each frame is drawn against the home tile: on its wall, and toward gravity's side along it.
TEST_P(SquisherPlacement, TheFrameShownLiesAgainstTheHomeTile) {
    const PlacementCase& c = GetParam();
    SquisherSprite picture;
    picture.dir = c.dir;
    picture.offsetPos = c.offset;
    const std::string key = picture.sequences.at(c.sequence)->frames.at(size_t(c.frame));
    // A blank bitmap of the wanted size stands in for the frame, since the placement is worked out
    // from its width and height.
    picture.frames[key] = std::make_shared<platform::BitmapData>(c.w, c.h);
    picture.gotoAndStop(c.frame, c.sequence);
    EXPECT_EQ(picture.x, c.x) << key;
    EXPECT_EQ(picture.y, c.y) << key;
}

// Along the wall a frame is centred on the home tile or flush with one side of it. For downS, 64 +
// 16 - 80 = 0; for downAS, flush right, 128 + 32 - 160 = 0. In downSA frame 2, x is 32 - 96 = -64
// and y, with the foot on the floor, 32 - 64 = -32. The narrow upWS frame is centred: 16 - 20 =
// -4.
INSTANTIATE_TEST_SUITE_P(Squisher, SquisherPlacement,
                         testing::Values(PlacementCase{"down", {2 * T, 0}, "downS", 0, 160, 32, 0, 0},
                                         PlacementCase{"down", {4 * T, 0}, "downAS", 0, 160, 32, 0, 0},
                                         PlacementCase{"down", {0, 4 * T}, "downWS", 0, 32, 160, 0, 0},
                                         PlacementCase{"down", {0, 0}, "downSA", 2, 96, 64, -64, -32},
                                         PlacementCase{"down", {0, 0}, "downSD", 2, 96, 64, 0, -32},
                                         PlacementCase{"up", {0, 0}, "upWS", 2, 40, 100, -4, 0},
                                         PlacementCase{"left", {0, 2 * T}, "leftAS", 0, 32, 160, 0, 0},
                                         PlacementCase{"left", {0, 0}, "leftAW", 2, 64, 96, 0, -64},
                                         PlacementCase{"right", {0, 0}, "rightDS", 2, 64, 96, -32, 0},
                                         PlacementCase{"right", {0, 0}, "rightDA", 0, 64, 96, -32, -32}),
                         [](const auto& info) {
                             // Sequence and frame together, as in downSA2, must differ for each
                             // case, because test names have to be unique.
                             return info.param.sequence + std::to_string(info.param.frame);
                         });

} // namespace
} // namespace puffet
