/*
 * Turns a PcmSource into stereo frames at the output rate. _fillBlock reads and loops the source,
 * _nextFrame hands out single frames from the block, and mixInto interpolates between the two
 * frames _current and _next while _phase moves from one to the other. Reading runs ahead of
 * playing, so each frame carries its own source index for the position.
 */
#include "platform/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int BLOCK_FRAMES = 1024;
// Largest gain change per output frame: a full swing takes 256 frames (about 6 ms at 44.1 kHz).
constexpr float RAMP_STEP = 1.0f / 256;

// Converts a start time to a source frame within 0..frameCount: 1500 ms at 44100 Hz is frame
// 66150. A result of frameCount makes the constructor end the voice at once.
int64_t startFrame(double startMs, int rate, int64_t frameCount) {
    const double frame = startMs * rate / 1000.0;
    if (!(frame > 0)) return 0; // also when not a number
    return frame >= static_cast<double>(frameCount) ? frameCount : std::llround(frame);
}

} // namespace

AudioVoice::AudioVoice(std::unique_ptr<PcmSource> source, int outputRate, double startMs, int repeats,
                       double volume)
    : _source(std::move(source)), _sourceRate(_source->sampleRate()), _frameCount(_source->frameCount()),
      _loopStart(startFrame(startMs, _sourceRate, _frameCount)), _repeatsLeft(std::max(repeats, 0)),
      _step(static_cast<double>(_sourceRate) / outputRate),
      _raw(static_cast<size_t>(BLOCK_FRAMES) * _source->channels()), _block(2 * BLOCK_FRAMES),
      _readPosition(_loopStart) {
    setVolume(volume);
    // The gain starts at the full volume; only later changes are ramped.
    _gain = static_cast<float>(_volume);
    _current.index = _loopStart;
    const bool started = _loopStart < _frameCount && _source->seek(_loopStart) && _nextFrame(_current);
    if (!started) {
        _ended = true;
        return;
    }
    _nextIsEnd = !_nextFrame(_next);
}

bool AudioVoice::mixInto(float* out, int frames) {
    for (int i = 0; i < frames && !_ended; ++i) {
        const float target = static_cast<float>(_volume);
        // Going from 1.0 to 0.5 takes 128 frames; min and max stop the ramp exactly on the target.
        if (_gain < target) _gain = std::min(target, _gain + RAMP_STEP);
        if (_gain > target) _gain = std::max(target, _gain - RAMP_STEP);
        const float t = static_cast<float>(_phase);
        out[2 * i] += (_current.left + (_next.left - _current.left) * t) * _gain;
        out[2 * i + 1] += (_current.right + (_next.right - _current.right) * t) * _gain;

        // A 22050 Hz source at 44100 Hz output has a step of 0.5, so every source frame spans two
        // output frames. With a step above 1 the loop may pass several source frames at once.
        for (_phase += _step; _phase >= 1.0; _phase -= 1.0) {
            if (_nextIsEnd) {
                _ended = true;
                // One past the last frame, so the final position is the full length: after frame
                // 99 it reads 100 frames.
                _current.index += 1;
                _phase = 0;
                break;
            }
            _current = _next;
            _nextIsEnd = !_nextFrame(_next);
        }
    }
    return !_ended;
}

double AudioVoice::positionMs() const {
    return (static_cast<double>(_current.index) + _phase) * 1000.0 / _sourceRate;
}

void AudioVoice::setVolume(double volume) {
    _volume = volume > 0 ? std::min(volume, 1.0) : 0.0;
}

void AudioVoice::release() {
    _ended = true;
    _source.reset();
    _raw = {};
    _block = {};
}

// At the end the frame becomes silence, towards which mixInto fades the last real frame.
bool AudioVoice::_nextFrame(Frame& frame) {
    if (_blockCursor == _blockFrames && !_fillBlock()) {
        frame.left = frame.right = 0;
        return false;
    }
    frame.left = _block[2 * _blockCursor];
    frame.right = _block[2 * _blockCursor + 1];
    frame.index = _blockStart + _blockCursor;
    ++_blockCursor;
    return true;
}

// Loads the next block and, when a pass is used up, seeks back and reads on within the same call.
// The last frame of one pass is therefore followed directly by the first of the next, without a
// gap.
bool AudioVoice::_fillBlock() {
    const int channels = _source->channels();
    for (;;) {
        if (_readPosition < _frameCount) {
            const int wanted = static_cast<int>(std::min<int64_t>(BLOCK_FRAMES, _frameCount - _readPosition));
            const int got = _source->read(_raw.data(), wanted);
            if (got > 0) {
                for (int f = 0; f < got; ++f) {
                    const float* in = &_raw[static_cast<size_t>(f) * channels];
                    _block[2 * f] = in[0];
                    _block[2 * f + 1] = channels > 1 ? in[1] : in[0];
                }
                _blockStart = _readPosition;
                _blockFrames = got;
                _blockCursor = 0;
                _passFrames += got;
                // A short read means damaged data: the pass ends where the data does.
                _readPosition = got < wanted ? _frameCount : _readPosition + got;
                return true;
            }
            _readPosition = _frameCount;
        }
        // A pass that delivered no frames ends the voice, instead of running through all remaining
        // repeats for nothing.
        if (_repeatsLeft == 0 || _passFrames == 0 || !_source->seek(_loopStart)) return false;
        --_repeatsLeft;
        _readPosition = _loopStart;
        _passFrames = 0;
    }
}

} // namespace platform
