/*
 * Checks how SDL keys and events become the game's key codes and listener calls, and in what order
 * a step runs its work. The tests push events into SDL's own queue or inject a key directly, then
 * drive a Runtime by hand and compare the strings its listeners recorded. Input travels in two
 * stages: pollEvents() collects it, and the following step() hands it to the listeners.
 */
#include "platform/Keyboard.h"
#include "platform/Runtime.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using testing::ElementsAre;

TEST(Keyboard, SdlKeysMapToTheGameKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // Several SDL keys may share one code: both Enter keys give 13 and both Control keys give 17.
    // Letters use their capital's code, so SDLK_a gives 65. A key the game has no code for gives
    // 0.
    const Case cases[] = {
        {SDLK_LEFT, 37},     {SDLK_UP, 38},       {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
        {SDLK_w, 87},        {SDLK_a, 65},        {SDLK_s, 83},        {SDLK_d, 68},
        {SDLK_z, 90},        {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_SPACE, 32},
        {SDLK_ESCAPE, 27},   {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_TAB, 9},
        {SDLK_LCTRL, 17},    {SDLK_RCTRL, 17},    {SDLK_LSHIFT, 16},   {SDLK_RALT, 18},
        {SDLK_F1, 112},      {SDLK_F2, 113},      {SDLK_F4, 115},      {SDLK_F12, 123},
        {SDLK_BACKSPACE, 8}, {SDLK_DELETE, 46},   {SDLK_HOME, 36},     {SDLK_END, 35},
        {SDLK_PAGEUP, 33},   {SDLK_PAGEDOWN, 34}, {SDLK_INSERT, 45},   {SDLK_AC_BACK, Keyboard::BACK},
        {SDLK_CAPSLOCK, 0},  {SDLK_F13, 0},       {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keyboard::codeOfSdlKey(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
}

TEST(Input, PlatformEventsReachListenersAtTheNextStepWithAutoRepeatAsKeyDowns) {
    Runtime runtime;
    std::vector<std::string> heard;
    auto owner = std::make_shared<int>();
    runtime.keyboard.keyDown.add(owner, [&](const KeyEvent& e) {
        heard.push_back("down " + std::to_string(e.keyCode) + (e.repeat ? " repeat" : ""));
    });
    runtime.keyboard.keyUp.add(
        owner, [&](const KeyEvent& e) { heard.push_back("up " + std::to_string(e.keyCode)); });
    runtime.keyboard.textInput.add(owner, [&](const std::string& text) { heard.push_back("text " + text); });
    runtime.focusLost.add(owner, [&] { heard.push_back("focus lost"); });

    // SDL_PushEvent copies the event into the queue, so the local may go out of scope at once.
    auto push = [](Uint32 type, SDL_Keycode key, Uint8 repeat) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    };
    push(SDL_KEYDOWN, SDLK_a, 0);
    push(SDL_KEYDOWN, SDLK_a, 1);
    push(SDL_KEYDOWN, SDLK_CAPSLOCK, 0); // no game code: not delivered
    push(SDL_KEYUP, SDLK_a, 0);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    // Polling empties SDL's queue but calls no listener; delivery waits for step(), which keeps
    // the order of pushing across keys, text and focus.
    runtime.pollEvents();
    EXPECT_TRUE(heard.empty());
    runtime.step();
    EXPECT_THAT(heard, ElementsAre("down 65", "down 65 repeat", "up 65", "text é", "focus lost"));
    EXPECT_TRUE(runtime.isQuitting());
}

TEST(Input, QueuedInputIsDeliveredBeforeTheTimersOfTheSameStep) {
    Runtime runtime;
    std::vector<std::string> order;
    auto owner = std::make_shared<int>();
    runtime.keyboard.keyDown.add(owner, [&](const KeyEvent& e) {
        order.push_back("key " + std::to_string(e.keyCode) + " @" + std::to_string(runtime.clock.steps));
    });
    // The timer is set before the key arrives, yet the key must still be heard first in the step
    // where both fall due.
    runtime.timers.setTimeout(50, [&] { order.push_back("timer @" + std::to_string(runtime.clock.steps)); });
    runtime.addFrameListener(owner, [&] {
        if (runtime.clock.steps == 3) order.push_back("frame @3");
    });
    // 33 ms completes two steps, so the key injected next waits for step 3.
    runtime.advance(33);
    runtime.injectKeyDown(Keyboard::SPACE);
    runtime.step(); // step 3 ends at 50 ms: the key comes first, then the timer, then the frame
    EXPECT_THAT(order, ElementsAre("key 32 @3", "timer @3", "frame @3"));
}
