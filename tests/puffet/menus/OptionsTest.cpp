/*
 * Tests the settings screen. A setting lives in up to three places that must agree: the shared
 * value in Config or Audio, the entry in the save store, and the highlighted button of its row.
 * Opening the screen already applies what is stored, or a default, so tests write to the store
 * before they open it and then click buttons or call setters. Changes of the window mode, and the
 * ways out of the screen, are read from the fake host's list of calls.
 */
#include "puffet/menus/Options.h"

#include "FrontEndFixture.h"
#include "media/Audio.h"
#include "puffet/Config.h"

#include <cmath>

namespace {

using puffet::Config;
using puffet::PuffetMenu;
using puffet::menus::Options;
using zarn::media::Audio;
using zarn::media::SaveFile;
using Value = SaveFile::Value;

class OptionsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Holds a picture for every label and step of the rows, added to the defaults because
        // useSheet replaces the whole sheet. The widths count in the last test, which checks that
        // the rows fit the stage.
        std::map<std::string, Region> regions = defaultRegions();
        for (const char* label :
             {"music", "sound", "screen_shake", "turn_speed", "display_mode", "control_mode"})
            regions[label] = {150, 40};
        for (const char* icon : {"0_percent", "25_percent", "50_percent", "75_percent", "100_percent", "off",
                                 "on", "slow", "fast", "extras"})
            regions[icon] = {60, 30};
        for (const char* icon : {"normal", "original", "fullscreen", "windowed", "instant", "buttons"})
            regions[icon] = {150, 30};
        useSheet(regions);
    }
    void TearDown() override {
        // All of these are static and are changed by merely opening the screen or by single tests,
        // so they are put back by hand.
        Config::accelerometerIsSupported = false;
        Config::accelerometerIsSelected = true;
        Config::rotationSpeed = 0.4;
        Config::screenShake = true;
        Config::torvamicMode = false;
        Audio::setUserMusicVolume(1);
        Audio::setUsersoundFxVolume(1);
        FrontEndTest::TearDown();
    }

    // Opening has effects of its own: it applies and stores settings and makes the host switch the
    // window mode. Tests that count host calls have to allow for that.
    std::shared_ptr<Options> open() {
        auto screen = std::make_shared<Options>();
        show(screen);
        return screen;
    }
    // The funcRefs of the row's chosen buttons.
    static std::vector<std::string> chosen(const Options::Row& row) {
        std::vector<std::string> names;
        for (const auto& button : row.buttons)
            if (button->isActive) names.push_back(button->funcRef);
        return names;
    }
    // A missing key reads as false, which equals none of the numbers and texts the tests expect,
    // so a value that was never stored fails the comparison.
    static Value stored(const char* key) { return SaveFile::read(key).value_or(Value{false}); }
};

TEST_F(OptionsTest, AFreshStoreSelectsAndWritesEveryDefault) {
    auto screen = open();
    // The volume steps are 0, 0.25, 0.5, 0.75 and 1, so the default of 0.5 lights the third
    // button.
    EXPECT_EQ(chosen(screen->music), std::vector<std::string>{"setMusic3"});
    EXPECT_EQ(chosen(screen->sound), std::vector<std::string>{"setSFX3"});
    EXPECT_EQ(chosen(screen->screenShake), std::vector<std::string>{"setscreenShake2"});
    EXPECT_EQ(chosen(screen->turnSpeed), std::vector<std::string>{"setturnSpeed2"});
    EXPECT_EQ(chosen(screen->displayMode), std::vector<std::string>{"setdisplayMode1"});
    EXPECT_EQ(stored("musicVol_user"), Value{0.5});
    EXPECT_EQ(stored("soundFxVol_user"), Value{0.5});
    EXPECT_EQ(stored("screenShake"), Value{std::string("on")});
    EXPECT_EQ(stored("turnSpeed"), Value{std::string("normal")});
    EXPECT_EQ(stored("displayMode"), Value{std::string("fullscreen")});
    // The control mode is applied and stored although its row is not shown on a desktop.
    EXPECT_EQ(stored("controlMode"), Value{std::string("original")});
    // The row exists and holds its setting, but without a parent it is not part of the screen.
    EXPECT_EQ(screen->controlMode.container->parent, nullptr);
    EXPECT_EQ(screen->displayMode.container->parent, screen.get());
    EXPECT_EQ(host.calls, std::vector<std::string>{"goFullScreen"});
    EXPECT_EQ(Audio::musicVol_user, 0.5);
}

