/*
 * Runs the level browser and the editor's publishing against a server that the fixture owns. A
 * test starts offline, and goOnline() opens the connection. Requests are answered over later
 * frames, so settle() has to run between an action that sends one and the checks on its reply.
 * Levels reach the server through LevelSharingProtocol or the editor's publish button, and the
 * browser puts the chosen one into CurrentSharedLevel, which is static and so is cleared after
 * each test.
 */
#include "EditorFixture.h"
#include "puffet/StatsServer.h"
#include "puffet/maker/PuffetMakerBrowser.h"
#include "puffet/menus/Start.h"
#include "puffet/overlays/LevelEnd.h"
#include "puffet/overlays/LevelStart.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "support/RunningStatsServer.h"

// The online level browser and the editor's publish against the real server on 127.0.0.1: offline
// until the game has a server address, then filled, paged, sorted and played from what players
// published.
namespace {

using puffet::StatsServer;
using puffet::maker::PuffetMakerBrowser;
using puffet::sharing::CurrentSharedLevel;
using puffet::sharing::LevelSharingProtocol;

constexpr const char* AUTHOR = "No User Name"; // the player's name in this build

class LevelBrowserTest : public EditorTest {
protected:
    // The connection is closed before the base class takes the game apart. The server is a member,
    // so it outlives both steps.
    void TearDown() override {
        StatsServer::close();
        CurrentSharedLevel::currentLevelName.clear();
        CurrentSharedLevel::currentLevelAuthor.clear();
        CurrentSharedLevel::currentLevelGUID.clear();
        CurrentSharedLevel::currentLevelData.clear();
        EditorTest::TearDown();
    }
    void goOnline() { StatsServer::open(server.address(), RunningStatsServer::LOGIN); }
    // Steps the frame loop until no request is under way, letting the network catch up between steps.
    void settle() {
        // The count is read again on each pass, so a request sent in response to a reply is waited
        // for too. The limit of 20000 turns a request that never ends into a failed assertion
        // instead of a hang.
        for (int step = 0; step < 20000 && StatsServer::pending() > 0; ++step) {
            StatsServer::poll(5);
            runtime.step();
        }
        ASSERT_EQ(StatsServer::pending(), 0u);
    }
    PuffetMakerBrowser* browser() const { return dynamic_cast<PuffetMakerBrowser*>(game->menu.get()); }
    // The reference holds only while this browser is the current menu; after the menu changes,
    // browser() has to be asked again.
    PuffetMakerBrowser& openBrowser() {
        game->showMenu("browser");
        runtime.advance(1500);
        settle();
        return *browser();
    }
    // "Level 0" to "Level <count - 1>", published one after the other, so the last is the newest.
    void publishLevels(int count) {
        for (int i = 0; i < count; ++i) {
            LevelSharingProtocol::saveLevelToServer("Level " + std::to_string(i), publishedMap(), true);
            // Waiting for each level before sending the next is what fixes their order on the
            // server.
            settle();
        }
        ASSERT_EQ(server.counts().levels, count);
    }
    // A small map won by sliding right into the exit.
    static std::string publishedMap() {
        // In tiles of 32, the floor is row 192 / 32 = 6. On row 5 the walls stand at columns 0 and
        // 8, the player at 1 and the exit at 7, so nothing blocks the way right.
        return R"(<map version="1.0" orientation="orthogonal" width="9" height="7" tilewidth="32" tileheight="32">
 <objectgroup name="Object Layer 1">
  <object type="puffet.blocks.Wall" x="0" y="192" width="288" height="32"/>
  <object type="puffet.blocks.Wall" x="0" y="160" width="32" height="32"/>
  <object type="puffet.blocks.Wall" x="256" y="160" width="32" height="32"/>
  <object type="puffet.players.Player" x="32" y="160" width="32" height="32"/>
  <object type="puffet.puzzles.Exit" x="224" y="160" width="32" height="32"/>
 </objectgroup>
</map>)";
    }
    // The editor's level with a player and an exit on a floor, won and named.
    void drawWonLevel(const std::string& name) {
        // Needs the editor to be open already, since the cells are looked up on its grid.
        drag(1, 6, 6, 6);
        pick("puffet.players.Player");
        drag(2, 5, 2, 5);
        pick("puffet.puzzles.Exit");
        drag(4, 5, 4, 5);
        // Set by hand in place of a test play; the frames that follow let the editor take up the
        // flag and the name.
        puffet::maker::EditorState::levelHasBeenCompleted = true;
        puffet::maker::EditorState::currentLevelName = name;
        runtime.advance(200);
    }

