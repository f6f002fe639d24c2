/*
 * Tests the extras screen: which skins it offers, what choosing one changes, how saved data is
 * erased in two presses, and where the back button leads. What is unlocked depends on flags in the
 * save store and on Config::unlockAll, so tests set these first and then open a new screen. Clicks
 * are sent straight to the buttons, and their effects are read from the shared sprite names, the
 * save store, the fake host's calls and the slide direction.
 */
#include "puffet/menus/Extras.h"

#include "FrontEndFixture.h"
#include "puffet/Config.h"
#include "puffet/base/LevelHost.h"

namespace {

using puffet::Config;
using puffet::LevelHost;
using puffet::PuffetMenu;
using puffet::menus::Extras;
using zarn::media::SaveFile;

class ExtrasTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        std::map<std::string, Region> regions = defaultRegions();
        for (const char* icon : {"default", "8bit", "robokiwi", "dropbear", "pants", "gold"})
            regions[icon] = {56, 56};
        for (const char* icon : {"skin", "clear_data", "clear", "are_you_sure"})
            regions[icon] = {120, 40};
        // Has to come after the base SetUp, which puts the default sheet in place, and after the
        // map is complete, since the sheet is drawn from it in one go.
        useSheet(regions);
    }
    void TearDown() override {
        // Both values are static and would carry an unlocked or dressed state into later tests.
        Config::unlockAll = false;
        LevelHost::playerSpriteNames = {"puffet", "vaviz"};
        FrontEndTest::TearDown();
    }
    // Builds a new screen at each call and leaves earlier ones on the stage, so a test can open it
    // again to see changed save data.
    std::shared_ptr<Extras> open() {
        auto screen = std::make_shared<Extras>();
        show(screen);
        return screen;
    }
    // The skins offered, by icon, with their place in the two rows of three (column, row).
    static std::vector<std::string> offered(const Extras& screen) {
        std::vector<std::string> shown;
        for (const auto& child : screen.skinRow->children())
            if (auto button = std::dynamic_pointer_cast<puffet::PuffetMenuButton>(child))
                shown.push_back(button->funcRef + "@" + std::to_string(int(button->x - 256) / 80) + "," +
                                std::to_string(int(button->y) / 80));
        return shown;
    }
};

TEST_F(ExtrasTest, SkinsAreOfferedOnlyOnceTheirHiddenItemsAreFound) {
    // The first skin needs no hidden items.
    EXPECT_EQ(offered(*open()), std::vector<std::string>{"setSkin1@0,0"});
    SaveFile::write("HIDDEN_ITEMS_WORLD_3", true);
    SaveFile::write("HIDDEN_ITEMS_WORLD_5", false); // only a true value counts
    // The items of world 3 open skin 4, which starts the second row. It keeps that place although
    // skins 2 and 3 are absent, so the gaps are not closed up.
    EXPECT_EQ(offered(*open()), (std::vector<std::string>{"setSkin1@0,0", "setSkin4@0,1"}));
    Config::unlockAll = true;
    EXPECT_EQ(offered(*open()), (std::vector<std::string>{"setSkin1@0,0", "setSkin2@1,0", "setSkin3@2,0",
                                                          "setSkin4@0,1", "setSkin5@1,1", "setSkin6@2,1"}));
}

TEST_F(ExtrasTest, ChoosingASkinDressesBothCharactersAndEveryOpeningStartsFromTheDefault) {
    Config::unlockAll = true;
    auto screen = open();
    const std::array<std::string, 2> pairs[] = {
        {"puffet", "vaviz"},           {"8bitPuffet", "8bitVaviz"},
        {"RobotPuffet", "RobotVaviz"}, {"DropbearPuffet", "DropbearVaviz"},
        {"PantsPuffet", "PantsVaviz"}, {"GoldPuffet", "GoldVaviz"}};
    // Counts down because skin 1 is already chosen on opening: starting with 6 makes the first
    // click a real change, and so is each one after it.
    for (int n = 6; n >= 1; --n) {
        click(*screen->skinButtons[size_t(n - 1)]);
        EXPECT_EQ(screen->skin(), n);
        EXPECT_EQ(LevelHost::playerSpriteNames, pairs[n - 1]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(screen->skinButtons[size_t(i)]->isActive, i == n - 1);
    }
    // The loop ended on skin 1, so another skin is chosen again; without this the return to the
    // default could not be told from a kept choice.
    click(*screen->skinButtons[5]);
    screen->clear();
    auto again = open();
    EXPECT_EQ(again->skin(), 1);
    EXPECT_EQ(LevelHost::playerSpriteNames, pairs[0]);
    EXPECT_TRUE(again->skinButtons[0]->isActive);
    EXPECT_EQ(SaveFile::read("puffet"), std::nullopt); // the choice is not stored
}

TEST_F(ExtrasTest, DataIsErasedOnlyAfterTheConfirmingPressAndTheTitleOpens) {
    // There must be something to erase, or the check that the store is not yet empty after the
    // first press could not hold.
    complete(0, {0, 1});
    SaveFile::write("HIDDEN_ITEMS_WORLD_1", true);
    SaveFile::write("musicVol_user", 0.25);
    auto screen = open();
    EXPECT_TRUE(screen->clearButton->visible);
    EXPECT_FALSE(screen->confirmButton->visible);
    click(*screen->clearButton);
    // The first press just swaps the two buttons, which share the job: one asks and the other
    // erases.
    EXPECT_FALSE(screen->clearButton->visible);
    EXPECT_TRUE(screen->confirmButton->visible);
    EXPECT_FALSE(SaveFile::traceOut().empty()); // nothing erased yet
    EXPECT_TRUE(host.calls.empty());
    click(*screen->confirmButton);
    EXPECT_TRUE(SaveFile::traceOut().empty());
    EXPECT_EQ(SaveFile::read("exists"), std::nullopt);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu start"});
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::UP);
}

TEST_F(ExtrasTest, BackLeadsToTheSettings) {
    auto screen = open();
    runtime.advance(1200);
    // lastButton is a weak pointer and is dereferenced unchecked, so it must be set by the time
    // the entry animation is over.
    EXPECT_EQ(screen->lastButton.lock()->funcRef, "back");
    click(*screen->backButton);
    EXPECT_EQ(host.calls, std::vector<std::string>{"showMenu settings"});
    EXPECT_EQ(PuffetMenu::animDir, puffet::SlideDirection::LEFT);
}

TEST_F(ExtrasTest, RowsSitLeftOfCentreAboveAndBelowTheMiddle) {
    auto screen = open();
    runtime.advance(1200);
    // Measured from the stage centre at 640, 360: both rows are placed from there, with the skin
    // row at 192, 280 and the clear row at y 456, where it must still end above the lower edge.
    EXPECT_EQ(screen->skinRow->x, 640 - 448);
    EXPECT_EQ(screen->skinRow->y, 360 - 80);
    EXPECT_EQ(screen->clearRow->y, 360 + 96);
    EXPECT_LE(screen->clearRow->getBounds(nullptr).bottom(), 720);
}

} // namespace
