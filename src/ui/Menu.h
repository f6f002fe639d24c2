#pragma once

#include "platform/MouseEvent.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"
#include "platform/Shape.h"
#include "platform/TaskGroup.h"
#include "zarn2D/GameScreen.h"
#include "zarn2D/events/BroadcastEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Runtime;
}

namespace zarn::ui {

class MenuButton;

// The menu kit's screen, the base of every screen and panel: a dimming background, pointer events
// routed to its buttons, and an invisible key cursor that arrow keys move in 4 px steps until another
// button is the nearest, Space clicking the nearest button. Buttons are reached by the cursor only
// inside a MenuButtonContainer child. Everything the screen starts on the clock belongs to `tasks`.
class Menu : public GameScreen {
public:
    Menu();
    ~Menu() override;

    std::weak_ptr<MenuButton> lastButton; // the button the cursor last selected
    bool dpadCursorIsCaptured = false;    // a focused control takes the keys
    std::shared_ptr<platform::Shape> bg = std::make_shared<platform::Shape>();
    platform::Point dpadCursor; // stage coordinates
    // The screen's timers and tweens; cancelled when it is torn down.
    platform::TaskGroup tasks;

    // Fade in or out over a second, then the completion.
    virtual void playIn(std::function<void()> done = {});
    virtual void playOut(std::function<void()> done = {});
    virtual void initListeners();
    // Runs once, when the screen first reaches the stage.
    virtual void initBG();
    virtual void addBG();
    virtual void _down(platform::MouseEvent& event);
    virtual void _over(platform::MouseEvent& event);
    virtual void _out();
    virtual void _up(platform::MouseEvent& event);
    virtual void _click(platform::MouseEvent& event);
    void clear() override;
    virtual void respondKeys(BroadcastEvent& event);
    virtual std::shared_ptr<MenuButton> getNearestButton();
    virtual void moveDpadCursor(platform::Point step, int limit = 500);
    virtual void selectClosestButtonToDpadCursor();
    // Moves the focus, whatever moved it (keys, a controller, the pointer): the focused button wears a
    // white halo, apart from the lighter look of a row's chosen value, and is what Space presses.
    void focus(const std::shared_ptr<MenuButton>& button);
    std::shared_ptr<MenuButton> focusedButton() const;
    virtual void clickClosestButtonToDpadCursor();
    // Places the object on the stage by anchor codes: "L", "C", "C_ABS", "R" across and "T", "C",
    // "C_ABS", "B" down; any other code leaves that coordinate.
    virtual void align(platform::DisplayObject& object, const std::string& horizontal = "",
                       const std::string& vertical = "", int dx = 0, int dy = 0);

    void _addedToStage() override;

protected:
    // The key router's keys are released on every key press; the game's screens give the router.
    virtual void releaseHeldKeys() {}
    // The buttons the cursor may reach: visible buttons of visible containers that are children.
    std::vector<std::shared_ptr<MenuButton>> _candidateButtons() const;
    // The nearest of `candidates` to the cursor, writing each one's distance; none for none.
    std::shared_ptr<MenuButton> _nearestOf(const std::vector<std::shared_ptr<MenuButton>>& candidates);
    bool _hasFocusable(const MenuButton& button) const;
    // Buttons placed on the screen itself and those inside its containers.
    std::vector<std::shared_ptr<MenuButton>> _allButtons() const;
    void _detachListeners();
    // Fades alpha from `from` to `to` over a second.
    void _fade(double from, double to, std::function<void()> done);
    bool _onStage() const;
    static platform::Runtime& _runtime();
    // align's placement within `area` (stage coordinates).
    static void _alignIn(platform::DisplayObject& object, const platform::Rectangle& area,
                         const std::string& horizontal, const std::string& vertical, int dx, int dy);

private:
    bool _initialised = false;
    std::vector<int> _pointerListeners;
};

} // namespace zarn::ui
