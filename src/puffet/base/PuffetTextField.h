#pragma once

#include "platform/TextField.h"

namespace puffet {

// White centred text in the game font, 30 px, word-wrapped: the width stays as set, the height
// follows the text.
class PuffetTextField : public platform::TextField {
public:
    PuffetTextField();
};

} // namespace puffet
