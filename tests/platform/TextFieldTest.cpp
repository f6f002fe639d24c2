/*
 * Checks TextField's line breaking, sizing, alignment, caret editing and focus display. Layout is
 * checked through the field's own measurements, and where the position of drawn text matters, the
 * field is rendered to a bitmap and its bright columns are located. The tests share one font,
 * registered once for the suite, and the keyboard focus, which is global and has to be cleared
 * after use.
 */
#include "platform/TextField.h"

#include "platform/Fonts.h"
#include "platform/KeyboardFocus.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Fonts::registerFont("Fredoka One", QUENDLE_DATA_DIR "/fonts/game.ttf"));
    }

    // White text, left-aligned; the red-channel test in inkColumns depends on a bright colour over
    // its black background.
    static std::shared_ptr<TextField> field(const std::string& text, double size = 18) {
        auto f = std::make_shared<TextField>();
        f->format = {"Fredoka One", size, 0xFFFFFF, TextAlign::Left};
        f->text = text;
        return f;
    }

    // The leftmost and rightmost columns holding bright text pixels in a render of the field alone.
    static std::pair<int, int> inkColumns(const std::shared_ptr<TextField>& f, int width, int height) {
        // When no pixel is bright enough the result is {width, -1}, so a right column of -1 means
        // an empty picture. The threshold of 128 leaves out faint antialiased edges.
        auto root = std::make_shared<Sprite>();
        root->addChild(f);
        const auto image = renderToBitmap(*root, width, height, 0xFF000000);
        int left = width, right = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (((image->getPixel32(x, y) >> 16) & 0xFF) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

} // namespace

TEST_F(TextFieldTest, RegistrationNeedsAFont) {
    EXPECT_FALSE(Fonts::registerFont("Missing", "/nonexistent/font.ttf"));
    EXPECT_FALSE(Fonts::has("Missing"));
    EXPECT_TRUE(Fonts::has("Fredoka One"));
    EXPECT_NE(Fonts::open("Some Other Family", 12), nullptr); // falls back to a registered font
}

TEST_F(TextFieldTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    // "\r\n" has to count as a single break; taken as two it would give four lines.
    auto f = field("one\ntwo\r\nthree");
    EXPECT_EQ(f->numLines(), 3);
    const double oneLine = field("one")->textHeight();
    EXPECT_NEAR(f->textHeight(), 3 * oneLine, 1e-9);

    auto wrapped = field("a few words that need several lines");
    wrapped->wordWrap = true;
    wrapped->setWidth(80);
    EXPECT_GT(wrapped->numLines(), 2);
    EXPECT_LE(wrapped->textWidth(), 80 - 2 * TextField::GUTTER);

    auto unbroken = field("Supercalifragilistic");
    unbroken->wordWrap = true;
    unbroken->setWidth(40); // a word longer than the box breaks inside
    EXPECT_GT(unbroken->numLines(), 1);
    EXPECT_LE(unbroken->textWidth(), 40 - 2 * TextField::GUTTER);
}

TEST_F(TextFieldTest, AutoSizeFollowsTheTextAndFixedFieldsDoNot) {
    auto growing = field("first line\nsecond line\nthird");
    growing->wordWrap = true;
    growing->autoSize = TextFieldAutoSize::Left;
    growing->setWidth(300);
    // Too small on purpose: auto-sizing must replace this height with that of the text.
    growing->setHeight(10);
    EXPECT_DOUBLE_EQ(growing->fieldWidth(), 300); // wrapping keeps the width as set
    EXPECT_DOUBLE_EQ(growing->fieldHeight(), growing->textHeight() + 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(growing->height(), growing->fieldHeight());

    auto fixed = field("a long user name that does not fit in the box at all");
    fixed->setWidth(120);
    fixed->setHeight(30);
    // Without wordWrap the text stays on one line however long it is, and the box keeps the size
    // it was given.
    EXPECT_EQ(fixed->numLines(), 1);
    EXPECT_DOUBLE_EQ(fixed->width(), 120);
    EXPECT_DOUBLE_EQ(fixed->height(), 30);

    auto shrinking = field("mid");
    shrinking->autoSize = TextFieldAutoSize::Center;
    shrinking->setWidth(200);
    // Measured in the field's own coordinates, where the 200-pixel box has its centre at 100. Both
    // edges move in evenly, so x becomes 100 minus half the new width.
    const Rectangle bounds = shrinking->getBounds(shrinking.get());
    EXPECT_NEAR(bounds.width, shrinking->textWidth() + 4, 1e-9);
    EXPECT_NEAR(bounds.x + bounds.width / 2, 100, 1e-9); // grows about the centre of the box
}

TEST_F(TextFieldTest, AlignmentPlacesTheText) {
    // Where the ink should start in a 200-pixel box, given the text's width.
    struct Case {
        TextAlign align;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        double (*expectedLeft)(double textWidth);
    };
    const Case cases[] = {{TextAlign::Left, [](double) { return TextField::GUTTER; }},
                          {TextAlign::Center, [](double w) { return 100 - w / 2; }},
                          {TextAlign::Right, [](double w) { return 200 - TextField::GUTTER - w; }}};
    for (const Case& c : cases) {
        auto f = field("Wide", 24);
        f->format.align = c.align;
        f->setWidth(200);
        f->setHeight(40);
        const auto [left, right] = inkColumns(f, 200, 40);
        ASSERT_LT(left, right);
        // The tolerances leave room for the blank margin around glyphs and for edge pixels below
        // the brightness threshold.
        EXPECT_NEAR(left, c.expectedLeft(f->textWidth()), 4) << int(c.align);
        EXPECT_NEAR(right - left, f->textWidth(), 6) << int(c.align);
    }
}

TEST_F(TextFieldTest, InputFieldsEditAtTheCaret) {
    auto f = field("");
    f->insertText("ignored"); // not an input field
    EXPECT_EQ(f->text, "");
    f->type = TextFieldType::Input;
    f->refusedCharacters = " ";
    // The refused space is dropped from the middle and the rest of the text still goes in.
    f->insertText("my level");
    EXPECT_EQ(f->text, "mylevel");
    f->editKey(TextEditKey::Home);
    f->insertText("\xC3\xA9"); // é, two bytes
    // The caret stands after the é; Right carries it past the m, and Backspace removes that m.
    f->editKey(TextEditKey::Right);
    f->editKey(TextEditKey::Backspace);
    EXPECT_EQ(f->text, "\xC3\xA9ylevel");
    // One move has to cross both bytes of the é to reach index 0; stopping between them would
    // split the character. Delete then removes both bytes together.
    f->editKey(TextEditKey::Left);
    EXPECT_EQ(f->caretIndex(), 0u);
    f->editKey(TextEditKey::Delete);
    EXPECT_EQ(f->text, "ylevel");
    f->editKey(TextEditKey::End);
    // A single-line field drops the newline but keeps the x that follows it.
    f->insertText("\nx"); // one line only
    EXPECT_EQ(f->text, "ylevelx");
    f->multiline = true;
    // Once multiline is on, a carriage return is stored as "\n".
    f->insertText("\r");
    EXPECT_EQ(f->text, "ylevelx\n");
}

TEST_F(TextFieldTest, AFocusedInputFieldShowsItsCaret) {
    auto f = field("");
    f->type = TextFieldType::Input;
    f->setWidth(100);
    f->setHeight(30);
    // An empty field without focus draws nothing bright, so the ink found after focusing must be
    // the caret.
    EXPECT_EQ(inkColumns(f, 100, 30).second, -1);
    KeyboardFocus::set(f);
    EXPECT_TRUE(f->hasFocus());
    const auto [left, right] = inkColumns(f, 100, 30);
    // Equal left and right columns mean a caret one pixel wide, standing where the text would
    // begin.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
    // Focus is shared by the whole process, so it is given up here to keep it from reaching other
    // tests.
    KeyboardFocus::clear();
}
