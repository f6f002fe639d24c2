/*
 * Finds the first accelerometer through SDL and turns its events into deferred calls that send
 * `reading`. start() opens the sensor, translate() wraps one event, and the signal fires when the
 * returned function runs.
 */
#include "platform/Accelerometer.h"

#include <SDL.h>

namespace platform {

namespace {

int firstAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return i;
    return -1;
}

} // namespace

Accelerometer::~Accelerometer() {
    // The sensor is closed before its subsystem is released.
    if (_sensor) SDL_SensorClose(_sensor);
    if (_started) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

bool Accelerometer::isSupported() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    const bool found = firstAccelerometer() >= 0;
    // SDL counts subsystem starts, so this pair leaves a started Accelerometer running.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return found;
}

void Accelerometer::start() {
    if (_started) return;
    // Stays false on failure, so start() can be tried again and the destructor releases only what
    // was acquired.
    _started = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (!_started) return;
    if (const int index = firstAccelerometer(); index >= 0) _sensor = SDL_SensorOpen(index);
}

std::function<void()> Accelerometer::translate(const SDL_Event& event) {
    if (event.type != SDL_SENSORUPDATE) return {};
    // SDL reports m/s^2 with +y towards the top of the device.
    const double x = event.sensor.data[0] / SDL_STANDARD_GRAVITY, y = event.sensor.data[1] / SDL_STANDARD_GRAVITY;
    // The values are copied because the event may be gone by then; the time is read when the
    // function runs.
    return [this, x, y] { reading.send({x, y, _clock.now()}); };
}

} // namespace platform
