#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/Tracking.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Star.h"
#include "support/LevelPlayHost.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int RIGHT = 39, KEY_D = 68;

const std::string LEVELS = std::string(QUENDLE_FIXTURE_DIR) + "/levels";

zarn::ZarnObj* findBody(PuffetStage& stage, const std::string& className) {
    for (const auto& body : stage.objArray)
        if (body->className == className) return body.get();
    return nullptr;
}

TEST(LevelWin, ArrowsAndOneTurnCollectTheEggOpenTheExitAndWin) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, LEVELS + "/tiles");
    host.play(readTextFile(LEVELS + "/win-with-one-turn.tmx"), "fixture_win");
    ASSERT_TRUE(host.problems.empty());
    PuffetStage& stage = *host.stage;
    auto* player = dynamic_cast<players::Player*>(stage.cameraTarget.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->className, "puffet.players.Puffet");
    zarn::ZarnObj* exit = findBody(stage, "puffet.puzzles.Exit");
    zarn::ZarnObj* block = findBody(stage, "puffet.blocks.FourDir");
    ASSERT_TRUE(exit && block);
    EXPECT_FALSE(exit->collidable);
    EXPECT_EQ(puzzles::Star::starsInLevel, 1);

    // Keys are ignored while the level plays in.
    ASSERT_TRUE(stepUntil(runtime, [&] { return !stage.isPlayingIn; }));
    EXPECT_DOUBLE_EQ(host.container->scaleX, 1);
    EXPECT_DOUBLE_EQ(host.container->alpha, 1);

    // Along the floor over the egg to the right wall.
    host.press(RIGHT);
    ASSERT_TRUE(stepUntil(runtime, [&] { return player->atRest; }));
    EXPECT_DOUBLE_EQ(player->x(), 6 * 32);
    EXPECT_EQ(puzzles::Star::starsCollected, 1);
    ASSERT_TRUE(stepUntil(
        runtime, [&] { return exit->collidable; }, 300));

    // A quarter turn at the default speed: gravity points right, the block slides off its ledge.
    ASSERT_DOUBLE_EQ(Config::rotationSpeed, 0.4);
    host.press(KEY_D);
    EXPECT_TRUE(stage.paused);
    const int64_t turnStart = runtime.now();
    ASSERT_TRUE(stepUntil(runtime, [&] { return !stage.paused; }));
    EXPECT_NEAR(double(runtime.now() - turnStart), 400, 34);
    EXPECT_DOUBLE_EQ(host.container->rotation, 90);
    ASSERT_TRUE(stepUntil(runtime, [&] { return block->atRest && block->x() != 2 * 32; }));
    EXPECT_DOUBLE_EQ(block->x(), 4 * 32);
    EXPECT_DOUBLE_EQ(block->y(), 2 * 32);
    // The block's landing re-taps the gravity key and then releases every key; a press waits for that.
    runtime.advance(100);

    // The screen's right is now the level's up: up the right-hand column into the exit.
    host.press(RIGHT);
    ASSERT_TRUE(stepUntil(runtime, [&] { return !host.records.empty(); }))
        << "the character rests at " << player->x() << ", " << player->y() << " after " << Tracking::keyLog;
    EXPECT_DOUBLE_EQ(player->x(), exit->x());
    EXPECT_DOUBLE_EQ(player->y(), exit->y());
    EXPECT_TRUE(stage.paused);

    ASSERT_EQ(host.records.size(), 1u);
    const LevelRecord& record = host.records.front();
    EXPECT_EQ(record.file, "fixture_win");
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(record.keyLog, "RIGHT,D,UP,");
    EXPECT_EQ(std::count(record.timeLog.begin(), record.timeLog.end(), ','), 3);
    EXPECT_EQ(record.moves, 2);
    EXPECT_EQ(record.turns, 1);
    EXPECT_EQ(record.time, Tracking::time);
    EXPECT_EQ(host.uploads.size(), 1u);

    // The level plays out into the end panel 2.6 s after the win, and the win is not repeated.
    const int64_t won = runtime.now();
    ASSERT_TRUE(stepUntil(
        runtime, [&] { return !host.overlays.empty(); }, 3000));
    EXPECT_EQ(host.overlays, std::vector<std::string>{"end"});
    EXPECT_NEAR(double(host.overlayTimes.front() - won), 2600, 34);
    runtime.advance(1000);
    EXPECT_EQ(host.records.size(), 1u);
}

} // namespace
} // namespace puffet
