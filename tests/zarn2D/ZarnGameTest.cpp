/*
 * Drives the game object through showing, clearing and switching levels, using a pack held in
 * memory. A world and level index select a name, the pack turns the name into a document, and the
 * registry builds the bodies the document lists; the x of the resulting box then tells which
 * document was used. Screens and the overridden game operations write to one journal, which makes
 * the order of the calls testable. The tile sheet is static on ZarnStage, so it is reset after
 * each test.
 */
#include "zarn2D/ZarnGame.h"

#include "platform/BitmapData.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using zarn::GameScreen;
using zarn::WorldRecord;
using zarn::ZarnGame;
using zarn::ZarnStage;

namespace {

// One object per level, so a shown level tells by its position which document it was built from.
std::string documentWithBoxAt(int x) {
    return "<data><meta ref=\"L\" boundsW=\"20\" boundsH=\"20\"/><object ref=\"test.Box\" x=\"" +
           std::to_string(x) + "\" y=\"0\" width=\"1\" height=\"1\"/></data>";
}

// Two tiles of 32 by 32 side by side, so the drawn art is 64 by 32.
const char* ART_MAP =
    R"(<map version="1.0" orientation="orthogonal" width="2" height="1" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="sheet" tilewidth="32" tileheight="32"/>
 <layer name="art" width="2" height="1"><data encoding="csv">1,2</data></layer>
</map>)";

// Two worlds of three and two levels; level "bN" holds a box at x = N.
class FakePack : public zarn::LevelPack {
public:
    FakePack() {
        _worlds.resize(2);
        _worlds[0].levels = {"b1", "b2", "b3"};
        _worlds[1].levels = {"b4", "b5"};
        for (int i = 1; i <= 5; ++i)
            documents["b" + std::to_string(i)] = documentWithBoxAt(i);
    }
    std::string className() const override { return "test.FakePack"; }
    const std::vector<WorldRecord>& worlds() const override { return _worlds; }
    std::optional<std::string> document(std::string_view name) const override {
        const auto it = documents.find(std::string(name));
        if (it == documents.end()) return std::nullopt;
        return it->second;
    }
    // The pack offers no pictures, so a test that needs a tile sheet puts one into
    // ZarnStage::bg_src itself.
    std::shared_ptr<platform::BitmapData> image(std::string_view) const override { return nullptr; }
    std::optional<std::string> musicFile(std::string_view) const override { return std::nullopt; }

    // Public so that a test can add members, such as the "b1_tmx" art that belongs to level b1.
    std::map<std::string, std::string> documents;

private:
    std::vector<WorldRecord> _worlds;
};

class FakeScreen : public GameScreen {
public:
    explicit FakeScreen(std::string label, std::vector<std::string>& journal)
        : _label(std::move(label)), _journal(journal) {}
    void clear() override { _journal.push_back("clear " + _label); }

private:
    std::string _label;
    // A reference, so screens and game append to the same list and their relative order is kept.
    // The list has to outlive every call to clear.
    std::vector<std::string>& _journal;
};

// Records the order in which the overridable operations call each other.
class JournalGame : public ZarnGame {
public:
    using ZarnGame::ZarnGame;
    std::vector<std::string> journal;
    void clearLevel() override {
        // Recorded only when a level is present, because the game also clears when nothing is
        // shown and those calls would clutter the expected sequences.
        if (level) journal.push_back("clear level");
        ZarnGame::clearLevel();
    }
    void showLevel(const std::string& name) override {
        journal.push_back("show " + name);
        ZarnGame::showLevel(name);
    }
};

class ZarnGameTest : public testing::Test {
protected:
    ZarnGameTest() {
        // Only this class name is registered, matching the ref that documentWithBoxAt writes.
        registry.add("test.Box", [] { return std::make_shared<zarn::ZarnObj>("test.Box"); });
    }
    void SetUp() override { zarn::EventManager::clear(); }
    void TearDown() override {
        ZarnStage::bg_src.reset();
        zarn::EventManager::clear();
    }

    // The x of the shown level's box (the engine's own loader takes the document's numbers as pixels);
    // -1 without a level.
    double shownBox() const {
        // Both a missing level and a level without bodies give -1, a value none of the pack's
        // boxes has.
        if (!game->level || game->level->objArray.empty()) return -1;
        return game->level->objArray.front()->x();
    }
    std::pair<int, int> position() const { return {game->currentWorld(), game->currentLevel()}; }

