#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/cutscenes/IntroScene.h"
#include "ui/MenuButtonContainer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace puffet {
class PuffetMenuButton;
}

namespace puffet::cutscenes {

// What the three cutscenes share: the scene over the first world's background, one "next" button,
// and steps that fade children of the scene in and out. The constructor shows step 1 and every press
// of "next" the following one; a subclass names the fades of each step and what its last step leads to.
class Cutscene : public PuffetMenu {
public:
    // One child's fade in a step: to 1 it shows the child as it begins (and starts its animation when it
    // ends, with `plays`); to 0 it hides the child when it ends.
    struct Fade {
        const char* child;
        double to;
        double delay = 0; // seconds
        bool plays = false;
    };
    static constexpr double FADE_SECONDS = 0.6;

    std::shared_ptr<IntroScene> scene;
    int currentIntroFrame = 1; // the step that "next" runs
    std::shared_ptr<PuffetMenuButton> btnNext;
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();

    // Hides every child of the scene: invisible, alpha 0.
    void initAnimation();
    // Runs step `step`, when there is one, and moves currentIntroFrame on by one in any case.
    void showFrame(int step);

    void initBG() override;
    void addBG() override;
    void update() override;
    void clear() override;
    void playIn(std::function<void()> done = {}) override;
    void playOut(std::function<void()> done = {}) override;
    void _click(platform::MouseEvent& event) override;

protected:
    // Builds the scene and the button and hides the scene; the subclass's constructor then shows step 1.
    Cutscene();

    // The fades of step `step` (1 to stepCount()).
    virtual std::vector<Fade> _fades(int step) const = 0;
    // What follows the fades of step `step`; nothing by default.
    virtual void _afterwards(int step);
    virtual int _stepCount() const = 0;

    // Tweens `target`'s alpha to `to` after `delay` seconds, showing it as the fade begins when `to` is
    // above 0, hiding it when a fade to 0 ends; `then` runs when the fade ends.
    void _fadeTo(const std::shared_ptr<platform::DisplayObject>& target, double to, double delay,
                 double seconds, std::function<void()> then = {});
    // Runs `action` on the controller `ms` virtual milliseconds from now, unless the screen is gone.
    void _later(int64_t ms, std::function<void(MenuHost&)> action);

private:
    // The first world's picture, decoded on a worker from the moment the screen is on stage, joins the
    // screen as it begins to fade in: no frame before that shows it.
    static const std::string* _worldPictureName();
    void _takeWorldPicture();
    // Square, the screen's larger side, centred on it.
    void _placeWorldPicture(platform::Bitmap& picture) const;
    // Once the picture is decoded, the window draws it ahead where it is to fade in.
    void _drawWorldPictureAhead();
    bool _fadingIn = false;
    platform::TimerId _aheadTimer = 0;
};

} // namespace puffet::cutscenes
