/*
 * Looks a key up in the atlas and copies that rectangle out of the decoded sheet.
 */
#include "puffet/base/SheetImage.h"

#include "puffet/Assets.h"
#include "zarn2D/rendering/Render.h"

namespace puffet {

std::shared_ptr<platform::BitmapData> sheetImage(const std::string& key) {
    if (!Assets::spriteSheet || !Assets::tm) return nullptr;
    return zarn::rendering::Render::getSpriteData(*Assets::spriteSheet, Assets::tm->getRect(key));
}

std::shared_ptr<platform::Bitmap> sheetPicture(const std::string& key) {
    auto image = sheetImage(key);
    return std::make_shared<platform::Bitmap>(image ? image : std::make_shared<platform::BitmapData>(1, 1),
                                              true);
}

} // namespace puffet
