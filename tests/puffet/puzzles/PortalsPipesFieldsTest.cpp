/*
 * Tests the bodies that act on whatever enters them: portals that send a body to a partner, pipes
 * that turn the character, fields that hold it in mid-air and ambrosia that makes it invincible.
 * The first tests compare tags, kinds and art with tables; the others play small walled levels,
 * mostly pressing a key, letting everything come to rest and comparing positions in tiles. Timing
 * matters in the portal tests, because a pair locks after each transfer and acts again when the
 * lock ends. Move counts and egg counts are static and shared by all levels.
 */
#include "WalledLevel.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Ambrosia.h"
#include "puffet/puzzles/GrabField.h"
#include "puffet/puzzles/Pipe.h"
#include "puffet/puzzles/Portal.h"
#include "puffet/puzzles/Star.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace puffet {
namespace {

constexpr double T = 32;
// Arrow key codes, which serve both as the character's moves and as the directions given to
// portals.
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr int A = 65; // turns gravity to the left

using testing::WalledLevel;

// Builds the argument for a body made with one direction. The form says which fields are meant, so
// the two have to be set together.
BlockArgument direction(int keyCode) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Direction;
    argument.direction = keyCode;
    return argument;
}

// The same for a body made with two words, vertical first.
BlockArgument words(const char* vertical, const char* horizontal) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Words;
    argument.vertical = vertical;
    argument.horizontal = horizontal;
    return argument;
}

// Expected identity of one built body. `stored` is compared with the `_objType` field and not with
// `objType()`, since a body may answer differently from what it stores: an empty pipe stores FIELD
// and reports STATIC. The tags are compared in order.
struct BodyCase {
    const char* type;
    BlockArgument argument;
    std::vector<std::string> refs;
    zarn::ObjType stored;
    zarn::ColType collision;
    const char* art;
};

TEST(PortalsPipesFieldsTest, HaveTheirKindTagsAndArt) {
    using zarn::ColType;
    using zarn::ObjType;
    // A portal's art is named for the opposite of its direction argument, so LEFT gives
    // PortalRight and UP gives PortalDown, while a pipe's art repeats its words in order. Without
    // a direction a portal falls back to the FourDir art.
    const BodyCase cases[] = {
        {"puffet.puzzles.Portal",
         direction(LEFT),
         {"portal"},
         ObjType::FIELD,
         ColType::FIELD_WITHIN,
         "PortalRight"},
        {"puffet.puzzles.Portal",
         direction(RIGHT),
         {"portal"},
         ObjType::FIELD,
         ColType::FIELD_WITHIN,
         "PortalLeft"},
        {"puffet.puzzles.Portal",
         direction(UP),
         {"portal"},
         ObjType::FIELD,
         ColType::FIELD_WITHIN,
         "PortalDown"},
        {"puffet.puzzles.Portal",
         direction(DOWN),
         {"portal"},
         ObjType::FIELD,
         ColType::FIELD_WITHIN,
         "PortalUp"},
        {"puffet.puzzles.Portal", {}, {"portal"}, ObjType::FIELD, ColType::FIELD_WITHIN, "FourDir"},
        {"puffet.puzzles.Pipe", words("UP", "LEFT"), {"pipe"}, ObjType::FIELD, ColType::STICKY, "PipeUpLeft"},
        {"puffet.puzzles.Pipe",
         words("UP", "RIGHT"),
         {"pipe"},
         ObjType::FIELD,
         ColType::STICKY,
         "PipeUpRight"},
        {"puffet.puzzles.Pipe",
         words("DOWN", "LEFT"),
         {"pipe"},
         ObjType::FIELD,
         ColType::STICKY,
         "PipeDownLeft"},
        {"puffet.puzzles.Pipe",
         words("DOWN", "RIGHT"),
         {"pipe"},
         ObjType::FIELD,
         ColType::STICKY,
         "PipeDownRight"},
        {"puffet.puzzles.Pipe", words("", ""), {"pipe"}, ObjType::FIELD, ColType::STICKY, "FourDir"},
        {"puffet.puzzles.GrabField", {}, {"grabfield"}, ObjType::FIELD, ColType::FIELD, "grabfield"},
        {"puffet.puzzles.Ambrosia",
         {},
         {"ambrosia", "background"},
         ObjType::FIELD,
         ColType::FIELD,
         "FourDir"},
    };
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.art);
        const auto body = std::dynamic_pointer_cast<PuffetBlock>(registry.create(c.type, c.argument));
        // An unknown type or a body that is no PuffetBlock gives null here; the assertion then
        // ends the whole test, not just this case.
        ASSERT_TRUE(body);
        EXPECT_EQ(body->refs, c.refs);
        EXPECT_EQ(body->_objType, c.stored);
        EXPECT_EQ(body->colType(), c.collision);
        EXPECT_EQ(body->spriteName, c.art);
    }
}

