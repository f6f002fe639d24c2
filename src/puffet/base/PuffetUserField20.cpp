/*
 * With autosizing, wrapping and multiline all off, text can neither resize nor break the line.
 */
#include "puffet/base/PuffetUserField20.h"

#include "puffet/Assets.h"

namespace puffet {

PuffetUserField20::PuffetUserField20() {
    format = Assets::tform_fred20;
    autoSize = platform::TextFieldAutoSize::None;
    wordWrap = false;
    multiline = false;
    mouseEnabled = false;
}

} // namespace puffet
