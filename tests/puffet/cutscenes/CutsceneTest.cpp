#include "../menus/FrontEndFixture.h"
#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/ScreenSheet.h"
#include "puffet/cutscenes/Ending.h"
#include "puffet/cutscenes/EndingSecret.h"
#include "puffet/cutscenes/Intro.h"
#include "puffet/levelpacks/QuendleFinal.h"

#include <filesystem>
#include <set>

namespace {

using namespace puffet;
using namespace puffet::cutscenes;

constexpr int SPACE = 32, RIGHT = 39;
constexpr int64_t SETTLED_MS = 2600; // every fade of a step, the longest delay included, has ended

class CutsceneTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        _savedGames = Config::games;
        Config::games = {&levelpacks::QuendleFinal::pack()};
        _savedInputMode = PuffetCore::defaultInputMode;
    }
    void TearDown() override {
        Config::games = _savedGames;
        PuffetCore::defaultInputMode = _savedInputMode;
        FrontEndTest::TearDown();
    }

    static void next(Cutscene& screen) { click(*screen.btnNext); }
    // The children that show, fully faded in, and those of them that play.
    static std::set<std::string> shown(const Cutscene& screen) {
        std::set<std::string> names;
        for (const char* name : IntroScene::CHILD_NAMES) {
            auto child = screen.scene->child(name);
            if (child->visible && child->alpha == 1) names.insert(name);
        }
        return names;
    }
    static std::set<std::string> playing(const Cutscene& screen) {
        std::set<std::string> names;
        for (const char* name : IntroScene::CHILD_NAMES)
            if (screen.scene->child(name)->playing()) names.insert(name);
        return names;
    }
    static bool allHidden(const Cutscene& screen) {
        for (const char* name : IntroScene::CHILD_NAMES) {
            auto child = screen.scene->child(name);
            if (child->visible || child->alpha != 0) return false;
        }
        return true;
    }

    // Step by step: what shows and plays once the step's fades have ended.
    struct Expected {
        std::set<std::string> shown, playing;
    };
    void expectSteps(Cutscene& screen, const std::vector<Expected>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i > 0) next(screen);
            runtime.advance(SETTLED_MS);
            EXPECT_EQ(shown(screen), steps[i].shown) << "step " << i + 1;
            EXPECT_EQ(playing(screen), steps[i].playing) << "step " << i + 1;
            EXPECT_EQ(screen.currentIntroFrame, int(i) + 2);
        }
    }

private:
    std::vector<const zarn::LevelPack*> _savedGames;
    std::string _savedInputMode;
};

TEST_F(CutsceneTest, BuiltHiddenThenStepOneFadesInAfterThePlayIn) {
    auto screen = std::make_shared<EndingSecret>();
    EXPECT_EQ(screen->currentIntroFrame, 2);
    EXPECT_TRUE(allHidden(*screen)); // step 1 waits 0.6 s before its fade begins
    show(screen);
    EXPECT_EQ(screen->alpha, 0);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->y, 0); // no slide, whatever direction is set
    runtime.advance(480);
    EXPECT_EQ(screen->alpha, 0);
    EXPECT_FALSE(screen->scene->child("endingsecret_1")->visible);
    runtime.advance(140);
    EXPECT_GT(screen->alpha, 0);
    EXPECT_TRUE(screen->scene->child("endingsecret_1")->visible);
    EXPECT_FALSE(screen->scene->child("endingsecret_1")->playing());
    runtime.advance(600);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_TRUE(screen->scene->child("endingsecret_1")->playing());
    EXPECT_EQ(screen->focusedButton(), screen->btnNext); // the focus shows on Next from the start
}

