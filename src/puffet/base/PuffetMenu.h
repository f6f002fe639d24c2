#pragma once

#include "platform/Bitmap.h"
#include "platform/Rectangle.h"
#include "platform/TaskGroup.h"
#include "puffet/base/MenuHost.h"
#include "puffet/base/SlideDirection.h"
#include "ui/Menu.h"
#include "ui/MenuButtonContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace puffet {

class PuffetMenuButton;

// The base of every screen and panel of the game: the visible part of the 1280 x 720 design area and
// anchors that place things in it, the grid units, the two-tone background with its optional panel,
// the slide in and out that all screens share, the teardown of buttons and pictures, and D as Back.
class PuffetMenu : public zarn::ui::Menu {
public:
    // The controller, while one exists.
    static inline MenuHost* core = nullptr;
    // The slide of the next change of screen, shared by the leaving and the entering screen.
    static inline int animDir = SlideDirection::UP;

    static constexpr uint32_t blue = 0x53A3B1, blueHighlight = 0x7EBDC6, purple = 0x6C63AC,
                              purpleHighlight = 0x8482C0, black = 0x332C2B;

    PuffetMenu();

    int bgMode = 0; // BackgroundMode
    std::optional<platform::Rectangle> screenRect;
    std::shared_ptr<platform::Bitmap> bmp; // a full-screen picture the screen may hold

    // The layout hook: a screen places its elements here with align.
    virtual void update() {}
    static double grid(double n);      // 80 px a unit
    static double gridSmall(double n); // 64 px a unit
    static double gridTiny(double n);  // 32 px a unit
    // Builds the button's background in `colour`, names its action and adds it to `container`.
    void initAndAddTo(PuffetMenuButton& button, const std::string& colour, platform::Sprite& container,
                      const std::string& funcRef = "");
    void drawBG();
    void addBG() override;
    // Listens for a new stage size from the first time the screen is shown.
    void initBG() override;
    // A new stage size: the background and the layout again, by the live size.
    virtual void stageResize();
    void playIn(std::function<void()> done = {}) override;
    void playOut(std::function<void()> done = {}) override;
    void clear() override;
    // Places the object within the visible rectangle; fractional offsets are truncated.
    void align(platform::DisplayObject& object, const std::string& horizontal = "",
               const std::string& vertical = "", int dx = 0, int dy = 0) override;
    void initDimensions();
    // What a screen of that width-to-height ratio shows of the design area when it is scaled evenly to
    // cover the screen, the overflow cut off.
    static platform::Rectangle noBorderVisibleArea(double aspect);
    void respondKeys(zarn::BroadcastEvent& event) override;

    // The live stage size.
    static double stageWidth();
    static double stageHeight();

protected:
    void releaseHeldKeys() override;
    // The play-out's completion; it outlives the screen's own tasks, which the slide's clear cancels.
    platform::TaskGroup _exitTasks;
};

} // namespace puffet