    zarn::ObjectRegistry registry;
    FakePack pack;
    // Declared after the registry and the pack, so it is destroyed before them and never outlives
    // what it was given.
    std::shared_ptr<JournalGame> game = std::make_shared<JournalGame>(registry);
};

TEST_F(ZarnGameTest, ShowingALevelBuildsAWorldFromItsDocumentOnTop) {
    auto below = std::make_shared<platform::Sprite>();
    game->addChild(below);
    // Indices count from 0: world 0, level 1 is "b2", whose box is at x = 2. The last child is
    // drawn on top, so the new level must come after the sprite added earlier.
    game->loadLevel(&pack, 0, 1);
    ASSERT_TRUE(game->level);
    EXPECT_EQ(game->currentLevelName(), "b2");
    EXPECT_EQ(shownBox(), 2);
    EXPECT_EQ(game->getChildAt(game->numChildren() - 1), game->level->display);
    EXPECT_FALSE(game->level->bg) << "no art member";
}

TEST_F(ZarnGameTest, TheArtMemberIsDrawnWithTheSharedTileSheetBelowTheBodies) {
    pack.documents["b1_tmx"] = ART_MAP;
    game->setCurrentGame(&pack);
    ZarnStage::bg_src = std::make_shared<platform::BitmapData>(64, 32, true, 0xFF336699);
    // showLevel is called directly because loadLevel would throw away the sheet set just above.
    game->showLevel("b1");
    ASSERT_TRUE(game->level->bg);
    EXPECT_EQ(game->level->display->getChildAt(0), game->level->bg);
    EXPECT_EQ(game->level->bg->bitmapData->width(), 64);
    // Column 40 lies in the second tile (32 to 63), which shows that the art is filled beyond the
    // first one.
    EXPECT_EQ(game->level->bg->bitmapData->getPixel32(40, 10), 0xFF336699u);
}

TEST_F(ZarnGameTest, LoadingALevelReleasesTheStaleTileSheetFirst) {
    // This second owner keeps the bitmap alive after the game lets go of it, so the null pixels
    // prove an explicit disposal and not merely a dropped pointer.
    auto sheet = std::make_shared<platform::BitmapData>(64, 32);
    ZarnStage::bg_src = sheet;
    game->loadLevel(&pack, 1, 0);
    EXPECT_FALSE(ZarnStage::bg_src);
    EXPECT_EQ(sheet->pixels(), nullptr) << "disposed";
    EXPECT_EQ(shownBox(), 4);
}

TEST_F(ZarnGameTest, NextLevelRunsAcrossWorldsAndPastTheEndOnlyClears) {
    // Starts on the last level of world 0. The steps lead to (1, 0), then (1, 1), then (2, 0),
    // which lies past the end and names no level.
    game->loadLevel(&pack, 0, 2);
    game->showNextLevel();
    EXPECT_EQ(position(), std::make_pair(1, 0));
    EXPECT_EQ(shownBox(), 4);
    game->showNextLevel();
    game->showNextLevel();
    EXPECT_EQ(position(), std::make_pair(2, 0));
    EXPECT_FALSE(game->level);
    EXPECT_EQ(game->currentLevelName(), "");
    // Emptying the journal first shows that a further step does nothing at all, not even a clear.
    game->journal.clear();
    game->showNextLevel(); // no world 2: ignored
    EXPECT_EQ(position(), std::make_pair(2, 0));
    EXPECT_TRUE(game->journal.empty());
}

TEST_F(ZarnGameTest, PreviousLevelRunsBackAcrossWorldsAndBeforeTheStartOnlyClears) {
    game->loadLevel(&pack, 1, 0);
    game->showPrevLevel();
    EXPECT_EQ(position(), std::make_pair(0, 2));
    EXPECT_EQ(shownBox(), 3);
    game->loadLevel(&pack, 0, 0);
    game->showPrevLevel();
    // Before the start both indices become -1, and another step back leaves them there.
    EXPECT_EQ(position(), std::make_pair(-1, -1));
    EXPECT_FALSE(game->level);
    game->showPrevLevel();
    EXPECT_EQ(position(), std::make_pair(-1, -1));
}

