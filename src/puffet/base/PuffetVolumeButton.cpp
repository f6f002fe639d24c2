/*
 * Keeps two sets of three pictures and lets isActive choose the set whenever the pointer state
 * changes. The pictures are copied from the main sheet, so initButtonBackground has to run while
 * that sheet is decoded.
 */
#include "puffet/base/PuffetVolumeButton.h"

#include "puffet/base/SheetImage.h"

namespace puffet {

void PuffetVolumeButton::initButtonBackground(const std::string& colour) {
    const std::string c(colour);
    bitmapObj = sheetImage("vol_" + c + "_norm");
    bitmapObj_over = sheetImage("vol_" + c + "_over");
    bitmapObj_down = sheetImage("vol_" + c + "_down");
    bitmapObj_active = sheetImage("btn_" + c + "_norm");
    bitmapObj_active_over = sheetImage("btn_" + c + "_over");
    bitmapObj_active_down = sheetImage("btn_" + c + "_down");
    _buildBackground();
}

void PuffetVolumeButton::over() {
    _show(isActive ? bitmapObj_active_over : bitmapObj_over);
}

void PuffetVolumeButton::out() {
    _show(isActive ? bitmapObj_active : bitmapObj);
}

void PuffetVolumeButton::down() {
    _show(isActive ? bitmapObj_active_down : bitmapObj_down);
}

// Release goes back to the resting picture, not the over one.
void PuffetVolumeButton::up() {
    out();
}

// The three chosen looks exist only in this class, so they are disposed of here before the base
// cleans up.
void PuffetVolumeButton::destroy() {
    for (auto* image : {&bitmapObj_active, &bitmapObj_active_over, &bitmapObj_active_down})
        _dispose(*image);
    PuffetMenuButton::destroy();
}

} // namespace puffet
