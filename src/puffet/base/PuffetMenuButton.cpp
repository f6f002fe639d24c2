/*
 * Gives a button its look: three images are taken from the main sheet by colour, and one
 * nine-sliced background shows whichever of them fits the pointer's state. initButtonBackground
 * must run first, since over, out, down and up change nothing visible while there is no
 * background. Each change of image goes through _show, which sizes the background again and
 * centres the icon on it.
 */
#include "puffet/base/PuffetMenuButton.h"

#include "puffet/Sfx.h"
#include "puffet/base/SheetImage.h"

#include <cmath>

namespace puffet {

namespace {

const platform::Rectangle NINE_SLICE_CENTRE{16, 16, 32, 32};

// Rounds up to whole grains: with a grain of 64, 65 becomes 128, 64 stays 64 and 0 stays 0.
int roundUp(double size, int grain) {
    return int(std::ceil(size / grain)) * grain;
}

} // namespace

PuffetMenuButton::PuffetMenuButton(const std::string& icon, double x, double y, bool mouseEnabled, int fixedW,
                                   int fixedH)
    : zarn::ui::MenuButton(icon, x, y, mouseEnabled), fixedWidth(fixedW), fixedHeight(fixedH) {}

void PuffetMenuButton::initButtonBackground(const std::string& colour) {
    const std::string prefix = std::string("btn_") + colour;
    bitmapObj = sheetImage(prefix + "_norm");
    bitmapObj_over = sheetImage(prefix + "_over");
    bitmapObj_down = sheetImage(prefix + "_down");
    _buildBackground();
}

void PuffetMenuButton::_buildBackground() {
    if (!bitmapObj) return;
    buttonBG = std::make_shared<platform::NineSliceBitmap>(bitmapObj, NINE_SLICE_CENTRE);
    addChildAt(buttonBG, 0);
    updateBackgroundSize();
    out();
}

void PuffetMenuButton::updateBackgroundSize() {
    if (!buttonBG) return;
    const double iconWidth = sprite ? sprite->width() : 0;
    const double iconHeight = sprite ? sprite->height() : 0;
    const int width = fixedWidth ? fixedWidth : roundUp(iconWidth, _grain());
    const int height = fixedHeight ? fixedHeight : roundUp(iconHeight, _grain());
    buttonBG->setSize(width, height);
    if (sprite) {
        // Centres the icon on the background: 40 px on a 64 px side starts at 32 - 20 = 12.
        sprite->x = width / 2.0 - iconWidth / 2;
        sprite->y = height / 2.0 - iconHeight / 2;
    }
}

void PuffetMenuButton::_show(const std::shared_ptr<platform::BitmapData>& image) {
    if (!buttonBG || !image) return;
    buttonBG->setBitmapData(image);
    updateBackgroundSize();
}

void PuffetMenuButton::over() {
    _show(bitmapObj_over);
}

void PuffetMenuButton::out() {
    _show(isActive ? bitmapObj_over : bitmapObj);
}

void PuffetMenuButton::down() {
    _show(isActive ? bitmapObj_over : bitmapObj_down);
}

void PuffetMenuButton::up() {
    _show(isActive ? bitmapObj_over : bitmapObj);
    Sfx::playSound("btn_down");
}

void PuffetMenuButton::destroy() {
    if (buttonBG && buttonBG->bitmapData()) buttonBG->bitmapData()->dispose();
    zarn::ui::MenuButton::destroy();
}

} // namespace puffet
