/*
 * Selects a palette item as a player would: it opens the edit menu if the items are hidden, turns
 * to the item's page, then clicks the button at the same index.
 */
#include "EditorFixture.h"

#include "puffet/maker/EditorPalette.h"

void EditorTest::pick(const std::string& typeName) {
    auto& screen = *editor();
    if (!screen.itemButtons->visible) clickButton(*screen.editMenuButton);
    const auto& palette = puffet::maker::EditorPalette::items();
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i].typeName != typeName) continue;
        if (palette[i].page > 0) clickButton(*screen.paletteButtons[size_t(palette[i].page - 1)]);
        clickButton(*screen.items[i]);
        return;
    }
    FAIL() << typeName << " is not on the palette";
}
