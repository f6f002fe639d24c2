/*
 * Plays the level-end panel and the credits screen and checks which store prompt appears, what a
 * click on it opens and what it saves. The fixture starts the game and diverts opened links into a
 * list that the tests compare with the expected addresses. Panels are reached by showing the end
 * overlay over a loaded level or, in one test, by winning with recorded keys. The count of
 * finished levels and the saved rating flag decide between the panel's modes, so the order of ends
 * and clicks within a test matters.
 */
#include "media/SaveFile.h"
#include "platform/LinkOpener.h"
#include "puffet/Achievements.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/Social.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/menus/About.h"
#include "puffet/overlays/LevelEnd.h"
#include "support/HeadlessGame.h"
#include "support/RecordedSolution.h"

// The store prompts in the running game: the level-end panel's rate request at its counts and its
// leaderboard beside a desktop store, and the credits' share and rating buttons. Links are recorded
// where the platform would open them.
namespace {

using namespace puffet;
using overlays::LevelEnd;
using zarn::media::SaveFile;

// A desktop store whose leaderboard arrives when the test says.
class AnsweringStore : public DesktopStoreClient {
public:
    // The overrides do nothing of their own. leaderboardData stays unset until a test fills it,
    // which stands for a store that has not answered yet.
    std::optional<bool> getAchievement(const std::string&) override { return std::nullopt; }
    bool setAchievement(const std::string&) override { return true; }
    void initLeaderboard(const std::string&) override {}
    void uploadScore(uint32_t) override {}
};

class StorePromptsPlayTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // Hands over the address of a member of this fixture, so the recording must be switched
        // off before the fixture is destroyed.
        platform::LinkOpener::recordInstead(&opened);
        game->start();
        play(200);
    }
    void TearDown() override {
        platform::LinkOpener::recordInstead(nullptr);
        Achievements::steamInstance = nullptr;
        HeadlessGame::TearDown();
    }
    // A level of world 1 shown and its end panel opened over it, as a win opens it.
    LevelEnd& endPanelOverALevel() {
        // Each call counts as one more finished level. The returned reference is good only while
        // this panel remains the game's overlay.
        game->loadLevel(Config::games.front(), 0, 1);
        runtime.advance(100);
        game->showOverlay("end");
        runtime.advance(1000);
        return *panel<LevelEnd>();
    }
    void click(const zarn::ui::MenuButton& button) {
        const platform::Point at = centreOf(button);
        // The pointer moves onto the button first, and the press gets a step of its own before the
        // release, so the game sees the two in separate frames.
        runtime.injectPointer({platform::PointerInput::Kind::Move, at.x, at.y, 0});
        runtime.injectPointer({platform::PointerInput::Kind::LeftDown, at.x, at.y, 0});
        runtime.step();
        runtime.injectPointer({platform::PointerInput::Kind::LeftUp, at.x, at.y, 0});
        runtime.step();
    }

    std::vector<std::string> opened;
};

TEST_F(StorePromptsPlayTest, TheRateRequestShowsAtTheFifthEndOfTheRunAndNeverOnceRated) {
    std::vector<int> asked;
    for (int end = 1; end <= 5; ++end)
        if (endPanelOverALevel().displayMode == "rate") asked.push_back(end);
    // Comparing the whole list proves both halves: the fifth end asks, and the first four do not.
    EXPECT_EQ(asked, std::vector<int>{5});
    LevelEnd& fifth = *panel<LevelEnd>();
    EXPECT_EQ(fifth.tf_shareText->text, Social::getRateText());
    EXPECT_EQ(fifth.endSprite->bitmapData->width(), 448) << "the blue card";

    click(*fifth.socialButton);
    EXPECT_EQ(opened, std::vector<std::string>{Social::rate_steam_url});
    EXPECT_EQ(SaveFile::read("didRateGame"), SaveFile::Value(true));
    // Waits 2000 ms beyond the panel's play-out time, then compares addresses to show that the
    // same panel is still open.
    runtime.advance(LevelEnd::PLAYOUT_MS + 2000);
    ASSERT_EQ(panel<LevelEnd>(), &fifth) << "after a rating the panel waits for next";
    click(*fifth.nextButton);
    runtime.advance(700);
    EXPECT_NE(panel<LevelEnd>(), &fifth);

    // The start value is read once, so the count rising inside the loop skips nothing. From a
    // count of 5 it covers ends 6 to 11.
    for (int end = Social::levelsCompleted + 1; end <= 11; ++end)
        EXPECT_EQ(endPanelOverALevel().displayMode, "default") << "end " << end << ", rated";
}

