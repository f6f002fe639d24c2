#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "ui/MenuButtonContainer.h"

#include <memory>

namespace puffet::menus {

// The credits: one picture that carries them, on the blue side beside a purple panel that holds back
// and the buttons that share the player's eggs and open the game's store pages for a rating.
class About : public PuffetMenu {
public:
    About();

    // The panel's column of buttons: each sets this width, whatever its label's.
    static constexpr int SOCIAL_BUTTON_WIDTH = 320;

    std::shared_ptr<zarn::ui::MenuButtonContainer> backContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> socialButtons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<platform::Bitmap> creditsPicture;
    platform::TimerId updateInt = 0;

    void update() override;
    void _click(platform::MouseEvent& event) override;
};

} // namespace puffet::menus
