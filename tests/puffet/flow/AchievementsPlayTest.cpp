/*
 * Runs the real game without a window and checks which achievement flags reach the save store, and
 * when. Levels are won by recorded key presses, or their progress is written straight into the
 * store, and the flags are then read back through SaveKeyScheme or SaveFile. A test calls
 * startGame before it opens a level or screen, then advances the runtime's clock by hand to let
 * cards, fades and menus finish. One test builds the game anew in a child process to show that a
 * find survives a restart.
 */
#include "media/SaveFile.h"
#include "puffet/Achievements.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/cutscenes/Ending.h"
#include "puffet/cutscenes/EndingSecret.h"
#include "puffet/menus/End.h"
#include "puffet/menus/Extras.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/triggers/AchievementTrigger.h"
#include "support/AsciiMap.h"
#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"
#include "support/RecordedSolution.h"

// Achievements as the running game earns and keeps them: won levels, whole worlds, hidden items found
// in a level and offered as skins after a restart, and the ending they choose.
namespace {

using namespace puffet;
using zarn::media::SaveFile;

// Key code of the right arrow, held down by the hidden item test to slide the character over the
// nest.
constexpr int RIGHT = 39;

class AchievementsPlayTest : public HeadlessGame {
protected:
    // Demo mode and the sprite names are statics that outlive the fixture. A test that changed
    // them would otherwise hand its values to the next test in the same process.
    void TearDown() override {
        Config::demoMode = false;
        HeadlessGame::TearDown();
        LevelHost::playerSpriteNames = {"puffet", "vaviz"};
    }
    void startGame() {
        game->start();
        play(200);
    }
    // World 1's first level from its start card to its end panel, won by its recorded solution.
    void winFirstLevel() {
        game->loadLevel(Config::games.front(), 0, 0);
        // The start card holds the level first, so the recorded keys wait four seconds. The five
        // seconds after them leave time for the last move and for the end panel to appear.
        runtime.advance(4000);
        pressRecordedSolution(runtime, "world1_level01");
        runtime.advance(5000);
        ASSERT_NE(panel<overlays::LevelEnd>(), nullptr) << "the recorded solution wins";
    }
};

TEST_F(AchievementsPlayTest, ALevelWonWithoutATurnStoresItsAchievement) {
    startGame();
    ASSERT_FALSE(SaveKeyScheme::isSet("FINISH_A_PUZZLE_WITHOUT_ROTATING"));
    winFirstLevel();
    // The check before the win asks by the upper-case name, while this one reads the store's
    // lower-case key directly. It therefore pins the stored spelling and the stored type, a bool,
    // too.
    EXPECT_EQ(SaveFile::read("finish_a_puzzle_without_rotating"), SaveFile::Value(true));
    EXPECT_FALSE(SaveKeyScheme::isSet("COMPLETED_WORLD_1")) << "one level of twenty";
}

TEST_F(AchievementsPlayTest, TheLastOfAWorldsTwentyLevelsStoresTheWorldsAchievementAsThePlayerGoesOn) {
    startGame();
    // Starts at 1, so levels 1 to 19 are marked complete and level 0 is left for winFirstLevel to
    // supply as the twentieth.
    for (int level = 1; level < SaveKeyScheme::LEVELS_PER_WORLD; ++level)
        SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 0, level, SaveKeyScheme::COMPLETE);
    winFirstLevel();
    EXPECT_FALSE(SaveKeyScheme::isSet("COMPLETED_WORLD_1")) << "the level counts once the player goes on";
    // Leaving the end panel is the step that counts the level, so the world's flag is expected
    // only after this call and its fade.
    panel<overlays::LevelEnd>()->playOut();
    runtime.advance(700);
    EXPECT_TRUE(SaveKeyScheme::isSet("COMPLETED_WORLD_1"));
    EXPECT_FALSE(SaveKeyScheme::isSet("COMPLETED_WORLD_2"));
}

// 0 #######
// 1 #P.1..#   the character slides right over world 1's nest
// 2 #######
const std::string HIDDEN_ITEM_ROOM =
    asciiMap({"#######", "#P.1..#", "#######"}, {{'#', "puffet.blocks.Wall"},
                                                 {'P', "puffet.players.Player"},
                                                 {'1', "puffet.triggers.AchievementTrigger1"}});

// Finds the first achievement trigger among the stage's bodies, or null if there is no stage or no
// such body. The loop runs over a temporary list, so the returned pointer is borrowed and holds
// good only while the stage keeps the body.
triggers::AchievementTrigger* nestIn(const PuffetStage* stage) {
    for (const auto& body : stage ? stage->objArray : zarn::BodyList{})
        if (auto* nest = dynamic_cast<triggers::AchievementTrigger*>(body.get())) return nest;
    return nullptr;
}