TEST(PortalsPipesFieldsTest, PipeFlagsFollowItsWordsAndItStopsWallingWhileItHolds) {
    puzzles::Pipe pipe("DOWN", "RIGHT");
    EXPECT_TRUE(pipe.allowsDOWN && pipe.allowsRIGHT);
    EXPECT_FALSE(pipe.allowsUP || pipe.allowsLEFT);
    EXPECT_EQ(pipe.objType(), zarn::ObjType::STATIC);
    // Once the pipe holds the character it reports itself as a field, both in kind and in
    // collision, so it no longer acts as a wall around the body inside it.
    pipe.hasGrabbed = true;
    EXPECT_EQ(pipe.objType(), zarn::ObjType::FIELD);
    EXPECT_EQ(pipe.colType(), zarn::ColType::FIELD);
    puzzles::Pipe bare("", "");
    EXPECT_FALSE(bare.allowsUP || bare.allowsDOWN || bare.allowsLEFT || bare.allowsRIGHT) << "a plain wall";
}

// Past the level's play-in, settled.
// ---- Portals ----------------------------------------------------------------------------------------

// A level 10 by 5 tiles: a block dropped from (2, 1) comes to rest wholly inside the portal at (2, 3).
struct PortalLevel : WalledLevel {
    PortalLevel() : WalledLevel(10, 5) {}
    // Portals pair in the order in which they are added, so the order of these calls decides who
    // is whose partner.
    std::shared_ptr<puzzles::Portal> portal(const std::string& type, int x, int y) {
        return addAs<puzzles::Portal>(type, x, y);
    }
};

// One choice of partner, with the block's column after the transfer and again after the lock has
// run out.
struct SendCase {
    const char* exitType; // the second portal's type, at (5, 3)
    double restX;         // where the block comes to rest, tiles, on row 3
    double laterX;        // and where it is once the lock has ended
};

// The block falls down column 2 into the first portal and is moved to column 5. From there a
// partner facing right pushes it to column 8, next to the wall at 9, and one facing left pushes it
// back over column 2 to column 1. That second crossing sends nothing, because the pair is still
// locked.
TEST(PortalsPipesFieldsTest, APairSendsABodyToThePartnerAndPushesItThatPortalsWay) {
    const SendCase cases[] = {
        {"puffet.puzzles.PortalRight", 8, 8}, // out of the partner and on to the wall
        {"puffet.puzzles.PortalLeft", 1, 1},  // back across the first portal, still locked
        // A partner without a direction leaves the body inside, so the end of the lock sends it back
        // and the first portal pushes it right.
        {"puffet.puzzles.Portal", 5, 8},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.exitType);
        PortalLevel level;
        auto first = level.portal("puffet.puzzles.PortalRight", 2, 3);
        auto second = level.portal(c.exitType, 5, 3);
        auto block = level.add("puffet.blocks.FourDir", 2, 1);
        // Each portal refers to the other through a weak pointer, so the pairing keeps neither
        // alive.
        ASSERT_EQ(first->exit.lock(), second);
        ASSERT_EQ(second->exit.lock(), first);
        level.start();
        level.settle();
        EXPECT_DOUBLE_EQ(block->x(), c.restX * T);
        EXPECT_DOUBLE_EQ(block->y(), 3 * T);
        // Goes past the end of the lock, so a body still inside a portal is sent again. A body
        // that has already left stays where it is.
        level.runtime.advance(puzzles::Portal::LOCK_MS + 100);
        level.settle();
        EXPECT_DOUBLE_EQ(block->x(), c.laterX * T);
        EXPECT_DOUBLE_EQ(block->y(), 3 * T);
    }
}

