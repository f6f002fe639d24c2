/*
 * Checks the palette table against the sprite sheet, the editor's screen and the colour table. The
 * first test relies on the screen's buttons having the same index as the palette items, walks
 * through the pages and joins them into one picture. The second picks an item by type name and
 * checks the object, colour and highlight that result.
 */
#include "puffet/maker/EditorPalette.h"

#include "EditorFixture.h"
#include "puffet/maker/PuffetColorData.h"

#include <set>

// The palette: 98 items on five pages, each with its own picture on the main sheet, and the colours
// the grid paints them in.
namespace {

using puffet::maker::EditorPalette;
using puffet::maker::EditorState;
using puffet::maker::PuffetColorData;

TEST_F(EditorTest, EveryPaletteItemHasAPictureOfItsOwnOnTheSheetAndItIsDrawn) {
    const auto& items = EditorPalette::items();
    ASSERT_EQ(items.size(), 98u);
    std::set<std::string> keys;
    for (const auto& item : items) {
        EXPECT_TRUE(puffet::Assets::tm->has(item.spriteKey())) << item.spriteKey();
        keys.insert(item.spriteKey());
    }
    // A set drops duplicates, so the sizes agree only if no two items share a sprite key.
    EXPECT_EQ(keys.size(), items.size());
    auto& screen = openEditor();
    clickButton(*screen.editMenuButton);
    // The five pages side by side, as the player sees them, for review.
    const int pageWidth = 340, pageHeight = 470;
    platform::BitmapData sheet(pageWidth * EditorPalette::PAGES, pageHeight, true, 0xFF53A3B1);
    for (int page = 1; page <= EditorPalette::PAGES; ++page) {
        clickButton(*screen.paletteButtons[size_t(page - 1)]);
        const auto frame = platform::renderToBitmap(*runtime.stage, 1280, 720, 0xFF000000);
        const platform::Point corner = screen.palettes->localToGlobal({0, 0});
        // The cut starts 8 pixels above and left of the palette, and each page goes to the right
        // of the one before: page 3 lands at x = 2 * 340 = 680.
        sheet.copyPixels(*frame, {corner.x - 8, corner.y - 8, double(pageWidth), double(pageHeight)},
                         {double((page - 1) * pageWidth), 0});
        for (size_t i = 0; i < items.size(); ++i) {
            // Page 0 marks an item that stays visible whichever page is open.
            const bool shown = items[i].page == 0 || items[i].page == page;
            EXPECT_EQ(screen.items[i]->visible, shown) << items[i].typeName << " on page " << page;
            if (!shown) continue;
            // The button carries its picture (a missing one would be the sheet corner or nothing).
            const auto& icon = *screen.items[i]->sprite;
            EXPECT_GT(icon.width(), 16) << items[i].spriteKey();
        }
        EXPECT_EQ(EditorState::currentObjectRef, "puffet.blocks.Wall") << "a page change picks the wall";
    }
    EXPECT_TRUE(sheet.savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/editor_palette_pages.png"));
}

TEST_F(EditorTest, PalettePicksSetTheObjectAndItsColourAndMarkOnlyThatItem) {
    auto& screen = openEditor();
    pick("puffet.puzzles.KeyC");
    EXPECT_EQ(EditorState::currentObjectRef, "puffet.puzzles.KeyC");
    EXPECT_EQ(EditorState::currentObjectColor, 0xFF00FFu);
    int marked = 0;
    // isActive adds 0 or 1, so a sum of 2 would mean an earlier pick kept its mark.
    for (const auto& item : screen.items)
        marked += item->isActive;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(PuffetColorData::getColor("puffet.puzzles.DoorA"),
              PuffetColorData::getColor("puffet.puzzles.Star"));
    EXPECT_EQ(PuffetColorData::getColor("puffet.enemies.Chaser"), 0xFF0000u);
    EXPECT_EQ(PuffetColorData::getColor("puffet.blocks.Wall"), 0u);
    // The wall's 0 is the answer for a type without an entry, and the lookup above has not added
    // one.
    EXPECT_EQ(PuffetColorData::colors.count("puffet.blocks.Wall"), 0u);
}

} // namespace
