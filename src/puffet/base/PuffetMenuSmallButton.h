#pragma once

#include "puffet/base/PuffetMenuButton.h"

namespace puffet {

// A square 48 px button; a side whose fixed size is cleared follows the icon in steps of 48.
class PuffetMenuSmallButton : public PuffetMenuButton {
public:
    explicit PuffetMenuSmallButton(const std::string& icon = "", double x = 0, double y = 0,
                                   bool mouseEnabled = true)
        : PuffetMenuButton(icon, x, y, mouseEnabled, 48, 48) {}

protected:
    int _grain() const override { return 48; }
};

} // namespace puffet
