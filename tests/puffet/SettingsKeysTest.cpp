/*
 * Checks how stored volume settings reach the audio system's two user volumes. Each test writes
 * raw values to a save store in a temporary folder, applies them, then compares both the Audio
 * statics and the store. The two ways of applying differ in one point: applyStartupVolumes writes
 * defaults back, while initSounds leaves the store alone.
 */
#include "puffet/SettingsKeys.h"

#include "media/SaveFile.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/SaveKeyScheme.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

using puffet::SettingsKeys;
using zarn::media::Audio;
using zarn::media::SaveFile;
using Value = SaveFile::Value;

namespace {

class SettingsKeysTest : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(puffet::SaveKeyScheme::STORE_NAME);
    }
    void TearDown() override {
        // Release the store first, while its folder is still in place.
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    TempFolder temp;
    testaudio::AudioScene scene;
};

} // namespace

// Zero is a real choice, silence, and must not be mistaken for a missing value and replaced by the
// default 0.5.
TEST_F(SettingsKeysTest, AStoredVolumeOfZeroStaysZero) {
    SaveFile::write("musicVol_user", 0.0);
    SaveFile::write("soundFxVol_user", 0.25);
    SettingsKeys::applyStartupVolumes();
    EXPECT_EQ(Audio::musicVol_user, 0);
    EXPECT_EQ(Audio::soundFxVol_user, 0.25);
    EXPECT_EQ(SaveFile::read("musicvol_user"), Value(0.0));
    EXPECT_EQ(SaveFile::read("soundfxvol_user"), Value(0.25));
}

TEST_F(SettingsKeysTest, AMissingOrUnreadableVolumeTakesTheDefaultAndIsStored) {
    // Text is not a usable volume, and the music key is not written at all; both cases end at 0.5.
    SaveFile::write("soundFxVol_user", std::string("loud"));
    SettingsKeys::applyStartupVolumes();
    EXPECT_EQ(Audio::musicVol_user, 0.5);
    EXPECT_EQ(Audio::soundFxVol_user, 0.5);
    EXPECT_EQ(SaveFile::read("musicvol_user"), Value(0.5));
    EXPECT_EQ(SaveFile::read("soundfxvol_user"), Value(0.5));
}

TEST_F(SettingsKeysTest, InitSoundsAppliesWhatIsStoredWithoutWriting) {
    SaveFile::write("musicVol_user", 0.75);
    SettingsKeys::initSounds();
    EXPECT_EQ(Audio::musicVol_user, 0.75);
    EXPECT_EQ(Audio::soundFxVol_user, 0.5);
    // The default was applied to Audio, yet the key is still absent from the store.
    EXPECT_EQ(SaveFile::read("soundfxvol_user"), std::nullopt);
    SaveFile::write("musicVol_user", 7.0);
    EXPECT_EQ(SettingsKeys::storedVolume("musicVol_user"), 1) << "held to 0..1";
}
