#pragma once

#include "platform/NineSliceBitmap.h"
#include "puffet/base/ButtonColour.h"
#include "ui/MenuButton.h"

#include <memory>
#include <string>

namespace puffet {

// The game's standard button: an icon from the main sheet on a nine-sliced background in one of the
// button colours, with a normal, an over and a down look. Its background size is fixed, or the icon's
// size rounded up to a multiple of the button's grain.
class PuffetMenuButton : public zarn::ui::MenuButton {
public:
    explicit PuffetMenuButton(const std::string& icon = "", double x = 0, double y = 0,
                              bool mouseEnabled = true, int fixedWidth = 0, int fixedHeight = 0);

    std::shared_ptr<platform::NineSliceBitmap> buttonBG;
    int fixedWidth = 0, fixedHeight = 0; // px; 0 follows the icon
    // The current choice of a row of options: every look shows the over image. The owner calls out()
    // after changing it.
    bool isActive = false;

    // Copies the colour's looks out of the main sheet; only while it is decoded (a screen's build).
    virtual void initButtonBackground(const std::string& colour = ButtonColour::BLUE);
    virtual void updateBackgroundSize();
    void over() override;
    void out() override;
    void down() override;
    void up() override;
    void destroy() override;

protected:
    // The multiple of which a free side's size is.
    virtual int _grain() const { return 64; }
    // Shows `image` on the background, when both exist, and sizes it again.
    void _show(const std::shared_ptr<platform::BitmapData>& image);
    // Builds the background from the normal look, under the icon.
    void _buildBackground();
};

} // namespace puffet
