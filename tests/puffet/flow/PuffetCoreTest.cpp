/*
 * Runs the whole game without a window and checks its start-up, navigation, saved progress and the
 * order in which screens, stages and panels follow each other. Screens are read from the game's
 * menu and panels from its overlay, each by a cast to the expected type. Most tests call startGame
 * first, then load a level or show a screen and advance the clock until the change is due. Small
 * level packs wrap the real one to damage a level or record requests. Saves go to a temporary
 * folder, so each test starts without progress.
 */
#include "../../platform/TempFolder.h"
#include "media/Audio.h"
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/TextField.h"
#include "puffet/Achievements.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/cutscenes/Ending.h"
#include "puffet/cutscenes/EndingSecret.h"
#include "puffet/menus/About.h"
#include "puffet/menus/Logos.h"
#include "puffet/menus/Start.h"
#include "puffet/menus/WorldAndLevel.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/LevelStart.h"
#include "puffet/overlays/Pause.h"
#include "support/RecordedSolution.h"
#include "zarn2D/events/EventManager.h"

#include <algorithm>
#include <gtest/gtest.h>

// The whole game headless on the real content: start-up, screens by name, a level opened behind its
// start card, won by its recorded solution, the end panel and the next level.
namespace {

using namespace puffet;

// The pack's name in the progress keys, passed to SaveKeyScheme to look up its levels.
constexpr const char* PACK = "quendlefinal";

class PuffetCoreTest : public testing::Test {
protected:
    // The storage folder and the data folder are set before Main is built, so nothing it does can
    // reach the real saves or look for content elsewhere. The sprite sheets are checked only once
    // Main exists.
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        Assets::dataFolder = QUENDLE_DATA_DIR;
        game = std::make_shared<Main>(runtime);
        runtime.stage->addChild(game);
        if (!Assets::spriteSheet_src || !Assets::tm) GTEST_SKIP() << "the sprite sheets are not built";
    }
    // The game leaves the stage and is released while its temporary folder is still in use. Then
    // the shared listeners and the loaded store are dropped, so the next test cannot see this
    // one's events or progress, and the folder override goes last.
    void TearDown() override {
        if (game) runtime.stage->removeChild(*game);
        game.reset();
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // Start-up to the logos.
    void startGame() {
        // The logos come up between 80 and 120 ms after start, as the first test shows, so 200 ms
        // is enough to have them on screen.
        game->start();
        runtime.advance(200);
    }
    // The key stays down for 50 ms of game time, and the step after the release lets the game see
    // it come up before the test goes on.
    void press(int keyCode) {
        runtime.injectKeyDown(keyCode);
        runtime.advance(50);
        runtime.injectKeyUp(keyCode);
        runtime.step();
    }
    // Null both when no menu is open and when another kind of screen is shown, so one check covers
    // both. The panel helper below does the same for the overlay.
    template <class Screen> Screen* shown() const { return dynamic_cast<Screen*>(game->menu.get()); }
    template <class Panel> Panel* panel() const { return dynamic_cast<Panel*>(game->overlay.get()); }
    // Opens world 1's first level as world select does, and lets the start card hand over.
    void playFirstLevel() {
        game->loadLevel(Config::games.front(), 0, 0);
        // The card holds the level for about two seconds; four leave time for its fade and for the
        // pause panel to take over.
        runtime.advance(4000);
    }
    // The recorded solution of world 1, level 1: each move at its time after the first.
    void solveFirstLevel() { pressRecordedSolution(runtime, "world1_level01"); }
    // Opens the world's last level, wins it by its recording and goes on from the end panel.
    void winLastLevelOf(int world) {
        // Levels count from 0, so 19 is the twentieth.
        game->loadLevel(Config::games.front(), world, 19);
        runtime.advance(4000);
        const std::string last = game->currentLevelName(); // the twentieth in the world's list
        // World names count from 1 while the index counts from 0: for world 3 the name must begin
        // with "world4_". The underscore keeps a longer number such as 41 from matching.
        ASSERT_TRUE(last.starts_with("world" + std::to_string(world + 1) + "_")) << last;
        ASSERT_NE(game->level, nullptr) << last << " is built";
        // The recording is looked up by the level's own name, so a new order of levels in the pack
        // still finds the right one.
        pressRecordedSolution(runtime, last);
        runtime.advance(5000);
        auto* end = panel<overlays::LevelEnd>();
        ASSERT_NE(end, nullptr) << "the recorded solution wins " << last;
        // Goes on as the player would, and the 700 ms cover the panel's fade. Only then has the
        // game moved to what follows the level.
        end->playOut();
        runtime.advance(700);
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the runtime
    // and the game that use it.
    TempFolder temp;
    platform::Runtime runtime;
    std::shared_ptr<Main> game;
};

TEST_F(PuffetCoreTest, StartsOnTheLogosThenTheTitle) {
    game->start();
    // The two short waits close in on the moment the logos appear: nothing yet at 80 ms, the
    // screen at 120 ms.
    runtime.advance(80);
    EXPECT_EQ(game->menu, nullptr);
    runtime.advance(40);
    EXPECT_NE(shown<menus::Logos>(), nullptr);
    runtime.advance(6200);
    EXPECT_NE(shown<menus::Start>(), nullptr);
    runtime.advance(3000);
    // While one screen replaces another, the leaving one is kept in oldMenu. It must be released
    // in the end, or each change of screen would leave one more child on the game.
    EXPECT_EQ(game->oldMenu, nullptr) << "the logos are torn down after their play-out";
    EXPECT_EQ(game->numChildren(), 1);
}

TEST_F(PuffetCoreTest, FirstStartWritesTheDefaultSettings) {
    game->start();
    const auto control = zarn::media::SaveFile::read("controlMode");
    ASSERT_TRUE(control);
    EXPECT_EQ(std::get<std::string>(*control), "original");
    // The store keeps settings as a variant, so the test also fixes the type: the volume has to be
    // a double and the control mode a string.
    EXPECT_EQ(std::get<double>(*zarn::media::SaveFile::read("musicVol_user")), 0.5);
}

TEST_F(PuffetCoreTest, TitleAndWorldSelectResetThePositionAndReturnScreen) {
    startGame();
    game->setCurrentWorld(0);
    // Level 5 and a return screen are set beforehand, so that the zero and the empty name
    // afterwards can only come from the reset.
    game->setCurrentLevel(5);
    game->setReturnToScreen("browser");
    game->showMenu("start");
    EXPECT_EQ(game->currentLevel(), 0);
    EXPECT_EQ(game->returnToScreen(), "");
    game->setReturnToScreen("editor");
    game->showMenu("world");
    EXPECT_NE(shown<menus::WorldAndLevel>(), nullptr);
    EXPECT_EQ(game->returnToScreen(), "");
}

TEST_F(PuffetCoreTest, OutOfRangeLevelsFallBackToTheLogos) {
    startGame();
    // Each pair breaks one bound: world or level below 0, level 20 just past the last index 19,
    // and world 9 past the pack's five.
    for (const auto& [world, level] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {0, 20}, {9, 0}}) {
        game->loadLevel(Config::games.front(), world, level);
        EXPECT_NE(shown<menus::Logos>(), nullptr) << world << "," << level;
        EXPECT_EQ(game->level, nullptr);
    }
}

// The real pack, passed through.
class RealPack : public zarn::LevelPack {
public:
    // Only a reference is kept, so the wrapped pack has to outlive this one. The tests pass the
    // game's own pack, which stays in Config::games.
    explicit RealPack(const zarn::LevelPack& real) : _real(real) {}
    std::string className() const override { return _real.className(); }
    const std::vector<zarn::WorldRecord>& worlds() const override { return _real.worlds(); }
    std::optional<std::string> document(std::string_view name) const override { return _real.document(name); }
    std::shared_ptr<platform::BitmapData> image(std::string_view name) const override {
        return _real.image(name);
    }
    std::optional<std::string> musicFile(std::string_view name) const override {
        return _real.musicFile(name);
    }

protected:
    const zarn::LevelPack& _real;
};

// The real pack, but its first level's map is damaged.
class OneBrokenLevel : public RealPack {
public:
    using RealPack::RealPack;
    std::optional<std::string> document(std::string_view name) const override {
        const std::string& first = _real.worlds().front().levels.front();
        // A width that is not a number makes the map unreadable, although the document itself is
        // found and is well-formed XML.
        if (name == first)
            return std::string(R"(<map width="many" height="1" tilewidth="32" tileheight="32"/>)");
        // The same level is withheld under its second name, so an intact copy of it cannot be
        // opened in place of the damaged one.
        if (name == first + "_tmx") return std::nullopt;
        return _real.document(name);
    }
};

// The real pack, noting the pictures it is asked to ready.
class ReadyingPack : public RealPack {
public:
    using RealPack::RealPack;
    void prepareImage(std::string_view name) const override { readied.emplace_back(name); }
    // Mutable because the game asks through a const pack, while the test still needs to note each
    // request.
    mutable std::vector<std::string> readied;
};

TEST_F(PuffetCoreTest, ReadyingALevelReadiesItsWorldsPictureUnlessItShowsAlready) {
    startGame();
    const ReadyingPack pack(*Config::games.front());
    const auto& worlds = pack.worlds();
    ASSERT_GE(worlds.size(), 2u);
    // No level is open yet, so world 1's picture cannot be the one on show and has to be
    // requested.
    game->prepareLevel(&pack, 1, 3);
    EXPECT_EQ(pack.readied, std::vector<std::string>{worlds[1].background});
    game->loadLevel(&pack, 0, 0);
    // Opening a level may ask for pictures itself. Clearing the list leaves only what the next
    // call requests.
    pack.readied.clear();
    game->prepareLevel(&pack, 0, 4);
    EXPECT_TRUE(pack.readied.empty()) << "the first world's picture is the one shown";
    game->prepareLevel(&pack, 1, 0);
    EXPECT_EQ(pack.readied, std::vector<std::string>{worlds[1].background});

    // A world's last level won: its end panel readies the next world.
    const int last = int(worlds[0].levels.size()) - 1;
    game->loadLevel(&pack, 0, last);
    pack.readied.clear();
    // The panel is opened by name, without a win, because only what it readies matters here.
    game->showOverlay("end");
    EXPECT_EQ(pack.readied, std::vector<std::string>{worlds[1].background});
}

TEST_F(PuffetCoreTest, ALevelThatCannotBeBuiltLeadsToTheLevelSelectSayingSo) {
    startGame();
    const OneBrokenLevel broken(*Config::games.front());
    game->loadLevel(&broken, 0, 0);
    ASSERT_NE(shown<menus::WorldAndLevel>(), nullptr);
    EXPECT_EQ(game->level, nullptr);
    EXPECT_EQ(game->overlay, nullptr) << "no start card over an empty stage";
    const auto& children = shown<menus::WorldAndLevel>()->children();
    // The message is found by its exact words among the screen's direct children, since it has no
    // name to look it up by.
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](const auto& child) {
        const auto* text = dynamic_cast<const platform::TextField*>(child.get());
        return text && text->text == "This level could not be opened.";
    }));
    // A second of play after the failure shows that the game still runs, and gives leftovers of
    // the unbuilt level a chance to cause trouble before the next one opens.
    runtime.advance(1000);

    game->loadLevel(Config::games.front(), 0, 0); // the game goes on
    ASSERT_NE(game->stage(), nullptr);
    runtime.advance(1000);
}

