#pragma once

#include "platform/GameControllers.h"
#include "platform/Keyboard.h"
#include "platform/Signal.h"
#include "platform/TaskGroup.h"
#include "puffet/GamepadEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Runtime;
}

namespace puffet {

// The controller layer: the connected controllers with SDL's standard layout turned into the game's
// logical controls, a dead zone on the axes, the left stick also working as a D-pad and the analog
// triggers as buttons, and the hardware Menu key as the menu button. Everything is announced as
// GamepadEvents to the listeners of the top dispatch context.
class Gamepad {
public:
    // Logical controls.
    static constexpr int LSTICK = 1, LSTICK_X = 2, LSTICK_Y = 3, RSTICK = 4, RSTICK_X = 5, RSTICK_Y = 6,
                         D_UP = 7, D_DOWN = 8, D_LEFT = 9, D_RIGHT = 10, A_UP = 11, A_DOWN = 12, A_LEFT = 13,
                         A_RIGHT = 14, LB = 15, RB = 16, LT = 17, LT_X = 18, RT = 19, RT_X = 20, MENU = 21;
    // Axis readings nearer the centre than this count as the centre.
    static constexpr double DEAD_ZONE = 0.11;
    // Where an axis working as a button goes down and comes up.
    static constexpr double PRESS_POINT = 0.5;

    using Handler = std::function<void(const GamepadEvent&)>;

    // The one controller layer, on the runtime's controllers and keyboard; a second while one lives
    // is an error.
    static std::unique_ptr<Gamepad> init(platform::Runtime& runtime);
    // The living one; an error before init.
    static Gamepad& get();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    platform::ListenerId addEventListener(const std::string& type, Handler handler);
    void removeEventListener(const std::string& type, platform::ListenerId id);
    // A context over the others: their listeners hear nothing until it is popped.
    void pushContext();
    void popContext();
    void dispatchEvent(const std::string& type, int control, double value, int device, int deviceIndex);
    // The last value announced for a control of the device at `deviceIndex`; 0 when none.
    double query(int deviceIndex, int control) const;

private:
    explicit Gamepad(platform::Runtime& runtime);
    using Context = std::map<std::string, std::vector<std::pair<platform::ListenerId, Handler>>>;
    // What the layer keeps of one controller.
    struct Device {
        int id = 0;
        std::map<std::string, double> axisMagnitude; // by raw control
        std::map<int, double> emulated;               // the last reading behind each emulated control
        std::map<int, double> announced;              // by logical control, for query
    };

    void _added(const platform::ControllerDevice& device);
    void _removed(const platform::ControllerDevice& device);
    void _changed(const platform::ControlChange& change);
    void _menuKey(const platform::KeyEvent& event, double value);
    void _emulate(Device& device, int index, int target, double reading);
    int _indexOf(int id) const;

    static inline Gamepad* _instance = nullptr;
    platform::Runtime& _runtime;
    platform::TaskGroup _subscriptions;
    std::vector<Device> _devices; // in order of arrival
    std::vector<Context> _contexts;
    platform::ListenerId _nextListener = 1;
};

} // namespace puffet
