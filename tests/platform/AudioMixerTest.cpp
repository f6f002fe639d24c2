/*
 * Runs the mixer without a device: a test pulls frames itself, as an audio driver would, and calls
 * poll in the role of the game thread. Time is therefore the number of frames pulled, and
 * positions and samples can be predicted exactly. Mixing moves channels forward and ends them,
 * while completion callbacks wait for the next poll. Many tests use constant sounds to check sums
 * and volumes, and ramps to see which source frame was played.
 */
#include "platform/AudioMixer.h"

#include "TestSounds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using platform::AudioMixer;
using platform::ChannelGroup;
using platform::Sound;

namespace {

// Eight frames per millisecond, so 100 ms are 800 frames.
constexpr int RATE = 8000;

std::shared_ptr<Sound> monoSound(const std::vector<float>& samples, int rate = RATE) {
    auto sound = Sound::loadMemory(testsounds::wav(samples, 1, rate));
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded and null is returned.
    EXPECT_NE(sound, nullptr);
    return sound;
}

// Pulls `frames` stereo frames and returns the left samples.
std::vector<float> pull(AudioMixer& mixer, int frames) {
    // Samples are interleaved left, right, so the left one of frame i is at 2 * i. Each pull moves
    // every playing channel forward, even when the caller ignores the result.
    std::vector<float> stereo(2 * frames);
    mixer.mix(stereo.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i)
        left[i] = stereo[2 * i];
    return left;
}

double msOf(int frames, int rate = RATE) {
    return frames * 1000.0 / rate;
}

} // namespace

TEST(AudioMixerTest, SumsChannelsEachAtItsVolume) {
    AudioMixer mixer(RATE);
    auto a = mixer.play(monoSound(testsounds::constant(1000, 0.5f)), ChannelGroup::Music, 0, 0, 0.5);
    auto b = mixer.play(monoSound(testsounds::constant(1000, 0.25f)), ChannelGroup::Music, 0, 0, 1.0);
    auto effect = mixer.play(monoSound(testsounds::constant(1000, -0.125f)), ChannelGroup::Effect, 0, 0, 1.0);
    ASSERT_TRUE(a && b && effect);

    std::vector<float> stereo(2 * 100);
    mixer.mix(stereo.data(), 100);
    // The sum is 0.25 + 0.25 - 0.125 = 0.375. Looping over all 200 samples checks both sides, so a
    // mono sound must reach left and right alike.
    for (float sample : stereo)
        ASSERT_FLOAT_EQ(sample, 0.5f * 0.5f + 0.25f - 0.125f);
}

TEST(AudioMixerTest, PositionAdvancesByPulledFramesFromTheStartPosition) {
    AudioMixer mixer(RATE);
    auto channel = mixer.play(monoSound(testsounds::ramp(RATE)), ChannelGroup::Music, 500);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->position(), 500);

    // A ramp's sample at frame n is n / 65536, so the output names the frame it came from.
    // Starting at 500 ms means frame 4000, and 800 frames later the last one heard is 4799.
    const auto first = pull(mixer, 800);
    EXPECT_FLOAT_EQ(first.front(), 4000 / 65536.0f) << "playback starts at the frame of 500 ms";
    EXPECT_FLOAT_EQ(first.back(), 4799 / 65536.0f);
    EXPECT_DOUBLE_EQ(channel->position(), 600);
    pull(mixer, 80);
    EXPECT_DOUBLE_EQ(channel->position(), 610);
}

TEST(AudioMixerTest, RepeatsGoBackToTheStartPositionWithoutAGap) {
    AudioMixer mixer(RATE);
    // Two repeats make three passes. Each runs from frame 200 to 999, so 2400 frames sound and the
    // 50 pulled beyond them must be silent.
    const int length = 1000, start = 200, repeats = 2;
    auto channel =
        mixer.play(monoSound(testsounds::ramp(length)), ChannelGroup::Effect, msOf(start), repeats);
    ASSERT_TRUE(channel);

    const int pass = length - start;
    const auto out = pull(mixer, pass * (repeats + 1) + 50);
    // Output frame 799 is source frame 999 and output frame 800 is source frame 200 again, with no
    // silent frame between.
    for (int i = 0; i < pass * (repeats + 1); ++i)
        ASSERT_FLOAT_EQ(out[i], (start + i % pass) / 65536.0f) << "frame " << i;
    for (int i = pass * (repeats + 1); i < static_cast<int>(out.size()); ++i)
        ASSERT_EQ(out[i], 0.0f);
    EXPECT_DOUBLE_EQ(channel->position(), msOf(length)) << "an ended channel reads its end";
}

