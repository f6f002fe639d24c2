/*
 * Turns raw controller readings and the hardware Menu key into logical-control events for the
 * listeners of the top context. The constructor subscribes to the runtime's controllers and
 * keyboard; _added and _removed keep the device list, while _changed applies the dead zone,
 * announces the mapped control and then runs the axes through _emulate for presses. These paths
 * all end in dispatchEvent, which records a changed value for query before it calls the handlers.
 * One instance at a time stands behind init and get, and its destructor makes room for another.
 */
#include "puffet/Gamepad.h"

#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace puffet {

namespace {

// SDL's standard controller layout: buttons A, B, X, Y, Back, Guide, Start, stick presses, shoulders,
// D-pad; axes left stick, right stick, triggers.
const std::map<std::string, int>& directControls() {
    // BUTTON_5 has no entry, so _changed announces nothing for it; BUTTON_4 and BUTTON_6 both act
    // as MENU.
    static const std::map<std::string, int> table = {
        {"BUTTON_0", Gamepad::A_DOWN},   {"BUTTON_1", Gamepad::A_RIGHT}, {"BUTTON_2", Gamepad::A_LEFT},
        {"BUTTON_3", Gamepad::A_UP},     {"BUTTON_4", Gamepad::MENU},    {"BUTTON_6", Gamepad::MENU},
        {"BUTTON_7", Gamepad::LSTICK},   {"BUTTON_8", Gamepad::RSTICK},  {"BUTTON_9", Gamepad::LB},
        {"BUTTON_10", Gamepad::RB},      {"BUTTON_11", Gamepad::D_UP},   {"BUTTON_12", Gamepad::D_DOWN},
        {"BUTTON_13", Gamepad::D_LEFT},  {"BUTTON_14", Gamepad::D_RIGHT}, {"AXIS_0", Gamepad::LSTICK_X},
        {"AXIS_1", Gamepad::LSTICK_Y},   {"AXIS_2", Gamepad::RSTICK_X},  {"AXIS_3", Gamepad::RSTICK_Y},
        {"AXIS_4", Gamepad::LT_X},       {"AXIS_5", Gamepad::RT_X},
    };
    return table;
}

// Axes that also press a control when pushed past the press point: the left stick as the D-pad (SDL's
// y grows downward), the triggers as buttons.
struct Emulation {
    const char* axis;
    int whenPositive, whenNegative; // 0: none
};
constexpr Emulation EMULATIONS[] = {
    {"AXIS_0", Gamepad::D_RIGHT, Gamepad::D_LEFT},
    {"AXIS_1", Gamepad::D_DOWN, Gamepad::D_UP},
    {"AXIS_4", Gamepad::LT, 0},
    {"AXIS_5", Gamepad::RT, 0},
};

} // namespace

std::unique_ptr<Gamepad> Gamepad::init(platform::Runtime& runtime) {
    if (_instance) throw std::logic_error("Gamepad has already been initialized.");
    // The constructor is private, so std::make_unique could not call it; it also sets _instance,
    // which get relies on.
    return std::unique_ptr<Gamepad>(new Gamepad(runtime));
}

Gamepad& Gamepad::get() {
    if (!_instance) throw std::logic_error("Gamepad must first be initialized with Gamepad.init()");
    return *_instance;
}

Gamepad::Gamepad(platform::Runtime& runtime) : _runtime(runtime) {
    _instance = this;
    // The bottom context, which popContext refuses to remove, so _contexts.back() is valid for the
    // object's whole life.
    _contexts.emplace_back();
    auto& controllers = runtime.controllers;
    controllers.deviceAdded.add(
        {}, [this](const platform::ControllerDevice& device) { _added(device); }, &_subscriptions);
    controllers.deviceRemoved.add(
        {}, [this](const platform::ControllerDevice& device) { _removed(device); }, &_subscriptions);
    controllers.changed.add(
        {}, [this](const platform::ControlChange& change) { _changed(change); }, &_subscriptions);
    runtime.keyboard.keyDown.add(
        {}, [this](const platform::KeyEvent& event) { _menuKey(event, 1); }, &_subscriptions);
    runtime.keyboard.keyUp.add(
        {}, [this](const platform::KeyEvent& event) { _menuKey(event, 0); }, &_subscriptions);
    // Started last, when the handlers above are all subscribed, so nothing that start sets off
    // goes unheard.
    controllers.start();
}

Gamepad::~Gamepad() {
    // The subscribed handlers capture this, so they must be cancelled before the object is gone.
    _subscriptions.cancelAll();
    if (_instance == this) _instance = nullptr;
}

platform::ListenerId Gamepad::addEventListener(const std::string& type, Handler handler) {
    const platform::ListenerId id = _nextListener++;
    _contexts.back()[type].emplace_back(id, std::move(handler));
    return id;
}

// Looks in the top context only: a listener added before a pushContext can be removed again only
// after the matching popContext.
void Gamepad::removeEventListener(const std::string& type, platform::ListenerId id) {
    auto& listeners = _contexts.back()[type];
    std::erase_if(listeners, [id](const auto& listener) { return listener.first == id; });
}