TEST_F(CutsceneTest, IntroStepsThroughItsPicturesOnNext) {
    auto screen = std::make_shared<Intro>();
    show(screen);
    expectSteps(
        *screen,
        {
            {{"intro_1"}, {"intro_1"}},
            {{"intro_2", "intro_3", "intro_4"}, {"intro_1", "intro_2", "intro_3", "intro_4"}},
            {{"intro_5"}, {"intro_1", "intro_2", "intro_3", "intro_4", "intro_5"}},
            {{"intro_6"}, {"intro_1", "intro_2", "intro_3", "intro_4", "intro_5", "intro_6"}},
            {{"intro_8"}, {"intro_1", "intro_2", "intro_3", "intro_4", "intro_5", "intro_6", "intro_8"}},
        });
    // A hidden child keeps its place in its animation; none of them is ever shown again.
    EXPECT_FALSE(screen->scene->child("intro_1")->visible);
    EXPECT_EQ(host.calls, std::vector<std::string>{"prepareLevel 0 0"}) << "nothing opened yet";
}

TEST_F(CutsceneTest, IntroStepTwoBringsItsPicturesInOneAfterAnother) {
    auto screen = std::make_shared<Intro>();
    show(screen);
    runtime.advance(SETTLED_MS);
    next(*screen);
    struct At {
        int64_t ms;
        bool intro1, intro2, intro3, intro4; // visible
    };
    int64_t now = 0;
    for (const At& at : {At{300, true, false, false, false}, At{700, false, true, false, false},
                         At{1100, false, true, true, false}, At{1500, false, true, true, true}}) {
        runtime.advance(at.ms - now);
        now = at.ms;
        EXPECT_EQ(screen->scene->child("intro_1")->visible, at.intro1) << at.ms;
        EXPECT_EQ(screen->scene->child("intro_2")->visible, at.intro2) << at.ms;
        EXPECT_EQ(screen->scene->child("intro_3")->visible, at.intro3) << at.ms;
        EXPECT_EQ(screen->scene->child("intro_4")->visible, at.intro4) << at.ms;
    }
}

TEST_F(CutsceneTest, IntroShowsTheControlsOfTheInputModeStandingStill) {
    struct Case {
        const char* mode;
        const char* picture;
    };
    for (const Case& c : {Case{"touch", "touchscreen"}, Case{"controller", "gamepad"},
                          Case{"keyboard", "keyboard"}, Case{"", "keyboard"}}) {
        PuffetCore::defaultInputMode = c.mode;
        auto screen = std::make_shared<Intro>();
        show(screen);
        for (int step = 2; step <= 6; ++step)
            next(*screen);
        runtime.advance(SETTLED_MS);
        EXPECT_EQ(shown(*screen), std::set<std::string>{c.picture}) << c.mode;
        EXPECT_FALSE(screen->scene->child(c.picture)->playing()) << c.mode;
        screen->clear();
    }
}

TEST_F(CutsceneTest, IntroLastStepStartsTheFirstLevelBeforeItsFadesEnd) {
    host.game = nullptr;
    auto screen = std::make_shared<Intro>();
    show(screen);
    EXPECT_TRUE(host.calls.empty());
    next(*screen);
    const std::vector<std::string> readied = {"prepareLevel 0 0"};
    EXPECT_EQ(host.calls, readied) << "the first level is readied from the first next on";
    for (int step = 3; step <= 6; ++step)
        next(*screen);
    runtime.advance(SETTLED_MS);
    next(*screen);
    EXPECT_EQ(host.game, Config::games.front());
    EXPECT_EQ(host.calls, readied);
    runtime.step();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"prepareLevel 0 0", "loadLevel 0 0"}));
    EXPECT_TRUE(screen->scene->child("keyboard")->visible); // still fading out
    EXPECT_GT(screen->btnNext->alpha, 0);
    runtime.advance(SETTLED_MS);
    EXPECT_EQ(screen->btnNext->alpha, 0);
    next(*screen); // beyond the last step: nothing
    next(*screen);
    runtime.advance(SETTLED_MS);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"prepareLevel 0 0", "loadLevel 0 0"}));
    EXPECT_TRUE(allHidden(*screen));
}