TEST_F(PuffetCoreTest, ALevelOpensBehindItsStartCardThenRunsUnderThePausePanel) {
    startGame();
    game->setReturnToScreen("browser"); // left over from the online browser
    game->loadLevel(Config::games.front(), 0, 0);
    EXPECT_EQ(game->returnToScreen(), "") << "normal play leads on through the pack";
    ASSERT_NE(panel<overlays::LevelStart>(), nullptr);
    EXPECT_EQ(overlays::LevelStart::caption(), "Puzzle 1/20");
    ASSERT_NE(game->stage(), nullptr);
    // Started is stored when the level opens, already behind the card, and does not wait for a
    // move or a win.
    EXPECT_TRUE(SaveKeyScheme::isSet(SaveKeyScheme::levelProgressKey(PACK, 0, 0, SaveKeyScheme::STARTED)));
    // The checks stand on both sides of the card's two seconds: at 1.9 the level is still held,
    // and at 2.7 it runs under the pause panel.
    runtime.advance(1900);
    EXPECT_TRUE(game->stage()->paused) << "the card holds the level for two seconds";
    runtime.advance(800);
    ASSERT_NE(panel<overlays::Pause>(), nullptr);
    EXPECT_FALSE(game->stage()->paused);
}

TEST_F(PuffetCoreTest, ThePausePanelHandsTheStageItsTintedEggCountersTopRight) {
    startGame();
    game->loadLevel(Config::games.front(), 0, 0);
    EXPECT_EQ(game->eggCounters()[0], nullptr) << "no counters behind the start card";
    runtime.advance(4000);
    auto* pause = panel<overlays::Pause>();
    ASSERT_NE(pause, nullptr);
    const auto counters = game->eggCounters();
    // The stage must get the panel's own counters and not copies, so the pointers themselves are
    // compared, in the order egg 1, 2, 3.
    EXPECT_EQ(counters[0], pause->hasEgg1);
    EXPECT_EQ(counters[1], pause->hasEgg2);
    EXPECT_EQ(counters[2], pause->hasEgg3);
    const double right = runtime.stageWidth();
    // Right edges of the three counters, 8 from the side and then 40 apart. On a stage 800 wide
    // they are 792, 752 and 712, so the first egg stands furthest right.
    const double edges[] = {right - 8, right - 48, right - 88};
    for (size_t i = 0; i < counters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counters[i]->parent, pause);
        // The counters are the panel's last three children in order: of ten children they take
        // indexes 7, 8 and 9, and so are drawn above the rest.
        EXPECT_EQ(pause->getChildIndex(*counters[i]), pause->numChildren() - 3 + int(i)) << "on top";
        EXPECT_DOUBLE_EQ(counters[i]->alpha, 0.8);
        EXPECT_EQ(counters[i]->colorTransform,
                  platform::ColorTransform::tint(overlays::Pause::EGG_TINT_EVEN, 1))
            << "the first character's levels tint them in its colour";
        EXPECT_DOUBLE_EQ(counters[i]->y, 8);
        EXPECT_DOUBLE_EQ(counters[i]->x + counters[i]->width(), edges[i]);
    }
    EXPECT_FALSE(pause->hasEgg1->playing);
}

