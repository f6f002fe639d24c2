/*
 * Opens the game's menus, pause screen and level-end panel in a headless run and measures their
 * buttons against the stage. The tests share one path: set a window size, open a screen, let game
 * time pass, then hand the screen to a common check that walks its display tree. The last test
 * changes the size while the screen is already open. Settings such as the demo switch and the
 * store client are static, so the fixture puts them back after each test.
 */
#include "../../platform/TempFolder.h"
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Achievements.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/Main.h"
#include "puffet/Social.h"
#include "puffet/StageSizeManager.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/Pause.h"
#include "support/HeadlessGame.h"
#include "ui/MenuButton.h"
#include "zarn2D/events/EventManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every screen and panel at every window shape from 800 x 600 to 3840 x 2160 and 4:3 to 21:9: each
// button the player can see lies inside the window, and the keyboard focus is on a visible button from
// the first frame. QUENDLE_LAYOUT_SHOTS=<folder> writes each screen as a PNG to look at.
namespace {

using namespace puffet;

struct WindowSize {
    int width, height;
};
// The ratios run from 4:3 (800 x 600, about 1.33) to 2.4 (1200 x 500), which is also the lowest
// window in the list.
constexpr WindowSize SIZES[] = {{800, 600},   {1024, 768},  {1366, 768}, {1920, 1080},
                                {2560, 1080}, {3840, 2160}, {1200, 500}};
// Names for showMenu(), reused in failure messages and picture names. The "end" menu is absent
// because its own test first starts the game and switches on demo mode.
constexpr const char* MENUS[] = {"start", "world", "settings", "extras", "credits", "intro"};

// Walks from the node up to the root, so one invisible or fully transparent ancestor is enough to
// hide it. An alpha of 0.01 still counts as shown, and position plays no part.
bool shownOnScreen(const platform::DisplayObject& node) {
    for (const platform::DisplayObject* at = &node; at; at = at->parent)
        if (!at->visible || at->alpha <= 0) return false;
    return true;
}

// Depth-first search that skips a whole branch once a node is invisible. It tests neither alpha
// nor the ancestors of the starting node, so callers still filter with shownOnScreen(). The
// pointers do not own the buttons and hold only while the tree stays as it is.
void collectButtons(const platform::DisplayObject& node, std::vector<const zarn::ui::MenuButton*>& out) {
    if (!node.visible) return;
    if (const auto* button = dynamic_cast<const zarn::ui::MenuButton*>(&node)) out.push_back(button);
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&node))
        for (const auto& child : sprite->children())
            collectButtons(*child, out);
}

class ScreenLayoutTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        Config::unlockAll = true; // every world and level button shows
    }
    // Runs even when an ASSERT has ended the test body early, so an aborted test cannot leave demo
    // mode or a store client behind for the next one.
    void TearDown() override {
        Config::unlockAll = false;
        Config::demoMode = false;
        Achievements::steamInstance = nullptr;
        HeadlessGame::TearDown();
    }

    // Every visible button of `screen` inside the stage, and the focus on one of them.
    void expectWholeAndFocused(zarn::ui::Menu& screen, const std::string& what) {
        // Read on each call, after the caller's resize, so the limits follow the current window.
        const double W = StageSizeManager::width(), H = StageSizeManager::height();
        std::vector<const zarn::ui::MenuButton*> buttons;
        collectButtons(screen, buttons);
        // With no buttons the loop below would check nothing and the screen would pass.
        EXPECT_FALSE(buttons.empty()) << what;
        for (const auto* button : buttons) {
            if (!shownOnScreen(*button)) continue;
            // Bounds are taken relative to the stage, the same space as W and H, however deeply
            // the button is nested.
            const platform::Rectangle r = button->getBounds(runtime.stage.get());
            // Half a unit of slack on each side: in a stage 800 wide, a right edge at 800.5 passes
            // and one at 800.6 fails.
            EXPECT_TRUE(r.x >= -0.5 && r.y >= -0.5 && r.right() <= W + 0.5 && r.bottom() <= H + 0.5)
                << what << ": button \"" << button->funcRef << "\" at " << r.x << "," << r.y << " " << r.width
                << "x" << r.height << " is not inside " << W << "x" << H;
        }
        auto focused = screen.focusedButton();
        // This ASSERT leaves only the helper, before the null pointer is used and before a picture
        // is written. The calling test carries on.
        ASSERT_NE(focused, nullptr) << what << ": no focus";
        EXPECT_TRUE(shownOnScreen(*focused)) << what << ": the focus is on a hidden button";
        EXPECT_FALSE(focused->filters.empty()) << what << ": the focus does not show";
        if (const char* folder = std::getenv("QUENDLE_LAYOUT_SHOTS")) {
            std::filesystem::create_directories(folder);
            runtime.renderToPNG(std::string(folder) + "/" + what + ".png");
        }
    }
    // Gives for example "pause-800x600", which serves both as the failure label and as the
    // picture's file name.
    std::string name(const char* screen, WindowSize size) const {
        return std::string(screen) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    }
};

