#pragma once

#include "common/Colour.h"

namespace spriteart {

// The sprite painters' colour: straight alpha, every channel in 0..1.
using Color = common::Colour;

} // namespace spriteart
