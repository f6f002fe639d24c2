#pragma once

#include <SDL.h>
#include <stdexcept>
#include <string>

// A game controller as SDL sees a real one: a virtual joystick in SDL's standard controller layout,
// opened by SDL's game-controller layer like any pad. Its presses reach the game at the runtime's next
// pollEvents().
class VirtualController {
public:
    explicit VirtualController(const char* name = "Test Pad") {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) throw std::runtime_error(std::string("no virtual joystick: ") + SDL_GetError());
        _joystick = SDL_JoystickOpen(index);
        if (!_joystick) throw std::runtime_error(std::string("cannot open it: ") + SDL_GetError());
        _id = SDL_JoystickInstanceID(_joystick);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    ~VirtualController() {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    int id() const { return _id; }
    void button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    // -1 to 1.
    void axis(SDL_GameControllerAxis axis, double value) {
        SDL_JoystickSetVirtualAxis(_joystick, axis, Sint16(value * SDL_JOYSTICK_AXIS_MAX));
    }
    // 0 (released) to 1: SDL reads a trigger's whole joystick range, from the axis minimum up.
    void trigger(SDL_GameControllerAxis axis, double value) {
        SDL_JoystickSetVirtualAxis(_joystick, axis,
                                   Sint16(SDL_JOYSTICK_AXIS_MIN + value * (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN)));
    }
    void unplug() {
        if (!_joystick) return;
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == _id) SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick* _joystick = nullptr;
    SDL_JoystickID _id = -1;
};
