/*
 * Renders one layer as a stereo buffer. Times and cutoffs are first scaled by the performance,
 * then each frame works out one pitch, sums the unison voices at that pitch, applies the envelope
 * and filters left and right separately. Phases, modulator depth, envelope and filters all carry
 * over from frame to frame, so frames must be computed in order.
 */
#include "Layer.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiosynth {
namespace {

constexpr int FILTER_UPDATE = 16; // samples between cutoff updates during a sweep
constexpr double TWO_PI = 2.0 * std::numbers::pi;

double cents(double c) {
    return std::exp2(c / 1200.0);
}

// Exponential glide from a to b over time; b afterwards.
double glide(double a, double b, double t, double time) {
    // Also keeps a zero time out of the division below.
    if (time <= 0 || t >= time) return b;
    return a * std::pow(b / a, t / time);
}

} // namespace

StereoBuffer renderLayer(const Layer& layer, const Performance& play) {
    double speed = play.speed;
    Envelope env = layer.env;
    // Works on a copy, since the layer is const. A speed of 2 doubles these times, but the gate is
    // used as given.
    env.attack *= speed, env.decay *= speed, env.release *= speed;
    double gate = play.gate;
    size_t frames = size_t(std::ceil(env.end(gate) * SAMPLE_RATE)) + 1;

    StereoBuffer out;
    out.ensure(frames);
    // A fixed freq replaces only the played pitch; ratio and pitchScale still apply to it.
    double base = (layer.freq > 0 ? layer.freq : play.pitch) * layer.ratio * play.pitchScale;
    double sweepTime = layer.sweepTime * speed, stepTime = layer.stepTime * speed;
    double cutoff = layer.cutoff * play.toneScale;
    double cutoffTo = (layer.cutoffTo > 0 ? layer.cutoffTo : layer.cutoff) * play.toneScale;
    double cutoffTime = layer.cutoffTime * speed;
    double amp = std::pow(10.0, layer.gainDb / 20.0) * play.velocity;

    int voices = std::max(1, layer.unison);
    std::vector<double> phase(voices), detune(voices), gainL(voices), gainR(voices);
    Random rng(play.seed);
    for (int v = 0; v < voices; ++v) {
        // Spaces the voices evenly from -1 to 1: three voices get -1, 0 and 1, which sets both
        // their detune and their pan.
        double spread = voices == 1 ? 0.0 : double(v) / (voices - 1) * 2.0 - 1.0;
        detune[v] = cents(spread * layer.unisonCents);
        double pan = voices == 1 ? layer.pan : std::clamp(layer.pan + spread * 0.8, -1.0, 1.0);
        gainL[v] = panLeftGain(pan);
        gainR[v] = panRightGain(pan);
        phase[v] = voices == 1 ? 0.0 : rng.next(); // free-running copies avoid a phasey attack
    }
    double modPhase = 0;
    double modDepth = layer.fmIndex;
    double modFade = layer.fmDecay > 0 ? std::exp2(-1.0 / (layer.fmDecay * speed * SAMPLE_RATE)) : 1.0;
    // Detuned copies add up roughly in power, not amplitude, so four voices are scaled by 1/2
    // rather than 1/4.
    double voiceNorm = amp / std::sqrt(double(voices));
    EnvelopeRun level(env, gate, SAMPLE_RATE);
    Filter filterL, filterR;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / SAMPLE_RATE;
        // Frame 0 passes this test, so the filters are set before their first sample. With no
        // filter type they stay at their default and pass the signal through.
        if (i % FILTER_UPDATE == 0 && layer.filter != FilterType::None) {
            double c = glide(cutoff, cutoffTo, t, cutoffTime);
            filterL.set(layer.filter, c, layer.q, SAMPLE_RATE);
            filterR.set(layer.filter, c, layer.q, SAMPLE_RATE);
        }
        double f = glide(base * layer.sweepFrom, base, t, sweepTime);
        if (!layer.steps.empty() && stepTime > 0) {
            // The last step holds once the list runs out. With steps 0 4 7 and a stepTime of 0.1,
            // t = 0.25 picks index 2, seven semitones up.
            size_t step = std::min(layer.steps.size() - 1, size_t(t / stepTime));
            f *= std::exp2(layer.steps[step] / 12.0);
        }
        if (layer.vibratoRate > 0 && t > layer.vibratoDelay)
            f *= cents(layer.vibratoCents * std::sin(TWO_PI * layer.vibratoRate * (t - layer.vibratoDelay)));
        double mod = 0;
        if (layer.fmIndex > 0) {
            mod = modDepth * std::sin(TWO_PI * modPhase);
            modDepth *= modFade;
            modPhase += f * layer.fmRatio / SAMPLE_RATE;
            modPhase -= std::floor(modPhase);
        }
        double l = 0, r = 0;
        for (int v = 0; v < voices; ++v) {
            double dt = f * detune[v] / SAMPLE_RATE;
            // The modulator shifts the phase in radians, hence the division into cycles. The shift
            // can be negative, so the sum is wrapped again before use.
            double ph = phase[v] + mod / TWO_PI;
            double s = layer.wave == Wave::Noise ? rng.bipolar()
                                                 : oscillate(layer.wave, ph - std::floor(ph), dt, layer.duty);
            phase[v] += dt;
            phase[v] -= std::floor(phase[v]);
            l += s * gainL[v];
            r += s * gainR[v];
        }
        double norm = level.next() * voiceNorm;
        out.left[i] = float(filterL.process(l * norm));
        out.right[i] = float(filterR.process(r * norm));
    }
    return out;
}

} // namespace audiosynth
