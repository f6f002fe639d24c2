#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace platform {
class Runtime;
}

namespace puffet {

// The display size every screen, overlay, cutscene, the stage, the camera and the debug output lay
// themselves out by, read live: it follows every change of window size and of full screen.
class StageSizeManager {
public:
    static inline std::shared_ptr<platform::Sprite> stage;
    static inline int _width = 0, _height = 0; // the size when init ran

    // Takes the runtime's display root and notes its size.
    static void init(platform::Runtime& runtime);
    // The current size in stage pixels, before init too.
    static int width();
    static int height();
};

} // namespace puffet
