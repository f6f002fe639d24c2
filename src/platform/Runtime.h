#pragma once

#include "platform/Accelerometer.h"
#include "platform/DisplayState.h"
#include "platform/FrameClock.h"
#include "platform/GameControllers.h"
#include "platform/Keyboard.h"
#include "platform/PointerDispatcher.h"
#include "platform/PointerInput.h"
#include "platform/Signal.h"
#include "platform/Sprite.h"
#include "platform/StageScaling.h"
#include "platform/Timers.h"
#include "platform/TouchScreen.h"
#include "platform/Tweens.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class BitmapData;
class FrameTimeLog;
class Renderer;
class Window;

struct RuntimeOptions {
    bool headless = true;           // no window: tests and tools drive step() themselves
    int width = 1280, height = 720; // the design area
    std::string title = "Quendle";
    bool fullScreen = false;
    bool frameTimeLog = false; // run() prints each shown frame's times (see FrameTimeLog)
};

// The main loop and everything that runs on it. One step, always in this order: deliver the queued
// input events; run due timers; advance tweens; send the per-frame event; render. Steps come at a fixed
// 60 Hz; run() is the only place that reads the wall clock. The desktop loop draws only when the picture
// has changed, and sleeps until the next step is due or input arrives.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The runtime made last and still alive.
    static Runtime* current();

    const RuntimeOptions options;
    std::shared_ptr<Sprite> stage = Sprite::createStage(); // the display root
    FrameClock clock;
    Timers timers{clock};
    Tweens tweens{clock};
    Keyboard keyboard;
    GameControllers controllers;
    TouchScreen touchScreen;
    Accelerometer accelerometer{clock};
    Signal<> focusLost, focusGained;
    // Sent at the start of a step whose stage size differs from the last step's (a new window size,
    // full screen, another display).
    Signal<> stageResized;
    // Whether the last press came from the mouse or a finger rather than a key or a controller button.
    bool pointerLastUsed = false;

    // Virtual milliseconds: step k ends at k * 1000 / 60.
    int64_t now() const { return clock.now(); }
    void step();
    // Steps until the clock has moved on by at least `ms`.
    void advance(int64_t ms);
    // The desktop loop: until quit(), at 60 steps a second, catching up at most a few steps after a stall.
    void run();
    // Renders the next step even when the tree looks unchanged (what the tree state cannot see).
    void invalidate() { _redraw = true; }

    // The clock and everything scheduled on it, to be put back later between steps (the level checker
    // returns a level to a state it has seen). Input must be delivered first.
    struct Snapshot {
        FrameClock clock;
        Timers::Snapshot timers;
        Tweens::Snapshot tweens;
        Signal<>::Snapshot frame;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& saved);

    // The per-frame event; a listener whose owner is gone is dropped (Guard{}: no owner).
    ListenerId addFrameListener(Guard owner, std::function<void()> listener, TaskGroup* group = nullptr);
    void removeFrameListener(ListenerId id);

    // Input as the platform would deliver it: queued, and handed out at the start of the next step.
    void injectKeyDown(int keyCode, bool repeat = false);
    void injectKeyUp(int keyCode);
    void injectText(std::string text);
    void injectFocus(bool gained);
    // In stage coordinates; timeMs becomes the clock's time when the event is delivered.
    void injectPointer(PointerInput input);
    // Moves what the platform has received (SDL's events) into the input queue; run() does it each frame.
    // Tests push SDL's own events (controllers, fingers, sensor readings) and call it too.
    void pollEvents();

    void quit() { _quitting = true; }
    // After the next drawn frame, once the renderer has let go of the textures of images gone since,
    // hands the heap's free pages back to the system (see returnFreedMemory), in a window from a worker
    // thread: for after a big build.
    void returnFreedMemorySoon() { _freedMemoryToReturn = true; }
    // A picture without transparency is about to cover the window, fading in: the window's renderer
    // readies what it draws it into on a frame with time to spare (see Renderer::prepareOpaqueLayer).
    void prepareOpaqueLayer();
    // That picture, decoded, will show soon through `toStage` (as its concatenatedMatrix() will be): the
    // window's renderer draws it ahead on a frame with time to spare (see Renderer::drawAhead).
    void drawAhead(const std::shared_ptr<BitmapData>& image, const Matrix& toStage, bool smoothing);
    // Waits for the picture being drawn ahead, if any: before its pixels change or go.
    void finishDrawingAhead();
    bool isQuitting() const { return _quitting; }

    // Asked for at once, switched once before the next picture: a run of changes costs one switch.
    void setFullScreen(bool on);
    bool isFullScreen() const { return _fullScreen; }
    // The window's size in window coordinates; headless, the size the stage is laid out for.
    void setWindowSize(int width, int height);
    // Keeps the screen saver and display sleep away while the game runs.
    void setKeepAwake(bool on);
    void showPointer(bool shown);

    uint32_t backgroundColor = 0x000000; // 0xRRGGBB behind the stage, bars included
    ScaleMode scaleMode = ScaleMode::Extend;
    // The stage's size in stage pixels: the design area in ShowAll and NoBorder, the window in NoScale,
    // at least the design area and of the window's shape in Extend.
    int stageWidth() const { return _scaling().stageWidth; }
    int stageHeight() const { return _scaling().stageHeight; }
    // The size of the screen the window would fill in full screen.
    int fullScreenWidth() const;
    int fullScreenHeight() const;

    // Renders the stage as it stands, headless or not, and writes it as a PNG file.
    bool renderToPNG(const std::string& path) const;

private:
    struct KeyInput {
        bool down;
        KeyEvent event;
    };
    struct TextInput {
        std::string text;
    };
    struct FocusInput {
        bool gained;
    };
    struct QuitInput {};
    struct FingerInput {
        TouchScreen::Phase phase;
        int64_t id;
        Point at;
    };
    // A device's own event, delivered by the device.
    struct DeviceInput {
        std::function<void()> deliver;
        bool pressesKey = false; // a controller button going down
    };
    using InputEvent =
        std::variant<KeyInput, TextInput, PointerInput, FocusInput, QuitInput, FingerInput, DeviceInput>;

    void _step(bool render);
    void _deliver(const InputEvent& event);
    void _deliverKey(const KeyInput& key);
    void _deliverText(const std::string& text);
    void _pointerEvent(PointerInput::Kind kind, int windowX, int windowY);
    void _applyFullScreen();
    // True when the tree, the window's size or an expose asks for a new picture; remembers the state.
    bool _needsDrawing();
    // `x` and `y` as fractions of the window.
    void _fingerEvent(TouchScreen::Phase phase, int64_t id, double x, double y);
    void _deliverPointer(PointerInput pointer);
    void _deliverFinger(const FingerInput& finger);
    void _render();
    void _draw();
    // returnFreedMemory(), in a window on a worker: the walk through the heap takes its milliseconds
    // while this thread waits for the next step, not in the frame. One walk at a time.
    void _returnFreedMemory();
    // The one transform of the picture and the pointer: stage to drawn pixels.
    StageScaling _scaling() const;
    std::pair<int, int> _fullScreenSize() const;

    Signal<> _frame;
    std::vector<InputEvent> _input;
    PointerDispatcher _pointer;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<FrameTimeLog> _frameTimes;
    bool _quitting = false;
    bool _freedMemoryToReturn = false;
    std::future<void> _returningMemory; // waited for when the runtime goes
    bool _fullScreen = false;
    int _headlessWidth = 0, _headlessHeight = 0;
    std::pair<int, int> _steppedStageSize;
    bool _redraw = true;
    DisplayState _drawnState;
    Runtime* _previous = nullptr;
};

} // namespace platform
