/*
 * Tests the screen that pairs a column of worlds with a grid of level buttons, using a small pack
 * in place of the configured ones. SetUp puts the pack into the static Config::games, and TearDown
 * restores the old list. A test writes completions to the save and sets host.world before it
 * constructs the screen, because the buttons' states and the opening world are settled there.
 * Clicks, keys and time then drive it, and results are read from host.calls, the button states and
 * the grid's position.
 */
#include "puffet/menus/WorldAndLevel.h"

#include "FrontEndFixture.h"
#include "puffet/Config.h"

#include <set>

namespace {

using puffet::PuffetLevelButton;
using puffet::menus::WorldAndLevel;

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, SPACE = 32;

// Two worlds: twenty levels, then six.
class SmallPack : public zarn::LevelPack {
public:
    SmallPack() {
        for (int i = 0; i < 20; ++i)
            _worlds[0].levels.push_back("a" + std::to_string(i));
        for (int i = 0; i < 6; ++i)
            _worlds[1].levels.push_back("b" + std::to_string(i));
        _worlds[0].name = "THE FOREST";
        _worlds[1].name = "FROZEN WOODS";
    }
    std::string className() const override { return "puffet.levelpacks.QuendleFinal"; }
    const std::vector<zarn::WorldRecord>& worlds() const override { return _worlds; }
    // Everything beyond the list of worlds is absent, so the screen has to work without documents,
    // images or music.
    std::optional<std::string> document(std::string_view) const override { return std::nullopt; }
    std::shared_ptr<platform::BitmapData> image(std::string_view) const override { return nullptr; }
    std::optional<std::string> musicFile(std::string_view) const override { return std::nullopt; }

private:
    // Sized here because member initialisers run before the constructor body, which indexes both
    // worlds directly.
    std::vector<zarn::WorldRecord> _worlds = std::vector<zarn::WorldRecord>(2);
};

class WorldAndLevelTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        _savedGames = puffet::Config::games;
        // Holds a plain pointer to this fixture's own member, so the list must be replaced again
        // before the fixture is destroyed.
        puffet::Config::games = {&pack};
    }
    void TearDown() override {
        puffet::Config::games = _savedGames;
        FrontEndTest::TearDown();
    }
    // "o" open, "c" complete, "l" locked, "-" not shown, for each of the twenty level buttons.
    static std::string states(const WorldAndLevel& screen) {
        std::string out;
        // The order of the checks matters: a hidden button gives '-' whatever its lock, and a
        // locked one gives 'l' even if complete.
        for (const auto& button : screen.levelButtons)
            out += !button->visible ? '-' : button->locked() ? 'l' : button->complete() ? 'c' : 'o';
        return out;
    }

    SmallPack pack;

private:
    std::vector<const zarn::LevelPack*> _savedGames;
};

TEST_F(WorldAndLevelTest, FreshSaveShowsTheFirstWorldWithOnlyItsFirstLevelOpen) {
    auto screen = std::make_shared<WorldAndLevel>();
    EXPECT_EQ(host.returnTo, "");
    EXPECT_EQ(host.game, &pack);
    EXPECT_TRUE(screen->worldButtons[0]->visible);
    EXPECT_FALSE(screen->worldButtons[1]->visible);
    EXPECT_EQ(states(*screen), "olllllllllllllllllll");
    EXPECT_TRUE(screen->worldButtons[0]->isActive);
}

TEST_F(WorldAndLevelTest, CompletionsOpenTheNextLevelAndEarnSkips) {
    struct Case {
        std::initializer_list<int> complete;
        const char* expected;
    };
    // The number of open levels after the completed ones varies: two completions leave two open,
    // four leave three, but seventeen leave only one, with the last two still locked.
    for (const Case& c :
         {Case{{0, 1}, "ccoollllllllllllllll"}, Case{{0, 1, 2, 3}, "ccccooolllllllllllll"},
          Case{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "cccccccccccccccccoll"}}) {
        // Completions are kept in the save, so without this each case would also inherit those of
        // the case before.
        puffet::SaveKeyScheme::clearSave();
        complete(0, c.complete);
        auto screen = std::make_shared<WorldAndLevel>();
        EXPECT_EQ(states(*screen), c.expected);
    }
}

