#pragma once

#include "platform/TextField.h"

namespace puffet {

// One line of the small game text in a box that keeps the size it is given, however long the text.
class PuffetUserField20 : public platform::TextField {
public:
    PuffetUserField20();
};

} // namespace puffet
