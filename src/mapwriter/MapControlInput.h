#pragma once

#include "mapwriter/ToolButton.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <memory>
#include <string>

namespace zarn::mapwriter {

class MapTool;

// The Input tab: the class and base-class fields and the four loading buttons.
class MapControlInput : public platform::Sprite {
public:
    explicit MapControlInput(MapTool& tool);
    void init();

    // The reference image, one for the program.
    static inline std::shared_ptr<platform::Bitmap> loader;

    std::shared_ptr<platform::TextField> tf_class, tf_baseClass;

private:
    std::shared_ptr<platform::TextField> _field(const std::string& label, double top,
                                                const std::string& text);
    MapTool& _tool;
};

} // namespace zarn::mapwriter
