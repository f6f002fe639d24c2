#include "EditorFixture.h"
#include "puffet/maker/LevelSharing.h"
#include "puffet/maker/PuffetMakerBrowser.h"
#include "puffet/menus/Start.h"
#include "puffet/overlays/LevelStart.h"

// The online level browser: offline by default, and filled through the sharing interface that the
// request layer provides (here a recording stand-in that answers when the test says so).
namespace {

using puffet::maker::LevelSharing;
using puffet::maker::PuffetMakerBrowser;
using puffet::maker::SharedLevelEntry;
using puffet::maker::SharedLevelRecord;

class RecordingSharing : public LevelSharing {
public:
    struct ListCall {
        std::string query, order;
        int offset;
        std::function<void(const std::vector<SharedLevelEntry>&)> reply;
    };
    std::vector<ListCall> lists;
    std::vector<std::pair<std::string, std::function<void(const std::vector<SharedLevelRecord>&)>>> views;
    std::vector<std::string> published;

    void listLevels(const std::string& query, const std::string& order, int offset,
                    std::function<void(const std::vector<SharedLevelEntry>&)> reply) override {
        lists.push_back({query, order, offset, std::move(reply)});
    }
    void viewLevel(const std::string& guid,
                   std::function<void(const std::vector<SharedLevelRecord>&)> reply) override {
        views.emplace_back(guid, std::move(reply));
    }
    void saveLevelToServer(const std::string& name, const std::string&, bool) override {
        published.push_back(name);
    }
};

class LevelBrowserTest : public EditorTest {
protected:
    void TearDown() override {
        LevelSharing::service = nullptr;
        PuffetMakerBrowser::hasCurrentLevel = false;
        EditorTest::TearDown();
    }
    PuffetMakerBrowser* browser() const { return dynamic_cast<PuffetMakerBrowser*>(game->menu.get()); }
    PuffetMakerBrowser& openBrowser() {
        game->showMenu("browser");
        runtime.advance(1500);
        return *browser();
    }
    static std::vector<SharedLevelEntry> entries(int count) {
        std::vector<SharedLevelEntry> made;
        for (int i = 0; i < count; ++i)
            made.push_back(
                {"Level " + std::to_string(i), "Author " + std::to_string(i), "guid" + std::to_string(i)});
        return made;
    }
    // A small winnable map as a published level's text.
    static std::string publishedMap() {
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
    RecordingSharing sharing;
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
    LevelSharing::service = &sharing;
    auto& screen = openBrowser();
    ASSERT_EQ(sharing.lists.size(), 1u);
    EXPECT_EQ(sharing.lists[0].query, "timestamp");
    EXPECT_EQ(sharing.lists[0].offset, 0);
    sharing.lists[0].reply(entries(12));
    EXPECT_TRUE(screen.rows[9]->visible);
    EXPECT_TRUE(screen.nextArrow->visible);
    EXPECT_FALSE(screen.prevArrow->visible);
    ASSERT_EQ(sharing.views.size(), 1u) << "row 0 is opened";
    EXPECT_EQ(sharing.views[0].first, "guid0");
    sharing.views[0].second({{"Old", "Someone", "guid0", publishedMap(), "", ""},
                             {"Floor", "Ana", "guid0", publishedMap(), "Bo", "0:04.20"}});
    EXPECT_EQ(PuffetMakerBrowser::currentLevelName, "Floor");
    EXPECT_EQ(screen.tf_fastName->text, "Bo");
    EXPECT_EQ(screen.tf_fastRank->text, "1");
    EXPECT_NE(screen.preview, nullptr);
    snapshot("browser_list.png");

    clickButton(*screen.nextArrow);
    EXPECT_EQ(screen.tf_page->text, "PAGE 2");
    ASSERT_EQ(sharing.lists.size(), 2u);
    EXPECT_EQ(sharing.lists[1].offset, 10);
    sharing.lists[1].reply(entries(3));
    EXPECT_EQ(screen.rows[2]->tf_rank->text, "13");
    EXPECT_FALSE(screen.rows[3]->visible);
    EXPECT_FALSE(screen.nextArrow->visible);
    EXPECT_TRUE(screen.prevArrow->visible);
    clickButton(*screen.sortTopButton);
    EXPECT_EQ(sharing.lists.back().query, "countPlayed");
    EXPECT_EQ(sharing.lists.back().offset, 0);

    clickButton(*screen.playButton);
    ASSERT_NE(game->stage(), nullptr);
    EXPECT_EQ(game->returnToScreen(), "browser");
    EXPECT_EQ(puffet::overlays::LevelStart::caption(), "Floor\nby Ana");
}

TEST_F(LevelBrowserTest, AReplyAfterTheBrowserIsGoneChangesNothing) {
    LevelSharing::service = &sharing;
    openBrowser();
    game->showMenu("editor");
    runtime.advance(1500);
    sharing.lists[0].reply(entries(2));
    EXPECT_TRUE(sharing.views.empty());
}

TEST_F(LevelBrowserTest, PublishSendsTheNamedWonLevelOnlyWhenOnline) {
    LevelSharing::service = &sharing;
    auto& screen = openEditor();
    drag(1, 6, 6, 6);
    pick("puffet.players.Player");
    drag(2, 5, 2, 5);
    pick("puffet.puzzles.Exit");
    drag(4, 5, 4, 5);
    puffet::maker::EditorState::levelHasBeenCompleted = true;
    puffet::maker::EditorState::currentLevelName = "shared";
    runtime.advance(200);
    clickButton(*screen.fileMenuButton);
    ASSERT_TRUE(screen.publishButton->mouseEnabled);
    clickButton(*screen.publishButton);
    EXPECT_EQ(sharing.published, std::vector<std::string>{"shared"});
    LevelSharing::service = nullptr;
    runtime.advance(200);
    EXPECT_FALSE(screen.publishButton->mouseEnabled) << "offline, publishing is off";
}

} // namespace
