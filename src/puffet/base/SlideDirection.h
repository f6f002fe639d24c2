#pragma once

namespace puffet {

// The side a new screen comes in from; the old one leaves towards the opposite side. Arrow key codes.
namespace SlideDirection {
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
} // namespace SlideDirection

} // namespace puffet