TEST_F(AchievementsPlayTest, AHiddenItemIsStoredAtTheTouchAndAfterARestartIsGoneAndOffersItsSkin) {
    startGame();
    game->showLevelFromXML(HIDDEN_ITEM_ROOM, "hidden_item_room", "tmx");
    runtime.advance(4000);
    auto* nest = nestIn(game->stage());
    ASSERT_TRUE(nest && nest->display->visible);
    runtime.injectKeyDown(RIGHT);
    // Steps until the nest has lost its affectors, which marks the touch. The limit of 120 frames
    // turns a missed nest into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 120 && !nest->affectors.empty(); ++frame)
        runtime.step();
    runtime.injectKeyUp(RIGHT);
    ASSERT_TRUE(nest->affectors.empty()) << "the character took the nest";
    EXPECT_FALSE(nest->isDead) << "its fade has only begun";
    runtime.step();
    // Leaving now means the fade never runs to its end in this level, so the flag checked below
    // must have been stored at the touch itself.
    game->showMenu("start"); // the level torn down before the fade ends
    runtime.advance(500);
    EXPECT_TRUE(SaveKeyScheme::isSet("HIDDEN_ITEMS_WORLD_1"));

    // A second run of the game, in a process of its own, knows of the find only by the store's file.
    SaveFile::finishWriting();
    const int restarted = inChildProcess([&] {
        // The child begins with this process's game and loaded store. Both are dropped before the
        // new Main is built, otherwise the find could be known from memory and the file would
        // prove nothing.
        runtime.stage->removeChild(*game);
        game.reset();
        SaveFile::so.reset();
        LevelHost::playerSpriteNames = {"puffet", "vaviz"};
        game = std::make_shared<Main>(runtime);
        runtime.stage->addChild(game);
        startGame();
        game->showLevelFromXML(HIDDEN_ITEM_ROOM, "hidden_item_room", "tmx");
        runtime.advance(4000);
        const auto* again = nestIn(game->stage());
        // The returned number tells the parent which check failed. Besides the two named in its
        // message, 3 means that the picture of the Extras screen could not be written.
        if (!again || again->display->visible || again->collidable) return 1;
        game->showMenu("extras");
        runtime.advance(2000);
        // One item was found, so exactly one of these two skins may be on offer. Looking for the
        // third as well catches a screen that simply offers everything.
        const bool offered = findButton(*game, "setSkin2") && !findButton(*game, "setSkin3");
        if (!runtime.renderToPNG(framePath("achievements", "extras_with_the_8bit_skin"))) return 3;
        return offered ? 0 : 2;
    });
    EXPECT_EQ(restarted, 0) << "1: the nest shows again, 2: Extras offers the wrong skins";
}

TEST_F(AchievementsPlayTest, TheEndOpensTheSecretEndingOnlyWhenEveryWorldsHiddenItemsAreFound) {
    startGame();
    // Stops one short of the list's end, so with five worlds it writes indexes 0 to 3. The fifth
    // is written after the ordinary ending has been seen.
    for (size_t world = 0; world + 1 < Achievements::HIDDEN_ITEMS_WORLDS.size(); ++world)
        SaveFile::write(Achievements::HIDDEN_ITEMS_WORLDS[world].id, true);
    game->showMenu("end");
    EXPECT_NE(shown<cutscenes::Ending>(), nullptr) << "four worlds of five";
    SaveFile::write(Achievements::HIDDEN_ITEMS_WORLD_5.id, true);
    game->showMenu("end");
    EXPECT_NE(shown<cutscenes::EndingSecret>(), nullptr);
}

TEST_F(AchievementsPlayTest, TheDemosEndScreenTimesTheRunSinceTheDemoRestarted) {
    Config::demoMode = true;
    startGame();
    // This wait makes a wrong starting point visible: counted from start-up, the 65 and 12 seconds
    // would read about 1:17 instead of 0:12.
    runtime.advance(65000); // a minute on the title before anyone plays
    game->showMenu("world");
    ASSERT_NE(game->stage(), nullptr) << "the demo restarts at its first level";
    runtime.advance(12000);
    game->showMenu("end");
    auto* end = shown<menus::End>();
    ASSERT_NE(end, nullptr);
    // rfind with position 0 succeeds only for a match at the very start, so this tests the prefix
    // and leaves the fraction of a second open.
    EXPECT_EQ(end->tf_end->text.rfind("Time: 0:12.", 0), 0u) << end->tf_end->text;
}

} // namespace
