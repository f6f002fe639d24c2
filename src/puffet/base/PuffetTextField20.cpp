/*
 * As the width is held by word wrap, longer text makes the field taller.
 */
#include "puffet/base/PuffetTextField20.h"

#include "puffet/Assets.h"

namespace puffet {

PuffetTextField20::PuffetTextField20() {
    format = Assets::tform_fred20;
    autoSize = platform::TextFieldAutoSize::Left;
    wordWrap = true;
    multiline = true;
    mouseEnabled = false;
}

} // namespace puffet