TEST_F(ScreenLayoutTest, EveryMenuIsWholeAndFocusedAtEveryWindowShape) {
    for (WindowSize size : SIZES) {
        // The resize comes before showMenu(), so the menu is opened at this size rather than
        // adapted to it afterwards.
        runtime.setWindowSize(size.width, size.height);
        for (const char* menu : MENUS) {
            game->showMenu(menu);
            // One step only: the focus must already be there now, not just after the longer wait
            // below.
            runtime.step();
            auto* screen = dynamic_cast<zarn::ui::Menu*>(game->menu.get());
            ASSERT_NE(screen, nullptr);
            ASSERT_NE(screen->focusedButton(), nullptr) << name(menu, size) << ": no focus as it opens";
            runtime.advance(2000);
            expectWholeAndFocused(*screen, name(menu, size));
        }
    }
}

TEST_F(ScreenLayoutTest, TheDemosEndScreenIsWholeAndFocusedAtEveryWindowShape) {
    game->start(); // the end screen reads the game's clock
    runtime.advance(200);
    // Set after start() and left on for the whole loop; TearDown() clears it.
    Config::demoMode = true;
    for (WindowSize size : SIZES) {
        runtime.setWindowSize(size.width, size.height);
        game->showMenu("end");
        runtime.step();
        auto* screen = dynamic_cast<zarn::ui::Menu*>(game->menu.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen->focusedButton(), nullptr) << name("demo-end", size) << ": no focus as it opens";
        runtime.advance(2000);
        expectWholeAndFocused(*screen, name("demo-end", size));
    }
}

TEST_F(ScreenLayoutTest, ThePauseAndEndPanelsAreWholeAndFocusedAtEveryWindowShape) {
    game->start();
    runtime.advance(200);
    for (WindowSize size : SIZES) {
        runtime.setWindowSize(size.width, size.height);
        game->loadLevel(Config::games.front(), 0, 1);
        // The pause overlay must be in place by now. Any other overlay type makes the cast below
        // give null and stops the test.
        runtime.advance(4000);
        auto* pause = dynamic_cast<overlays::Pause*>(game->overlay.get());
        ASSERT_NE(pause, nullptr);
        game->escapeKey();
        runtime.step();
        ASSERT_TRUE(pause->pauseScreenShown);
        ASSERT_NE(pause->focusedButton(), nullptr) << name("pause", size) << ": no focus as it opens";
        runtime.advance(500);
        expectWholeAndFocused(*pause, name("pause", size));
        // Escape again, with a step to act on it, before the end panel takes over game->overlay.
        // The pointer `pause` is not used past this point.
        game->escapeKey();
        runtime.step();

        game->showOverlay("end");
        runtime.advance(2000);
        auto* end = dynamic_cast<overlays::LevelEnd*>(game->overlay.get());
        ASSERT_NE(end, nullptr);
        expectWholeAndFocused(*end, name("end", size));
        game->clearLevel();
    }
}

// A desktop store whose leaderboard has answered with full rows of long names.
class FullLeaderboard : public DesktopStoreClient {
public:
    FullLeaderboard() {
        // Creates the empty list first, as there is nothing to push into before that.
        leaderboardData.emplace();
        for (int rank = 1; rank <= 10; ++rank) {
            // Times grow with rank to give wide text: rank 1 has 659990 ms, or 10:59.99, and rank
            // 10 has 6059990 ms, or 100:59.99. The rank as a string is also the key that links a
            // row to its name in friendData.
            leaderboardData->push_back({std::to_string(rank), rank * 100, uint32_t(600000 * rank + 59990)});
            friendData[std::to_string(rank)] = "Wide Wanderer Of Worlds " + std::to_string(rank);
        }
    }
    std::optional<bool> getAchievement(const std::string&) override { return std::nullopt; }
    bool setAchievement(const std::string&) override { return true; }
    void initLeaderboard(const std::string&) override {}
    void uploadScore(uint32_t) override {}
};

