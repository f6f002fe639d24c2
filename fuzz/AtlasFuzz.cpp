// Sprite atlases: refused with LevelDataError, or read into regions that every cut of a sheet takes.
#include "ReaderFuzzTargets.h"
#include "platform/BitmapData.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::BitmapData sheet(64, 64, true, 0xFF336699);
    try {
        const zarn::rendering::TextureMap atlas(fuzzText(data, size));
        size_t cut = 0;
        for (const auto& region : atlas.sprites) {
            // Cuts are bounded by the image cap; a few suffice to try the casts.
            if (++cut > 4) break;
            (void)zarn::rendering::Render::getSpriteData(sheet, atlas.getRect(region.first));
        }
    } catch (const zarn::LevelDataError&) {
    }
    return 0;
}
