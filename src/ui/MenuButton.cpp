/*
 * Builds a button's picture from the sprite sheet, gives the menu the position it navigates by,
 * and frees its bitmaps at the end. A control that wants the keys for itself sets a flag on the
 * menu above it and must release it afterwards.
 */
#include "ui/MenuButton.h"

#include "ui/Menu.h"
#include "zarn2D/NumberText.h"
#include "zarn2D/rendering/Render.h"

namespace zarn::ui {

MenuButton::MenuButton(const std::string& regionName, double x, double y, bool enabled) {
    this->x = x;
    this->y = y;
    if (regionName.empty()) {
        // An unnamed button gets a 32 by 32 bitmap. A named one without a loaded sheet and tile
        // map gets no sprite, so sprite can be null from here on.
        sprite = std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(32, 32));
    } else if (spriteSheet && spriteSheet->pixels() && tileMap) {
        sprite = std::make_shared<platform::Bitmap>(
            rendering::Render::getSpriteData(*spriteSheet, tileMap->getRect(regionName)));
    }
    if (sprite) addChild(sprite);
    mouseEnabled = enabled;
    mouseChildren = enabled;
    buttonMode = enabled;
}

platform::Point MenuButton::menuGrid() const {
    // Global, to be comparable with the menu's dpadCursor whatever container holds the button.
    return localToGlobal({0, 0});
}

void MenuButton::setFuncData(FuncData data) {
    auto typeName = data.find("data2");
    auto colour = data.find("data3");
    if (recordColour && typeName != data.end() && colour != data.end()) {
        const auto* name = std::get_if<std::string>(&typeName->second);
        const auto* value = std::get_if<double>(&colour->second);
        // Needs a non-empty string and a nonzero double; 16711680.0 is recorded as 0xFF0000, while
        // a value of another type is passed over.
        if (name && !name->empty() && value && *value != 0) recordColour(*name, uint32_t(*value));
    }
    // Moved last, because name and value point into data.
    _funcData = std::move(data);
}

void MenuButton::destroy() {
    if (sprite) {
        if (sprite->bitmapData) sprite->bitmapData->dispose();
        sprite->bitmapData.reset();
        // The sprite may have been moved to another parent, so it is removed only from this one.
        if (sprite->parent == this) removeChild(*sprite);
        sprite.reset();
    }
    _dispose(bitmapObj);
    _dispose(bitmapObj_over);
    _dispose(bitmapObj_down);
}

void MenuButton::_dispose(std::shared_ptr<platform::BitmapData>& image) {
    if (image) image->dispose();
    image.reset();
}

void MenuButton::captureDpadCursor() {
    _setCaptured(true);
}

void MenuButton::releaseDpadCursor() {
    _setCaptured(false);
}

void MenuButton::_setCaptured(bool captured) {
    // The nearest Menu up the tree takes the flag and its respondKeys() then ignores presses;
    // without one nothing happens.
    for (platform::Sprite* node = parent; node; node = node->parent) {
        if (auto* menu = dynamic_cast<Menu*>(node)) {
            menu->dpadCursorIsCaptured = captured;
            return;
        }
    }
}

std::string MenuButton::toString() const {
    const platform::Point grid = menuGrid();
    return funcRef + ": (x=" + zarn::numberToText(grid.x) + ", y=" + zarn::numberToText(grid.y) + ")";
}

} // namespace zarn::ui
