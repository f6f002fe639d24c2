#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "ui/MenuButtonContainer.h"

#include <memory>

namespace puffet::overlays {

// The card that opens every level: the character and "Puzzle 3/20" for two seconds while the level
// waits behind it, then the level plays in and the card hands over to the pause panel and lets the
// level run. Under tilt control it first asks for the device to be held upright, with an arrow that
// turns with the device. It takes no keys.
class LevelStart : public PuffetMenu {
public:
    LevelStart();

    static constexpr int64_t minimumTimeToStart = 2000;

    std::shared_ptr<platform::Bitmap> characterSprite;
    std::shared_ptr<PuffetMenuButton> startBtn = std::make_shared<PuffetMenuButton>("up_arrow");
    std::shared_ptr<zarn::ui::MenuButtonContainer> startBtnContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> loadingScreenContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<platform::Bitmap> spacer;
    std::shared_ptr<PuffetTextField> tf_character = std::make_shared<PuffetTextField>();
    std::shared_ptr<platform::Bitmap> startInstructions;
    platform::TimerId rotateInt = 0; // the poll of the device's angle during the tilt prompt

    void initBG() override;
    void addBG() override {}
    void showLoadScreen();
    void showStartScreen();
    void startScreenComplete();
    // The tilt prompt's poll: the arrow follows the device, and an upright device starts the level.
    void _rotate();
    // Acts once: a second call (a click during the fade, a late timer) does nothing.
    void startLevel();
    void _click(platform::MouseEvent& event) override;
    void respondKeys(zarn::BroadcastEvent&) override {}

    // The caption of the current level ("Puzzle 3/20"; none in an editor test play or a playback).
    static std::string caption();
    // Whether the device is held upright: its angle strictly within 10 degrees of 0.
    static bool deviceUpright();

private:
    bool _started = false;
    bool _playedIn = false;
};

} // namespace puffet::overlays