TEST_F(CutsceneTest, EndingShowsOnePictureThenAsksForTheCreditsAtOnce) {
    PuffetMenu::animDir = SlideDirection::LEFT;
    auto screen = std::make_shared<Ending>();
    show(screen);
    expectSteps(*screen, {{{"ending_1"}, {"ending_1"}}});
    next(*screen);
    runtime.step();
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu credits"});
    EXPECT_TRUE(screen->scene->child("ending_1")->visible); // the fade has not ended
    EXPECT_EQ(PuffetMenu::animDir, SlideDirection::LEFT);   // the credits slide the way set last
    next(*screen);
    runtime.advance(SETTLED_MS);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(CutsceneTest, EndingSecretWaitsFourHundredMillisecondsForTheCreditsOnce) {
    auto screen = std::make_shared<EndingSecret>();
    show(screen);
    expectSteps(*screen, {
                             {{"endingsecret_1"}, {"endingsecret_1"}},
                             {{"endingsecret_1", "endingsecret_2"}, {"endingsecret_1", "endingsecret_2"}},
                             {{"endingsecret_3"}, {"endingsecret_1", "endingsecret_2", "endingsecret_3"}},
                         });
    next(*screen);
    runtime.advance(383);
    EXPECT_TRUE(host.calls.empty());
    next(*screen); // a second press while it waits
    runtime.advance(34);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu credits"});
    runtime.advance(SETTLED_MS);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(shown(*screen), std::set<std::string>{"endingsecret_3"}); // the last step changes nothing
}

TEST_F(CutsceneTest, KeysActOnlyOnceThePlayInHasEndedAndNeverLeave) {
    auto screen = std::make_shared<Ending>();
    show(screen);
    runtime.advance(500);
    press(SPACE);
    press(68); // D
    EXPECT_EQ(screen->currentIntroFrame, 2);
    EXPECT_TRUE(host.calls.empty());
    runtime.advance(700);
    press(RIGHT);
    EXPECT_EQ(screen->lastButton.lock(), screen->btnNext);
    press(SPACE);
    EXPECT_EQ(screen->currentIntroFrame, 3);
    press(68);
    EXPECT_EQ(host.calls, std::vector<std::string>{"escapeKey"}); // which does nothing on a cutscene
}

TEST_F(CutsceneTest, PlayOutFadesEveryPictureAway) {
    auto screen = std::make_shared<EndingSecret>();
    show(screen);
    next(*screen);
    runtime.advance(SETTLED_MS);
    bool done = false;
    screen->playOut([&] { done = true; });
    runtime.advance(700);
    EXPECT_TRUE(allHidden(*screen));
    runtime.advance(500);
    EXPECT_TRUE(done);
}

TEST_F(CutsceneTest, BackgroundIsTheFirstWorldsPictureSquareAndCentredFromTheFadeIn) {
    auto screen = std::make_shared<Intro>();
    show(screen);
    runtime.advance(480);
    EXPECT_FALSE(screen->bmp) << "taken only as the screen begins to show";
    runtime.advance(40);
    if (!screen->bmp) GTEST_SKIP() << "the world backgrounds are not built (game_data)";
    const platform::Rectangle box = screen->bmp->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(box.width, 1280);
    EXPECT_DOUBLE_EQ(box.height, 1280);
    EXPECT_DOUBLE_EQ(box.y, -280);
    EXPECT_EQ(screen->scene->x, 640);
    EXPECT_EQ(screen->scene->y, 360);
    EXPECT_DOUBLE_EQ(screen->buttons->y, 360 + 288);
    EXPECT_DOUBLE_EQ(screen->buttons->x + screen->buttons->width() / 2, 640);
}

TEST_F(CutsceneTest, ClearingLeavesTheWorldsPictureWholeForTheLevelAfterIt) {
    auto screen = std::make_shared<Intro>();
    show(screen);
    runtime.advance(600);
    if (!screen->bmp) GTEST_SKIP() << "the world backgrounds are not built (game_data)";
    const auto picture = screen->bmp->bitmapData;
    screen->clear();
    EXPECT_GT(picture->width(), 0);
    const auto& pack = levelpacks::QuendleFinal::pack();
    EXPECT_EQ(pack.image(pack.worlds().front().background), picture) << "not decoded again";
}

// The cutscenes drawn with the built art, one PNG per step in cutscenes/ of the test binary folder.
class CutsceneRenderTest : public CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        useBuiltArt(folder);
    }
    template <class Screen> std::shared_ptr<Screen> build() { return buildScreen<Screen>(); }
    // Every picture a clip names is on the sheet; a missing one would show the sheet's corner tile.
    void expectArt(const Cutscene& screen) {
        const auto& names = IntroScene::CHILD_NAMES;
        for (const char* name : names)
            for (const auto& child : screen.scene->child(name)->document().children)
                EXPECT_TRUE(Assets::tm->has(child.image)) << name << ": " << child.image;
    }
    void renderSteps(Cutscene& screen, const std::string& stem, int steps) {
        for (int step = 1; step <= steps; ++step) {
            if (step > 1) next(screen);
            runtime.advance(SETTLED_MS + 1000);
            for (const std::string& name : shown(screen))
                EXPECT_TRUE(screen.scene->child(name)->hasPictures()) << stem << " " << step << ": " << name;
            ASSERT_TRUE(
                runtime.renderToPNG((folder / (stem + "_" + std::to_string(step) + ".png")).string()));
        }
    }
    std::filesystem::path folder = std::filesystem::path(QUENDLE_TEST_BINARY_DIR) / "cutscenes";
};

