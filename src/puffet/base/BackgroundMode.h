#pragma once

namespace puffet {

// Where a screen's purple panel lies on its blue background. Key codes.
namespace BackgroundMode {
inline constexpr int NONE = 0;
inline constexpr int LEFT = 37;  // the credits: a panel on the left
inline constexpr int RIGHT = 39; // world and level select, the end panel: the right half
inline constexpr int DOWN = 40;  // options and extras: a panel below the top
inline constexpr int B = 66;     // the level browsers: as RIGHT
inline constexpr int E = 69;     // the level editor: a panel left of its palette
} // namespace BackgroundMode

} // namespace puffet
