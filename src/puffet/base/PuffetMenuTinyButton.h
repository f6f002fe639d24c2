#pragma once

#include "puffet/base/PuffetMenuButton.h"

namespace puffet {

// A square 32 px button; a side whose fixed size is cleared follows the icon in steps of 32.
class PuffetMenuTinyButton : public PuffetMenuButton {
public:
    explicit PuffetMenuTinyButton(const std::string& icon = "", double x = 0, double y = 0,
                                  bool mouseEnabled = true)
        : PuffetMenuButton(icon, x, y, mouseEnabled, 32, 32) {}

protected:
    int _grain() const override { return 32; }
};

} // namespace puffet