TEST_F(WorldAndLevelTest, NextWorldShowsOnceTheTwentiethLevelIsComplete) {
    // Index 19 alone is enough; the nineteen levels before it are not complete.
    complete(0, {19});
    auto screen = std::make_shared<WorldAndLevel>();
    EXPECT_TRUE(screen->worldButtons[1]->visible);
}

TEST_F(WorldAndLevelTest, OpenedAsLevelShowsTheWorldBeingPlayed) {
    complete(0, {19});
    complete(1, {0, 1, 2, 3, 4, 5});
    host.world = 1;
    auto screen = std::make_shared<WorldAndLevel>();
    EXPECT_EQ(screen->currentWorld, 1);
    EXPECT_TRUE(screen->worldButtons[1]->isActive);
    EXPECT_FALSE(screen->worldButtons[0]->isActive);
    // The grid has twenty buttons for any world, so a world of six levels hides the other
    // fourteen.
    EXPECT_EQ(states(*screen), "cccccc--------------");
}

TEST_F(WorldAndLevelTest, KeyCursorNeverChoosesALockedLevelOrOneTheWorldDoesNotShow) {
    complete(0, {19});
    complete(1, {0, 1, 2});
    host.world = 1;
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    std::set<std::string> reached;
    // The cursor is not reset between rounds, so each starts where the last one ended and can
    // reach other neighbours.
    for (int round = 0; round < 3; ++round)
        for (int key : {RIGHT, RIGHT, RIGHT, DOWN, DOWN, DOWN, DOWN, DOWN, LEFT, UP, RIGHT, DOWN, DOWN})
            press(key), reached.insert(screen->lastButton.lock()->funcRef);
    for (const std::string& name : reached) {
        // Passes over buttons that are not levels. For the rest, the digits after the five letters
        // of "level" index levelButtons.
        if (name.rfind("level", 0) != 0) continue;
        const auto& button = screen->levelButtons[std::stoul(name.substr(5))];
        EXPECT_TRUE(button->visible && !button->locked()) << name;
    }
    // Names count from 0, so level4 is the fifth button, two past the last completed one.
    EXPECT_TRUE(reached.contains("level4")) << "the open level after the completed ones";
}

TEST_F(WorldAndLevelTest, FirstLevelOfTheFirstWorldOpensTheIntro) {
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    click(*screen->levelButtons[0]);
    // The second click must add nothing: the screen acts on one choice only, unlike the title's
    // play button.
    click(*screen->levelButtons[0]);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu intro"});
}

TEST_F(WorldAndLevelTest, ChosenLevelSlidesAwayThenLoadsOnceHoweverOftenItIsClicked) {
    // Leaves level 2 open and level 1 complete, so the clicks below aim at levels that could be
    // played.
    complete(0, {0, 1});
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    click(*screen->levelButtons[2]);
    click(*screen->levelButtons[2]);
    // Another playable level and the back button are ignored as well, once a level has been
    // chosen.
    click(*screen->levelButtons[1]);
    click(*screen->back);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"log_beginGame", "prepareLevel 0 2"}))
        << "readied while the screen slides away";
    EXPECT_EQ(host.level, 2);
    // Loading waits for the slide to end, so loadLevel appears only after this step while
    // prepareLevel came with the click.
    runtime.advance(620);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"log_beginGame", "prepareLevel 0 2", "loadLevel 0 2"}));
    EXPECT_EQ(screen->numChildren(), 0) << "cleared before the level loads";
}

