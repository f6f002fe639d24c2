#pragma once

namespace puffet {

// The colours of a button's art, as they appear in its atlas keys ("btn_" + colour + "_norm").
namespace ButtonColour {
inline constexpr const char* BLUE = "blue";
inline constexpr const char* PURPLE = "purple";
} // namespace ButtonColour

} // namespace puffet
