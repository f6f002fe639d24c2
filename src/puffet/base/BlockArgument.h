#pragma once

#include <string>

namespace puffet {

// What a level object is constructed with, as the stage's factory derives it from the type name:
// nothing, a colour letter ("A" to "F", or "" for a plain colour block), a direction key code (37 to
// 40), or a pipe's two direction words.
struct BlockArgument {
    enum class Form { None, Letter, Direction, Words };

    Form form = Form::None;
    std::string letter;     // Form::Letter
    int direction = 0;      // Form::Direction
    std::string vertical;   // Form::Words: "UP" or "DOWN"
    std::string horizontal; // Form::Words: "LEFT" or "RIGHT"

    bool operator==(const BlockArgument&) const = default;
};

} // namespace puffet
