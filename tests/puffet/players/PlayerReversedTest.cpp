#include "puffet/players/PlayerReversed.h"

#include "PartnerLevel.h"
#include "platform/Runtime.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/players/Player.h"
#include "puffet/players/PuffetReversed.h"
#include "puffet/players/VavizReversed.h"
#include "puffet/puzzles/Star.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet {
namespace {

using namespace test;

class PlayerReversedTest : public testing::Test {
protected:
    void play(const std::vector<std::string>& rows, int levelIndex = 0,
              const LevelPlayHost::StageMaker& makeStage = {}) {
        level.reset(); // one level, and one runtime, at a time
        level = std::make_unique<PartnerLevel>(rows, levelIndex, makeStage);
        ASSERT_TRUE(level->playedIn);
        ASSERT_TRUE(level->character);
        ASSERT_TRUE(level->partner);
    }
    void hold(std::initializer_list<int> keys) { level->hold(keys); }
    bool settle() { return level->settle(); }

    std::unique_ptr<PartnerLevel> level;
};

// Two corridors: the character's above, long; the partner's below, two tiles high.
const std::vector<std::string> CORRIDORS = {
    "################", //
    "#...P..........#", //
    "################", //
    "#..............#", //
    "#.R............#", //
    "################",
};

TEST_F(PlayerReversedTest, SetsOffTheOtherWayInTheCharactersFrameAndNeverWhileItSlides) {
    play(CORRIDORS);
    hold({RIGHT});
    EXPECT_GT(level->character->vecX(), 0);
    EXPECT_LT(level->partner->vecX(), 0) << "the partner starts in the same frame, the other way";
    EXPECT_EQ(level->partner->lastPlayerMove, RIGHT);
    // The partner reaches its wall long before the character reaches its own.
    ASSERT_TRUE(stepUntil(level->runtime, [&] { return level->partner->vecX() == 0; }));
    ASSERT_GT(level->character->vecX(), 0);
    EXPECT_DOUBLE_EQ(level->partner->x(), 1 * T);
    // DOWN would slide the partner up; while the character slides, it stays where it is.
    PuffetKeyController::_keyDown(DOWN);
    while (level->character->vecX() != 0) {
        level->runtime.step();
        ASSERT_DOUBLE_EQ(level->partner->y(), 4 * T);
    }
    PuffetKeyController::_keyUp(DOWN);
    EXPECT_DOUBLE_EQ(level->character->x(), 14 * T);
    ASSERT_TRUE(settle());

    // Up the level for the character is down for the partner, which stays on its floor.
    hold({UP});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(level->partner->y(), 4 * T);
    hold({LEFT});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(level->character->x(), 1 * T);
    EXPECT_DOUBLE_EQ(level->partner->x(), 14 * T);
    EXPECT_EQ(level->host.restarts, 0);
}

// A partner in the air falls when the stage taps gravity again. The frame of a resting partner comes
// from the side it leans on: the floor under gravity S, or the ceiling it was sent up against, which
// holds it there.
TEST_F(PlayerReversedTest, RestsAgainstWhatItLandedOnAndShowsThatSide) {
    play({
        "#######", //
        "#...#.#", //
        "#.R.#.#", //
        "#...#P#", //
        "#######",
    });
    EXPECT_DOUBLE_EQ(level->partner->y(), 2 * T) << "nothing has tapped gravity yet";
    PuffetStage::restartGravity();
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(level->partner->y(), 3 * T) << "the re-tap of S lets it fall";
    EXPECT_EQ(level->partner->spriteName, "newPlayers/vaviz_downStandS");
    EXPECT_EQ(level->partner->action, "Stand");

    hold({DOWN});
    level->runtime.step();
    EXPECT_EQ(level->partner->spriteName, "newPlayers/vaviz_up1") << "moving up";
    ASSERT_TRUE(settle());
    level->runtime.advance(2000);
    EXPECT_DOUBLE_EQ(level->partner->y(), 1 * T);
    EXPECT_EQ(level->partner->spriteName, "newPlayers/vaviz_upStandS");
    EXPECT_DOUBLE_EQ(level->partner->sprite->y, -4) << "shifted toward the ceiling";
}

// The parity of the level decides which partner a level document's name builds; neither is the
// camera's target, and each bears its own name as a tag.
TEST_F(PlayerReversedTest, EvenLevelsBuildPuffetsPartnerAndOddOnesTheTealTwin) {
    struct Case {
        int levelIndex;
        const char* tag;
    };
    for (const Case& c : {Case{0, "puffetreversed"}, Case{1, "vavizreversed"}}) {
        play({"#####", "#P.R#", "#####"}, c.levelIndex);
        EXPECT_NE(level->host.stage->cameraTarget.get(), level->partner.get());
        EXPECT_TRUE(level->partner->hasRef(c.tag)) << c.levelIndex;
        EXPECT_TRUE(level->partner->hasRef("player"));
        EXPECT_EQ(c.levelIndex == 0, dynamic_cast<players::PuffetReversed*>(level->partner.get()) != nullptr);
        EXPECT_EQ(c.levelIndex == 1, dynamic_cast<players::VavizReversed*>(level->partner.get()) != nullptr);
    }
}

// The partner passes over an egg, which stays; it rests in the exit the character opened, which stays
// open and the level goes on.
TEST_F(PlayerReversedTest, NeitherCollectsNorWins) {
    play({
        "#########", //
        "#......P#", //
        "#########", //
        "#R..*...#", //
        "#########",
    });
    hold({LEFT});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(level->partner->x(), 7 * T);
    EXPECT_EQ(puzzles::Star::starsCollected, 0);

    play({
        "#########", //
        "#P..*...#", //
        "#########", //
        "#E.....R#", //
        "#########",
    });
    hold({RIGHT});
    ASSERT_TRUE(settle());
    level->runtime.advance(1000);
    EXPECT_EQ(puzzles::Star::starsCollected, 1);
    EXPECT_DOUBLE_EQ(level->partner->x(), 1 * T);
    zarn::ZarnObj* exit = nullptr;
    for (const auto& body : level->host.stage->objArray)
        if (body->className == "puffet.puzzles.Exit") exit = body.get();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->collidable) << "the character's egg opened it";
    EXPECT_FALSE(exit->affectors.empty());
    EXPECT_GT(exit->display->alpha, 0);
    EXPECT_TRUE(level->host.records.empty());
    EXPECT_FALSE(level->host.stage->won());
}

