#pragma once

#include "puffet/base/PuffetMenuButton.h"

namespace puffet {

// A 64 px step of a volume row: the volume art while not chosen, the standard button art while
// chosen (isActive). It plays no sound of its own; its row does.
class PuffetVolumeButton : public PuffetMenuButton {
public:
    explicit PuffetVolumeButton(const std::string& icon = "", double x = 0, double y = 0,
                                bool mouseEnabled = true)
        : PuffetMenuButton(icon, x, y, mouseEnabled, 64, 64) {}

    // The chosen looks: normal, over, down.
    std::shared_ptr<platform::BitmapData> bitmapObj_active, bitmapObj_active_over, bitmapObj_active_down;

    void initButtonBackground(const std::string& colour = ButtonColour::BLUE) override;
    void over() override;
    void out() override;
    void down() override;
    void up() override;
    void destroy() override;
};

} // namespace puffet
