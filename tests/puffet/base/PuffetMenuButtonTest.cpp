/*
 * Checks how menu buttons size their background, which image they show in each state, and what
 * they free when destroyed. The fixture loads a sheet with two icons of known size, and a test
 * builds a button from an icon name, gives it a background in a colour, then calls the look
 * methods by hand. One background pixel is compared with the colour of a named region to tell
 * which image is showing. The volume and level buttons go through the same calls to show where
 * their looks differ from the standard button.
 */
#include "puffet/base/PuffetMenuButton.h"

#include "../menus/FrontEndFixture.h"
#include "puffet/base/PuffetLevelButton.h"
#include "puffet/base/PuffetMenuTinyButton.h"
#include "puffet/base/PuffetVolumeButton.h"

namespace {

using namespace puffet;

class PuffetMenuButtonTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        auto regions = defaultRegions();
        // Neither side of this icon is a size that a background takes, so both have to be rounded
        // up; the narrow icon is already 64 high.
        regions["wide"] = {100, 40};
        regions["narrow"] = {40, 64};
        useSheet(regions);
    }
    // Needs initButtonBackground to have been called, as buttonBG is null before that.
    uint32_t shown(const PuffetMenuButton& button) const {
        return button.buttonBG->bitmapData()->getPixel32(20, 20);
    }
};

TEST_F(PuffetMenuButtonTest, BackgroundFollowsTheIconInStepsOfTheGrainAndCentresIt) {
    struct Case {
        std::shared_ptr<PuffetMenuButton> button;
        double width, height, iconX, iconY;
    };
    auto tiny = std::make_shared<PuffetMenuTinyButton>("narrow");
    // With no fixed width the background follows the icon, and 40 is rounded up to 64.
    tiny->fixedWidth = 0;
    // The icon's place is half the difference in size: (128 - 100) / 2 = 14 and (64 - 40) / 2 = 12
    // for the first. The tiny button is only 32 high, so its icon of 64 sticks out by 16 above and
    // below, hence -16.
    const std::vector<Case> cases{
        {std::make_shared<PuffetMenuButton>("wide"), 128, 64, 14, 12},
        {std::make_shared<PuffetMenuButton>("narrow", 0, 0, true, 256), 256, 64, 108, 0},
        {tiny, 64, 32, 12, -16},
    };
    for (const Case& c : cases) {
        c.button->initButtonBackground("blue");
        EXPECT_EQ(c.button->buttonBG->drawnWidth(), c.width);
        EXPECT_EQ(c.button->buttonBG->drawnHeight(), c.height);
        EXPECT_EQ(c.button->sprite->x, c.iconX);
        EXPECT_EQ(c.button->sprite->y, c.iconY);
        // Index 0 is the rearmost child, so the background lies under the icon.
        EXPECT_EQ(c.button->getChildIndex(*c.button->buttonBG), 0);
    }
}

TEST_F(PuffetMenuButtonTest, LooksOfTheStandardButtonAndItsSelectedState) {
    PuffetMenuButton button("wide");
    button.initButtonBackground("purple");
    EXPECT_EQ(shown(button), colourOf("btn_purple_norm"));
    button.over();
    EXPECT_EQ(shown(button), colourOf("btn_purple_over"));
    button.down();
    EXPECT_EQ(shown(button), colourOf("btn_purple_down"));
    button.up();
    EXPECT_EQ(shown(button), colourOf("btn_purple_norm"));
    button.isActive = true;
    for (void (PuffetMenuButton::*look)() :
         {&PuffetMenuButton::over, &PuffetMenuButton::out, &PuffetMenuButton::down, &PuffetMenuButton::up}) {
        (button.*look)();
        EXPECT_EQ(shown(button), colourOf("btn_purple_over"));
    }
    // Clearing the flag paints nothing by itself; the call to out() brings the normal image back.
    button.isActive = false;
    button.out();
    EXPECT_EQ(shown(button), colourOf("btn_purple_norm"));
}

TEST_F(PuffetMenuButtonTest, ButtonWithoutBackgroundShowsItsIconAlone) {
    PuffetMenuButton button("wide");
    button.over();
    button.out();
    EXPECT_EQ(button.buttonBG, nullptr);
    EXPECT_EQ(button.numChildren(), 1);
}

TEST_F(PuffetMenuButtonTest, VolumeButtonShowsVolumeArtUntilChosen) {
    PuffetVolumeButton button("narrow");
    button.initButtonBackground("blue");
    EXPECT_EQ(button.buttonBG->drawnWidth(), 64);
    button.over();
    EXPECT_EQ(shown(button), colourOf("vol_blue_over"));
    button.isActive = true;
    button.out();
    // Unlike the standard button, which keeps its over image while selected, a chosen volume
    // button changes to the standard art and still follows the pointer.
    EXPECT_EQ(shown(button), colourOf("btn_blue_norm"));
    button.down();
    EXPECT_EQ(shown(button), colourOf("btn_blue_down"));
    // Held here so that the image can still be examined after destroy(). Null pixels show that it
    // was really freed and not merely let go by the button.
    auto chosenLook = button.bitmapObj_active;
    button.destroy();
    EXPECT_EQ(chosenLook->pixels(), nullptr);
}

TEST_F(PuffetMenuButtonTest, LevelButtonLooksLockedBeforeCompleteAndKeepsOverAfterRelease) {
    PuffetLevelButton button("7");
    button.initButtonBackground("blue");
    button.up();
    EXPECT_EQ(shown(button), colourOf("btn_blue_over"));
    button.setComplete(true);
    // No look method is called in between, so setComplete repaints the button itself.
    EXPECT_EQ(shown(button), colourOf("btn_bluecomplete_norm"));
    button.down();
    EXPECT_EQ(shown(button), colourOf("btn_bluecomplete_down"));
    // The button is still complete at this point, so the locked image wins over the complete one.
    button.setLocked(true);
    for (void (PuffetLevelButton::*look)() :
         {&PuffetLevelButton::over, &PuffetLevelButton::out, &PuffetLevelButton::down}) {
        (button.*look)();
        EXPECT_EQ(shown(button), colourOf("btn_locked_norm"));
    }
    EXPECT_FALSE(button.sprite->visible);
    EXPECT_FALSE(button.mouseEnabled);
    button.setLocked(false);
    EXPECT_TRUE(button.sprite->visible);
    EXPECT_TRUE(button.mouseEnabled);
}

TEST_F(PuffetMenuButtonTest, DestroyFreesEveryImageItHolds) {
    PuffetLevelButton button("7");
    button.initButtonBackground("blue");
    // Collected before destroy(), since afterwards the button no longer leads to them: its sprite,
    // for one, is null.
    auto icon = button.sprite->bitmapData;
    auto shownCopy = button.buttonBG->bitmapData();
    auto locked = button.bitmapObj_locked;
    auto normal = button.bitmapObj;
    button.destroy();
    for (const auto& image : {icon, shownCopy, locked, normal})
        EXPECT_EQ(image->pixels(), nullptr);
    EXPECT_EQ(button.sprite, nullptr);
}

} // namespace