// The sheet is kept for the run: a child's pictures are cut as it is first shown, and never for the
// children the cutscene does not show.
TEST_F(CutsceneRenderTest, TheIntroCutsThePicturesOfWhatItShowsOnly) {
    auto intro = build<Intro>();
    show(intro);
    std::set<std::string> everShown;
    for (int step = 1; step <= 6; ++step) {
        if (step > 1) next(*intro);
        for (int ms = 0; ms < SETTLED_MS; ms += 100) {
            runtime.advance(100);
            for (const char* name : IntroScene::CHILD_NAMES)
                if (intro->scene->child(name)->visible) {
                    everShown.insert(name);
                    EXPECT_TRUE(intro->scene->child(name)->hasPictures()) << "step " << step << ": " << name;
                }
        }
    }
    std::set<std::string> cut;
    for (const char* name : IntroScene::CHILD_NAMES)
        if (intro->scene->child(name)->hasPictures()) cut.insert(name);
    EXPECT_EQ(cut, everShown);
    EXPECT_FALSE(cut.contains("ending_1"));
}

// Where the sheet is released after each build, nothing could be cut later: every picture is cut at once.
TEST_F(CutsceneRenderTest, ASheetReleasedAfterTheBuildLeavesEveryPictureCut) {
    Assets::keepSpriteSheet = false;
    auto intro = build<Intro>();
    Assets::keepSpriteSheet = true;
    EXPECT_EQ(Assets::spriteSheet, nullptr) << "released after the build";
    for (const char* name : IntroScene::CHILD_NAMES)
        EXPECT_TRUE(intro->scene->child(name)->hasPictures()) << name;
}

TEST_F(CutsceneRenderTest, EachStepOfEachCutscene) {
    for (const char* mode : {"keyboard", "controller", "touch"}) {
        PuffetCore::defaultInputMode = mode;
        auto intro = build<Intro>();
        expectArt(*intro);
        show(intro);
        renderSteps(*intro, std::string("intro_") + mode, 6);
        runtime.stage->removeChild(*intro);
        intro->clear();
    }
    auto ending = build<Ending>();
    show(ending);
    renderSteps(*ending, "ending", 1);
    runtime.stage->removeChild(*ending);
    ending->clear();
    auto secret = build<EndingSecret>();
    show(secret);
    renderSteps(*secret, "endingsecret", 3);
}

} // namespace
