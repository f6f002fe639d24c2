#pragma once

#include "platform/PcmSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One playing sound inside the mixer: reads its source block by block, goes back to its start position
// for each repeat without a gap, resamples to the output rate, and ramps volume changes over a few
// milliseconds so they never click. Only the mixer touches it, under its lock.
class AudioVoice {
public:
    AudioVoice(std::unique_ptr<PcmSource> source, int outputRate, double startMs, int repeats, double volume);

    // Adds `frames` stereo frames of this sound into `out`; frames after its end are left untouched.
    // Returns false once the sound has ended.
    bool mixInto(float* out, int frames);

    // Milliseconds from the beginning of the sound; after the end, the length played up to.
    double positionMs() const;
    bool ended() const { return _ended; }
    // Frees the decoder of a voice that will not play again; its position stays readable.
    void release();

    double volume() const { return _volume; }
    // Clamped to 0..1 (anything not a number is 0); the audible gain follows within a few milliseconds.
    void setVolume(double volume);

private:
    struct Frame {
        float left = 0, right = 0;
        int64_t index = 0; // frame of the source
    };
    bool _nextFrame(Frame& frame);
    bool _fillBlock();

    std::unique_ptr<PcmSource> _source;
    int _sourceRate;
    int64_t _frameCount;
    int64_t _loopStart;
    int _repeatsLeft;
    double _step; // source frames per output frame
    double _volume = 0;

    std::vector<float> _raw;   // as read, in the source's channels
    std::vector<float> _block; // as stereo
    int _blockFrames = 0;
    int _blockCursor = 0;
    int64_t _blockStart = 0;
    int64_t _readPosition;
    int64_t _passFrames = 0; // frames read since the last loop back

    Frame _current; // interpolated towards _next by _phase
    Frame _next;
    bool _nextIsEnd = false;
    double _phase = 0;
    float _gain = 0;
    bool _ended = false;
};

} // namespace platform
