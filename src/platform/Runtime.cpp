/*
 * Runs the program in steps and shows the result. Input from SDL and injected input wait in one
 * queue; a step hands them out, then runs timers, tweens and frame listeners in that order. run()
 * polls SDL, asks a pacer how many steps are due and draws at most once after them, while step()
 * and advance() take the same steps directly and render after each. One scaling, computed afresh
 * whenever it is needed, places the picture and maps pointer and fingers back to the stage.
 * Without a window nothing is drawn and a size kept here stands in for the window's.
 */
#include "platform/Runtime.h"

#include "platform/BitmapData.h"
#include "platform/FrameTimeLog.h"
#include "platform/KeyboardFocus.h"
#include "platform/Renderer.h"
#include "platform/StepPacer.h"
#include "platform/SystemMemory.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <SDL.h>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// Each runtime remembers the one it replaced and puts it back when it ends, so nested runtimes
// have to end in the reverse order of their making.
Runtime* currentRuntime = nullptr;

// Keys that edit the focused input field (they reach the key listeners as well).
constexpr std::pair<int, TextEditKey> EDIT_KEYS[] = {
    {Keyboard::BACKSPACE, TextEditKey::Backspace}, {Keyboard::DELETE, TextEditKey::Delete},
    {Keyboard::LEFT, TextEditKey::Left},           {Keyboard::RIGHT, TextEditKey::Right},
    {Keyboard::HOME, TextEditKey::Home},           {Keyboard::END, TextEditKey::End},
};

// Null when no field has the focus or the focused one does not take input.
std::shared_ptr<TextField> focusedInputField() {
    auto field = KeyboardFocus::textField();
    return field && field->type == TextFieldType::Input ? field : nullptr;
}

// Start and end use the same mask, since SDL counts the starts of each subsystem. Headless leaves
// video out.
Uint32 subsystems(const RuntimeOptions& options) {
    return SDL_INIT_EVENTS | SDL_INIT_TIMER | (options.headless ? 0 : SDL_INIT_VIDEO);
}

} // namespace

