#pragma once

#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "ui/MenuButtonContainer.h"
#include "ui/SceneClip.h"

#include <memory>

namespace puffet::menus {

// The title screen: the animated title and the main buttons (play, settings, credits; on desktops
// quit and, with the editor enabled, the level editor's entry). In demo mode it starts the attract
// show after ten seconds without a click.
class Start : public PuffetMenu {
public:
    Start();

    std::shared_ptr<zarn::ui::SceneClip>
        logoMC; // the title clip matching the title tune, origin at its centre
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> quitButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    platform::TimerId updateInt = 0;
    // The controller cancels it whenever it leaves the title.
    platform::TimerId startAttractModeInt = 0;

    void initBG() override;
    void update() override;
    void _click(platform::MouseEvent& event) override;

    // The title clip of tune `number` (1 to 3), as the build writes it.
    static std::string clipPath(int number);

private:
    void _addButton(const char* icon, const char* funcRef, double y);
};

} // namespace puffet::menus
