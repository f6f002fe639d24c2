#pragma once

#include <string_view>

namespace puffet {

// The four directions of level objects by arrow key code (37 left, 38 up, 39 right, 40 down), with the
// side name of the probes ("LEFT") and the side word of art and facing ("Left").
struct ArrowDirection {
    int code;
    std::string_view side;
    const char* word;
    int dx, dy; // one tile's step, in tiles

    // nullptr for anything else.
    static const ArrowDirection* ofCode(int code);
    static const ArrowDirection* ofSide(std::string_view side);
    static const ArrowDirection* ofWord(std::string_view word);
};

inline constexpr ArrowDirection ARROW_DIRECTIONS[] = {
    {37, "LEFT", "Left", -1, 0},
    {38, "UP", "Up", 0, -1},
    {39, "RIGHT", "Right", 1, 0},
    {40, "DOWN", "Down", 0, 1},
};

inline const ArrowDirection* ArrowDirection::ofCode(int code) {
    for (const ArrowDirection& d : ARROW_DIRECTIONS)
        if (d.code == code) return &d;
    return nullptr;
}

inline const ArrowDirection* ArrowDirection::ofSide(std::string_view side) {
    for (const ArrowDirection& d : ARROW_DIRECTIONS)
        if (d.side == side) return &d;
    return nullptr;
}

inline const ArrowDirection* ArrowDirection::ofWord(std::string_view word) {
    for (const ArrowDirection& d : ARROW_DIRECTIONS)
        if (d.word == word) return &d;
    return nullptr;
}

} // namespace puffet
