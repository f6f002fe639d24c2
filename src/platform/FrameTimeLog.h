#pragma once

#include "platform/Renderer.h"

#include <cstdint>
#include <cstdio>

namespace platform {

// Frame times for whoever asks (the game prints them when started with QUENDLE_FRAME_LOG set): one line
// per shown frame with what its steps, its drawing and its showing took in wall-clock milliseconds, and
// once how long after start-up the first frame was shown. The drawing's costly work (uploads, bakes,
// offscreen renders, compositions, turned and scaled copies) is named with the counts it did in that frame.
class FrameTimeLog {
public:
    // `startCounter` is the performance counter at start-up.
    FrameTimeLog(std::FILE* out, uint64_t startCounter);

    // Marks the start of a loop turn's steps.
    void beginSteps();
    void beginDraw();
    void beginPresent();
    // Ends the turn: writes its line; `drawn` is the renderer's count so far.
    void endFrame(int steps, const Renderer::Stats& drawn);

private:
    double _since(uint64_t from, uint64_t to) const;

    std::FILE* _out;
    uint64_t _start, _steps = 0, _draw = 0, _present = 0;
    double _frequency;
    int64_t _frames = 0;
    Renderer::Stats _drawnBefore;
};

} // namespace platform
