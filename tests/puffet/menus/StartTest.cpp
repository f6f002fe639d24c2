/*
 * Drives the title screen and the logo screen that leads to it, checking which buttons are built,
 * what each asks of the host and when the timers fire. A test sets the static Config flags first,
 * because a screen picks its buttons while it is constructed, then shows it and feeds it keys,
 * clicks and time. Results are read from host.calls, which lists requests in order, and from
 * PuffetMenu::animDir. The flags outlive a test, so TearDown has to put them back.
 */
#include "puffet/menus/Start.h"

#include "FrontEndFixture.h"
#include "puffet/Config.h"
#include "puffet/menus/Logos.h"

namespace {

using puffet::Config;
using puffet::PuffetMenu;
using puffet::menus::Logos;
using puffet::menus::Start;

// Key codes as press() takes them; the bare 68 further down is the D key.
constexpr int SPACE = 32, DOWN = 40, RIGHT = 39;

class StartTest : public FrontEndTest {
protected:
    // Sets fixed values, not saved ones, so they must stay the ones DesktopTitleHasEditorFirst...
    // relies on. Without this a demo or touch test would change the buttons of the next one.
    void TearDown() override {
        Config::demoMode = false;
        Config::accelerometerIsSupported = false;
        Config::showEditor = true;
        FrontEndTest::TearDown();
    }
    // Keeps the container's child order, so the comparisons below check order too. Each child must
    // be a MenuButton, since the cast result is used at once.
    static std::vector<std::string> actions(const zarn::ui::MenuButtonContainer& container) {
        std::vector<std::string> names;
        for (const auto& child : container.children())
            names.push_back(std::dynamic_pointer_cast<zarn::ui::MenuButton>(child)->funcRef);
        return names;
    }
    using FrontEndTest::click;
    // Clicks the title's buttons that run `action`.
    void click(Start& screen, const std::string& action) {
        for (const auto& child : screen.buttons->children()) {
            auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child);
            // Calls the base class's click on a single button, which the overload here would hide
            // without the using declaration above. If no button matches, nothing is clicked and
            // the missing host call fails the test.
            if (button->funcRef == action) click(*button);
        }
    }
};

TEST_F(StartTest, DesktopTitleHasEditorFirstThenPlaySettingsCreditsAndQuit) {
    auto screen = std::make_shared<Start>();
    EXPECT_EQ(actions(*screen->buttons), (std::vector<std::string>{"editor", "play", "settings", "credits"}));
    EXPECT_TRUE(screen->quitButtonContainer->visible);
    EXPECT_EQ(screen->quitButtonContainer->parent, screen.get());
}

TEST_F(StartTest, TouchDeviceTitleHasNeitherQuitNorEditor) {
    Config::accelerometerIsSupported = true;
    auto screen = std::make_shared<Start>();
    EXPECT_EQ(actions(*screen->buttons), (std::vector<std::string>{"play", "settings", "credits"}));
    // The container still exists on a touch device but is never added to the screen; in demo mode
    // it is hidden instead.
    EXPECT_EQ(screen->quitButtonContainer->parent, nullptr);
}

TEST_F(StartTest, DemoTitleHidesQuitFromTheCursorAndStartsTheShowAfterTenQuietSeconds) {
    Config::demoMode = true;
    auto screen = std::make_shared<Start>();
    EXPECT_EQ(actions(*screen->buttons), (std::vector<std::string>{"editor", "play"}));
    EXPECT_FALSE(screen->quitButtonContainer->visible);
    show(screen);
    // These moves could land on quit if the cursor still considered a button in a hidden
    // container.
    for (int key : {RIGHT, DOWN, DOWN, DOWN})
        press(key);
    EXPECT_NE(screen->lastButton.lock()->funcRef, "quit");
    // The two steps straddle the limit: 9950 ms is still quiet, and 60 more make 10010, past ten
    // seconds.
    runtime.advance(9950);
    EXPECT_TRUE(host.calls.empty());
    runtime.advance(60);
    EXPECT_EQ(host.calls, std::vector<std::string>{"doRandomPlayback"});
}

TEST_F(StartTest, SpaceStopsTheAttractTimer) {
    Config::demoMode = true;
    auto screen = std::make_shared<Start>();
    show(screen);
    runtime.advance(1200);
    press(SPACE); // the play button, nearest the top-left corner
    // Long enough for a timer left running to fire, which would add doRandomPlayback as a second
    // call.
    runtime.advance(10000);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu intro"});
}

TEST_F(StartTest, PlayOpensTheIntroUntilTheFirstLevelWasStarted) {
    auto screen = std::make_shared<Start>();
    show(screen);
    click(*screen, "play");
    // The same screen answers differently after this mark, so the save must be read at the click
    // and not at construction.
    puffet::SaveKeyScheme::markLevel(puffet::SaveKeyScheme::MAIN_PACK_KEY, 0, 0,
                                     puffet::SaveKeyScheme::STARTED);
    click(*screen, "play");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showMenu intro", "showMenu world"}));
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::RIGHT);
}

