#pragma once

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetVolumeButton.h"
#include "puffet/puzzles/StarSprite.h"
#include "ui/MenuButtonContainer.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace puffet::overlays {

// The panel over a level in play. Hidden, it takes no keys and the level runs; shown (Escape, Enter,
// lost focus), it dims the level and offers the way back, the music and sound volumes, a restart and,
// while the level may be skipped, a skip with the skips left. Above it all, the level's three eggs
// are counted at the top right: tinted until the stage lights each as it is collected. For touch play,
// and for a player who last used the mouse, a pause button takes the top right corner and, without
// tilt control, four turn buttons stand in the bottom corners.
class Pause : public PuffetMenu {
public:
    Pause();

    static constexpr std::array<double, 5> VOLUME_STEPS = {0, 0.25, 0.5, 0.75, 1};
    // The counters' tint: one colour for the first character's levels (even), one for the second's.
    static constexpr uint32_t EGG_TINT_EVEN = 0x3E8FAB, EGG_TINT_ODD = 0x6C63AC;
    static constexpr int TURN_WIDTH = 80, TALL_TURN_HEIGHT = 320, HALF_TURN_HEIGHT = 160;

    // Whether the on-screen pause button is wanted: touch play, or the pointer used last.
    static bool onScreenButtons();
    // Whether the four turn buttons are wanted as well: on-screen buttons without tilt control.
    static bool onScreenTurnButtons();

    std::shared_ptr<puzzles::StarSprite> hasEgg1 = std::make_shared<puzzles::StarSprite>(),
                                         hasEgg2 = std::make_shared<puzzles::StarSprite>(),
                                         hasEgg3 = std::make_shared<puzzles::StarSprite>();

    std::shared_ptr<PuffetMenuButton> pauseButton = std::make_shared<PuffetMenuButton>("pause");
    std::shared_ptr<zarn::ui::MenuButtonContainer> pauseButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> rotateLeft =
        std::make_shared<PuffetMenuButton>("rotate_left", 0, 0, true, TURN_WIDTH, TALL_TURN_HEIGHT);
    std::shared_ptr<PuffetMenuButton> rotateRight =
        std::make_shared<PuffetMenuButton>("rotate_right", 0, 0, true, TURN_WIDTH, TALL_TURN_HEIGHT);
    std::shared_ptr<PuffetMenuButton> rotateLeft180 =
        std::make_shared<PuffetMenuButton>("rotate_180", 0, 0, true, TURN_WIDTH, HALF_TURN_HEIGHT);
    std::shared_ptr<PuffetMenuButton> rotateRight180 =
        std::make_shared<PuffetMenuButton>("rotate_180", 0, 0, true, TURN_WIDTH, HALF_TURN_HEIGHT);
    std::shared_ptr<PuffetMenuButton> backButton = std::make_shared<PuffetMenuButton>("quit");
    std::shared_ptr<PuffetMenuButton> reloadButton = std::make_shared<PuffetMenuButton>("restart");
    std::shared_ptr<PuffetMenuButton> nextButton = std::make_shared<PuffetMenuButton>("skip");
    std::shared_ptr<zarn::ui::MenuButtonContainer> backButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> musicButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> sfxButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> toolsButtonContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::array<std::shared_ptr<PuffetVolumeButton>, 5> musicButtons, sfxButtons;
    // The skip allowance pictures by name (SaveKeyScheme's allowances).
    std::map<std::string, std::shared_ptr<platform::Bitmap>> skipLabels;
    bool pauseScreenShown = false;

    void initBG() override;
    void addBG() override {}
    void stageResize() override;
    void showPauseScreen();
    void hidePauseScreen();
    void musicVol(double value);
    void sfxVol(double value);
    void _click(platform::MouseEvent& event) override;
    void respondKeys(zarn::BroadcastEvent& event) override;

private:
    void _buildVolumeRow(zarn::ui::MenuButtonContainer& row, const char* label,
                         std::array<std::shared_ptr<PuffetVolumeButton>, 5>& buttons,
                         const std::string& action);
    static void _select(std::array<std::shared_ptr<PuffetVolumeButton>, 5>& buttons, double value);
    void _prepareEggCounters();
    void _layout();
    void _layoutEggs();
    // Shows the on-screen buttons that are wanted now (the last input may have changed).
    void _updateOnScreenButtons();
    std::array<std::shared_ptr<PuffetMenuButton>, 4> _turnButtons() const;
};

} // namespace puffet::overlays