    RunningStatsServer server;
};

TEST_F(LevelBrowserTest, OfflineTheTitleLeadsThroughAnEmptyBrowserToTheEditor) {
    game->showMenu("start");
    runtime.advance(1500);
    auto* title = dynamic_cast<puffet::menus::Start*>(game->menu.get());
    ASSERT_NE(title, nullptr);
    for (const auto& child : title->buttons->children())
        if (auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child); button->funcRef == "editor")
            clickButton(*button);
    runtime.advance(1500);
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(game->returnToScreen(), "browser");
    EXPECT_EQ(browser()->tf_offline->text, "OFFLINE: NO LEVEL SERVER IS SET");
    for (const auto& row : browser()->rows)
        EXPECT_FALSE(row->visible);
    EXPECT_FALSE(browser()->prevArrow->visible || browser()->nextArrow->visible);
    snapshot("browser_offline.png");
    clickButton(*browser()->playButton);
    EXPECT_EQ(game->stage(), nullptr) << "nothing to play";
    clickButton(*browser()->editorButton);
    runtime.advance(1500);
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(game->returnToScreen(), "editor");
}

TEST_F(LevelBrowserTest, RepliesFillTheRowsPagesAndDetailAndPlayTheSharedLevel) {
    goOnline();
    // Thirteen levels overflow a page of ten: page 1 shows Level 12 down to Level 3, and page 2
    // has Levels 2, 1 and 0, the last with rank 13.
    publishLevels(13);
    // A pointer and not a reference, because playing a level replaces the browser and the variable
    // is then set to the new one.
    auto* screen = &openBrowser();
    EXPECT_EQ(screen->tf_offline->text, "");
    EXPECT_TRUE(screen->rows[9]->visible);
    EXPECT_EQ(screen->rows[0]->tf_name->text, "Level 12") << "newest first";
    EXPECT_EQ(screen->rows[0]->tf_user->text, AUTHOR);
    EXPECT_TRUE(screen->nextArrow->visible);
    EXPECT_FALSE(screen->prevArrow->visible);
    EXPECT_TRUE(screen->rows[0]->isActive) << "row 0 is opened";
    EXPECT_EQ(CurrentSharedLevel::currentLevelName, "Level 12");
    EXPECT_EQ(screen->tf_levelName->text, "Level 12");
    EXPECT_EQ(screen->tf_author->text, AUTHOR);
    EXPECT_EQ(screen->tf_fastRank->text, "");
    EXPECT_EQ(screen->tf_fastName->text, "NOT COMPLETED");
    EXPECT_NE(screen->preview, nullptr);
    snapshot("browser_list.png");

    clickButton(*screen->nextArrow);
    // The page label changes with the click, while the rows have to wait for the reply.
    EXPECT_EQ(screen->tf_page->text, "PAGE 2") << "before the reply";
    settle();
    EXPECT_EQ(screen->rows[2]->tf_rank->text, "13");
    EXPECT_EQ(screen->rows[2]->tf_name->text, "Level 0");
    EXPECT_FALSE(screen->rows[3]->visible);
    EXPECT_FALSE(screen->nextArrow->visible);
    EXPECT_TRUE(screen->prevArrow->visible);
    // Row 0 is opened on the new page as well, which makes Level 2 the current level until another
    // row is clicked.
    EXPECT_EQ(CurrentSharedLevel::currentLevelName, "Level 2");

    // Level 0 chosen, played from the browser and won.
    clickButton(*screen->rows[2]);
    settle();
    EXPECT_TRUE(screen->rows[2]->isActive && !screen->rows[0]->isActive);
    ASSERT_EQ(screen->tf_levelName->text, "Level 0");
    // Copied now, because the new browser overwrites the shared level when it opens its own first
    // row.
    const std::string playedGuid = CurrentSharedLevel::currentLevelGUID;
    clickButton(*screen->playButton);
    ASSERT_NE(game->stage(), nullptr);
    EXPECT_EQ(game->returnToScreen(), "browser");
    EXPECT_EQ(puffet::overlays::LevelStart::caption(), std::string("Level 0\nby ") + AUTHOR);
    runtime.advance(4000);
    press(RIGHT);
    runtime.advance(3500);
    ASSERT_NE(dynamic_cast<puffet::overlays::LevelEnd*>(game->overlay.get()), nullptr) << "the level is won";
    settle();
    EXPECT_EQ(server.counts().levelRecords, 1);

    // The end panel leads back to a new browser on the newest levels; the most played is the one won,
    // with its fastest completion, which the server found by the level's identifier.
    runtime.advance(9500);
    screen = browser();
    ASSERT_NE(screen, nullptr) << "the end panel leads back to the browser";
    settle();
    EXPECT_EQ(screen->tf_page->text, "PAGE 1");
    EXPECT_EQ(screen->rows[0]->tf_name->text, "Level 12");
    clickButton(*screen->sortTopButton);
    settle();
    // Only Level 0 has been played, so it moves from last by age to first by plays.
    EXPECT_EQ(screen->rows[0]->tf_name->text, "Level 0");
    EXPECT_EQ(CurrentSharedLevel::currentLevelGUID, playedGuid);
    EXPECT_EQ(screen->tf_fastRank->text, "1");
    EXPECT_EQ(screen->tf_fastName->text, AUTHOR);
    EXPECT_NE(screen->tf_fastTime->text, "");
    snapshot("browser_most_played.png");
}