TEST_F(WorldAndLevelTest, LockedLevelTakesNoClickNorSpace) {
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    click(*screen->levelButtons[5]);
    EXPECT_TRUE(host.calls.empty());
    // The lock also turns off mouse input, besides the direct click above having no effect.
    EXPECT_FALSE(screen->levelButtons[5]->mouseEnabled);
}

TEST_F(WorldAndLevelTest, ChangingWorldSlidesTheGridAndSwapsItsLevelsHalfway) {
    complete(0, {19});
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    // Read only after the screen has come in, as the later comparisons need the grid's settled
    // place.
    const double rest = screen->levelGrid->y;
    click(*screen->worldButtons[1]);
    // The world buttons switch at the click, while currentWorld follows only at the swap, so the
    // two disagree for the first half of the slide.
    EXPECT_TRUE(screen->worldButtons[1]->isActive);
    EXPECT_FALSE(screen->worldButtons[0]->isActive);
    // Times since the click: at 300 ms the grid is leaving, at 620 the levels have been swapped,
    // and at 1240 it is back at rest.
    runtime.advance(300);
    EXPECT_LT(screen->levelGrid->y, rest) << "a higher world sends the grid up";
    EXPECT_EQ(screen->currentWorld, 0) << "a click now still plays the world shown before";
    runtime.advance(320);
    EXPECT_EQ(screen->currentWorld, 1);
    EXPECT_EQ(host.world, 1);
    EXPECT_EQ(states(*screen), "olllll--------------");
    runtime.advance(620);
    EXPECT_EQ(screen->levelGrid->y, rest);
    click(*screen->worldButtons[1]);
    runtime.advance(100);
    EXPECT_EQ(screen->levelGrid->y, rest) << "the shown world's own button changes nothing";
}

TEST_F(WorldAndLevelTest, BackAndDGoToTheTitle) {
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    // D reaches the host as escapeKey, while the back button itself asks for the title, hence two
    // different calls.
    press(68);
    click(*screen->back);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"escapeKey", "showMenu start"}));
    EXPECT_EQ(puffet::PuffetMenu::animDir, puffet::SlideDirection::LEFT);
}

TEST_F(WorldAndLevelTest, LayoutKeepsEveryGroupOnTheirHalvesOfTheStage) {
    auto screen = std::make_shared<WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    const platform::Rectangle worlds = screen->worldColumn->getBounds(nullptr);
    const platform::Rectangle levels = screen->levelGrid->getBounds(nullptr);
    const platform::Rectangle back = screen->backGroup->getBounds(nullptr);
    EXPECT_GE(worlds.x, 0);
    // 640 is half of the 1280 stage: worlds stay left of it and levels right of it.
    EXPECT_LE(worlds.right(), 640);
    EXPECT_GE(levels.x, 640);
    EXPECT_LE(levels.right(), 1280);
    EXPECT_GE(levels.y, 0);
    EXPECT_LE(levels.bottom(), 720);
    EXPECT_EQ(back.x, 32);
    EXPECT_EQ(back.y, 32);
}

} // namespace

namespace {

TEST_F(WorldAndLevelTest, EveryGroupStaysOnScreenAtOtherStageSizes) {
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{1280, 800}}) {
        platform::Runtime sized(platform::RuntimeOptions{.width = width, .height = height});
        auto screen = std::make_shared<WorldAndLevel>();
        sized.stage->addChild(screen);
        for (const auto& group : {screen->backGroup, screen->worldColumn, screen->levelGrid}) {
            const platform::Rectangle r = group->getBounds(nullptr);
            EXPECT_GE(r.x, 0) << width << "x" << height;
            EXPECT_GE(r.y, 0) << width << "x" << height;
            EXPECT_LE(r.right(), width) << width << "x" << height;
            EXPECT_LE(r.bottom(), height) << width << "x" << height;
        }
        EXPECT_GE(screen->levelGrid->getBounds(nullptr).x, width / 2.0);
        // Takes the screen down before `sized`, whose stage holds it, is destroyed at the end of
        // the pass.
        screen->clear();
    }
}

} // namespace