// The first two portals added become a pair even though the third is nearer to the block. The
// third has no exit, so the block simply rests in it and the lock is never taken.
TEST(PortalsPipesFieldsTest, PortalsPairInOrderAndAnOddOneStaysInert) {
    PortalLevel level;
    auto a = level.portal("puffet.puzzles.PortalRight", 6, 3);
    auto b = level.portal("puffet.puzzles.PortalRight", 7, 3);
    auto c = level.portal("puffet.puzzles.PortalRight", 2, 3);
    auto block = level.add("puffet.blocks.FourDir", 2, 1);
    EXPECT_EQ(a->exit.lock(), b);
    EXPECT_TRUE(c->exit.expired());
    level.start();
    level.settle();
    EXPECT_DOUBLE_EQ(block->x(), 2 * T) << "the unpaired portal never sends";
    EXPECT_FALSE(c->inUse);
}

TEST(PortalsPipesFieldsTest, ABodyBlockedInBothPortalsGoesBackAndForthAsEachLockEnds) {
    PortalLevel level;
    auto first = level.portal("puffet.puzzles.PortalRight", 2, 3);
    auto second = level.portal("puffet.puzzles.PortalRight", 8, 3);
    // The second portal's way right is shut by the level's own wall in column 9, so the block
    // cannot leave either portal.
    level.add("puffet.blocks.Wall", 3, 3); // the first portal's way out is shut too
    auto block = level.add("puffet.blocks.FourDir", 2, 1);
    level.start();
    ASSERT_TRUE([&] {
        // Tests the position before each frame and steps in the loop's increment, so it stops on
        // the first frame in which the block is in the partner, within 120 frames.
        for (int frame = 0; frame < 120; ++frame, level.steps(1))
            if (block->x() == 8 * T) return true;
        return false;
    }());
    EXPECT_TRUE(first->inUse && second->inUse);
    // The two advances add up to the lock time plus 50 ms, so the lock's end falls inside the
    // second one and the checks on either side bracket it.
    level.runtime.advance(puzzles::Portal::LOCK_MS - 100);
    EXPECT_DOUBLE_EQ(block->x(), 8 * T) << "held in the partner while the lock runs";
    level.runtime.advance(150);
    EXPECT_DOUBLE_EQ(block->x(), 2 * T) << "sent back once the lock ended";
    EXPECT_DOUBLE_EQ(block->y(), 3 * T);
    // The return trip locks the pair afresh, so another full lock time has to pass before the
    // block goes across again.
    level.runtime.advance(puzzles::Portal::LOCK_MS + 50);
    EXPECT_DOUBLE_EQ(block->x(), 8 * T);
}

// One key press carries the character to the portal in column 8, the transfer takes it to column 3
// and the push left ends at column 1. Only the key press may count as a move.
TEST(PortalsPipesFieldsTest, APushOutOfAPortalIsNoMoveOfTheCharacter) {
    PortalLevel level;
    level.portal("puffet.puzzles.PortalRight", 8, 3); // the character comes to rest in it
    level.portal("puffet.puzzles.PortalLeft", 3, 3);
    auto player = level.add("puffet.players.Player", 1, 3);
    level.start();
    level.settle();
    level.press(RIGHT);
    level.settle();
    EXPECT_DOUBLE_EQ(player->x(), 1 * T) << "sent back along the row";
    EXPECT_EQ(PuffetStage::_puffetMoves, 1);
}

// ---- Pipes ------------------------------------------------------------------------------------------

// A 7 by 7 level with the pipe at (3, 3); the character comes at it from a ledge beside it, from the
// floor below or from the ceiling above.
struct PipeCase {
    const char* pipe;
    int key;  // the character's move into the pipe
    int turn; // the way it is sent on; 0: the pipe is a wall that way
};

