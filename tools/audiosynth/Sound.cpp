/*
 * Reads a sound-effect recipe and renders its members one at a time to mono. parseSound collects
 * the settings, applying layer lines to the newest layer. renderMember draws one random variation
 * for the whole member, renders each layer with it, and sums the layers before trimming and
 * levelling. It only reads the Sound and keeps its random state local, so members can be rendered
 * in any order or in parallel with the same result.
 */
#include "Sound.h"

#include "LayerParser.h"
#include "Loudness.h"
#include "Random.h"

#include <cmath>
#include <numbers>

namespace audiosynth {

Sound parseSound(const std::vector<RecipeLine>& lines) {
    Sound sound;
    for (const RecipeLine& line : lines) {
        const std::string& key = line.key();
        if (key == "family") {
            int count = int(line.numberAt(2));
            for (int i = 1; i <= count; ++i)
                sound.members.push_back(line.word(1) + std::to_string(i));
        } else if (key == "sound") {
            sound.members.push_back(line.word(1));
        } else if (key == "seed") {
            sound.seed = uint64_t(line.numberAt(1));
        } else if (key == "loudness") {
            sound.loudnessDb = line.numberAt(1);
        } else if (key == "vary" && line.word(1) == "notes") {
            // Tested before the general 'vary', which would refuse "notes" as something it cannot
            // vary.
            for (size_t i = 2; i < line.words.size(); ++i)
                sound.notes.push_back(line.numberAt(i));
        } else if (key == "vary") {
            double amount = line.numberAt(2);
            const std::string& what = line.word(1);
            if (what == "pitch")
                sound.varyPitch = amount;
            else if (what == "speed")
                sound.varySpeed = amount;
            else if (what == "tone")
                sound.varyTone = amount;
            else
                throw RecipeError(line, "cannot vary '" + what + "'");
        } else if (key == "layer") {
            sound.layers.emplace_back();
        } else if (sound.layers.empty() || !parseLayerLine(line, sound.layers.back())) {
            throw RecipeError(line, "unknown setting '" + key + "'");
        }
    }
    if (sound.members.empty() || sound.layers.empty())
        throw std::runtime_error("a sound recipe needs 'family' or 'sound' and at least one 'layer'");
    return sound;
}

std::vector<float> renderMember(const Sound& sound, size_t index) {
    // Each member gets its own seed, so its variation does not depend on how many members there
    // are. The order of the draws below is part of the result: moving or skipping one changes
    // every later value.
    Random rng(sound.seed * 7919 + index);
    Performance play;
    play.pitchScale = 1.0 + sound.varyPitch * rng.bipolar();
    // Semitones become a ratio: 12 gives 2, and -12 gives 0.5.
    if (!sound.notes.empty()) play.pitchScale *= std::exp2(sound.notes[index % sound.notes.size()] / 12.0);
    play.speed = 1.0 + sound.varySpeed * rng.bipolar();
    play.toneScale = 1.0 + sound.varyTone * rng.bipolar();

    StereoBuffer mix;
    for (const Layer& layer : sound.layers) {
        // Speed multiplies times, so 1.1 makes the gate and the delay 10% longer.
        play.gate = layer.length * play.speed;
        play.seed = rng.nextU64();
        mix.mix(renderLayer(layer, play), size_t(layer.delay * play.speed * SAMPLE_RATE), 1.0, 1.0);
    }
    std::vector<float> mono(mix.frames());
    // A voice at 1/sqrt 2 on both sides, the centre position, comes back at level 1.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float((mix.left[i] + mix.right[i]) * (1.0 / std::numbers::sqrt2));
    trimSilence(mono);
    normalise(mono, sound.loudnessDb);
    return mono;
}

} // namespace audiosynth
