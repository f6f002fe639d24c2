/*
 * Plays music and sound effects through Audio's static interface and reads the outcome from the
 * channels it starts. The fixture's runtime clock moves only when a test advances it, so fades,
 * track ends and loops are examined at chosen moments without waiting. A test that compares tracks
 * takes the old channel before asking for the next one, since the player then hands out the new
 * channel. Audio keeps its state in statics, so the last test, which has no fixture, sets that
 * state up by hand and runs against a real SDL driver.
 */
#include "media/Audio.h"

#include "support/TestAudio.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using platform::ChannelGroup;
using zarn::media::Audio;
using zarn::media::Music;

namespace {

class AudioTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets a scene of its own.
    testaudio::AudioScene scene;
    // Both tracks last 20 s. The longest test advances 7.1 s, so neither reaches its end and a
    // stopped channel can only be the result of a fade or a stop.
    const zarn::media::SoundAsset forest = testaudio::tone("TAforest1", 20000);
    const zarn::media::SoundAsset forestWithEnemies = testaudio::tone("TAforest2", 20000);

    void advance(int64_t ms) { scene.runtime.advance(ms); }
    // The shared pointer keeps a replaced channel readable, so its position and volume can still
    // be checked after it has ended.
    std::shared_ptr<platform::SoundChannel> current() const { return Audio::musicPlayer->channel(); }
};

} // namespace

TEST_F(AudioTest, ChangingTrackCrossFadesFromWhereTheOldOneStands) {
    Audio::playMusic(forest);
    advance(2000);
    const auto oldChannel = current();
    const double switchedAt = oldChannel->position();
    // The switch must happen well away from zero, or a new track that wrongly started at its
    // beginning could pass the position check below.
    ASSERT_GT(switchedAt, 1900);

    Audio::playMusic(forestWithEnemies);
    const auto newChannel = current();
    ASSERT_NE(newChannel, oldChannel);
    EXPECT_NEAR(newChannel->position(), switchedAt, 0.2);
    EXPECT_EQ(newChannel->volume(), 0) << "the new track starts silent";
    EXPECT_EQ(Audio::lastMusic, "taforest2");

    advance(500);
    EXPECT_NEAR(newChannel->position(), oldChannel->position(), 0.2) << "the two stay in step";
    EXPECT_GT(newChannel->volume(), 0.5);
    EXPECT_LT(oldChannel->volume(), 1);
    // This makes 1100 ms since the switch: the fade-in is over, while the 5 s fade-out still has
    // almost 4 s to go.
    advance(600);
    EXPECT_DOUBLE_EQ(newChannel->volume(), 1) << "faded in over crossfadeDefault seconds";
    EXPECT_TRUE(oldChannel->isPlaying()) << "the old track fades out over 5 s";
    // Now 5100 ms have passed since the switch, just beyond the end of the old track's fade.
    advance(4000);
    EXPECT_FALSE(oldChannel->isPlaying());
    EXPECT_TRUE(newChannel->isPlaying());
}

TEST_F(AudioTest, AskingForTheCurrentTrackChangesNothing) {
    Audio::playMusic(forest);
    advance(1500);
    Audio::setUserMusicVolume(0.5);
    // The change of volume is itself a fade, so it gets time to settle at 0.5 before the repeated
    // request.
    advance(1100);
    const auto channel = current();
    // The name differs only in case and the sound is far shorter. Tracks are told apart by name
    // without regard to case, so the request is ignored and the long sound plays on.
    Audio::playMusic(testaudio::tone("taFOREST1", 100));
    advance(100);
    EXPECT_EQ(current(), channel);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
}

TEST_F(AudioTest, AfterStopMusicTheSameTrackPlaysAgainFromWhereItStopped) {
    Audio::playMusic(forest);
    advance(1000);
    Audio::stopMusic();
    advance(1000);
    const auto stopped = current();
    ASSERT_FALSE(stopped->isPlaying()) << "faded out over 0.5 s";
    const double stoppedAt = stopped->position();
    ASSERT_TRUE(Audio::lastMusicClass) << "kept for the app's reactivation";

    // The name equals that of the last track, yet this request is not ignored as in the test
    // above, because that track has been stopped. It gets a new channel that takes over the old
    // one's position.
    Audio::playMusic(*Audio::lastMusicClass);
    ASSERT_NE(current(), stopped);
    EXPECT_TRUE(current()->isPlaying());
    EXPECT_NEAR(current()->position(), stoppedAt, 0.2);
    advance(1100);
    EXPECT_DOUBLE_EQ(current()->volume(), 1);
}

