#pragma once

#include "platform/Signal.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

// A connected game controller. `id` stays the same while it is plugged in.
struct ControllerDevice {
    int id = 0;
    std::string name;
};

// One control of a controller took a new value. Controls are named in SDL's standard controller layout:
// "BUTTON_" or "AXIS_" and the number of SDL's button or axis. Buttons are 0 or 1; stick axes run from
// -1 to 1 (down and right positive), triggers from 0 to 1.
struct ControlChange {
    int deviceId = 0;
    std::string control;
    double value = 0;
};

// The game controllers SDL knows, through its controller mapping database (extra mappings come in
// through SDL_HINT_GAMECONTROLLERCONFIG), plugged and unplugged at any time. Closed until start():
// then every controller already plugged in arrives as added, and later ones as they come.
class GameControllers {
public:
    GameControllers() = default;
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;
    ~GameControllers();

    void start();
    bool started() const { return _started; }
    // In order of arrival.
    const std::vector<ControllerDevice>& devices() const { return _devices; }

    Signal<const ControllerDevice&> deviceAdded;
    Signal<const ControllerDevice&> deviceRemoved;
    Signal<const ControlChange&> changed;

    // What an SDL controller event does when its turn in the input queue comes; empty for other events.
    // A new controller is opened at once, while SDL's device index still names it.
    std::function<void()> translate(const SDL_Event& event);

private:
    void _add(const ControllerDevice& device);
    void _remove(int id);

    bool _started = false;
    std::vector<ControllerDevice> _devices;
    std::map<int, _SDL_GameController*> _open;
};

} // namespace platform
