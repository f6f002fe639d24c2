/*
 * Checks sound loading from memory and from files, then playback of the loaded sounds through
 * AudioMixer. WAV input is built in memory by the testsounds helpers, so its expected samples are
 * known exactly. Ogg Vorbis input is made by the external sox program, and those tests skip
 * themselves when it cannot deliver. Mixer output is interleaved stereo, so its buffers hold two
 * floats per frame.
 */
#include "platform/Sound.h"

#include "TestSounds.h"
#include "platform/AudioMixer.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::AudioMixer;
using platform::ChannelGroup;
using platform::Sound;

namespace {

// Makes an Ogg Vorbis file with sox; empty when sox cannot.
std::filesystem::path makeOgg(const std::filesystem::path& folder, const std::string& name,
                              const char* synth) {
    const auto path = folder / (name + ".ogg");
    const std::string command =
        "sox -q -n -r 8000 -c 1 '" + path.string() + "' synth " + synth + " 2>/dev/null";
    // Both the exit status and the file are checked, so a caller needs to test just for an empty
    // path before skipping.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(path)) return {};
    return path;
}

// Root mean square, a loudness measure: a sine of amplitude 0.5 gives 0.5 / sqrt(2), about 0.354.
// Summed in double to keep precision over many samples; needs at least one sample.
float rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / samples.size()));
}

} // namespace

TEST(SoundTest, DecodesWavOfEitherSampleFormat) {
    // These values survive 16-bit storage exactly (0.125 becomes 4096 of 32768), so both formats
    // can be compared with plain equality. Six samples on two channels make three frames.
    const std::vector<float> samples{0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0};
    for (bool pcm16 : {false, true}) {
        auto sound = Sound::loadMemory(testsounds::wav(samples, 2, 22050, pcm16));
        ASSERT_TRUE(sound) << "pcm16 " << pcm16;
        EXPECT_EQ(sound->channels(), 2);
        EXPECT_EQ(sound->sampleRate(), 22050);
        EXPECT_EQ(sound->frameCount(), 3);

        std::vector<float> read(6);
        // Asks for more frames than exist: the read must stop at the end and return frames (3),
        // not samples (6).
        EXPECT_EQ(sound->openSource()->read(read.data(), 10), 3);
        EXPECT_EQ(read, samples) << "pcm16 " << pcm16;
    }
}

TEST(SoundTest, LoadsFromFile) {
    const auto folder = testsounds::tempFolder("load");
    testsounds::writeFile(folder / "beep.wav", testsounds::wav(testsounds::constant(441, 0.5f), 1, 44100));
    auto sound = Sound::loadFile((folder / "beep.wav").string());
    ASSERT_TRUE(sound);
    // 441 frames at 44100 Hz last 10 ms.
    EXPECT_DOUBLE_EQ(sound->lengthMs(), 10);
}

TEST(SoundTest, MissingOrDamagedFilesFailQuietly) {
    const auto folder = testsounds::tempFolder("damaged");
    const auto good = testsounds::wav(testsounds::constant(1000, 0.5f), 1, 8000);
    // The cuts follow the layout wav() writes: 12 bytes end after the WAVE tag, 36 bytes end after
    // the format chunk, just before the data tag.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases{
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"wav header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"wav without data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"ogg tag then noise", {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(Sound::loadMemory(bytes), nullptr) << name;
        testsounds::writeFile(folder / "bad.wav", bytes);
        EXPECT_EQ(Sound::loadFile((folder / "bad.wav").string()), nullptr) << name;
    }
    EXPECT_EQ(Sound::loadFile((folder / "missing.ogg").string()), nullptr);
    EXPECT_EQ(Sound::loadFile(folder.string()), nullptr) << "a folder is no sound";
}

TEST(SoundTest, PlaysOggVorbis) {
    const auto folder = testsounds::tempFolder("ogg");
    const auto path = makeOgg(folder, "tone", "1 sine 440 vol 0.5");
    if (path.empty()) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
    auto sound = Sound::loadFile(path.string());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels(), 1);
    EXPECT_EQ(sound->sampleRate(), 8000);
    EXPECT_EQ(sound->frameCount(), 8000);

    // The mixer runs at the file's own rate, so 4000 mixed frames are 500 ms of sound.
    AudioMixer mixer(8000);
    auto channel = mixer.play(sound, ChannelGroup::Effect);
    std::vector<float> out(2 * 4000);
    mixer.mix(out.data(), 4000);
    EXPECT_NEAR(rms(out), 0.5f / std::sqrt(2.0f), 0.02f);
    EXPECT_DOUBLE_EQ(channel->position(), 500);
}

TEST(SoundTest, StreamsLongOggAndLoopsItWithoutAJump) {
    const auto folder = testsounds::tempFolder("long-ogg");
    const auto path = makeOgg(folder, "long", "12 sine 300 vol 0.5");
    if (path.empty()) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
    auto sound = Sound::loadFile(path.string());
    ASSERT_TRUE(sound);
    ASSERT_DOUBLE_EQ(sound->lengthMs(), 12000);

    const int pass = 4000; // the last 500 ms
    // A new mixer for every run, so both start afresh at 11.5 s; repeats counts the extra passes
    // after the first.
    auto decode = [&](int repeats, int frames) {
        AudioMixer mixer(8000);
        auto channel = mixer.play(sound, ChannelGroup::Music, 11500, repeats);
        std::vector<float> out(2 * frames);
        mixer.mix(out.data(), frames);
        return std::pair(out, channel->position());
    };
    const auto [once, endPosition] = decode(0, pass);
    // 800 frames beyond the end are 100 ms into the second pass, which restarts at the 11.5 s
    // start offset rather than at zero.
    const auto [looped, loopPosition] = decode(1, pass + 800);
    EXPECT_DOUBLE_EQ(endPosition, 12000);
    EXPECT_DOUBLE_EQ(loopPosition, 11600) << "wrapped back to 11.5 s, then 100 ms on";
    // Rules out silence, which would make the comparison below pass without proving anything.
    EXPECT_GT(rms(once), 0.3f);
    for (int i = 0; i < 2 * 800; ++i)
        ASSERT_NEAR(looped[2 * pass + i], once[i], 1e-5f)
            << "the repeat starts exactly where the first pass did";
}
