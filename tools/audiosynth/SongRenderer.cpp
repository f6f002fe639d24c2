#include "SongRenderer.h"

#include "Echo.h"
#include "Loudness.h"
#include "platform/ParallelFor.h"
#include "Random.h"
#include "Reverb.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace audiosynth {
namespace {

constexpr double EFFECT_TAIL_SECONDS = 6.0;

struct Buses {
    StereoBuffer dry, reverb, echo;
};

// The noise of a note depends only on where and what it is, so the parts every variant shares
// come out sample for sample the same in all of them.
uint64_t noteSeed(const Song& song, size_t instrument, size_t layer, size_t frame, int note) {
    Random r(song.seed ^ (uint64_t(frame) << 20) ^ (uint64_t(instrument) << 12) ^ (uint64_t(layer) << 8) ^
             uint64_t(note & 0xFF));
    return r.nextU64();
}

// Renders a note starting startSeconds into buses that begin at originFrame of the song.
void renderNote(const Song& song, size_t instrumentIndex, const NoteEvent& event, double startSeconds,
                double gateSeconds, size_t originFrame, Buses& buses) {
    const Instrument& in = song.instruments[instrumentIndex];
    size_t frame = size_t(std::llround(startSeconds * SAMPLE_RATE));
    double gain = std::pow(10.0, in.volumeDb / 20.0);
    double gl = gain * panLeftGain(in.balance) * std::numbers::sqrt2,
           gr = gain * panRightGain(in.balance) * std::numbers::sqrt2;
    std::vector<int> notes = event.notes.empty() ? std::vector<int>{in.note} : event.notes;
    for (int note : notes) {
        for (size_t l = 0; l < in.layers.size(); ++l) {
            Performance play;
            play.pitch = noteFrequency(note + in.transpose);
            play.gate = gateSeconds;
            play.velocity = event.velocity;
            play.seed = noteSeed(song, instrumentIndex, l, originFrame + frame, note);
            StereoBuffer voice = renderLayer(in.layers[l], play);
            buses.dry.mix(voice, frame, gl, gr);
            if (in.reverbSend > 0) buses.reverb.mix(voice, frame, gl * in.reverbSend, gr * in.reverbSend);
            if (in.echoSend > 0) buses.echo.mix(voice, frame, gl * in.echoSend, gr * in.echoSend);
        }
    }
}

// Renders one play line through one section into buses that begin where the section begins.
Buses renderPlay(const Song& song, const Play& play, double sectionBeats, size_t originFrame) {
    Buses buses;
    double secondsPerBeat = 60.0 / song.tempo;
    double cursor = 0;
    for (size_t turn = 0; cursor < sectionBeats; ++turn) {
        const Pattern& p = song.patterns[play.patterns[turn % play.patterns.size()]];
        double stepBeats = 4.0 / p.grid;
        for (const NoteEvent& e : p.events) {
            double beat = cursor + (e.start + (e.start % 2 ? p.swing : 0.0)) * stepBeats;
            if (beat >= sectionBeats) break;
            renderNote(song, play.instrument, e, beat * secondsPerBeat, e.length * stepBeats * secondsPerBeat,
                       originFrame, buses);
        }
        cursor += std::max(1, p.steps) * stepBeats;
    }
    return buses;
}

// One piece of rendering work: one play line of one section where the form plays it.
struct Unit {
    const Play* play;
    double beats;
    size_t originFrame;
    size_t tagSet;
};

// Sums the parts the variant plays (their dry sound already folded to the loop's length), adds the
// shared room and echo, and folds their tails over the start too.
StereoBuffer mixVariant(const Song& song, const Variant& variant,
                        const std::vector<std::vector<std::string>>& tagSets, const std::vector<Buses>& parts,
                        size_t loopFrames) {
    StereoBuffer loop, reverbSend, echoSend;
    loop.ensure(loopFrames);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!variant.includes(tagSets[i])) continue;
        loop.mix(parts[i].dry, 0, 1, 1);
        reverbSend.mix(parts[i].reverb, 0, 1, 1);
        echoSend.mix(parts[i].echo, 0, 1, 1);
    }
    // Room for the room and the echo to ring out after the last voice.
    size_t tail = size_t(EFFECT_TAIL_SECONDS * SAMPLE_RATE);
    reverbSend.ensure(reverbSend.frames() + tail);
    echoSend.ensure(echoSend.frames() + tail);
    loop.mixLooped(reverberate(reverbSend, song.reverbRoom, song.reverbDamp), 0);
    loop.mixLooped(echo(echoSend, song.echoBeats * 60.0 / song.tempo, song.echoFeedback), 0);
    return loop;
}

} // namespace

std::vector<StereoBuffer> renderSong(const Song& song) {
    size_t loopFrames = size_t(std::llround(song.bars() * song.meter * 60.0 / song.tempo * SAMPLE_RATE));
    std::vector<std::vector<std::string>> tagSets;
    std::vector<Unit> units;
    double beat = 0;
    for (size_t s : song.form) {
        const Section& section = song.sections[s];
        double beats = double(section.bars) * song.meter;
        size_t origin = size_t(std::llround(beat * 60.0 / song.tempo * SAMPLE_RATE));
        for (const Play& play : section.plays) {
            auto set = std::find(tagSets.begin(), tagSets.end(), play.tags);
            if (set == tagSets.end()) set = tagSets.insert(set, play.tags);
            units.push_back({&play, beats, origin, size_t(set - tagSets.begin())});
        }
        beat += beats;
    }
    // Each tag set's parts are summed once; the variants then add up the sets they play. Dry sound
    // is folded to the loop's length at once; the sends keep their tails for the effects.
    std::vector<Buses> parts(tagSets.size());
    for (Buses& part : parts)
        part.dry.ensure(loopFrames);
    std::vector<std::mutex> partLocks(tagSets.size());
    platform::parallelFor(units.size(), [&](size_t i) {
        const Unit& unit = units[i];
        Buses rendered = renderPlay(song, *unit.play, unit.beats, unit.originFrame);
        std::lock_guard lock(partLocks[unit.tagSet]);
        Buses& part = parts[unit.tagSet];
        part.dry.mixLooped(rendered.dry, unit.originFrame);
        part.reverb.mix(rendered.reverb, unit.originFrame, 1, 1);
        part.echo.mix(rendered.echo, unit.originFrame, 1, 1);
    });

    std::vector<StereoBuffer> tracks(song.variants.size());
    platform::parallelFor(tracks.size(), [&](size_t i) {
        tracks[i] = mixVariant(song, song.variants[i], tagSets, parts, loopFrames);
    });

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