// A pipe's two words are the movements it lets in, and the way out is the opposite of the other
// word. PipeUpLeft entered moving up sends the character right, and entered moving left sends it
// down; moving right finds a wall. Each shape is tried with both of its ways in and one that it
// shuts.
TEST(PortalsPipesFieldsTest, APipeTurnsTheCharacterByItsShapeAndWallsTheOtherWays) {
    const PipeCase cases[] = {
        {"PipeUpLeft", UP, RIGHT},     {"PipeUpLeft", LEFT, DOWN},   {"PipeUpLeft", RIGHT, 0},
        {"PipeUpRight", UP, LEFT},     {"PipeUpRight", RIGHT, DOWN}, {"PipeUpRight", LEFT, 0},
        {"PipeDownLeft", DOWN, RIGHT}, {"PipeDownLeft", LEFT, UP},   {"PipeDownLeft", UP, 0},
        {"PipeDownRight", DOWN, LEFT}, {"PipeDownRight", RIGHT, UP}, {"PipeDownRight", UP, 0},
    };
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(std::string(c.pipe) + " entered by " + std::to_string(c.key));
        std::vector<std::string> rows = {"#######", "#.....#", "#.....#", "#..p..#",
                                         "#.....#", "#.....#", "#######"};
        // Starts on the floor below the pipe, which suits a move up; the other keys override this.
        // RIGHT, for example, gives column 1, row 3, with its ledge written at column 1, row 4.
        size_t px = 3, py = 5;
        if (c.key == RIGHT) px = 1, py = 3;
        if (c.key == LEFT) px = 5, py = 3;
        if (c.key == DOWN) py = 1;
        if (c.key == LEFT || c.key == RIGHT) rows[py + 1][px] = '#'; // a ledge to start from
        rows[py][px] = 'P';
        test::AsciiLevel level(rows, {{'p', std::string("puffet.puzzles.") + c.pipe}});
        // Plain pointers into the level, which is built anew for each case, so they must not be
        // kept beyond it.
        auto* pipe = level.first<puzzles::Pipe>("puffet.puzzles.Pipe");
        auto* player = level.player();
        ASSERT_TRUE(pipe && player);
        started(level);
        level.runtime.injectKeyDown(c.key);
        // Stops on the frame of the catch, because the position and velocity read below hold just
        // before the character travels on.
        const bool caught = level.stepUntil([&] { return pipe->hasGrabbed; }, 3000);
        // Released before the branch, so the key is up in both outcomes.
        level.runtime.injectKeyUp(c.key);
        if (c.turn == 0) {
            EXPECT_FALSE(caught);
            level.runtime.advance(1000);
            EXPECT_FALSE(player->rect().intersects(pipe->rect())) << "stopped at the pipe's side";
            continue;
        }
        ASSERT_TRUE(caught);
        EXPECT_DOUBLE_EQ(player->x(), 3 * T);
        EXPECT_DOUBLE_EQ(player->y(), 3 * T);
        const double vx = player->vecX(), vy = player->vecY();
        // The four comparisons together also demand that the velocity across the turn is zero: for
        // RIGHT, `vx` must be positive while `vy` is neither negative nor positive.
        EXPECT_EQ(vx < 0, c.turn == LEFT);
        EXPECT_EQ(vx > 0, c.turn == RIGHT);
        EXPECT_EQ(vy < 0, c.turn == UP);
        EXPECT_EQ(vy > 0, c.turn == DOWN);
        EXPECT_EQ(PuffetStage::_puffetMoves, 1) << "the turn is not counted";
    }
}

TEST(PortalsPipesFieldsTest, APipeHoldsTheCharacterWhoseWayOnIsShutAndOpensOnceItHasLeft) {
    WalledLevel level(7, 7);
    // Entered moving right, this shape sends the character up, straight into the wall added next.
    auto pipe = level.addAs<puzzles::Pipe>("puffet.puzzles.PipeDownRight", 3, 3);
    level.add("puffet.blocks.Wall", 3, 2); // the way up is shut
    level.add("puffet.blocks.Wall", 1, 4);
    auto player = level.add("puffet.players.Player", 1, 3);
    level.start();
    level.settle();
    level.press(RIGHT);
    level.settle();
    EXPECT_TRUE(pipe->hasGrabbed);
    EXPECT_DOUBLE_EQ(player->x(), 3 * T);
    EXPECT_DOUBLE_EQ(player->y(), 3 * T) << "held: it does not fall out of the pipe";
    EXPECT_EQ(player->vecX(), 0);
    EXPECT_EQ(player->vecY(), 0);
    // With the turn blocked, the character is still free to go back the way it came, and leaving
    // is what resets the pipe.
    level.press(LEFT);
    level.settle();
    EXPECT_FALSE(pipe->hasGrabbed) << "open again once the character is out";
    EXPECT_DOUBLE_EQ(player->x(), 1 * T);
}

