/*
 * Feeds the mono sum of the input through eight parallel combs, then through four all-passes in
 * series, once for each output side. Each call to channel builds its own zeroed delay lines, so
 * nothing carries over between sides or calls. The output stops with the input, so a caller who
 * wants the tail must append silence first.
 */
#include "Reverb.h"

#include <array>

namespace audiosynth {
namespace {

constexpr std::array<int, 8> COMBS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALLPASSES = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;
constexpr double INPUT_GAIN = 0.015;

struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float low = 0;

    float process(float x, float feedback, float damp) {
        float out = line[at];
        // A one-pole low-pass inside the feedback loop: the higher damp is, the faster high
        // frequencies die away with each round.
        low = out * (1 - damp) + low * damp;
        line[at] = x + low * feedback;
        at = (at + 1) % line.size();
        return out;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;

    float process(float x) {
        float delayed = line[at];
        // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 at each further pass of the
        // line.
        line[at] = x + delayed * 0.5f;
        at = (at + 1) % line.size();
        return delayed - x;
    }
};

void channel(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& out,
             int spread, double room, double damp) {
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    for (int n : COMBS)
        combs.push_back({std::vector<float>(n + spread)});
    for (int n : ALLPASSES)
        passes.push_back({std::vector<float>(n + spread)});
    // Room 0.5 gives feedback 0.84 and room 1 gives 0.98; it must stay below 1 or the combs would
    // never decay.
    float feedback = float(0.7 + 0.28 * room), d = float(damp * 0.4);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = float((left[i] + right[i]) * INPUT_GAIN);
        float sum = 0;
        for (Comb& c : combs)
            sum += c.process(x, feedback, d);
        for (AllPass& a : passes)
            sum = a.process(sum);
        out[i] = sum;
    }
}

} // namespace

StereoBuffer reverberate(const StereoBuffer& in, double room, double damp) {
    StereoBuffer wet;
    wet.ensure(in.frames());
    channel(in.left, in.right, wet.left, 0, room, damp);
    channel(in.left, in.right, wet.right, STEREO_SPREAD, room, damp);
    return wet;
}

} // namespace audiosynth