Runtime::Runtime(RuntimeOptions runtimeOptions)
    : options(std::move(runtimeOptions)), _fullScreen(options.fullScreen), _headlessWidth(options.width),
      _headlessHeight(options.height) {
    returnLargeBlocksOnFree();
    mapLargeSdlBlocksAtOnce();
    if (options.frameTimeLog)
        _frameTimes = std::make_unique<FrameTimeLog>(stderr, SDL_GetPerformanceCounter());
    if (SDL_InitSubSystem(subsystems(options)) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    if (!options.headless) {
        _window = std::make_unique<Window>(options.title, options.width, options.height, options.fullScreen);
        _renderer = std::make_unique<Renderer>(_window->sdlRenderer());
    }
    // Done last, after everything that can throw: a runtime that failed to start does not become
    // the current one.
    _previous = currentRuntime;
    currentRuntime = this;
}

Runtime::~Runtime() {
    currentRuntime = _previous;
    // The renderer works on the window's SDL renderer, so it goes before the window, and both go
    // before SDL is shut down.
    _renderer.reset();
    _window.reset();
    SDL_QuitSubSystem(subsystems(options));
}

// Headless there is no renderer, and this call and the two below do nothing.
void Runtime::prepareOpaqueLayer() {
    if (_renderer) _renderer->prepareOpaqueLayer();
}

void Runtime::drawAhead(const std::shared_ptr<BitmapData>& image, const Matrix& toStage, bool smoothing) {
    if (_renderer) _renderer->drawAhead(image, toStage, smoothing);
}

void Runtime::finishDrawingAhead() {
    if (_renderer) _renderer->finishDrawingAhead();
}

Runtime* Runtime::current() {
    return currentRuntime;
}

void Runtime::step() {
    _step(true);
}

// Takes whole steps until the time is reached, so it may end past it: were a step 40 ms long,
// advance(100) would take three and end 20 ms late. Zero or less takes none.
void Runtime::advance(int64_t ms) {
    const int64_t target = now() + ms;
    while (now() < target)
        step();
}

// The step is counted before anything runs, and input goes out before the timers, tweens and frame
// listeners, which therefore see its effects within the same step.
void Runtime::_step(bool render) {
    ++clock.steps;
    const std::pair<int, int> stageSize{stageWidth(), stageHeight()};
    if (stageSize != _steppedStageSize) {
        // A width of 0 marks that no step has run yet: the first size is noted without telling
        // anyone of a change.
        const bool first = _steppedStageSize.first == 0;
        _steppedStageSize = stageSize;
        if (!first) stageResized.send();
    }
    // Taken out of the member first: what a listener injects during delivery lands in the emptied
    // queue and waits for the next step, instead of growing the vector being walked.
    auto input = std::move(_input);
    _input.clear();
    for (auto& event : input)
        _deliver(event);
    timers.runDue();
    tweens.advance();
    _frame.send();
    if (render) _render();
}

void Runtime::run() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    StepPacer pacer;
    while (!_quitting) {
        _applyFullScreen();
        pollEvents();
        const uint64_t counter = SDL_GetPerformanceCounter();
        // `last` moves on to this same reading, so no time is lost or counted twice between
        // passes.
        const int due = pacer.stepsDue(double(counter - last) / frequency);
        last = counter;
        if (_frameTimes && due > 0) _frameTimes->beginSteps();
        // A listener may quit in the middle of several due steps; the remaining ones are dropped.
        for (int i = 0; i < due && !_quitting; ++i)
            _step(false);
        // Only the newest state is shown, and only when it differs from the picture on screen; a
        // presentation that waits for the display's refresh takes its share of the wait below.
        if (due > 0 && _needsDrawing()) {
            _render();
            if (_frameTimes) _frameTimes->endFrame(due, _renderer->stats());
        }
        // Asleep until the next step is due: input is only read at steps anyway, and waking for each
        // event (or spinning through the last fraction of a millisecond) costs more than it gains.
        const double spent = double(SDL_GetPerformanceCounter() - last) / frequency;
        // Rounded up: with 10 ms to the next step and 3.2 spent, 6.8 are left and it sleeps 7.
        // Rounded down it would wake before the step is due and go round for nothing.
        const int waitMs = int(std::ceil((pacer.secondsToNextStep() - spent) * 1000));
        if (waitMs > 0) SDL_Delay(Uint32(waitMs));
    }
}

// Compares all that the picture depends on with what was drawn last. A true answer also records
// the new state as drawn, so the caller has to render after it or the change is not shown.
bool Runtime::_needsDrawing() {
    DisplayState state;
    stage->_appendState(state);
    const StageScaling scaling = _scaling();
    // A new window size, scale mode or background changes the picture even when the stage stays
    // the same.
    state.add(scaling.scale, scaling.offsetX, scaling.offsetY, scaling.stageWidth, scaling.stageHeight);
    state.addId(backgroundColor);
    if (!_redraw && state == _drawnState) return false;
    _drawnState = std::move(state);
    _redraw = false;
    return true;
}

// setFullScreen merely notes the wish; the window is switched here, at the top of a pass of run(),
// and not in the middle of a step.
void Runtime::_applyFullScreen() {
    if (_window && _window->isFullScreen() != _fullScreen) {
        _window->setFullScreen(_fullScreen);
        _redraw = true;
    }
    if (_window) {
        _window->holdFullScreen();
        _window->show();
    }
}

ListenerId Runtime::addFrameListener(Guard owner, std::function<void()> listener, TaskGroup* group) {
    return _frame.add(std::move(owner), std::move(listener), group);
}

void Runtime::removeFrameListener(ListenerId id) {
    _frame.remove(id);
}

void Runtime::injectKeyDown(int keyCode, bool repeat) {
    _input.push_back(KeyInput{true, {keyCode, repeat}});
}

