#pragma once

#include <stdexcept>

namespace zarn {

// Level data comes from outside the program (the editor, shared levels), so every problem with it is
// reported through this one error, with a message that says what is wrong and where.
class LevelDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zarn
