/*
 * Plays the character in a small walled room on simulated time and checks what an arrow key leads
 * to: the slide, the key and move logs, the hard landings and the deaths. Each test calls play()
 * first, since it builds the level and sets the player pointer that settle() and the checks read.
 * holdFor() then feeds keys to PuffetKeyController, and settle() steps the runtime until the
 * character rests.
 */
#include "puffet/players/Player.h"

#include "platform/Runtime.h"
#include "puffet/Tracking.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int LEFT = 37, UP = 38, RIGHT = 39;
constexpr double T = 32;

class PlayerTest : public testing::Test {
protected:
    // A room of 8 by 7 tiles with the character on the floor at column `x`.
    void play(int x, std::vector<PlacedObject> more = {}) {
        // The walls leave columns 1 to 6 and rows 1 to 5 free. Row 5 is the one above the floor,
        // so a slide right ends at column 6 and a slide up at row 1.
        std::vector<PlacedObject> objects = {{"puffet.blocks.Wall", 0, 0, 8, 1},
                                             {"puffet.blocks.Wall", 0, 6, 8, 1},
                                             {"puffet.blocks.Wall", 0, 1, 1, 5},
                                             {"puffet.blocks.Wall", 7, 1, 1, 5},
                                             {"puffet.players.Player", x, 5}};
        objects.insert(objects.end(), more.begin(), more.end());
        host.play(levelMapText(8, 7, objects), "player_room");
        runtime.advance(1500);
        player = dynamic_cast<players::Player*>(host.stage->cameraTarget.get());
        ASSERT_TRUE(player);
        // Listening begins after the 1500 ms of opening play, so hits leaves out whatever was
        // broadcast before that.
        zarn::EventManager::listen(
            nullptr, "playerhit",
            zarn::EventHandler::named(this, "hits", [this](zarn::BroadcastEvent&) { ++hits; }));
    }
    void holdFor(std::initializer_list<int> keys, int frames = 1) {
        for (int key : keys)
            PuffetKeyController::_keyDown(key);
        for (int i = 0; i < frames; ++i)
            runtime.step();
        for (int key : keys)
            PuffetKeyController::_keyUp(key);
    }
    bool settle(int64_t limit = 3000) {
        const int64_t end = runtime.now() + limit;
        // One step comes before the first look at atRest, which may still hold the rest from
        // before the key.
        runtime.step();
        while (!player->atRest)
            if (runtime.now() > end)
                return false;
            else
                runtime.step();
        return true;
    }
    int timeEntries() const {
        return int(std::count(Tracking::timeLog.begin(), Tracking::timeLog.end(), ','));
    }

    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
    players::Player* player = nullptr;
    int hits = 0;
};

TEST_F(PlayerTest, ArrowsHeldTogetherEachCountButTheSlideTakesTheLast) {
    play(3);
    holdFor({LEFT, UP});
    ASSERT_TRUE(settle());
    EXPECT_EQ(Tracking::keyLog, "LEFT,UP,");
    EXPECT_EQ(Tracking::movesThisLevel, 2);
    EXPECT_EQ(PuffetStage::_puffetMoves, 2);
    EXPECT_EQ(timeEntries(), 2);
    EXPECT_DOUBLE_EQ(player->x(), 3 * T);
    EXPECT_DOUBLE_EQ(player->y(), 1 * T);
}

TEST_F(PlayerTest, OnlyASlideAcrossFreeTilesIsAHardImpact) {
    play(1);
    holdFor({LEFT}); // against the wall already
    ASSERT_TRUE(settle());
    EXPECT_EQ(Tracking::keyLog, "LEFT,");
    EXPECT_EQ(hits, 0);
    EXPECT_DOUBLE_EQ(player->x(), 1 * T);

    holdFor({RIGHT});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(player->x(), 6 * T);
    EXPECT_EQ(hits, 1);
}

TEST_F(PlayerTest, AnArrowPressedWhileSlidingIsReplayedAtTheLanding) {
    play(1);
    holdFor({RIGHT});
    // RIGHT is already under way here. Were UP obeyed at once, the climb would be in an earlier
    // column; were it dropped, the character would stay at row 5.
    runtime.step();
    holdFor({UP});
    ASSERT_TRUE(settle());
    EXPECT_EQ(Tracking::keyLog, "RIGHT,UP,");
    EXPECT_EQ(Tracking::movesThisLevel, 2);
    EXPECT_DOUBLE_EQ(player->x(), 6 * T);
    EXPECT_DOUBLE_EQ(player->y(), 1 * T);
}

TEST_F(PlayerTest, TheDirectionOfTheSlideItselfIsNotBuffered) {
    play(1);
    holdFor({RIGHT});
    runtime.step();
    holdFor({RIGHT});
    ASSERT_TRUE(settle());
    // Leaves time for a wrongly buffered RIGHT to be replayed and logged a second time.
    runtime.advance(200);
    EXPECT_EQ(Tracking::keyLog, "RIGHT,");
    EXPECT_EQ(player->lastPlayerKey, 0);
}

// The move count is not rewound: each rewind ends in another death at the next rest, until no
// snapshot is left and the level restarts.
TEST_F(PlayerTest, TheMoveLimitKillsAtTheNextRestUntilTheLevelRestarts) {
    play(1, {{"puffet.settings.MoveCount", 4, 3}});
    holdFor({RIGHT});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(player->collidable);
    // The death is not part of the landing itself: the character is still solid when it comes to
    // rest and turns into a ghost within the next 150 ms.
    runtime.advance(150);
    EXPECT_FALSE(player->collidable);
    EXPECT_EQ(player->playerSprite()->action(), "die");
    EXPECT_EQ(host.restarts, 0);
    runtime.advance(800);
    EXPECT_EQ(Tracking::deathsThisLevel, 1);
    // Stops after the second in which the first restart falls, and gives up after ten.
    for (int i = 0; i < 10 && host.restarts == 0; ++i)
        runtime.advance(1000);
    EXPECT_EQ(host.restarts, 1);
}

TEST_F(PlayerTest, DyingIsOnlyOnceAndNothingSticksToAGhost) {
    play(3);
    player->die();
    player->die();
    EXPECT_FALSE(player->collidable);
    runtime.advance(900);
    EXPECT_EQ(Tracking::deathsThisLevel, 1);
    player->respawn();
    EXPECT_TRUE(player->collidable);
    EXPECT_EQ(player->playerSprite()->action(), "respawn");
}

} // namespace
} // namespace puffet