TEST(AudioMixerTest, PositionGoesBackWithEachRepeat) {
    AudioMixer mixer(RATE);
    auto channel = mixer.play(monoSound(testsounds::ramp(1000)), ChannelGroup::Music, 0, 9999);
    // One full pass of 1000 frames plus 300 of the next: the position is 37.5 ms and not the 162.5
    // ms played in total.
    pull(mixer, 1000 + 300);
    EXPECT_DOUBLE_EQ(channel->position(), msOf(300));
    EXPECT_TRUE(channel->isPlaying());
}

TEST(AudioMixerTest, ResamplesToTheMixerRate) {
    AudioMixer mixer(2 * RATE);
    auto channel = mixer.play(monoSound(testsounds::ramp(RATE)), ChannelGroup::Music);
    const auto out = pull(mixer, 400);
    // The mixer runs at twice the sound's rate, so each output frame advances half a source frame
    // and odd ones fall between two samples: frame 3 gives 1.5 / 65536. After 400 frames the sound
    // has moved 200 of its own, which is 25 ms.
    for (int i = 0; i < 400; ++i)
        ASSERT_FLOAT_EQ(out[i], i / 2.0f / 65536.0f) << "frame " << i;
    EXPECT_DOUBLE_EQ(channel->position(), 25) << "position counts in the sound's own time";
}

TEST(AudioMixerTest, VolumeChangesGlideWithoutAClick) {
    AudioMixer mixer(RATE);
    auto channel = mixer.play(monoSound(testsounds::constant(2000, 1.0f)), ChannelGroup::Music);
    // The channel must already be sounding at full volume, so that the change has something to
    // glide from.
    pull(mixer, 10);
    channel->setVolume(0);
    // The getter reports the requested volume at once, while the gain that is heard follows over
    // the next frames.
    EXPECT_EQ(channel->volume(), 0);
    const auto out = pull(mixer, 300);
    // Going from 1 to 0 in 256 equal steps changes the output by 1/256 per frame; the small extra
    // allows for rounding.
    for (int i = 1; i < 300; ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 1]), 1.0f / 256 + 1e-6f);
    EXPECT_EQ(out[260], 0.0f) << "the new volume is reached within 256 frames";

    channel->setVolume(7);
    EXPECT_EQ(channel->volume(), 1) << "volumes are clamped to 0..1";
    // Ordered comparisons with NaN are false, so an ordinary clamp would let it through into the
    // mix.
    channel->setVolume(std::nan(""));
    EXPECT_EQ(channel->volume(), 0) << "a broken fade cannot make noise";
}

TEST(AudioMixerTest, CompletionArrivesOnlyThroughPollOnItsThread) {
    AudioMixer mixer(RATE);
    auto channel = mixer.play(monoSound(testsounds::constant(100, 0.5f)), ChannelGroup::Music);
    int completions = 0;
    std::thread::id calledOn;
    channel->onComplete = [&] {
        ++completions;
        calledOn = std::this_thread::get_id();
    };

    std::thread audioThread([&] { pull(mixer, 500); });
    // Joining before the counter is read keeps the two threads from touching it at the same time.
    audioThread.join();
    EXPECT_EQ(completions, 0) << "the audio thread never calls game code";
    EXPECT_FALSE(channel->isPlaying());

    mixer.poll();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // A completion is delivered once; polling again must not repeat it.
    mixer.poll();
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(channel->position(), msOf(100));
}

TEST(AudioMixerTest, ACompletionMayStartTheNextSound) {
    AudioMixer mixer(RATE);
    auto sound = monoSound(testsounds::constant(100, 0.5f));
    auto first = mixer.play(sound, ChannelGroup::Music);
    std::shared_ptr<platform::SoundChannel> second;
    // The callback adds a channel to the mixer while poll is still running, so poll must cope with
    // its channels changing under it.
    first->onComplete = [&] { second = mixer.play(sound, ChannelGroup::Music, 0, 9999); };
    pull(mixer, 200);
    mixer.poll();
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(pull(mixer, 1).front(), 0.5f);
}