TEST_F(AudioTest, ChannelVolumeIsAlwaysBaseFactorTimesPlayerFactor) {
    Audio::setUserMusicVolume(0.5);
    Audio::playMusic(forest);
    advance(1100);
    EXPECT_DOUBLE_EQ(current()->volume(), 0.5);

    Audio::setMusicVolume(0);
    advance(1100);
    EXPECT_DOUBLE_EQ(current()->volume(), 0);
    Audio::setMusicVolume(0.5);
    // The product 0.5 * 0.5 is stored at once, while the channel needs the following 1100 ms to
    // fade up to it.
    EXPECT_DOUBLE_EQ(Audio::musicVolume, 0.25) << "what the next track fades in to";
    advance(1100);
    EXPECT_DOUBLE_EQ(current()->volume(), 0.25);
    // Only the user's factor changes here; the 0.5 set before must survive, giving 1 * 0.5.
    Audio::setUserMusicVolume(1);
    advance(1100);
    EXPECT_DOUBLE_EQ(current()->volume(), 0.5);

    Audio::setsoundFxVolume(0.5);
    Audio::setUsersoundFxVolume(0.5);
    const auto effect = Audio::playSound(testaudio::tone("swoosh1", 300));
    ASSERT_TRUE(effect);
    // An effect multiplies its own pair of factors, 0.5 * 0.5, and starts at that volume without a
    // fade.
    EXPECT_DOUBLE_EQ(effect->volume(), 0.25);
    Audio::setUsersoundFxVolume(1);
    EXPECT_DOUBLE_EQ(effect->volume(), 0.25) << "an effect playing keeps its volume";
}

TEST_F(AudioTest, ATrackThatEndsWhileMutedLoopsOnMuted) {
    const auto shortTrack = testaudio::tone("title_mini1", 1000);
    Audio::playMusic(shortTrack);
    advance(800);
    const auto first = current();
    Audio::setMusicVolume(0); // focus lost
    // The 1000 ms track stood at 800 ms when it was muted, so its end falls inside this step and
    // the looping channel has to start silent.
    advance(400);
    EXPECT_FALSE(first->isPlaying()) << "the track played to its end";
    const auto looping = current();
    ASSERT_NE(looping, first) << "it goes on looping";
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(Audio::musicVol, 0) << "still muted";
    EXPECT_EQ(looping->volume(), 0);
    // Two more lengths of the track pass, and the same channel is still playing: it repeats by
    // itself and no further channel replaces it.
    advance(2000);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(looping->volume(), 0);

    Audio::setMusicVolume(1); // focus back
    advance(1100);
    EXPECT_DOUBLE_EQ(looping->volume(), 1);
}

TEST_F(AudioTest, MutingEndsTracksThatAreFadingOut) {
    Audio::playMusic(forest);
    advance(1000);
    const auto old = current();
    Audio::playMusic(forestWithEnemies);
    advance(500);
    ASSERT_TRUE(old->isPlaying());
    Audio::setMusicVolume(0);
    EXPECT_FALSE(old->isPlaying()) << "its fade completed at once";
    // The list still holds an entry at its front after the mute; what has gone is that entry's
    // sound.
    EXPECT_EQ(Music::musicInstanceList.front()->sound, nullptr);
}

TEST_F(AudioTest, ATrackBeingStoppedStaysStoppedWhenVolumesChange) {
    Audio::playMusic(forest);
    advance(1100);
    Audio::stopMusic();
    // A new volume normally fades the current track towards it. Were that to replace the fade
    // begun by stopMusic, the track would come back, so 700 ms later it must have ended.
    Audio::setUserMusicVolume(0.75);
    advance(700);
    EXPECT_FALSE(current()->isPlaying());
}

