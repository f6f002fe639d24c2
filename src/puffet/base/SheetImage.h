#pragma once

#include "platform/BitmapData.h"

#include <memory>
#include <string>

namespace puffet {

// A copy of the main sheet's picture `key` (the sheet's corner tile when the atlas lacks it); none
// while the sheet is not decoded, that is, outside the build of a screen, a panel or a level.
std::shared_ptr<platform::BitmapData> sheetImage(const std::string& key);

} // namespace puffet
