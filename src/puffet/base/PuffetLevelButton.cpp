/*
 * Picks a level button's picture from its state and the pointer's. Each pointer handler offers a
 * complete and an open image to _look(), which shows the locked one instead when the button is
 * locked.
 */
#include "puffet/base/PuffetLevelButton.h"

#include "puffet/Sfx.h"
#include "puffet/base/SheetImage.h"

namespace puffet {

void PuffetLevelButton::initButtonBackground(const std::string& colour) {
    const std::string c(colour);
    // For a colour "red" the names are "btn_red_norm" and "btn_redcomplete_norm"; the locked
    // picture is shared by all colours.
    bitmapObj = sheetImage("btn_" + c + "_norm");
    bitmapObj_over = sheetImage("btn_" + c + "_over");
    bitmapObj_down = sheetImage("btn_" + c + "_down");
    bitmapObj_complete = sheetImage("btn_" + c + "complete_norm");
    bitmapObj_complete_over = sheetImage("btn_" + c + "complete_over");
    bitmapObj_complete_down = sheetImage("btn_" + c + "complete_down");
    bitmapObj_locked = sheetImage("btn_locked_norm");
    _buildBackground();
}

void PuffetLevelButton::setComplete(bool value) {
    _complete = value;
    // Redraws the resting look, even with the pointer over the button.
    out();
}

void PuffetLevelButton::setLocked(bool value) {
    _locked = value;
    if (sprite) sprite->visible = !value;
    mouseEnabled = !value;
    mouseChildren = !value;
    buttonMode = !value;
    out();
}

void PuffetLevelButton::_look(const std::shared_ptr<platform::BitmapData>& completeImage,
                              const std::shared_ptr<platform::BitmapData>& openImage) {
    _show(_locked ? bitmapObj_locked : _complete ? completeImage : openImage);
}

void PuffetLevelButton::over() {
    _look(bitmapObj_complete_over, bitmapObj_over);
}

void PuffetLevelButton::out() {
    _look(bitmapObj_complete, bitmapObj);
}

void PuffetLevelButton::down() {
    _look(bitmapObj_complete_down, bitmapObj_down);
}

void PuffetLevelButton::up() {
    over();
    Sfx::playSound("btn_down");
}

void PuffetLevelButton::destroy() {
    // Only the four images added by this class are disposed here; the base's destroy() must
    // follow.
    for (auto* image :
         {&bitmapObj_complete, &bitmapObj_complete_over, &bitmapObj_complete_down, &bitmapObj_locked})
        _dispose(*image);
    PuffetMenuButton::destroy();
}

} // namespace puffet