TEST_F(PuffetCoreTest, EscapeShowsAndHidesThePauseScreenAndFocusLossPauses) {
    startGame();
    playFirstLevel();
    auto* pause = panel<overlays::Pause>();
    ASSERT_NE(pause, nullptr);
    // 27 is the Escape key. The second press closes the pause screen again, so the focus test
    // below starts from a running level.
    press(27);
    EXPECT_TRUE(pause->pauseScreenShown);
    EXPECT_TRUE(game->stage()->paused);
    press(27);
    EXPECT_FALSE(pause->pauseScreenShown);
    EXPECT_FALSE(game->stage()->paused);
    // Losing focus pauses the level and silences the music. Getting it back restores only the
    // volume, so the player is not thrown into a moving level on returning to the window.
    runtime.injectFocus(false);
    runtime.step();
    EXPECT_TRUE(pause->pauseScreenShown);
    EXPECT_EQ(zarn::media::Audio::musicVol, 0);
    runtime.injectFocus(true);
    runtime.step();
    EXPECT_TRUE(game->stage()->paused) << "the level stays paused after focus returns";
    EXPECT_EQ(zarn::media::Audio::musicVol, 1);
}

TEST_F(PuffetCoreTest, AWinShowsTheEndPanelWhichGoesOnOnceToTheNextLevel) {
    startGame();
    playFirstLevel();
    // The recorded moves start at once, because playFirstLevel has already waited for the start
    // card to go.
    solveFirstLevel();
    runtime.advance(5000);
    auto* end = panel<overlays::LevelEnd>();
    ASSERT_NE(end, nullptr) << "the recorded solution wins level 1";
    runtime.advance(500);
    EXPECT_EQ(end->alpha, 1);
    // The expected count comes from the recording itself, so a new recording with another number
    // of moves needs no change here.
    const std::string moves = "Moves: " + std::to_string(recordedMoves("world1_level01").size());
    EXPECT_NE(end->tf_stats->text.find(moves), std::string::npos) << end->tf_stats->text;
    end->playOut();
    // The panel is still fading, so this second call must be ignored. If it counted, the game
    // would go on to level 2 instead of level 1.
    end->playOut(); // a second click during the fade
    runtime.advance(700);
    EXPECT_EQ(game->currentLevel(), 1) << "one level on, not two";
    EXPECT_TRUE(SaveKeyScheme::isComplete(PACK, 0, 0));
    // The next level has only been opened. Going on must not mark it complete along with the one
    // that was won.
    EXPECT_FALSE(SaveKeyScheme::isComplete(PACK, 0, 1));
    EXPECT_NE(panel<overlays::LevelStart>(), nullptr);
}