void Runtime::injectKeyUp(int keyCode) {
    _input.push_back(KeyInput{false, {keyCode, false}});
}

void Runtime::injectText(std::string text) {
    _input.push_back(TextInput{std::move(text)});
}

void Runtime::injectFocus(bool gained) {
    _input.push_back(FocusInput{gained});
}

// Coordinates are stage ones, unlike those of SDL's events, which are converted first. The time
// given is replaced at delivery.
void Runtime::injectPointer(PointerInput input) {
    _input.push_back(input);
}

void Runtime::_pointerEvent(PointerInput::Kind kind, int windowX, int windowY) {
    // Window coordinates to drawn pixels, then through the picture's own transform.
    const double toPixelsX = _window->width() > 0 ? double(_window->pixelWidth()) / _window->width() : 1;
    // In a window 800 wide with 1600 pixels the factor is 2, so a mouse at 100 is at pixel 200
    // before the scaling maps it to the stage. A window without size gets 1, which avoids dividing
    // by zero.
    const double toPixelsY = _window->height() > 0 ? double(_window->pixelHeight()) / _window->height() : 1;
    Point at = _scaling().toStage(windowX * toPixelsX, windowY * toPixelsY);
    _input.push_back(PointerInput{kind, at.x, at.y, 0});
}

// SDL gives fingers as fractions: 0.5 across 1600 pixels is pixel 800.
void Runtime::_fingerEvent(TouchScreen::Phase phase, int64_t id, double x, double y) {
    // Fractions of the window are fractions of what is drawn: through the picture's own transform.
    const double width = _window ? _window->pixelWidth() : _headlessWidth;
    const double height = _window ? _window->pixelHeight() : _headlessHeight;
    _input.push_back(FingerInput{phase, id, _scaling().toStage(x * width, y * height)});
}

// Turns SDL's events into queued input and calls no input listener itself; they hear of it at the
// next step. A needed redraw is flagged at once, as it concerns the screen and not the program's
// state.
void Runtime::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Fingers work the pointer themselves (TouchScreen); SDL's mouse copies of them would click twice.
        const bool mouseFromTouch =
            (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) ||
            ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
             event.button.which == SDL_TOUCH_MOUSEID);
        if (mouseFromTouch) continue;
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A code of 0 means the key has none here, and the event is dropped.
            if (int code = Keyboard::codeOfSdlKey(event.key.keysym.sym)) {
                bool down = event.type == SDL_KEYDOWN;
                _input.push_back(KeyInput{down, {code, down && event.key.repeat != 0}});
            }
            break;
        case SDL_MOUSEMOTION:
            _pointerEvent(PointerInput::Kind::Move, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT)
                _pointerEvent(down ? PointerInput::Kind::LeftDown : PointerInput::Kind::LeftUp,
                              event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_RIGHT)
                _pointerEvent(down ? PointerInput::Kind::RightDown : PointerInput::Kind::RightUp,
                              event.button.x, event.button.y);
            break;
        }
        case SDL_TEXTINPUT:
            _input.push_back(TextInput{event.text.text});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _input.push_back(FocusInput{true});
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _input.push_back(FocusInput{false});
            // The window's contents may be gone or of another size although the stage is
            // unchanged, so the comparison in _needsDrawing must be overruled.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                _redraw = true;
            break;
        // Going to the background and coming back reach the program as losing and gaining focus.
        case SDL_APP_DIDENTERBACKGROUND:
            _input.push_back(FocusInput{false});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _input.push_back(FocusInput{true});
            break;
        case SDL_QUIT:
            _input.push_back(QuitInput{});
            break;
        case SDL_FINGERDOWN:
            _fingerEvent(TouchScreen::Phase::Down, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            _fingerEvent(TouchScreen::Phase::Move, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            break;
        case SDL_FINGERUP:
            _fingerEvent(TouchScreen::Phase::Up, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            break;
        default:
            // The accelerometer is offered just the events the controllers did not take. A
            // controller's button press is flagged, so that delivery treats it like a key press.
            if (auto deliver = controllers.translate(event))
                _input.push_back(DeviceInput{std::move(deliver), event.type == SDL_CONTROLLERBUTTONDOWN});
            else if (auto reading = accelerometer.translate(event))
                _input.push_back(DeviceInput{std::move(reading)});
            break;
        }
    }
}