// This shape would turn a character falling into it to the right. A block is not caught, though an
// empty pipe reports itself as STATIC, and it drops from row 1 to row 5, the last row above the
// floor.
TEST(PortalsPipesFieldsTest, ABlockPassesStraightThroughAPipe) {
    WalledLevel level(7, 7);
    auto pipe = level.addAs<puzzles::Pipe>("puffet.puzzles.PipeDownLeft", 3, 3);
    auto block = level.add("puffet.blocks.FourDir", 3, 1);
    level.start();
    level.settle();
    EXPECT_DOUBLE_EQ(block->y(), 5 * T);
    EXPECT_FALSE(pipe->hasGrabbed);
}

// ---- Grab fields ------------------------------------------------------------------------------------

// The character runs off a ledge along row 3, past an egg, into a field in mid-air at (4, 3).
struct GrabLevel : test::AsciiLevel {
    GrabLevel()
        : test::AsciiLevel({"########", "#......#", "#......#", "#P*.g..#", "##.....#", "########"},
                           {{'g', "puffet.puzzles.GrabField"}}) {
        // Runs after the base has built the level and after the member's own null default, so the
        // pointer is set before play begins. The tests that run the catch assert it first.
        field = first<puzzles::GrabField>("puffet.puzzles.GrabField");
        started(*this);
    }
    puzzles::GrabField* field = nullptr;
};

TEST(PortalsPipesFieldsTest, AGrabFieldHoldsTheCharacterInMidAirUntilANewArrow) {
    GrabLevel level;
    auto* player = level.player();
    ASSERT_TRUE(level.field && player);
    // The key stays down for the whole second, which shows that a held arrow neither prevents the
    // catch nor releases the character.
    level.runtime.injectKeyDown(RIGHT); // held on through the catch
    level.runtime.advance(1000);
    EXPECT_TRUE(level.field->hasGrabbed);
    EXPECT_DOUBLE_EQ(player->x(), 4 * T);
    EXPECT_DOUBLE_EQ(player->y(), 3 * T) << "it does not fall";
    EXPECT_TRUE(player->doorTriggered) << "resting in the field with every egg taken opens the exit";
    EXPECT_EQ(PuffetStage::_puffetMoves, 1) << "the key still held does not move it on";

    // The old press has to end first, since only a fresh press frees the character.
    level.runtime.injectKeyUp(RIGHT);
    level.host.press(RIGHT);
    level.runtime.advance(1000);
    EXPECT_DOUBLE_EQ(player->x(), 6 * T) << "on to the wall, where it clings";
    EXPECT_FALSE(level.field->hasGrabbed);
    // The stage keeps its own static record of the grab beside the field's flag, and both have to
    // be cleared on release.
    EXPECT_FALSE(PuffetStage::_puffetIsGrabbed);
}

TEST(PortalsPipesFieldsTest, AGrabFieldCatchesOnlyNearItsCornerButAlwaysChecksTheEggs) {
    GrabLevel level;
    // Calls the field's reaction directly, without the collision pass, and with no body at all: it
    // must return without a catch.
    level.field->invalidate(nullptr);
    EXPECT_FALSE(level.field->hasGrabbed) << "no body, no catch";
    // Makes the static counters agree, as if every egg had been taken, without moving the
    // character.
    puzzles::Star::starsCollected = puzzles::Star::starsInLevel;
    // 4 * 32 - 16 = 112 px, half a tile left of the field's corner at 128 px.
    level.player()->setX(4 * T - T / 2);
    level.field->invalidate(level.player());
    EXPECT_FALSE(level.field->hasGrabbed) << "16 px from the corner is too far";
    // The egg check does not depend on the catch, so the exit opens although the character was not
    // held.
    EXPECT_TRUE(level.player()->doorTriggered);
}

TEST(PortalsPipesFieldsTest, ASpikeyBlockLandingOnTheHeldCharacterKillsIt) {
    // The sideways spikey block waits against the right wall until the world turns left.
    test::AsciiLevel level({"########", "#......#", "#......#", "#P..g.L#", "##.....#", "########"},
                           {{'g', "puffet.puzzles.GrabField"}, {'L', "puffet.blocks.LrSpikey"}});
    started(level);
    auto* field = level.first<puzzles::GrabField>("puffet.puzzles.GrabField");
    auto* player = level.player();
    ASSERT_TRUE(field && player);
    level.host.press(RIGHT);
    level.runtime.advance(1000);
    ASSERT_TRUE(field->hasGrabbed);
    // Gravity turns left and brings the spikey block from column 6 along row 3 onto the character
    // held in column 4.
    level.host.press(A);
    // Losing `collidable` is taken as the sign of death.
    EXPECT_TRUE(level.stepUntil([&] { return !player->collidable; }, 1500))
        << "the grab field under both does not save it";
}

