/*
 * Checks how AudioDevice feeds its mixer in its two modes. With a device open, the SDL driver
 * pulls sound from its own thread; without one, successive poll times move playback forward. The
 * tests play a tone through the device's mixer and watch the channel's position and its completion
 * callback. They also cover which device counts as the current one while several exist or after
 * the last has closed.
 */
#include "platform/AudioDevice.h"

#include "TestSounds.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using platform::AudioDevice;
using platform::AudioOptions;
using platform::ChannelGroup;
using platform::Sound;

namespace {

// Length is given in frames: 1000 frames at 8000 Hz make 125 ms.
std::shared_ptr<Sound> tone(int frames, int rate) {
    return Sound::loadMemory(testsounds::wav(testsounds::sine(frames, rate, 440, 0.25f), 1, rate));
}

// Tests never play on the machine's sound card, whatever the environment.
class AudioDeviceOnDummyDriverTest : public testing::Test {
protected:
    // Runs once, before the first test of this suite, so a test that changes the variable has to
    // put it back itself.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace

TEST(AudioDeviceTest, WithoutADevicePlaybackFollowsTheFrameClock) {
    // At 8000 Hz a millisecond is exactly 8 frames, which lets the positions below be compared
    // exactly.
    AudioDevice device(AudioOptions{.silent = true, .sampleRate = 8000});
    EXPECT_FALSE(device.hasDevice());
    EXPECT_EQ(AudioDevice::current(), &device);

    auto channel = device.mixer().play(tone(1000, 8000), ChannelGroup::Music, 20);
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->onComplete = [&] { ++completions; };

    // 125 ms of sound played from 20 ms on, polled by the frame clock (the first poll is time zero).
    const std::vector<std::tuple<int64_t, double, int>> steps{{1000, 20, 0},  {1017, 37, 0},  {1033, 53, 0},
                                                              {1083, 103, 0}, {1104, 124, 0}, {1105, 125, 1},
                                                              {1200, 125, 1}};
    for (const auto& [now, position, completed] : steps) {
        // The position is 20 + (now - 1000): at 1083 it reads 103, and at 1105 it reaches the end
        // at 125 and completes. The late poll at 1200 neither moves it further nor completes it
        // again.
        device.poll(now);
        EXPECT_DOUBLE_EQ(channel->position(), position) << "at " << now;
        EXPECT_EQ(completions, completed) << "at " << now;
    }
}

TEST_F(AudioDeviceOnDummyDriverTest, OpensAndFeedsTheMixer) {
    AudioDevice device;
    ASSERT_TRUE(device.hasDevice());
    EXPECT_TRUE(device.soundsAccessible());

    AudioDevice second;
    EXPECT_FALSE(second.hasDevice()) << "one device feeds the mixer; a second plays silently";
    EXPECT_EQ(AudioDevice::current(), &device);

    // The many repeats keep the channel playing however long the first pull takes.
    auto channel =
        device.mixer().play(tone(44100, device.mixer().sampleRate()), ChannelGroup::Music, 0, 9999);
    ASSERT_TRUE(channel);
    // The dummy driver pulls at the pace of a real card; wait (bounded) until it has pulled once.
    for (int waited = 0; waited < 2000 && channel->position() == 0; waited += 5)
        SDL_Delay(5);
    EXPECT_GT(channel->position(), 0);
    device.poll(0);
}

TEST_F(AudioDeviceOnDummyDriverTest, OpensAgainAfterClosing) {
    // Each device is destroyed at the end of its pass, so the second can open only if the first
    // has released the driver.
    for (int i = 0; i < 2; ++i) {
        AudioDevice device;
        EXPECT_TRUE(device.hasDevice()) << "opening " << i;
        EXPECT_EQ(AudioDevice::current(), &device);
    }
    EXPECT_EQ(AudioDevice::current(), nullptr);
}

TEST_F(AudioDeviceOnDummyDriverTest, WhenNoDeviceOpensPlaysOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioDevice device(AudioOptions{.sampleRate = 8000});
    // Restored straight after the constructor has read it, because the environment belongs to the
    // whole process and later tests need the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(device.hasDevice());

    auto channel = device.mixer().play(tone(800, 8000), ChannelGroup::Effect);
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->onComplete = [&] { ++completions; };
    // The first poll only sets time zero. The tone is 800 frames, or 100 ms, so the poll at 50
    // finds it halfway and the one at 100 completes it.
    device.poll(0);
    device.poll(50);
    EXPECT_DOUBLE_EQ(channel->position(), 50);
    device.poll(100);
    EXPECT_EQ(completions, 1);
}
