/*
 * Takes the front-end screens through the same course: check the atlas for the pictures they need,
 * put save data and shared settings in place, build the screen, let its entry run, and render the
 * stage. Settings are put in place before the build, because screens read them while they are
 * being made. No picture is compared with a stored one, so what can fail here is a missing atlas
 * key, a missing title clip or a failed render. Between two pictures in one test the old screen is
 * taken off the stage, or it would be drawn along with the new one.
 */
#include "FrontEndFixture.h"
#include "puffet/Config.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/ScreenSheet.h"
#include "puffet/menus/About.h"
#include "puffet/menus/End.h"
#include "puffet/menus/Extras.h"
#include "puffet/menus/Logos.h"
#include "puffet/menus/Options.h"
#include "puffet/menus/Start.h"
#include "puffet/menus/WorldAndLevel.h"

#include <filesystem>

// The screens drawn with the built art, written as PNG files into screens/ of the test binary folder
// for a person to look at; the tests check that every picture they ask for is in the atlas, since a
// missing one would silently show the sheet's corner tile.
namespace {

using namespace puffet;
using zarn::media::SaveFile;

class FrontEndScreensTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Comes second because the base SetUp installs the small flat-colour sheet, which the
        // built art then replaces. If the art is not built, the skip raised in here keeps the test
        // body from running.
        useBuiltArt(folder);
    }

    template <class Screen> std::shared_ptr<Screen> build() { return buildScreen<Screen>(); }
    void write(const std::string& name) {
        // ASSERT leaves just this helper: the test is marked as failed but goes on to its next
        // picture.
        ASSERT_TRUE(runtime.renderToPNG((folder / (name + ".png")).string()));
    }
    static void expectInAtlas(const std::vector<std::string>& keys) {
        // Uses EXPECT so that a single run names every missing key instead of stopping at the
        // first.
        for (const std::string& key : keys)
            EXPECT_TRUE(Assets::tm->has(key)) << key;
    }

    std::filesystem::path folder = std::filesystem::path(QUENDLE_TEST_BINARY_DIR) / "screens";
};

TEST_F(FrontEndScreensTest, Logos) {
    expectInAtlas({"logo_kelvorn", "logo_plr"});
    auto screen = build<menus::Logos>();
    show(screen);
    runtime.advance(1500);
    write("logos_maker");
    // Adds up to 4000 since the screen was shown, by which time the second logo has taken the
    // place of the first.
    runtime.advance(2500);
    write("logos_partner");
}

TEST_F(FrontEndScreensTest, Title) {
    std::vector<std::string> keys{"play", "settings",    "credits",   "puffet_maker",
                                  "quit", "logo_puffet", "logo_vaviz"};
    for (const char* look : {"_norm", "_over", "_down"})
        keys.push_back(std::string("btn_purple") + look);
    for (int i = 0; i < 7; ++i)
        keys.push_back("logo_letter" + std::to_string(i));
    expectInAtlas(keys);
    for (int tune = 1; tune <= 3; ++tune) {
        // The title clip depends on the music the host reports, so this is set before the screen
        // is built.
        host.music = tune;
        auto screen = build<menus::Start>();
        // Stops here if the clip could not be loaded, since logoMC is dereferenced right below;
        // the message names the clip's path.
        ASSERT_NE(screen->logoMC, nullptr) << menus::Start::clipPath(tune);
        for (const auto& child : screen->logoMC->document().children)
            EXPECT_TRUE(Assets::tm->has(child.image)) << child.image;
        show(screen);
        // Early enough to catch the title while it is still moving in; the next picture follows at
        // 3000, when it has settled.
        runtime.advance(600);
        write("title" + std::to_string(tune) + "_entering");
        runtime.advance(2400);
        write("title" + std::to_string(tune));
        runtime.stage->removeChild(*screen);
        screen->clear();
    }
}

