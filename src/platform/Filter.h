#pragma once

#include "platform/BlurFilter.h"
#include "platform/DropShadowFilter.h"
#include "platform/GlowFilter.h"

#include <variant>

namespace platform {

using Filter = std::variant<BlurFilter, GlowFilter, DropShadowFilter>;

} // namespace platform
