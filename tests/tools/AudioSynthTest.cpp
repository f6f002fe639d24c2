// The synthesiser behind the game's audio: recipe errors are loud and name their line, notes must be
// in key, variants line up, loops carry their tails round, and effect members vary reproducibly.
#include "audiosynth/Loudness.h"
#include "audiosynth/RecipeReader.h"
#include "audiosynth/Song.h"
#include "audiosynth/SongRenderer.h"
#include "audiosynth/Sound.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace audiosynth;

// Passes the text through a real file because readRecipe() takes a path. The unnamed stream is
// closed at the end of its statement, so the text is on disk before it is read. A test may call
// this several times; each call overwrites the file. The ".recipe" ending is what the tests look
// for in front of the line number in an error.
std::vector<RecipeLine> recipe(const std::string& text) {
    auto dir = std::filesystem::path(QUENDLE_TEST_BINARY_DIR) / "audiosynth";
    std::filesystem::create_directories(dir);
    // One file per test: ctest runs the tests side by side.
    auto path =
        dir / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".recipe");
    std::ofstream(path) << text;
    return readRecipe(path.string());
}

// Thirteen lines, which the expected line numbers depend on. It declares two variants, and the
// second carries the tag "enemies".
const std::string SONG_HEAD = "tempo 120\nmeter 4\nkey C major\n"
                              "variant plain\nvariant busy enemies\n"
                              "instrument tone\n  layer\n    wave sine\n    env 0.01 0.1 0.5 0.1\n"
                              "instrument hit\n  layer\n    wave noise\n    env 0.001 0.05 0 0.02\n";

std::string songWith(const std::string& notes) {
    return SONG_HEAD + "pattern tune\n  grid 4\n  notes " + notes +
           "\npattern beat\n  grid 4\n  notes x x x x\n"
           "section A bars 2\n  play tone tune\n  play hit beat @enemies\nform A\n";
}

TEST(AudioSynthTest, NotesOutsideTheKeyAreRejectedUnlessMarked) {
    EXPECT_NO_THROW(parseSong(recipe(songWith("C4 E4 G4 B4"))));
    EXPECT_NO_THROW(parseSong(recipe(songWith("C4 F#4! G4 C5+E5"))));
    try {
        parseSong(recipe(songWith("C4 F#4 G4 B4")));
        FAIL() << "an out-of-key note was accepted";
    } catch (const RecipeError& e) {
        // The message must give the line of the notes as well as the offending note, so adding a
        // line to SONG_HEAD changes this number.
        EXPECT_NE(std::string(e.what()).find(".recipe:16:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("F#4"), std::string::npos) << e.what();
    }
}

TEST(AudioSynthTest, MistakesInARecipeAreErrorsNamingTheirLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    // In each case the mistake stands on the third line, so one check of the line number serves
    // them all.
    const Case cases[] = {
        {"unknown setting", "sound s\nlayer\n  wobble 3\n"},
        {"not a number", "sound s\nlayer\n  gain loud\n"},
        {"unknown wave", "sound s\nlayer\n  wave kazoo\n"},
        {"unfinished glide", "sound s\nlayer\n  freq 100 -> 200\n"},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW checks just the type of an exception, so the inner try reads the message
        // first. It must then throw again, or the outer check would see no exception.
        EXPECT_THROW(
            {
                try {
                    parseSound(recipe(c.text));
                } catch (const RecipeError& e) {
                    EXPECT_NE(std::string(e.what()).find(".recipe:3:"), std::string::npos) << e.what();
                    throw;
                }
            },
            RecipeError)
            << c.what;
    }
    // The text is well formed but plays a pattern that was never defined.
    EXPECT_THROW(parseSong(recipe(SONG_HEAD + "section A bars 1\n  play tone nowhere\nform A\n")),
                 RecipeError);
}

TEST(AudioSynthTest, VariantsShareTheirLengthAndOnlyTaggedVariantsPlayTaggedParts) {
    // The tune rests through the second bar, where only the enemies' beat can sound.
    std::vector<StereoBuffer> tracks = renderSong(parseSong(recipe(songWith("C4 E4 G4 C5 | . . . ."))));
    ASSERT_EQ(tracks.size(), 2u);
    // That is two seconds a bar, so the two bars of section A last four.
    size_t bar = size_t(4 * 0.5 * SAMPLE_RATE); // 4 beats at 120 per minute
    for (const StereoBuffer& t : tracks)
        EXPECT_EQ(t.frames(), 2 * bar);
    // Takes the last second of the track. The tune's notes stop with the first bar and their
    // release is 0.1 seconds, so they have died away by then, while the beat still strikes in this
    // stretch.
    auto lateInSecondBar = [&](const StereoBuffer& t) {
        return std::vector<float>(t.left.begin() + long(bar + bar / 2), t.left.end());
    };
    // Tracks come in the order the variants are declared: plain first, then busy with its enemies
    // tag. The two limits lie a factor of 100 apart, so a faint remainder is not taken for a part.
    EXPECT_LT(rms(lateInSecondBar(tracks[0])), 1e-4) << "the plain variant plays the enemies' part";
    EXPECT_GT(rms(lateInSecondBar(tracks[1])), 1e-2) << "the enemies' variant misses its part";
}

TEST(AudioSynthTest, ANoteRingingPastTheLoopsEndIsHeardAtItsStart) {
    // One note on the last beat with a long release, nothing else: only the fold puts sound at 0.
    std::string song = "tempo 120\nmeter 4\nkey C major\nvariant only\n"
                       "instrument bell\n  layer\n    wave sine\n    env 0.001 0.2 0.6 1.5\n"
                       "pattern late\n  grid 4\n  notes . . . C5\n"
                       "section A bars 1\n  play bell late\nform A\n";
    // The loop lasts two seconds and its note starts at 1.5. The release of 1.5 seconds runs past
    // the end, and that tail has to be added to the start of the buffer.
    StereoBuffer loop = renderSong(parseSong(recipe(song))).front();
    // The first tenth of a second, well before the note itself begins.
    std::vector<float> head(loop.left.begin(), loop.left.begin() + SAMPLE_RATE / 10);
    EXPECT_GT(rms(head), 0.01);
}

TEST(AudioSynthTest, EffectMembersVaryFromEachOtherButRenderAlikeEveryTime) {
    Sound sound =
        parseSound(recipe("family blip 3\nseed 5\nloudness -20\nvary pitch 0.1\nvary speed 0.1\n"
                          "layer\n  wave triangle\n  freq 600\n  env 0.002 0.05 0 0.03\n  length 0.05\n"));
    // "family blip 3" yields names numbered from 1, while renderMember() counts from 0.
    ASSERT_EQ(sound.members, (std::vector<std::string>{"blip1", "blip2", "blip3"}));
    std::vector<float> first = renderMember(sound, 0);
    // Compares the samples exactly, without a tolerance: a member's variation must depend on the
    // recipe and its index, not on what was rendered before.
    EXPECT_EQ(renderMember(sound, 0), first);
    EXPECT_NE(renderMember(sound, 1), first);
    // The recipe asks for a loudness of -20, an RMS of about 0.1, and the result may be half a
    // decibel off.
    EXPECT_NEAR(20 * std::log10(rms(first)), -20.0, 0.5);
}

} // namespace