TEST(AudioMixerTest, StoppedChannelsKeepTheirPositionAndNeverComplete) {
    AudioMixer mixer(RATE);
    auto sound = monoSound(testsounds::constant(1000, 0.5f));
    auto stopped = mixer.play(sound, ChannelGroup::Music);
    std::vector others{mixer.play(sound, ChannelGroup::Music), mixer.play(sound, ChannelGroup::Effect)};
    // One counter serves all three channels, because neither stop() nor stopAll() may lead to a
    // completion.
    int completions = 0;
    stopped->onComplete = [&] { ++completions; };
    for (auto& other : others)
        other->onComplete = [&] { ++completions; };

    pull(mixer, 400);
    stopped->stop();
    EXPECT_FALSE(stopped->isPlaying());
    // The two others give 0.5 each. Unlike a change of volume, a stop does not glide, so the very
    // next frame lacks the third.
    EXPECT_FLOAT_EQ(pull(mixer, 1).front(), 1.0f) << "the stopped channel is silent at once";
    EXPECT_DOUBLE_EQ(stopped->position(), msOf(400));

    mixer.stopAll();
    for (auto& other : others)
        EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(pull(mixer, 1).front(), 0.0f);
    // Twice the sound's length: a channel that was still running would reach its end here and be
    // reported by the poll.
    pull(mixer, 2000);
    mixer.poll();
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(stopped->position(), msOf(400));
}

TEST(AudioMixerTest, StartPositionsBeforeTheSoundStartAtItsBeginning) {
    AudioMixer mixer(RATE);
    // The ramp begins at 7 instead of 0, so that its first frame can be told from silence.
    auto sound = monoSound(testsounds::ramp(100, 7));
    for (double start : {-50.0, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        auto channel = mixer.play(sound, ChannelGroup::Effect, start);
        EXPECT_EQ(channel->position(), 0) << start;
        EXPECT_FLOAT_EQ(pull(mixer, 1).front(), 7 / 65536.0f) << start;
        // Without this the next round would hear two channels added together.
        channel->stop();
    }
}

TEST(AudioMixerTest, AStartPastTheEndCompletesWithoutPlaying) {
    AudioMixer mixer(RATE);
    // The sound lasts 12.5 ms, so a start at 5000 ms lies far past its end. The repeats do not
    // bring it back to life either, and the completion still waits for a poll.
    auto channel = mixer.play(monoSound(testsounds::constant(100, 0.5f)), ChannelGroup::Music, 5000, 3);
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->onComplete = [&] { ++completions; };
    EXPECT_EQ(pull(mixer, 10).front(), 0.0f);
    mixer.poll();
    EXPECT_EQ(completions, 1);
}

TEST(AudioMixerTest, WithNoFreeEffectChannelOnlyThatEffectIsDropped) {
    // Two effect channels and one music channel, few enough to fill both groups with three sounds.
    AudioMixer mixer(RATE, 2, 1);
    auto longSound = monoSound(testsounds::constant(4000, 0.25f));
    auto shortSound = monoSound(testsounds::constant(10, 0.25f));
    auto music = mixer.play(longSound, ChannelGroup::Music);
    auto shortEffect = mixer.play(shortSound, ChannelGroup::Effect);
    auto longEffect = mixer.play(longSound, ChannelGroup::Effect);
    ASSERT_TRUE(music && shortEffect && longEffect);

    EXPECT_EQ(mixer.play(longSound, ChannelGroup::Effect), nullptr);
    EXPECT_EQ(mixer.play(longSound, ChannelGroup::Music), nullptr) << "music has channels of its own";
    // The short effect ends after 10 of these frames while the long ones go on. Its channel can be
    // used again without a poll in between.
    pull(mixer, 100);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_DOUBLE_EQ(music->position(), msOf(100));

    EXPECT_NE(mixer.play(longSound, ChannelGroup::Effect), nullptr) << "an ended effect frees its channel";
}

TEST(AudioMixerTest, NoSoundPlaysNothing) {
    AudioMixer mixer(RATE);
    // A missing sound yields no channel, so callers must check the result just as they do when
    // none is free.
    EXPECT_EQ(mixer.play(nullptr, ChannelGroup::Effect), nullptr);
}