// ---- Ambrosia ---------------------------------------------------------------------------------------

// A corridor 8 tiles wide: the character at (1, 1), the power-ups on its way right.
struct AmbrosiaLevel : WalledLevel {
    AmbrosiaLevel() : WalledLevel(8, 3) {}
    std::shared_ptr<players::Player> player;
    // Kept apart from the constructor so that a test can place its ambrosia first. Until this has
    // run, `player` is null.
    void begin() {
        player = addAs<players::Player>("puffet.players.Player", 1, 1);
        start();
        settle();
    }
    // Settles after each press, so that one call is one complete move and the counts below can be
    // followed by hand.
    void move(int key) {
        press(key);
        settle();
    }
};

TEST(PortalsPipesFieldsTest, AmbrosiaMakesTheCharacterInvincibleForThreeMovesThenComesBack) {
    AmbrosiaLevel level;
    auto ambrosia = level.addAs<puzzles::Ambrosia>("puffet.puzzles.Ambrosia", 3, 1);
    level.begin();
    level.move(RIGHT);
    EXPECT_TRUE(level.player->hasRef("invincible"));
    // The piece is touched during move 1, so the end is 1 + 3 = 4.
    EXPECT_EQ(PuffetStage::_puffetInvincibleOff, 4) << "three moves after the touching one";
    EXPECT_TRUE(ambrosia->affectors.empty()) << "acts once";
    EXPECT_TRUE(ambrosia->isDead) << "faded out";
    EXPECT_LE(ambrosia->display->alpha, 0);

    // Moves 2 and 3 pass over the spent piece. With its affector gone, it cannot put off the end.
    level.move(LEFT);
    level.move(RIGHT);
    EXPECT_TRUE(level.player->hasRef("invincible"));
    // Move 4 reaches the stored limit, so the tag goes and the piece in column 3 is restored.
    level.move(LEFT);
    EXPECT_FALSE(level.player->hasRef("invincible")) << "ended at rest after the third move";
    EXPECT_EQ(ambrosia->display->alpha, 1);
    ASSERT_EQ(ambrosia->affectors.size(), 1u) << "armed again, once";

    // Move 5 touches the restored piece, which gives 5 + 3 = 8.
    level.move(RIGHT);
    EXPECT_TRUE(level.player->hasRef("invincible")) << "a spent piece, reset, works again";
    EXPECT_EQ(PuffetStage::_puffetInvincibleOff, 8);
}

TEST(PortalsPipesFieldsTest, TheFadeTakesTwentyFramesAndASecondPieceMovesTheEnd) {
    AmbrosiaLevel level;
    auto first = level.addAs<puzzles::Ambrosia>("puffet.puzzles.Ambrosia", 6, 1);
    auto second = level.addAs<puzzles::Ambrosia>("puffet.puzzles.Ambrosia", 1, 1);
    level.begin();
    ASSERT_TRUE(level.player->hasRef("invincible")) << "it starts on the second piece";
    // Touched before any move was made, so the end is 0 + 3 = 3.
    EXPECT_EQ(PuffetStage::_puffetInvincibleOff, 3);
    level.press(RIGHT);
    // Steps frame by frame until the other piece is touched, so the fade below is timed from that
    // frame; 30 frames is the limit.
    for (int frame = 0; frame < 30 && !first->affectors.empty(); ++frame)
        level.steps(1);
    ASSERT_TRUE(first->affectors.empty());
    // Touched in move 1, it sets the end to 1 + 3 = 4. The new end replaces the old one; adding to
    // it would have given 6.
    EXPECT_EQ(PuffetStage::_puffetInvincibleOff, 4);
    // 17 frames in, the piece is still partly visible; 5 more make 22, just past the 20 of the
    // fade.
    level.steps(17);
    EXPECT_FALSE(first->isDead);
    EXPECT_GT(first->display->alpha, 0);
    level.steps(5);
    EXPECT_TRUE(first->isDead);
    // Two pieces are at work, yet the tag is held once. A duplicate could outlast the removal of a
    // single tag.
    EXPECT_EQ(std::count(level.player->refs.begin(), level.player->refs.end(), "invincible"), 1);
}

} // namespace
} // namespace puffet
