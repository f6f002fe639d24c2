#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"

#include <memory>
#include <string>

namespace puffet {

// A copy of the main sheet's picture `key` (the sheet's corner tile when the atlas lacks it); none
// while the sheet is not decoded, that is, outside the build of a screen, a panel or a level.
std::shared_ptr<platform::BitmapData> sheetImage(const std::string& key);
// A smoothed picture of that copy; an empty 1 x 1 picture while the sheet is not decoded.
std::shared_ptr<platform::Bitmap> sheetPicture(const std::string& key);

} // namespace puffet
