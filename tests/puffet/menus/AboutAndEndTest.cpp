/*
 * Tests the credits screen and the screen that ends the demo. Each test builds a screen, mostly
 * shows it and moves the runtime forward in steps, and then looks at positions, opacity and text.
 * Where a button or key leads is read from the fake host's list of calls and from the shared slide
 * direction, which the tests set beforehand to see whether it changes.
 */
#include "FrontEndFixture.h"
#include "puffet/Tracking.h"
#include "puffet/menus/About.h"
#include "puffet/menus/End.h"

namespace {

using puffet::PuffetMenu;
using puffet::menus::About;
using puffet::menus::End;

constexpr int SPACE = 32, D = 68;

class AboutAndEndTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Starts from the default regions because useSheet replaces the whole sheet. The size of
        // credits_text matters: the expected position of the picture is worked out from 500 by
        // 400.
        std::map<std::string, Region> regions = defaultRegions();
        regions["credits_text"] = {500, 400};
        regions["end"] = {288, 288};
        regions["restart_demo"] = {200, 40};
        useSheet(regions);
    }
    void TearDown() override {
        // The counters are static, so the values one test sets would otherwise show up in the run
        // that a later test reports.
        puffet::Tracking::movesThisGame = 0;
        puffet::Tracking::turnsThisGame = 0;
        FrontEndTest::TearDown();
    }
    static zarn::ui::MenuButton& only(zarn::ui::MenuButtonContainer& container) {
        return *std::dynamic_pointer_cast<zarn::ui::MenuButton>(container.getChildAt(0));
    }
};

TEST_F(AboutAndEndTest, CreditsAreLaidOutByTheFirstTickAndBackBringsTheTitleFromTheRight) {
    PuffetMenu::animDir = puffet::SlideDirection::LEFT;
    auto screen = std::make_shared<About>();
    show(screen);
    runtime.advance(150); // the slide has not begun
    // Centred on a 1280 by 720 stage and then moved 256 to the right: 390 + 256 = 646, with y at
    // 160.
    EXPECT_EQ(screen->creditsPicture->x, (1280 - 500) / 2 + 256);
    EXPECT_EQ(screen->creditsPicture->y, (720 - 400) / 2);
    EXPECT_EQ(screen->backContainer->x, 640 - 448);
    runtime.advance(1200);
    press(D);
    EXPECT_EQ(host.calls, std::vector<std::string>{"escapeKey"});
    click(only(*screen->backContainer));
    EXPECT_EQ(host.calls.back(), "showMenu start");
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::RIGHT);
}

TEST_F(AboutAndEndTest, DemoEndShowsTheGameTimeAndReportsTheRun) {
    host.keeper.startGameTimer();
    // The integer division gives 5007, so the clock stands at 5008 steps. At 60 steps a second
    // that is 83.466 s, and the expected 1:23.46 shows that hundredths are cut off and not
    // rounded.
    host.clock.steps = 83456 * 60 / 1000 + 1; // 83.45.. s of game clock
    puffet::Tracking::movesThisGame = 41;
    puffet::Tracking::turnsThisGame = 7;
    auto screen = std::make_shared<End>();
    const std::string clock = puffet::Timekeeper::clockTime(host.keeper.getGameSeconds());
    EXPECT_EQ(clock, "1:23.46");
    EXPECT_EQ(screen->tf_end->text,
              "Time: " + clock +
                  "\n\n\nTell the booth staff if you've got a fast time\n\n"
                  "Fastest Time during Harlune wins a fantastic Quendle diorama trophy!");
    // The screen was never shown, so the run is reported by its construction alone.
    EXPECT_EQ(host.calls,
              std::vector<std::string>{"log_endGame true Completed All Puzzles " + clock + " 41 7"});
    EXPECT_EQ(screen->tf_end->width(), End::TEXT_WIDTH);
}

TEST_F(AboutAndEndTest, DemoEndFadesInWhereItStandsAndTakesKeysOnlyAfterwards) {
    PuffetMenu::animDir = puffet::SlideDirection::LEFT;
    auto screen = std::make_shared<End>();
    // Drops the report made during construction, so that the list holds nothing but what the key
    // presses cause.
    host.calls.clear();
    show(screen);
    EXPECT_EQ(screen->alpha, 0);
    // The slide direction is LEFT, yet x stays 0 from the start to the end: this screen fades and
    // does not slide.
    EXPECT_EQ(screen->x, 0);
    runtime.advance(800);
    EXPECT_GT(screen->alpha, 0);
    EXPECT_LT(screen->alpha, 1);
    // At 800 the fade is still under way, and both keys must go unheard; the same key works once
    // 1200 have passed.
    press(SPACE);
    press(D);
    EXPECT_TRUE(host.calls.empty());
    runtime.advance(400);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_EQ(screen->x, 0);
    press(SPACE); // the only button
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu start"});
    // Restarting leaves the shared direction as it was, unlike the back button of the credits.
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::LEFT);
}

} // namespace
