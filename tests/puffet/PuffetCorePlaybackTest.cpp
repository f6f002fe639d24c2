#include "media/SaveFile.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/PuffetGame.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/PuffetPlayback.h"
#include "puffet/base/PuffetPlaybackLibrary.h"
#include "puffet/menus/Start.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

constexpr int SPACE = 32, KEY_Q = 81; // Q: a key the title does nothing with

// The whole game headless in demo mode, on a fresh save store, showing the title screen.
class CorePlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        Config::demoMode = true;
        platform::Random::cosmetic().seed(1); // which recording plays, the same every run
        game = std::make_shared<PuffetGame>(runtime);
        runtime.stage->addChild(game);
        game->start();
        runtime.advance(200); // past the first screen
        game->showMenu("start");
        runtime.step();
    }
    void TearDown() override {
        game->clearScreen();
        runtime.stage->removeChild(*game);
        game.reset();
        zarn::EventManager::clear();
        PuffetPlaybackLibrary::playbacks.clear();
        Assets::background = nullptr; // the show's world picture would stand behind later tests' levels
        Config::demoMode = Config::isPlayback = false;
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    PuffetPlayback* show() const { return dynamic_cast<PuffetPlayback*>(game->level.get()); }
    menus::Start* title() const { return dynamic_cast<menus::Start*>(game->menu.get()); }
    bool firstLevelStarted() const {
        return zarn::media::SaveFile::read(SaveKeyScheme::levelProgressKey(SaveKeyScheme::MAIN_PACK_KEY, 0, 0,
                                                                           SaveKeyScheme::STARTED))
            .has_value();
    }

    TempFolder temp;
    platform::Runtime runtime;
    std::shared_ptr<PuffetGame> game;
};

// Ten quiet seconds on the title start a show of a built recording; it plays itself out and the
// title comes back, with no mark of a started level left behind.
TEST_F(CorePlaybackTest, TheTitleStartsAShowThatEndsBackOnTheTitle) {
    ASSERT_NE(title(), nullptr);
    runtime.advance(10100);
    ASSERT_NE(show(), nullptr);
    EXPECT_TRUE(Config::isPlayback);
    EXPECT_EQ(game->menu, nullptr);
    const std::string level = game->currentLevelName();
    EXPECT_FALSE(show()->keysArr.empty());

    const int64_t shownAt = runtime.now();
    runtime.advance(3000);
    EXPECT_FALSE(show()->isPlayingIn) << level;
    EXPECT_TRUE(runtime.renderToPNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/playback_show.png"));
    while (show() && runtime.now() - shownAt < 23000)
        runtime.step();
    EXPECT_EQ(show(), nullptr) << level;
    ASSERT_NE(title(), nullptr);
    EXPECT_FALSE(firstLevelStarted());

    // The next key is the title's: it does not open the title again.
    const auto* shownTitle = title();
    runtime.injectKeyDown(KEY_Q);
    runtime.step();
    runtime.injectKeyUp(KEY_Q);
    runtime.step();
    EXPECT_EQ(title(), shownTitle);
}

TEST_F(CorePlaybackTest, AKeyDuringTheShowOpensTheTitleAtOnce) {
    runtime.advance(10100);
    ASSERT_NE(show(), nullptr);
    runtime.advance(8000);
    ASSERT_NE(show(), nullptr);
    runtime.injectKeyDown(SPACE);
    runtime.step();
    EXPECT_EQ(show(), nullptr);
    const auto* shownTitle = title();
    ASSERT_NE(shownTitle, nullptr);
    runtime.injectKeyUp(SPACE);
    // Neither the show's end nor its key listener reopens the title before its own next show is due.
    runtime.advance(9000);
    EXPECT_EQ(title(), shownTitle);
    EXPECT_EQ(show(), nullptr);
}

} // namespace
} // namespace puffet