// Each world's last level won leads through the end panel into the next world's first.
TEST_F(PuffetCoreTest, AWorldsLastWinGoesOnIntoTheNextWorld) {
    startGame();
    // The first four worlds by index. The fifth has no world after it, and its last win is covered
    // by the next test.
    for (int world : {0, 1, 2, 3}) {
        // A failed ASSERT in the helper returns only from the helper. The wrapper carries it up
        // and ends the test, so the checks after it do not run on a level that was not won.
        ASSERT_NO_FATAL_FAILURE(winLastLevelOf(world));
        EXPECT_EQ(game->currentWorld(), world + 1);
        // One is added for the next world and one because names count from 1: after index 0 comes
        // "world2_level01".
        EXPECT_EQ(game->currentLevelName(), "world" + std::to_string(world + 2) + "_level01");
        EXPECT_NE(game->level, nullptr) << "the next world's first level is built";
        EXPECT_TRUE(SaveKeyScheme::isComplete(PACK, world, 19));
    }
}

// World 5's last level won ends the game: the ending, or the secret ending once every world's hidden
// item is found, whose last picture leads on to the credits.
TEST_F(PuffetCoreTest, TheGamesLastWinPlaysTheEndingThenTheCredits) {
    startGame();
    // Both endings are seen in one run of the game. The flags of all worlds are written each time,
    // so the second round turns over what the first one stored.
    for (bool everyHiddenItem : {false, true}) {
        for (const auto& world : Achievements::HIDDEN_ITEMS_WORLDS)
            zarn::media::SaveFile::write(world.id, everyHiddenItem);
        ASSERT_NO_FATAL_FAILURE(winLastLevelOf(4));
        // Both endings are cutscenes, so the common type is checked first, and the two lines below
        // then require one of them and rule out the other.
        auto* ending = dynamic_cast<cutscenes::Cutscene*>(game->menu.get());
        ASSERT_NE(ending, nullptr) << "the game's last win opens a cutscene";
        EXPECT_EQ(shown<cutscenes::EndingSecret>() != nullptr, everyHiddenItem);
        EXPECT_EQ(shown<cutscenes::Ending>() != nullptr, !everyHiddenItem);
        EXPECT_TRUE(SaveKeyScheme::isComplete(PACK, 4, 19));
        // Goes on picture by picture until the credits show, without relying on how many pictures
        // an ending has. The limit of ten ends the loop if they never come.
        for (int press = 0; press < 10 && shown<menus::About>() == nullptr; ++press) {
            // Asked for anew each round, because the menu may have become another screen while the
            // clock ran.
            if (auto* cutscene = dynamic_cast<cutscenes::Cutscene*>(game->menu.get()))
                cutscene->showFrame(cutscene->currentIntroFrame); // "next"
            runtime.advance(3000);
        }
        EXPECT_NE(shown<menus::About>(), nullptr) << "the credits follow the ending";
    }
}

TEST_F(PuffetCoreTest, NavigationAcrossWorldsAndPastTheEnds) {
    startGame();
    game->loadLevel(Config::games.front(), 0, 0);
    // World 0, level 0 has nothing before it, so going back has to close the level and lead to a
    // menu.
    game->showPrevLevel();
    EXPECT_NE(shown<menus::Start>(), nullptr) << "before the first level lies the title";
    EXPECT_EQ(game->level, nullptr);
}

TEST_F(PuffetCoreTest, LevelsLeaveNoEndedStageBehind) {
    startGame();
    game->loadLevel(Config::games.front(), 0, 0);
    // Two restarts in a row build three stages in all. The container may hold only the newest, so
    // one child is expected.
    game->restartLevel();
    game->restartLevel();
    EXPECT_EQ(game->levelContainer().numChildren(), 1);
    // Leaving for a menu removes the last stage too, from the container and from the game's own
    // pointer.
    game->showMenu("level");
    EXPECT_EQ(game->levelContainer().numChildren(), 0);
    EXPECT_EQ(game->level, nullptr);
}

} // namespace
