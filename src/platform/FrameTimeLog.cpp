/*
 * Times one loop turn from four readings of the performance counter: start of steps, start of
 * drawing, start of showing, and end. The calls must come in that order, and the last one turns
 * the gaps into a text line. Work counts are differences from the running totals saved at the last
 * line written.
 */
#include "platform/FrameTimeLog.h"

#include <SDL.h>
#include <utility>

namespace platform {

FrameTimeLog::FrameTimeLog(std::FILE* out, uint64_t startCounter)
    : _out(out), _start(startCounter), _frequency(double(SDL_GetPerformanceFrequency())) {}

void FrameTimeLog::beginSteps() {
    _steps = SDL_GetPerformanceCounter();
    // Zero means not reached in this turn, so marks from the turn before cannot be taken for new
    // ones.
    _draw = _present = 0;
}

void FrameTimeLog::beginDraw() {
    _draw = SDL_GetPerformanceCounter();
}

void FrameTimeLog::beginPresent() {
    _present = SDL_GetPerformanceCounter();
}

void FrameTimeLog::endFrame(int steps, const Renderer::Stats& drawn) {
    const uint64_t end = SDL_GetPerformanceCounter();
    // Returning before the totals are saved carries any work done in this turn over to the next
    // line.
    if (!_draw) return; // nothing was shown
    if (_frames++ == 0)
        std::fprintf(_out, "frame-times: first frame shown %.1f ms after start\n", _since(_start, end));
    std::fprintf(_out,
                 "frame-times: frame %lld: %d step(s) %.2f ms, draw %.2f ms, show %.2f ms, total %.2f ms",
                 static_cast<long long>(_frames), steps, _since(_steps, _draw), _since(_draw, _present),
                 _since(_present, end), _since(_steps, end));
    const std::pair<const char*, int Renderer::Stats::*> counts[] = {
        {"uploads", &Renderer::Stats::textureUploads},
        {"bakes", &Renderer::Stats::colourBakes},
        {"offscreen", &Renderer::Stats::offscreenRenders},
        {"compositions", &Renderer::Stats::compositions},
        {"turned", &Renderer::Stats::turnedImages},
        {"scaled", &Renderer::Stats::scaledCopies},
        {"layers", &Renderer::Stats::turnedLayers},
        {"from composed", &Renderer::Stats::compositeFrames},
        {"mended", &Renderer::Stats::mendedFrames},
        {"let go", &Renderer::Stats::texturesLetGo},
        {"blended", &Renderer::Stats::scaledBlends},
        {"faded", &Renderer::Stats::fadedBlends}};
    // Counts that did not change are left out: totals of 7 before and 9 now print 2.
    for (const auto& [name, count] : counts)
        if (const int done = drawn.*count - _drawnBefore.*count) std::fprintf(_out, ", %s %d", name, done);
    std::fputc('\n', _out);
    _drawnBefore = drawn;
}

// The difference is unsigned, so `from` must not be later than `to`. At 10,000,000 ticks per
// second, 50,000 ticks give 5 ms.
double FrameTimeLog::_since(uint64_t from, uint64_t to) const {
    return double(to - from) * 1000.0 / _frequency;
}

} // namespace platform