TEST_F(StartTest, EachButtonLeadsItsOwnWay) {
    struct Case {
        const char* action;
        const char* call;
        int direction;
    };
    for (const Case& c : {Case{"settings", "showMenu settings", puffet::SlideDirection::DOWN},
                          Case{"credits", "showMenu credits", puffet::SlideDirection::LEFT},
                          Case{"editor", "showMenu browser", puffet::SlideDirection::RIGHT}}) {
        // The host lives through the whole loop, so calls of the previous case must go before the
        // exact comparison.
        host.calls.clear();
        auto screen = std::make_shared<Start>();
        show(screen);
        click(*screen, c.action);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(PuffetMenu::animDir, c.direction);
        screen->clear();
    }
    auto screen = std::make_shared<Start>();
    show(screen);
    // Quit sits in its own container, so the click helper that searches screen->buttons cannot
    // find it.
    auto quit = std::dynamic_pointer_cast<zarn::ui::MenuButton>(screen->quitButtonContainer->getChildAt(0));
    click(*quit);
    // Only the last call counts here, as the list still holds the editor case's call.
    EXPECT_EQ(host.calls.back(), "exitToDesktop");
}

TEST_F(StartTest, OnceInThePlayButtonShowsItsOverLookAndTheLayoutFitsTheStage) {
    auto screen = std::make_shared<Start>();
    show(screen);
    runtime.advance(1200);
    EXPECT_EQ(screen->lastButton.lock()->funcRef, "play");
    const platform::Rectangle buttons = screen->buttons->getBounds(nullptr);
    EXPECT_GE(buttons.y, 0);
    EXPECT_LE(buttons.bottom(), 720);
    const platform::Rectangle quit = screen->quitButtonContainer->getBounds(nullptr);
    // The quit group keeps a margin of exactly 64 from both edges: right at 1216, bottom at 656.
    EXPECT_EQ(quit.right(), 1280 - 64);
    EXPECT_EQ(quit.bottom(), 720 - 64);
}

TEST_F(StartTest, TitleWithoutItsClipStillShows) {
    host.music = 3;
    auto saved = puffet::Assets::dataFolder;
    // The folder is static and needed empty only while the constructor looks for the clip, so it
    // is restored straight after.
    puffet::Assets::dataFolder = temp.path; // no clips there
    auto screen = std::make_shared<Start>();
    puffet::Assets::dataFolder = saved;
    EXPECT_EQ(screen->logoMC, nullptr);
    show(screen);
    runtime.advance(100);
}

TEST_F(StartTest, LogosTakeNoInputAndOpenTheTitleAfterSixSeconds) {
    // The direction left in animDir places the incoming screen: LEFT starts it one stage width,
    // 1280, to the left.
    PuffetMenu::animDir = puffet::SlideDirection::LEFT;
    auto screen = std::make_shared<Logos>();
    show(screen);
    EXPECT_EQ(screen->x, -1280);
    press(SPACE);
    press(68);
    runtime.advance(2000);
    EXPECT_EQ(screen->logoKelvorn->alpha, 1);
    EXPECT_EQ(screen->logoPlr->alpha, 0);
    // Written as differences so that the absolute times stay readable: 2000, 3400, 5983 and
    // finally 6017 ms, just past six seconds.
    runtime.advance(3400 - 2000);
    EXPECT_GT(screen->logoPlr->alpha, 0);
    EXPECT_LT(screen->logoKelvorn->alpha, 1);
    runtime.advance(5983 - 3400);
    EXPECT_TRUE(host.calls.empty());
    runtime.advance(34);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu start"});
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::UP);
}

TEST_F(StartTest, LogosTornDownEarlyNeverOpenTheTitle) {
    auto screen = std::make_shared<Logos>();
    show(screen);
    runtime.advance(1000);
    screen->clear();
    runtime.advance(6000);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace

namespace {

TEST_F(StartTest, TitleStaysOnScreenAtOtherStageSizes) {
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{1280, 800}}) {
        platform::Runtime sized(platform::RuntimeOptions{.width = width, .height = height});
        auto screen = std::make_shared<Start>();
        sized.stage->addChild(screen);
        // The list type is spelled out so that both groups become base pointers, which is enough
        // for getBounds.
        for (const std::shared_ptr<platform::DisplayObject>& group :
             std::initializer_list<std::shared_ptr<platform::DisplayObject>>{screen->buttons,
                                                                             screen->quitButtonContainer}) {
            const platform::Rectangle r = group->getBounds(nullptr);
            EXPECT_GE(r.x, 0) << width << "x" << height;
            EXPECT_GE(r.y, 0) << width << "x" << height;
            EXPECT_LE(r.right(), width) << width << "x" << height;
            EXPECT_LE(r.bottom(), height) << width << "x" << height;
        }
        // Clears the screen while its runtime still lives, since `sized` ends with each pass.
        screen->clear();
    }
}

} // namespace
