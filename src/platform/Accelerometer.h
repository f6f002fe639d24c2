#pragma once

#include "platform/FrameClock.h"
#include "platform/Signal.h"

#include <cstdint>
#include <functional>

union SDL_Event;
struct _SDL_Sensor;

namespace platform {

// One accelerometer reading in units of gravity, in the screen's terms: x grows towards the right
// edge, y towards the top edge (a device held upright reads y = 1). `timeMs` is the frame clock's.
struct AccelerometerReading {
    double x = 0, y = 0;
    int64_t timeMs = 0;
};

// The device's accelerometer through SDL's sensors, where the device has one.
class Accelerometer {
public:
    explicit Accelerometer(const FrameClock& clock) : _clock(clock) {}
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;
    ~Accelerometer();

    // Whether SDL finds an accelerometer on this device.
    static bool isSupported();
    // Opens the first accelerometer; readings arrive from then on.
    void start();

    Signal<const AccelerometerReading&> reading;

    // What an SDL sensor event does when its turn in the input queue comes; empty for other events.
    std::function<void()> translate(const SDL_Event& event);

private:
    const FrameClock& _clock;
    _SDL_Sensor* _sensor = nullptr;
    bool _started = false;
};

} // namespace platform
