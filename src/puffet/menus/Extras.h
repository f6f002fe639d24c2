#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/PlayerSkin.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "ui/MenuButtonContainer.h"

#include <array>
#include <memory>

namespace puffet::menus {

// The extras: a costume for both characters, from the skins whose hidden items have been found (the
// default one always), and the erasing of all saved data after a second, confirming press.
class Extras : public PuffetMenu {
public:
    static constexpr int SKINS_PER_ROW = 3;

    Extras();

    int skinNum = 1;
    platform::TimerId updateInt = 0;
    std::shared_ptr<zarn::ui::MenuButtonContainer> backContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> backButton = std::make_shared<PuffetMenuButton>("back");
    std::shared_ptr<zarn::ui::MenuButtonContainer> skinRow =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    // Skin n's button at n - 1; none for a skin not offered.
    std::array<std::shared_ptr<PuffetMenuButton>, PlayerSkin::COUNT> skinButtons;
    std::shared_ptr<zarn::ui::MenuButtonContainer> clearRow =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> clearButton = std::make_shared<PuffetMenuButton>("clear");
    std::shared_ptr<PuffetMenuButton> confirmButton = std::make_shared<PuffetMenuButton>("are_you_sure");

    int skin() const { return skinNum; }
    // Dresses both characters in skin n (1 to 6) and marks its button.
    void setSkin(int n);
    // The skin's hidden items have been found, or every skin is unlocked.
    static bool offered(const PlayerSkin& skin);

    void initBG() override;
    void update() override;
    void _click(platform::MouseEvent& event) override;
};

} // namespace puffet::menus
