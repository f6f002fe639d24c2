// The synthesised sound effects and music: every member the game names is built, decodes, is neither
// silent nor deafening, and every music track loops without a click and lines up with its variants.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {

const std::string AUDIO_DIR = std::string(QUENDLE_DATA_DIR) + "/audio/";

// Samples are stored per channel, so channels[c][i] is frame i of channel c. decode() appends
// equally many samples to every channel, which lets frames() ask just the first.
struct Decoded {
    int rate = 0;
    std::vector<std::vector<float>> channels;

    size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Gives the whole file as floats, or nothing if it cannot be opened or a read fails part way. Once
// the file is open, each way out goes through ov_clear, which frees the decoder and closes the
// file.
std::optional<Decoded> decode(const std::string& name) {
    OggVorbis_File file;
    if (ov_fopen((AUDIO_DIR + name + ".ogg").c_str(), &file) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&file, -1);
    Decoded out;
    out.rate = int(info->rate);
    out.channels.resize(info->channels);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // A read returns at most 4096 frames per channel and often fewer, so the loop goes on
        // until it returns 0. The samples lie in the decoder's own buffer, which the next read
        // reuses, so they are copied out at once.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return std::nullopt;
        }
        if (n == 0) break;
        for (size_t c = 0; c < out.channels.size(); ++c)
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return out;
}