// One overload for each kind of input: std::visit does not build if a kind has no handler.
void Runtime::_deliver(const InputEvent& input) {
    struct Deliver {
        Runtime& runtime;
        void operator()(const KeyInput& key) { runtime._deliverKey(key); }
        void operator()(const TextInput& text) { runtime._deliverText(text.text); }
        void operator()(const PointerInput& pointer) { runtime._deliverPointer(pointer); }
        void operator()(const FingerInput& finger) { runtime._deliverFinger(finger); }
        void operator()(const DeviceInput& device) {
            // As with a key going down, the pointer is no longer what the player used last.
            if (device.pressesKey) runtime.pointerLastUsed = false;
            device.deliver();
        }
        void operator()(const FocusInput& focus) {
            (focus.gained ? runtime.focusGained : runtime.focusLost).send();
        }
        void operator()(const QuitInput&) { runtime.quit(); }
    };
    std::visit(Deliver{*this}, input);
}

void Runtime::_deliverPointer(PointerInput pointer) {
    using Kind = PointerInput::Kind;
    // Presses count as using the pointer; mere movement does not.
    if (pointer.kind == Kind::LeftDown || pointer.kind == Kind::RightDown) pointerLastUsed = true;
    if (pointer.kind == Kind::LeftDown || pointer.kind == Kind::LeftUp)
        touchScreen.mouseButton(pointer.kind == Kind::LeftDown);
    // Stamped with the step's time and not with its arrival, so all pointer events handed out in
    // one step share the same time.
    pointer.timeMs = now();
    _pointer.handle(*stage, pointer);
}

// A finger the touch screen answers false for does not reach the pointer. For the others the
// pointer moves to the spot first and presses or releases there second, so the press finds it
// already in place.
void Runtime::_deliverFinger(const FingerInput& finger) {
    using Phase = TouchScreen::Phase;
    if (finger.phase == Phase::Down) pointerLastUsed = true;
    if (!touchScreen.finger(finger.phase, finger.id, finger.at)) return;
    const PointerInput move{PointerInput::Kind::Move, finger.at.x, finger.at.y, now()};
    _pointer.handle(*stage, move);
    if (finger.phase == Phase::Move) return;
    PointerInput press = move;
    press.kind = finger.phase == Phase::Down ? PointerInput::Kind::LeftDown : PointerInput::Kind::LeftUp;
    _pointer.handle(*stage, press);
}

// The focused field is edited before the listeners hear of the key, so they find its text already
// changed. Releasing a key edits nothing.
void Runtime::_deliverKey(const KeyInput& key) {
    if (key.down) pointerLastUsed = false;
    if (key.down) {
        if (auto field = focusedInputField()) {
            for (auto [code, edit] : EDIT_KEYS)
                if (code == key.event.keyCode) field->editKey(edit);
            if (key.event.keyCode == Keyboard::ENTER && field->multiline) field->insertText("\n");
        }
    }
    (key.down ? keyboard.keyDown : keyboard.keyUp).send(key.event);
}

// Listeners get the text whether or not a field took it.
void Runtime::_deliverText(const std::string& text) {
    if (auto field = focusedInputField()) field->insertText(text);
    keyboard.textInput.send(text);
}

void Runtime::_render() {
    if (_window) _draw();
    // The flag is cleared as it is read, so one request leads to one return of memory.
    if (std::exchange(_freedMemoryToReturn, false)) _returnFreedMemory();
}