TEST_F(ZarnGameTest, OutOfRangePositionsNameNoLevel) {
    EXPECT_EQ(game->currentLevelName(), "") << "no pack";
    game->setCurrentGame(&pack);
    // These pairs cover a level one past the end of each world, a negative level, a world past the
    // end and a negative world.
    for (auto [world, level] : {std::pair{0, 3}, {0, -1}, {2, 0}, {-1, 0}, {1, 2}}) {
        game->setCurrentWorld(world);
        game->setCurrentLevel(level);
        EXPECT_EQ(game->currentLevelName(), "") << world << "/" << level;
    }
    game->showLevel(""); // a name the pack does not hold: an empty world
    ASSERT_TRUE(game->level);
    EXPECT_TRUE(game->level->objArray.empty());
}

TEST_F(ZarnGameTest, WithoutAPackShowingALevelOnlyClearsTheScreen) {
    game->menu = std::make_shared<FakeScreen>("menu", game->journal);
    game->addChild(game->menu);
    game->showLevel("b1");
    EXPECT_FALSE(game->level);
    EXPECT_FALSE(game->menu);
    EXPECT_EQ(game->numChildren(), 0);
    game->restartLevel(); // nothing shown, no pack: still clears and asks for the level
    // The menu is cleared although no level can be built. The last entry has an empty name because
    // restartLevel asks for the current level and without a pack there is none.
    EXPECT_EQ(game->journal, (std::vector<std::string>{"show b1", "clear menu", "show "}));
}

TEST_F(ZarnGameTest, RestartShowsTheCurrentLevelAfresh) {
    game->loadLevel(&pack, 0, 1);
    // Holding the old level keeps its address in use, so the inequality below really means a new
    // object. Moving its box to 300 shows that the restart builds from the document again: the box
    // is back at 2.
    const auto first = game->level;
    first->objArray.front()->setX(300);
    game->restartLevel();
    EXPECT_NE(game->level, first);
    EXPECT_EQ(shownBox(), 2);
    EXPECT_EQ(first->display->parent, nullptr);
}

TEST_F(ZarnGameTest, ClearingTheScreenTakesLevelMenuAndOverlayInThatOrder) {
    game->loadLevel(&pack, 0, 0);
    game->menu = std::make_shared<FakeScreen>("menu", game->journal);
    game->overlay = std::make_shared<FakeScreen>("overlay", game->journal);
    game->addChild(game->menu);
    game->addChild(game->overlay);
    // Drops the entries made by loading the level, leaving only those of showMenu.
    game->journal.clear();
    game->showMenu("anything");
    EXPECT_EQ(game->journal, (std::vector<std::string>{"clear level", "clear menu", "clear overlay"}));
    EXPECT_FALSE(game->level || game->menu || game->overlay);
    EXPECT_EQ(game->numChildren(), 0);
}

TEST_F(ZarnGameTest, ClearingAGivenMenuLeavesTheMenuField) {
    auto old = std::make_shared<FakeScreen>("old", game->journal);
    // The menu field holds a different screen, which must neither be cleared nor reset: the
    // journal names only "old", even after the second call and the null one.
    game->menu = std::make_shared<FakeScreen>("new", game->journal);
    game->addChild(old);
    game->clearMenu_specific(old);
    EXPECT_EQ(old->parent, nullptr);
    game->clearMenu_specific(old); // no longer a child: cleared again without error
    game->clearMenu_specific(nullptr);
    EXPECT_EQ(game->journal, (std::vector<std::string>{"clear old", "clear old"}));
    EXPECT_TRUE(game->menu);
}

TEST_F(ZarnGameTest, TheMonitorStaysAboveANewLevel) {
    game->stats = std::make_shared<platform::Sprite>();
    game->addChild(game->stats);
    game->loadLevel(&pack, 0, 0);
    // The level is added after the monitor, yet has to end up one place below it, so the game must
    // restore that order itself.
    EXPECT_EQ(game->getChildAt(game->numChildren() - 1), game->stats);
    EXPECT_EQ(game->getChildAt(game->numChildren() - 2), game->level->display);
}

} // namespace