double decibels(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// Pools the squares of all channels before averaging, so a stereo file with one silent channel
// measures about 3 dB below the other channel alone.
double rmsDb(const Decoded& d) {
    double sum = 0;
    for (const auto& c : d.channels)
        for (float s : c)
            sum += double(s) * s;
    return decibels(std::sqrt(sum / (d.frames() * d.channels.size())));
}

float peak(const Decoded& d) {
    float p = 0;
    for (const auto& c : d.channels)
        for (float s : c)
            p = std::max(p, std::abs(s));
    return p;
}

// Loudness bands (RMS over the whole file, dBFS). Effects are short and punchy, music sits under them.
constexpr double EFFECT_RMS_MIN = -30, EFFECT_RMS_MAX = -14;
constexpr double TRACK_RMS_MIN = -24, TRACK_RMS_MAX = -13;
constexpr float PEAK_MAX = 0.99f;

struct Family {
    std::string name;
    int count; // 0: a single member named exactly name
};

const std::vector<Family> EFFECTS = {
    {"button_over", 11},        {"button_down", 11},   {"button_activates", 5},   {"enemy_hits_wall", 8},
    {"enemy_moves", 4},         {"exit_activates", 7}, {"exit_activates_new", 0}, {"puffet_collects_star", 4},
    {"puffet_dies_outside", 4}, {"puffet_dies", 4},    {"puffet_hits_wall", 4},   {"puffet_moves", 4},
    {"piston_activates", 4},    {"block_fall", 4},     {"block_hit", 6},          {"swoosh", 14}};

// A count of 4 for "enemy_moves" gives enemy_moves1 to enemy_moves4; a count of 0 gives the bare
// name.
std::vector<std::string> members(const Family& f) {
    if (f.count == 0) return {f.name};
    std::vector<std::string> out;
    for (int i = 1; i <= f.count; ++i)
        out.push_back(f.name + std::to_string(i));
    return out;
}

TEST(AudioContentTest, EveryEffectMemberDecodesShortAndWithinItsLoudnessBand) {
    for (const Family& family : EFFECTS) {
        for (const std::string& name : members(family)) {
            SCOPED_TRACE(name);
            auto sound = decode(name);
            // Has to be an ASSERT, since the lines below dereference the result.
            ASSERT_TRUE(sound) << "missing or undecodable";
            EXPECT_EQ(sound->rate, 44100);
            double seconds = double(sound->frames()) / sound->rate;
            EXPECT_GT(seconds, 0.03);
            EXPECT_LT(seconds, 1.5);
            EXPECT_GE(rmsDb(*sound), EFFECT_RMS_MIN);
            EXPECT_LE(rmsDb(*sound), EFFECT_RMS_MAX);
            EXPECT_LE(peak(*sound), PEAK_MAX);
        }
    }
}

TEST(AudioContentTest, MembersOfAFamilyDifferFromEachOther) {
    for (const Family& family : EFFECTS) {
        // A family with one member has no second file to compare. For the others the first two
        // members stand for the family.
        if (family.count < 2) continue;
        auto first = decode(family.name + "1"), second = decode(family.name + "2");
        ASSERT_TRUE(first && second) << family.name;
        EXPECT_NE(first->channels, second->channels) << family.name << " plays the same sound twice";
    }
}

// A track group: tracks the game cross-fades between, so they must have one length.
struct TrackGroup {
    std::string label;
    std::vector<std::string> tracks;
};

// Lets GoogleTest print a group by its label in its messages. It must stay in the namespace of
// TrackGroup to be found.
std::ostream& operator<<(std::ostream& os, const TrackGroup& g) {
    return os << g.label;
}

// A world has four tracks that must match in length, such as TAforest1, TAforest2, TBforest1 and
// TBforest2. A title track forms a group of its own, so its length is compared with itself alone.
std::vector<TrackGroup> trackGroups() {
    std::vector<TrackGroup> groups;
    for (std::string world : {"forest", "castle", "temple", "lab", "space"})
        groups.push_back(
            {world, {"TA" + world + "1", "TA" + world + "2", "TB" + world + "1", "TB" + world + "2"}});
    for (std::string title : {"title_main", "title_mini1", "title_mini2", "title_mini3"})
        groups.push_back({title, {title}});
    return groups;
}

// How a track moves across a join just before frame i (indices wrap round, so i = 0 is the loop's
// seam): the sample step, and, over short windows that look past the encoder's fine noise, the
// change of level and the change of slope.
constexpr long WINDOW = 8;

double sampleAt(const std::vector<float>& x, long i) {
    long n = long(x.size());
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: with 100 samples, index -1 gives 99, the last one. The channel must not be empty.
    return x[size_t(((i % n) + n) % n)];
}

double windowMean(const std::vector<float>& x, long from) {
    double sum = 0;
    for (long k = 0; k < WINDOW; ++k)
        sum += sampleAt(x, from + k);
    return sum / WINDOW;
}

// At i = 0 this compares the first sample with the last, the two that meet when the track repeats.
double stepAt(const std::vector<float>& x, long i) {
    return std::abs(sampleAt(x, i) - sampleAt(x, i - 1));
}
// Compares the mean of frames i to i + 7 with that of i - 8 to i - 1.
double levelChangeAt(const std::vector<float>& x, long i) {
    return std::abs(windowMean(x, i) - windowMean(x, i - WINDOW));
}
// Uses four windows, from i - 16 to i + 15. A steady ramp rising by 1 per frame gives 8 on both
// sides and so a change of 0; a ramp that turns round at i gives a large one.
double slopeChangeAt(const std::vector<float>& x, long i) {
    double after = windowMean(x, i + WINDOW) - windowMean(x, i);
    double before = windowMean(x, i - WINDOW) - windowMean(x, i - 2 * WINDOW);
    return std::abs(after - before);
}

struct JoinMeasure {
    const char* name;
    double (*at)(const std::vector<float>&, long);
};

const JoinMeasure JOIN_MEASURES[] = {
    {"step", stepAt}, {"level change", levelChangeAt}, {"slope change", slopeChangeAt}};

// The seam may be no rougher than this share of the track's own joins (sampled every JOIN_STRIDE frames).
constexpr double JOIN_PERCENTILE = 0.995;
constexpr long JOIN_STRIDE = 101;

// The limit comes from the track itself, so a rough, noisy track may have a rougher seam than a
// smooth one. The margin of 24 frames exceeds the 16 the measures reach back, so no sampled join
// wraps round and the seam does not count towards its own limit. The channel must be longer than
// 48 frames, or there are no values to choose from.
double percentileOfJoins(const std::vector<float>& x, const JoinMeasure& m) {
    std::vector<double> values;
    for (long i = 3 * WINDOW; i < long(x.size()) - 3 * WINDOW; i += JOIN_STRIDE)
        values.push_back(m.at(x, i));
    // With 1001 values this points at index 995. nth_element then puts there the value a full sort
    // would, without sorting the rest.
    auto nth = values.begin() + long(JOIN_PERCENTILE * (values.size() - 1));
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

constexpr double MIN_TRACK_SECONDS = 12.0;

class AudioContentTrackTest : public testing::TestWithParam<TrackGroup> {};

TEST_P(AudioContentTrackTest, TracksDecodeLoopWithoutAJumpAndShareOneLength) {
    std::optional<size_t> length;
    for (const std::string& name : GetParam().tracks) {
        SCOPED_TRACE(name);
        auto track = decode(name);
        ASSERT_TRUE(track) << "missing or undecodable";
        ASSERT_EQ(track->channels.size(), 2u);
        EXPECT_EQ(track->rate, 44100);
        EXPECT_GT(double(track->frames()) / track->rate, MIN_TRACK_SECONDS);
        EXPECT_GE(rmsDb(*track), TRACK_RMS_MIN);
        EXPECT_LE(rmsDb(*track), TRACK_RMS_MAX);
        EXPECT_LE(peak(*track), PEAK_MAX);
        // The first track of the group sets the length that the later ones must match.
        if (!length) length = track->frames();
        EXPECT_EQ(track->frames(), *length) << "variants must line up sample for sample";

        // Each channel is held against its own joins, as a jump in one could hide in an average of
        // both.
        for (const auto& x : track->channels)
            for (const JoinMeasure& m : JOIN_MEASURES)
                EXPECT_LE(m.at(x, 0), percentileOfJoins(x, m)) << "the loop's seam jumps: " << m.name;
    }
}

// The label becomes the end of the test's name, so labels must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Music, AudioContentTrackTest, testing::ValuesIn(trackGroups()),
                         [](const auto& info) { return info.param.label; });

} // namespace
