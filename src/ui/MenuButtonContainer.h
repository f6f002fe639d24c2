#pragma once

#include "platform/Point.h"
#include "platform/Sprite.h"

namespace zarn::ui {

// A group of buttons on a menu: only buttons inside one of these are reached by the key cursor.
class MenuButtonContainer : public platform::Sprite {
public:
    platform::Point menuGrid; // where a screen may note the group's place in its grid
};

} // namespace zarn::ui