void Runtime::_returnFreedMemory() {
    // Headless, nobody waits for the frame: the walk stays in place, and no thread outlives the step
    // (a test may fork the process).
    if (!_window) return returnFreedMemory();
    // The earlier walk is waited for before a new one starts; assigning straight away would start
    // the second while the first still ran.
    if (_returningMemory.valid()) _returningMemory.wait();
    _returningMemory = std::async(std::launch::async, returnFreedMemory);
}

void Runtime::_draw() {
    SDL_Renderer* renderer = _window->sdlRenderer();
    // The stage is scaled by the picture's own transform, in whole drawn pixels, not by SDL's scale:
    // the pointer maps back through the same transform.
    const StageScaling scaling = _scaling();
    SDL_RenderSetScale(renderer, 1, 1);
    // A 640 by 480 stage at scale 1.5 gets a viewport of 960 by 720. The viewport carries the
    // offset, which is why the matrix given to the renderer holds the scale alone.
    const SDL_Rect viewport{int(std::lround(scaling.offsetX)), int(std::lround(scaling.offsetY)),
                            int(std::lround(scaling.stageWidth * scaling.scale)),
                            int(std::lround(scaling.stageHeight * scaling.scale))};
    SDL_RenderSetViewport(renderer, &viewport);
    if (_frameTimes) _frameTimes->beginDraw();
    // Noted before rendering, as a change in the count is the sign that this frame let textures
    // go.
    const int texturesLetGo = _renderer->stats().texturesLetGo;
    _renderer->render(*stage, 0xFF000000 | backgroundColor, Matrix().scale(scaling.scale, scaling.scale));
    // Textures smaller than the heap's large blocks leave holes in it when they go.
    if (_renderer->stats().texturesLetGo != texturesLetGo) _freedMemoryToReturn = true;
    if (_frameTimes) {
        // SDL draws what is queued only when asked: the drawing's time is its own, not the showing's.
        SDL_RenderFlush(renderer);
        _frameTimes->beginPresent();
    }
    SDL_RenderPresent(renderer);
}

// Draws the stage anew at its own size instead of reading the window back, so it works headless
// too. False when there is no image or it cannot be saved.
bool Runtime::renderToPNG(const std::string& path) const {
    auto image = renderToBitmap(*stage, stageWidth(), stageHeight(), 0xFF000000 | backgroundColor);
    return image && image->savePNG(path);
}

void Runtime::setFullScreen(bool on) {
    _fullScreen = on;
}

void Runtime::setWindowSize(int width, int height) {
    if (_window) {
        SDL_SetWindowSize(_window->sdlWindow(), width, height);
    } else {
        _headlessWidth = width;
        _headlessHeight = height;
    }
}

void Runtime::setKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Runtime::showPointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

int Runtime::fullScreenWidth() const {
    return _fullScreenSize().first;
}

int Runtime::fullScreenHeight() const {
    return _fullScreenSize().second;
}

std::pair<int, int> Runtime::_fullScreenSize() const {
    SDL_DisplayMode mode;
    // Without a window, or when SDL cannot tell the desktop's mode, the size from the options is
    // the answer, and `mode` is not read unfilled.
    if (!_window || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_window->sdlWindow()), &mode) != 0)
        return {options.width, options.height};
    return {mode.w, mode.h};
}

StageScaling Runtime::_scaling() const {
    if (!_window)
        return StageScaling::fit(scaleMode, _headlessWidth, _headlessHeight, options.width, options.height);
    return StageScaling::fit(scaleMode, _window->pixelWidth(), _window->pixelHeight(), options.width,
                             options.height);
}

// Holds the clock, timers, tweens and frame listeners. The stage, waiting input and window
// settings are not part of it, and restore() leaves them as they are.
Runtime::Snapshot Runtime::snapshot() const {
    return {clock, timers.snapshot(), tweens.snapshot(), _frame.snapshot()};
}

void Runtime::restore(const Snapshot& saved) {
    clock = saved.clock;
    timers.restore(saved.timers);
    tweens.restore(saved.tweens);
    _frame.restore(saved.frame);
}

} // namespace platform