TEST_F(StorePromptsPlayTest, ARealWinCountsTowardsTheRequestAndARatingStoredEarlierStopsIt) {
    Social::levelsCompleted = 4;
    // Level index 0 here, because the recorded keys below belong to world 1's first level.
    game->loadLevel(Config::games.front(), 0, 0);
    runtime.advance(4000);
    pressRecordedSolution(runtime, "world1_level01");
    runtime.advance(5000);
    // Must stop the test on failure, since the lines below dereference the panel.
    ASSERT_NE(panel<LevelEnd>(), nullptr) << "the recorded solution wins";
    EXPECT_EQ(Social::levelsCompleted, 5);
    EXPECT_EQ(panel<LevelEnd>()->displayMode, "rate");
    runtime.advance(1000);
    EXPECT_TRUE(runtime.renderToPNG(framePath("store_prompts", "rate_request_after_a_win")));

    // Makes the next panel the tenth end. The flag goes straight into the save, without a click on
    // the rating button.
    Social::levelsCompleted = 9;
    SaveFile::write("didRateGame", true); // rated in an earlier run
    EXPECT_EQ(endPanelOverALevel().displayMode, "default");
}

TEST_F(StorePromptsPlayTest, BesideADesktopStoreTheLeaderboardShowsItsFirstTenRowsOnceTheyArrive) {
    // The test keeps its own share of the store so that it can deliver rows after the panel has
    // opened.
    auto store = std::make_shared<AnsweringStore>();
    Achievements::steamInstance = store;
    LevelEnd& end = endPanelOverALevel();
    ASSERT_EQ(end.displayMode, "steam");
    EXPECT_FALSE(end.leaderboardBG->visible) << "no rows yet";
    EXPECT_EQ(end.leaderboard->numChildren(), 1);

    store->leaderboardData.emplace();
    // Twelve rows, two more than the panel may show. Rank 1 has 83457 ms, which must read
    // "1:23.45": the last digit is cut off, as rounding would give 1:23.46.
    for (int rank = 1; rank <= 12; ++rank)
        store->leaderboardData->push_back({"id" + std::to_string(rank), rank, uint32_t(83456 + rank)});
    // A name of 20 characters stays whole; one of 21 keeps its first 17 and gains three dots. The
    // accented name has 21 characters but 31 bytes, so it shows that characters are counted and
    // that none is split. Rank 10 has no entry and reads "Unknown".
    store->friendData = {
        {"id1", "Ann"},
        {"id2", "Twenty characters ok"},
        {"id3", "Twenty-one characters"},
        {"id4", ""},
        {"id5",
         "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 x"}};
    runtime.advance(LevelEnd::UPDATE_TEXT_MS);
    ASSERT_TRUE(end.leaderboardBG->visible);
    ASSERT_EQ(end.leaderboard->numChildren(), 1 + 3 * 10) << "ten rows of rank, name and time";
    // Child 0 is not part of a row, and each row adds three children. Row 9, column 2 is therefore
    // child 1 + 27 + 2 = 30, the last of 31.
    auto cell = [&](int row, int column) {
        return std::dynamic_pointer_cast<platform::TextField>(
            end.leaderboard->getChildAt(1 + 3 * row + column));
    };
    const std::vector<std::string> names = {
        "Ann", "Twenty characters ok", "Twenty-one charac...", "Unknown",
        "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9..."};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(cell(row, 1)->text, names[row]) << "row " << row;
    EXPECT_EQ(cell(9, 0)->text, "10");
    EXPECT_EQ(cell(9, 1)->text, "Unknown");
    EXPECT_EQ(cell(0, 2)->text, "1:23.45");
    EXPECT_EQ(cell(9, 0)->y, 58 + 32 * 9);
    EXPECT_EQ(cell(9, 1)->x, 80);
    EXPECT_EQ(cell(9, 2)->x, 272);

    // A changed name must not reach the rows, even after two more update intervals, while the
    // statistics text must still match the current values.
    store->friendData["id1"] = "Changed";
    runtime.advance(2 * LevelEnd::UPDATE_TEXT_MS);
    EXPECT_EQ(cell(0, 1)->text, "Ann") << "the rows are built once";
    EXPECT_EQ(end.tf_stats->text, LevelEnd::statisticsText());
}

TEST_F(StorePromptsPlayTest, TheCreditsShareTheSavedEggsAndOpenBothStoresRatingPages) {
    // Seven levels here and one in another world make eight complete levels. The message expects
    // 24 eggs, so each level counts for three.
    for (int level = 0; level < 7; ++level)
        SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 0, level, SaveKeyScheme::COMPLETE);
    SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 2, 19, SaveKeyScheme::COMPLETE);
    game->showMenu("credits");
    runtime.advance(2000);
    auto* credits = shown<menus::About>();
    ASSERT_NE(credits, nullptr);
    for (const char* button : {"socialButton1", "socialButton4", "socialButton5"}) {
        auto found = findButton(*credits, button);
        ASSERT_NE(found, nullptr) << button;
        click(*found);
    }
    // The links must come in the order of the clicks. In the message %27 is an apostrophe, %20 a
    // space, %21 an exclamation mark and %0A a line feed.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "twitter://post?message=I%27ve%20rescued%2024%20eggs%20in%20Quendle%21%0A%0A",
                          Social::rate_android_url, Social::rate_ios_url}));
    EXPECT_EQ(shown<menus::About>(), credits) << "the credits stay";
}

} // namespace
