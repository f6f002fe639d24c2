/*
 * Checks the layout and default format of the text fields: two wrapping ones that differ in font
 * size, and a user field that stays on one line in a fixed box.
 */
#include "puffet/base/PuffetTextField.h"

#include "puffet/Assets.h"
#include "puffet/base/PuffetTextField20.h"
#include "puffet/base/PuffetUserField20.h"

#include <gtest/gtest.h>

namespace {

class PuffetTextFieldTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share the initialised assets.
    static void SetUpTestSuite() { puffet::Assets::init(32); }
};

TEST_F(PuffetTextFieldTest, WrappedFieldsKeepTheirWidthAndGrowDownwards) {
    puffet::PuffetTextField big;
    puffet::PuffetTextField20 small;
    // Both casts are needed: the braced list must have one element type, and the two fields are of
    // different classes.
    for (platform::TextField* field :
         {static_cast<platform::TextField*>(&big), static_cast<platform::TextField*>(&small)}) {
        field->setWidth(200);
        field->text = "Collect every egg, then rest in the open exit to finish the level";
        EXPECT_EQ(field->fieldWidth(), 200);
        EXPECT_GT(field->numLines(), 1);
        EXPECT_EQ(field->format.font, "Fredoka One");
        EXPECT_EQ(field->format.color, 0xFFFFFFu);
        EXPECT_EQ(field->format.align, platform::TextAlign::Center);
    }
    EXPECT_EQ(big.format.size, 30);
    EXPECT_EQ(small.format.size, 18);
    // Text and width are the same, so the greater height comes from size 30 against 18.
    EXPECT_GT(big.fieldHeight(), small.fieldHeight());
}

TEST_F(PuffetTextFieldTest, UserFieldKeepsOneLineAndItsSize) {
    puffet::PuffetUserField20 field;
    field.setWidth(120);
    field.setHeight(24);
    field.text = "a rather long player name that never fits in the box it is given";
    // The text is far wider than 120, so a wrapping field would give several lines here.
    EXPECT_EQ(field.numLines(), 1);
    EXPECT_EQ(field.fieldWidth(), 120);
    EXPECT_EQ(field.fieldHeight(), 24);
}

} // namespace
