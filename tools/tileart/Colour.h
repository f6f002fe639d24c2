#pragma once

#include "common/Colour.h"

namespace tileart {

// The tile painters' colour: straight alpha, every channel in 0..1.
using Colour = common::Colour;

} // namespace tileart
