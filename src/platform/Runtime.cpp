#include "platform/Runtime.h"

#include "platform/Window.h"

#include <SDL.h>
#include <stdexcept>

namespace platform {

namespace {

// After a stall the loop runs at most this many steps in one go and forgets the rest of the backlog,
// so the game slows down for a moment instead of racing to catch up.
constexpr int MAX_STEPS_PER_FRAME = 4;

Runtime* currentRuntime = nullptr;

Uint32 subsystems(const RuntimeOptions& options) {
    return SDL_INIT_EVENTS | SDL_INIT_TIMER | (options.headless ? 0 : SDL_INIT_VIDEO);
}

} // namespace

Runtime::Runtime(RuntimeOptions runtimeOptions) : options(std::move(runtimeOptions)) {
    if (SDL_InitSubSystem(subsystems(options)) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    if (!options.headless)
        _window = std::make_unique<Window>(options.title, options.width, options.height, options.fullScreen);
    _previous = currentRuntime;
    currentRuntime = this;
}

Runtime::~Runtime() {
    currentRuntime = _previous;
    _window.reset();
    SDL_QuitSubSystem(subsystems(options));
}

Runtime* Runtime::current() {
    return currentRuntime;
}

void Runtime::step() {
    _step(true);
}

void Runtime::advance(int64_t ms) {
    const int64_t target = now() + ms;
    while (now() < target)
        step();
}

void Runtime::_step(bool render) {
    ++clock.steps;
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
    const double stepSeconds = 1.0 / FrameClock::STEPS_PER_SECOND;
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double owed = 0; // seconds of game time not yet stepped
    while (!_quitting) {
        pollEvents();
        uint64_t counter = SDL_GetPerformanceCounter();
        owed = std::min(owed + double(counter - last) / frequency, MAX_STEPS_PER_FRAME * stepSeconds);
        last = counter;
        int due = int(owed / stepSeconds);
        if (due == 0) {
            SDL_Delay(1);
            continue;
        }
        for (int i = 0; i < due && !_quitting; ++i) {
            owed -= stepSeconds;
            _step(i == due - 1); // only the newest state is worth showing
        }
    }
}

ListenerId Runtime::addFrameListener(std::weak_ptr<void> owner, std::function<void()> listener,
                                     TaskGroup* group) {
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

void Runtime::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (int code = Keyboard::codeOfSdlKey(event.key.keysym.sym)) {
                bool down = event.type == SDL_KEYDOWN;
                _input.push_back(KeyInput{down, {code, down && event.key.repeat != 0}});
            }
            break;
        case SDL_TEXTINPUT:
            _input.push_back(TextInput{event.text.text});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _input.push_back(FocusInput{true});
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _input.push_back(FocusInput{false});
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            _input.push_back(FocusInput{false});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _input.push_back(FocusInput{true});
            break;
        case SDL_QUIT:
            _input.push_back(QuitInput{});
            break;
        default:
            break;
        }
    }
}

void Runtime::_deliver(const InputEvent& input) {
    struct Deliver {
        Runtime& runtime;
        void operator()(const KeyInput& key) {
            (key.down ? runtime.keyboard.keyDown : runtime.keyboard.keyUp).send(key.event);
        }
        void operator()(const TextInput& text) { runtime.keyboard.textInput.send(text.text); }
        void operator()(const FocusInput& focus) {
            (focus.gained ? runtime.focusGained : runtime.focusLost).send();
        }
        void operator()(const QuitInput&) { runtime.quit(); }
    };
    std::visit(Deliver{*this}, input);
}

void Runtime::_render() {
    if (!_window) return;
    SDL_Renderer* renderer = _window->sdlRenderer();
    SDL_SetRenderDrawColor(renderer, (backgroundColor >> 16) & 0xFF, (backgroundColor >> 8) & 0xFF,
                           backgroundColor & 0xFF, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

void Runtime::setFullScreen(bool on) {
    if (_window) _window->setFullScreen(on);
}

bool Runtime::isFullScreen() const {
    return _window && _window->isFullScreen();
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
    if (!_window || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_window->sdlWindow()), &mode) != 0)
        return {options.width, options.height};
    return {mode.w, mode.h};
}

StageScaling Runtime::_scaling() const {
    if (!_window)
        return StageScaling::fit(scaleMode, options.width, options.height, options.width, options.height);
    return StageScaling::fit(scaleMode, _window->width(), _window->height(), options.width, options.height);
}

} // namespace platform