TEST_F(LevelBrowserTest, AReplyAfterTheBrowserIsGoneChangesNothing) {
    goOnline();
    publishLevels(2);
    game->showMenu("browser");
    // Stops as soon as a request is pending, so that the browser can be replaced before its reply
    // has been handled.
    for (int step = 0; step < 200 && StatsServer::pending() == 0; ++step)
        runtime.step();
    ASSERT_GT(StatsServer::pending(), 0u) << "the list request is under way";
    game->showMenu("editor");
    settle();
    runtime.advance(1500);
    EXPECT_FALSE(CurrentSharedLevel::received());
}

TEST_F(LevelBrowserTest, APublishedLevelAppearsInTheBrowserAndPublishingIsOffOffline) {
    auto& screen = openEditor();
    drawWonLevel("shared");
    clickButton(*screen.fileMenuButton);
    EXPECT_FALSE(screen.publishButton->mouseEnabled) << "offline, publishing is off";
    EXPECT_EQ(screen.tf_message->text, "OFFLINE: PUBLISHING IS OFF");

    goOnline();
    // The button is not refreshed by opening the connection itself; the editor needs frames to
    // notice it.
    runtime.advance(200);
    ASSERT_TRUE(screen.publishButton->mouseEnabled);
    // Taken before publishing, to be compared at the end with the text the browser gets back from
    // the server.
    const std::string published = zarn::mapwriter::MapWriter::stageTMX();
    clickButton(*screen.publishButton);
    settle();
    EXPECT_EQ(server.counts().levels, 1);

    clickButton(*screen.quitButton);
    runtime.advance(1500);
    settle();
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(browser()->rows[0]->tf_name->text, "shared");
    EXPECT_FALSE(browser()->rows[1]->visible);
    EXPECT_EQ(CurrentSharedLevel::currentLevelName, "shared");
    EXPECT_EQ(CurrentSharedLevel::currentLevelData, published);
}

} // namespace
