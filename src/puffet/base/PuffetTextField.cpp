/*
 * Word wrap holds the width, so left autosizing can only change the height.
 */
#include "puffet/base/PuffetTextField.h"

#include "puffet/Assets.h"

namespace puffet {

PuffetTextField::PuffetTextField() {
    format = Assets::tform_fred;
    autoSize = platform::TextFieldAutoSize::Left;
    wordWrap = true;
    multiline = true;
    mouseEnabled = false;
}

} // namespace puffet
