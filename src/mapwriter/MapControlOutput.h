#pragma once

#include "platform/Sprite.h"

namespace zarn::mapwriter {

class MapTool;

// The Output tab: "Save Z2D", "Save Class" (the level class's C++ header) and "Save TMX".
class MapControlOutput : public platform::Sprite {
public:
    explicit MapControlOutput(MapTool& tool);
    void init();

private:
    MapTool& _tool;
};

} // namespace zarn::mapwriter