TEST_F(FrontEndScreensTest, WorldAndLevelSelect) {
    std::vector<std::string> keys{"back",         "prev_arrow", "next_arrow", "btn_locked_norm", "the_forest",
                                  "frozen_woods", "desert",     "laboratory", "the_end"};
    for (const char* look : {"_norm", "_over", "_down"})
        for (const char* kind : {"btn_blue", "btn_bluecomplete", "btn_purple"})
            keys.push_back(std::string(kind) + look);
    for (int i = 1; i <= 20; ++i)
        keys.push_back(std::to_string(i));
    expectInAtlas(keys);

    complete(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    complete(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    // Level 2 is left out on purpose of the picture: world 2 is partly done with a gap, while
    // worlds 0 and 1 are complete, so finished and unfinished levels both appear.
    complete(2, {0, 1, 3});
    host.world = 2;
    PuffetMenu::animDir = SlideDirection::RIGHT;
    auto screen = build<menus::WorldAndLevel>();
    show(screen);
    runtime.advance(1200);
    press(39);
    press(39);
    write("world_select");
}

TEST_F(FrontEndScreensTest, OtherStageSize) {
    // A second runtime with a stage of its own. The helpers show and write work on the fixture's
    // runtime, so here the screens are added, played, advanced and rendered by hand.
    platform::Runtime sized(platform::RuntimeOptions{.width = 1024, .height = 768});
    complete(0, {0, 1, 2});
    auto title = build<menus::Start>();
    sized.stage->addChild(title);
    title->playIn();
    sized.advance(3000);
    ASSERT_TRUE(sized.renderToPNG((folder / "title_1024x768.png").string()));
    // Taken off so that the second picture holds the world select alone.
    sized.stage->removeChild(*title);
    auto select = build<menus::WorldAndLevel>();
    sized.stage->addChild(select);
    select->playIn();
    sized.advance(1200);
    ASSERT_TRUE(sized.renderToPNG((folder / "world_select_1024x768.png").string()));
}

TEST_F(FrontEndScreensTest, Settings) {
    std::vector<std::string> keys{"back",         "extras",   "music",        "sound",      "screen_shake",
                                  "turn_speed",   "off",      "on",           "slow",       "normal",
                                  "fast",         "instant",  "display_mode", "fullscreen", "windowed",
                                  "control_mode", "original", "buttons"};
    for (const char* step : {"0", "25", "50", "75", "100"})
        keys.push_back(std::string(step) + "_percent");
    expectInAtlas(keys);
    // Written before the build, so that the screen opens on a stored volume and not on its
    // default.
    SaveFile::write("musicVol_user", 0.75);
    PuffetMenu::animDir = SlideDirection::DOWN;
    auto screen = build<menus::Options>();
    show(screen);
    runtime.advance(1200);
    write("settings");
    runtime.stage->removeChild(*screen);
    screen->clear();
    // Raised just while the screen is being built, which is when it settles on the row for tilting
    // devices, and lowered again before it is shown.
    Config::accelerometerIsSupported = true;
    auto tilting = build<menus::Options>();
    Config::accelerometerIsSupported = false;
    show(tilting);
    runtime.advance(1200);
    write("settings_tilting");
    // Opening the settings applies a turn speed to the shared Config, so the normal value is put
    // back for later tests.
    Config::rotationSpeed = 0.4;
}

TEST_F(FrontEndScreensTest, Extras) {
    expectInAtlas({"skin", "default", "8bit", "robokiwi", "dropbear", "pants", "gold", "clear_data", "clear",
                   "are_you_sure"});
    // Three flags of five, so the picture shows open skins next to gaps: skin 1 is free, and world
    // 3 opens skin 4, which is chosen below.
    SaveFile::write("HIDDEN_ITEMS_WORLD_1", true);
    SaveFile::write("HIDDEN_ITEMS_WORLD_3", true);
    SaveFile::write("HIDDEN_ITEMS_WORLD_5", true);
    PuffetMenu::animDir = SlideDirection::RIGHT;
    auto screen = build<menus::Extras>();
    show(screen);
    runtime.advance(1200);
    screen->setSkin(4);
    write("extras");
    // As with the tilting flag, this is up only during the build, so nothing after it sees the
    // unlocked state.
    Config::unlockAll = true;
    auto all = build<menus::Extras>();
    Config::unlockAll = false;
    runtime.stage->removeChild(*screen);
    show(all);
    runtime.advance(1200);
    // The first press brings up the confirming button for the picture. It is not pressed itself,
    // so nothing is erased.
    click(*all->clearButton);
    write("extras_all_confirm");
    // Choosing a skin changed these shared names, and this fixture has no TearDown of its own to
    // restore them.
    LevelHost::playerSpriteNames = {"puffet", "vaviz"};
}

TEST_F(FrontEndScreensTest, CreditsAndDemoEnd) {
    expectInAtlas({"credits_text", "end", "restart_demo"});
    PuffetMenu::animDir = SlideDirection::LEFT;
    auto credits = build<menus::About>();
    show(credits);
    runtime.advance(1200);
    write("credits");
    runtime.stage->removeChild(*credits);
    host.keeper.startGameTimer();
    // Set before the build because the end screen takes its time on construction. This is 754 s
    // and 17 steps, or 12:34.28 on the clock.
    host.clock.steps = 60 * 754 + 17;
    auto end = build<menus::End>();
    show(end);
    runtime.advance(1200);
    write("demo_end");
}

} // namespace
