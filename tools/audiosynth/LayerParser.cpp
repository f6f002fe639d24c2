/*
 * Turns one recipe line into changes to a Layer: the key picks a branch, which reads its arguments
 * by word position, the first one at index 1. Settings a line doesn't mention keep their values,
 * so lines build up on the same layer and a later line overrides an earlier one. Malformed
 * movements and unknown wave or filter names throw a RecipeError that carries the line.
 */
#include "LayerParser.h"

#include <map>

namespace audiosynth {
namespace {

// "A -> B in S" starting at word i: returns B and S (B = A and S = 0 when there is no arrow).
struct Movement {
    // Start value, end value and seconds between them.
    double from, to, time;
};

// The arrow is optional, but once it is there the word 'in' must follow the end value.
Movement movement(const RecipeLine& line, size_t i) {
    double from = line.numberAt(i);
    if (line.words.size() > i + 1 && line.word(i + 1) == "->") {
        if (line.word(i + 3) != "in") throw RecipeError(line, "expected 'A -> B in SECONDS'");
        return {from, line.numberAt(i + 2), line.numberAt(i + 4)};
    }
    return {from, from, 0};
}

// Position after a movement that starts at word i.
size_t after(const RecipeLine& line, size_t i) {
    // Must match the word count movement() reads: in 'filter lowpass 800 -> 200 in 0.5 q 2' the
    // movement starts at word 2, so the result is 7, the 'q'.
    return line.words.size() > i + 1 && line.word(i + 1) == "->" ? i + 5 : i + 1;
}

template <typename T> T lookup(const RecipeLine& line, const std::map<std::string, T>& table, size_t i) {
    auto it = table.find(line.word(i));
    if (it == table.end()) throw RecipeError(line, "unknown '" + line.word(i) + "'");
    return it->second;
}

const std::map<std::string, Wave> WAVES = {{"sine", Wave::Sine},
                                           {"square", Wave::Square},
                                           {"saw", Wave::Saw},
                                           {"triangle", Wave::Triangle},
                                           {"noise", Wave::Noise}};
const std::map<std::string, FilterType> FILTERS = {{"lowpass", FilterType::LowPass},
                                                   {"highpass", FilterType::HighPass},
                                                   {"bandpass", FilterType::BandPass},
                                                   {"lowpass1", FilterType::LowPass1},
                                                   {"highpass1", FilterType::HighPass1}};

} // namespace

bool parseLayerLine(const RecipeLine& line, Layer& layer) {
    const std::string& key = line.key();
    if (key == "wave") {
        layer.wave = lookup(line, WAVES, 1);
        if (line.words.size() > 2 && line.word(2) == "duty") layer.duty = line.numberAt(3);
    } else if (key == "freq") {
        Movement m = movement(line, 1);
        layer.freq = m.to;
        // The layer stores the final pitch and a start ratio: '880 -> 440 in 0.2' gives freq 440
        // and sweepFrom 2. Without an arrow the ratio is 1 and the time 0, which also cancels an
        // earlier sweep line.
        layer.sweepFrom = m.from / m.to;
        layer.sweepTime = m.time;
    } else if (key == "ratio") {
        layer.ratio = line.numberAt(1);
    } else if (key == "sweep") {
        if (line.word(2) != "in") throw RecipeError(line, "expected 'sweep RATIO in SECONDS'");
        layer.sweepFrom = line.numberAt(1);
        layer.sweepTime = line.numberAt(3);
    } else if (key == "steps") {
        // A second steps line replaces the first instead of extending it.
        layer.steps.clear();
        size_t i = 1;
        // Leaves i on 'every', so the step time is the word after it: for 'steps 0 4 7 every 0.1',
        // i ends at 4 and word 5 is read.
        for (; line.word(i) != "every"; ++i)
            layer.steps.push_back(line.numberAt(i));
        layer.stepTime = line.numberAt(i + 1);
    } else if (key == "vibrato") {
        layer.vibratoRate = line.numberAt(1);
        layer.vibratoCents = line.numberAt(2);
        if (line.words.size() > 3 && line.word(3) == "after") layer.vibratoDelay = line.numberAt(4);
    } else if (key == "fm") {
        layer.fmRatio = line.numberAt(1);
        layer.fmIndex = line.numberAt(2);
        // A half-life of 0 makes the renderer hold the modulation depth constant.
        layer.fmDecay = line.words.size() > 3 ? line.numberAt(3) : 0;
    } else if (key == "unison") {
        layer.unison = int(line.numberAt(1));
        layer.unisonCents = line.numberAt(2);
    } else if (key == "env") {
        // Filled by position, so the order must match the fields of Envelope: attack, decay,
        // sustain, release.
        layer.env = {line.numberAt(1), line.numberAt(2), line.numberAt(3), line.numberAt(4)};
    } else if (key == "length") {
        layer.length = line.numberAt(1);
    } else if (key == "delay") {
        layer.delay = line.numberAt(1);
    } else if (key == "gain") {
        layer.gainDb = line.numberAt(1);
    } else if (key == "pan") {
        layer.pan = line.numberAt(1);
    } else if (key == "filter") {
        layer.filter = lookup(line, FILTERS, 1);
        Movement m = movement(line, 2);
        layer.cutoff = m.from;
        layer.cutoffTo = m.to;
        layer.cutoffTime = m.time;
        size_t i = after(line, 2);
        // The optional q sits after a movement of either one or five words, so its position has to
        // be computed.
        if (line.words.size() > i && line.word(i) == "q") layer.q = line.numberAt(i + 1);
    } else {
        // The layer is unchanged here, so the caller can still treat the key as something else.
        return false;
    }
    return true;
}

} // namespace audiosynth
