#pragma once

#include "mapwriter/ToolList.h"
#include "platform/Sprite.h"

#include <memory>

namespace zarn::mapwriter {

class MapTool;

// The Edit tab: the list of types to place, and "Render", "Move To 0,0" and "Clear".
class MapControlEdit : public platform::Sprite {
public:
    explicit MapControlEdit(MapTool& tool);
    void init();

    std::shared_ptr<ToolList> list_classes;

private:
    MapTool& _tool;
};

} // namespace zarn::mapwriter
