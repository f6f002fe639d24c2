#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "ui/MenuButtonContainer.h"

#include <memory>
#include <string>

namespace puffet::overlays {

// The panel over a won level: its time, moves, twists and deaths on the results card, and a button
// that goes on to the next level (or back to the editor or the browser that started the level). It
// goes on by itself after 8.5 s.
class LevelEnd : public PuffetMenu {
public:
    LevelEnd();

    static constexpr int64_t PLAYOUT_MS = 8500;
    static constexpr int64_t UPDATE_TEXT_MS = 400;

    std::string displayMode = "default";
    std::shared_ptr<platform::Bitmap> endSprite;
    std::string endText;
    std::shared_ptr<PuffetTextField> tf_stats = std::make_shared<PuffetTextField>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> nextButton = std::make_shared<PuffetMenuButton>("next");
    platform::TimerId playoutInt = 0, updateTextInt = 0;

    void initBG() override;
    void addBG() override {}
    void stageResize() override;
    void updateText();
    void _click(platform::MouseEvent& event) override;
    // Leaves the panel for the next level; acts once, whatever calls it again.
    void playOut(std::function<void()> done = {}) override;
    // The drop-in of a part of the panel: from 500 px above, fading in.
    void animIn(platform::DisplayObject& object, double delay = 0);

    // The four lines of the results.
    static std::string statisticsText();

private:
    void _drawBackground();
    void _layout();
    bool _leaving = false;
};

} // namespace puffet::overlays
