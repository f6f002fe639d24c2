/*
 * Decoding comes before lending, since the buttons take the sheet pointer as it stands; returning
 * drops both holds on it.
 */
#include "puffet/base/ScreenSheet.h"

#include "puffet/Assets.h"
#include "ui/MenuButton.h"

namespace puffet {

void lendSheetToScreens() {
    Assets::decodeSpriteSheet();
    zarn::ui::MenuButton::spriteSheet = Assets::spriteSheet;
    zarn::ui::MenuButton::tileMap = Assets::tm;
}

void returnSheetFromScreens() {
    Assets::releaseSpriteSheet();
    zarn::ui::MenuButton::spriteSheet.reset();
}

} // namespace puffet
