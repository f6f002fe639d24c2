/*
 * Lets the player choose a skin and erase the save data. Skin buttons carry their number in
 * funcRef, which _click turns back into a call to setSkin; that writes the sprite names to
 * LevelHost for the levels to use. Erasing takes two clicks, with "clear" giving way to the
 * confirm button. skinButtons keeps a slot for each skin, null where it is not offered, so slots
 * and skin numbers stay in step.
 */
#include "puffet/menus/Extras.h"

#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/SheetImage.h"

#include <string>

namespace puffet::menus {

namespace {

using zarn::media::SaveFile;

constexpr int64_t LAYOUT_MS = 100;
constexpr int ROW_LEFT = -448;    // both rows' origin, left of the visible centre
constexpr int BUTTONS_X = 256;    // the rows' buttons, right of their label
constexpr int SKIN_STEP = 80;     // 2.5 tiles between skins, across and down
constexpr int CONFIRM_STEP = 160; // 5 tiles from "clear" to "are_you_sure"
constexpr int BUTTON_HEIGHT = 64; // a label is centred on the first row of its buttons

std::shared_ptr<platform::Bitmap> label(const char* key) {
    auto picture = sheetPicture(key);
    // Half of 64 less half the picture: a label 40 high gets y = 32 - 20 = 12.
    picture->y = BUTTON_HEIGHT / 2 - int(picture->height() / 2);
    return picture;
}

} // namespace

// A skin with no unlock key is open to everyone. Otherwise its key must be set in the save data,
// unless the configuration unlocks everything.
bool Extras::offered(const PlayerSkin& skin) {
    return !skin.unlockedBy || Config::unlockAll || SaveKeyScheme::isSet(skin.unlockedBy);
}

Extras::Extras() {
    bgMode = BackgroundMode::DOWN;
    initAndAddTo(*backButton, ButtonColour::PURPLE, *backContainer, "back");
    addChild(backContainer);

    skinRow->addChild(label("skin"));
    for (int i = 0; i < PlayerSkin::COUNT; ++i) {
        const PlayerSkin& skin = PlayerSkin::SKINS[size_t(i)];
        if (!offered(skin)) continue; // its place stays empty
        // Fills left to right, then down. The first skin stands at 256, 0, and the one at index
        // SKINS_PER_ROW starts the next row at 256, 80.
        auto button = std::make_shared<PuffetMenuButton>(
            skin.icon, BUTTONS_X + SKIN_STEP * (i % SKINS_PER_ROW), SKIN_STEP * (i / SKINS_PER_ROW));
        // Numbers in funcRef start at 1 while the array starts at 0, so slot 0 becomes "setSkin1".
        initAndAddTo(*button, ButtonColour::BLUE, *skinRow, "setSkin" + std::to_string(i + 1));
        skinButtons[size_t(i)] = button;
    }
    addChild(skinRow);

    clearRow->addChild(label("clear_data"));
    clearButton->x = BUTTONS_X;
    confirmButton->x = BUTTONS_X + CONFIRM_STEP;
    initAndAddTo(*clearButton, ButtonColour::BLUE, *clearRow, "showConfirm");
    initAndAddTo(*confirmButton, ButtonColour::BLUE, *clearRow, "clearData");
    addChild(clearRow);

    updateInt = platform::Runtime::current()->timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
    update();
    confirmButton->visible = false;
    // Comes after the buttons are made, because setSkin also marks the chosen one as active.
    setSkin(1);
}

void Extras::setSkin(int n) {
    // The number is used as an index just below, so anything outside 1 to COUNT is ignored and the
    // current skin stays.
    if (n < 1 || n > PlayerSkin::COUNT) return;
    skinNum = n;
    const auto& pair = PlayerSkin::SKINS[size_t(n - 1)].pair;
    LevelHost::playerSpriteNames = {pair[0], pair[1]};
    for (int i = 0; i < PlayerSkin::COUNT; ++i) {
        // Skins that are not offered have no button to update.
        if (!skinButtons[size_t(i)]) continue;
        skinButtons[size_t(i)]->isActive = i == n - 1;
        skinButtons[size_t(i)]->out();
    }
}

void Extras::initBG() {
    PuffetMenu::initBG();
    update();
}

void Extras::update() {
    align(*backContainer, "C_ABS", "C_ABS", ROW_LEFT, -304);
    // The first row of skins is at -80 and a second one at 0. With buttons 64 high, two rows end
    // at 64, which leaves 32 above the clear row.
    align(*skinRow, "C_ABS", "C_ABS", ROW_LEFT, -SKIN_STEP);
    align(*clearRow, "C_ABS", "C_ABS", ROW_LEFT, 96);
}

void Extras::_click(platform::MouseEvent& event) {
    platform::Runtime::current()->timers.clear(updateInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button) return;
    const std::string& action = button->funcRef;
    if (action == "back") {
        animDir = SlideDirection::LEFT;
        if (core) core->showMenu("settings");
    } else if (action.rfind("setSkin", 0) == 0) {
        // "setSkin" is 7 characters long, so "setSkin3" gives 3. stoi throws when no number
        // follows, so a funcRef with this prefix must end in one.
        setSkin(std::stoi(action.substr(7)));
    } else if (action == "showConfirm") {
        // The confirm button appears 160 to the right, not in the same place, so a quick double
        // click on "clear" does not erase anything. Nothing here brings "clear" back until the
        // screen is built again.
        clearButton->visible = false;
        confirmButton->visible = true;
    } else if (action == "clearData") {
        // Erased before the title is shown, so that the title opens on the emptied save data.
        SaveFile::clear();
        animDir = SlideDirection::UP;
        if (core) core->showMenu("start");
    }
}

} // namespace puffet::menus