// Spikes kill it: five dying frames, then it leaves the world, the level plays out lost and restarts,
// once, on the ordinary stage and on the final one.
TEST_F(PlayerReversedTest, DiesOnSpikesAndTheLevelRestartsOnce) {
    const std::vector<std::string> rows = {
        "#######", //
        "#P....#", //
        "#######", //
        "#x..R.#", //
        "#######",
    };
    for (bool onFinalStage : {false, true}) {
        SCOPED_TRACE(onFinalStage ? "final stage" : "ordinary stage");
        play(rows, 0,
             stageNamed(onFinalStage ? "puffet.base.PuffetStageDemoFinal" : "puffet.base.PuffetStage"));
        hold({RIGHT});
        std::vector<std::string> frames;
        ASSERT_TRUE(stepUntil(level->runtime, [&] {
            if (frames.empty() || frames.back() != level->partner->spriteName)
                frames.push_back(level->partner->spriteName);
            return level->partner->isDead;
        }));
        const std::vector<std::string> dying = {"newPlayers/vaviz_die1", "newPlayers/vaviz_die2",
                                                "newPlayers/vaviz_die3", "newPlayers/vaviz_die4",
                                                "newPlayers/vaviz_die5"};
        ASSERT_GE(frames.size(), dying.size());
        EXPECT_EQ(std::vector<std::string>(frames.end() - 5, frames.end()), dying);
        EXPECT_TRUE(level->host.stage->paused);
        level->runtime.advance(6000);
        EXPECT_EQ(level->host.restarts, 1);
        EXPECT_TRUE(level->host.records.empty());
    }
}

// On an ordinary stage there is no hug to show: the meeting is a win, and the partner dies with it.
TEST_F(PlayerReversedTest, MeetingOnAnOrdinaryStageIsAWin) {
    play({"#######", "#P...R#", "#######"});
    hold({RIGHT});
    ASSERT_TRUE(stepUntil(level->runtime, [&] { return level->host.stage->won(); }));
    EXPECT_FALSE(level->partner->collidable);
    EXPECT_EQ(level->character->vecX(), 0);
    ASSERT_EQ(level->host.records.size(), 1u);
    EXPECT_TRUE(level->host.records[0].completed);
    level->runtime.advance(4000);
    EXPECT_EQ(level->host.restarts, 0);
    EXPECT_EQ(level->host.overlays, std::vector<std::string>{"end"});
}

} // namespace
} // namespace puffet
