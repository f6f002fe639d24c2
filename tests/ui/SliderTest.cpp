/*
 * These tests build a Slider over a made-up sheet and check its knob position and the values it
 * reports, under pointer drags and under keys. The knob's left edge travels over the track width
 * less the knob width, 256 - 64 = 192 pixels, and its share of that travel is the value. Keys
 * reach the slider only after Space on its menu has handed it the cursor.
 */
#include "ui/Slider.h"

#include "platform/Runtime.h"
#include "ui/Menu.h"
#include "ui/MenuButtonContainer.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/rendering/TextureMap.h"

#include <gtest/gtest.h>

namespace {

using zarn::ui::MenuButton;
using zarn::ui::Slider;

class RecordingSlider : public Slider {
public:
    std::vector<double> values;
    void useValue(double value) override { values.push_back(value); }
};

// A sheet whose track is 256 px and knob 64 px.
class SliderTest : public testing::Test {
protected:
    void SetUp() override {
        // The sheet and its map are static and read while a slider is built, so they must be in
        // place first. TearDown drops them again for later tests.
        MenuButton::spriteSheet = std::make_shared<platform::BitmapData>(512, 128, true, 0xFF808080);
        MenuButton::tileMap = std::make_shared<zarn::rendering::TextureMap>(
            R"(<TextureAtlas><SubTexture name="volumeBG" x="0" y="0" width="256" height="32"/>)"
            R"(<SubTexture name="btn_volume_norm" x="256" y="0" width="64" height="64"/></TextureAtlas>)");
    }
    void TearDown() override {
        MenuButton::spriteSheet.reset();
        MenuButton::tileMap.reset();
        zarn::EventManager::clear();
    }
    static void press(int keyCode) {
        zarn::EventPayload key;
        key.keyCode = keyCode;
        zarn::EventManager::broadcast(nullptr, "keyPress", key);
    }

    platform::Runtime runtime;
};

TEST_F(SliderTest, KnobStartsAtSevenTenthsOfItsTravel) {
    auto slider = std::make_shared<RecordingSlider>();
    // 0.7 of the 192 pixels of travel.
    EXPECT_DOUBLE_EQ(slider->scrubber->x, 134.4);
    EXPECT_EQ(slider->bar->y, 16);
}

TEST_F(SliderTest, WithoutASheetTheTrackAndKnobArePlainColours) {
    // Must come before the slider is built, since its pictures are made then.
    MenuButton::spriteSheet.reset();
    auto slider = std::make_shared<RecordingSlider>();
    EXPECT_EQ(slider->bar->bitmapData->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(slider->scrubber_sprite->width(), 64);
    EXPECT_EQ(slider->bar->bitmapData->width(), 256);
}

TEST_F(SliderTest, ReleasingAfterADragReportsTheValueInTenths) {
    auto slider = std::make_shared<RecordingSlider>();
    runtime.stage->addChild(slider);
    using Kind = platform::PointerInput::Kind;
    // The knob covers 134.4 to 198.4, so this press lands on it. The drag keeps the grip point and
    // moves the knob by the pointer's change alone.
    runtime.injectPointer({Kind::LeftDown, 150, 30, 0});
    runtime.injectPointer({Kind::Move, 116, 30, 0}); // the knob follows: 134.4 - 34 = 100.4
    runtime.injectPointer({Kind::LeftUp, 116, 30, 0});
    runtime.step();
    EXPECT_NEAR(slider->scrubber->x, 100.4, 1e-9);
    // 100.4 / 192 is about 0.523, reported as 0.5. The knob itself is not snapped to the tenth.
    EXPECT_EQ(slider->values, std::vector<double>{0.5});
    runtime.injectPointer({Kind::Move, 1000, 30, 0});
    runtime.step();
    EXPECT_NEAR(slider->scrubber->x, 100.4, 1e-9) << "the drag ended";
}

TEST_F(SliderTest, SpaceOnTheMenuFocusesTheSliderWhichStepsByTenthsUntilSpaceAgain) {
    auto menu = std::make_shared<zarn::ui::Menu>();
    auto row = std::make_shared<zarn::ui::MenuButtonContainer>();
    auto slider = std::make_shared<RecordingSlider>();
    row->addChild(slider);
    menu->addChild(row);
    runtime.stage->addChild(menu);

    press(32);
    EXPECT_TRUE(menu->dpadCursorIsCaptured);
    // A step left from 0.05 would go below zero and one right from 0.95 above one, so both ends of
    // the clamp are tested. setPerc() itself reports nothing, which is why only two values are
    // logged.
    slider->setPerc(0.05);
    press(37);
    EXPECT_EQ(slider->scrubber->x, 0);
    slider->setPerc(0.95);
    press(39);
    EXPECT_EQ(slider->scrubber->x, 192);
    EXPECT_EQ(slider->values, (std::vector<double>{0, 1}));
    press(32);
    EXPECT_FALSE(menu->dpadCursorIsCaptured);
    // The cursor is back with the menu, so this arrow must not move the slider or add a third
    // value.
    press(37);
    EXPECT_EQ(slider->values.size(), 2u);
}

} // namespace
