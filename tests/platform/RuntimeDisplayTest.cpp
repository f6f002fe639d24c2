// The runtime's link to the display tree: pointer input, typing into fields, snapshots.
#include "platform/BitmapData.h"
#include "platform/KeyboardFocus.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/TextField.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing::ElementsAre;

namespace {

// The rectangle is drawn from the shape's own origin and x and y only move the shape, so
// square(100, 100, ...) covers 100 to 200 on both axes of its parent.
std::shared_ptr<Shape> square(double x, double y, uint32_t rgb) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(rgb);
    shape->graphics.drawRect(0, 0, 100, 100);
    shape->graphics.endFill();
    shape->x = x;
    shape->y = y;
    return shape;
}

} // namespace

TEST(RuntimeDisplay, PointerInputReachesTheStageAtTheNextStepWithTheClocksTime) {
    Runtime runtime;
    auto button = std::make_shared<Sprite>();
    button->addChild(square(0, 0, 0xFF0000));
    // The button's offset separates stage from local coordinates: a pointer at stage x 250 must
    // arrive as localX 250 - 200 = 50.
    button->x = 200;
    runtime.stage->addChild(button);
    std::vector<std::string> heard;
    for (const char* type : {MouseEventType::MOUSE_DOWN, MouseEventType::CLICK, MouseEventType::DOUBLE_CLICK})
        button->addEventListener(type, [&heard, &runtime](MouseEvent& e) {
            heard.push_back(e.type + " " + std::to_string(int(e.localX)) + " @" +
                            std::to_string(runtime.now()));
        });

    auto click = [&] {
        runtime.injectPointer({PointerInput::Kind::LeftDown, 250, 50});
        runtime.injectPointer({PointerInput::Kind::LeftUp, 250, 50});
    };
    // Injected input is queued, not dispatched, so nothing is heard until the next step.
    click();
    EXPECT_TRUE(heard.empty());
    runtime.step();
    // A step lasts 1000 / 60 ms. The first click lands on step 1 (16 ms), advance(300) runs 18
    // more steps, and the second click lands on step 20 (333 ms), close enough to the first to
    // count as a double click.
    runtime.advance(300);
    click();
    runtime.step();
    EXPECT_THAT(heard, ElementsAre("mouseDown 50 @16", "click 50 @16", "mouseDown 50 @333", "click 50 @333",
                                   "doubleClick 50 @333"));
}

TEST(RuntimeDisplay, TypingGoesIntoTheFocusedInputFieldAndStillReachesTheListeners) {
    Runtime runtime;
    auto field = std::make_shared<TextField>();
    field->type = TextFieldType::Input;
    field->refusedCharacters = " ";
    runtime.stage->addChild(field);
    KeyboardFocus::set(field);
    int keysHeard = 0;
    runtime.keyboard.keyDown.add({}, [&](const KeyEvent&) { ++keysHeard; });

    // The space is refused, so the two pieces give "level2". Backspace takes the 2, Home moves the
    // caret to the front, and "my" goes in there.
    runtime.injectText("lev");
    runtime.injectText("el 2");
    runtime.injectKeyDown(Keyboard::BACKSPACE);
    runtime.injectKeyDown(Keyboard::HOME);
    runtime.injectText("my");
    runtime.step();
    EXPECT_EQ(field->text, "mylevel");
    // The two injected key presses count; injected text raises no keyDown.
    EXPECT_EQ(keysHeard, 2);

    // With no focused field, text has nowhere to go and the field stays as it was.
    KeyboardFocus::clear();
    runtime.injectText("x");
    runtime.step();
    EXPECT_EQ(field->text, "mylevel");
}

TEST(RuntimeDisplay, RenderToPNGWritesTheStageAsItStands) {
    Runtime runtime;
    runtime.backgroundColor = 0x102030;
    runtime.stage->addChild(square(100, 100, 0x00FF00));
    const std::string path = std::string(QUENDLE_TEST_BINARY_DIR) + "/runtime_snapshot.png";
    // A snapshot left by an earlier run would otherwise let the load below succeed even if nothing
    // was written.
    std::filesystem::remove(path);
    ASSERT_TRUE(runtime.renderToPNG(path));
    auto image = BitmapData::loadPNG(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);
    // The first point lies inside the square, the second outside it, where the background colour
    // must come out fully opaque.
    EXPECT_EQ(image->getPixel32(150, 150), 0xFF00FF00u);
    EXPECT_EQ(image->getPixel32(10, 10), 0xFF102030u);
}

// Screens wait for their stage arrival before they build; the runtime's root must announce it.
TEST(RuntimeDisplayTest, ChildrenOfTheRuntimeStageAreOnStage) {
    platform::Runtime runtime;
    auto child = std::make_shared<platform::Sprite>();
    runtime.stage->addChild(child);
    EXPECT_NE(child->stage(), nullptr);
}