TEST_F(ScreenLayoutTest, TheEndPanelsRateAndLeaderboardLayoutsFitEveryWindowShape) {
    game->start();
    runtime.advance(200);
    // Stricter than the button check, with no slack, and it returns the rectangle so that callers
    // can compare parts with each other.
    auto expectInside = [&](const platform::DisplayObject& part, const std::string& what) {
        const platform::Rectangle r = part.getBounds(runtime.stage.get());
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= StageSizeManager::width() &&
                    r.bottom() <= StageSizeManager::height())
            << what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        return r;
    };
    for (WindowSize size : SIZES) {
        runtime.setWindowSize(size.width, size.height);
        for (const char* mode : {"rate", "steam"}) {
            if (std::string(mode) == "steam")
                Achievements::steamInstance = std::make_shared<FullLeaderboard>();
            // Set again for each panel because a level's end raises the count. In the "steam"
            // round the count is the same, yet the leaderboard is expected: the store takes
            // precedence over the rating request.
            Social::levelsCompleted = 4; // this panel is the fifth
            game->loadLevel(Config::games.front(), 0, 1);
            runtime.advance(100);
            game->showOverlay("end");
            runtime.advance(2000);
            auto* end = dynamic_cast<overlays::LevelEnd*>(game->overlay.get());
            ASSERT_NE(end, nullptr);
            ASSERT_EQ(end->displayMode, mode);
            const std::string what = name(mode, size);
            const platform::Rectangle card = expectInside(*end->endSprite, what + " card");
            const platform::Rectangle stats = expectInside(*end->tf_stats, what + " results");
            EXPECT_TRUE(stats.x >= card.x && stats.right() <= card.right() && stats.y >= card.y &&
                        stats.bottom() <= card.bottom())
                << what << ": the results leave their card";
            // The two branches have different types, so one is cast to the common base to let a
            // single reference bind to either.
            const platform::DisplayObject& beside =
                end->leaderboard ? static_cast<const platform::DisplayObject&>(*end->leaderboardBG)
                                 : *end->tf_shareText;
            // Strictly less: a left half that ends exactly where the card begins already fails.
            EXPECT_LT(expectInside(beside, what + " left half").right(), card.x) << what;
            expectWholeAndFocused(*end, what);
            game->clearLevel();
            // The next window size starts with "rate" again, which needs the store gone.
            Achievements::steamInstance = nullptr;
        }
    }
}

TEST_F(ScreenLayoutTest, AnOpenScreenOrPanelFollowsANewWindowShape) {
    // Compares sizes only, not position: after the change to 800 x 600 the background must measure
    // at least the stage's width and height.
    auto expectCovered = [&](zarn::ui::Menu& screen, const std::string& what) {
        const platform::Rectangle r = screen.bg->getBounds(runtime.stage.get());
        EXPECT_GE(r.width, StageSizeManager::width()) << what << ": the background leaves a strip";
        EXPECT_GE(r.height, StageSizeManager::height()) << what << ": the background leaves a strip";
    };
    for (const char* menu : {"start", "world", "settings"}) {
        runtime.setWindowSize(2560, 1080);
        game->showMenu(menu);
        runtime.advance(2000);
        runtime.setWindowSize(800, 600);
        runtime.advance(200);
        // Fetched after the resize, so the check applies to whatever menu object the game holds by
        // then.
        auto* screen = dynamic_cast<zarn::ui::Menu*>(game->menu.get());
        ASSERT_NE(screen, nullptr);
        expectWholeAndFocused(*screen, std::string(menu) + "-resized");
        expectCovered(*screen, menu);
    }
    game->start();
    runtime.advance(200);
    runtime.setWindowSize(2560, 1080);
    game->loadLevel(Config::games.front(), 0, 1);
    runtime.advance(4000);
    game->escapeKey();
    runtime.advance(500);
    // The pause screen is open at this moment, so it has to adapt from 2560 x 1080 in place.
    runtime.setWindowSize(800, 600);
    runtime.advance(200);
    auto* pause = dynamic_cast<overlays::Pause*>(game->overlay.get());
    ASSERT_NE(pause, nullptr);
    expectWholeAndFocused(*pause, "pause-resized");
    expectCovered(*pause, "pause");
}

} // namespace