TEST_F(AudioTest, WithNoFreeChannelOnlyThatEffectIsDropped) {
    Audio::playMusic(forest);
    advance(100);
    // At 5 s the effect outlasts the 200 ms this test advances, so no channel becomes free by
    // itself.
    const auto effect = testaudio::tone("block_hit1", 5000);
    for (int i = 0; i < platform::AudioMixer::EFFECT_CHANNELS; ++i)
        ASSERT_TRUE(Audio::playSound(effect)) << "effect " << i;
    EXPECT_EQ(Audio::playSound(effect), nullptr);
    advance(100);
    EXPECT_TRUE(current()->isPlaying()) << "music never stops for an effect";
    EXPECT_EQ(Audio::lastMusic, "taforest1");
}

TEST_F(AudioTest, WithNoFreeMusicChannelEverySoundStopsAndTheTrackPlays) {
    // The fillers go straight into the mixer, so Audio has no record of them and cannot make room
    // by ending a track of its own.
    const auto filler = testaudio::tone("filler", 5000);
    std::vector<std::shared_ptr<platform::SoundChannel>> busy;
    for (int i = 0; i < platform::AudioMixer::MUSIC_CHANNELS; ++i)
        busy.push_back(scene.device.mixer().play(filler.sound, ChannelGroup::Music));
    // An effect uses the other channel group; that it stops as well shows that the whole mixer is
    // cleared, not just the music channels.
    const auto effect = Audio::playSound(filler);

    Audio::playMusic(forest);
    ASSERT_TRUE(current());
    EXPECT_TRUE(current()->isPlaying());
    EXPECT_FALSE(busy.front()->isPlaying());
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(Audio::lastMusic, "taforest1");
}

TEST_F(AudioTest, ATrackWithoutSoundLeavesTheMusicAsItIs) {
    Audio::playMusic(forest);
    advance(100);
    const auto channel = current();
    Audio::playMusic({"title_main", nullptr});
    advance(100);
    EXPECT_EQ(current(), channel);
    EXPECT_EQ(Audio::lastMusic, "taforest1");
    EXPECT_EQ(Audio::playSound({"swoosh9", nullptr}), nullptr);
}

// The same cross-fade on a device the dummy driver pulls at a real card's pace, from another thread.
TEST(AudioOnDummyDriverTest, ChangingTrackKeepsThePosition) {
    // SDL reads this variable when audio is opened, so it has to be set before the device is
    // constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Runtime runtime;
    platform::AudioDevice device;
    ASSERT_TRUE(device.hasDevice());
    // Earlier tests may have left a player and a track name in the statics; a leftover name equal
    // to the new track's could make playMusic ignore the request.
    Audio::restartAudio();
    Audio::musicPlayer = Music::create();
    Audio::lastMusic.clear();
    Audio::activate();
    const int rate = device.mixer().sampleRate();
    const auto track = [rate](const char* name) {
        return zarn::media::SoundAsset{name, platform::Sound::loadMemory(testsounds::wav(
                                                 testsounds::sine(rate * 20, rate, 220, 0.1f), 1, rate))};
    };
    Audio::playMusic(track("TAforest1"));
    const auto old = Audio::musicPlayer->channel();
    ASSERT_TRUE(old);
    // Another thread pulls the sound in real time, so the loop sleeps and looks again, giving up
    // after about 3 s of waiting.
    for (int waited = 0; waited < 3000 && old->position() < 200; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double before = old->position();
    ASSERT_GE(before, 200) << "the dummy driver did not play";

    Audio::playMusic(track("TAforest2"));
    const auto fresh = Audio::musicPlayer->channel();
    // The old track keeps moving between these two reads, which is one more reason to compare with
    // a tolerance. At 44100 Hz the 4096 frames allowed below are about 93 ms.
    const double oldNow = old->position(), freshNow = fresh->position();
    EXPECT_GE(freshNow, before);
    // Both are mixed in the same pass; at most one buffer may have gone to the old track alone.
    EXPECT_NEAR(freshNow, oldNow, 1000.0 * 4096 / rate);
    Audio::restartAudio();
}
