#pragma once

#include "mapwriter/MapToolGrid.h"
#include "platform/Sprite.h"

#include <memory>

namespace zarn::mapwriter {

// Holds the map tool's grid, `g`, drawn; reference images and map backgrounds go beneath it.
class MapStage : public platform::Sprite {
public:
    MapStage();
    // Call once the stage is owned by a shared_ptr.
    void init();
    // Puts a picture under the grid and every picture added before it.
    void addUnderGrid(const std::shared_ptr<platform::DisplayObject>& picture);

    std::shared_ptr<MapToolGrid> g = std::make_shared<MapToolGrid>();
};

} // namespace zarn::mapwriter
