#pragma once

#include "platform/TextField.h"

namespace puffet {

// The small text of the game font (18 px), white, centred and word-wrapped like PuffetTextField.
class PuffetTextField20 : public platform::TextField {
public:
    PuffetTextField20();
};

} // namespace puffet
