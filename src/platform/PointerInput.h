#pragma once

#include <cstdint>

namespace platform {

// One pointer event in design coordinates (the stage's), stamped with the frame clock's time.
struct PointerInput {
    enum class Kind { Move, LeftDown, LeftUp, RightDown, RightUp };
    Kind kind = Kind::Move;
    double x = 0, y = 0;
    int64_t timeMs = 0;
};

} // namespace platform
