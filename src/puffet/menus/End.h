#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetTextField.h"
#include "ui/MenuButtonContainer.h"

#include <functional>
#include <memory>

namespace puffet::menus {

// The demo's last screen: the player's total time, a word for visitors at the stand, and a button that
// starts the demo again from the title. It fades in where it stands, and ignores D and Escape.
class End : public PuffetMenu {
public:
    static constexpr int TEXT_WIDTH = 384;

    End();

    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<platform::Bitmap> endPicture;
    std::shared_ptr<PuffetTextField> tf_end = std::make_shared<PuffetTextField>();
    platform::TimerId updateInt = 0;

    // The stage in the background blue, without a panel.
    void addBG() override;
    void initBG() override;
    void update() override;
    void playIn(std::function<void()> done = {}) override;
    void _click(platform::MouseEvent& event) override;
};

} // namespace puffet::menus