void Gamepad::pushContext() {
    _contexts.emplace_back();
}

void Gamepad::popContext() {
    if (_contexts.size() > 1) _contexts.pop_back();
}

void Gamepad::dispatchEvent(const std::string& type, int control, double value, int device, int deviceIndex) {
    // Recorded before the handlers run, so a handler that calls query gets the new value. An index
    // with no device, such as the Menu key's 0 when no controller is connected, is still announced
    // but not recorded.
    if (type == GamepadEvent::CHANGE && deviceIndex >= 0 && size_t(deviceIndex) < _devices.size())
        _devices[size_t(deviceIndex)].announced[control] = value;
    const GamepadEvent event{type, control, value, device, deviceIndex};
    // A handler may add or remove listeners; the ones present now hear this event.
    const auto found = _contexts.back().find(type);
    if (found == _contexts.back().end()) return;
    const auto listeners = found->second;
    for (const auto& [id, handler] : listeners)
        handler(event);
}

double Gamepad::query(int deviceIndex, int control) const {
    if (deviceIndex < 0 || size_t(deviceIndex) >= _devices.size()) return 0;
    const auto& announced = _devices[size_t(deviceIndex)].announced;
    const auto found = announced.find(control);
    return found == announced.end() ? 0 : found->second;
}

// Ids are looked up afresh for each event because a removal shifts the indices of the devices
// behind it.
int Gamepad::_indexOf(int id) const {
    for (size_t i = 0; i < _devices.size(); ++i)
        if (_devices[i].id == id) return int(i);
    return -1;
}

void Gamepad::_added(const platform::ControllerDevice& device) {
    if (_indexOf(device.id) >= 0) return;
    _devices.push_back({device.id, {}, {}, {}});
    dispatchEvent(GamepadEvent::DEVICE_ADDED, 0, 0, device.id, int(_devices.size()) - 1);
}

void Gamepad::_removed(const platform::ControllerDevice& device) {
    const int index = _indexOf(device.id);
    if (index < 0) return;
    // Whatever the controller held when it was pulled goes up, so no key stays down for good.
    const auto held = _devices[size_t(index)].announced;
    for (const auto& [control, value] : held)
        if (value != 0) dispatchEvent(GamepadEvent::CHANGE, control, 0, device.id, index);
    // Erased only after the releases, since dispatchEvent records them in the device at this
    // index. The removal event below therefore carries the index the device used to have.
    _devices.erase(_devices.begin() + index);
    dispatchEvent(GamepadEvent::DEVICE_REMOVED, 0, 0, device.id, index);
}

// The key counts as a control of the first controller, or of device 0 when there is none; repeats
// of a held key are dropped.
void Gamepad::_menuKey(const platform::KeyEvent& event, double value) {
    if (event.keyCode != platform::Keyboard::MENU || event.repeat) return;
    dispatchEvent(GamepadEvent::CHANGE, MENU, value, _devices.empty() ? 0 : _devices.front().id, 0);
}

void Gamepad::_changed(const platform::ControlChange& change) {
    const int index = _indexOf(change.deviceId);
    if (index < 0) return;
    Device& device = _devices[size_t(index)];
    double value = change.value;
    if (change.control.starts_with("AXIS")) {
        const double magnitude = std::fabs(value);
        double& previous = device.axisMagnitude[change.control];
        // Movement within the dead zone is silent, but the step back into it is announced once as
        // 0. Readings of 0.05, 0.30, 0.08 and 0.02 give nothing, 0.30, 0 and nothing.
        if (previous < DEAD_ZONE && magnitude < DEAD_ZONE) return;
        if (magnitude < DEAD_ZONE) value = 0;
        previous = magnitude;
    }
    const auto& direct = directControls();
    if (const auto found = direct.find(change.control); found != direct.end())
        dispatchEvent(GamepadEvent::CHANGE, found->second, value, device.id, index);
    for (const Emulation& emulation : EMULATIONS) {
        if (change.control != emulation.axis) continue;
        // The negative side gets the reading with its sign turned, so one threshold serves both: a
        // stick at -0.7 gives D_LEFT 0.7 and D_RIGHT -0.7.
        if (emulation.whenNegative) _emulate(device, index, emulation.whenNegative, -value);
        if (emulation.whenPositive) _emulate(device, index, emulation.whenPositive, value);
    }
}

// Announces only crossings of PRESS_POINT, comparing with the last reading kept for this target,
// which starts at 0. Readings of 0.3, 0.6, 0.9 and 0.4 give nothing, a press, nothing and a
// release.
void Gamepad::_emulate(Device& device, int index, int target, double reading) {
    double& previous = device.emulated[target];
    if (previous < PRESS_POINT && reading >= PRESS_POINT)
        dispatchEvent(GamepadEvent::CHANGE, target, 1, device.id, index);
    else if (previous >= PRESS_POINT && reading < PRESS_POINT)
        dispatchEvent(GamepadEvent::CHANGE, target, 0, device.id, index);
    previous = reading;
}

} // namespace puffet
