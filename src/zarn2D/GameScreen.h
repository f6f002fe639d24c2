#pragma once

#include "platform/Sprite.h"

namespace zarn {

// What the game base shows as its menu or its overlay: a display container that tears itself down
// (its listeners, buttons and images) when the game lets it go. The menu kit's screens are these.
class GameScreen : public platform::Sprite {
public:
    virtual void clear() = 0;
};

} // namespace zarn
