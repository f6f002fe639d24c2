#include "SongRenderer.h"

#include "Echo.h"
#include "Loudness.h"
#include "Parallel.h"
#include "Random.h"
#include "Reverb.h"

#include <cmath>
#include <numbers>

namespace audiosynth {
namespace {

constexpr double TAIL_SECONDS = 6.0;

struct Buses {
    StereoBuffer dry, reverb, echo;
};

double panLeft(double p) {
    return std::cos((p + 1.0) * 0.25 * std::numbers::pi);
}
double panRight(double p) {
    return std::sin((p + 1.0) * 0.25 * std::numbers::pi);
}

// The noise of a note depends only on where and what it is, so the parts every variant shares
// come out sample for sample the same in all of them.
uint64_t noteSeed(const Song& song, size_t instrument, size_t layer, size_t frame, int note) {
    Random r(song.seed ^ (uint64_t(frame) << 20) ^ (uint64_t(instrument) << 12) ^ (uint64_t(layer) << 8) ^
             uint64_t(note & 0xFF));
    return r.nextU64();
}

void renderNote(const Song& song, size_t instrumentIndex, const NoteEvent& event, double startSeconds,
                double gateSeconds, Buses& buses) {
    const Instrument& in = song.instruments[instrumentIndex];
    size_t frame = size_t(std::llround(startSeconds * SAMPLE_RATE));
    double gain = std::pow(10.0, in.volumeDb / 20.0);
    double gl = gain * panLeft(in.balance) * M_SQRT2, gr = gain * panRight(in.balance) * M_SQRT2;
    std::vector<int> notes = event.notes.empty() ? std::vector<int>{in.note} : event.notes;
    for (int note : notes) {
        for (size_t l = 0; l < in.layers.size(); ++l) {
            Performance play;
            play.pitch = noteFrequency(note + in.transpose);
            play.gate = gateSeconds;
            play.velocity = event.velocity;
            play.seed = noteSeed(song, instrumentIndex, l, frame, note);
            StereoBuffer voice = renderLayer(in.layers[l], play);
            buses.dry.mix(voice, frame, gl, gr);
            if (in.reverbSend > 0) buses.reverb.mix(voice, frame, gl * in.reverbSend, gr * in.reverbSend);
            if (in.echoSend > 0) buses.echo.mix(voice, frame, gl * in.echoSend, gr * in.echoSend);
        }
    }
}

void renderPlay(const Song& song, const Play& play, double sectionBeat, double sectionBeats, Buses& buses) {
    double secondsPerBeat = 60.0 / song.tempo;
    double cursor = 0;
    for (size_t turn = 0; cursor < sectionBeats; ++turn) {
        const Pattern& p = song.patterns[play.patterns[turn % play.patterns.size()]];
        double stepBeats = 4.0 / p.grid;
        for (const NoteEvent& e : p.events) {
            double beat = cursor + (e.start + (e.start % 2 ? p.swing : 0.0)) * stepBeats;
            if (beat >= sectionBeats) break;
            renderNote(song, play.instrument, e, (sectionBeat + beat) * secondsPerBeat,
                       e.length * stepBeats * secondsPerBeat, buses);
        }
        cursor += std::max(1, p.steps) * stepBeats;
    }
}

StereoBuffer renderVariant(const Song& song, const Variant& variant, size_t loopFrames) {
    Buses buses;
    size_t total = loopFrames + size_t(TAIL_SECONDS * SAMPLE_RATE);
    for (StereoBuffer* b : {&buses.dry, &buses.reverb, &buses.echo})
        b->ensure(total);
    double beat = 0;
    for (size_t s : song.form) {
        const Section& section = song.sections[s];
        double beats = double(section.bars) * song.meter;
        for (const Play& play : section.plays)
            if (variant.plays(play)) renderPlay(song, play, beat, beats, buses);
        beat += beats;
    }
    // Voices may run past the tail; only what fits is kept (it is far below hearing by then).
    for (StereoBuffer* b : {&buses.dry, &buses.reverb, &buses.echo})
        b->left.resize(total), b->right.resize(total);
    buses.dry.mix(reverberate(buses.reverb, song.reverbRoom, song.reverbDamp), 0, 1, 1);
    buses.dry.mix(echo(buses.echo, song.echoBeats * 60.0 / song.tempo, song.echoFeedback), 0, 1, 1);

    StereoBuffer loop;
    loop.ensure(loopFrames);
    for (size_t i = 0; i < total; ++i) {
        loop.left[i % loopFrames] += buses.dry.left[i];
        loop.right[i % loopFrames] += buses.dry.right[i];
    }
    return loop;
}

} // namespace

std::vector<StereoBuffer> renderSong(const Song& song) {
    size_t loopFrames = size_t(std::llround(song.bars() * song.meter * 60.0 / song.tempo * SAMPLE_RATE));
    std::vector<StereoBuffer> tracks(song.variants.size());
    parallelFor(tracks.size(),
                [&](size_t i) { tracks[i] = renderVariant(song, song.variants[i], loopFrames); });

    double loudest = 0;
    for (const StereoBuffer& t : tracks) {
        double sum = std::pow(rms(t.left), 2) + std::pow(rms(t.right), 2);
        loudest = std::max(loudest, std::sqrt(sum / 2));
    }
    double gain = loudest > 0 ? std::pow(10.0, song.loudnessDb / 20.0) / loudest : 1.0;
    for (StereoBuffer& t : tracks) {
        for (auto* channel : {&t.left, &t.right})
            for (float& s : *channel)
                s = softLimit(float(s * gain));
    }
    return tracks;
}

} // namespace audiosynth