TEST_F(OptionsTest, EachTurnSpeedSetsItsQuarterTurnAndIsStored) {
    auto screen = open();
    // In the order of the buttons: index 0 is "slow" and belongs to setturnSpeed1. A smaller
    // number means a faster turn, down to 0 for an instant one.
    const std::pair<const char*, double> speeds[] = {
        {"slow", 0.8}, {"normal", 0.4}, {"fast", 0.2}, {"instant", 0}};
    for (size_t i = 0; i < 4; ++i) {
        click(*screen->turnSpeed.buttons[i]);
        EXPECT_EQ(Config::rotationSpeed, speeds[i].second) << speeds[i].first;
        EXPECT_EQ(stored("turnSpeed"), Value{std::string(speeds[i].first)});
        EXPECT_EQ(chosen(screen->turnSpeed),
                  std::vector<std::string>{"setturnSpeed" + std::to_string(i + 1)});
    }
}

TEST_F(OptionsTest, ShakeOffAndOnAndAStoredStrongestShakeThatNoButtonShows) {
    // This stored value sets two flags and matches neither button. Opening must keep it as it is
    // and not replace it with the default.
    SaveFile::write("screenShake", std::string("torvamic"));
    auto screen = open();
    EXPECT_TRUE(Config::screenShake);
    EXPECT_TRUE(Config::torvamicMode);
    EXPECT_TRUE(chosen(screen->screenShake).empty());
    EXPECT_EQ(stored("screenShake"), Value{std::string("torvamic")});
    click(*screen->screenShake.buttons[0]);
    EXPECT_FALSE(Config::screenShake);
    EXPECT_FALSE(Config::torvamicMode);
    EXPECT_EQ(stored("screenShake"), Value{std::string("off")});
    // Switching shake on again brings back the ordinary kind only; torvamicMode stays off once a
    // button has been used.
    click(*screen->screenShake.buttons[1]);
    EXPECT_TRUE(Config::screenShake);
    EXPECT_FALSE(Config::torvamicMode);
    EXPECT_EQ(stored("screenShake"), Value{std::string("on")});
}

TEST_F(OptionsTest, VolumeStepsGoFromSilenceToFullByQuarters) {
    auto screen = open();
    for (size_t i = 0; i < 5; ++i) {
        // The two rows are driven in opposite directions, so a mix-up between them shows: at i = 1
        // music is 0.25 on its second button and sound is 0.75 on its fourth. Multiples of a
        // quarter are exact in binary, which allows comparing doubles with EXPECT_EQ.
        const double v = 0.25 * double(i);
        click(*screen->music.buttons[i]);
        click(*screen->sound.buttons[4 - i]);
        EXPECT_EQ(Audio::musicVol_user, v);
        EXPECT_EQ(Audio::soundFxVol_user, 1 - v);
        EXPECT_EQ(stored("musicVol_user"), Value{v});
        EXPECT_EQ(stored("soundFxVol_user"), Value{1 - v});
        EXPECT_EQ(chosen(screen->music), std::vector<std::string>{"setMusic" + std::to_string(i + 1)});
        EXPECT_EQ(chosen(screen->sound), std::vector<std::string>{"setSFX" + std::to_string(5 - i)});
    }
}

TEST_F(OptionsTest, StoredVolumesOffTheStepsOrNoNumberAtAll) {
    // A stored 0 is a real choice of silence and must not be taken for a missing value, while the
    // text below is no volume at all and gives way to the default of 0.5.
    SaveFile::write("musicVol_user", 0.0);
    SaveFile::write("soundFxVol_user", std::string("loud"));
    auto screen = open();
    EXPECT_EQ(Audio::musicVol_user, 0);
    EXPECT_EQ(chosen(screen->music), std::vector<std::string>{"setMusic1"});
    EXPECT_EQ(stored("soundFxVol_user"), Value{0.5});
    screen->setMusicVol(0.6); // applied and stored, but no step stands for it
    EXPECT_EQ(Audio::musicVol_user, 0.6);
    EXPECT_TRUE(chosen(screen->music).empty());
    // NaN must not reach the store, which still holds 0.5 afterwards.
    screen->setSfxVol(NAN);
    EXPECT_EQ(stored("soundFxVol_user"), Value{0.5});
}

