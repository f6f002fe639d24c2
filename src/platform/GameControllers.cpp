/*
 * Turns SDL controller events into actions that the caller runs later, which update the device
 * list and send the signals. Opening happens during translation, while listing, closing and
 * announcing wait for the action. The open handles and the listed devices can therefore differ
 * until pending actions have run. Those actions hold a pointer to this object, so it must outlive
 * them.
 */
#include "platform/GameControllers.h"

#include <SDL.h>
#include <algorithm>

namespace platform {

namespace {

double axisValue(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, which the clamp corrects.
    return std::clamp(double(raw) / SDL_JOYSTICK_AXIS_MAX, -1.0, 1.0);
}

} // namespace

GameControllers::~GameControllers() {
    for (auto& [id, controller] : _open)
        SDL_GameControllerClose(controller);
    // Comes after the controllers are closed, since their handles belong to this subsystem.
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::start() {
    if (_started) return;
    // Controllers keep reporting while the window is in the background, as a pad on the couch expects.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failed start leaves the flag false, so start() can be called again.
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

std::function<void()> GameControllers::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) return {};
        // The device index only serves for opening; the instance id is what later events carry.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (_open.count(id)) { // SDL announces a pad plugged in before start() twice
            // Each successful open adds a reference in SDL, so the second one is given back and
            // the stored handle stays usable.
            SDL_GameControllerClose(controller);
            return {};
        }
        _open[id] = controller;
        const char* name = SDL_GameControllerName(controller);
        return [this, device = ControllerDevice{id, name ? name : ""}] { _add(device); };
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // For a removal, SDL's `which` is already the instance id, not a device index.
        return [this, id = int(event.cdevice.which)] { _remove(id); };
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        ControlChange change{int(event.cbutton.which), "BUTTON_" + std::to_string(event.cbutton.button),
                             event.cbutton.state == SDL_PRESSED ? 1.0 : 0.0};
        return [this, change] { changed.send(change); };
    }
    case SDL_CONTROLLERAXISMOTION: {
        ControlChange change{int(event.caxis.which), "AXIS_" + std::to_string(event.caxis.axis),
                             axisValue(event.caxis.value)};
        return [this, change] { changed.send(change); };
    }
    default:
        return {};
    }
}

void GameControllers::_add(const ControllerDevice& device) {
    _devices.push_back(device);
    deviceAdded.send(device);
}

void GameControllers::_remove(int id) {
    const auto found = std::find_if(_devices.begin(), _devices.end(),
                                    [id](const ControllerDevice& device) { return device.id == id; });
    if (auto open = _open.find(id); open != _open.end()) {
        SDL_GameControllerClose(open->second);
        _open.erase(open);
    }
    if (found == _devices.end()) return;
    // Copied before the erase, so listeners get a valid device and already see the list without
    // it.
    const ControllerDevice gone = *found;
    _devices.erase(found);
    deviceRemoved.send(gone);
}

} // namespace platform
