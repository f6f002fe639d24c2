#pragma once

#include "platform/BitmapData.h"
#include "platform/Rectangle.h"

#include <memory>
#include <vector>

namespace zarn::rendering {

// Sheet regions cut once and shared: every animation that shows a region of the same sheet holds the
// same image (and the renderer keeps one texture of it), which lives while any of them holds it.
// A shared image is read-only: no holder writes to it or disposes it.
class SharedRegions {
public:
    // The region's image, cut from the sheet as it is now (Render::getSpriteData) unless it is held already.
    static std::shared_ptr<platform::BitmapData> cut(const platform::BitmapData& sheet,
                                                     const platform::Rectangle& rect);
    // Whether the image came from cut() and is still held.
    static bool isShared(const platform::BitmapData* image);

    // Holds every region held when it was made, for as long as it lives: a level built while the last one's
    // regions are kept takes the ones they share rather than cutting them again.
    class Kept {
    public:
        Kept();

    private:
        std::vector<std::shared_ptr<platform::BitmapData>> _images;
    };
};

} // namespace zarn::rendering