TEST_F(OptionsTest, DisplayModeSwitchesTheWindowAndLaysTheScreenOutAgain) {
    auto screen = open();
    // Long enough for the first layout to have run, so that the click below has an interval to
    // stop.
    runtime.advance(150);
    click(*screen->turnSpeed.buttons[0]); // the first click stops the layout interval
    // A position the layout would never give. With the interval stopped, x can return to 192 only
    // if the change of display mode lays the screen out again.
    screen->backContainer->x = -999;
    click(*screen->displayMode.buttons[1]);
    EXPECT_EQ(stored("displayMode"), Value{std::string("windowed")});
    EXPECT_EQ(host.calls.back(), "goWindowed");
    EXPECT_EQ(chosen(screen->displayMode), std::vector<std::string>{"setdisplayMode2"});
    EXPECT_EQ(screen->backContainer->x, 640 - 448);
    click(*screen->displayMode.buttons[0]);
    EXPECT_EQ(host.calls.back(), "goFullScreen");
    EXPECT_EQ(stored("displayMode"), Value{std::string("fullscreen")});
}

TEST_F(OptionsTest, TiltingDevicesChooseTiltOrTurnButtonsInstead) {
    // Both the device flag and the stored mode have to be in place before opening, which decides
    // the row to show and applies the mode.
    Config::accelerometerIsSupported = true;
    SaveFile::write("displayMode", std::string("windowed"));
    auto screen = open();
    EXPECT_EQ(screen->displayMode.container->parent, nullptr);
    EXPECT_EQ(screen->controlMode.container->parent, screen.get());
    EXPECT_EQ(host.calls, std::vector<std::string>{"goWindowed"}); // applied though not shown
    EXPECT_EQ(chosen(screen->controlMode), std::vector<std::string>{"setcontrolMode1"});
    click(*screen->controlMode.buttons[1]);
    EXPECT_FALSE(Config::accelerometerIsSelected);
    // The stored word is "screenbuttons", although the picture on the button is named "buttons".
    EXPECT_EQ(stored("controlMode"), Value{std::string("screenbuttons")});
    click(*screen->controlMode.buttons[0]);
    EXPECT_TRUE(Config::accelerometerIsSelected);
    EXPECT_EQ(stored("controlMode"), Value{std::string("original")});
}

TEST_F(OptionsTest, BackAndExtrasLeadAwayAndTheBackButtonIsFirstForTheCursor) {
    auto screen = open();
    runtime.advance(1200);
    EXPECT_EQ(screen->lastButton.lock()->funcRef, "back");
    // Removes the window call made on opening, so that the list compared below holds just the two
    // ways out.
    host.calls.clear();
    click(*std::dynamic_pointer_cast<zarn::ui::MenuButton>(screen->extrasContainer->getChildAt(0)));
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::RIGHT);
    // The fake host only notes the request and leaves this screen in place, so a second button can
    // be clicked after the first has already led away.
    click(*std::dynamic_pointer_cast<zarn::ui::MenuButton>(screen->backContainer->getChildAt(0)));
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::UP);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showMenu extras", "showMenu start"}));
    press(68); // D
    EXPECT_EQ(host.calls.back(), "escapeKey");
}

TEST_F(OptionsTest, RowsSitInThePanelAndFitTheStage) {
    auto screen = open();
    runtime.advance(1200);
    // Comes to 168, in stage coordinates. The rows must begin below this line and end within the
    // 1280 by 720 stage.
    const double panelTop = 360 - 384 + 192;
    // The control mode row is left out because it is not on the screen when tilting is
    // unsupported.
    for (Options::Row* row :
         {&screen->music, &screen->sound, &screen->screenShake, &screen->turnSpeed, &screen->displayMode}) {
        const platform::Rectangle bounds = row->container->getBounds(nullptr);
        EXPECT_EQ(bounds.x, 640 - 448);
        EXPECT_GT(bounds.y, panelTop);
        EXPECT_LE(bounds.bottom(), 720);
        EXPECT_LE(bounds.right(), 1280);
    }
    EXPECT_EQ(screen->music.container->y, 360 - 32 - 128);
}

} // namespace
